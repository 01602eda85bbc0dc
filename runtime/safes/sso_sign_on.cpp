#include "suite/programs.h"
#include "suite/sso.h"
#include "suite/texts/sso.h"

#include <unistd.h>

#include <iomanip>
#include <sstream>

namespace suite {
namespace {

Arguments WordsOf(std::string_view commandLine)
{
    std::istringstream stream{std::string(commandLine)};
    Arguments words;
    for (std::string word; stream >> std::quoted(word, '"', '\0');)
        words.push_back(word);
    return words;
}

bool IsProgram(const fs::path& path)
{
    return TLSFile::FileExists(path) && access(path.c_str(), X_OK) == 0;
}

} // namespace

bool TKeyMgmt::StartAndManageSSOJobs(TLSOwner* owner, std::string_view programOrAddress)
{
    const std::string target(Trimmed(programOrAddress));
    const Arguments words = WordsOf(target);
    if (words.empty())
        return Fail(owner, XLS_ERR_ENTRY_WITHOUT_TARGET);
    if (ToLower(target).starts_with("www."))
        return TShellAPI::ShellCmd(owner, "https://" + target);
    if (target.starts_with('/') && IsProgram(target))
        return TLSTools::StartProcess(owner, {target});

    const bool isAddress = words.front().find(':') < words.front().find('/');
    const bool isDocument = target.starts_with('/') && access(target.c_str(), F_OK) == 0;
    return isAddress || isDocument ? TShellAPI::ShellCmd(owner, target) : TLSTools::StartProcess(owner, words);
}

std::optional<TLSSingleSignOnINI> TKeyMgmt::ZEZDoGetNewSSOApplication(TLSOwner* owner)
{
    FailNotAvailable(owner, XLS_TXT_PICKING_FOREIGN_WINDOW);
    return std::nullopt;
}

bool TKeyMgmt::ZEZSendSingleSignOnWnd(TLSOwner* owner, const TLSSingleSignOnINI&)
{
    return FailNotAvailable(owner, XLS_TXT_TYPING_INTO_FOREIGN_WINDOW);
}

} // namespace suite
