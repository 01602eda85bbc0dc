/*
 * Opens the encryption assistant for files, or the window with the results of a verification. The
 * subcommand and the switches lead to the same Assistant, which differs only in the option it
 * passes on. The error record on the owner's handle refines what the dialogs return.
 */
#include "command.h"

#include "qexpgui/encryption.h"

namespace qexp {
namespace {

// The option is a template parameter, so that each variant is a plain function whose address fits
// Command::run.
template <CryptJuxOption option>
Outcome Assistant(CommandLine& line)
{
    const auto files = line.TakePaths();
    for (const tag_TLSLngFil& file : files)
        if (!fs::exists(file.szText))
            throw Misuse(Format("there is no file %s", file.szText));
    bool abort = false;
    const bool ran =
        LSDoInputCryptJux(nullptr, nullptr, files.data(), static_cast<DWORD>(files.size()), option, &abort);
    const auto error = GetLSOwnerHandle()->errHandler.Get();
    // abort alone does not prove a cancellation: with an error record other than kCancelled the
    // outcome is Failed, with no record it is Cancelled.
    return abort && error && error->dwCode != TLSErrorRecord::kCancelled ? Outcome::Failed : OutcomeOf(ran, abort);
}

Outcome Encrypt(CommandLine& line)
{
    // Given both flags, --password stays behind and TakePaths refuses it.
    if (line.TakeFlag("--certificates"))
        return Assistant<kCryptJuxHybrid>(line);
    return line.TakeFlag("--password") ? Assistant<kCryptJuxSymmetric>(line) : Assistant<kCryptJuxDefault>(line);
}

Outcome SignatureResults(CommandLine& line)
{
    Arguments rest = line.TakeRest();
    const auto count = rest.size() == 2 ? ParseNumber(rest[1]) : std::nullopt;
    if (!count || *count < 0)
        throw Misuse("a result file and the number of its entries are needed");
    std::string marker = kSigInfoFileMarker;
    // The third entry is the count itself, not an address: COUNT 3 becomes the pointer value 3 and
    // must not be dereferenced. The other two point into marker and rest, which have to outlive
    // the call.
    TLSList list{marker.data(), rest[0].data(), reinterpret_cast<void*>(*count)};
    bool abort = false;
    const bool ran = LSDoShowSigInfo(nullptr, nullptr, &list, &abort);
    return OutcomeOf(ran && !GetLSOwnerHandle()->errHandler.Get(), abort);
}

const Commands kCommands{
    {"encrypt", "[--password|--certificates] [FILE...]", "Encrypt or sign files, or decrypt and verify them", Encrypt},
    {"/ASSISTENT", "[FILE...]", "The encryption assistant", Assistant<kCryptJuxDefault>},
    {"/HYBRIDASSISTENT", "[FILE...]", "The same, set to certificates", Assistant<kCryptJuxHybrid>},
    {"/SYMMASSISTENT", "[FILE...]", "The same, set to a password", Assistant<kCryptJuxSymmetric>},
    {kSigInfoFileMarker, "FILE.xml COUNT", "Show the results of a verification", SignatureResults},
};

} // namespace
} // namespace qexp
