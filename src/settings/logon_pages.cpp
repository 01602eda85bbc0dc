#include "settings/logon_pages.h"

#include "controller/gui_prop.h"
#include "qexpgui/logon.h"
#include "settings/choice_box.h"
#include "settings/option_tables.h"
#include "settings/pages.h"
#include "settings/status_page.h"
#include "suite/certificates.h"
#include "suite/logon.h"
#include "suite/machine.h"
#include "suite/registry.h"
#include "suite/settings/algorithms.h"
#include "suite/settings/logon.h"

namespace QEXPGUI {

constexpr Module kLogonModule{
    .name = XLS_TXT_BZN_LOGON,
    .activate = XLS_BTN_ACTICATE_LOGON,
    .deactivate = XLS_BTN_DEACTICATE_LOGON,
    .info = XLS_INFO_LOGON_ACTIVATE,
    .isActive = [](TGUIProp& prop) { return TKorvexReg::ZEZGetLogonStatus(prop.Owner()); },
    .setActive = [](TGUIProp& prop, bool active) { return prop.DoSetLogonStatus(active); },
    .unavailable =
        [](TGUIProp&) { return std::string(TKorvexReg::IsCTRLServiceInstalled() ? "" : XLS_WHY_NO_CONTROL_SERVICE); },
};

void BeginLogonEdit(TGUIProp& prop)
{
    if (!prop.m_hLogonSettLock && kLogonModule.isActive(prop))
        prop.m_hLogonSettLock = TLSSystem::SetGlobalSemaLock("~$LSLGNSETT.LCK");
    prop.WriteDefaultIfMissing(kEncAlgLogon);
}

void EndLogonEdit(TGUIProp& prop)
{
    prop.m_hLogonSettLock.RmvGlobalSemaLock();
}

namespace {

class LogonStatusPage : public StatusPage {
public:
    explicit LogonStatusPage(SettingsFrame& frame) : StatusPage(frame, PageId::Logon)
    {
        AddSwitch(kLogonModule, {"reLogonPlugIn", "pbLogonActive", "pbLogonInactive"});
        AddCard("reLogonAdd", "pbLogonAdd", "list-add-user", XLS_BTN_CREATELOGONACCOUNT, XLS_INFO_LOGON_ADD,
                MainActionOf(PageId::LogonAccounts))
            ->setEnabled(!m_bPortable && !TLSTools::IsRemoteSession() && m_config.bMayManageSafes);
        AddLink("btntabLogonAccounts", PageId::LogonAccounts);
        AddLink("btntabLogonExtended", PageId::LogonOptions);
    }

    void DoSave() override { EndLogonEdit(m_prop); }

private:
    void DoRead() override { BeginLogonEdit(m_prop); }
};

class LogonOptionsPage : public SettingsPage {
public:
    explicit LogonOptionsPage(SettingsFrame& frame) : SettingsPage(frame, PageId::LogonOptions)
    {
        QToolButton* tbLogonCert = NewTool("tbLogonCert", XLS_BTN_SELECTLOGONCERTIFICAT, "view-certificate-add",
                                           AdminAction([this] { AddSystemCertificate(); }));
        QToolButton* tbLogonTestCard2 =
            NewTool("tbLogonTestCard2", XLS_BTN_TESTLOGONACCOUNT, "checkmark",
                    Action(Changing([this] { return m_prop.DoLogon(LS_OPT_TEST_ACCOUNT, nullptr); })));
        SetContent(Column({Row({NewSwitchTools(kLogonModule, "tbLogonPlugInActive2", "tbLogonPlugInInactive2"),
                                tbLogonTestCard2, tbLogonCert, Stretch}),
                           Row({m_reader, m_provider, Stretch})}),
                   Row({{tvLogonSettings, 3}, {tvLogonStatus, 2}}));
        tbLogonCert->setHidden(m_config.bLogonRestricted || !m_config.bAllowCertCard);
        m_reader->setHidden(!m_bAdmin);

        tvLogonSettings->mayToggle = [this] { return m_frame.RequireAdmin(Id()); };
        tvLogonSettings->onToggle = [this](std::uint64_t node) { KeepConsistent(node); };
    }

    void DoSave() override
    {
        if (m_reader->TakeChoice())
            Stored(TKorvexReg::SetDefaultCardReader(m_pLSOwner, m_reader->Text()));
        if (m_provider->TakeChoice())
            Write(kDefaultCsp, m_provider->Text());
        Stored(tvLogonSettings->Save() && SaveStickOptions() && MirrorCancelOption());
        EndLogonEdit(m_prop);
    }

private:
    void DoRead() override
    {
        BeginLogonEdit(m_prop);
        m_reader->FillReaders(m_pLSOwner, SignOnCardKinds(m_config), TKorvexReg::GetDefaultCardReader(m_pLSOwner));
        ReadProviders();
        m_prop.DoListLogonStatus(*tvLogonStatus);

        tvLogonSettings->Load(LogonOptions(m_config));
        if (m_config.bAllowUsbStick) {
            const bool allowed = Read(kLogonAllowUsbStick), onPc = Read(kUsbKeyFileOnPc);
            tvLogonSettings->Set(LogonNode::kKeyFileOnStick, allowed && !onPc);
            tvLogonSettings->Set(LogonNode::kKeyFileOnPc, allowed && onPc);
        }
        m_stickChanged = false;
        if (TLSSystem::IsVistaBased()) {
            const QSignalBlocker quiet(tvLogonSettings);
            tvLogonSettings->Node(LogonNode::kLockCancel)->setDisabled(true);
        }
        if (m_bAdmin)
            Write(kAutoChangePass, false);
    }

    void ReadProviders()
    {
        std::vector<std::string> names;
        std::size_t flagged = 0;
        for (const TProviderList& provider : GetCSPProvider()) {
            if (provider.bDefault)
                flagged = names.size();
            names.emplace_back(FieldText(provider.szName));
        }
        m_provider->setHidden(!m_bAdmin || !m_config.bAllowCertCard || names.empty());
        if (m_bAdmin && !names.empty() && Read(kDefaultCsp).empty())
            Write(kDefaultCsp, names[flagged]);
        m_provider->Fill(std::move(names), Read(kDefaultCsp), flagged);
    }

    void KeepConsistent(std::uint64_t node)
    {
        using namespace LogonNode;
        if (node == kKeyFileOnStick || node == kKeyFileOnPc) {
            tvLogonSettings->Set(node == kKeyFileOnPc ? kKeyFileOnStick : kKeyFileOnPc, false);
            m_stickChanged = true;
        } else if (node == kLogonCancel && TLSSystem::IsVistaBased()) {
            tvLogonSettings->Set(kLockCancel, tvLogonSettings->IsOn(kLogonCancel));
        }
    }

    /// Two nodes share two values: whether sticks may log on, and where their key file lies.
    bool SaveStickOptions()
    {
        if (!std::exchange(m_stickChanged, false))
            return true;
        const bool onPc = tvLogonSettings->IsOn(LogonNode::kKeyFileOnPc);
        const bool allowed = onPc || tvLogonSettings->IsOn(LogonNode::kKeyFileOnStick);
        return m_prop.Write(kLogonAllowUsbStick, allowed) && (!allowed || m_prop.Write(kUsbKeyFileOnPc, onPc));
    }

    /// The newer systems have one screen for logon and unlock, and so one option.
    bool MirrorCancelOption() const
    {
        return !m_bAdmin || !TLSSystem::IsVistaBased() || m_prop.Write(kAllowLockCancel, Read(kAllowLogonCancel));
    }

    void AddSystemCertificate()
    {
        if (m_prop.DoExecuteAddSysCerts(true, false) && !TLSSystem::IsVistaBased())
            OpenCertificateManager(m_pLSOwner, true);
    }

    const Handler m_save = [this] { m_frame.SaveShownPage(); };
    ChoiceBox* const m_reader = new ChoiceBox("toolStripComboBoxLogonReader", XLS_TXT_DEFCARDREADER, m_save);
    ChoiceBox* const m_provider = new ChoiceBox("toolStripComboBoxLogonCSP", XLS_TXT_DEFCSP, m_save);
    TreeView* const tvLogonStatus = new TreeView("tvLogonStatus", XLS_TXT_APPSTATUS);
    OptionTree<TQEXTVProp>* const tvLogonSettings =
        new OptionTree<TQEXTVProp>("tvLogonSettings", XLS_BTN_LOGONSETTINGS, m_pLSOwner);
    bool m_stickChanged = false;
};

} // namespace

SettingsPage* NewLogonPage(SettingsFrame& frame, PageId page)
{
    switch (page) {
    case PageId::LogonAccounts:
        return NewLogonAccountsPage(frame);
    case PageId::LogonOptions:
        return new LogonOptionsPage(frame);
    default:
        return new LogonStatusPage(frame);
    }
}

} // namespace QEXPGUI
