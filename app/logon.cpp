/*
 * Covers logging on, reading keys and making tokens. The dialog handlers keep secrets in a Wiped
 * account and print one only on --print, through PrintIfWanted. NewToken opens no dialog of its
 * own: it settles folder, kind and certificate first, and writes only when they fit together.
 */
#include "command.h"

#include "qexpgui/logon.h"
#include "suite/drives.h"
#include "suite/logon_accounts.h"

#include <algorithm>
#include <cstdio>

namespace qexp {
namespace {

// What the user enters stays in these local buffers; only the outcome leaves the function.
Outcome LogonData(CommandLine& line)
{
    line.ExpectEnd();
    Wiped<TLSGinaAccount> account;
    char alias[65] = {}, group[256] = {};
    bool abort = false, created = false;
    const bool ok =
        LSDoInputLogon(nullptr, nullptr, account.szUserName, sizeof account.szUserName, account.szPassword,
                       sizeof account.szPassword, account.szDomain, sizeof account.szDomain, alias, sizeof alias, group,
                       sizeof group, &abort, false, true, true, true, true, nullptr, nullptr, &created);
    return OutcomeOf(ok, abort);
}

Outcome Logon(CommandLine& line)
{
    constexpr std::pair<const char*, LogonOption> flags[] = {
        {"--create", LS_OPT_CREATE_ACCOUNT},   {"--test", LS_OPT_TEST_ACCOUNT}, {"--recovery", LS_OPT_SHOW_VAVURAVU},
        {"--unlock", LS_OPT_LOCKCLIENT_LOGON}, {"--boot", LS_OPT_BOOT_LOGON},   {"--station", LS_OPT_NORMAL_LOGON}};
    // Stops at the first match in the order of the table, not of the command line, and takes out
    // that flag alone. With "--test --create" it takes --create, and ExpectEnd then refuses
    // --test.
    const auto flag = std::ranges::find_if(flags, [&](const auto& entry) { return line.TakeFlag(entry.first); });
    // Looked for only when no flag was found, so --accounts beside a flag is left over and refused
    // too.
    const auto given = flag == std::end(flags) ? line.TakeValue("--accounts") : std::nullopt;
    line.ExpectEnd();

    // A std::string rather than a path, because the dialog wants a writable char pointer. It is
    // empty without --accounts.
    std::string keyFile = given ? fs::absolute(*given) : fs::path();
    const DWORD option = flag != std::end(flags) ? flag->second : given ? LS_OPT_LIST_ACCOUNTS : LS_OPT_SESSION_LOGON;
    bool abort = false;
    const bool ok = LSDoInputZEZLogon(nullptr, nullptr, option, &abort, keyFile.data());

    // Whatever logs nobody on counts as aborted, even a good test. The error record tells more.
    const auto error = GetLSOwnerHandle()->errHandler.Get();
    // abort is therefore not read. No record and ok gives Done; a record with kCancelled gives
    // Cancelled; another record gives Failed, even if ok is true.
    return OutcomeOf(ok && !error, error && error->dwCode == TLSErrorRecord::kCancelled);
}

Outcome CardKey(CommandLine& line)
{
    // Taken before the flags, so that in "--for --new" the second word is the name and does not
    // switch bNew on.
    const std::string name = line.TakeValue("--for").value_or("");
    const bool bNew = line.TakeFlag("--new"), print = line.TakeFlag("--print");
    line.ExpectEnd();
    Wiped<TLSGinaAccount> key;
    bool abort = false;
    const bool ok =
        LSDoInputSmartCard(nullptr, nullptr, key.szPassword, sizeof key.szPassword, bNew, &abort, name.c_str());
    return PrintIfWanted(print, OutcomeOf(ok, abort), key.szPassword);
}

Outcome Credential(CommandLine& line)
{
    const std::string name = line.TakeValue("--for").value_or("");
    const bool bNew = line.TakeFlag("--new"), print = line.TakeFlag("--print");
    // The dialog gets the address of kind and may change it, so the value is read again
    // afterwards. With both flags, --certificate is left over and refused.
    DWORD kind = line.TakeFlag("--token")         ? kCredentialToken
                 : line.TakeFlag("--certificate") ? kCredentialCertificate
                                                  : kCredentialPassword;
    line.ExpectEnd();
    Wiped<TLSGinaAccount> key;
    bool abort = false;
    const bool ok = LSDoInputCredProvider(nullptr, nullptr, key.szPassword, sizeof key.szPassword, &kind, bNew, &abort,
                                          name.c_str(), nullptr, nullptr, false, nullptr, nullptr);
    // For a certificate, abort together with ok still counts as Done. For the other kinds abort
    // means Cancelled.
    return PrintIfWanted(print, OutcomeOf(ok, abort && !(ok && kind == kCredentialCertificate)), key.szPassword);
}

/// A drive of machine.ini, or else a reader, which comes into being with its first token.
fs::path TokenFolder(const std::string& place, const std::optional<Drive>& drive)
{
    // A fixed drive is refused even though it is known.
    if (drive && drive->kind != DriveKind::Removable && drive->kind != DriveKind::CdRom)
        throw Misuse(Format("%s is neither removable nor a CD", place));
    // The colon test keeps a mistyped drive such as "X:" from being taken for the name of a new
    // reader.
    if (!drive && (!IsPlainFileName(place) || place.ends_with(':')))
        throw Misuse(Format("%s is neither a drive nor the name of a reader", place));
    return drive ? drive->folder : ReaderFolder(place);
}

Outcome NewToken(CommandLine& line)
{
    TLSOwner* owner = GetLSOwnerHandle();
    const auto subject = line.TakeValue("--certificate"), keyword = line.TakeValue("--kind");
    const Arguments places = line.TakeRest();
    if (places.size() > 1)
        throw Misuse("a token goes into one reader or drive");
    const std::string place = places.empty() ? "Reader 1" : places.front();
    // Only a place that ends in a colon is looked up as a drive; "Reader 1" goes straight to the
    // readers.
    const auto drive = place.ends_with(':') ? FindDrive(place) : std::nullopt;
    const fs::path folder = TokenFolder(place, drive);

    // The kind when --kind is missing: "new-token" alone gives chip, a CD drive gives cd, a
    // removable one usb. --certificate goes before the place.
    const char* usual = subject ? "certificate" : !drive ? "chip" : drive->kind == DriveKind::CdRom ? "cd" : "usb";
    const auto kind = std::ranges::find(CardTypes(), keyword.value_or(usual), &CardTypeInfo::keyword);
    // The certificate kind and --certificate require each other, so "--kind usb --certificate X"
    // is refused, and so is the certificate kind without a subject.
    if (kind == CardTypes().end() || (kind->type == CardType::Certificate) != subject.has_value())
        throw Misuse("the kinds are chip, memory, usb, cd, acos, mifare, desfire, nto1 and nto2, or --certificate");

    TLSCryptCert wanted;
    CopyText(wanted.szSubject, subject.value_or(""));
    const auto certificate = subject ? FindCertificate(owner, wanted) : std::nullopt;
    // Checked before CreateToken, so a missing certificate or private key leaves no token behind.
    if (subject && !(certificate && certificate->IsPVKCert()))
        return OutcomeOf(Fail(owner, Format("You have no certificate \"%s\" with a private key.", *subject)));
    // The order matters: the certificate goes into the folder of a token that has to exist
    // already.
    if (!CreateToken(owner, folder, kind->type) || (certificate && !PutCertificateOnCard(owner, folder, *certificate)))
        return Outcome::Failed;
    std::puts((folder / kTokenFileName).c_str());
    return Outcome::Done;
}

const Commands kCommands{
    {"logon", "[--create|--test|--recovery|--unlock|--boot|--station|--accounts FILE]", "Log on with a token", Logon},
    {"new-token", "[--kind KIND|--certificate SUBJECT] [READER|DRIVE:]", "Make a token and plug it in", NewToken},
    {"card-key", "[--new] [--for NAME] [--print]", "Read the key of a token", CardKey},
    {"credential", "[--new] [--token|--certificate] [--for NAME] [--print]", "Ask for a password, token or certificate",
     Credential},
    {"logon-data", "", "Ask for logon data, or create a user", LogonData},
};

} // namespace
} // namespace qexp
