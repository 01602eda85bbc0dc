#pragma once

#include "look/sso_editor.h"
#include "safe/window/safe_page.h"

namespace QEXPGUI {

/// The applications of the default safe's single sign-on configuration.
class ApplicationsPage : public SafePage {
public:
    explicit ApplicationsPage(SafeFrame& frame);

    bool Read() override;
    bool Save() override;

private:
    /// Learning works through the control service, where that is installed.
    void ShowLearning();
    bool ToggleAutoLearning();

    SSOApplicationEditor* const m_editor;
    QToolButton* const tbSSOAutolearning;
    QToolButton* const tbSSORmvNewApp;
    fs::path m_listedSafe;
};

} // namespace QEXPGUI
