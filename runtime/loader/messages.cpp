#include "suite/messages.h"

#include "suite/loader.h"
#include "suite/scope.h"
#include "suite/texts/common.h"

bool suite::WasCancelled(const TLSOwner* owner)
{
    const auto error = owner->errHandler.Get();
    return error && error->dwCode == TLSErrorRecord::kCancelled;
}

namespace suite::TLSError {
namespace {

const char* OrNull(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

tag_TLSEvent Show(TLSOwner* owner, MessageKind kind, const Question& message)
{
    // Opening a window clears the recorded error, and the caller may still have to report it.
    const Finally keepError([owner, error = owner->errHandler.Get()] { owner->errHandler.Set(error); });

    TLSErrorInf record{.dwKind = kind};
    CopyText(record.szSection, message.remember.section);
    CopyText(record.szValueName, message.remember.name);
    const char* title = message.title.empty() ? XLS_PROGRAM_NAME : message.title.c_str();
    const bool asked = TKorvexDyn::DYN_DoInputErrorMsg(owner, title, OrNull(message.yes), OrNull(message.no),
                                                       OrNull(message.cancel), message.text.c_str(), &record);
    return asked ? record.dwResult : tag_TLSEvent::Cancel;
}

} // namespace

bool StdErrorMsg(TLSOwner* owner, bool ok, std::string_view text, bool aborted)
{
    if (ok || aborted || WasCancelled(owner))
        return ok;
    // The reason comes first: it is what the user can act on. The operation's own line follows, for a report.
    const std::string cause = ErrorText(owner);
    Show(owner, MessageKind::Error,
         {.text = cause.empty() || cause == text ? std::string(text) : Format("%s\n\n%s", cause, text)});
    return false;
}

void StdHinweisMsg(TLSOwner* owner, std::string_view text, Remember remember)
{
    Show(owner, MessageKind::Information, {.text = std::string(text), .remember = remember});
}

bool StdAskMsg(TLSOwner* owner, const Question& question, bool* pbCancel)
{
    const tag_TLSEvent answer =
        Show(owner, pbCancel ? MessageKind::QuestionWithCancel : MessageKind::Question, question);
    SetIfGiven(pbCancel, answer == tag_TLSEvent::Cancel);
    return answer == tag_TLSEvent::Yes;
}

bool StdWarningMsg(TLSOwner* owner, std::string_view text, Remember remember)
{
    return Show(owner, MessageKind::Notice,
                {.title = XLS_TXT_BZN_WARNING, .text = std::string(text), .remember = remember}) == tag_TLSEvent::Yes;
}

void StdBootAskMsg(TLSOwner* owner, bool needed)
{
    if (needed)
        StdHinweisMsg(owner, XLS_INFO_RESTART_YOURSELF);
}

} // namespace suite::TLSError
