#include "shredder/temp_pages.h"

#include "platform/item_view.h"
#include "suite/temp_lists.h"

namespace QEXPGUI {

bool TempPage::Execute(RunContext& run)
{
    WipeSelection selection;
    if (!Find(selection, run.report))
        return false;
    WipeListState state;
    const std::vector<PQEXWipeItem> items = m_prop.DoListWipeFiles(selection, state, run.report);
    WarnOfSSD(state);
    return m_prop.DoWipeFileList(items, {}, MethodOf(run), run.report);
}

TempFilesPage::TempFilesPage(ShredderFrame& frame, const PageTraits& traits) : TempPage(frame, traits)
{
    SetContent(nullptr,
               Column({{Row({{NewFolderPart(), 2}, {NewExtensionPart(), 1}}), 1},
                       NewStrip(Row({Stretch, NewRunTools("tbWipeTempFiles", "tbTempFilesWipeLevel")}), "Run")}),
               XLS_TXT_TEMP_FILES_HINT);
}

QLayout* TempFilesPage::NewFolderPart()
{
    tvTmpFolder->setExpandsOnDoubleClick(false);
    tvTmpFolder->onExpand = [this](Item& node) { m_prop.DoFolderExpanding(node); };
    tvTmpFolder->onActivate = [this](Item& node) { m_prop.SetFullPath(*tvTmpFolder, node.Tag<PShellItem>()->path); };
    tvTmpFolder->onCheck = [this](Item& node) {
        m_prop.DoChangeStateImage(node);
        m_prop.DoListTempFolder(*cmpTempFilesPath);
        Refresh();
    };
    cmpTempFilesPath->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    OnChoose(cmpTempFilesPath, [this] {
        tvTmpFolder->Select(
            m_prop.SetFullPath(*tvTmpFolder, cmpTempFilesPath->currentData().toByteArray().toStdString()));
    });
    return Column(
        {Row({NewLabel("lblTempFilesPath", XLS_TXT_MARKED_FOLDERS_DP, cmpTempFilesPath), {cmpTempFilesPath, 1}}),
         {tvTmpFolder, 1}});
}

QLayout* TempFilesPage::NewExtensionPart()
{
    const auto thenRefresh = [this](std::function<bool()> change) {
        return [=, this] {
            if (change())
                edtTempFilesExtension->clear();
            Refresh();
        };
    };
    tbTempFilesAddExtension =
        NewTool("tbTempFilesAddExtension", XLS_BTN_ADD_EXTENSION, "list-add", thenRefresh([this] {
                    return m_prop.DoAddTmpExtension(*lvTempExtensions, Trimmed(Utf8(edtTempFilesExtension->text())));
                }));
    tbTempFilesRmvExtension = NewTool("tbTempFilesRmvExtension", XLS_BTN_REMOVE, "list-remove",
                                      thenRefresh([this] { return m_prop.DoRmvTmpExtension(*lvTempExtensions); }));
    QToolButton* tbTempFilesDefaultExtension =
        NewTool("tbTempFilesDefaultExtension", XLS_BTN_DEFAULT, "edit-reset", thenRefresh([this] {
                    return TKorvexReg::CheckAndAddZEZSchredderDefaultTempExt(m_pLSOwner) &&
                           m_prop.DoListTempExtensions(*lvTempExtensions);
                }));

    edtTempFilesExtension->setAccessibleName(Qs(XLS_TXT_TEMP_EXTENSIONS));
    edtTempFilesExtension->setPlaceholderText(".TMP");
    OnEdit(edtTempFilesExtension, [this] { UpdateButtons(); });
    BindKey(edtTempFilesExtension, Qt::Key_Return, tbTempFilesAddExtension);
    BindKey(lvTempExtensions, Qt::Key_Delete, tbTempFilesRmvExtension);
    lvTempExtensions->onSelect = [this] {
        const auto* selected = lvTempExtensions->Selected<StoredText>();
        edtTempFilesExtension->setText(selected ? Qs(selected->text) : QString());
        UpdateButtons();
    };
    return Column({NewStrip(Row({{edtTempFilesExtension, 1}, tbTempFilesAddExtension}), "Add"),
                   {lvTempExtensions, 1},
                   NewStrip(Row({tbTempFilesRmvExtension, tbTempFilesDefaultExtension, Stretch}))});
}

bool TempFilesPage::Read(JobReport&)
{
    return m_prop.DoReadSchredderTempFiles(*cmpTempFilesPath, *tvTmpFolder, *lvTempExtensions);
}

bool TempFilesPage::Find(WipeSelection& selection, JobReport& report)
{
    return m_prop.DoFindWipeTempFiles(selection, report);
}

void TempFilesPage::UpdateButtons()
{
    tbTempFilesAddExtension->setEnabled(!edtTempFilesExtension->text().isEmpty());
    tbTempFilesRmvExtension->setEnabled(lvTempExtensions->SelectedItem());
}

TempDirsPage::TempDirsPage(ShredderFrame& frame, const PageTraits& traits) : TempPage(frame, traits)
{
    tbTempDirsRmv = NewTool("tbTempDirsRmv", XLS_BTN_REMOVE, "list-remove", [this] {
        m_prop.DoRmvTempDir(*lvTempDirs);
        Refresh();
    });
    tbTempDirsCheckAll = NewTool("tbTempDirsCheckAll", XLS_BTN_TICK_ALL, "edit-select-all", [this] { CheckAll(true); });
    tbTempDirsUnCheckAll =
        NewTool("tbTempDirsUnCheckAll", XLS_BTN_TICK_NONE, "edit-select-none", [this] { CheckAll(false); });
    BindKey(lvTempDirs, Qt::Key_Delete, tbTempDirsRmv);
    lvTempDirs->onSelect = [this] { UpdateButtons(); };
    lvTempDirs->onCheck = [this](Item&) { Refresh(); };
    lvTempDirs->onActivate = [this](Item& row) { DoOpenFile(row.Tag<StoredText>()->text); };
    SetContent(
        NewStrip(Row(
            {NewTool("tbTempDirsAdd", XLS_BTN_ADD_WIPE_FOLDER, "folder-add", [this] { AddFolder(); }), tbTempDirsRmv,
             NewTool("tbTempDirsDefault", XLS_BTN_DEFAULT, "edit-reset", [this] { AddDefaults(); }), Stretch})),
        Column({{lvTempDirs, 1},
                NewStrip(Row({tbTempDirsCheckAll, tbTempDirsUnCheckAll, Stretch,
                              NewRunTools("tbWipeTempDirs", "tbTempDirsWipeLevel")}),
                         "Run")}),
        XLS_TXT_TEMP_DIRS_HINT);
}

bool TempDirsPage::CanRun() const
{
    return std::ranges::any_of(lvTempDirs->TopItems(), &Item::Checked);
}

bool TempDirsPage::Find(WipeSelection& selection, JobReport& report)
{
    return m_prop.DoFindWipeTempDirs(selection, report);
}

void TempDirsPage::UpdateButtons()
{
    tbTempDirsRmv->setEnabled(lvTempDirs->SelectedItem());
    tbTempDirsCheckAll->setEnabled(lvTempDirs->Count() > 0);
    tbTempDirsUnCheckAll->setEnabled(CanRun());
}

void TempDirsPage::AddFolder()
{
    if (m_warning.Accepted(m_pLSOwner))
        m_prop.DoAddTempDir(*lvTempDirs);
    Refresh();
}

void TempDirsPage::AddDefaults()
{
    TKorvexReg::CheckAndAddZEZSchredderDefaultTempDirs(m_pLSOwner);
    m_frame.Update();
}

void TempDirsPage::CheckAll(bool checked)
{
    for (Item* row : lvTempDirs->TopItems())
        row->SetChecked(checked);
    Refresh();
}

} // namespace QEXPGUI
