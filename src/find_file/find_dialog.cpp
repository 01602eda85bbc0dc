#include "find_file/find_dialog.h"

#include "look/suite_links.h"
#include "suite/key_files.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/network.h"
#include "suite/programs.h"
#include "suite/texts/common.h"
#include "suite/texts/find_file.h"

#include <QCloseEvent>

namespace QEXPGUI {
namespace {

constexpr int kRemovalLevel = 1;
constexpr auto kRefreshInterval = 200ms;

std::string_view WithoutTrailingSlash(std::string_view path)
{
    while (path.size() > 1 && path.ends_with('/'))
        path.remove_suffix(1);
    return path;
}

std::string LastComponent(std::string_view path)
{
    path = WithoutTrailingSlash(path);
    return std::string(path == "/" ? path : path.substr(path.rfind('/') + 1));
}

/// What the desktop's opener takes. Our FTP addresses are plain, and its are encoded.
std::string OpenerTarget(const std::string& path)
{
    return TLSFile::IsFTPAdress(path) ? QByteArray::fromStdString(path).toPercentEncoding("/:[]").toStdString() : path;
}

} // namespace

GUIDlgFindFile::GUIDlgFindFile(TLSOwner* pLSOwner, const Request& request)
    : Form(pLSOwner, {.className = "GUIDlgFindFile",
                      .icon = "edit-find",
                      .mainWindow = true,
                      .rectSection = "SETTINGS\\FINDFILE"}),
      m_request(request), m_scope{.driveName = std::string(request.imageName)}
{
    for (const tag_TLSLngFil& folder : request.startFolders)
        m_scope.folders.emplace_back(WithoutTrailingSlash(FieldText(folder.szText)));
    LSInitializeComponent();
    ConnectControls();
    SetTitle(TitleWithRights(XLS_TXT_SEARCHRESULT));
    BorrowOwnerWindows();
}

bool GUIDlgFindFile::DoStartUp()
{
    SetIfGiven(m_request.pbAbort, false);
    TKorvexReg::DoGetUserConfigXML(m_pLSOwner, nullptr);
    ClearLSError(m_pLSOwner);
    if (m_scope.folders.empty())
        return Fail(m_pLSOwner, XLS_ERR_NO_SEARCH_FOLDER);
    pnlInfoHeader->SetInfo(HeadText());
    if (!m_request.IsDataDrive())
        return true;

    auto key = DriveKeyOf(m_pLSOwner, m_request.key, m_request.dwSymmKeySize ? m_request.dwSymmMethode : 0);
    if (!key)
        return false;
    const std::string shown = LastComponent(m_request.displayName);
    m_scope.drive = {std::move(*key), shown == XLS_TXT_BZN_SHAREDDRIVE ? m_scope.driveName : shown};
    tbbtnRunAsAdmin->hide();
    return true;
}

void GUIDlgFindFile::LSInitializeComponent()
{
    btnSearch = NewButton("btnSearch", XLS_BTN_SUCHEN, "edit-find");
    pnlInfoHeader->AddTool(tbbtnUpdate = NewIconButton("tbbtnUpdate", XLS_BTN_UPDATEVIEW, "view-refresh"));
    pnlInfoHeader->AddTool(tbbtnRunAsAdmin = NewRunAsAdminButton([this] { RunAsAdmin(); }));
    pnlInfoHeader->AddTool(NewSuiteMenu(m_pLSOwner));
    edtFileName->setPlaceholderText("report; *.pdf");
    pbProgress->setRange(0, 0);

    SetContent(
        Column({Fields({{NewLabel("lblFileName", XLS_TXT_FP_NAMEPATTERN, edtFileName), edtFileName},
                        {NewLabel("lblContent", XLS_TXT_FP_CONTENTTEXT, edtContent), Row({edtContent, btnSearch})}}),
                {lvFiles, 1}}),
        Row({{lblStatus, 4}, {pbProgress, 1}, lblObjects, lblSize, btnCancel}));
    SetStartSize(135, 32);
    pbProgress->hide();
    edtFileName->setFocus();
}

void GUIDlgFindFile::ConnectControls()
{
    const Handler search = [this] { Search(); };
    OnClick(btnSearch, search);
    OnClick(tbbtnUpdate, search);
    OnKey(edtFileName, Qt::Key_Return, search);
    OnKey(edtContent, Qt::Key_Return, search);
    tbbtnUpdate->setShortcut(Qt::Key_F5);
    OnClick(btnCancel, [this] { OnCancel(); });
    lvFiles->onActivate = [this](Item&) { OpenSelected(); };
    OnKey(lvFiles, Qt::Key_Delete, [this] { DeleteSelected(); });
    if (!m_request.IsDataDrive())
        OnDragStart(lvFiles, [this] { DragSelected(); });
}

std::string GUIDlgFindFile::HeadText() const
{
    std::vector<std::string> names;
    std::ranges::transform(m_scope.folders, std::back_inserter(names), LastComponent);
    if (names.size() == 1 && !m_request.displayName.empty())
        names = {LastComponent(m_request.displayName)};
    return Format("%s %s\nin '%s'", XLS_TXT_FP_SEARCHFORFILESANDFOLDER, m_request.imageName, Join(names, "', '"));
}

bool GUIDlgFindFile::Exclusively(std::string_view name, const std::function<bool()>& work)
{
    bool done = false;
    return !IsBusy() && Busy(name, [&] {
        WithDisabled({pnlText, tbbtnUpdate, tbbtnRunAsAdmin}, edtFileName, [&] { done = work(); });
        return done;
    });
}

void GUIDlgFindFile::OnBusyStart()
{
    ClearLSError(m_pLSOwner);
    m_pLSOwner->bGlobalAbort = m_bGlobalAbort = false;
    m_abortTimeOut = kSecondsUntilKillTask;
    pbProgress->show();
    btnCancel->setText(XLS_BTN_CANCEL);
    lblStatus->setText(XLS_INFO_INIT);
}

// `m_bGlobalAbort` stays: it tells whether the work was cancelled.
void GUIDlgFindFile::OnBusyEnd()
{
    m_pLSOwner->bGlobalAbort = false;
    m_abortTimeOut = kSecondsUntilKillTask;
    tmrAbort.Stop();
    pbProgress->hide();
    btnCancel->setEnabled(true);
    btnCancel->setText(XLS_BTN_SCHLIESSEN);
    lblStatus->setText(XLS_INFO_READY);
}

void GUIDlgFindFile::ShowTotals(std::uint64_t count, std::uint64_t bytes)
{
    lblObjects->setText(Qs(Format(XLS_TXT_OBJECTS, count)));
    lblSize->setText(Qs(Format("(%s)", TLSTools::ConvertFileSize2String(bytes))));
}

void GUIDlgFindFile::ShowListedTotals()
{
    std::uint64_t bytes = 0;
    for (const PQEXFindItem* result : lvFiles->Tags<PQEXFindItem>())
        bytes += result->file.size;
    ShowTotals(lvFiles->Count(), bytes);
}

void GUIDlgFindFile::Search()
{
    if (IsBusy())
        return;
    FileSearch search(m_pLSOwner, m_scope, edtFileName->text(), edtContent->text());
    const bool walked = Exclusively("DoSearch", [&] {
        // Rows come in batches, so that a long list costs no more than it did when it came at the end.
        const auto showProgress = [&] {
            const FileSearch::Progress progress = search.GetProgress();
            lblStatus->setText(m_bGlobalAbort ? XLS_INFO_ABORT_PROCESS : OnOneLine(progress.folder));
            lvFiles->Append(search.TakeResults());
            ShowTotals(progress.count, progress.bytes);
        };
        lvFiles->Clear();
        showProgress();
        Timer tmrResults(kRefreshInterval, showProgress);
        tmrResults.Start();

        bool done = false;
        RunInBackground([&] { done = search.Run(); });
        showProgress();
        return done;
    });
    TLSError::StdErrorMsg(m_pLSOwner, walked, XLS_ERR_SEARCH_FAILED, m_bGlobalAbort);
    if (search.wrongKey)
        TellWrongKey();
    ClearLSError(m_pLSOwner);
}

void GUIDlgFindFile::TellWrongKey()
{
    const auto keyFile = TKeyMgmt::ZEZGetKeyFile(m_pLSOwner, SecurityObject::DataDrive, m_scope.driveName);
    TLSError::StdHinweisMsg(m_pLSOwner, Format(XLS_ERR_WRONGKEYFILE, keyFile.value_or("<UNKNOWN>").native(),
                                               Format("%s (%s)", XLS_TXT_BZN_SHAREDDRIVE, m_scope.driveName)));
}

void GUIDlgFindFile::OpenSelected()
{
    if (IsBusy() || lvFiles->SelectedItems().size() != 1)
        return;
    PQEXFindItem& result = *lvFiles->Selected<PQEXFindItem>();
    if (m_scope.drive)
        OpenInDrive(result);
    else
        TLSError::StdErrorMsg(m_pLSOwner, TShellAPI::ShellCmd(m_pLSOwner, OpenerTarget(result.file.path)),
                              XLS_ERR_FILE_NOT_OPENED);
}

void GUIDlgFindFile::OpenInDrive(PQEXFindItem& result)
{
    const std::string user = TLSTools::GetUsrNam();
    if (result.file.IsFolder() || !m_request.pOnOpenFindFile)
        return;
    if (result.IsOpenedBySomeone() &&
        !TLSError::StdAskMsg(m_pLSOwner,
                             {XLS_TXT_BZN_SHAREDDRIVE, Format(XLS_ASK_FILEALLREADYOPENBYUSR, result.status, user)}))
        return;
    // Busy, because the caller may show windows of its own meanwhile.
    const bool opened = Exclusively("DoOpenFile", [&] {
        return m_request.pOnOpenFindFile(m_request.pvpidl, nullptr, result.file.path.c_str(), true, m_request.bFolder,
                                         m_request.pvShellFolder);
    });
    if (opened)
        result.status = user;
    lvFiles->viewport()->update();
}

void GUIDlgFindFile::DeleteSelected()
{
    const std::vector<PQEXFindItem> doomed = lvFiles->SelectedResults();
    if (IsBusy() || doomed.empty() ||
        !TLSError::StdAskMsg(m_pLSOwner, {XLS_TXT_BZN_EXPLORERPLUGIN, XLS_TXT_DEL_SEL_FILES}))
        return;
    ResultList::Paths deleted;
    const bool all = Exclusively("DoDeleteFiles", [&] {
        const Finally updateList([&] {
            lvFiles->Forget(deleted);
            ShowListedTotals();
        });
        return m_scope.drive ? DeleteInDrive(doomed, deleted) : DeleteInFolders(doomed, deleted);
    });
    TLSError::StdErrorMsg(m_pLSOwner, all, XLS_ERR_NOT_ALL_DELETED, m_bGlobalAbort);
    ClearLSError(m_pLSOwner);
}

/// The caller tells the user about its own failures.
bool GUIDlgFindFile::DeleteInDrive(const std::vector<PQEXFindItem>& doomed, ResultList::Paths& deleted)
{
    for (const PQEXFindItem& result : doomed) {
        if (result.file.IsFolder() || !m_request.pOnDeleteFindFile)
            continue;
        lblStatus->setText(OnOneLine(Format("%s/%s", result.Folder(), result.Name())));
        TLSTools::ProcessMsg();
        if (m_bGlobalAbort)
            break;
        if (m_request.pOnDeleteFindFile(m_request.pvpidl, result.file.path.c_str(), false, m_request.pvShellFolder))
            deleted.insert(result.file.path);
        else
            LS_TRACE_LOG(Trace::Call, "ERROR: pOnDeleteFindFile: %s", result.file.path);
    }
    return true;
}

bool GUIDlgFindFile::DeleteInFolders(const std::vector<PQEXFindItem>& doomed, ResultList::Paths& deleted)
{
    std::atomic<const PQEXFindItem*> current = &doomed.front();
    Timer tmrStatus(kRefreshInterval, [&] { lblStatus->setText(OnOneLine(current.load()->file.path)); });
    tmrStatus.Start();

    std::optional<TLSErrorRecord> failure;
    RunInBackground([&] {
        std::map<bool, std::unique_ptr<SearchPlace>> places; // One of each kind, so that a connection is kept.
        for (const PQEXFindItem& result : doomed) {
            const std::string& path = (current = &result)->file.path;
            if (m_pLSOwner->bGlobalAbort || ResultList::IsCovered(path, deleted))
                continue;
            auto& place = places[TLSFile::IsFTPAdress(path)];
            if (!place)
                place = SearchPlace::Of(m_pLSOwner, path, m_scope.driveName);
            if (place->Remove(result.file, kRemovalLevel))
                deleted.insert(path);
            else if (!failure)
                failure = m_pLSOwner->errHandler.Get().value_or(TLSErrorRecord());
        }
    });
    return !failure || SetDefError(m_pLSOwner, *failure);
}

void GUIDlgFindFile::DragSelected()
{
    for (const PQEXFindItem& result : lvFiles->SelectedResults())
        if (!TLSFile::IsFTPAdress(result.file.path))
            m_dragSource.AddFile(result.file.path, result.file.path);
    if (m_dragSource.GetFileCount() > 0)
        m_dragSource.ExecuteFile();
    m_dragSource.ClearFiles();
}

void GUIDlgFindFile::RunAsAdmin()
{
    Arguments arguments;
    for (const std::string& folder : m_scope.folders) // An absolute path cannot pass for an option.
        arguments.push_back(TLSFile::IsFTPAdress(folder) ? folder : fs::absolute(folder).native());
    arguments.push_back("/FINDFILE");
    if (TLSError::StdErrorMsg(m_pLSOwner, TKorvexReg::DoCallAsAdmin(m_pLSOwner, {}, arguments),
                              XLS_ASK_EXECUTE_AS_ADMIN))
        Close();
}

void GUIDlgFindFile::OnCancel()
{
    if (!IsBusy())
        Close();
    else if (m_abortTimeOut == 0)
        OfferToEndTask();
    else
        StopWork();
}

void GUIDlgFindFile::closeEvent(QCloseEvent* event)
{
    event->ignore(); // `Close` hides the form when it may; Qt must not destroy its native window.
    Close();
}

void GUIDlgFindFile::StopWork()
{
    m_pLSOwner->bGlobalAbort = m_bGlobalAbort = true;
    btnCancel->setEnabled(false);
    // The file manager's process is not ours to end.
    tmrAbort.SetEnabled(!m_pLSOwner->bFromExplorer);
}

void GUIDlgFindFile::CountDown()
{
    if (--m_abortTimeOut > 0)
        return;
    tmrAbort.Stop();
    btnCancel->setText(XLS_BTN_KILLTASK);
    btnCancel->setEnabled(true);
}

void GUIDlgFindFile::OfferToEndTask()
{
    if (TLSError::StdAskMsg(m_pLSOwner, {XLS_PROGRAM_NAME, XLS_ASK_CRITICAL_OPERATION}))
        EndProcessOnRequest();
    m_abortTimeOut = kSecondsUntilKillTask;
    btnCancel->setText(XLS_BTN_SCHLIESSEN);
}

void GUIDlgFindFile::OnClosed()
{
    m_pLSOwner->bGlobalAbort = false;
    SetIfGiven(m_request.pbAbort, m_bGlobalAbort);
}

} // namespace QEXPGUI
