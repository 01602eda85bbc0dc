#pragma once

#include "drag_and_drop/drag_source.h"
#include "find_file/result_list.h"
#include "look/form.h"
#include "qexpgui/exports.h"

#include <QProgressBar>

namespace QEXPGUI {

/// Searches folders, an FTP server or a data drive by name and content; opens, drags and deletes what it finds.
class GUIDlgFindFile : public Form {
public:
    struct Request {
        std::span<const tag_TLSLngFil> startFolders;
        // With all three texts, the first folder is a data drive's.
        std::string_view displayName, key, imageName;
        DWORD dwSymmMethode = 0;
        DWORD dwSymmKeySize = 0;
        bool* pbAbort = nullptr; ///< Whether the last search or deletion was cancelled.
        // Only the caller can open and delete a data drive's files.
        TOnOpenFindFile pOnOpenFindFile = nullptr;
        TOnDeleteFindFile pOnDeleteFindFile = nullptr;
        void* pvpidl = nullptr;
        bool bFolder = false;
        void* pvShellFolder = nullptr;

        bool IsDataDrive() const { return !displayName.empty() && !key.empty() && !imageName.empty(); }
    };

    GUIDlgFindFile(TLSOwner* pLSOwner, const Request& request);

    /// False, with the reason recorded, when the request cannot be searched.
    bool DoStartUp();

private:
    static constexpr int kSecondsUntilKillTask = 30;

    void LSInitializeComponent();
    void ConnectControls();
    std::string HeadText() const;

    /// Runs `work`, which pumps events, as the operation `name` with all but Cancel locked. One runs at a time.
    bool Exclusively(std::string_view name, const std::function<bool()>& work);
    void OnBusyStart() override;
    void OnBusyEnd() override;
    void ShowTotals(std::uint64_t count, std::uint64_t bytes);
    void ShowListedTotals();

    void Search();
    void TellWrongKey();
    void OpenSelected();
    void OpenInDrive(PQEXFindItem& result);
    void DeleteSelected();
    bool DeleteInDrive(const std::vector<PQEXFindItem>& doomed, ResultList::Paths& deleted);
    bool DeleteInFolders(const std::vector<PQEXFindItem>& doomed, ResultList::Paths& deleted);
    void DragSelected();
    void RunAsAdmin();

    /// Cancel and Escape stop the work but keep the window, with what was found so far.
    void OnCancel() override;
    /// The window's close button and the window manager's close it, once the work that they stop has ended.
    void closeEvent(QCloseEvent* event) override;
    void OnCloseWhileBusy() override { StopWork(); }
    void StopWork();
    void CountDown();
    void OfferToEndTask();
    void OnClosed() override;

    const Request m_request;
    SearchScope m_scope;
    TLSDragFind m_dragSource{m_pLSOwner, this};
    int m_abortTimeOut = kSecondsUntilKillTask;

    QLineEdit* const edtFileName = NewEdit("edtFileName");
    QLineEdit* const edtContent = NewEdit("edtContent");
    ResultList* const lvFiles = new ResultList("lvFiles", m_request.IsDataDrive());
    QLabel* const lblStatus = NewElidedLabel("lblStatus", XLS_INFO_READY);
    QLabel* const lblObjects = NewLabel("lblObjects");
    QLabel* const lblSize = NewLabel("lblSize");
    QProgressBar* const pbProgress = New<QProgressBar>("pbProgress");
    QPushButton* const btnCancel = NewButton("btnCancel", XLS_BTN_SCHLIESSEN, "dialog-cancel");
    QPushButton* btnSearch;
    QToolButton *tbbtnUpdate, *tbbtnRunAsAdmin;
    Timer tmrAbort{1s, [this] { CountDown(); }};
};

} // namespace QEXPGUI
