#pragma once

#include "certificates/assistant/file_page.h"
#include "look/form.h"

#include <map>

namespace QEXPGUI {

/// Step 2: how to protect the files.
class ProtectPage : public QFrame {
public:
    Handler onChange;

    /// `dwOption` is the assistant's.
    ProtectPage(Form& form, DWORD dwOption);

    /// Reads what is offered and, unless the user or the caller has made a choice, what to choose.
    void ReadChoices();
    /// The user has seen the choice, so no refresh may change it any more.
    void KeepChoice() { m_chosenByUser = true; }
    void SetFiles(const std::vector<std::string>& files);
    /// Keeps the choices for the next time.
    bool Save() const;

    /// Empty when no operation is offered.
    std::optional<CryptPlan> Plan() const;
    /// The crypt system. Every choice but the password counts as hybrid.
    bool IsHybrid() const { return !m_buttons.at(FileProtection::Symmetric)->isChecked(); }
    /// With its extension; empty when the user's text is no file name.
    std::string ArchiveName() const;

private:
    FileProtection Wish();
    void ShowArchiveName();

    Form& m_form;
    const DWORD m_dwOption;
    bool m_bWizardVisible = false;
    bool m_chosenByUser = false;
    bool m_namedByUser = false;
    std::map<FileProtection, QRadioButton*> m_buttons;
    QCheckBox* const chkZip = NewCheckBox("chkZip", {});
    QLineEdit* const edtZipName = NewEdit("edtZipName");
    QLabel* const lblZipExt = NewLabel("lblZipExt");
    QLabel* const lblNoCertificate;
};

/// Step 2b: what to do with protected files.
class UnprotectPage : public QFrame {
public:
    Handler onChange;

    UnprotectPage();

    /// The group is a protected one.
    void SetFiles(const FileGroup& group);
    CryptPlan Plan() const;

private:
    struct Choice {
        CryptAction action;
        QRadioButton* button;
        QLabel* info;
    };

    FileProtection m_protection = FileProtection::Signature;
    const std::array<Choice, 3> m_choices;
};

} // namespace QEXPGUI
