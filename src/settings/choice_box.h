#pragma once

#include "look/controls.h"
#include "suite/cards.h"

namespace QEXPGUI {

/// A labelled combo box of a tool strip, which knows whether the user has chosen anything.
class ChoiceBox : public QWidget {
public:
    ChoiceBox(const char* name, std::string_view label, Handler onChoose);

    void Fill(std::vector<std::string> entries, std::size_t selected);
    /// Selects the entry with this text, in any case, else the one at `otherwise`.
    void Fill(std::vector<std::string> entries, std::string_view selected, std::size_t otherwise = 0);
    /// The readers for these kinds of card. A default reader that is not among them gets an entry of its own.
    void FillReaders(TLSOwner* owner, CardKinds kinds, std::string_view defaultReader);

    /// Whether the user has chosen an entry since the box was filled or this was last asked.
    bool TakeChoice() { return std::exchange(m_chosen, false); }
    std::size_t Index() const { return static_cast<std::size_t>(m_box->currentIndex()); }
    const std::string& Text() const { return m_entries.at(Index()); }

private:
    QComboBox* const m_box;
    std::vector<std::string> m_entries;
    bool m_chosen = false;
};

/// The kinds whose readers the logon and single sign-on pages offer.
CardKinds SignOnCardKinds(const TLSUserConfig& config);

} // namespace QEXPGUI
