/*
 * Builds the status and list pages for data drives and partition drives. The status pages combine
 * switches, described by constant Module tables, with a card that starts the main action of the
 * matching list page. Both list pages share DriveListPage, which fills the list and the algorithm
 * box, stores a chosen algorithm and puts a busy bar in place of the box while a slow operation
 * runs. The work on the drives is done by the TGUIProp controller, reached through member pointers
 * and small lambdas.
 */
#include "controller/gui_prop.h"
#include "look/column_sorter.h"
#include "settings/choice_box.h"
#include "settings/list_page.h"
#include "settings/pages.h"
#include "settings/status_page.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/modules.h"
#include "suite/registry.h"
#include "suite/scope.h"
#include "suite/settings/algorithms.h"
#include "suite/settings/options.h"

#include <QProgressBar>

namespace QEXPGUI {
namespace {

constexpr int kLongestTimeOut = 60; // In minutes.

/// These texts label fields too, but a column's title takes no colon.
constexpr std::string_view ColumnTitle(std::string_view label)
{
    return label.ends_with(':') ? label.substr(0, label.size() - 1) : label;
}

// The lambdas capture nothing and receive the controller as an argument, which lets the whole
// description be a constant. The status page builds its switch from it, and the list page hands
// the same constant to Arrange.
constexpr Module kDataDriveAutostart{
    .name = XLS_BTN_DATA_DRIVE,
    .activate = XLS_BTN_ACTICATE_DATA_DRIVE,
    .deactivate = XLS_BTN_DEACTICATE_DATA_DRIVE,
    .info = XLS_INFO_DATA_DRIVE_ACTIVATE,
    .isActive = [](TGUIProp&) { return TKorvexReg::IsSharedDriveAutostart(); },
    .setActive =
        [](TGUIProp& prop, bool active) {
            return prop.DoSetSharedDriveAutostart(active, !prop.m_UserConfig.bDataDrivePlugIn);
        },
    .unavailable = [](TGUIProp&) { return ProgramMissing(kDataDriveProgram); },
};

// Shares its button texts with kDataDriveAutostart, so the name and the info text are what tell
// the two switches apart on the page.
constexpr Module kDataDrivePlugIn{
    .name = XLS_TXT_DATA_DRIVE_PLUGIN,
    .activate = XLS_BTN_ACTICATE_DATA_DRIVE,
    .deactivate = XLS_BTN_DEACTICATE_DATA_DRIVE,
    .info = XLS_INFO_DATA_DRIVE_PLUGIN_ACTIVATE,
    .isActive = [](TGUIProp&) { return TKorvexReg::IsDDriveActive(); },
    .setActive = [](TGUIProp& prop, bool active) { return prop.DoSetSharedDrivePlugIn(active); },
    .unavailable = [](TGUIProp&) { return std::string(XLS_WHY_NO_DATA_DRIVE_DRIVER); },
};

/// A driver that does not run yet starts with the system.
bool TellOfRestart(TGUIProp& prop, bool active)
{
    if (ReadIfSet(prop.Owner(), kRunPartitionDrives).value_or(active) || !TLSSystem::IsVistaBased())
        return false;
    TLSError::StdHinweisMsg(prop.Owner(), XLS_TXT_ACTIVATE_BOOT);
    // The assignment yields true, so the restart is recorded on the controller and reported to the
    // caller in one step.
    return prop.m_bRebootNeeded = true;
}

constexpr Module kPartitionDriveModule{
    .name = XLS_BTN_PARTITION_DRIVE,
    .activate = XLS_BTN_ACTICATE_P_DRIVE,
    .deactivate = XLS_BTN_DEACTICATE_P_DRIVE,
    .info = XLS_INFO_PARTITION_DRIVE_ACTIVATE,
    .isActive = [](TGUIProp&) { return TKorvexReg::IsPDriveActive(); },
    .setActive = [](TGUIProp& prop, bool active) { return prop.DoSetCryptDriveStatus(active); },
    .tell = TellOfRestart,
    .unavailable = [](TGUIProp&) { return std::string(XLS_WHY_NO_PARTITION_DRIVER); },
};

/// The two lists of drives. Their algorithm box appears once a long operation has run in its place.
class DriveListPage : public ListPage {
public:
    // Writes after a choice by the user, not on each save. A stored algorithm that the box does
    // not list is displayed as the first entry, and an unconditional write would replace it with
    // that entry.
    void DoSave() override
    {
        if (m_algorithm->TakeChoice())
            Write(m_algorithmSetting, m_algorithm->Text());
    }

protected:
    // `name` serves three ends: the base class gets it as it is, the widget names contain it, and
    // its upper-case form is the key for the list. "SharedDrive" gives
    // "toolStripComboBoxSharedDriveEnc" and "SHAREDDRIVE".
    DriveListPage(SettingsFrame& frame, PageId id, std::string_view name, SecurityObject kind, bool enabled,
                  TextSetting algorithm, const Operations& operations, std::initializer_list<ColumnHeader> columns)
        : ListPage(frame, id, name, kind, enabled, operations, columns), m_registryKey(ToUpper(name)),
          m_algorithmSetting(algorithm),
          m_algorithm(new ChoiceBox(Format("toolStripComboBox%sEnc", name).c_str(), XLS_TXT_DEFENC_ALG,
                                    [this] { m_frame.SaveShownPage(); })),
          m_marquee(New<QProgressBar>(Format("toolStripProgressBar%s", name).c_str()))
    {
        // An empty range makes Qt show a busy indicator without a percentage, as the length of
        // these operations is not known.
        m_marquee->setRange(0, 0);
        m_marquee->hide();
        m_algorithm->hide();
        m_algorithm->setEnabled(MayManage());
    }

    // The algorithms on offer depend on the name of the setting, so the two drive kinds may list
    // different ones. The stored text is matched without regard to case.
    void FillList() override
    {
        std::vector<std::string> names;
        std::ranges::transform(AlgorithmsFor(m_algorithmSetting.name), std::back_inserter(names), &Algorithm::Name);
        m_algorithm->Fill(std::move(names), Read(m_algorithmSetting));
        m_prop.DoReadConnectionsFromReg(*m_list, m_registryKey);
    }

    // Runs the operation with the bar in place of the algorithm box and passes its result on. The
    // guard swaps them back when the function is left, also after a failure. Since the box starts
    // out hidden, the first run is what reveals it.
    bool WithMarquee(const std::function<bool()>& operation)
    {
        m_algorithm->hide();
        m_marquee->show();
        const Finally restore([this] {
            m_marquee->hide();
            m_algorithm->show();
        });
        return operation();
    }

    // Both widgets sit in one row because at most one of them is shown at a time, so the bar
    // appears where the box was.
    QLayout* AlgorithmRow() const { return Row({m_algorithm, m_marquee}); }

private:
    const std::string m_registryKey;
    const TextSetting m_algorithmSetting;
    ChoiceBox* const m_algorithm;
    QProgressBar* const m_marquee;
};

class DataDriveStatusPage : public StatusPage {
public:
    explicit DataDriveStatusPage(SettingsFrame& frame) : StatusPage(frame, PageId::DataDrive)
    {
        AddSwitch(kDataDriveAutostart, {"reSharedDrivePlugIn", "pbSharedDriveActive", "pbSharedDriveInactive"});
        AddSwitch(kDataDrivePlugIn, {"reSharedDrivePlugIn2", "pbSharedDriveActive2", "pbSharedDriveInactive2"});
        AddCard("reSharedDriveAdd", "pbSharedDriveAdd", "folder-new", XLS_TXT_NEW_DATA_DRIVE, XLS_INFO_DATA_DRIVE_ADD,
                MainActionOf(PageId::DataDriveList))
            ->setEnabled(m_config.bDataDrivesEnabled && MayManage());
        AddLink("btntabSharedDriveExtended", PageId::DataDriveList);
    }

private:
    // The list page is where these two settings are edited, but their defaults are stored as soon
    // as the status page is read.
    void DoRead() override
    {
        WriteDefaultIfMissing(kEncAlgSharedDrive);
        WriteDefaultIfMissing(kDataDriveTimeOut);
    }
};

class DataDriveListPage : public DriveListPage {
public:
    explicit DataDriveListPage(SettingsFrame& frame)
        : DriveListPage(frame, PageId::DataDriveList, "SharedDrive", SecurityObject::DataDrive,
                        frame.Controller().m_UserConfig.bDataDrivesEnabled, kEncAlgSharedDrive, kOperations,
                        {{XLS_TXT_CUR_PROFILE_DB, 150}, {XLS_TXT_LOCAL_PATH_DP, 250}, {XLS_TXT_ENC_ALG, 240}})
    {
        // Turns a controller method into a handler that runs behind the marquee. The outer lambda
        // outlives the constructor and therefore copies `operation`. The inner one is called
        // before WithMarquee returns, so references are enough there.
        const auto slow = [this](bool (TGUIProp::*operation)(ItemView&, bool*)) {
            return ListAction(
                [=, this] { return WithMarquee([&] { return std::invoke(operation, m_prop, *m_list, nullptr); }); });
        };
        AddEntryTool("tbSharedDriveReset", XLS_BTN_RESET, "edit-clear-all", slow(&TGUIProp::DoSharedDriveReset));
        AddEntryTool("tbSharedDriveRestore", XLS_BTN_RESTORE_DRIVE, "edit-undo", slow(&TGUIProp::DoSharedDriveRestore));
        Arrange(kDataDriveAutostart, Row({}), Row({m_timeOut, Stretch, AlgorithmRow()}));
        // Matches DoSave, which leaves the time-out alone for users without administrator rights.
        m_timeOut->setEnabled(m_bAdmin);
        SortOnColumnClick(*m_list);
    }

    // The time-out is stored in seconds and shown in minutes, with index 0 for off. Choosing entry
    // 5 writes 300. Without a choice, a stored 330 is rounded down to 300, while 3700 is 61
    // minutes, beyond the list, and stays as it is.
    void DoSave() override
    {
        // Comes before the administrator check, because the algorithm is saved independently of
        // it.
        DriveListPage::DoSave();
        if (!m_bAdmin)
            return;
        // A stored time that the list has no entry for stays until the user picks one.
        if (const int stored = Read(kDataDriveTimeOut); m_timeOut->TakeChoice())
            Write(kDataDriveTimeOut, static_cast<int>(m_timeOut->Index()) * 60);
        else if (stored >= 0 && stored / 60 <= kLongestTimeOut)
            Write(kDataDriveTimeOut, stored / 60 * 60);
    }

private:
    // Filled by position: add, remove, modify, change password, import. The import goes through a
    // lambda that passes the list alone.
    static constexpr Operations kOperations{
        &TGUIProp::DoSharedDriveAdd, &TGUIProp::DoSharedDriveRemove, &TGUIProp::DoSharedDriveModify,
        &TGUIProp::DoSharedDriveChangePass,
        [](TGUIProp& prop, ListView& list) { return prop.DoSharedDriveImport(list); }};

    void FillList() override
    {
        std::vector<std::string> minutes{XLS_TXT_OFF};
        for (int minute = 1; minute <= kLongestTimeOut; ++minute)
            minutes.push_back(std::to_string(minute));
        // The entries are built so that the index equals the number of minutes. Clamping keeps the
        // index valid for odd values: a stored 7200 gives 120 and selects 60, a negative one
        // selects off. This affects the display, not the stored value.
        m_timeOut->Fill(std::move(minutes), std::clamp(Read(kDataDriveTimeOut) / 60, 0, kLongestTimeOut));
        DriveListPage::FillList();
    }

    // Being a member initialiser, it has run before the constructor body puts the box into the
    // layout. Its handler is empty, so a choice waits for the next DoSave, whereas the algorithm
    // box saves the page at once.
    ChoiceBox* const m_timeOut =
        new ChoiceBox("toolStripComboBoxSharedDriveTimeOut", Format(XLS_TXT_AFTER_MINUTES, XLS_TXT_AUTOCLOSE), [] {});
};

class PartitionDriveStatusPage : public StatusPage {
public:
    explicit PartitionDriveStatusPage(SettingsFrame& frame) : StatusPage(frame, PageId::PartitionDrive)
    {
        AddSwitch(kPartitionDriveModule, {"reCryptDrivePlugIn", "pbCryptDriveActive", "pbCryptDriveInactive"});
        AddCard("reCryptDriveAdd", "pbCryptDriveAdd", "drive-harddisk", XLS_TXT_NEW_PARTITION_DRIVE,
                XLS_INFO_PARTITION_DRIVE_ADD, MainActionOf(PageId::PartitionDriveList))
            ->setEnabled(m_config.bPartitionDrivesEnabled && MayManage());
        AddLink("btntabCryptDriveExtended", PageId::PartitionDriveList);
    }

private:
    void DoRead() override { WriteDefaultIfMissing(kEncAlgCryptDrive); }
};

class PartitionDriveListPage : public DriveListPage {
public:
    explicit PartitionDriveListPage(SettingsFrame& frame)
        : DriveListPage(frame, PageId::PartitionDriveList, "CryptDrive", SecurityObject::PartitionDrive,
                        frame.Controller().m_UserConfig.bPartitionDrivesEnabled, kEncAlgCryptDrive, kOperations,
                        {{XLS_TXT_IMAGE_FILE, 150},
                         {ColumnTitle(XLS_TXT_DRIVE_LETTER_DP), 80},
                         {ColumnTitle(XLS_TXT_SIZE_MB_DP), 50, true},
                         {XLS_TXT_DATEI, 200},
                         {XLS_TXT_ENC_ALG, 240}})
    {
        // One controller method serves both directions, and `open` tells them apart. It is copied
        // into the handler, which is called long after the constructor has ended.
        const auto mount = [this](bool open) {
            return ListAction([=, this] { return m_prop.DoCryptDriveMount(*m_list, nullptr, open); });
        };
        // This button and the next three are kept in members because UpdateButtons adjusts them
        // later.
        tbCryptDriveOpen = AddEntryTool("tbCryptDriveOpen", XLS_BTN_OPEN, "media-mount", mount(true));
        tbCryptDriveClose = AddEntryTool("tbCryptDriveClose", XLS_BTN_SCHLIESSEN, "media-eject", mount(false));
        tbCryptDriveCheck = AddEntryTool("tbCryptDriveCheck", XLS_BTN_CHKDSK, "checkmark",
                                         ListAction([this] { return m_prop.DoCryptDriveCheck(*m_list, true); }));
        tbCryptDriveShortCut =
            AddEntryTool("tbCryptDriveShortCut", XLS_BTN_CREATEDESKTOPSHORTCUT, "insert-link",
                         ListAction([this] { return m_prop.DoCryptDriveShortCut(*m_list, false, true); }));
        Arrange(kPartitionDriveModule, Row({}), Row({Stretch, AlgorithmRow()}));
        using enum ListViewItemComparer::Kind;
        // The kinds follow the order of the columns. The third holds the size in MB, where sorting
        // as text would put 1000 before 200.
        SortOnColumnClick(*m_list, {Text, Text, Number});
    }

private:
    static constexpr Operations kOperations{
        &TGUIProp::DoCryptDriveAdd, &TGUIProp::DoCryptDriveRemove, &TGUIProp::DoCryptDriveModify,
        &TGUIProp::DoCryptDriveChangePass,
        [](TGUIProp& prop, ListView& list) { return prop.DoCryptDriveImport(list); }};

    // Removing a partition drive gets the marquee as well, while the data drive page leaves the
    // base behaviour as it is.
    bool Remove() override
    {
        return WithMarquee([this] { return ListPage::Remove(); });
    }

    void UpdateButtons() override
    {
        // The base class decides first from the state of the list. What follows can just take
        // buttons away, so it must come afterwards.
        ListPage::UpdateButtons();
        if (!m_bAdmin)
            tbCryptDriveCheck->setEnabled(false);
        // The program that mounts the images may be missing, but it may also come at any time.
        const bool canMount = IsSuiteProgramInstalled(DriveHelperProgram(m_pLSOwner));
        // The shortcuts start it as well.
        for (QToolButton* button : {tbCryptDriveOpen, tbCryptDriveClose, tbCryptDriveShortCut}) {
            // Resets the tool tip on each update, so that an earlier explanation disappears once
            // the helper program has been installed.
            button->setToolTip(button->text());
            if (!canMount)
                SetNotAvailable(button, XLS_WHY_NO_DRIVE_HELPER);
        }
    }

    QToolButton* tbCryptDriveOpen = nullptr;
    QToolButton* tbCryptDriveClose = nullptr;
    QToolButton* tbCryptDriveCheck = nullptr;
    QToolButton* tbCryptDriveShortCut = nullptr;
};

} // namespace

// Anything other than the list page gets the status page, so callers are expected to pass a page
// of this group. NewPartitionDrivePage works the same way.
SettingsPage* NewDataDrivePage(SettingsFrame& frame, PageId page)
{
    if (page == PageId::DataDriveList)
        return new DataDriveListPage(frame);
    return new DataDriveStatusPage(frame);
}

SettingsPage* NewPartitionDrivePage(SettingsFrame& frame, PageId page)
{
    if (page == PageId::PartitionDriveList)
        return new PartitionDriveListPage(frame);
    return new PartitionDriveStatusPage(frame);
}

} // namespace QEXPGUI
