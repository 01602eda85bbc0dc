#pragma once

#include "look/form.h"
#include "platform/item_view.h"
#include "qexpgui/shredder.h"
#include "shredder/gauge_panel.h"
#include "shredder/page.h"

#include <QStackedWidget>

namespace QEXPGUI {

class ProgressPage;

/// The shredder: a tree of functions, the page of the selected one, and the gauge of whatever runs.
class GUIDlgSchredder : public Form, private ShredderFrame {
public:
    using Request = ShredderRequest;

    GUIDlgSchredder(TLSOwner* pLSOwner, Request request);

private:
    // What the pages may ask of the window.
    TGUIProp& Controller() override { return m_prop; }
    const Request& Launched() const override { return m_request; }
    ShredderPage* PageOf(Page page) const override;
    void Select(Page page) override;
    void ShowPage(Page page) override;
    void Update() override;
    void SelectFormerPage() override { Select(m_formerPage); }
    void RefreshFrame() override;
    bool Job(const std::function<bool(JobReport&)>& work) override;
    /// A gauge that a worker thread of the suite has opened keeps the window busy as well.
    bool IsBusy() const override { return Form::IsBusy() || m_bGaugeOpen; }
    void StartRun(Run run, bool bFastMode) override;
    void CallAsAdmin() override;
    /// The shredder's own program, which takes over with other rights.
    const char* AdminProgram() const;
    bool CanCallAsAdmin() const override;

    void LSInitializeComponent();
    void AddHeaderTools();
    void DoListAndLabelShredder();
    /// The keyboard goes from the functions to the page, then to the run's controls, and last to the title bar.
    void OrderTabs();
    void PlaceSelectedPaths();
    Page StartPage() const;
    void DoStartUp();

    ShredderPage& Front() const { return *static_cast<ShredderPage*>(tabWipe->currentWidget()); }
    bool DoReadTabFromReg(ShredderPage& page);
    bool DoSaveTabToReg();
    void ShowBoxesOf(const PageTraits& page);
    void DoSetEnable();

    void OnBusyStart() override;
    void OnBusyEnd() override;
    void ResetWishes();
    bool ExecuteRun(const WipeRun& run, RunContext& context);
    bool ClosesAfter(const WipeRun& run) const;
    void Cancel();
    void EndHangingRun();
    void OnLSGaugeInt(const TLSUpdateData& record);

    void OnShown() override;
    /// Escape closes only a window that runs nothing: a key pressed in passing must not cancel a run and lose its
    /// results. The close buttons of the window and of the desktop still cancel it, and close once it has ended.
    void keyPressEvent(QKeyEvent* event) override;
    void OnCloseWhileBusy() override { Cancel(); }
    bool OnClosing() override;
    void OnEndSession() override { Close(); }
    void OnMsgApp(const Message& message) override;

    const Request m_request;
    const ScopedValue<std::atomic<bool>, bool> m_shredderOpen;
    TGUIProp m_prop;
    std::map<Page, ShredderPage*> m_pages;
    ProgressPage* m_progressPage = nullptr;
    Page m_formerPage = Page::Files;
    bool m_bOnStartUp = true;
    bool m_bShutdownForced = false;

    std::optional<JobReport> m_report;   ///< Of the job that runs.
    std::optional<Gauge> m_foreignGauge; ///< Opened by a worker thread of the suite.
    bool m_bGaugeOpen = false;
    QPointer<QWidget> m_focusBeforeJob;
    QTimer tmrHanging{this};

    TreeView* const tvFunc = new TreeView("tvFunc", XLS_GLOBAL_WIPE);
    QStackedWidget* const tabWipe = New<QStackedWidget>("tabWipe");
    GaugePanel* const pnlGauge = new GaugePanel;
    QFrame* pnlTools = nullptr;
    QPushButton* const btnWipe = NewButton("btnWipe", XLS_BTN_WIPE_NOW, "edit-delete-shred");
    QCheckBox* const chkShutdown = NewCheckBox("chkShutdown", XLS_CHK_SHUTDOWN_COMPUTER);
    QCheckBox* const chkCloseSchredder = NewCheckBox("chkCloseSchredder", XLS_CHK_CLOSE_SCHREDDER);
    const PageContainer m_pagesGoFirst{tabWipe};
};

} // namespace QEXPGUI
