/*
 * Builds a list of files from paths that the user picks or drops, and wipes what is on it.
 * FileListPage takes the paths in, sets m_bUpdateList when one is accepted, and lets Read call
 * Build only when that flag is set. The derived pages decide what a path must look like, how paths
 * are kept and how rows come from them. WipeFilesPage keeps sets of chosen, found and removed
 * paths; DupeFilesPage keeps plain search roots and wipes the copies that are checked. Both let
 * Build fill m_state, on which the status text and CanRun rest.
 */
#include "shredder/file_pages.h"

#include "controller/duplicates.h"
#include "controller/wipe_rows.h"
#include "drag_and_drop/file_drop.h"
#include "suite/messages.h"
#include "suite/removal.h"
#include "suite/settings/shredder.h"
#include "suite/texts/common.h"

namespace QEXPGUI {
namespace {

// The least width of the type column, which Read may widen.
constexpr int kTypeWidth = 110;

} // namespace

FileListPage::FileListPage(ShredderFrame& frame, const PageTraits& traits, const Names& names)
    : ShredderPage(frame, traits), m_list(new ListView(names.list, traits.title,
                                                       {{XLS_TXT_DATEI, 200},
                                                        {names.folderColumn, 250},
                                                        {XLS_TXT_FP_GROESSE, 80, true},
                                                        {XLS_TXT_FP_TYPE, kTypeWidth},
                                                        {XLS_TXT_FP_GEANDERT, 100}})),
      m_addFile(NewTool(names.addFile, XLS_BTN_ADD_WIPE_FILES, "document-new",
                        [this] { AddAndUpdate(ShowDirFileOpen(false)); })),
      m_addDir(NewTool(names.addDir, XLS_BTN_ADD_WIPE_FOLDER, "folder-add",
                       [this] { AddAndUpdate(ShowDirFileOpen(true)); })),
      m_reset(NewTool(names.reset, XLS_BTN_RESET_LIST, "edit-clear-list",
                      [this] {
                          ClearPaths();
                          m_frame.Update();
                      })),
      m_open(NewTool(names.open, XLS_BTN_OPEN, "document-open", [this] { OpenSelected(); }))
{
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->onSelect = [this] { UpdateButtons(); };
    m_list->onActivate = [this](Item&) { OpenSelected(); };
    // The order flips with each click, whichever column is hit. m_bOrderMode starts as true, so
    // the first click passes false, the second true, and a click on another column then passes
    // false again.
    m_list->onColumnClick = [this](int column) {
        SortWipeRows(*m_list, column, !std::exchange(m_bOrderMode, !m_bOrderMode));
    };
    AcceptDroppedFiles(m_pLSOwner, m_list, [this](const TLSStringList& paths) { AddAndUpdate(paths); });
}

void FileListPage::AddPaths(const std::vector<std::string>& paths)
{
    std::vector<std::string> refusals;
    // The error text is fetched right after each refusal, before the next path can replace it. The
    // refusals are then shown in one message, with a line for each.
    for (const std::string& path : paths)
        if (!AddPath(path))
            refusals.push_back(ErrorText(m_pLSOwner));
    // One accepted path is enough: of three paths with one refused, 1 < 3 asks for a new list. The
    // |= keeps an earlier request alive when every path is refused or none is given.
    m_bUpdateList |= refusals.size() < paths.size();
    if (!refusals.empty())
        TLSError::StdErrorMsg(m_pLSOwner, Fail(m_pLSOwner, Join(refusals, "\n")), XLS_ERR_PATH_REFUSED);
}

void FileListPage::AddAndUpdate(const std::vector<std::string>& paths)
{
    // An empty list of paths, as from a dialog without a choice, changes nothing. While the frame
    // is busy, dropped paths are ignored, since a run may be using the list.
    if (paths.empty() || m_frame.IsBusy())
        return;
    AddPaths(paths);
    m_frame.Update();
}

void FileListPage::OnPictureClick()
{
    // Works only as long as there are no paths, so a click on a filled page opens no dialog.
    if (!HasPaths())
        AddPaths(ShowDirFileOpen(false));
}

bool FileListPage::Read(JobReport& report)
{
    // The flag is cleared before Build, so a failed build is not repeated until something sets it
    // again. Without a request the rows stay as they are, with their check marks and order.
    if (!std::exchange(m_bUpdateList, false))
        return true;
    const bool built = Build(report);
    // The names of types are short words, but some are long: those are not to be cut in the middle.
    m_list->resizeColumnToContents(kTypeColumn);
    // The wider of the two wins: contents of 90 give 110, contents of 160 stay at 160.
    m_list->setColumnWidth(kTypeColumn, std::max(m_list->columnWidth(kTypeColumn), kTypeWidth));
    return built;
}

void FileListPage::OpenSelected()
{
    // Does nothing unless exactly one row is selected, so a double click or key on a larger
    // selection does not open a whole row of files.
    if (const std::vector<Item*> rows = m_list->SelectedItems(); rows.size() == 1)
        DoOpenFile(rows.front()->Tag<PQEXWipeItem>()->file.path);
}

void FileListPage::UpdateButtons()
{
    const QItemSelection selection = m_list->selectionModel()->selection();
    // A selection is a set of ranges, so both tests are needed: rows 2 and 5 make two ranges, and
    // rows 2 to 4 make one range with a height of 3.
    m_open->setEnabled(selection.size() == 1 && selection.front().height() == 1);
    m_reset->setEnabled(HasPaths());
}

WipeFilesPage::WipeFilesPage(ShredderFrame& frame, const PageTraits& traits)
    : FileListPage(
          frame, traits,
          {"lvWipeFiles", "tbAddWipeFile", "tbAddWipeDir", "tbResetFileList", "tbOpenWipeFile", XLS_TXT_DIRECTORY})
{
    tbRemoveWipeFile =
        NewTool("tbRemoveWipeFile", XLS_BTN_SPARE_FILES, "list-remove", [this] { DoRemoveFileFromList(); });
    BindKey(m_list, Qt::Key_Delete, tbRemoveWipeFile);
    QToolButton* tbFindTempFiles =
        NewTool("tbFindTempFiles", XLS_BTN_FIND_TEMPFILES, "folder-temp", [this] { FindTempFiles(); });
    QToolButton* tbWindowsTrash =
        NewTool("tbWindowsTrash", XLS_BTN_CLEARTRASH, "user-trash", [this] { DoClearRecycle(); });
    SetContent(NewStrip(Row({m_addFile, m_addDir, tbFindTempFiles, tbWindowsTrash, Stretch})),
               Column({{m_list, 1},
                       NewStrip(Row({tbRemoveWipeFile, m_reset, m_open, Stretch,
                                     NewRunTools("tbWipeFiles", "tbFileWipeLevel")}),
                                "Run")}),
               XLS_TXT_DROP_WIPE_HINT);
    tbFindTempFiles->setVisible(m_prop.m_UserConfig.bWipeTemp);
}

bool WipeFilesPage::AddPath(const std::string& path)
{
    if (!IsRemovablePath(m_pLSOwner, path))
        return false;
    // The sets hold paths as RealPath gives them, so entries and lookups must use the same form.
    // Adding a path again also undoes its earlier removal.
    const std::string real = RealPath(path);
    m_selection.removed.erase(real);
    m_selection.chosen.insert(real);
    return true;
}

bool WipeFilesPage::Build(JobReport& report)
{
    // What has been wiped is done with: a new file that takes its name must not come onto the list unasked.
    for (PathSet* paths : {&m_selection.chosen, &m_selection.found})
        std::erase_if(*paths, [](const std::string& path) { return !FileInfo::Of(path); });
    return m_prop.DoReadWipeFiles(*m_list, m_selection, m_state, report);
}

void WipeFilesPage::UpdateButtons()
{
    FileListPage::UpdateButtons();
    tbRemoveWipeFile->setEnabled(m_list->selectionModel()->hasSelection());
}

void WipeFilesPage::DoRemoveFileFromList()
{
    // The paths are noted before RemoveIf, which takes away the rows that the pointers lead to. As
    // no Build follows, the total is corrected by hand: two rows of 120 and 30 turn 500 into 350.
    for (const Item* row : m_list->SelectedItems()) {
        const FileInfo& file = row->Tag<PQEXWipeItem>()->file;
        m_selection.removed.insert(file.path);
        m_state.ulTotalSize -= file.size;
    }
    m_list->RemoveIf(
        [this](const Item& row) { return m_selection.removed.contains(row.Tag<PQEXWipeItem>()->file.path); });

    // A folder of which no row is left must not bring what is put into it later onto the list.
    PathSet listed;
    // Gathered after RemoveIf, so that only the remaining rows count. A chosen folder whose own
    // row was removed stays chosen as long as a listed path lies in it.
    for (const PQEXWipeItem* item : m_list->Tags<PQEXWipeItem>())
        listed.insert(item->file.path);
    std::erase_if(m_selection.chosen, [&](const std::string& path) {
        return m_selection.removed.contains(path) && !HoldsAny(path, listed);
    });
    // With no row left the whole selection starts afresh, the removed paths included.
    if (listed.empty())
        ClearPaths();
    Refresh();
}

void WipeFilesPage::FindTempFiles()
{
    Work([this](JobReport& report) {
        // Each step runs only if the one before it succeeded, so after a failed search the list is
        // left as it was. Build is called directly, past the flag that Read looks at.
        return m_prop.DoFindWipeTempFiles(m_selection, report) && m_prop.DoFindWipeTempDirs(m_selection, report) &&
               Build(report);
    });
}

void WipeFilesPage::DoClearRecycle()
{
    Work([this](JobReport& report) { return m_prop.DoClearRecycle(m_selection) && Build(report); });
}

bool WipeFilesPage::Execute(RunContext& run)
{
    WarnOfSSD(m_state);
    // The removed paths go along with the list, because a folder can still be on it after
    // something inside has been taken off.
    return m_prop.DoWipeFiles(*m_list, m_selection.removed, MethodOf(run), run.report);
}

DupeFilesPage::DupeFilesPage(ShredderFrame& frame, const PageTraits& traits)
    : FileListPage(
          frame, traits,
          {"lvDupeFiles", "tbAddDupeFile", "tbAddDupeDir", "tbResetDupeList", "tbOpenDupeFile", XLS_TXT_FP_INFOLDER})
{
    tbChkDupeFiles = NewTool("tbChkDupeFiles", XLS_BTN_DUPEMARK, "edit-select-all", [this] { DoMarkDupFiles(); });
    m_list->onCheck = [this](Item&) { m_frame.RefreshFrame(); };
    chkDupeFastMode->setChecked(m_prop.Read(kDupeFastMode));
    chkDupeDontChkExtensions->setChecked(m_prop.Read(kDupeIgnoresExtension));
    OnClick(chkDupeDontChkExtensions, [this] { m_frame.Update(); });
    // The boxes go below the buttons where the room is short, as their texts cannot shrink.
    SetContent(
        NewFoldingRow(
            "pnlDupeTools",
            Row({{NewStrip(Row({m_addFile, m_addDir, Stretch})), 1}, chkDupeFastMode, chkDupeDontChkExtensions})),
        Column({{m_list, 1},
                NewStrip(Row({tbChkDupeFiles, m_reset, m_open, Stretch, NewRunTools("tbDupeFiles", "tbDupeFileLevel")}),
                         "Run")}),
        XLS_TXT_DROP_DUPE_HINT);
}

std::string DupeFilesPage::Title() const
{
    return Format("%s %s", Traits().title, m_bDupeFilesContent ? XLS_TXT_BYCONTENT : XLS_TXT_BYNAME);
}

void DupeFilesPage::ChooseVariant(int variant)
{
    // Asks for a new list only if the variant really changes: going from content to kByName
    // compares true with false, while choosing kByContent again compares true with true and keeps
    // the rows.
    if (std::exchange(m_bDupeFilesContent, variant == kByContent) != (variant == kByContent))
        Invalidate();
}

bool DupeFilesPage::AddPath(const std::string& path)
{
    if (!path.starts_with('/'))
        return Fail(m_pLSOwner, Format(XLS_ERR_NOT_FULL_PATH, path));
    // Searching harms nothing, so here a link stands for what it leads to.
    std::error_code missing;
    // The error code keeps canonical from throwing. A path that does not exist or is already
    // listed is passed over without a refusal.
    const std::string real = fs::canonical(path, missing);
    if (!missing && std::ranges::find(m_paths, real) == m_paths.end())
        m_paths.push_back(real);
    return true;
}

bool DupeFilesPage::Build(JobReport& report)
{
    // New rows have not been marked yet, so the cycle of DoMarkDupFiles starts over.
    m_marks = Marks::None;
    const DupeOptions options{.bDupeFilesContent = m_bDupeFilesContent,
                              .bHeadsFirst = chkDupeFastMode->isChecked(),
                              .bDontChkExtension = chkDupeDontChkExtensions->isChecked()};
    return m_prop.DoReadDupeFiles(*m_list, m_paths, options, m_state, report);
}

bool DupeFilesPage::Save()
{
    m_prop.Write(kDupeFastMode, chkDupeFastMode->isChecked());
    m_prop.Write(kDupeIgnoresExtension, chkDupeDontChkExtensions->isChecked());
    return true; // The run does not depend on them, and a full disk is when it is needed most.
}

void DupeFilesPage::UpdateButtons()
{
    FileListPage::UpdateButtons();
    tbChkDupeFiles->setEnabled(!IsListEmpty());
    // The extension matters only in a search by name.
    chkDupeDontChkExtensions->setEnabled(!m_bDupeFilesContent);
}

void DupeFilesPage::DoMarkDupFiles()
{
    const Item* example = m_list->Find([](const Item& row) { return row.Checked(); });
    // Repeated clicks go round in a cycle. With a row checked by the user, None leads to
    // InOneFolder, then All, then None; with no row checked, None leads straight to All.
    m_marks = m_marks == Marks::All ? Marks::None : m_marks == Marks::None && example ? Marks::InOneFolder : Marks::All;
    std::optional<std::string> folder;
    // InOneFolder is chosen only if example was found, so the pointer is not null here. An empty
    // folder means that copies everywhere are considered.
    if (m_marks == Marks::InOneFolder)
        folder = example->Tag<PQEXWipeItem>()->file.Folder();

    const std::vector<bool> spare = SpareCopies(m_list->Tags<PQEXWipeItem>(), folder);
    // spare has one entry for each row, in the same order. The index stands left of the &&, so it
    // moves on even when every mark is being cleared.
    for (std::size_t index = 0; Item * row : m_list->TopItems())
        row->SetChecked(spare[index++] && m_marks != Marks::None);
    Refresh();
}

bool DupeFilesPage::Execute(RunContext& run)
{
    WarnOfSSD(m_state);
    return m_prop.DoWipeDupeList(*m_list, MethodOf(run), run.report);
}

} // namespace QEXPGUI
