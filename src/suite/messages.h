#pragma once

#include "suite/owner.h"

// Messages and questions to the user. None of them changes the owner's recorded error.

namespace suite {

/// The user option that remembers "do not show this again". Without a name the message is always shown.
struct Remember {
    std::string_view section;
    std::string_view name;
};

struct Question {
    std::string title; ///< Empty: the program's name.
    std::string text;
    // Captions in place of the standard ones. A cancel caption adds that third button.
    std::string yes;
    std::string no;
    std::string cancel;
    Remember remember;
};

/// Whether the recorded error is that of `FailCancelled`.
bool WasCancelled(const TLSOwner* owner);

namespace TLSError {

/// Shows `text` with the recorded error when `ok` is false, unless the user had cancelled. Returns `ok`.
bool StdErrorMsg(TLSOwner* owner, bool ok, std::string_view text, bool aborted = false);
void StdHinweisMsg(TLSOwner* owner, std::string_view text, Remember remember = {});
/// True for yes. With `pbCancel` the question offers cancel, and tells there whether that was the answer.
/// A question that cannot be shown, as for a silent owner, is never answered with yes unless that is remembered.
bool StdAskMsg(TLSOwner* owner, const Question& question, bool* pbCancel = nullptr);
/// True when the user wants to go on.
bool StdWarningMsg(TLSOwner* owner, std::string_view text, Remember remember = {});
/// When a restart is `needed`, says so. The suite cannot restart this system, so it asks nothing that it could not do.
void StdBootAskMsg(TLSOwner* owner, bool needed);

} // namespace TLSError

} // namespace suite
