#include "shredder/background_page.h"

#include "suite/background.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/programs.h"
#include "suite/settings/shredder_drives.h"
#include "suite/texts/shredder_drives.h"

namespace QEXPGUI {
namespace {

constexpr int kMinutes[] = {10, 20, 30, 40, 50, 60, 90, 120, 150, 180, 210, 240, 300, 360, 420, 480, 540, 600};
constexpr int kDays[] = {1, 2, 3, 4, 5, 6, 7};

struct IntervalRow {
    const char* box;
    const char* label;
    const char* what;
    const NumberSetting& setting;
    bool TLSUserConfig::*allowed = nullptr;
    std::span<const int> choices = kMinutes;
    const char* unit = XLS_TXT_MINUTES;
};

constexpr IntervalRow kRows[] = {
    {"cmbBackGroundTemp", "lblBackGroundTempFiles", XLS_TXT_WIPE_TEMPFILES_LONG, kBackgroundTemp,
     &TLSUserConfig::bWipeTemp},
    {"cmbBackGroundInternet", "lblBackGroundInternet", XLS_TXT_WIPE_INTERNET_LONG, kBackgroundInternet,
     &TLSUserConfig::bWipeTracks},
    {"cmbBackGroundHistory", "lblBackGroundWindowshistory", XLS_TXT_WIPE_WINDOWS_LONG, kBackgroundDesktop,
     &TLSUserConfig::bWipeTracks},
    {"cmbBackGroundRBin", "lblBackGroundRBin", XLS_TXT_WIPE_RECYCLEBIN, kBackgroundRecycleBin},
    {"cmbBackGroundDrive", "lblBackGroundDrives", XLS_TXT_WIPE_DRIVES_LONG, kBackgroundDrives,
     &TLSUserConfig::bWipeDrives, kDays, XLS_TXT_DAYS},
};

bool IsRunning()
{
    return TLSSystem::LSFindWindow(kWipeBackground);
}

/// Why the program cannot be started, or stopped, here. Empty where it can.
std::string Unavailable(bool start)
{
    if (!TKorvexReg::IsCTRLServiceInstalled())
        return XLS_TXT_NO_CONTROL_SERVICE;
    return start && !IsSuiteProgramInstalled(kWipeBackground.FileName()) ? XLS_TXT_NO_BACKGROUND_PROGRAM : "";
}

/// The button does `caption`, which is to start the program or to stop it.
void Offer(QToolButton& button, const char* caption, bool start, bool wanted)
{
    if (const std::string why = Unavailable(start); !why.empty())
        return SetNotAvailable(&button, why);
    button.setEnabled(wanted);
    button.setToolTip(Qs(WithoutMnemonic(caption)));
}

} // namespace

BackgroundPage::BackgroundPage(ShredderFrame& frame, const PageTraits& traits)
    : ShredderPage(frame, traits), chkIgnoreOpenBrowser(NewCheckBox("chkIgnoreOpenBrowser", XLS_CHK_IGNOREOPENBROWSER))
{
    QToolButton* start = Track(NewTool("toolStripWipeBackgroundStart", XLS_BTN_WIPEBACKGROUND_START,
                                       "media-playback-start", [this] { StartOrStop(true); }),
                               [](QToolButton& button, bool running) {
                                   button.setVisible(!running);
                                   Offer(button, XLS_BTN_WIPEBACKGROUND_START, true, true);
                               });
    QToolButton* stop = Track(NewTool("toolStripWipeBackgroundStop", XLS_BTN_WIPEBACKGROUND_STOP, "media-playback-stop",
                                      [this] { StartOrStop(false); }),
                              [](QToolButton& button, bool running) {
                                  button.setVisible(running);
                                  Offer(button, XLS_BTN_WIPEBACKGROUND_STOP, false, true);
                              });
    QToolButton* defaults =
        NewTool("toolStripWipeBackgroundDefault", XLS_BTN_DEFAULT, "edit-undo", [this] { RestoreDefaults(); });
    SetContent(nullptr, Column({NewParagraph("lblInfoWipeBackground", XLS_TXT_WIPEBACKGROUND_INFO), NewIntervals(),
                                chkIgnoreOpenBrowser, Stretch, NewStrip(Row({defaults, Stretch, start, stop}))}));
    tmrWipeBackground.Start();
}

QLayout* BackgroundPage::NewIntervals()
{
    auto* grid = new QGridLayout;
    grid->setColumnStretch(2, 1);
    for (int line = 0; const IntervalRow& row : kRows) {
        auto* box = New<QComboBox>(row.box);
        box->setAccessibleName(Qs(row.what));
        box->addItem(Qs(Format("%d (OFF)", 0)), 0);
        for (const int choice : row.choices)
            box->addItem(QString::number(choice), choice);
        box->setEnabled(!row.allowed || m_prop.m_UserConfig.*row.allowed);
        m_intervals.push_back({box, &row.setting});

        grid->addWidget(NewLabel(Format("lblAll%d", line + 1).c_str(), XLS_TXT_ALL), line, 0);
        grid->addWidget(box, line, 1);
        grid->addWidget(NewLabel(row.label, Format("%s %s", row.unit, row.what)), line++, 2);
    }
    return grid;
}

QWidget* BackgroundPage::NewOverviewPanel()
{
    const Handler open = [this] { m_frame.Select(Page::Background); };
    QLabel* picture = NewPicture("pbBackground", Traits().icon, 22);
    picture->setAccessibleName(Qs(Title()));
    QLabel* link = NewLabel("lblMainBackground", Title());
    link->setForegroundRole(QPalette::Link);
    OnClick(picture, open);
    OnClick(link, open);

    QToolButton* play =
        Track(NewIconButton("btnPlayWipeBackground", XLS_BTN_WIPEBACKGROUND_START, "media-playback-start"),
              [](QToolButton& button, bool running) { Offer(button, XLS_BTN_WIPEBACKGROUND_START, true, !running); });
    QToolButton* stop =
        Track(NewIconButton("btnStopWipeBackground", XLS_BTN_WIPEBACKGROUND_STOP, "media-playback-stop"),
              [](QToolButton& button, bool running) { Offer(button, XLS_BTN_WIPEBACKGROUND_STOP, false, running); });
    OnClick(play, [this] { StartOrStop(true); });
    OnClick(stop, [this] { StartOrStop(false); });
    return NewGroup("pnlOverviewBackground", Title(), Column({Row({picture, link, Stretch, play, stop}), Stretch}));
}

QToolButton* BackgroundPage::NewOverviewSwitch()
{
    return Track(NewTool("tbStartBackground", {}, Traits().icon, [this] { StartOrStop(!IsRunning()); }),
                 [](QToolButton& button, bool running) {
                     const char* caption = running ? XLS_BTN_WIPEBACKGROUND_STOP : XLS_BTN_WIPEBACKGROUND_START;
                     button.setText(Qs(WithoutMnemonic(caption)));
                     Offer(button, caption, !running, true);
                 });
}

QToolButton* BackgroundPage::Track(QToolButton* button, std::function<void(QToolButton&, bool running)> show)
{
    m_stateViews.push_back([=](bool running) { show(*button, running); });
    return button;
}

void BackgroundPage::UpdateButtons()
{
    const bool running = IsRunning();
    for (const auto& show : m_stateViews)
        show(running);
}

bool BackgroundPage::Read(JobReport&)
{
    chkIgnoreOpenBrowser->setChecked(!m_prop.Read(kBackgroundClosesBrowser));
    // A switched-off function still shows what the background program has been told, rather than "off".
    for (const auto& [box, setting] : m_intervals)
        box->setCurrentIndex(std::max(0, box->findText(QString::number(m_prop.Read(*setting)), Qt::MatchContains)));
    return true;
}

bool BackgroundPage::Save()
{
    return m_prop.Write(kBackgroundClosesBrowser, !chkIgnoreOpenBrowser->isChecked()) &&
           std::ranges::all_of(m_intervals, [this](const Interval& interval) {
               return !interval.box->isEnabled() ||
                      m_prop.Write(*interval.setting, interval.box->currentData().toInt());
           });
}

void BackgroundPage::RestoreDefaults()
{
    chkIgnoreOpenBrowser->setChecked(true);
    for (const auto& [box, setting] : m_intervals)
        if (box->isEnabled())
            box->setCurrentIndex(box->findData(setting->fallback));
    m_frame.Update();
}

void BackgroundPage::StartOrStop(bool start)
{
    m_frame.Update(); // The program reads the settings when it starts.
    Work([&](JobReport&) {
        if (start == IsRunning())
            return true;
        // The buttons are disabled then, but the program may have come or gone since they were last looked at.
        if (const std::string why = Unavailable(start); !why.empty())
            return TLSError::StdErrorMsg(m_pLSOwner, Fail(m_pLSOwner, Format(XLS_TIP_NOT_AVAILABLE, why)),
                                         kWipeBackground.failureText);
        return m_prop.DoStartStopBackground(kWipeBackground, false, start);
    });
}

} // namespace QEXPGUI
