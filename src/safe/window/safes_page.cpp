/*
 * Lists the user's safes on a tab of the safe window, together with the window's auto-lock time
 * and the default algorithm. The constructor builds the controls, Read fills them from the
 * settings, and OnSelect then decides which buttons suit the selected row. Commands are chains of
 * calls joined by "and", so the first step that returns false ends the chain. Those that change
 * the list or switch safes begin with the frame's SettleChanges, while the open safe is still the
 * current one.
 */
#include "safe/window/safes_page.h"

#include "look/column_sorter.h"
#include "qexpgui/settings.h"
#include "suite/certificates.h"
#include "suite/key_files.h"
#include "suite/loader.h"
#include "suite/settings/algorithms.h"
#include "suite/settings/safe.h"

namespace QEXPGUI {
namespace {

// Also the highest index in the time-out box, because "Off" takes index 0.
constexpr int kMaxTimeOutMinutes = 60;

} // namespace

// Either right is enough: write access to the user's settings, or the configured permission to
// manage safes.
SafesPage::SafesPage(SafeFrame& frame)
    : SafePage("tabSettings", frame), m_mayChange(m_prop.m_bHKCUWrite || m_prop.m_UserConfig.bMayManageSafes)
{
    // NewCommands sets the button pointers, which are null until then. The handlers below and
    // OnSelect use them, so the content has to be built first.
    SetContent(Column({NewCommands(), {lvKeySafe, 1}, NewOptions()}));
    SortOnColumnClick(*lvKeySafe);
    lvKeySafe->onSelect = [this] { OnSelect(); };
    // Double click and keys go through the button's click(), which does nothing while the button
    // is disabled. The rules in OnSelect therefore hold for them too.
    lvKeySafe->onActivate = [this](Item&) { tbKeySafeOpen->click(); };
    OnKey(lvKeySafe, Qt::Key_Return, [this] { tbKeySafeModify->click(); });
    OnKey(lvKeySafe, Qt::Key_Delete, [this] { tbKeySafeRemove->click(); });
}

QWidget* SafesPage::NewCommands()
{
    QBoxLayout* strip = Row({});
    const auto add = [&](auto* make, const char* name, std::string_view text, std::string_view icon,
                         std::function<bool()> command) {
        QToolButton* button = Commanding(make(name, WithoutMnemonic(text), icon), std::move(command));
        strip->addWidget(button);
        return button;
    };
    // Wraps an operation that needs only the list. The returned command outlives this function, so
    // it copies the member pointer. The inner lambda may hold references, as ChangeList runs it
    // before returning.
    const auto changing = [this](bool (TGUIProp::*operation)(ListView&, bool*)) {
        return [=, this] { return ChangeList([&] { return std::invoke(operation, m_prop, *lvKeySafe, nullptr); }); };
    };
    // Writes the opposite of the stored state, so both buttons can share it. Read then swaps which
    // of the two is shown; when the change fails, the page stays as it was.
    const auto toggleSignOn = [this] {
        return m_prop.DoSetKeySafeStatus(!m_prop.Read(kKeySafeActive), false) && Read();
    };

    tbKeySafeOpen =
        add(NewToolButton, "tbKeySafeOpen", XLS_BTN_OPEN, "document-open", [this] { return OpenSelected(); });
    QToolButton* tbKeySafeAdd =
        add(NewToolButton, "tbKeySafeAdd", XLS_BTN_NEUANLEGEN, "document-new", changing(&TGUIProp::DoKeySafeAdd));
    QToolButton* tbKeySafeImport = add(NewToolButton, "tbKeySafeImport", XLS_BTN_IMPORTIEREN, "document-import",
                                       [this] { return ChangeList([&] { return m_prop.DoKeySafeImport(); }); });
    tbKeySafeModify = add(NewToolButton, "tbKeySafeModify", XLS_BTN_BEARBEITEN, "document-edit",
                          changing(&TGUIProp::DoKeySafeModify));
    tbKeySafeRemove =
        add(NewToolButton, "tbKeySafeRemove", XLS_BTN_REMOVE, "edit-delete", changing(&TGUIProp::DoKeySafeRemove));
    tbKeySafePassChange = add(NewToolButton, "tbKeySafePassChange", XLS_BTN_CHANGE_PW, "database-change-key",
                              changing(&TGUIProp::DoKeySafeChangePass));
    // Makes the selected safe the default and has the frame change over to it, but stays on this
    // tab, unlike OpenSelected.
    tbKeySafeDefault = add(NewToolButton, "tbKeySafeDefault", XLS_BTN_DEFAULT, "favorite", [this] {
        return m_frame.SettleChanges() && m_prop.DoSetDefKeySafe(*lvKeySafe) && m_frame.DoChangeKeySafeFile();
    });
    strip->addStretch(1);
    tbKeySafePlugInActive =
        add(NewIconButton, "tbKeySafePlugInActive", XLS_BTN_ACTICATE_KEYSAFE, "media-playback-start", toggleSignOn);
    tbKeySafePlugInInactive =
        add(NewIconButton, "tbKeySafePlugInInactive", XLS_BTN_DEACTICATE_KEYSAFE, "media-playback-stop", toggleSignOn);
    add(NewIconButton, "tbKeySafeCertMgr", XLS_BTN_ZERTMGR, "view-certificate",
        [this] { return TKeyMgmt::DoCertMgr(m_prop.Owner()); });
    add(NewIconButton, "tbExtendedSettings", XLS_BTN_EXT_EINSTELLUNGEN, "configure",
        [this] { return ShowExtendedSettings(); });

    // These do not depend on the selection, so they are set once here and OnSelect leaves them
    // alone.
    for (QToolButton* button : {tbKeySafeAdd, tbKeySafeImport})
        button->setEnabled(m_prop.m_UserConfig.bSafeEnabled && m_prop.m_UserConfig.bMayManageSafes);
    for (QToolButton* button : {tbKeySafePlugInActive, tbKeySafePlugInInactive})
        button->setEnabled(m_prop.m_bHKLMWrite);
    return NewToolStrip("toolStripSettings", strip);
}

QWidget* SafesPage::NewOptions()
{
    cmbTimeOut->setToolTip(XLS_TXT_AUTOCLOSE);
    // With "Off" at index 0, each later index equals its number of minutes.
    cmbTimeOut->addItem(XLS_TXT_OFF);
    for (int minutes = 1; minutes <= kMaxTimeOutMinutes; ++minutes)
        cmbTimeOut->addItem(QString::number(minutes));
    cmbAlgorithm->setToolTip(XLS_TXT_DEFENC_ALG);
    for (const Algorithm& algorithm : AlgorithmsFor(kEncAlgKeySafe.name))
        cmbAlgorithm->addItem(Qs(algorithm.Name()));

    // Stored when they are chosen, never just because they were shown: 30 seconds are shown as "Off".
    OnChoose(cmbTimeOut, [this] {
        // The setting is in seconds: index 5 is stored as 300, and "Off" as 0.
        m_prop.Write(kSafeTimeOut, cmbTimeOut->currentIndex() * 60);
        m_frame.RestartAutoLock();
    });
    // Stored by its displayed name, which Read looks up again in the box.
    OnChoose(cmbAlgorithm, [this] { m_prop.Write(kEncAlgKeySafe, Utf8(cmbAlgorithm->currentText())); });

    QWidget* options = NewFoldingRow(
        "pnlSafeOptions",
        Row({Row({NewLabel("lblTimeOut", Format("%s (%s):", XLS_TXT_AUTOCLOSE, XLS_TXT_SAFE_MINUTES), cmbTimeOut),
                  cmbTimeOut}),
             Stretch, Row({NewLabel("lblEncAlg", Format("%s:", XLS_TXT_DEFENC_ALG), cmbAlgorithm), cmbAlgorithm})}));
    options->setEnabled(m_mayChange);
    return options;
}

bool SafesPage::Read()
{
    const bool active = m_prop.Read(kKeySafeActive);
    tbKeySafePlugInActive->setVisible(!active && !m_prop.m_bPortable);
    tbKeySafePlugInInactive->setVisible(active && !m_prop.m_bPortable);
    // Negative values count as 0, and the division drops part minutes: 90 seconds select "1".
    cmbTimeOut->setCurrentIndex(std::max(m_prop.Read(kSafeTimeOut), 0) / 60);
    // The search ignores case. A stored name that the list lacks gives -1, which leaves the box
    // without a choice.
    cmbAlgorithm->setCurrentIndex(cmbAlgorithm->findText(Qs(m_prop.Read(kEncAlgKeySafe)), Qt::MatchFixedString));
    const bool read = m_prop.DoReadKeySafeFromReg(*lvKeySafe);
    // Runs even if reading the list failed, so the buttons always match what is now selected.
    OnSelect();
    return read;
}

// Runs on each change of selection and at the end of Read. Without a selected row, safe is null
// and all the buttons handled here are disabled.
void SafesPage::OnSelect()
{
    using TKeyMgmt::KeyChange;
    const TLSUserConfig& config = m_prop.m_UserConfig;
    const auto* safe = lvKeySafe->Selected<SafeRow>();
    tbKeySafeOpen->setEnabled(safe);
    // Making the default safe the default once more would only lock it.
    tbKeySafeDefault->setEnabled(safe && m_mayChange && safe->file != TKorvexReg::ZEZGetKorvexSafe(m_prop.Owner()));
    for (QToolButton* button : {tbKeySafeRemove, tbKeySafeModify})
        button->setEnabled(safe && m_mayChange && config.bSafeEnabled);

    // Asks which key change the selected safe allows. None, also used without a selection,
    // disables the button.
    const KeyChange change =
        safe ? TKeyMgmt::GetPossibleKeyChange(m_prop.Owner(), SecurityObject::Safe, safe->name) : KeyChange::None;
    // This has a permission of its own, so the button can be enabled where m_mayChange is false.
    tbKeySafePassChange->setEnabled(change != KeyChange::None && (m_prop.m_bHKCUWrite || config.bMayChangeEncryption));
    tbKeySafePassChange->setToolTip(Qs(WithoutMnemonic(change == KeyChange::Hybrid2Symm   ? XLS_BTN_HYBRID2SYMM
                                                       : change == KeyChange::Symm2Hybrid ? XLS_BTN_SYMM2HYBRID
                                                                                          : XLS_BTN_CHANGE_PW)));
}

bool SafesPage::ChangeList(const std::function<bool()>& operation)
{
    // If settling is refused, the list stays untouched; if the operation returns false, the
    // refresh is skipped.
    return m_frame.SettleChanges() && operation() && m_frame.DoLSUpdate();
}

bool SafesPage::OpenSelected()
{
    const auto* safe = lvKeySafe->Selected<SafeRow>();
    // The default safe need not be set as the default again, but the frame is still told to change
    // to it before the accounts are shown. For any other row, setting the default comes first.
    const bool isDefault = safe && safe->file == TKorvexReg::ZEZGetKorvexSafe(m_prop.Owner());
    return m_frame.SettleChanges() && (isDefault || m_prop.DoSetDefKeySafe(*lvKeySafe)) &&
           m_frame.DoChangeKeySafeFile() && m_frame.ShowAccounts();
}

bool SafesPage::ShowExtendedSettings()
{
    using namespace SettingsGroup;
    constexpr DWORD groups = kKeySafe | kKeyManagement | kKeySystems | kAdministration | kGeneral | kGeneralSettings;
    // Stops the build if a group's flag changes its value, since the combined number is handed to
    // another module.
    static_assert(groups == 0x2BC0);
    return ChangeList([this] {
        return TKorvexDyn::DYN_DoInputCryptProp(m_prop.Owner(), groups, kKeySafe, SettingsAction::kNone, false);
    });
}

} // namespace QEXPGUI
