/*
 * Provides the settings pages for administration and for restarting with administrator rights, and
 * the two functions that create them. The options page does most of the work: DoRead loads its
 * controls and starts a timer that watches for a USB stick, and DoSave stops that timer and writes
 * only what was changed. Its service and USB commands read the page again afterwards, which brings
 * back the watch and the right button states. The update check is offered on both administration
 * pages.
 */
#include "controller/gui_prop.h"
#include "look/suite_links.h"
#include "platform/widget_thread.h"
#include "settings/pages.h"
#include "settings/status_page.h"
#include "suite/drives.h"
#include "suite/installation.h"
#include "suite/logon.h"
#include "suite/messages.h"
#include "suite/modules.h"
#include "suite/registry.h"
#include "suite/settings/options.h"
#include "suite/texts/maintenance.h"

namespace QEXPGUI {
namespace {

/// A service needs a moment before its new state shows.
constexpr Milliseconds kServicePause = 1500ms;

class AdministrationPage : public StatusPage {
public:
    explicit AdministrationPage(SettingsFrame& frame) : StatusPage(frame, PageId::Administration)
    {
        InfoCard* reAdminUpdate =
            AddCard("reAdminUpdate", "pbAdminUpdate", "system-software-update", XLS_BTN_CHECKUPDATE,
                    XLS_INFO_CHECKUPDATE, Action([this] { m_prop.DoCheckForNewVersion(true, false); }));
        // The check is offered here only to an administrator of an installation that is not
        // portable. The reason shown below is independent of that.
        reAdminUpdate->setEnabled(!m_bPortable && m_bAdmin);
        if (const std::string missing = WhyNoUpdateCheck(m_config); !missing.empty())
            reAdminUpdate->SetNotAvailable(missing);
        AddLink("btntabAdminExtended", PageId::AdministrationOptions);
    }

private:
    void DoRead() override { WriteDefaultIfMissing(kAdministrationMode); }
};

// Holds the folders, the service control and the USB installation. Its controls are members with
// initialisers, so they exist before the constructor's body lays them out.
class AdministrationOptionsPage : public SettingsPage {
public:
    explicit AdministrationOptionsPage(SettingsFrame& frame) : SettingsPage(frame, PageId::AdministrationOptions)
    {
        QToolButton* tbAdminUpdate = NewTool("tbAdminUpdate", XLS_BTN_CHECKUPDATE, "view-refresh",
                                             Action([this] { m_prop.DoCheckForNewVersion(true, false); }));
        // Called when a folder button is pressed, so browsing starts from the folder stored at
        // that moment and not from one read when the page was built.
        const auto accounts = [this] { return TKorvexReg::ZEZGetKorvexAccountsPath(m_pLSOwner).native(); };
        const auto personal = [this] { return ReadIfSet(m_pLSOwner, kPrivateAccountPath).value_or(""); };
        SetContent(Column({Row({tbUSBInstall, tbAdminUpdate, Stretch}),
                           Row({tbStartService, tbStopService, tbRestartService, Stretch})}),
                   Column({chkAdminPropOnlyForAdmins,
                           Fields({{NewFieldLabel(XLS_TXT_ACCOUNTS_FOLDER, edtAdminAccountPath),
                                    NewFolderRow("btnAdminAccountPath", edtAdminAccountPath, accounts)},
                                   {NewFieldLabel(XLS_TXT_PRIVATE_ACCOUNTS_FOLDER, edtAdminPrivatePath),
                                    NewFolderRow("btnAdminPrivatePath", edtAdminPrivatePath, personal)}}),
                           pnlUSBInstall, Stretch}));
        tbAdminUpdate->setHidden(m_bPortable || !m_config.bOnlineUpdate);
        if (const std::string missing = WhyNoUpdateCheck(m_config); !missing.empty())
            SetNotAvailable(tbAdminUpdate, missing);
        for (QWidget* button : {tbStartService, tbStopService, tbRestartService})
            button->setHidden(m_bPortable);
        pnlUSBInstall->setObjectName("pnlUSBInstall");
        pnlUSBInstall->AddPicture("amInsertUSB", "drive-removable-media-usb");
    }

    void DoSave() override
    {
        // The watch stays off until DoRead runs again, so every command that saves the page must
        // also end by reading it.
        tmrInsertUSB.Stop();
        const bool adminsOnly = chkAdminPropOnlyForAdmins->isChecked();
        // Compares with the value last read or saved and writes only a difference. Merely visiting
        // the page therefore stores nothing.
        if (std::exchange(m_adminsOnly, adminsOnly) != adminsOnly)
            Write(kSettingsForAdminsOnly, adminsOnly);
        // TakeEdit runs before the test for an administrator, so the edit no longer counts as
        // modified even if its path is not stored.
        if (const auto path = TakeEdit(edtAdminAccountPath); path && m_bAdmin)
            Stored(TKorvexReg::ZEZSetKorvexDomainAccountsPath(m_pLSOwner, *path));
        if (const auto path = TakeEdit(edtAdminPrivatePath))
            Write(kPrivateAccountPath, *path);
    }

private:
    // Returns the text only if it was edited since it was last read or taken. No value means
    // untouched, whereas an empty string means that the user has emptied the box.
    static std::optional<std::string> TakeEdit(QLineEdit* edit)
    {
        if (!edit->isModified())
            return std::nullopt;
        // Taking the text uses up the edit, so a second save does not write it again.
        edit->setModified(false);
        return Utf8(edit->text());
    }

    QLayout* NewFolderRow(const char* buttonName, QLineEdit* edit, std::function<std::string()> start)
    {
        QToolButton* button = NewIconButton(buttonName, XLS_BTN_CHOOSE_FOLDER, "document-open-folder");
        // The handler outlives this function, so it holds copies of the edit pointer and the start
        // function.
        OnClick(button, Action([=, this] {
                    // The folder goes in as the starting point and comes back as the choice; a
                    // false result leaves the box alone.
                    if (std::string folder = start(); m_prop.DoBrowseForLocalPath(folder)) {
                        edit->setText(Qs(folder));
                        // setText resets the modified mark, so it has to be set afterwards, or
                        // TakeEdit would pass over the chosen folder.
                        edit->setModified(true);
                    }
                }));
        return Row({edit, button});
    }

    void DoRead() override
    {
        WriteDefaultIfMissing(kAdministrationMode);
        // The computer's own name serves as the default for the server.
        WriteDefaultIfMissing(kAdministrationServer.WithDefault(TLSTools::GetOwnNam()));
        // Also keeps the value as the base against which DoSave compares.
        chkAdminPropOnlyForAdmins->setChecked(m_adminsOnly = Read(kSettingsForAdminsOnly));
        // Filling the boxes with setText leaves them unmodified, so DoSave does not take these
        // texts for edits.
        edtAdminAccountPath->setText(Qs(TKorvexReg::ZEZGetKorvexAccountsPath(m_pLSOwner).native()));
        edtAdminPrivatePath->setText(Qs(ReadIfSet(m_pLSOwner, kPrivateAccountPath).value_or("")));

        // Needs an installation that is not portable, an administrator and an installed service,
        // all three.
        const bool manageable = !m_bPortable && m_bAdmin && TKorvexReg::IsCTRLServiceInstalled();
        const bool started = TKorvexReg::IsCTRLServiceStarted();
        // Start and Stop exclude each other by the service's state; Restart does not depend on it.
        tbStartService->setEnabled(manageable && !started);
        tbStopService->setEnabled(manageable && started);
        tbRestartService->setEnabled(manageable);
        // A service that machine.ini declares runs for good: the suite can neither stop nor start it here.
        for (QToolButton* button : {tbStartService, tbStopService, tbRestartService}) {
            button->setToolTip(button->text());
            if (manageable)
                SetNotAvailable(button, XLS_WHY_NO_SERVICE_CONTROL);
        }

        ShowStick();
        // Polls only while this page is the selected one, and never in a portable installation,
        // which counts as having a stick anyway.
        tmrInsertUSB.SetEnabled(!m_bPortable && m_frame.IsSelected(Id()));
    }

    // Brings the USB button and its card in line with the present state. Called by DoRead and then
    // by the timer, so it has to stay cheap and must not depend on what it showed before.
    void ShowStick()
    {
        const bool installed = TKorvexReg::IsQEXUSBVersion(m_pLSOwner);
        // A portable installation skips the search for a drive.
        const bool stick = m_bPortable || TLSTools::IsUSBStick();
        // An existing installation is always offered for removal. Otherwise a portable suite
        // offers to install on the computer, and an installed one to install on a stick.
        const char* action = installed     ? XLS_BTN_CLIENTUSB_REMOVE
                             : m_bPortable ? XLS_BTN_CLIENTUSB_INSTALL
                                           : XLS_BTN_USBSTICK_INSTALL;
        tbUSBInstall->setText(Qs(WithoutMnemonic(action)));
        tbUSBInstall->setToolTip(tbUSBInstall->text());
        // Installing needs no administrator but removing does, and the configuration can forbid
        // both.
        const bool allowed = !m_config.bNoUsbInstallation && (m_bAdmin || !installed);
        // The button needs the stick as well: when it is pulled out, the next tick disables the
        // button.
        tbUSBInstall->setEnabled(allowed && stick);
        if (m_bPortable && !installed)
            SetNotAvailable(tbUSBInstall, XLS_WHY_NO_CLIENT_INSTALL);
        pnlUSBInstall->setEnabled(allowed); // Its text asks for the stick, and so must stay legible without one.
        pnlUSBInstall->SetText(action, installed || m_bPortable ? XLS_INFO_USB_PORTABLE
                                       : stick                  ? XLS_INFO_USB_STICK_AVAIBLE
                                                                : XLS_INFO_USB_STICK_NOTAVAIBLE);
    }

    /// Reads the page again whatever the outcome: saving it has stopped the watch for a stick.
    Handler Rereading(Handler change)
    {
        // Changing expects a result, so the comma expression runs the change and then reports
        // true.
        return Action(Changing([change = std::move(change)] { return change(), true; }));
    }

    // Runs the steps in order and ends at the first failure, after its message. A restart whose
    // stop fails thus never tries to start.
    Handler ServiceAction(std::vector<bool (*)(TLSOwner*)> steps)
    {
        return Rereading([this, steps = std::move(steps)] {
            for (const auto step : steps) {
                if (!TLSError::StdErrorMsg(m_pLSOwner, step(m_pLSOwner), XLS_ERR_CONTROL_SERVICE))
                    return;
                // Waits after the last step too, so that the page is read when the new state
                // shows. A restart waits twice, three seconds in all.
                PumpFor(kServicePause);
            }
        });
    }

    QToolButton* const tbStartService = NewTool("tbStartService", XLS_BTN_SERVICE_START, "media-playback-start",
                                                ServiceAction({TKorvexReg::DoStartCTRLService}));
    QToolButton* const tbStopService = NewTool("tbStopService", XLS_BTN_SERVICE_STOP, "media-playback-stop",
                                               ServiceAction({TKorvexReg::DoStopCTRLService}));
    QToolButton* const tbRestartService =
        NewTool("tbRestartService", XLS_BTN_SERVICE_RESTART, "view-refresh",
                ServiceAction({TKorvexReg::DoStopCTRLService, TKorvexReg::DoStartCTRLService}));
    QToolButton* const tbUSBInstall = NewTool("tbUSBInstall", XLS_BTN_USBSTICK_INSTALL, "drive-removable-media-usb",
                                              Rereading([this] { m_prop.DoUSBInstallOrRemove(true); }));
    // The card shares the button's command; click() does nothing while the button is disabled,
    // even if the card itself is enabled.
    InfoCard* const pnlUSBInstall = new InfoCard("lblUSBAvaible", [this] { tbUSBInstall->click(); });
    QCheckBox* const chkAdminPropOnlyForAdmins =
        NewCheckBox("chkAdminPropOnlyForAdmins", XLS_CHK_ADMIN_PROP_ONLYADMINS);
    QLineEdit* const edtAdminAccountPath = NewEdit("edtAdminAccountPath");
    QLineEdit* const edtAdminPrivatePath = NewEdit("edtAdminPrivatePath");
    bool m_adminsOnly = false;
    // Ten checks a second, so a stick shows up almost at once. DoRead switches the timer on.
    Timer tmrInsertUSB{100ms, [this] { ShowStick(); }};
};

/// Selecting it starts the elevated restart, so it is seen only when that has failed.
class RunAsAdminPage : public StatusPage {
public:
    explicit RunAsAdminPage(SettingsFrame& frame) : StatusPage(frame, PageId::RunAsAdmin)
    {
        InfoCard* card = AddCard("reExecuteAsAdmin", "pbExecuteAsAdmin", "security-medium", XLS_ASK_EXECUTE_AS_ADMIN,
                                 XLS_INFO_EXECUTE_AS_ADMIN, MainActionOf(Id()));
        // The card stays visible and gives the reason why the restart cannot be had.
        if (!CanRunAsAdmin())
            card->SetNotAvailable(XLS_TIP_NO_ELEVATION);
    }

    void DoMainAction() override { m_frame.RestartAsAdmin(Id()); }
};

} // namespace

// Any id other than the options page gives the main administration page.
SettingsPage* NewAdministrationPage(SettingsFrame& frame, PageId page)
{
    if (page == PageId::AdministrationOptions)
        return new AdministrationOptionsPage(frame);
    return new AdministrationPage(frame);
}

// The id is not needed, as there is a single page of this kind.
SettingsPage* NewRunAsAdminPage(SettingsFrame& frame, PageId)
{
    return new RunAsAdminPage(frame);
}

} // namespace QEXPGUI
