#include "settings/settings_dialog.h"

#include "look/suite_links.h"
#include "platform/item_view.h"
#include "settings/apply_mode.h"
#include "settings/pages.h"
#include "suite/installation.h"
#include "suite/loader.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/notify.h"
#include "suite/settings/options.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>

namespace QEXPGUI {
namespace {

constexpr char kRectSection[] = "SETTINGS";
constexpr QSize kLeastSize{1600, 800};
constexpr int kHelpTopic = 153;

/// Marks the first letter that `taken` lacks, at the start of a word where it can, and adds it to `taken`.
QString WithFreeMnemonic(std::string_view caption, QString& taken)
{
    QString text = PlainCaption(caption);
    const auto isFree = [&](qsizetype at) {
        return text[at].isLetterOrNumber() && !taken.contains(text[at].toLower());
    };
    std::optional<qsizetype> chosen;
    for (qsizetype at = 0; at < text.size() && !chosen; ++at)
        if ((at == 0 || text[at - 1] == ' ') && isFree(at))
            chosen = at;
    for (qsizetype at = 0; at < text.size() && !chosen; ++at)
        if (isFree(at) && (at == 0 || text[at - 1] != '&'))
            chosen = at;
    if (!chosen)
        return text;
    taken += text[*chosen].toLower();
    return text.insert(*chosen, '&');
}

} // namespace

GUIDlgCryptProp::GUIDlgCryptProp(TLSOwner* pLSOwner, DWORD dwShowOptions, DWORD dwExpandOption, DWORD dwExecOption,
                                 bool bAutoClose)
    : Form(pLSOwner,
           {.className = "GUIDlgCryptProp", .icon = "configure", .mainWindow = true, .rectSection = kRectSection}),
      m_dwShowOptions(dwShowOptions), m_dwExpandOption(dwExpandOption), m_dwExecOption(dwExecOption),
      m_bAutoClose(bAutoClose), m_guiProp(pLSOwner), m_visibility(pLSOwner, dwShowOptions)
{
    WriteDefaultIfMissing(kSpecialGuiOption);
    LSInitializeComponent();
    if (bAutoClose) {
        ApplyModules(*this, [this](PageId page) { PageOf(page).Load(); });
        return;
    }
    BorrowOwnerWindows();
    DoListAndLabelProbs();
    if (const auto page = PageOfAction(dwExecOption))
        RunMainAction(*page);
    m_bAutoClose = m_visibility.Empty() || dwExecOption == SettingsAction::kAddDataDrive;
}

void GUIDlgCryptProp::LSInitializeComponent()
{
    SetTitle(Format("%s - %s", XLS_TXT_BZN_EINSTELLUNGEN, XLS_PROGRAM_NAME));
    AddHeaderTools();

    auto* splitter = New<QSplitter>("splitterLeftMain");
    splitter->addWidget(NewPanel("pnlLeft", Column({tvProp}), Margins::None));
    splitter->addWidget(NewPanel("pnlMain", Column({tabSettings}), Margins::None));
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(8);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({38 * fontMetrics().averageCharWidth(), 1});
    SetContent(Column({splitter}));

    tvProp->setIndentation(16);
    tvProp->setIconSize({22, 22});
    tvProp->onSelect = [this] { OnNodeSelected(); };
    connect(tabSettings, &QTabWidget::currentChanged, this, [this] {
        if (!m_bOnReadTab && tabSettings->currentWidget())
            SelectPage(static_cast<SettingsPage*>(tabSettings->currentWidget())->Id());
    });
}

void GUIDlgCryptProp::AddHeaderTools()
{
    const auto action = [this](Handler handler) { return [=, this] { RunAction(nullptr, handler); }; };

    QToolButton* tbbtnUpdate = NewToolButton("tbbtnUpdate", XLS_BTN_UPDATEVIEW, "view-refresh");
    tbbtnUpdate->setShortcut(QKeySequence::Refresh);
    OnClick(tbbtnUpdate, action([this] {
                DoSaveTabToReg();
                ReadShownPage();
            }));
    pnlInfoHeader->AddTool(NewRunAsAdminButton(action([this] { RestartAsAdmin(PageId::RunAsAdmin); })));
    pnlInfoHeader->AddTool(tbbtnUpdate);

    QToolButton* links = NewSuiteMenu(m_pLSOwner, {.helpTopic = kHelpTopic, .donate = true});
    QAction* tbbtnChkUpdate = NewAction("tbbtnChkUpdate", XLS_BTN_CHECKUPDATE, "system-software-update", links);
    tbbtnChkUpdate->setVisible(!m_pLSOwner->bPortable && m_UserConfig.bOnlineUpdate);
    OnClick(tbbtnChkUpdate, action([this] { m_guiProp.DoCheckForNewVersion(true, false); }));
    if (const std::string missing = WhyNoUpdateCheck(m_UserConfig); !missing.empty())
        SetNotAvailable(tbbtnChkUpdate, missing);
    links->menu()->addSeparator();
    links->menu()->addAction(tbbtnChkUpdate);
    pnlInfoHeader->AddTool(links);
}

void GUIDlgCryptProp::DoListAndLabelProbs()
{
    for (const PageInfo& page : AllPages()) {
        if (!m_visibility.Shows(page.id))
            continue;
        Item* group = DoFindNode(page.group);
        (group ? group->Add({page.Caption()}, page.icon) : tvProp->Add({page.Caption()}, page.icon)).SetTag(page.id);
    }
    tvProp->expandAll();
}

Item* GUIDlgCryptProp::DoFindNode(PageId page) const
{
    return tvProp->Find([page](const Item& node) { return *node.Tag<PageId>() == page; });
}

SettingsPage& GUIDlgCryptProp::PageOf(PageId page)
{
    SettingsPage*& built = m_pages[page];
    if (!built) {
        built = NewSettingsPage(*this, page);
        built->setParent(tabSettings);
        built->hide();
        if (!m_bOnStartUp || isVisible()) // Before that, the form styles all that it has.
            QEXGUIDesign(m_pLSOwner).Apply(*built);
    }
    return *built;
}

// ---- Switching pages

void GUIDlgCryptProp::SelectPage(PageId page)
{
    if (Item* node = DoFindNode(page); node && !m_bOnStartUp)
        tvProp->Select(node);
}

void GUIDlgCryptProp::OnNodeSelected()
{
    const PageId* selected = tvProp->Selected<PageId>();
    if (m_bOnReadTab || m_bOnStartUp || !selected || IsSelected(*selected))
        return;
    WhileBusy([this, page = *selected] {
        const ScopedValue reading(m_bOnReadTab, true);
        DoSaveTabToReg();
        DoReadTabFromReg(page);
        // A click that came in while this was waiting must not leave tree and tabs at odds.
        tvProp->Select(DoFindNode(page));
        tabSettings->setCurrentWidget(m_shown);
        if (page == PageId::RunAsAdmin && CanRunAsAdmin())
            WhileDisabled([this] { RestartAsAdmin(PageId::RunAsAdmin); });
    });
}

void GUIDlgCryptProp::DoReadTabFromReg(PageId page)
{
    if (!m_shown || InfoOf(m_shown->Id()).group != InfoOf(page).group)
        ShowTabsOf(InfoOf(page).group);
    m_shown = &PageOf(page);
    tabSettings->setCurrentWidget(m_shown);
    ReadShownPage();
}

void GUIDlgCryptProp::ShowTabsOf(PageId group)
{
    tabSettings->clear();
    std::vector<const PageInfo*> pages;
    for (const PageInfo& page : AllPages())
        if (page.group == group && m_visibility.Shows(page.id))
            pages.push_back(&page);
    // Alt and a letter of a tab shows it, but must not take the letter of a control on the pages.
    QString taken;
    for (const PageInfo* page : pages)
        for (const QWidget* control : PageOf(page->id).findChildren<QWidget*>())
            if (const QString key = QKeySequence::mnemonic(control->property("text").toString()).toString();
                !key.isEmpty())
                taken += key.back().toLower();
    for (const PageInfo* page : pages)
        tabSettings->addTab(&PageOf(page->id), Icon(page->icon), WithFreeMnemonic(page->Caption(), taken));
}

void GUIDlgCryptProp::ReadShownPage()
{
    if (!m_shown)
        return;
    m_pLSOwner->bGlobalAbort = false;
    WhileBusy([this] { Operation("DoReadTabFromReg", [this] { return m_shown->Load(), true; }); });
}

void GUIDlgCryptProp::DoSaveTabToReg(bool announce)
{
    if (!m_shown)
        return;
    m_pLSOwner->bGlobalAbort = false;
    WhileBusy([this] { Operation("DoSaveTabToReg", [this] { return m_shown->DoSave(), true; }); });
    if (announce)
        DoSetLSNotifyEvent(NotifyEvent::kSettingsSaved, false);
}

void GUIDlgCryptProp::RefreshIfNeeded()
{
    const bool occupied = IsBusy() || QApplication::activeModalWidget() != this || QApplication::activePopupWidget();
    // A refresh saves first, and half a password or path must not be stored.
    const auto* box = qobject_cast<QLineEdit*>(focusWidget());
    if (occupied || (box && box->isModified()) || !m_guiProp.m_bRefreshNeeded.exchange(false))
        return;
    WhileBusy([this] {
        DoSaveTabToReg(false); // Two open windows would otherwise refresh each other for ever.
        ReadShownPage();
    });
}

// ---- Actions

void GUIDlgCryptProp::RunAction(QWidget* area, const Handler& action)
{
    if (!IsBusy())
        Busy("RunAction", [&] {
            WithDisabled({area ? area : m_shown, tvProp, tabSettings->tabBar()}, tvProp, action);
        });
}

bool GUIDlgCryptProp::RequireAdmin(PageId sender)
{
    if (m_guiProp.m_bHKLMWrite)
        return true;
    // Where no program can take over, a restart could only fail, and the question would come back at every click.
    if (!CanRunAsAdmin()) {
        if (!std::exchange(m_bToldOnlyForAdmins, true))
            TLSError::StdHinweisMsg(m_pLSOwner, Format("%s\n\n%s", XLS_INFO_ONLY_FOR_ADMINS,
                                                       Format(XLS_TIP_NOT_AVAILABLE, XLS_TIP_NO_ELEVATION)));
        return false;
    }
    WhileBusy([&] {
        if (TLSError::StdAskMsg(m_pLSOwner, {.text = Format(XLS_ASK_NEEDS_ADMIN, XLS_ASK_EXECUTE_AS_ADMIN),
                                             .remember = {"SETTINGS", "ASK_EXECUTE_AS_ADMIN"}}))
            RestartAsAdmin(sender);
    });
    return false;
}

void GUIDlgCryptProp::RestartAsAdmin(PageId sender)
{
    const Arguments arguments{std::to_string(m_dwShowOptions),
                              std::to_string(ExpandOptionOf(sender).value_or(m_dwExpandOption)),
                              std::to_string(m_dwExecOption), m_bAutoClose ? "1" : "0", "/PROPERTIES"};
    if (TLSError::StdErrorMsg(m_pLSOwner, TKorvexReg::DoCallAsAdmin(m_pLSOwner, {}, arguments), XLS_ERR_RUN_AS_ADMIN))
        Close();
}

// ---- Opening and closing

void GUIDlgCryptProp::showEvent(QShowEvent* event)
{
    if (m_bOnStartUp && !event->spontaneous())
        ZEZGetWindowRect();
    Form::showEvent(event);
}

// The form has been placed already; this enlarges one that is too small, and keeps it on the screen.
void GUIDlgCryptProp::ZEZGetWindowRect()
{
    const auto stored = TKorvexReg::ZEZGetWindowsRect(m_pLSOwner, kRectSection);
    const bool restored = stored && pos() == QPoint(stored->left, stored->top);
    const QRect desktop = screen()->availableGeometry();
    QRect rect = geometry();
    if (!restored || stored->width < kLeastSize.width() || stored->height < kLeastSize.height()) {
        rect.setSize(kLeastSize.boundedTo(desktop.size()));
        if (!restored || !desktop.contains(rect))
            rect.moveCenter(desktop.center());
    }
    // It may have been stored on a larger screen, or at a smaller scale.
    setGeometry(FitInto(rect, desktop));
}

void GUIDlgCryptProp::OnShown()
{
    m_bOnStartUp = false;
    const auto start = StartPage(m_dwExpandOption, m_dwExecOption);
    Item* node = start ? DoFindNode(*start) : nullptr;
    tvProp->Select(node ? node : tvProp->At(0));
    OnNodeSelected(); // The first node may have been selected by the focus, when that did not count yet.
    tvProp->setFocus();
    if (m_bAutoClose) {
        Close();
        return;
    }
    m_guiProp.DoGuiPropStartLSNotifyThread();
    TKorvexDyn::DYN_DoWaitClose(m_pLSOwner);
    tmrOperationUpdate.Start();
    // Only now: the network must not keep the window from appearing.
    if (m_dwExecOption == SettingsAction::kNone)
        WhileBusy([this] { m_guiProp.DoCheckForNewVersion(false, false); });
    // Another page in its place, without a word, would look like the wrong one.
    if (start && !node)
        WhileBusy([&] {
            TLSError::StdHinweisMsg(m_pLSOwner, Format(XLS_INFO_START_PAGE_NOT_OFFERED, InfoOf(*start).Caption()));
        });
}

bool GUIDlgCryptProp::OnClosing()
{
    tmrOperationUpdate.Stop();
    DoSaveTabToReg();
    return true;
}

void GUIDlgCryptProp::OnClosed()
{
    TLSError::StdBootAskMsg(m_pLSOwner, m_guiProp.m_bRebootNeeded);
}

} // namespace QEXPGUI
