#include "shredder/shredder_window.h"

#include "look/suite_links.h"
#include "platform/item_view.h"
#include "shredder/file_pages.h"
#include "shredder/progress_page.h"
#include "suite/drives.h"
#include "suite/installation.h"
#include "suite/loader.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/notify.h"
#include "suite/settings/options.h"
#include "suite/settings/shredder.h"
#include "suite/texts/maintenance.h"
#include "suite/texts/shredder.h"
#include "suite/texts/shredder_drives.h"

#include <QMenu>
#include <QScrollArea>

namespace QEXPGUI {
namespace {

constexpr int kHelpTopic = 51;

bool IsDuplicateSearch(DWORD option)
{
    return option == kShredderDuplicatesByContent || option == kShredderDuplicatesByName;
}

const char* RestartSwitch(DWORD option)
{
    if (option == kShredderDuplicatesByContent || option == kShredderRestartByContent)
        return "/DUPLIKATBYCONTENT";
    return option == kShredderDuplicatesByName || option == kShredderRestartByName ? "/DUPLIKATBYNAME" : "/WIPE";
}

/// On the pages that lead to several runs, the button must say which of them it starts.
const char* ActionCaption(std::optional<Run> run)
{
    switch (run.value_or(Run::Files)) {
    case Run::Complete:
        return XLS_BTN_WIPE_COMPLETE;
    case Run::FreeSpace:
        return XLS_BTN_WIPE_FREESPACE;
    case Run::DestroyDrives:
        return XLS_BTN_DESTROYDRIVES;
    case Run::ScanDrives:
        return XLS_BTN_SCANDRIVES;
    default:
        return XLS_BTN_WIPE_NOW;
    }
}

/// A record without a terminator holds only the start of a path, and that may name something else.
bool IsWhole(const tag_TLSLngFil& file)
{
    return FieldText(file.szText).size() < sizeof file.szText;
}

} // namespace

GUIDlgSchredder::GUIDlgSchredder(TLSOwner* pLSOwner, Request request)
    : Form(
          pLSOwner,
          {.className = "GUIDlgSchredder", .icon = "edit-delete-shred", .mainWindow = true, .rectSection = "SHREDDER"}),
      m_request(std::move(request)), m_shredderOpen(pLSOwner->bShredderOpen, true), m_prop(pLSOwner)
{
    WriteDefaultIfMissing(kShredderLog); // The log is switched on elsewhere.
    WriteDefaultIfMissing(kSpecialGuiOption);
    LSInitializeComponent();
    DoListAndLabelShredder();
    OrderTabs();
    DoSetEnable();
}

void GUIDlgSchredder::LSInitializeComponent()
{
    SetTitle(XLS_GLOBAL_WIPE);
    AddHeaderTools();
    // A page that cannot shrink to a small screen scrolls, so that the run's controls below stay in view.
    auto* scrPage = New<QScrollArea>("scrPage");
    scrPage->setWidget(tabWipe);
    scrPage->setWidgetResizable(true);
    scrPage->setFrameShape(QFrame::NoFrame);
    scrPage->setFocusPolicy(Qt::NoFocus);
    SetContent(Row({tvFunc, {scrPage, 1}}), Row({{pnlGauge, 1}, chkShutdown, chkCloseSchredder, btnWipe}));
    SetStartSize(170, 38);

    const int line = fontMetrics().height();
    // Narrower only where the screen is small: the page is what needs the room.
    tvFunc->setMinimumWidth(9 * line);
    tvFunc->setMaximumWidth(14 * line);
    tvFunc->setIndentation(16);
    tvFunc->setIconSize({22, 22});
    tvFunc->setRootIsDecorated(false);
    tvFunc->setItemsExpandable(false);
    tvFunc->onSelect = [this] {
        if (const Page* page = tvFunc->Selected<Page>())
            Select(*page);
    };

    chkCloseSchredder->setChecked(Read(kCloseShredder));
    chkCloseSchredder->hide();
    chkShutdown->hide();
    OnClick(btnWipe, [this] { StartRun(*Front().Traits().action, false); });
    pnlGauge->onCancel = [this] { Cancel(); };
    pnlGauge->onPause = [this](bool paused) { m_prop.m_wipeControl.bPause = paused; };
    tmrHanging.setObjectName("tmrHanging");
    tmrHanging.setSingleShot(true);
    connect(&tmrHanging, &QTimer::timeout, this, [this] { EndHangingRun(); });
}

void GUIDlgSchredder::AddHeaderTools()
{
    QToolButton* tbbtnUpdate = NewToolButton("tbbtnUpdate", WithoutMnemonic(XLS_BTN_UPDATEVIEW), "view-refresh");
    tbbtnUpdate->setShortcut(Qt::Key_F5);
    OnClick(tbbtnUpdate, [this] { Update(); });
    QToolButton* tbbtnRunAsAdmin = NewRunAsAdminButton([this] { CallAsAdmin(); }, AdminProgram());

    QToolButton* menu =
        NewSuiteMenu(m_pLSOwner, {.helpTopic = kHelpTopic, .webLinksBit = TLSUserConfig::kShowShredderWebLinks});
    QAction* tbbtnChkUpdate = NewAction("tbbtnChkUpdate", XLS_BTN_CHECKUPDATE, "system-software-update", menu);
    tbbtnChkUpdate->setVisible(!m_prop.m_bPortable && m_UserConfig.bOnlineUpdate);
    if (const std::string missing = WhyNoUpdateCheck(m_UserConfig); !missing.empty())
        SetNotAvailable(tbbtnChkUpdate, missing);
    OnClick(tbbtnChkUpdate, [this] { Job([this](JobReport&) { return m_prop.DoCheckForNewVersion(true, false); }); });
    menu->menu()->addAction(tbbtnChkUpdate);

    pnlTools = NewPanel("pnlTools", Row({tbbtnRunAsAdmin, tbbtnUpdate, menu}), Margins::None);
    pnlInfoHeader->AddTool(pnlTools);
}

void GUIDlgSchredder::DoListAndLabelShredder()
{
    Item* group = nullptr;
    for (const Page page : VisiblePages(*m_pLSOwner, m_UserConfig)) {
        const PageTraits& traits = TraitsOf(page);
        tabWipe->addWidget(m_pages[page] = traits.make(*this, traits).release());
        Item& node = traits.parent ? group->Add({traits.title}, traits.icon)
                                   : *(group = &tvFunc->Add({traits.title}, traits.icon));
        const QSignalBlocker quiet(tvFunc);
        node.SetTag(page).setSizeHint(0, {0, fontMetrics().height() * 7 / 4});
    }
    tvFunc->expandAll();
    m_progressPage = static_cast<ProgressPage*>(PageOf(Page::Progress));
    for (const auto& [id, page] : m_pages)
        page->OnBuilt();
}

void GUIDlgSchredder::OrderTabs()
{
    const QWidget* const areas[] = {tvFunc, tabWipe, pnlInfoButton, pnlInfoHeader};
    std::array<std::vector<QWidget*>, std::size(areas)> inArea;
    for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        const auto* area = std::ranges::find_if(
            areas, [&](const QWidget* area) { return widget == area || area->isAncestorOf(widget); });
        if (widget->focusPolicy() & Qt::TabFocus && area != std::end(areas))
            inArea[area - std::begin(areas)].push_back(widget);
    }
    QWidget* previous = nullptr;
    for (const std::vector<QWidget*>& widgets : inArea)
        for (QWidget* widget : widgets) {
            if (previous)
                setTabOrder(previous, widget);
            previous = widget;
        }
}

ShredderPage* GUIDlgSchredder::PageOf(Page page) const
{
    const auto found = m_pages.find(page);
    return found == m_pages.end() ? nullptr : found->second;
}

void GUIDlgSchredder::OnShown()
{
    BorrowOwnerWindows(true);
    TKorvexDyn::DYN_DoWaitClose(m_pLSOwner);
    const bool started = Operation("DoStartUp", [this] { return DoStartUp(), true; });
    if (!TLSError::StdErrorMsg(m_pLSOwner, started, XLS_ERR_SHREDDER_NOT_STARTED))
        Close();
}

void GUIDlgSchredder::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel) && IsBusy())
        return event->accept();
    Form::keyPressEvent(event);
}

void GUIDlgSchredder::DoStartUp()
{
    PlaceSelectedPaths();
    const Page start = StartPage();
    Select(PageOf(start) ? start : m_pages.begin()->first);
    m_bOnStartUp = false;
    DoSetEnable();
}

void GUIDlgSchredder::PlaceSelectedPaths()
{
    std::vector<std::string> paths;
    for (const tag_TLSLngFil& file : m_request.selFiles) {
        if (IsWhole(file))
            paths.emplace_back(file.szText);
        else
            TLSError::StdErrorMsg(m_pLSOwner, FailSystem(m_pLSOwner, FieldText(file.szText), ENAMETOOLONG),
                                  XLS_ERR_PATH_REFUSED);
    }
    auto* page =
        static_cast<FileListPage*>(PageOf(IsDuplicateSearch(m_request.dwOption) ? Page::DupeFiles : Page::WipeFiles));
    page->AddPaths(paths);
    if (m_request.dwOption == kShredderDuplicatesByName)
        page->ChooseVariant(DupeFilesPage::kByName);
}

Page GUIDlgSchredder::StartPage() const
{
    const Page listOrFirst = m_request.selFiles.empty() ? Page::Overview : Page::WipeFiles;
    const auto withDrives = [this](Page page) { return m_request.drives.empty() ? Page::Overview : page; };
    switch (m_request.dwOption) {
    case kShredderFiles:
    case kShredderOverview:
        return listOrFirst;
    case kShredderTracks:
        return Page::Internet;
    case kShredderDrives:
        return PageOf(Page::Drives) ? Page::Drives : listOrFirst;
    case kShredderTemp:
    case kShredderTempCleaning:
        return Page::Temp;
    case kShredderFreeSpace:
    case kShredderDriveCleaning:
        return withDrives(Page::FreeSpace);
    case kShredderDestroyDrives:
        return withDrives(Page::DestroyDrive);
    case kShredderBackground:
        return Page::Background;
    case kShredderDuplicatesByContent:
    case kShredderDuplicatesByName:
        return Page::DupeFiles;
    case kShredderComplete:
        return Page::Complete;
    case kShredderFreeBAT:
        return Page::FreeBAT;
    default:
        return Page::Overview;
    }
}

void GUIDlgSchredder::Select(Page page)
{
    DoSaveTabToReg();
    ShowPage(page);
    DoReadTabFromReg(Front());
    if (!IsClosed())
        Front().OnEntered();
}

void GUIDlgSchredder::ShowPage(Page page)
{
    const QSignalBlocker quiet(tvFunc);
    tvFunc->Select(tvFunc->Find([&](const Item& node) { return *node.Tag<Page>() == page; }));
    // Only the page in front counts for the size, so that a wide page elsewhere does not push this one's end out of
    // view, where its lines would be cut without a sign.
    for (const auto& [id, any] : m_pages)
        any->setSizePolicy(any == PageOf(page) ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                           any == PageOf(page) ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    tabWipe->setCurrentWidget(PageOf(page));
    if (page != Page::Progress)
        m_formerPage = page;
    Front().Refresh();
}

void GUIDlgSchredder::Update()
{
    DoSaveTabToReg();
    Front().Invalidate();
    DoReadTabFromReg(Front());
}

bool GUIDlgSchredder::DoReadTabFromReg(ShredderPage& page)
{
    if (&page != m_progressPage) // There the boxes stay as the run's page has left them.
        ShowBoxesOf(page.Traits());
    return Job([&](JobReport& report) {
        const bool read = Operation("DoReadTabFromReg", [&] { return page.Read(report); });
        page.Refresh();
        return read;
    });
}

bool GUIDlgSchredder::DoSaveTabToReg()
{
    return m_bOnStartUp || Operation("DoSaveTabToReg", [this] {
               const bool saved = Front().Save();
               if (saved)
                   Write(kCloseShredder, chkCloseSchredder->isChecked());
               DoSetLSNotifyEvent(NotifyEvent::kSettingsSaved, false);
               return saved;
           });
}

void GUIDlgSchredder::ShowBoxesOf(const PageTraits& page)
{
    using enum ShutdownBox;
    chkCloseSchredder->setVisible(page.closeBox);
    // A box that can only fail would end every run in a dead countdown, and close the window over its results.
    const ShutdownBox shutdown = TLSTools::CanShutDown() ? page.shutdownBox : Hidden;
    const bool usersOwn = chkShutdown->isChecked() && !m_bShutdownForced;
    m_bShutdownForced = shutdown == Forced;
    chkShutdown->setChecked(m_bShutdownForced || (shutdown == Offered && usersOwn));
    chkShutdown->setVisible(shutdown != Hidden);
}

void GUIDlgSchredder::RefreshFrame()
{
    const auto action = Front().Traits().action;
    const ShredderPage* run = action ? PageOf(RunOf(*action).page) : nullptr;
    btnWipe->setVisible(run && !IsBusy());
    btnWipe->setEnabled(run && !m_bOnStartUp && run->CanRun());
    btnWipe->setText(Qs(ActionCaption(action)));
    btnWipe->setIcon(Icon(action == Run::ScanDrives ? "edit-find" : "edit-delete-shred"));
    if (!IsBusy())
        pnlGauge->ShowIdle(Front().StatusText());
}

void GUIDlgSchredder::DoSetEnable()
{
    const bool usable = !IsBusy() && !m_bOnStartUp;
    if (!usable && tvFunc->isEnabled())
        m_focusBeforeJob = focusWidget();
    tvFunc->setEnabled(usable);
    pnlTools->setEnabled(usable);
    chkShutdown->setEnabled(usable && !m_bShutdownForced);
    for (const auto& [id, page] : m_pages)
        page->setEnabled(usable || page == m_progressPage);
    m_progressPage->Refresh();
    if (usable)
        (m_focusBeforeJob && m_focusBeforeJob->isVisible() ? m_focusBeforeJob.data() : tvFunc)->setFocus();
}

const char* GUIDlgSchredder::AdminProgram() const
{
    return TLSSystem::Is64() && !m_prop.m_bPortable ? "QEXPWipeX64.exe" : "QEXPWipe.exe";
}

bool GUIDlgSchredder::CanCallAsAdmin() const
{
    return CanRunAsAdmin(AdminProgram());
}

void GUIDlgSchredder::CallAsAdmin()
{
    Arguments arguments;
    for (const tag_TLSLngFil& file : m_request.selFiles)
        if (IsWhole(file) && file.szText[0] == '/')
            arguments.emplace_back(file.szText);
    if (!arguments.empty())
        arguments.emplace_back(RestartSwitch(m_request.dwOption));

    if (TLSError::StdErrorMsg(m_pLSOwner, TKorvexReg::DoCallAsAdmin(m_pLSOwner, AdminProgram(), arguments),
                              XLS_ERR_SHREDDER_RESTART))
        Close();
}

bool GUIDlgSchredder::OnClosing()
{
    for (const auto& [id, page] : m_pages)
        page->OnWindowClosing();
    DoSaveTabToReg();
    TLSError::StdBootAskMsg(m_pLSOwner, m_pLSOwner->bRebootNeeded);
    return true;
}

} // namespace QEXPGUI
