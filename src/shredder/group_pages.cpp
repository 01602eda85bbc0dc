#include "shredder/group_pages.h"

#include "look/suite_links.h"
#include "qexpgui/settings.h"
#include "shredder/background_page.h"
#include "suite/drives.h"
#include "suite/installation.h"
#include "suite/loader.h"
#include "suite/modules.h"
#include "suite/settings/shredder.h"
#include "suite/texts/common.h"
#include "suite/texts/maintenance.h"
#include "suite/texts/shredder.h"

#include <QScrollArea>

namespace QEXPGUI {
namespace {

/// The settings window has no such page of its own, and so starts on the first of the others.
constexpr DWORD kShredderSettings = 0x1000;
constexpr DWORD kExtendedSettings =
    kShredderSettings | SettingsGroup::kExplorerMenu | SettingsGroup::kAdministration | SettingsGroup::kGeneral;

} // namespace

QLayout* EntryPage::NewEntries(Page group, const char* RunEntry::*name)
{
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    for (const RunEntry& entry : RunEntries())
        if (const Page page = RunOf(entry.run).page; TraitsOf(page).parent == group && m_frame.PageOf(page))
            AddEntry(*grid, entry, entry.*name);
    grid->setRowStretch(grid->rowCount(), 1);
    return grid;
}

void EntryPage::AddEntry(QGridLayout& grid, const RunEntry& entry, const std::string& name)
{
    const WipeRun& run = RunOf(entry.run);
    const PageTraits& page = TraitsOf(run.page);
    const std::string title = entry.variantText ? Format("%s %s", page.title, entry.variantText) : page.title;
    // btnPlayWipeFiles goes with pbWipeFiles and lblWipeFiles, btnSubWipeFiles with pbSubWipeFiles.
    const std::string stem = name.substr(std::strlen(name.starts_with("btnPlay") ? "btnPlay" : "btn"));

    QLabel* picture = NewPicture(("pb" + stem).c_str(), page.icon, 22);
    picture->setAccessibleName(Qs(title));
    OnClick(picture, [this, &entry] { Open(entry, true); });
    QLabel* link = NewLabel(("lbl" + stem).c_str(), title);
    link->setForegroundRole(QPalette::Link);
    OnClick(link, [this, &entry] { Open(entry, false); });

    QToolButton* play = NewIconButton(name.c_str(), Format(XLS_TXT_START_RUN, title), "media-playback-start");
    OnClick(play, [this, &entry] { Play(entry, false); });
    QToolButton* playFast = NewIconButton((name + "Fast").c_str(),
                                          Format("%s (fast)", Format(XLS_TXT_START_RUN, title)), "media-seek-forward");
    OnClick(playFast, [this, &entry] { Play(entry, true); });

    const int row = grid.rowCount();
    for (int column = 0; QWidget * control : std::initializer_list<QWidget*>{picture, link, play, playFast})
        grid.addWidget(control, row, column++, Qt::AlignLeft);
    m_entries.push_back({m_frame.PageOf(run.page), run.hasFastMode, play, playFast});
}

void EntryPage::Open(const RunEntry& entry, bool byPicture)
{
    const Page id = RunOf(entry.run).page;
    ShredderPage& page = *m_frame.PageOf(id);
    page.ChooseVariant(entry.variant);
    if (byPicture)
        page.OnPictureClick();
    m_frame.Select(id);
}

void EntryPage::Play(const RunEntry& entry, bool bFastMode)
{
    m_frame.PageOf(RunOf(entry.run).page)->ChooseVariant(entry.variant);
    if (Work([this](JobReport& report) { return Read(report); }))
        m_frame.StartRun(entry.run, bFastMode);
}

bool EntryPage::Read(JobReport& report)
{
    for (const Buttons& entry : m_entries)
        if (!report.Aborted())
            entry.page->Read(report);
    return !report.Aborted();
}

void EntryPage::Invalidate()
{
    for (const Buttons& entry : m_entries)
        entry.page->Invalidate();
}

void EntryPage::UpdateButtons()
{
    for (const auto& [page, hasFastMode, play, playFast] : m_entries) {
        play->setEnabled(page->CanRun());
        playFast->setEnabled(page->CanRun());
        playFast->setVisible(hasFastMode && page->Level() > 0);
    }
}

GroupPage::GroupPage(ShredderFrame& frame, const PageTraits& traits)
    : EntryPage(frame, traits), m_group(*GroupOf(traits.page))
{
    m_slider->onChange = [this](int level) {
        m_prop.Write(*m_group.level, level);
        Refresh();
    };
}

void GroupPage::OnBuilt()
{
    QGroupBox* functions =
        NewGroup("grpFunctions", XLS_TXT_WIPE_FUNCTIONS, NewEntries(m_group.page, &RunEntry::subButton));
    QGroupBox* level = NewGroup("grpLevel", XLS_TXT_WIPE_THOROUGHNESS,
                                Column({NewParagraph("lblAllgemeinLevel", XLS_INFO_ALLGEMEINWIPELEVEL), m_slider}));
    SetContent(nullptr, Column({level, functions, Stretch}));
}

bool GroupPage::Read(JobReport& report)
{
    m_slider->SetLevel(Level());
    return EntryPage::Read(report);
}

void OverviewPage::OnBuilt()
{
    auto* area = New<QScrollArea>("pnlOverview");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(NewPanel("pnlOverviewGroups", NewPanels(), Margins::None));
    SetContent(NewTools(), Row({area}));
}

BackgroundPage* OverviewPage::Background() const
{
    return static_cast<BackgroundPage*>(m_frame.PageOf(Page::Background));
}

QLayout* OverviewPage::NewPanels()
{
    std::vector<QWidget*> panels;
    if (m_frame.PageOf(Page::Complete))
        panels.push_back(
            NewGroup("pnlOverviewComplete", XLS_TXT_WIPE_COMPLETE, NewEntries(Page::Overview, &RunEntry::playButton)));
    for (const Page group : {Page::Files, Page::Drives, Page::Temp, Page::Internet})
        if (m_frame.PageOf(group))
            panels.push_back(NewGroup(GroupOf(group)->overviewPanel, TraitsOf(group).title,
                                      NewEntries(group, &RunEntry::playButton)));
    if (BackgroundPage* background = Background())
        panels.push_back(background->NewOverviewPanel());

    // Two by two, or all one below the other where there is no room for two side by side, as wide as the page.
    for (QWidget* panel : panels)
        panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QBoxLayout* column = Column({});
    for (std::size_t index = 0; index < panels.size(); index += 2) {
        QBoxLayout* pair = Row({{panels[index], 1}});
        pair->addWidget(index + 1 < panels.size() ? panels[index + 1] : new QWidget, 1);
        column->addWidget(NewFoldingRow(Format("pnlOverviewRow%d", index / 2 + 1).c_str(), pair));
    }
    column->addStretch(1);
    return column;
}

QWidget* OverviewPage::NewTools()
{
    const auto showInMenu = [this](bool shown) {
        return [=, this] {
            m_prop.Write(kShowShredder, shown);
            Refresh();
        };
    };
    const auto thenReload = [this](Handler action) {
        return [=, this] { Work([&](JobReport& report) { return action(), Read(report); }); };
    };
    tbExplorerPlugInActive =
        NewTool("tbExplorerPlugInActive", XLS_BTN_ACTICATE_EXP_PLUGIN, "list-add", showInMenu(true));
    tbExplorerPlugInInactive =
        NewTool("tbExplorerPlugInInactive", XLS_BTN_DEACTICATE_EXP_PLUGIN, "list-remove", showInMenu(false));
    QToolButton* tbExtendedSettings =
        NewTool("tbExtendedSettings", XLS_BTN_SHREDDER_SETTINGS, "configure", thenReload([this] {
                    TKorvexDyn::DYN_DoInputCryptProp(m_pLSOwner, kExtendedSettings, kShredderSettings,
                                                     SettingsAction::kNone, false);
                }));
    tbUSBInstall = NewTool("tbUSBInstall", XLS_BTN_USBSTICK_INSTALL, "drive-removable-media-usb",
                           thenReload([this] { m_prop.DoUSBInstallOrRemove(true); }));
    QBoxLayout* tools =
        Row({tbExplorerPlugInActive, tbExplorerPlugInInactive, tbExtendedSettings, tbUSBInstall, Stretch});
    if (BackgroundPage* background = Background())
        tools->insertWidget(tools->indexOf(tbExtendedSettings), background->NewOverviewSwitch());
    return NewStrip(tools);
}

void OverviewPage::UpdateButtons()
{
    EntryPage::UpdateButtons();
    if (BackgroundPage* background = Background())
        background->Refresh();
    // The shredder's entry lives in the file manager's menu only through the suite's plug-in: without it, the
    // switch would change a setting that nothing reads, and its caption would claim a menu entry that is not there.
    if (!TKorvexReg::IsCryptOleActive()) {
        tbExplorerPlugInActive->show();
        tbExplorerPlugInInactive->hide();
        SetNotAvailable(tbExplorerPlugInActive, XLS_TXT_NO_FILE_MANAGER_PLUGIN);
    } else {
        const bool inMenu = m_prop.Read(kShowShredder);
        tbExplorerPlugInActive->setVisible(!inMenu);
        tbExplorerPlugInInactive->setVisible(inMenu);
    }
    UpdateUSBButton();
}

void OverviewPage::UpdateUSBButton()
{
    const bool installed = TKorvexReg::IsQEXUSBVersion(m_pLSOwner);
    tbUSBInstall->setText(Qs(installed            ? XLS_BTN_CLIENTUSB_REMOVE
                             : m_prop.m_bPortable ? XLS_BTN_CLIENTUSB_INSTALL
                                                  : XLS_BTN_USBSTICK_INSTALL));
    tbUSBInstall->setEnabled(!m_prop.m_UserConfig.bNoUsbInstallation && (m_prop.m_bPortable || TLSTools::IsUSBStick()));
    if (m_prop.m_bPortable && !installed)
        SetNotAvailable(tbUSBInstall, XLS_WHY_NO_CLIENT_INSTALL);
}

ExecuteAsAdminPage::ExecuteAsAdminPage(ShredderFrame& frame, const PageTraits& traits) : ShredderPage(frame, traits)
{
    QLabel* lblNotAvailable = NewParagraph("lblNotAvailable", Format(XLS_TIP_NOT_AVAILABLE, XLS_TIP_NO_ELEVATION));
    lblNotAvailable->setHidden(m_frame.CanCallAsAdmin());
    SetContent(nullptr, Column({lblNotAvailable, Stretch}), XLS_TXT_EXTENDEDVIEW_HINT);
}

void ExecuteAsAdminPage::OnEntered()
{
    // Where nothing can take over, the page says so instead of offering a restart that can only fail.
    if (m_frame.CanCallAsAdmin())
        m_frame.CallAsAdmin();
}

} // namespace QEXPGUI
