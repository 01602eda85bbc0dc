/*
 * Asks for a password, has a new one chosen, or generates one. The handlers differ only in the
 * dialog, which they pass to Ask as a lambda; Ask owns the buffer, and the password leaves the
 * process through standard output only on --print.
 */
#include "command.h"

#include "suite/secret.h"

namespace qexp {
namespace {

struct Buffer {
    // Zero-filled, so the text is an empty string until a dialog writes to it.
    char text[257] = {};
};

/// Runs a dialog that fills a password buffer.
template <class Dialog>
Outcome Ask(bool print, Dialog dialog)
{
    // Has to live until PrintIfWanted returns, which reads the text from it.
    Wiped<Buffer> password;
    bool abort = false;
    const bool ok = dialog(password.text, DWORD{sizeof password.text}, &abort);
    return PrintIfWanted(print, OutcomeOf(ok, abort), password.text);
}

Outcome Password(CommandLine& line)
{
    const std::string name = line.TakeValue("--for").value_or("");
    const bool print = line.TakeFlag("--print");
    line.ExpectEnd();
    // Capturing by reference is enough, since Ask calls the lambda before it returns.
    return Ask(print, [&](char* password, DWORD size, bool* abort) {
        return LSDoInputPassword(nullptr, nullptr, password, size, abort, name.c_str(), nullptr, nullptr, false);
    });
}

Outcome NewPassword(CommandLine& line)
{
    const std::string name = line.TakeValue("--for").value_or("");
    const bool print = line.TakeFlag("--print");
    line.ExpectEnd();
    return Ask(print, [&](char* password, DWORD size, bool* abort) {
        return LSDoInputPasswordChange(nullptr, nullptr, password, size, abort, name.c_str(), nullptr, nullptr, false,
                                       nullptr, nullptr);
    });
}

Outcome Generate(CommandLine& line)
{
    const bool print = line.TakeFlag("--print");
    line.ExpectEnd();
    return Ask(print, [](char* password, DWORD, bool* abort) {
        // abort is kept only if the dialog ran. A failure with abort set would otherwise come out
        // as Cancelled, and Run would print no error.
        const bool ran = LSDoInputKeyGenerator(nullptr, nullptr, password, abort);
        *abort &= ran;
        return ran;
    });
}

const Commands kCommands{
    {"password", "[--for NAME] [--print]", "Ask for a password", Password},
    {"new-password", "[--for NAME] [--print]", "Ask twice for a new password", NewPassword},
    {"generator", "[--print]", "Make a random password", Generate},
};

} // namespace
} // namespace qexp
