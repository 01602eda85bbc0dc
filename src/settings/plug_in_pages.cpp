#include "controller/gui_prop.h"
#include "settings/option_tables.h"
#include "settings/pages.h"
#include "settings/status_page.h"
#include "suite/machine.h"
#include "suite/modules.h"
#include "suite/settings/algorithms.h"
#include "suite/settings/options.h"

#include <QPlainTextEdit>

// The file manager's menu, the protection manager and the mail add-in.

namespace QEXPGUI {
namespace {

constexpr Module kExplorerModule{
    .name = XLS_BTN_EXPLORERPLUGIN,
    .activate = XLS_BTN_ACTICATE_EXP_PLUGIN,
    .deactivate = XLS_BTN_DEACTICATE_EXP_PLUGIN,
    .info = XLS_INFO_EXPLORER_ACTIVATE,
    .isActive = [](TGUIProp&) { return TKorvexReg::IsCryptOleActive(); },
    .setActive = [](TGUIProp& prop, bool active) { return prop.DoSetOLEStatus(active); },
    .unavailable = [](TGUIProp&) { return std::string(XLS_WHY_NO_EXPLORER_PLUGIN); },
};

constexpr Module kManagerModule{
    .name = XLS_BTN_PROTECTION_MANAGER,
    .activate = XLS_BTN_ACTICATE_PROTECTIONMGR,
    .deactivate = XLS_BTN_DEACTICATE_PROTECTIONMGR,
    .info = XLS_INFO_MANAGER_ACTIVATE,
    .isActive = [](TGUIProp& prop) { return prop.IsManagerStatusActive(); },
    .setActive = [](TGUIProp& prop, bool active) { return prop.DoSetManagerStatus(active, true, true); },
    .needsAdmin = false,
    .unavailable = [](TGUIProp&) { return ProgramMissing(kManagerProgram); },
};

constexpr Module kMailModule{
    .name = XLS_BTN_OAI,
    .activate = XLS_BTN_ACTICATE_OAI_PLUGIN,
    .deactivate = XLS_BTN_DEACTICATE_OAI_PLUGIN,
    .info = XLS_INFO_OAI_ACTIVATE,
    .isActive = [](TGUIProp&) { return TKorvexReg::IsOAIActive(); },
    .setActive = [](TGUIProp& prop, bool active) { return prop.DoSetRovizErorStatus(active, false); },
    .unavailable = [](TGUIProp&) { return std::string(XLS_WHY_NO_MAIL_ADDIN); },
};

class ExplorerStatusPage : public StatusPage {
public:
    explicit ExplorerStatusPage(SettingsFrame& frame) : StatusPage(frame, PageId::Explorer)
    {
        AddSwitch(kExplorerModule, {"reOLEPlugIn", "pbOLEActive", "pbOLEInactive"});
        AddLink("btntabOLEExtended", PageId::ExplorerOptions);
    }

private:
    void DoRead() override { WriteDefaultIfMissing(kEncAlgFile); }
};

class ExplorerOptionsPage : public SettingsPage {
public:
    explicit ExplorerOptionsPage(SettingsFrame& frame) : SettingsPage(frame, PageId::ExplorerOptions)
    {
        SetContent(
            Row({NewSwitchTools(kExplorerModule, "tbExplorerPlugInActive", "tbExplorerPlugInInactive"), Stretch}),
            Column({tvOleSettings}));
        tvOleSettings->mayToggle = [this] { return m_frame.RequireAdmin(Id()); };
    }

    void DoSave() override
    {
        Stored(tvOleSettings->Save(TKorvexReg::IsCTRLServiceInstalled() ? 0 : kClientSecurityGroup));
    }

private:
    void DoRead() override
    {
        WriteDefaultIfMissing(kEncAlgFile);
        tvOleSettings->Load(ExplorerOptions(m_config, m_bAdmin));
        if (Item* security = tvOleSettings->Node(kClientSecurityGroup);
            security && !TKorvexReg::IsCTRLServiceInstalled())
            security->SetText(0, Format("%s (%s)", XLS_TXT_BZN_CLIENT_SECURITY, XLS_TXT_NEEDS_CONTROL_SERVICE));
        if (m_config.bZipEnabled)
            for (const Option& retired : {kOpenZipManager, kShowZipShortcutDialog})
                Write(retired, false);
    }

    OptionTree<TQEXOleSettingsTV>* const tvOleSettings =
        new OptionTree<TQEXOleSettingsTV>("tvOleSettings", XLS_BTN_EXPLORERPLUGIN, m_pLSOwner);
};

class ManagerPage : public StatusPage {
public:
    explicit ManagerPage(SettingsFrame& frame) : StatusPage(frame, PageId::Manager)
    {
        AddSwitch(kManagerModule, {"reManagerPlugIn", "pbManagerActive", "pbManagerInactive"});
    }
};

/// The add-in is installed for each user, so the computer's wish is carried out when the user first comes here.
void PrepareMail(TGUIProp& prop)
{
    prop.WriteDefaultIfMissing(kEncAlgMail);
    if (!TLSReg::RegKeyExists(prop.Owner(), Hive::User, kMailProgramKey))
        return;
    const auto ofUser = ReadIfSet(prop.Owner(), kMailActiveForUser);
    const bool wanted = ofUser ? *ofUser : ReadIfSet(prop.Owner(), kMailActive).value_or(kMailActive.fallback);
    if (!ofUser || wanted != TKorvexReg::IsOAIActive())
        prop.DoSetRovizErorStatus(wanted, true);
    ClearLSError(prop.Owner());
}

class MailStatusPage : public StatusPage {
public:
    explicit MailStatusPage(SettingsFrame& frame) : StatusPage(frame, PageId::Mail)
    {
        AddSwitch(kMailModule, {"reRovizErorPlugIn", "pbRovizErorActive", "pbRovizErorInactive"});
        InfoCard* reRovizErorMapi = AddCard("reRovizErorMapi", "pbRovizErorMapi", "mail-send", XLS_BTN_ROVIZERORVIAMAPI,
                                            XLS_INFO_OAI_MAPI, Action([this] { m_prop.DoRovizErorViaMapi(); }));
        reRovizErorMapi->setHidden(!m_config.bMailViaMapi);
        if (const std::string missing = ProgramMissing(kMailSenderProgram); !missing.empty())
            reRovizErorMapi->SetNotAvailable(missing);
        AddLink("btntabRovizErorExtended", PageId::MailOptions);
    }

private:
    void DoRead() override { PrepareMail(m_prop); }
};

class MailOptionsPage : public SettingsPage {
public:
    explicit MailOptionsPage(SettingsFrame& frame) : SettingsPage(frame, PageId::MailOptions)
    {
        QToolButton* tbRovizErorMapi = NewTool("tbRovizErorMapi", XLS_BTN_ROVIZERORVIAMAPI, "mail-send",
                                               Action([this] { m_prop.DoRovizErorViaMapi(); }));
        QToolButton* tbRovizErorReset = NewTool("tbRovizErorReset", XLS_BTN_DEFAULT, "edit-undo", [this] {
            reRovizErorText->setPlainText(XLS_TXT_EMAILTEXT6);
            Write(kMailText, XLS_TXT_EMAILTEXT6);
        });
        SetContent(Row({NewSwitchTools(kMailModule, "tbRovizErorPlugInActive", "tbRovizErorPlugInInactive"),
                        tbRovizErorMapi, Stretch}),
                   Column({{tvRovizErorProp, 1},
                           Row({NewFieldLabel(XLS_TXT_MAIL_TEXT, reRovizErorText), Stretch, tbRovizErorReset}),
                           {reRovizErorText, 1}}));
        tbRovizErorMapi->setHidden(!m_config.bMailViaMapi);
        if (const std::string missing = ProgramMissing(kMailSenderProgram); !missing.empty())
            SetNotAvailable(tbRovizErorMapi, missing);
        tvRovizErorProp->mayToggle = [this] { return m_frame.RequireAdmin(Id()); };
        reRovizErorText->setTabChangesFocus(true);
        FilterEvents(reRovizErorText, [this](QEvent& event) {
            if (event.type() == QEvent::FocusOut)
                StoreText();
            return false;
        });
    }

    void DoSave() override
    {
        StoreText();
        Stored(tvRovizErorProp->Save());
    }

private:
    void DoRead() override
    {
        PrepareMail(m_prop);
        reRovizErorText->setPlainText(Qs(Read(kMailText.WithDefault(XLS_TXT_EMAILTEXT6))));
        tvRovizErorProp->Load(MailOptions());
    }

    void StoreText()
    {
        if (!reRovizErorText->document()->isModified())
            return;
        reRovizErorText->document()->setModified(false);
        Write(kMailText, Utf8(reRovizErorText->toPlainText()));
    }

    OptionTree<TQEXTVProp>* const tvRovizErorProp =
        new OptionTree<TQEXTVProp>("tvRovizErorProp", XLS_BTN_OAISETTINGS, m_pLSOwner);
    QPlainTextEdit* const reRovizErorText = New<QPlainTextEdit>("reRovizErorText");
};

} // namespace

SettingsPage* NewExplorerPage(SettingsFrame& frame, PageId page)
{
    if (page == PageId::ExplorerOptions)
        return new ExplorerOptionsPage(frame);
    return new ExplorerStatusPage(frame);
}

SettingsPage* NewManagerPage(SettingsFrame& frame, PageId)
{
    return new ManagerPage(frame);
}

SettingsPage* NewMailPage(SettingsFrame& frame, PageId page)
{
    if (page == PageId::MailOptions)
        return new MailOptionsPage(frame);
    return new MailStatusPage(frame);
}

} // namespace QEXPGUI
