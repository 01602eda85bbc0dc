/*
 * Runs the certificate manager: a tree of sources on the left, the certificates of the selected
 * source on the right, and buttons that depend on both. When shown, it loads the user's own
 * certificates, builds the tree and lists the selected source; a new selection or a changed check
 * box repeats the later part of that path. The work goes through Perform, which admits one task at
 * a time, reports errors and then updates the buttons. The mode in the rights decides whether the
 * window manages certificates or chooses some, which Accept then hands to the caller.
 */
#include "certificates/manager/manager_dialog.h"

#include "look/suite_links.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/programs.h"
#include "suite/settings/certificates.h"
#include "suite/texts/certificates.h"

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>

namespace QEXPGUI {

GUIDlgCertmgr::GUIDlgCertmgr(TLSOwner* pLSOwner, const Request& request)
    : Form(pLSOwner, {.className = "GUIDlgCertmgr",
                      .icon = "view-certificate",
                      .mainWindow = true,
                      .rectSection = "CERTIFICATES\\CERTMGR"}),
      m_request(request), tvCertDB(new TreeView("tvCertDB", XLS_TXT_CERT_SOURCES))
{
    m_bGlobalAbort = true; // Until OK says otherwise.
    // These three depend on their order: the first two create the buttons that ConnectOperations
    // attaches handlers to.
    LSInitializeComponent();
    AddHeaderTools();
    ConnectOperations();
    SetTitle(TitleWithRights(Format("%s - %s", XLS_GLOBAL_CERTMGR, TLSTools::GetUsrNam())));
    BorrowOwnerWindows(true);
    UpdateButtons();
}

void GUIDlgCertmgr::LSInitializeComponent()
{
    const bool manages = m_rights.mode == kCertMgrManage;
    auto* tools = NewToolStrip(
        "pnlTools", Row({btnCreate = NewToolButton("btnCreate", XLS_BTN_ERSTELLEN, "view-certificate-add"),
                         btnImport = NewToolButton("btnImport", XLS_BTN_CERT_IMPORT, "view-certificate-import"),
                         btnExport = NewToolButton("btnExport", XLS_BTN_CERT_EXPORT, "view-certificate-export"),
                         btnSend = NewToolButton("btnSend", XLS_BTN_CERT_SEND, "mail-send"),
                         btnInfo = NewToolButton("btnInfo", XLS_BTN_INFO, "documentinfo"),
                         btnChkRevocation = NewToolButton("btnChkRevocation", XLS_BTN_CERTCRLINFO, "view-list-text"),
                         Stretch, btnCopy = NewToolButton("btnCopy", XLS_BTN_CERT_COPY, "edit-copy"),
                         btnCut = NewToolButton("btnCut", XLS_BTN_CERT_CUT, "edit-cut"),
                         btnPaste = NewToolButton("btnPaste", XLS_BTN_CERT_PASTE, "edit-paste"),
                         btnDelete = NewToolButton("btnDelete", XLS_BTN_LOESCHEN, "edit-delete")}));
    btnCopy->setShortcut(QKeySequence::Copy);
    btnCut->setShortcut(QKeySequence::Cut);
    btnPaste->setShortcut(QKeySequence::Paste);
    // These two are set once, as they depend on the user's rights alone; the buttons that depend
    // on the selection are left to UpdateButtons.
    btnCreate->setEnabled(m_UserConfig.bMayCreateCertificate && m_UserConfig.bSelfCertEnabled && !m_rights.systemUser);
    btnImport->setEnabled(!m_rights.systemUser);

    splitter->addWidget(tvCertDB);
    splitter->addWidget(lvCert);
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(1, 1);
    // Only the width of the tree matters here. The list has the stretch factor and takes what
    // remains.
    splitter->setSizes({38 * fontMetrics().averageCharWidth(), 1});
    splitter->setMinimumHeight(8 * fontMetrics().height()); // Where room is short, the panel below scrolls instead.
    lvCert->setSelectionMode(m_rights.ChoosesOne() ? ListView::SingleSelection : ListView::ExtendedSelection);

    chkShowAllDatabases = NewCheckBox("chkShowAllDatabases", XLS_CHK_SHOW_ALL_DATABASES);
    chkShowAllDatabases->setEnabled(m_rights.userWrite && !m_rights.systemUser);
    chkRevocation = NewCheckBox("chkRevocation", XLS_CHK_CHECK_REVOCATION);
    chkRevocation->setEnabled(m_UserConfig.bRevocationCheck);
    pbProgress->setTextVisible(false);

    // The same button closes, saves or selects according to the mode, and Accept makes the same
    // distinction.
    const char* okCaption = manages                     ? XLS_BTN_SCHLIESSEN
                            : m_rights.ChoosesOne()     ? XLS_BTN_SAVE_EXIT
                            : m_rights.ChoosesSeveral() ? XLS_BTN_SELECT
                                                        : XLS_BTN_OK;
    const char* cancelCaption = m_rights.mode == kCertMgrChooseSeveralOwn ? XLS_BTN_AUTOMATISCH : XLS_BTN_CANCEL;
    btnWeiter = NewButton("btnWeiter", okCaption, "dialog-ok");
    // "Close" has the same mnemonic.
    auto* btnCancel = NewButton("btnCancel", manages ? WithoutMnemonic(cancelCaption) : cancelCaption, "dialog-cancel");
    OnClick(btnCancel, [this] { OnCancel(); });

    QWidget* pnlOwnCert = NewOwnCertificatePanel();
    // On a small screen the lists and what lies below them scroll; the tools and buttons stay in view.
    SetContent(Column({tools,
                       {NewScrollingPanel(
                            "pnlSources",
                            Column({{splitter, 1}, pnlOwnCert, Row({chkShowAllDatabases, chkRevocation, Stretch})})),
                        1}}),
               Row({{pbProgress, 1}, Stretch, btnWeiter, btnCancel}));
    pbProgress->hide();
    // Registering own certificates belongs to managing, and not to the system user. The panel is
    // still created, because UpdateButtons writes to its labels in every mode.
    if (!manages || m_rights.systemUser)
        pnlOwnCert->hide();
    SetStartSize(172, 36);
}

QWidget* GUIDlgCertmgr::NewOwnCertificatePanel()
{
    btnEncCert = NewButton("btnEncCert", XLS_BTN_OWN_ENC_CERT, "document-encrypt");
    btnSigCert = NewButton("btnSigCert", XLS_BTN_OWN_SIG_CERT, "document-sign");
    QGroupBox* panel =
        NewGroup("pnlOwnCert", XLS_TXT_OWNCERT, Fields({{btnEncCert, lblEncCert}, {btnSigCert, lblSigCert}}));
    if (!m_UserConfig.bMaySign && !m_UserConfig.bMaySignAndEncrypt)
        lblSigCert->hide();
    return panel;
}

void GUIDlgCertmgr::AddHeaderTools()
{
    pnlInfoHeader->AddTool(tbbtnUpdate = NewIconButton("tbbtnUpdate", XLS_BTN_UPDATEVIEW, "view-refresh"));
    pnlInfoHeader->AddTool(NewRunAsAdminButton([this] { RunAsAdmin(); }));
    pnlInfoHeader->AddTool(NewSuiteMenu(m_pLSOwner));
}

void GUIDlgCertmgr::ConnectOperations()
{
    OnClick(btnEncCert, [this] { DoRegister(&OwnSlots::RegisterForEncryption); });
    OnClick(btnSigCert, [this] { DoRegister(&OwnSlots::RegisterForSignatures); });
    OnClick(btnCreate, [this] { DoCreate(); });
    OnClick(btnImport, [this] { DoImport(); });
    OnClick(btnExport, [this] { DoExport(); });
    OnClick(btnCopy, [this] { DoCopy(false); });
    OnClick(btnCut, [this] { DoCopy(true); });
    OnClick(btnPaste, [this] { DoPaste(); });
    OnClick(btnDelete, [this] { DoDelete(); });
    OnClick(btnInfo, [this] { DoInfo(); });
    OnClick(btnSend, [this] { DoSend(); });
    OnClick(btnChkRevocation, [this] { DoStatusReport(); });
    OnClick(btnWeiter, [this] { Accept(); });
    // F5 reads the settings and lists the source again, but keeps the tree with its open branches
    // unless the settings have changed.
    OnClick(tbbtnUpdate, [this] { Refresh(Rebuild::IfSettingsChanged); });
    tbbtnUpdate->setShortcut(Qt::Key_F5);
    OnClick(chkShowAllDatabases, [this] {
        // Stored first, because Refresh sets the box from the stored setting and would otherwise
        // undo the click.
        Write(kShowAllDatabases, chkShowAllDatabases->isChecked());
        Refresh(Rebuild::Always);
    });
    // Revocation affects only the rows, so the tree can stay as it is.
    OnClick(chkRevocation, [this] {
        Write(kCheckRevocation, chkRevocation->isChecked());
        ListSource();
    });

    tvCertDB->onSelect = [this] { OnSourceSelected(); };
    lvCert->onSelect = [this] { UpdateButtons(); };
    // The info button is disabled for the system user, so a double click accepts the choice there
    // instead.
    lvCert->onActivate = [this](Item&) { m_rights.systemUser ? btnWeiter->click() : btnInfo->click(); };
    OnKey(lvCert, Qt::Key_Delete, [this] { btnDelete->click(); });
    lvCert->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvCert, &QWidget::customContextMenuRequested, this, &GUIDlgCertmgr::ShowContextMenu);
}

// Each entry clicks its tool button and copies its enabled state, so the menu has no rules of its
// own and follows UpdateButtons.
void GUIDlgCertmgr::ShowContextMenu(QPoint position)
{
    auto* menu = New<QMenu>("mnuCert", this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QToolButton* button : {btnCopy, btnCut, btnPaste, btnDelete, btnSend, btnInfo, btnChkRevocation}) {
        QAction* entry = menu->addAction(button->icon(), button->text());
        entry->setEnabled(button->isEnabled());
        // Queued, so that the menu is gone before the operation opens a window.
        connect(entry, &QAction::triggered, button, &QToolButton::click, Qt::QueuedConnection);
    }
    menu->popup(lvCert->viewport()->mapToGlobal(position));
}

// The own certificates come first, because listing a source marks and selects them among its rows.
// In the other modes the two slots are not loaded here.
void GUIDlgCertmgr::OnShown()
{
    if ((m_rights.mode == kCertMgrManage || m_rights.ChoosesOne()) && !m_rights.systemUser)
        LoadOwnCertificates();
    Refresh(Rebuild::Always);
    lvCert->setFocus();
}

// Progress arrives as messages. Opening and closing a progress display are turned into Start and
// Closed records, so one method handles all three kinds.
void GUIDlgCertmgr::OnMsgApp(const Message& message)
{
    const auto record = message.LSIPCGetMessage<TLSUpdateData>();
    if (record && message.subCode == LS_DEF_PROGRESS_ONGAUGE)
        OnLSGaugeInt(*record);
    else if (record && (message.subCode == LS_DEF_PROGRESS_ONOPEN || message.subCode == LS_DEF_PROGRESS_ONCLOSE))
        OnLSGaugeInt(
            {.dwUpdateType = message.subCode == LS_DEF_PROGRESS_ONOPEN ? UpdateType::Start : UpdateType::Closed});
}

void GUIDlgCertmgr::OnLSGaugeInt(const TLSUpdateData& record)
{
    if (record.dwUpdateType == UpdateType::SubOperation || record.dwUpdateType == UpdateType::Status)
        return;
    const bool closed = record.dwUpdateType == UpdateType::Closed;
    pbProgress->setVisible(!closed);
    // A maximum of 0 makes Qt show a bar that moves without a value. Closing sets it back to 100,
    // ready for the next task.
    pbProgress->setMaximum(record.dwAnimation == Animation::Work && !closed ? 0 : 100);
    // The value runs between 5 and 95, so the bar looks neither idle nor finished while files are
    // being handled: file 3 of 9 gives 3 * 90 / 9 + 5 = 35. A single file stands at 50. Without a
    // maximum there is no value to set.
    if (record.dwUpdateType != UpdateType::File)
        pbProgress->reset();
    else if (pbProgress->maximum() > 0)
        pbProgress->setValue(record.qwFileCount <= 1 ? 50 : record.qwFileNumber * 90 / record.qwFileCount + 5);
}

bool GUIDlgCertmgr::Perform(const Task& task, const std::function<bool()>& body)
{
    // Events can still arrive while a task runs. A second one is turned away here instead of
    // working on the same list and sources.
    if (IsBusy())
        return false;
    const bool done = Busy("Perform", [&] {
        // An error left from earlier would otherwise be reported as the failure of this task.
        ClearLSError(m_pLSOwner);
        bool succeeded = false;
        WithDisabled({pnlText, tbbtnUpdate, btnWeiter}, tvCertDB, [&] { succeeded = Operation(task.name, body); });
        // A cancelled task ends without a message, since the user knows of it; so does a failure
        // that left no error behind.
        if (const auto error = m_pLSOwner->errHandler.Get();
            !succeeded && error && error->dwCode != TLSErrorRecord::kCancelled)
            TLSError::StdErrorMsg(m_pLSOwner, AddDefError(m_pLSOwner, task.context), task.message);
        ClearLSError(m_pLSOwner);
        return succeeded;
    });
    // Has to wait until Busy has returned, because UpdateButtons does nothing while work is going
    // on.
    UpdateButtons();
    return done;
}

// Stops a listing or a paste at its next step; the window closes once it has ended.
void GUIDlgCertmgr::OnCloseWhileBusy()
{
    m_pLSOwner->bGlobalAbort = true;
}

void GUIDlgCertmgr::OnBusyEnd()
{
    if (ClosesWhenIdle()) // The stop was meant for the work, not for whatever the caller does next.
        m_pLSOwner->bGlobalAbort = false;
}

Gauge GUIDlgCertmgr::OpenGauge(GaugeCode code)
{
    const std::string storeName(FieldText(m_sources.Preselected().szName));
    return Gauge(m_pLSOwner, code, {.extraText = storeName.c_str()});
}

void GUIDlgCertmgr::LoadOwnCertificates()
{
    Perform({"DoStartUp", XLS_ERR_GET_CERT_DB, "Could not initialize dialogue!"}, [this] {
        m_sources.ReadSettings();
        // Stores are searched only when Load yields nothing. If that fails too, a user with the
        // rights is offered a new certificate, and the second search fills the slots with it.
        // Having none in the end is no error, so the task succeeds either way.
        if (m_own.Load() || m_own.Search(m_sources.StoresToSearch()))
            return true;
        if (m_UserConfig.bMayCreateCertificate && m_rights.mayChange && OfferCreation())
            m_own.Search(m_sources.StoresToSearch());
        return true;
    });
}

// Works in two tasks, so that the tree is already there when the file databases are read and a
// failure of theirs gets its own message. The source is listed afterwards in any case, even if the
// tree was kept.
void GUIDlgCertmgr::Refresh(Rebuild rebuild)
{
    bool rebuilt = false;
    Perform({"DoRefresh", XLS_ERR_GET_CERT_DB, "Could not add certificate database to treeview!"}, [&] {
        // Read before the boxes and the tree are set, as the result tells whether the tree still
        // fits the settings.
        const bool changed = m_sources.ReadSettings();
        chkShowAllDatabases->setChecked(Read(kShowAllDatabases) && !m_rights.systemUser);
        chkRevocation->setChecked(Read(kCheckRevocation) && m_UserConfig.bRevocationCheck);
        rebuilt = changed || rebuild == Rebuild::Always;
        if (rebuilt) {
            // Still inside a task, where OnSourceSelected returns at once; the call at the end of
            // Refresh does the listing.
            tvCertDB->Select(m_sources.BuildTree(*tvCertDB));
            WidenTreeToItsSources();
        }
        return true;
    });
    if (rebuilt)
        Perform({"DoAddFileDatabases", XLS_ERR_GET_CERT_DB, "Could not add file DBPKI!"},
                [this] { return m_sources.ReadsFileDatabases(); });
    OnSourceSelected();
}

// Store names can be long ("\\server\CA (Intermediate authorities)"). The tree takes what its widest shows, up to
// half of the room, and the list the rest.
void GUIDlgCertmgr::WidenTreeToItsSources()
{
    const QList<int> sizes = splitter->sizes();
    const int room = sizes.value(0) + sizes.value(1);
    int widest = 0;
    for (QTreeWidgetItemIterator node(tvCertDB); *node; ++node) {
        const QModelIndex index = tvCertDB->indexFromItem(*node);
        // The left edge of the row adds the indentation of its level to the width of its text and
        // icon.
        widest = std::max(widest, tvCertDB->visualRect(index).x() + tvCertDB->sizeHintForIndex(index).width());
    }
    const int wanted = widest + 2 * tvCertDB->frameWidth() + tvCertDB->verticalScrollBar()->sizeHint().width();
    // The tree is only ever widened. With a room of 1000 and a width of 300, a wish for 400 is
    // granted and one for 700 is cut to 500. Before the splitter has a size the room is 0 and
    // nothing happens.
    if (room > 0 && wanted > sizes.value(0))
        splitter->setSizes({std::min(wanted, room / 2), room - std::min(wanted, room / 2)});
}

void GUIDlgCertmgr::OnSourceSelected()
{
    Item* item = tvCertDB->SelectedItem();
    if (IsBusy())
        return;
    // Drives are added when their group is first selected, not when the tree is built. Selecting
    // the drive then leads back here, so the group itself is not listed. If there is no drive to
    // select, the group is listed as usual.
    if (item && item->childCount() == 0 && SelectedNode()->Has(TLSCertNode::kDriveGroup))
        if (Item* drive = m_sources.AddDrives(*item))
            return tvCertDB->Select(drive);
    ListSource();
}

void GUIDlgCertmgr::ListSource()
{
    Perform({"DoListCertificates", XLS_ERR_GET_CERT_DB, "Could not list the certificates!"}, [this] {
        // Cleared before anything can fail, so the rows of the former source never stand under the
        // new one.
        lvCert->Clear();
        const TLSCertNode* node = SelectedNode();
        if (!node)
            return true;
        const bool hasStores = !node->Has(TLSCertNode::kSmallPki) || !m_sources.StoresOf(*node).empty();
        // A source can be shown without being usable. Its rows are still listed, but the list is
        // disabled and MarkOwnCertificates selects nothing.
        m_listUsable = hasStores && m_rights.MayUse(*node);
        lvCert->setEnabled(m_listUsable);

        Gauge gauge = OpenGauge(kGaugeReadCertificates);
        CertificateListing listing(m_pLSOwner, m_rights, m_sources, gauge, chkRevocation->isChecked());
        const bool whole = listing.List(*node);
        // The rows are taken over even from an incomplete listing: the user sees what could be
        // read, along with the message for the rest. Marking comes after, as it walks through the
        // rows of the list.
        lvCert->Add(std::move(listing.rows));
        MarkOwnCertificates();
        return whole;
    });
}

void GUIDlgCertmgr::MarkOwnCertificates()
{
    const auto matches = [](const std::optional<TLSCryptCert>& slot, const Item& row) {
        return slot && TKorvexReg::ZEZIsSameCert(*slot, row.Tag<TLSCertItem>()->reference);
    };
    std::vector<Item*> own;
    for (Item* row : lvCert->TopItems()) {
        // The encryption certificate goes to the front and the signature certificate to the back,
        // so the former gets the selection whatever their order in the list. One certificate that
        // fills both slots is entered once.
        if (matches(m_own.encryption, *row)) {
            SetState(*row, CertState::OwnEncryption);
            own.insert(own.begin(), row);
        } else if (matches(m_own.signature, *row)) {
            own.push_back(row);
        }
    }
    if (!m_listUsable)
        return;
    // The top row is not selected along with them: Delete would take it unnoticed.
    lvCert->Select(own.empty() ? lvCert->At(0) : own.front());
    if (!m_rights.ChoosesOne())
        for (Item* row : own)
            row->setSelected(true);
}

// Returns copies of the tags, so a task can go on using them after the list has been cleared or
// refilled.
std::vector<TLSCertItem> GUIDlgCertmgr::SelectedRows() const
{
    std::vector<TLSCertItem> rows;
    for (const Item* item : lvCert->SelectedItems())
        rows.push_back(*item->Tag<TLSCertItem>());
    return rows;
}

void GUIDlgCertmgr::UpdateButtons()
{
    // Perform calls this again when its task is over, so a change of selection in between is not
    // lost.
    if (IsBusy())
        return;
    const std::vector<TLSCertItem> rows = SelectedRows();
    const TLSCertNode* node = SelectedNode();
    const bool any = !rows.empty(), one = rows.size() == 1, person = !m_rights.systemUser;

    for (QToolButton* button : {btnDelete, btnCopy, btnCut})
        button->setEnabled(any && m_rights.mayChange);
    // Pasting needs copied certificates, the right to change and a source that takes them; the
    // selected rows do not matter.
    btnPaste->setEnabled(!m_copyBuffer.empty() && person && m_rights.mayChange && node &&
                         node->Has(TLSCertNode::kPasteTarget | TLSCertNode::kSharedPasteTarget));
    EnableWithDesktop(btnInfo, DesktopHelper::Opener, one && person);
    EnableWithDesktop(btnSend, DesktopHelper::Mailer, one && person);
    btnExport->setEnabled(any && person);
    btnChkRevocation->setEnabled(one && m_UserConfig.bRevocationCheck);

    // Registering needs exactly one row with a private key and leave to use it, from an own
    // source. Both buttons share this; encryption also demands a certificate that is not for
    // signatures.
    const bool registrable = one && person && m_rights.mode == kCertMgrManage && m_rights.mayChange && node &&
                             node->Has(TLSCertNode::kOwnSource) && rows.front().bPVKCert && rows.front().bCertUseOK;
    btnSigCert->setEnabled(registrable);
    btnEncCert->setEnabled(registrable && rows.front().CanDecrypt());
    // When managing, the button just closes the window and is enabled without a selection. The
    // test for rows comes before Accepts, which looks at the first one.
    btnWeiter->setEnabled(m_rights.mode == kCertMgrManage || (node && any && Accepts(*node, rows)));

    // Always two lines, so that the list does not move under the mouse.
    pnlInfoHeader->SetInfo(Format("%s\n%s", any ? rows.front().Description() : XLS_INFO_NO_SEL_CERT,
                                  any ? FieldText(rows.front().reference.szSubject) : " "));
    for (const auto& [label, slot] : {std::pair(lblEncCert, &m_own.encryption), {lblSigCert, &m_own.signature}}) {
        label->setText(Qs(*slot ? FieldText((*slot)->szSubject) : XLS_INFO_NO_CERT_AVAILABLE));
        SetTextColour(label, *slot ? m_skin.good : m_skin.bad);
    }
}

// Expects at least one row. The modes that choose own certificates look at the key, while
// recipients need none; for several own ones, a single row that cannot decrypt bars the whole
// selection.
bool GUIDlgCertmgr::Accepts(const TLSCertNode& node, const std::vector<TLSCertItem>& rows) const
{
    switch (m_rights.mode) {
    case kCertMgrChooseOwn:
        return node.Has(TLSCertNode::kOwnSource) && rows.front().CanDecrypt();
    case kCertMgrChooseOwnForAnyUse:
        return node.Has(TLSCertNode::kOwnSource) && rows.front().bPVKCert;
    case kCertMgrChooseRecipients:
        return node.Has(TLSCertNode::kAnySource);
    case kCertMgrChooseSeveralOwn:
        return node.Has(TLSCertNode::kAnySource) && std::ranges::all_of(rows, &TLSCertItem::CanDecrypt);
    default:
        return false;
    }
}

void GUIDlgCertmgr::Accept()
{
    CertReferences chosen;
    if (m_rights.mode != kCertMgrManage) {
        const bool found =
            Perform({"DoSaveSelection", XLS_ERR_ACTIVE_CERT, "Could not save selected certificate!"}, [&] {
                // Rows whose certificate was not found in its store are left out. If none remains,
                // the task fails and the window stays open.
                for (const TLSCertItem& row : SelectedRows())
                    if (row.certificate)
                        chosen.push_back(row.reference);
                return !chosen.empty() || Fail(m_pLSOwner, XLS_INFO_NO_SEL_CERT);
            });
        if (!found)
            return;
    } else if (btnEncCert->isEnabled() && !TKorvexReg::ZEZGetRegUsrEncCrt(m_pLSOwner)) {
        btnEncCert->click();
    }

    SetIfGiven(m_request.pdwCryptCert, static_cast<DWORD>(chosen.size()));
    // The array has one element more than the count says: three chosen certificates give a count
    // of 3 and an array of 4. Without a choice the pointer becomes null.
    if (m_request.ppLSCryptCertP) {
        // The caller's from here on.
        *m_request.ppLSCryptCertP = chosen.empty() ? nullptr : new TLSCryptCert[chosen.size() + 1];
        // An empty choice copies nothing, so the null pointer is not written through.
        std::ranges::copy(chosen, *m_request.ppLSCryptCertP);
    }
    m_bGlobalAbort = false;
    Close();
}

// The abort flag stays set, so the caller takes nothing from this window when the restarted
// manager replaces it. If the start fails, this one stays open.
void GUIDlgCertmgr::RunAsAdmin()
{
    const bool started = Perform({"DoRunAsAdmin", XLS_ASK_EXECUTE_AS_ADMIN, "Could not restart the manager!"}, [this] {
        if (m_rights.mode < kCertMgrManage || m_rights.mode > kCertMgrChooseOwnForAnyUse)
            return Fail(m_pLSOwner, Format(XLS_ERR_UNKNOWN_COMMAND, m_rights.mode));
        return TKorvexReg::DoCallAsAdmin(m_pLSOwner, {}, {"/CERTIFICATEMANAGER"});
    });
    if (started)
        Close();
}

} // namespace QEXPGUI
