#pragma once

#include "look/form.h"
#include "platform/item_view.h"

namespace QEXPGUI {

/// Lets the user pick one entry of a list, and picks the selected one itself when its countdown ends.
class GUIDlgListview : public Form {
public:
    struct Request {
        std::span<const tag_TLSLngFil> entries;
        std::string preselected;
        DWORD timeOut = 0; ///< In seconds; 0 waits for the user.
        bool mayRemember = false;
        bool* pbCancel = nullptr; ///< The caller may set this from any thread.
        const char* pAltInfo = nullptr;
        const char* pOkCaption = nullptr;
        const char* pCancelCaption = nullptr;
        const char* pListViewCaption = nullptr;
    };

    GUIDlgListview(TLSOwner* pLSOwner, const Request& request);

    /// Empty after a cancel.
    const std::optional<std::string>& Selection() const { return m_selection; }
    DWORD SecondsLeft() const { return m_secondsLeft; }
    bool AskAgain() const { return chkbShowNext->isChecked(); }

private:
    void Fill(const Request& request);
    void Tick();
    void ShowCountDown();
    void StopCountDown();
    void Activate(const std::string& entry);
    void Accept();
    void OnShown() override { tmrTimeOut.Start(); }
    void OnClosed() override { tmrTimeOut.Stop(); }

    bool* const m_pbCancel;
    DWORD m_secondsLeft;
    std::optional<std::string> m_selection;

    ListView* const lvInfo = new ListView("lvInfo", XLS_TXT_SEL);
    QLabel* const lblTimer = NewLabel("lblTimer");
    QCheckBox* const chkbShowNext = NewCheckBox("chkbShowNext", XLS_TXT_SHOWNEXT);
    QPushButton* const btnOk;
    Timer tmrTimeOut{1s, [this] { Tick(); }};
};

} // namespace QEXPGUI
