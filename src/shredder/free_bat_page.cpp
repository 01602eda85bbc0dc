/*
 * Edits a stored list of paths and wipes what it names. The buttons change the stored list first
 * and the rows second: each change ends in Changed, which reports a failure and calls Update on
 * the frame. A run works on the rows of lvFreeBAT.
 */
#include "shredder/free_bat_page.h"

#include "look/column_sorter.h"
#include "suite/messages.h"
#include "suite/temp_lists.h"

namespace QEXPGUI {

using namespace TKorvexReg;

FreeBATPage::FreeBATPage(ShredderFrame& frame, const PageTraits& traits) : ShredderPage(frame, traits)
{
    tbRmvFreeBAT = NewTool("tbRmvFreeBAT", XLS_BTN_SPARE_FILES, "list-remove", [this] { RemoveSelected(); });
    tbResetFreeBAT = NewTool("tbResetFreeBAT", XLS_BTN_RESET_LIST, "edit-clear-list",
                             [this] { Changed(ZEZResetFreeBATINI(m_pLSOwner)); });
    tbOpenFreeBAT = NewTool("tbOpenFreeBAT", XLS_BTN_EDIT_FREEBAT, "document-edit", [this] {
        if (m_openWarning.Accepted(m_pLSOwner))
            DoOpenFile(FreeBATINIPath().native());
    });
    tbOpenFreeBAT->setToolTip(
        PlainToolTip(Format("%s (%s)", WithoutMnemonic(XLS_BTN_OPEN), FreeBATINIPath().native())));

    lvFreeBAT->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvFreeBAT->onSelect = [this] { UpdateButtons(); };
    // Opens the entry of the row itself, while tbOpenFreeBAT opens the file that holds the list.
    lvFreeBAT->onActivate = [this](Item& row) { DoOpenFile(row.Tag<StoredText>()->text); };
    SortOnColumnClick(*lvFreeBAT);
    BindKey(lvFreeBAT, Qt::Key_Delete, tbRmvFreeBAT);
    SetContent(
        NewStrip(Row({NewTool("tbAddFreeBATFile", XLS_BTN_ADD_WIPE_FILES, "document-new", [this] { Add(false); }),
                      NewTool("tbAddFreeBATFolder", XLS_BTN_ADD_WIPE_FOLDER, "folder-add", [this] { Add(true); }),
                      tbOpenFreeBAT, Stretch})),
        Column(
            {{lvFreeBAT, 1},
             NewStrip(Row({tbRmvFreeBAT, tbResetFreeBAT, Stretch, NewRunTools("tbWipeFreeBAT", "tbFreeBATWipeLevel")}),
                      "Run")}),
        XLS_TXT_FREEBAT_HINT);
}

bool FreeBATPage::Execute(RunContext& run)
{
    // The warning has to come before the wipe, which cannot be taken back.
    WarnOfSSD(m_state);
    return m_prop.DoWipeFreeBAT(*lvFreeBAT, MethodOf(run), run.report);
}

void FreeBATPage::UpdateButtons()
{
    tbRmvFreeBAT->setEnabled(lvFreeBAT->selectionModel()->hasSelection());
    tbResetFreeBAT->setEnabled(lvFreeBAT->Count() > 0);
    // The file can be missing, and then there is nothing to open.
    tbOpenFreeBAT->setEnabled(TLSFile::FileExists(FreeBATINIPath()));
}

void FreeBATPage::Add(bool bFolder)
{
    if (!(bFolder ? m_folderWarning : m_fileWarning).Accepted(m_pLSOwner))
        return;
    const std::vector<std::string> paths = ShowDirFileOpen(bFolder);
    if (paths.empty())
        return;
    // A name that the list cannot hold must not cost the others that were picked with it.
    bool all = true;
    // Points into paths, which stays unchanged until the end, and is null if no path was accepted.
    // The last accepted one is selected after Changed, once the frame has been told to update.
    const std::string* added = nullptr;
    for (const std::string& path : paths)
        if (ZEZAddFreeBATINI(m_pLSOwner, path))
            added = &path;
        else
            all = false;
    Changed(all);
    if (added)
        m_prop.DoLVSelectItem(*lvFreeBAT, *added);
}

void FreeBATPage::RemoveSelected()
{
    bool all = true;
    // The &= does not cut the loop short, so a failed entry does not keep the others from being
    // removed.
    for (const Item* row : lvFreeBAT->SelectedItems())
        all &= ZEZRmvFreeBATINI(m_pLSOwner, row->Tag<StoredText>()->text);
    Changed(all);
}

void FreeBATPage::Changed(bool ok)
{
    TLSError::StdErrorMsg(m_pLSOwner, ok, XLS_ERR_TEMP_LIST);
    // Runs after a failure too, since some of the entries may have been changed all the same.
    m_frame.Update();
}

} // namespace QEXPGUI
