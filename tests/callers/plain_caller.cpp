// A caller that knows the public headers and nothing of Qt. It prints what the library hands back.

#include "qexpgui/exports.h"
#include "qexpgui/progress.h"

#include <cstdio>
#include <string_view>
#include <thread>

namespace {

bool AskForLogonData()
{
    // Each buffer has one byte more than 64, 256, 32 or 64 characters, for the closing null.
    // Zeroed, they print as empty texts if the dialog fills nothing in.
    char user[65] = {}, password[257] = {}, domain[33] = {}, alias[65] = {};
    bool abort = false;
    const bool ok =
        LSDoInputLogon(nullptr, nullptr, user, sizeof user, password, sizeof password, domain, sizeof domain, alias,
                       sizeof alias, nullptr, 0, &abort, false, true, true, true, true, nullptr, nullptr, nullptr);
    std::printf("%s|%s|%s|%s\n", user, password, domain, alias);
    // Output to a pipe is held back until the buffer fills or the program ends, so without this a
    // reader would not see the first answer while the second dialog is open.
    std::fflush(stdout);
    return ok;
}

/// Reports from a worker until the user cancels, while this thread does nothing but wait.
bool WorkUntilCancelled()
{
    TfrmDlgProgress* progress = CreateFrmDlgProgressIFInstance(nullptr, nullptr);
    TLSUpdateData record;
    bool abort = false;
    progress->InitGauge(nullptr, nullptr, &record, true, kGaugeEncrypt, nullptr, &abort, nullptr, false, false);
    std::thread([&] {
        const TLSUpdateData step{.qwFileNumber = 5,
                                 .qwFileCount = 10,
                                 .szTarget = "/work/out/report.pdf.cr2",
                                 .szSource = "/work/report.pdf",
                                 .dwUpdateType = UpdateType::File};
        // Ends on any false from the library. Only the abort flag tells a cancel from a failure,
        // and it is read after the join, when the worker no longer writes it.
        while (progress->LSUpdate(&step, &abort))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }).join();
    // Has to come after the join, since the worker uses the object until then, and before it is
    // freed below.
    progress->InitGauge(nullptr, nullptr, &record, false, kGaugeEncrypt, nullptr, nullptr, nullptr, false, false);
    std::puts(abort ? "cancelled" : "failed");
    // Freeing stands on the left of the &&, so it happens even when nothing was cancelled.
    return FreeFrmDlgProgressIFInstance(progress) && abort;
}

/// Stays until its input ends, as a program that goes on after its dialogs.
void Stay()
{
    while (std::getchar() != EOF) {
    }
}

bool AskForPasswordsAndStay()
{
    char password[257] = {}, newPassword[257] = {};
    bool abort = false;
    // The second dialog opens only if the first call returned true.
    const bool ok =
        LSDoInputPassword(nullptr, nullptr, password, sizeof password, &abort, "", nullptr, nullptr, false) &&
        LSDoInputPasswordChange(nullptr, nullptr, newPassword, sizeof newPassword, &abort, "", nullptr, nullptr, false,
                                nullptr, nullptr);
    // Reached after a failure too, so the exit code arrives only once the input has ended.
    Stay();
    return ok;
}

bool GeneratePasswordAndStay()
{
    // No size is passed with this buffer, unlike in the other calls, so its length must not be
    // reduced without checking what the generator writes.
    char password[257] = {};
    bool abort = false;
    const bool ok = LSDoInputKeyGenerator(nullptr, nullptr, password, &abort);
    Stay();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "progress")
        return WorkUntilCancelled() ? 0 : 1;
    if (argc > 1 && std::string_view(argv[1]) == "passwords")
        return AskForPasswordsAndStay() ? 0 : 1;
    if (argc > 1 && std::string_view(argv[1]) == "generator")
        return GeneratePasswordAndStay() ? 0 : 1;
    // Asks twice to show that a second dialog works in the same process. A failure of the first
    // skips the second, and the exit code is 0 only if both succeed.
    return AskForLogonData() && AskForLogonData() ? 0 : 1;
}
