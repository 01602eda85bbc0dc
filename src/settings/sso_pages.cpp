#include "settings/sso_pages.h"

#include "controller/gui_prop.h"
#include "look/sso_editor.h"
#include "platform/widget_thread.h"
#include "settings/choice_box.h"
#include "settings/option_tables.h"
#include "settings/pages.h"
#include "settings/status_page.h"
#include "suite/background.h"
#include "suite/key_files.h"
#include "suite/logon.h"
#include "suite/messages.h"
#include "suite/registry.h"
#include "suite/settings/algorithms.h"
#include "suite/settings/options.h"
#include "suite/settings/safe.h"
#include "suite/settings/wipe_levels.h"
#include "suite/sso.h"

namespace QEXPGUI {
namespace {

/// Nothing signs on without the background program, so a new home gets single sign-on on only where that is there.
/// The default is the state only where it is stored: without the rights the switch could not undo it.
bool StoredSsoState(TGUIProp& prop)
{
    const bool onByDefault =
        prop.m_bHKLMWrite && prop.m_UserConfig.bSingleSignOnModule && ProgramMissing(kSSOBackground.baseName).empty();
    return prop.Read(kSSOActive.WithDefault(onByDefault));
}

constexpr Module kSsoModule{
    .name = XLS_BTN_SINGLESIGNON,
    .activate = XLS_BTN_ACTIVATE_SINGLESIGNON,
    .deactivate = XLS_BTN_DEACTIVATE_SINGLESIGNON,
    .info = XLS_INFO_SSO_ACTIVATE,
    .isActive =
        [](TGUIProp& prop) { return StoredSsoState(prop) && prop.BackgroundRunsWhereControlled(kSSOBackground); },
    .setActive = [](TGUIProp& prop, bool active) { return prop.DoSetSSOStatus(active); },
    .unavailable = [](TGUIProp&) { return ProgramMissing(kSSOBackground.baseName); },
};

/// A restart that leaves nothing running may have no error to show; either way the button must not look dead.
void RestartSso(TGUIProp& prop)
{
    TKeyMgmt::ResetSSOKeyCache();
    if (prop.DoResetSSO())
        TLSError::StdHinweisMsg(prop.Owner(), XLS_INFO_SSO_RESTARTED);
    else if (!prop.Owner()->errHandler.Get())
        TLSError::StdHinweisMsg(prop.Owner(), XLS_INFO_SSO_NOT_RUNNING);
}

class SsoStatusPage : public StatusPage {
public:
    explicit SsoStatusPage(SettingsFrame& frame) : StatusPage(frame, PageId::Sso)
    {
        AddSwitch(kSsoModule, {"reSSOPlugIn", "pbSSOActive", "pbSSOInactive"});
        AddCard("reSSOAdd", "pbSSOAdd", "window-new", XLS_BTN_CREATE_NEWAPP, XLS_INFO_SSO_ADD,
                MainActionOf(PageId::SsoApplications))
            ->SetNotAvailable(XLS_WHY_NO_WINDOW_PICKING);
        AddLink("btntabSSOAccounts", PageId::SsoAccounts);
        AddLink("btntabSSOExtended", PageId::SsoOptions);

        QPushButton* restart = NewButton("btntabSSOReset", XLS_BTN_RESTART, "view-refresh");
        OnClick(restart, Action([this] { RestartSso(m_prop); }));
        WatchModule(kSsoModule, [restart](bool active) { restart->setEnabled(active); });
        AddButton(restart);
    }

private:
    void DoRead() override { PrepareSso(m_frame); }
};

class SsoApplicationsPage : public SettingsPage {
public:
    explicit SsoApplicationsPage(SettingsFrame& frame) : SettingsPage(frame, PageId::SsoApplications)
    {
        QToolButton* tbSSOReset =
            NewTool("tbSSOReset", XLS_BTN_RESTART, "view-refresh", Action([this] { RestartSso(m_prop); }));
        QToolButton* tbSSOAppAdd =
            NewTool("tbSSOAppAdd", XLS_BTN_CREATE_NEWAPP, "list-add", Action([this] { DoMainAction(); }));
        SetContent(Row({NewSwitchTools(kSsoModule, "tbSSOPlugInActive", "tbSSOPlugInInactive"), tbSSOAppAdd,
                        tbSSOAppRmv, tbSSOAutolearning, tbSSOReset, Stretch}),
                   Column({m_editor}));
        WatchModule(kSsoModule, [tbSSOReset](bool active) { tbSSOReset->setHidden(!active); });
        SetNotAvailable(tbSSOAppAdd, XLS_WHY_NO_WINDOW_PICKING);
        SetNotAvailable(tbSSOAutolearning, XLS_WHY_NO_LEARNING);

        m_editor->onSelect = [this] { tbSSOAppRmv->setEnabled(List().SelectedItem()); };
        OnKey(&List(), Qt::Key_Delete, [this] { tbSSOAppRmv->click(); });
    }

    /// Only the changed records are written, so hidden ones stay, and so does everything after a failed read.
    void DoSave() override
    {
        const bool locked = m_prop.LockSSOSettings();
        const std::vector<TLSSingleSignOnINI> changed = m_editor->Changed();
        const fs::path config = TKorvexReg::GetSSOConfigFile(m_pLSOwner);
        if (!changed.empty() && TLSFile::FileExists(config) &&
            Stored(locked && TKeyMgmt::ZEZWriteSingleSignOnConfig(m_pLSOwner, config, changed)))
            m_editor->MarkSaved();
    }

    void DoMainAction() override
    {
        if (!m_frame.RequireAdmin(Id()))
            return;
        m_frame.SaveShownPage();
        if (m_prop.DoAddSSOApplication(SignOnConfig::SSO))
            ShowAnew();
    }

private:
    ListView& List() const { return *m_editor->lvSSOApplications; }

    void DoRead() override
    {
        PrepareSso(m_frame);
        const QString learning = Qs(
            WithoutMnemonic(Read(kSSOAutoLearning) ? XLS_BTN_DEACTIVATE_AUTOLEARNING : XLS_BTN_ACTIVATE_AUTOLEARNING));
        tbSSOAutolearning->setText(learning); // Its tool tip says why it is not available.
        tbSSOAppRmv->setEnabled(false);
        m_editor->Reset();
        m_prop.DoReadSSOApplicationsFromReg(List(), SignOnConfig::SSO);
    }

    bool Remove()
    {
        bool removed = false;
        m_frame.WhileDisabled([&] { removed = m_prop.DoRmvSSOApplication(List(), SignOnConfig::SSO, true); });
        return removed;
    }

    SSOApplicationEditor* const m_editor = new SSOApplicationEditor(m_bAdmin, true);
    QToolButton* const tbSSOAppRmv =
        NewTool("tbSSOAppRmv", XLS_BTN_CREATE_RMVAPP, "list-remove", Action(Changing([this] { return Remove(); })));
    QToolButton* const tbSSOAutolearning =
        NewTool("tbSSOAutolearning", XLS_BTN_ACTIVATE_AUTOLEARNING, "tools-wizard",
                AdminAction(Changing([this] { return Write(kSSOAutoLearning, !Read(kSSOAutoLearning)); })));
};

class SsoOptionsPage : public SettingsPage {
public:
    explicit SsoOptionsPage(SettingsFrame& frame) : SettingsPage(frame, PageId::SsoOptions)
    {
        QToolButton* tbSSOReset4 =
            NewTool("tbSSOReset4", XLS_BTN_RESTART, "view-refresh", Action([this] { RestartSso(m_prop); }));
        QToolButton* btnRmvSSOKeyFile = NewTool("btnRmvSSOKeyFile", XLS_BTN_RESET, "edit-delete",
                                                Action(Changing([this] { return RemoveKeyFile(); })));
        QFrame* files =
            NewPanel("pnlSSOFiles",
                     Fields({{NewFieldLabel(XLS_TXT_KEYFILE, edtSSOKeyFile),
                              Row({edtSSOKeyFile, NewChooser("btnSSOKeyFile", edtSSOKeyFile), btnRmvSSOKeyFile})},
                             {NewFieldLabel(XLS_TXT_CONFIGFILE, edtSSOConfigFile),
                              Row({edtSSOConfigFile, NewChooser("btnSSOConfigFile", edtSSOConfigFile)})}}),
                     Margins::None);
        SetContent(Row({NewSwitchTools(kSsoModule, "tbSSOPlugInActive4", "tbSSOPlugInInactive4"), tbSSOReset4, Stretch,
                        m_reader}),
                   Column({files, {tvSSOProp, 1}}));
        WatchModule(kSsoModule, [tbSSOReset4](bool active) { tbSSOReset4->setEnabled(active); });
        files->setEnabled(m_bAdmin || m_config.bMayManageSafes);
        m_reader->setHidden(!m_bAdmin);

        tvSSOProp->mayToggle = [this] { return m_frame.RequireAdmin(Id()); };
        for (QLineEdit* edit : {edtSSOKeyFile, edtSSOConfigFile})
            OnLeave(edit, [this, edit] { StorePath(edit); });
    }

    void DoSave() override
    {
        for (QLineEdit* edit : {edtSSOKeyFile, edtSSOConfigFile})
            if (edit->isModified())
                StorePath(edit);
        if (m_reader->TakeChoice())
            Stored(TKorvexReg::SetDefaultCardReader(m_pLSOwner, m_reader->Text()));
        Stored(tvSSOProp->Save());
        m_prop.DoWriteSSOCache();
    }

private:
    void DoRead() override
    {
        PrepareSso(m_frame);
        m_reader->FillReaders(m_pLSOwner, SignOnCardKinds(m_config), TKorvexReg::GetDefaultCardReader(m_pLSOwner));
        ShowPaths();
        tvSSOProp->Load(SsoOptions(m_config));
    }

    void ShowPaths()
    {
        std::string keyFile, config;
        m_prop.DoReadSSOFiles(&keyFile, &config);
        edtSSOKeyFile->setText(Qs(keyFile));
        edtSSOConfigFile->setText(Qs(config));
    }

    QToolButton* NewChooser(const char* name, QLineEdit* edit)
    {
        QToolButton* button = NewIconButton(name, XLS_BTN_CHOOSE_FILE, "document-open");
        OnClick(button, Action([this, edit] {
                    if (AskForFile(m_pLSOwner, edit))
                        StorePath(edit);
                }));
        return button;
    }

    void StorePath(QLineEdit* edit)
    {
        edit->setModified(false);
        const std::string path = Utf8(edit->text());
        TKeyMgmt::ResetSSOKeyCache();
        Stored(edit == edtSSOKeyFile ? m_prop.DoWriteSSOFiles(path, {}) : m_prop.DoWriteSSOFiles({}, path));
        ShowPaths();
    }

    /// The box takes any path, and the key files of drives and safes look just like this one.
    bool IsOwnKeyFile(const std::string& keyFile) const
    {
        std::error_code missing;
        return std::ranges::none_of(TKeyMgmt::DoGetAllKeyFiles(m_pLSOwner),
                                    [&](const fs::path& other) { return fs::equivalent(other, keyFile, missing); }) ||
               Fail(m_pLSOwner, Format(XLS_ERR_KEYFILE_OF_ANOTHER, keyFile));
    }

    bool RemoveKeyFile()
    {
        std::string keyFile;
        if (!m_prop.DoReadSSOFiles(&keyFile, nullptr) ||
            !TLSError::StdErrorMsg(m_pLSOwner, IsOwnKeyFile(keyFile), XLS_ERR_KEYFILE_NOT_REMOVED) ||
            !TLSError::StdAskMsg(m_pLSOwner, {XLS_TXT_BZN_WARNING, Format(XLS_ASK_REMOVE_SSO_ACCOUNT, keyFile)}) ||
            !m_prop.DoStartStopSSOBackground(false, false))
            return false;
        const bool removed = !TLSFile::FileExists(keyFile) ||
                             TLSFile::RmvFile(m_pLSOwner, keyFile, TKorvexReg::ZEZGetRegOptKillSave(m_pLSOwner));
        if (!TLSError::StdErrorMsg(m_pLSOwner, removed, XLS_ERR_KEYFILE_NOT_REMOVED))
            return false;
        TKeyMgmt::ResetSSOKeyCache();
        PumpFor(500ms);
        return m_prop.DoStartStopSSOBackground(false, true);
    }

    ChoiceBox* const m_reader =
        new ChoiceBox("toolStripComboBoxSSOReader", XLS_TXT_DEFCARDREADER, [this] { m_frame.SaveShownPage(); });
    QLineEdit* const edtSSOKeyFile = NewEdit("edtSSOKeyFile");
    QLineEdit* const edtSSOConfigFile = NewEdit("edtSSOConfigFile");
    OptionTree<TQEXTVProp>* const tvSSOProp = new OptionTree<TQEXTVProp>("tvSSOProp", XLS_BTN_SSOSETTINGS, m_pLSOwner);
};

} // namespace

void PrepareSso(SettingsFrame& frame)
{
    TGUIProp& prop = frame.Controller();
    const bool wasSet = ReadIfSet(prop.Owner(), kSSOActive).has_value();
    const bool active = StoredSsoState(prop);
    // Without the rights the default is not written, and a restart would change nothing.
    if (!wasSet && prop.m_bHKLMWrite) {
        frame.m_bStartSSO |= active;
        prop.m_bRebootNeeded |= frame.m_bStartSSO;
    }
    std::string keyFile, config;
    prop.DoReadSSOFiles(&keyFile, &config);
    prop.WriteDefaultIfMissing(kEncAlgSSO);
    prop.WriteDefaultIfMissing(kSSOAutoLearning);
}

SettingsPage* NewSsoPage(SettingsFrame& frame, PageId page)
{
    switch (page) {
    case PageId::SsoApplications:
        return new SsoApplicationsPage(frame);
    case PageId::SsoAccounts:
        return NewSsoAccountsPage(frame);
    case PageId::SsoCards:
        return NewSsoCardsPage(frame);
    case PageId::SsoOptions:
        return new SsoOptionsPage(frame);
    default:
        return new SsoStatusPage(frame);
    }
}

} // namespace QEXPGUI
