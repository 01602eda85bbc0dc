#pragma once

#include "look/form.h"

namespace QEXPGUI {

/// The drop-down list of the encryption algorithms that suit one kind of object. It stores every choice at once.
class AlgorithmChoice : public QComboBox {
public:
    enum class System { Symmetric, Hybrid };

    /// Runs after the user's choice has been stored.
    Handler onChoose;

    /// The algorithm is the user value `pEncAlgRegNam` of the section `pEncAlgRegKey`. That name also says which
    /// algorithms are offered; without both texts there are none.
    AlgorithmChoice(Form& form, const char* name, const char* pEncAlgRegKey, const char* pEncAlgRegNam);

    /// Fills the list and selects the stored algorithm, which is replaced if it is not on offer.
    /// False when there is nothing to choose from; the list should then be hidden.
    bool DoListEncAlg(System system);

    std::string Chosen() const { return Utf8(currentText()); }
    /// Empty when none is stored.
    std::string Stored() const;

    /// Such an algorithm takes the passwords of two people.
    static bool Is4EyeSystem(std::string_view algorithm) { return ContainsNoCase(algorithm, "4Eye-System"); }

private:
    bool DoSaveEncAlg();

    Form& m_form;
    const std::string m_section, m_name;
};

} // namespace QEXPGUI
