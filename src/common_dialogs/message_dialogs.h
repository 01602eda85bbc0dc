#pragma once

#include "common_dialogs/message_view.h"
#include "common_dialogs/remembered_answer.h"
#include "look/form.h"

namespace QEXPGUI {

/// A message above a row of answers, one of which may be remembered.
class MessageForm : public Form {
protected:
    MessageForm(TLSOwner* pLSOwner, const char* className, std::string_view icon, std::string_view message,
                const RememberedAnswer& remembered);

    /// A button that gives this answer.
    QPushButton* NewAnswer(const char* name, std::string_view text, tag_TLSEvent answer);
    void Arrange(std::string_view title, std::string_view caption, QLayout* buttons);
    void OnClosed() override;

    tag_TLSEvent m_answer = tag_TLSEvent::Cancel;
    MessageView* const redtMsg;

private:
    const std::string_view m_icon;
    const RememberedAnswer m_remembered;
    QCheckBox* const chkbShowNext = NewCheckBox("chkbShowNext", XLS_TXT_SHOWNEXT);
};

/// The message box for errors, notices, questions and information.
class GUIErrorMsg : public MessageForm {
public:
    struct Request {
        std::string_view caption, message;
        /// In place of the standard captions; one for `close` also shows that button.
        std::string_view yes, no, close;
    };

    /// Only these kinds have a box.
    static bool Shows(MessageKind kind);

    GUIErrorMsg(TLSOwner* pLSOwner, const Request& request, const RememberedAnswer& remembered);

private:
    void Save();
    void OnShown() override;
    void OnClosed() override;

    const bool m_bToClipboard = m_pLSOwner->bMessageToClipboard;
};

/// The question that a long operation asks for each item.
class GUIYesNoAll : public MessageForm {
public:
    GUIYesNoAll(TLSOwner* pLSOwner, std::string_view caption, std::string_view message, bool* pbAbort,
                const RememberedAnswer& remembered);

    tag_TLSEvent AskYesNoAll() const { return m_answer; }

private:
    void OnClosed() override;

    bool* const m_pbAbort;
};

} // namespace QEXPGUI
