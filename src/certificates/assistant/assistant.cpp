#include "certificates/assistant/assistant.h"

#include "drag_and_drop/file_drop.h"
#include "look/suite_links.h"
#include "qexpgui/encryption.h"
#include "suite/messages.h"
#include "suite/programs.h"
#include "suite/texts/certificates.h"
#include "suite/texts/encryption.h"

namespace QEXPGUI {
namespace {

constexpr std::pair<DWORD, const char*> kRestartSwitches[] = {
    {kCryptJuxDefault, "/ASSISTENT"}, {kCryptJuxHybrid, "/HYBRIDASSISTENT"}, {kCryptJuxSymmetric, "/SYMMASSISTENT"}};

/// The caption of the radio button that is chosen on this page.
std::string ChoiceOn(const QWidget* page)
{
    for (const QRadioButton* button : page->findChildren<QRadioButton*>())
        if (button->isChecked())
            return WithoutMnemonic(Utf8(button->text()));
    return {};
}

} // namespace

GUIDlgCryptJux::GUIDlgCryptJux(TLSOwner* pLSOwner, std::span<const tag_TLSLngFil> files, DWORD dwOption, bool* pbAbort)
    : Form(pLSOwner, {.className = "GUIDlgCryptJux",
                      .icon = "document-encrypt",
                      .mainWindow = true,
                      .rectSection = "SETTINGS\\CRYPTASSISTENT"}),
      m_dwOption(dwOption), m_pbAbort(pbAbort), btnBack(NewButton("btnBack", XLS_BTN_STEP_BACK, "go-previous")),
      btnForward(NewButton("btnForward", XLS_BTN_STEP_FORWARD, "go-next")),
      btnExecute(NewButton("btnExecute", XLS_BTN_CRYPT_EXECUTE, "dialog-ok"))
{
    for (const tag_TLSLngFil& file : files)
        m_selection.emplace_back(FieldText(file.szText));
    m_steps = {{tsStep1, XLS_TXT_FILELIST, XLS_INFO_FILELIST},
               {tsStep2, XLS_TXT_CRYPT_OPERATION, XLS_INFO_CRYPT_OPERATION},
               {tsStep2b, XLS_TXT_CRYPT_OPERATION, XLS_INFO_CRYPT_OPERATION},
               {tsStep3, XLS_TXT_CERTIFICATES, XLS_INFO_CERTIFICATE},
               {tsStep4, XLS_TXT_TARGET_FOLDER, XLS_INFO_TARGET_FOLDER},
               {tsStep5, XLS_TXT_DEL_SOURCE_FILES, XLS_INFO_SCHREDDER_LEVEL}};
    LSInitializeComponent();
    AddTools();
    SetTitle(TitleWithRights(XLS_TXT_BZN_CRYPT_ASSISTENT));
    SetIfGiven(m_pbAbort, true);
    Update();
    tsStep1->setFocus();
}

void GUIDlgCryptJux::LSInitializeComponent()
{
    for (const Step& step : m_steps)
        m_pages->addWidget(step.page);
    // Only the step in front counts for the window's size. On a small screen it can then shrink its list to fit, and
    // a taller step that is not shown cannot push the step's own buttons out of view.
    const auto sizeByShownStep = [this](int shown) {
        for (int index = 0; index < m_pages->count(); ++index)
            m_pages->widget(index)->setSizePolicy(index == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                                  index == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    };
    sizeByShownStep(m_pages->currentIndex());
    connect(m_pages, &QStackedWidget::currentChanged, this, sizeByShownStep);
    QPushButton* btnCancel = NewButton("btnCancel", XLS_BTN_CANCEL, "dialog-cancel");
    SetContent(Column({NewScrollingPanel("pnlSteps", Column({m_pages}))}),
               Column({Row({{lblSummary, 1}, lblSourceWarning}),
                       Row({pbProgress, Stretch, btnBack, btnForward, btnExecute, btnCancel})}));
    SetStartSize(128, 32);
    WishColour(pnlText, palette().color(QPalette::Base));
    lblSourceWarning->setText(XLS_TXT_SOURCES_WILL_GO);
    SetTextColour(lblSourceWarning, m_skin.bad);
    pbProgress->setTextVisible(false);
    pbProgress->hide();

    const auto add = [this](const TLSStringList& paths) {
        if (!paths.empty())
            Refresh(paths);
    };
    AcceptDroppedFiles(m_pLSOwner, this, add);
    tsStep1->onAdd = add;
    tsStep1->onRemoved = [this] { OnFilesChanged(); };
    tsStep2->onChange = tsStep2b->onChange = tsStep3->onChange = tsStep4->onChange =
        tsStep5->onChange = [this] { Update(); };
    OnKey(this, Qt::Key_F5, [this] { Refresh(); });
    OnClick(btnBack, [this] { Go(-1); });
    OnClick(btnForward, [this] { Go(+1); });
    OnClick(btnExecute, [this] { Execute(); });
    OnClick(btnCancel, [this] { Close(); });
}

void GUIDlgCryptJux::AddTools()
{
    pnlInfoHeader->AddTool(NewRunAsAdminButton([this] { RestartAsAdmin(); }));
    QToolButton* tbbtnRefresh = NewIconButton("tbbtnRefresh", XLS_BTN_UPDATEVIEW, "view-refresh");
    OnClick(tbbtnRefresh, [this] { Refresh(); });
    pnlInfoHeader->AddTool(tbbtnRefresh);
    pnlInfoHeader->AddTool(NewSuiteMenu(m_pLSOwner));
}

void GUIDlgCryptJux::OnShown()
{
    BorrowOwnerWindows(true);
    Refresh(m_selection);
}

// Only `pending` is added: a file that the user took off the list must not come back, and then be wiped.
void GUIDlgCryptJux::Refresh(const TLSStringList& pending)
{
    if (IsBusy())
        return;
    Busy("Refresh", [&] {
        WithDisabled({m_pages, btnBack, btnForward, btnExecute}, tsStep1, [&] {
            Update();
            Gauge gauge(m_pLSOwner, kGaugeCountFiles);
            gauge.Say(XLS_INFO_INIT);
            tsStep1->ReadFileList(pending, gauge);
            tsStep2->ReadChoices();
            tsStep3->List();
        });
    });
    OnFilesChanged();
}

void GUIDlgCryptJux::OnFilesChanged()
{
    m_group = tsStep1->Group();
    if (m_group.protection)
        tsStep2b->SetFiles(m_group);
    else
        tsStep2->SetFiles(m_group.files);
    const bool oneFilePassed = m_selection.size() == 1 && TLSFile::FileExists(m_selection.front());
    tsStep4->SetFiles(m_group.files, !m_group.protection && oneFilePassed);
    Update();
}

std::optional<CryptPlan> GUIDlgCryptJux::Plan() const
{
    return m_group.protection ? tsStep2b->Plan() : tsStep2->Plan();
}

bool GUIDlgCryptJux::InUse(const QWidget* page) const
{
    const auto plan = Plan();
    const bool opens = plan && plan->action == CryptAction::Open;
    const bool needsRecipients = plan && plan->Protects() && plan->protection == FileProtection::SignatureAndHybrid;
    if (page == tsStep2 || page == tsStep2b)
        return m_group.protection.has_value() == (page == tsStep2b);
    if (page == tsStep3)
        return needsRecipients;
    if (page == tsStep5 && !m_group.protection)
        return !needsRecipients && m_UserConfig.bShredderModule;
    return page == tsStep1 || !opens;
}

// The stored option can be on while its step is hidden.
std::optional<int> GUIDlgCryptJux::WipeLevel() const
{
    return InUse(tsStep5) ? tsStep5->WipeLevel() : std::nullopt;
}

void GUIDlgCryptJux::Update()
{
    tsStep5->SetCryptSystem(tsStep2->IsHybrid());
    if (!InUse(m_pages->currentWidget()))
        m_pages->setCurrentWidget(tsStep1);
    const Step& step = m_steps[m_pages->currentIndex()];
    if (step.page == tsStep5)
        m_deletionSeen = WipeLevel().has_value(); // Each crypt system has its own option: one seen off proves nothing.
    if (step.page == tsStep2)
        tsStep2->KeepChoice();
    pnlInfoHeader->lblTitle->setText(Qs(Format("%s - %s", XLS_TXT_BZN_CRYPT_ASSISTENT, step.title)));
    pnlInfoHeader->SetInfo(step.info);

    const auto plan = Plan();
    const bool lacksRecipients = InUse(tsStep3) && tsStep3->IsEmpty();
    const bool runnable = !IsBusy() && plan && !m_group.files.empty();
    pbProgress->setVisible(IsBusy());
    btnBack->setEnabled(!IsBusy() && Neighbour(-1));
    btnForward->setEnabled(!IsBusy() && Neighbour(+1) && !(step.page == tsStep3 && lacksRecipients));
    btnExecute->setEnabled(runnable && !lacksRecipients);

    // Execute works from every step, so every step says what it would do.
    std::string summary = ChoiceOn(m_group.protection ? static_cast<QWidget*>(tsStep2b) : tsStep2);
    if (runnable && InUse(tsStep4))
        summary += " → " + (plan->action == CryptAction::ZipAndProtect ? tsStep4->Folder() / tsStep2->ArchiveName()
                                                                       : tsStep4->Folder())
                               .native();
    lblSummary->setText(runnable ? Qs(summary) : QString());
    lblSourceWarning->setVisible(runnable && WipeLevel());
}

const GUIDlgCryptJux::Step* GUIDlgCryptJux::Neighbour(int direction) const
{
    for (int index = m_pages->currentIndex() + direction; index >= 0 && index < std::ssize(m_steps); index += direction)
        if (InUse(m_steps[index].page))
            return &m_steps[index];
    return nullptr;
}

void GUIDlgCryptJux::Go(int direction)
{
    const bool onStep = m_pages->isAncestorOf(focusWidget());
    m_pages->setCurrentWidget(Neighbour(direction)->page);
    Update();
    if (onStep)
        FocusStep();
}

// Qt hands the focus of a step that goes to the next control, which may be a choice that is not taken: Space would
// take it. The taken choice gets it, or else the step's first control. (Of a group of choices, Tab reaches only the
// one that last had the focus, so that one need not be the taken one.)
void GUIDlgCryptJux::FocusStep()
{
    QWidget* page = m_pages->currentWidget();
    for (QRadioButton* choice : page->findChildren<QRadioButton*>())
        if (choice->isChecked() && choice->isVisible() && choice->isEnabled())
            return choice->setFocus(Qt::TabFocusReason);
    for (QWidget* control = page->nextInFocusChain(); page->isAncestorOf(control);
         control = control->nextInFocusChain())
        if ((control->focusPolicy() & Qt::TabFocus) && control->isVisible() && control->isEnabled())
            return control->setFocus(Qt::TabFocusReason);
}

std::optional<fs::path> GUIDlgCryptJux::Target(CryptPlan plan) const
{
    if (plan.action != CryptAction::ZipAndProtect)
        return tsStep4->Folder();
    if (const std::string name = tsStep2->ArchiveName(); !name.empty())
        return tsStep4->Folder() / name;
    Fail(m_pLSOwner, XLS_ERR_ARCHIVE_NAME);
    return std::nullopt;
}

void GUIDlgCryptJux::Execute()
{
    // The settings window switches the option on by default. Nobody loses files to a step that they never saw.
    if (WipeLevel() && !m_deletionSeen) {
        m_pages->setCurrentWidget(tsStep5);
        return Update();
    }
    const bool done = Busy("Execute", [&] {
        ClearLSError(m_pLSOwner);
        const CryptPlan plan = Plan().value();
        const bool saved = tsStep5->Save() && (!plan.Protects() || tsStep2->Save());
        TLSError::StdErrorMsg(m_pLSOwner, saved, XLS_ERR_SAVE_TO_REGISTRY_FAILED);
        const auto target = Target(plan);
        return TLSError::StdErrorMsg(m_pLSOwner, target.has_value(), XLS_ERR_CRYPT_OPERATION) &&
               CallEngine(plan, *target);
    });
    SetIfGiven(m_pbAbort, !done);
    if (done || m_removalBegun || ClosesWhenIdle()) {
        Close();
        return;
    }
    const Finally keepError([this, error = m_pLSOwner->errHandler.Get()] { m_pLSOwner->errHandler.Set(error); });
    Show();
    Update();
}

bool GUIDlgCryptJux::CallEngine(CryptPlan plan, const fs::path& target)
{
    const OwnerWindows ownGauge(m_pLSOwner, nullptr, OwnerWindows::kGauge | OwnerWindows::kAltGauge);
    hide();
    return TKorvexDyn::DYN_DoCryptOperation(
        m_pLSOwner, plan.Operation(), m_group.files, InUse(tsStep3) ? tsStep3->Recipients() : CertReferences(), target,
        {.bSendByMail = tsStep4->SendsByMail(), .removeSourcesAt = WipeLevel(), .pbRemovalBegun = &m_removalBegun},
        nullptr);
}

void GUIDlgCryptJux::RestartAsAdmin()
{
    const auto* known = std::ranges::find(kRestartSwitches, m_dwOption, [](const auto& entry) { return entry.first; });
    if (known == std::end(kRestartSwitches))
        return TLSError::StdHinweisMsg(m_pLSOwner, Format(XLS_ERR_UNKNOWN_COMMAND, m_dwOption));
    Arguments arguments = m_selection;
    arguments.emplace_back(known->second);
    if (TLSError::StdErrorMsg(m_pLSOwner, TKorvexReg::DoCallAsAdmin(m_pLSOwner, {}, arguments),
                              XLS_ERR_ASSISTANT_NOT_RESTARTED))
        Close();
}

// A listing stops at its next file, and the form closes once it has ended.
void GUIDlgCryptJux::OnCloseWhileBusy()
{
    m_pLSOwner->bGlobalAbort = true;
}

void GUIDlgCryptJux::OnBusyEnd()
{
    if (ClosesWhenIdle()) // The stop was meant for the listing, not for whatever the caller does next.
        m_pLSOwner->bGlobalAbort = false;
    Update();
}

void GUIDlgCryptJux::OnMsgApp(const Message& message)
{
    const auto record = message.LSIPCGetMessage<TLSUpdateData>();
    if (!record)
        return;
    if (message.subCode == LS_DEF_PROGRESS_ONOPEN && !m_gaugeOfOtherThread)
        m_gaugeOfOtherThread.emplace(m_pLSOwner, kGaugeInit);
    else if (message.subCode == LS_DEF_PROGRESS_ONCLOSE)
        m_gaugeOfOtherThread.reset();
    else if (message.subCode == LS_DEF_PROGRESS_ONGAUGE) // How many files are still to come is never known.
        pbProgress->setMaximum(record->dwUpdateType == UpdateType::Closed ? 1 : 0);
}

} // namespace QEXPGUI
