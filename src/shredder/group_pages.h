#pragma once

#include "look/level_slider.h"
#include "platform/widget_thread.h"
#include "shredder/page.h"

// The pages that lead to others.

namespace QEXPGUI {

class BackgroundPage;

/// A page with entries for runs: each has a picture and a link to the run's page, and buttons that start it.
class EntryPage : public ShredderPage {
public:
    using ShredderPage::ShredderPage;

    bool Read(JobReport& report) override;
    void Invalidate() override;

protected:
    /// The entries of the visible pages below `group`; `name` picks the names of their buttons.
    QLayout* NewEntries(Page group, const char* RunEntry::*name);
    void UpdateButtons() override;

private:
    struct Buttons {
        ShredderPage* page;
        bool hasFastMode;
        QToolButton* play;
        QToolButton* playFast;
    };

    void AddEntry(QGridLayout& grid, const RunEntry& entry, const std::string& name);
    void Open(const RunEntry& entry, bool byPicture);
    void Play(const RunEntry& entry, bool bFastMode);

    std::vector<Buttons> m_entries;
};

/// The wipe level of a group, and the entries of its runs.
class GroupPage : public EntryPage {
public:
    GroupPage(ShredderFrame& frame, const PageTraits& traits);

    void OnBuilt() override;
    bool Read(JobReport& report) override;

private:
    const GroupTraits& m_group;
    LevelSlider* const m_slider = new LevelSlider(m_group.slider, m_group.levelInfo);
};

/// The entries of all runs, and the switches of the shredder as a whole.
class OverviewPage : public EntryPage {
public:
    using EntryPage::EntryPage;

    void OnBuilt() override;
    void OnEntered() override { tmrInsertUSB.Start(); }

private:
    /// Null when the user may not see that page.
    BackgroundPage* Background() const;
    QWidget* NewTools();
    QLayout* NewPanels();
    void UpdateButtons() override;
    void UpdateUSBButton();

    QToolButton* tbExplorerPlugInActive = nullptr;
    QToolButton* tbExplorerPlugInInactive = nullptr;
    QToolButton* tbUSBInstall = nullptr;
    Timer tmrInsertUSB{100ms, [this] { isVisible() ? UpdateUSBButton() : tmrInsertUSB.Stop(); }};
};

/// Coming here starts the shredder anew as an administrator.
class ExecuteAsAdminPage : public ShredderPage {
public:
    ExecuteAsAdminPage(ShredderFrame& frame, const PageTraits& traits);

    void OnEntered() override;
};

} // namespace QEXPGUI
