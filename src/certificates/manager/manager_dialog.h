#pragma once

#include "certificates/manager/listing.h"
#include "certificates/manager/own_slots.h"
#include "look/form.h"

#include <QProgressBar>
#include <QSplitter>

namespace QEXPGUI {

/// The certificate manager, which also serves as a chooser. `m_bGlobalAbort` tells whether it was cancelled.
class GUIDlgCertmgr : public Form {
public:
    struct Request {
        TLSCryptCert** ppLSCryptCertP = nullptr;
        DWORD* pdwCryptCert = nullptr;
        const TLSStore* pParaLSStore = nullptr;
        DWORD dwCertificateMgrOption = kCertMgrManage;
    };

    GUIDlgCertmgr(TLSOwner* pLSOwner, const Request& request);

private:
    /// One entry of the copy buffer.
    struct TLSCertForCopy {
        TLSCryptCert certificate;
        bool bMove = false;
        bool bPVKCert = false; ///< As the row showed it.
        bool bOnline = false;
    };

    /// How an operation is traced, and what is said when it fails.
    struct Task {
        const char* name;
        const char* message;
        const char* context;
    };

    enum class Rebuild { Always, IfSettingsChanged };

    // ---- The window: manager_dialog.cpp

    void LSInitializeComponent();
    void AddHeaderTools();
    QWidget* NewOwnCertificatePanel();
    void ConnectOperations();
    void ShowContextMenu(QPoint position);

    void OnShown() override;
    void OnCloseWhileBusy() override;
    void OnBusyEnd() override;
    void OnMsgApp(const Message& message) override;
    void OnLSGaugeInt(const TLSUpdateData& record);

    /// Runs an operation with the window locked: it pumps events, and rows must not change under it. One runs at a
    /// time; a failure that was not a cancel is shown before the window may close.
    bool Perform(const Task& task, const std::function<bool()>& body);
    Gauge OpenGauge(GaugeCode code);

    void LoadOwnCertificates();
    void Refresh(Rebuild rebuild);
    void WidenTreeToItsSources();
    void OnSourceSelected();
    void ListSource();
    void MarkOwnCertificates();
    void UpdateButtons();
    /// Whether a chooser may return these rows.
    bool Accepts(const TLSCertNode& node, const std::vector<TLSCertItem>& rows) const;
    void Accept();
    void RunAsAdmin();

    const TLSCertNode* SelectedNode() const { return tvCertDB->Selected<TLSCertNode>(); }
    std::vector<TLSCertItem> SelectedRows() const;

    // ---- What can be done with certificates: manager_operations.cpp

    void DoRegister(bool (OwnSlots::*registerIt)(const TLSCryptCert&));
    void DoCopy(bool move);
    void DoPaste();
    bool PasteOne(const TLSCertForCopy& entry, const TLSCertNode& target);
    void DoDelete();
    bool DeleteFrom(const TLSCertNode& node, const CertReferences& doomed);
    void DoImport();
    void DoExport();
    void DoInfo();
    void DoSend();
    void DoStatusReport();
    void DoCreate();
    bool OfferCreation();
    std::optional<Certificate> SelectedCertificate();
    std::optional<fs::path> CertificatesFolder();

    const Request m_request;
    const ManagerRights m_rights{m_UserConfig, m_request.dwCertificateMgrOption};
    CertificateSources m_sources{m_pLSOwner, m_rights, m_request.pParaLSStore ? *m_request.pParaLSStore : TLSStore()};
    OwnSlots m_own{m_pLSOwner, m_rights};
    TemporaryCertificates m_temporaryFiles{m_pLSOwner};
    std::vector<TLSCertForCopy> m_copyBuffer;
    bool m_listUsable = false;

    TreeView* const tvCertDB;
    QSplitter* const splitter = New<QSplitter>("splitter");
    ListView* const lvCert = NewManagerList("lvCert");
    QProgressBar* const pbProgress = New<QProgressBar>("pbProgress");
    QLabel* const lblEncCert = NewElidedLabel("lblEncCert");
    QLabel* const lblSigCert = NewElidedLabel("lblSigCert");
    QPushButton *btnEncCert, *btnSigCert, *btnWeiter;
    QToolButton *btnCreate, *btnImport, *btnExport, *btnCopy, *btnCut, *btnPaste, *btnDelete, *btnInfo, *btnSend,
        *btnChkRevocation, *tbbtnUpdate;
    QCheckBox *chkShowAllDatabases, *chkRevocation;
};

} // namespace QEXPGUI
