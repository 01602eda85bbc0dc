/*
 * Settles where the result goes and what becomes of the source files. The target page keeps three
 * folders with their labels, and SetFiles fits them and the preselection to the current files
 * until the user decides. The source page takes its check mark from the setting of the crypt
 * system in use, which SetCryptSystem selects. In both pages m_chosenByUser marks a click by the
 * user, after which later updates leave the choice alone as far as it is still possible.
 */
#include "certificates/assistant/result_pages.h"

#include "certificates/assistant/choice_row.h"
#include "look/pickers.h"
#include "suite/folders.h"
#include "suite/settings/encryption.h"
#include "suite/settings/wipe_levels.h"
#include "suite/texts/encryption.h"

namespace QEXPGUI {

// Folder and label change together, so the user sees the path that Folder returns.
void TargetPage::Place::Set(const fs::path& path)
{
    folder = path;
    label->setText(Qs(path.native()));
}

TargetPage::TargetPage(Form& form)
    : m_form(form), m_own{NewRadioButton("rbOwnFolder", XLS_TXT_TARGET_OWN), NewElidedLabel("lblOwnFolder")},
      m_source{NewRadioButton("rbSourceFolder", XLS_TXT_TARGET_SOURCE), NewElidedLabel("lblSourceFolder")},
      m_individual{NewRadioButton("rbIndividualFolder", XLS_TXT_TARGET_INDIVIDUAL),
                   NewElidedLabel("lblIndividualFolder")},
      rbEmail(NewRadioButton("rbEmail", XLS_TXT_SEND_FILE_VIA_EMAIL)),
      lblEmail(NewParagraph("lblEmail", XLS_INFO_SEND_FILE_VIA_EMAIL))
{
    QPushButton* btnFolder = NewButton("btnFolder", XLS_BTN_TARGET_CHOOSE, "folder-open");
    setObjectName("tsStep4");
    setLayout(Column({ChoiceRow(m_own.button, {m_own.label, 1}), ChoiceRow(m_source.button, {m_source.label, 1}),
                      Row({{ChoiceRow(m_individual.button, {m_individual.label, 1}), 1}, btnFolder}),
                      ChoiceRow(rbEmail, {lblEmail, 1}), Stretch}));
    layout()->setSpacing(12);

    // This folder is fixed here, while the other two depend on the files and are filled by
    // SetFiles.
    m_own.Set(TShellAPI::GetShellFolder(ShellFolder::Documents));
    m_own.button->setChecked(true);
    for (QRadioButton* button : {m_own.button, m_source.button, m_individual.button, rbEmail}) {
        OnClick(button, [this] {
            m_chosenByUser = true;
            onChange();
        });
    }
    OnClick(btnFolder, [this] { ChooseFolder(); });
    EnableWithDesktop(rbEmail, DesktopHelper::Mailer);
}

void TargetPage::SetFiles(const std::vector<std::string>& files, bool offerMail)
{
    const fs::path root = TLSTools::GetRootDir(files);
    // An empty root means that the files give no folder to go by, so the desktop stands in.
    m_source.Set(root.empty() ? TShellAPI::GetShellFolder(ShellFolder::Desktop) : root);
    // Follows the source folder until the user has picked one, which then survives changes to the
    // file list.
    if (!m_folderPicked)
        m_individual.Set(m_source.folder);
    rbEmail->setVisible(offerMail);
    lblEmail->setVisible(offerMail);
    // Chooses anew if the user has not, or if mail was chosen and is no longer available. With a
    // root of /data/in, the individual folder is checked and, unless another was picked, shows
    // /data/in. With an empty root, the own folder is checked.
    if (!m_chosenByUser || (SendsByMail() && !(offerMail && rbEmail->isEnabledTo(this))))
        (root.empty() ? m_own : m_individual).button->setChecked(true);
}

const fs::path& TargetPage::Folder() const
{
    // The source folder is what remains, so it is also the answer while rbEmail is checked.
    return m_own.button->isChecked()          ? m_own.folder
           : m_individual.button->isChecked() ? m_individual.folder
                                              : m_source.folder;
}

void TargetPage::ChooseFolder()
{
    // Stays empty without the simple picker, and the dialog then starts at the individual folder.
    const fs::path last = m_form.Config().bSimpleFolderPicker ? m_form.Read(kLastTargetFolder) : "";
    const auto folder = PickFolder(m_form.Owner(), last.empty() ? m_individual.folder : last);
    if (!folder)
        return;
    m_form.Write(kLastTargetFolder, folder->native());
    m_folderPicked = true;
    m_individual.Set(*folder);
    // A click instead of setChecked, so that the handler records the user's choice and calls
    // onChange. The folder has to be set by then, as a listener may read it.
    m_individual.button->click();
}

SourcePage::SourcePage(Form& form)
    : m_form(form), chkRemoveSource(NewCheckBox("chkRemoveSource", XLS_CHK_DEL_SOURCE_FILES))
{
    setObjectName("tsStep5");
    setLayout(Column({chkRemoveSource, NewParagraph("lblWipeInfo", XLS_INFO_ALLGEMEINWIPELEVEL), m_level, Stretch}));
    layout()->setSpacing(12);
    m_level->SetLevel(TKorvexReg::ZEZGetRegOptKillSave(form.Owner()));
    OnClick(chkRemoveSource, [this] {
        m_chosenByUser = true;
        onChange();
    });
}

void SourcePage::SetCryptSystem(bool hybrid)
{
    // Each crypt system has its own setting. Save writes to the one selected here, so a choice
    // made for hybrid leaves the symmetric one untouched.
    m_setting = hybrid ? &kRemoveSourceHybrid : &kRemoveSourceSymm;
    if (!m_chosenByUser)
        chkRemoveSource->setChecked(m_form.Read(*m_setting));
    // The click handler does not touch m_level, so the level follows a click when this method runs
    // again.
    m_level->setEnabled(chkRemoveSource->isChecked());
}

bool SourcePage::Save() const
{
    // The level is stored even if the box is not checked. If that fails, the check mark is not
    // written.
    return TKorvexReg::ZEZSetRegOptKillSave(m_form.Owner(), m_level->Level()) &&
           m_form.Write(*m_setting, chkRemoveSource->isChecked());
}

std::optional<int> SourcePage::WipeLevel() const
{
    // Empty means that the source files stay. A level of 0 would still be a value, so callers have
    // to test for presence and not for zero.
    return chkRemoveSource->isChecked() ? std::optional(m_level->Level()) : std::nullopt;
}

} // namespace QEXPGUI
