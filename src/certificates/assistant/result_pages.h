#pragma once

#include "look/form.h"
#include "look/level_slider.h"
#include "suite/filesystem.h"

namespace QEXPGUI {

/// Step 4: where the new files go.
class TargetPage : public QFrame {
public:
    Handler onChange;

    explicit TargetPage(Form& form);

    void SetFiles(const std::vector<std::string>& files, bool offerMail);
    const fs::path& Folder() const;
    bool SendsByMail() const { return rbEmail->isChecked(); }

private:
    struct Place {
        QRadioButton* button;
        QLabel* label;
        fs::path folder;

        void Set(const fs::path& path);
    };

    void ChooseFolder();

    Form& m_form;
    bool m_chosenByUser = false;
    bool m_folderPicked = false;
    Place m_own, m_source, m_individual;
    QRadioButton* const rbEmail;
    QLabel* const lblEmail;
};

/// Step 5: whether the sources are deleted, and how thoroughly.
class SourcePage : public QFrame {
public:
    Handler onChange;

    explicit SourcePage(Form& form);

    /// Each crypt system has a setting of its own. What the user has chosen here outlasts a change of the system.
    void SetCryptSystem(bool hybrid);
    bool Save() const;
    /// Empty when the sources are to stay.
    std::optional<int> WipeLevel() const;

private:
    Form& m_form;
    const Option* m_setting = nullptr;
    bool m_chosenByUser = false;
    QCheckBox* const chkRemoveSource;
    LevelSlider* const m_level = new LevelSlider("tbWipeLevel", "lblWipeLevel");
};

} // namespace QEXPGUI
