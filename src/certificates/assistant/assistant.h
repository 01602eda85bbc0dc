#pragma once

#include "certificates/assistant/operation_pages.h"
#include "certificates/assistant/recipient_page.h"
#include "certificates/assistant/result_pages.h"

#include <QProgressBar>
#include <QStackedWidget>

namespace QEXPGUI {

/// The encryption assistant. It collects the choices, and hands them to the crypt engine as one operation.
class GUIDlgCryptJux : public Form {
public:
    /// `*pbAbort` stays true unless an operation has succeeded.
    GUIDlgCryptJux(TLSOwner* pLSOwner, std::span<const tag_TLSLngFil> files, DWORD dwOption, bool* pbAbort);

private:
    struct Step {
        QWidget* page;
        const char* title;
        const char* info;
    };

    void LSInitializeComponent();
    void AddTools();

    void Refresh(const TLSStringList& pending = {});
    void OnFilesChanged();
    /// Brings steps, buttons and summary in line with the choices.
    void Update();
    /// The nearest step in use before (-1) or after (+1) the current one.
    const Step* Neighbour(int direction) const;
    void Go(int direction);
    void FocusStep();

    std::optional<CryptPlan> Plan() const;
    bool InUse(const QWidget* page) const;
    /// Empty, with the reason recorded, when the choices name no target.
    std::optional<fs::path> Target(CryptPlan plan) const;
    std::optional<int> WipeLevel() const;
    void Execute();
    bool CallEngine(CryptPlan plan, const fs::path& target);
    void RestartAsAdmin();

    void OnShown() override;
    void OnBusyEnd() override;
    void OnCloseWhileBusy() override;
    void OnMsgApp(const Message& message) override;

    TLSStringList m_selection;
    const DWORD m_dwOption;
    bool* const m_pbAbort;
    FileGroup m_group;
    bool m_deletionSeen = false;
    bool m_removalBegun = false;
    std::optional<Gauge> m_gaugeOfOtherThread;

    FilePage* const tsStep1 = new FilePage(m_pLSOwner);
    ProtectPage* const tsStep2 = new ProtectPage(*this, m_dwOption);
    UnprotectPage* const tsStep2b = new UnprotectPage;
    RecipientPage* const tsStep3 = new RecipientPage(*this);
    TargetPage* const tsStep4 = new TargetPage(*this);
    SourcePage* const tsStep5 = new SourcePage(*this);
    std::vector<Step> m_steps;

    QStackedWidget* const m_pages = New<QStackedWidget>("tcWizard");
    QLabel* const lblSummary = NewElidedLabel("lblSummary");
    QLabel* const lblSourceWarning = NewLabel("lblSourceWarning");
    QProgressBar* const pbProgress = New<QProgressBar>("pbProgress");
    QPushButton* const btnBack;
    QPushButton* const btnForward;
    QPushButton* const btnExecute;
};

} // namespace QEXPGUI
