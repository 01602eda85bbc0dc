/*
 * Lets the user check drives and then wipes their free space, destroys them or scans them for
 * files. DrivePage fills, saves and watches the list of drives, and the derived pages add their
 * own rows, texts and Execute, which takes its drives from the check marks through CheckedDrives.
 * A choice that came with the launch lives in m_argument and is kept there instead of in the
 * settings. The derived versions of Read, Save and UpdateButtons call those of DrivePage, which
 * they must go on doing to keep the list in step.
 */
#include "shredder/drive_pages.h"

#include "look/column_sorter.h"
#include "look/design.h"
#include "shredder/option_rows.h"
#include "suite/drives.h"
#include "suite/messages.h"
#include "suite/removal.h"
#include "suite/texts/shredder_drives.h"

namespace QEXPGUI {

// Keeps choice as a reference, so the object passed in has to outlive the page. The launched
// drives are copied into m_argument, which Save later rewrites.
DrivePage::DrivePage(ShredderFrame& frame, const PageTraits& traits, const char* listName, const DriveChoice& choice)
    : ShredderPage(frame, traits),
      m_drives(new ListView(listName, XLS_TXT_WIPE_DRIVES, {{XLS_TXT_SELECT_DRIVES_DP, 280}, {XLS_TXT_DIRECTORY}})),
      m_choice(choice), m_argument(frame.Launched().drives),
      lblNoDrives(NewParagraph("lblNoDrives", choice.bOnlyNTFS ? XLS_TXT_NO_NTFS_DRIVES : XLS_TXT_NO_DRIVES))
{
    m_drives->setSelectionMode(QAbstractItemView::SingleSelection);
    m_drives->onCheck = [this](Item&) { Refresh(); };
}

QLayout* DrivePage::NewDriveList()
{
    return Column({{m_drives, 1}, lblNoDrives});
}

bool DrivePage::Read(JobReport&)
{
    return m_prop.DoReadWipeFreeSpaceDrives(*m_drives, m_choice, m_argument);
}

bool DrivePage::Save()
{
    // An empty m_argument means that the page was launched without a choice, and only then are the
    // stored drives overwritten. Otherwise the check marks go back into m_argument, from which the
    // next Read restores them.
    if (m_argument.empty()) {
        m_prop.DoSaveWipeFreeSpaceDrives(*m_drives, m_choice);
        return true; // The run takes its drives from the list.
    }
    m_argument.clear();
    for (const Drive& drive : CheckedDrives(*m_drives))
        m_argument += DriveName(drive) + ' ';
    // Without this blank, a list with no check mark would leave m_argument empty, and the next
    // Save would take the other branch and overwrite the stored choice.
    m_argument += ' '; // Blank still means a choice, of no drive.
    return true;
}

void DrivePage::OnEntered()
{
    // Only tells the user about an argument that cannot be parsed; the page stays open and usable.
    if (!ParseDriveArgument(m_argument))
        TLSError::StdHinweisMsg(m_pLSOwner, Format(XLS_ERR_DRIVE_ARGUMENT, m_argument));
}

int DrivePage::Level() const
{
    // A negative level means that the launch set none, so the page's own level applies. Zero is a
    // real level, and a launched level above kMaxWipeLevel is cut down to it.
    const int launched = m_frame.Launched().iWipeLevel;
    return launched >= 0 ? std::min(launched, kMaxWipeLevel) : ShredderPage::Level();
}

void DrivePage::UpdateButtons()
{
    lblNoDrives->setVisible(m_drives->Count() == 0);
}

FreeSpacePage::FreeSpacePage(ShredderFrame& frame, const PageTraits& traits)
    : DrivePage(frame, traits, "lvWipeDrives", kFreeSpaceDrives),
      lvDriveOption(new ListView("lvDriveOption", XLS_CHK_WIPE_DRIVES, {{XLS_CHK_WIPE_DRIVES, 280}, {XLS_TXT_INFO}}))
{
    // The suite cannot reach this system's swap space. A check box cannot wrap its text, and this one is long: its
    // text lies beside it, where it can.
    QCheckBox* chkResetPageFile = NewCheckBox("chkResetPageFile", {});
    chkResetPageFile->setAccessibleName(Qs(XLS_TXT_WIPE_PAGEFILE));
    QLabel* lblResetPageFile = NewParagraph("lblResetPageFile", XLS_TXT_WIPE_PAGEFILE);
    for (QWidget* part : std::initializer_list<QWidget*>{chkResetPageFile, lblResetPageFile})
        part->setEnabled(false);
    SetContent(nullptr,
               Column({{NewDriveList(), 2},
                       {lvDriveOption, 1},
                       Row({chkResetPageFile, {lblResetPageFile, 1}}),
                       NewStrip(Row({Stretch, NewRunTools("tbWipeFreeSpace", "tbWipeFreeSpaceLevel")}), "Run")}),
               XLS_TXT_FREESPACE_HINT);
}

bool FreeSpacePage::Read(JobReport& report)
{
    // As long as the user's hive has no value for kWipeDirEntries, kWipeMftRecords is set to the
    // same fallback, so that the two agree from the start as they do after Save.
    if (!TKorvexReg::ZEZGetRegOpt(m_pLSOwner, Hive::User, kWipeDirEntries.section, kWipeDirEntries.name))
        m_prop.Write(kWipeMftRecords, kWipeDirEntries.fallback);
    lvDriveOption->Clear();
    BindOption(lvDriveOption->Add({XLS_TXT_WIPE_FREESPACE}), m_prop, kWipeFreeSpace);
    // The engine reaches a drive only through its mounted file system, which shows neither. Saved unchecked, so that
    // a run no longer reports them as skipped.
    const QString why = Qs(Format(XLS_TIP_NOT_AVAILABLE, XLS_TXT_PHASE_UNAVAILABLE));
    for (const auto& [text, option] : {std::pair{XLS_TXT_WIPE_CLUSTERTIPS, &kWipeClusterTips},
                                       std::pair{XLS_TXT_WIPE_DIRS_LONG, &kWipeDirEntries}}) {
        // Unchecked whatever m_prop holds, and disabled below, so the user cannot change that. The
        // tag names the option that the row stands for.
        Item& row = lvDriveOption->Add({text, XLS_TXT_PHASE_NOT_AVAILABLE}).SetChecked(false).SetTag(*option);
        row.setDisabled(true);
        for (const int column : {0, 1})
            row.setToolTip(column, why);
    }
    return DrivePage::Read(report);
}

bool FreeSpacePage::Save()
{
    // The options are saved only if the drives were. This has to come before the next line, which
    // reads kWipeDirEntries back from m_prop and must see the new value.
    const bool saved = DrivePage::Save() && SaveOptions(*lvDriveOption, m_prop);
    m_prop.Write(kWipeMftRecords, m_prop.Read(kWipeDirEntries)); // One row stands for both.
    return saved;
}

bool FreeSpacePage::Execute(RunContext& run)
{
    // Set up before the work starts, so that the launching side can stop the run through its flag
    // from the beginning.
    run.report.StopWhenSet(m_frame.Launched().pbAbort);
    // Passed on before the wipe, so the wish holds whether the run succeeds or fails.
    run.bShutDown = run.bShutDownWished;
    return m_prop.DoWipeDrivesFreeSpace(CheckedDrives(*m_drives), Level(), run.report);
}

DestroyDrivePage::DestroyDrivePage(ShredderFrame& frame, const PageTraits& traits)
    : DrivePage(frame, traits, "lvDestroyDrives", kDestroyDrives)
{
    SetTextColour(richTextBoxDestroyDrive, TLSSkin().bad);
    SetContent(nullptr,
               Column({{NewDriveList(), 1},
                       Row({NewPicture("pbDestroyWarning", "dialog-warning", 32), {richTextBoxDestroyDrive, 1}}),
                       NewStrip(Row({Stretch, NewRunTools("toolStripWipeDestroyDrives",
                                                          "toolStripWipeDestroyDrivesLevel", XLS_BTN_DESTROYDRIVES)}),
                                "Run")}),
               XLS_TXT_DESTROY_HINT);
}

void DestroyDrivePage::UpdateButtons()
{
    // The base version has to run too, as it shows or hides the label for an empty list.
    DrivePage::UpdateButtons();
    std::vector<std::string> names;
    for (const Drive& drive : CheckedDrives(*m_drives))
        names.push_back(DriveName(drive));
    // Names the checked drives in the question, so the text must follow each change of a check
    // mark. Two names, a and b, are shown as "a, b"; with none checked, the user is asked to
    // choose.
    richTextBoxDestroyDrive->setText(Qs(names.empty() ? std::string(XLS_INFO_CHOOSE_DRIVES_TO_DESTROY)
                                                      : Format(XLS_ASK_DESTROY_DRIVES, Join(names, ", "))));
}

bool DestroyDrivePage::Execute(RunContext& run)
{
    run.report.StopWhenSet(m_frame.Launched().pbAbort);
    run.bShutDown = run.bShutDownWished;
    // Drives given at launch mean that the window closes after the run, even a failed one. The
    // result then goes through StdErrorMsg instead of being left to the status page.
    run.bCloseAnyway = !m_frame.Launched().drives.empty();
    const bool destroyed = m_prop.DoDestroyDrives(CheckedDrives(*m_drives), Level(), run.report);
    // The status page would be gone before anybody had read it.
    return run.bCloseAnyway ? TLSError::StdErrorMsg(m_pLSOwner, destroyed, XLS_ERR_DESTROY_DRIVES) : destroyed;
}

void DestroyDrivePage::OnWindowClosing()
{
    // Fills the list without the launched argument, so that the loop below works on the stored
    // choice. Save has to come last: before the loop it would keep the very check marks that are
    // to go.
    m_prop.DoReadWipeFreeSpaceDrives(*m_drives, kDestroyDrives, {});
    for (Item* row : m_drives->TopItems())
        row->SetChecked(false);
    Save();
}

ScanDrivePage::ScanDrivePage(ShredderFrame& frame, const PageTraits& traits)
    : DrivePage(frame, traits, "lvScanDrives", kScanDrives),
      lvScanDriveResult(new ListView("lvScanDriveResult", XLS_TXT_WIPE_RESTOREFILES,
                                     {{XLS_TXT_NUMBER, 120}, {XLS_TXT_DRIVES, 100}, {XLS_TXT_WIPE_RESTOREFILES, 300}}))
{
    // Both buttons are null until here, and UpdateButtons uses them without a check, so they are
    // made before onSelect is connected.
    tbScanOpenFile = NewTool("tbScanOpenFile", XLS_BTN_OPEN, "document-open", [this] { Restore(true); });
    tbScanSaveFile = NewTool("tbScanSaveFile", XLS_BTN_SPEICHERN, "document-save-as", [this] { Restore(false); });
    lvScanDriveResult->setSelectionMode(QAbstractItemView::SingleSelection);
    lvScanDriveResult->onSelect = [this] { UpdateButtons(); };
    lvScanDriveResult->onActivate = [this](Item&) { Restore(true); };
    SortOnColumnClick(*lvScanDriveResult); // The numbers have leading zeros, so they sort as text too.
    SetContent(nullptr,
               Column({{NewDriveList(), 1},
                       {lvScanDriveResult, 3},
                       NewStrip(Row({tbScanOpenFile, tbScanSaveFile, Stretch,
                                     NewRunTools("tbScanDrives", nullptr, XLS_BTN_SCANDRIVES, "edit-find")}),
                                "Run")}),
               XLS_TXT_SCAN_HINT);
}

void ScanDrivePage::UpdateButtons()
{
    DrivePage::UpdateButtons();
    for (QToolButton* button : {tbScanOpenFile, tbScanSaveFile})
        button->setEnabled(lvScanDriveResult->selectionModel()->hasSelection());
}

bool ScanDrivePage::Execute(RunContext& run)
{
    m_frame.ShowPage(Page::ScanDrive); // The run may have been started elsewhere, and its results are here.
    const bool scanned = m_prop.DoScanDrives(*lvScanDriveResult, CheckedDrives(*m_drives), run.report);
    // Set before the message, so that StatusText already gives the new state while the message is
    // open. The count is that of the rows in the result list.
    m_status = scanned ? Format(XLS_TXT_SCAN_RESULT, lvScanDriveResult->Count()) : XLS_TXT_RUN_INCOMPLETE;
    return TLSError::StdErrorMsg(m_pLSOwner, scanned, XLS_ERR_SCAN_DRIVES);
}

void ScanDrivePage::Restore(bool bOpen)
{
    // Restores the selected row, and bOpen tells opening from saving. The lambda holds bOpen by
    // reference and is valid only until Restore returns.
    Work([&](JobReport&) { return m_prop.DoRestoreScanFile(*lvScanDriveResult, bOpen); });
}

} // namespace QEXPGUI
