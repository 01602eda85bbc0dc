// An input is the open part of a safe, a zero, and the plain text of its sealed part, which is sealed here.

#include "runtime/key_files/key_file.h"
#include "suite/safes.h"
#include "support/known_key.h"

#include <sstream>

namespace fuzz {
namespace {

using namespace TKeyMgmt;
using runtime::KeyFile;

// Puts a new lock and sealed part into the file at path, whose open part may be anything. It gives
// false as soon as one step fails, for instance when the open part does not load.
bool MakeSafe(TLSOwner* owner, const fs::path& path, std::string_view plain)
{
    auto file = KeyFile::Load(owner, path);
    return file && file->SetLock(KnownKey(), KnownCredentials()) && file->WriteSealed(KnownKey(), plain) &&
           file->Save();
}

/// From the file, not from memory.
bool Open(TLSOwner* owner, const fs::path& path, TQEXSafeCred& cred)
{
    // The reset comes before the password is set, so that a key left from an earlier safe cannot
    // stand in for reading this file.
    ResetSafeKeyCache();
    SetSafeKeyCache(Secret(kPassword));
    return ZEZGetSafeSessionKey(owner, path, cred);
}

/// Those that can be read.
std::vector<SafeEntry> EntriesOf(TLSOwner* owner, const TQEXSafeCred& cred)
{
    std::vector<SafeEntry> entries;
    const auto groups = GetAllUserFromSafeKeyFile(owner, cred.File());
    // The list of groups has to be there, since value() throws without one. A group whose
    // applications cannot be listed, or an entry that cannot be read, is only left out.
    for (const std::string& group : groups.value())
        if (const auto statuses = GetAllApplicationsFromSafeKeyFile(owner, cred, group))
            for (const TLSSingleSignOnStatus& status : *statuses)
                if (const auto entry = ZEZGetLogonSafe(owner, cred, status))
                    entries.push_back(*entry);
    return entries;
}

bool AddEntry(TLSOwner* owner, const TQEXSafeCred& cred, std::string_view group, std::string_view name)
{
    TQEXLogonSAFE entry{.status = NewSafeStatus(owner, group, name).value()};
    entry.status.dwUserState = SSOState::Locked;
    CopyText(entry.account.szUserName, "alice");
    CopyText(entry.account.szPassword, "secret");
    CopyText(entry.extra.szNote, "Two\nlines");
    TLSSingleSignOnINI application;
    application.iTabs = -1;
    application.byOther3368[0] = 1;
    return ZEZAddSafeApplication(owner, cred, entry, &application);
}

} // namespace

std::vector<std::string> Prepare(TLSOwner* owner)
{
    const fs::path path = Store("seed.xml", "");
    TQEXSafeCred cred;
    // "Mail" stands in two groups, so the seed has entries that only their group tells apart.
    Require(MakeSafe(owner, path, "") && Open(owner, path, cred) && AddEntry(owner, cred, "Home", "Bank") &&
                AddEntry(owner, cred, "Home", "Mail") && AddEntry(owner, cred, "Work", "Mail"),
            "a safe can be made");

    const KeyFile file = KeyFile::Load(owner, path).value();
    // The plain text has to be read first, because the lock and the sealed part are then taken out
    // of the tree. MakeSafe gives each input new ones, so the seed needs neither. The tree is
    // printed, not saved, and seed.xml stays whole.
    const Secret plain = file.ReadSealed(KnownKey()).value();
    file.Root().remove_child("lock");
    file.Root().remove_child("sealed");
    std::ostringstream seed;
    file.Root().print(seed, "", pugi::format_raw);
    seed << '\0' << plain.View();
    // The second seed has nothing before its zero: an empty open part, like the empty file from
    // which this safe was made.
    return {seed.str(), '\0' + std::string(plain.View())};
}

void TryInput(TLSOwner* owner, std::string_view input)
{
    const auto [openPart, plain] = SplitAtZero(input);
    const fs::path path = Store("input.xml", openPart);
    TQEXSafeCred cred;
    if (!MakeSafe(owner, path, plain) || !Open(owner, path, cred))
        return;
    ZEZLoadSafeConfig(owner, path);
    const std::vector<SafeEntry> entries = EntriesOf(owner, cred);

    // The entries were read before this change. Opening the safe again and comparing them shows
    // that writing one account loses or alters none of the others.
    if (ZEZAddSafeAccount(owner, cred, "Added")) {
        Require(Open(owner, path, cred) && SafeAccountExists(owner, path, "Added"), "what was saved is read back");
        for (const SafeEntry& entry : entries) {
            const auto kept = ZEZGetLogonSafe(owner, cred, entry.status);
            Require(kept && IsSameSafeEntry(*kept, entry), "saving keeps every entry");
        }
    }
    if (!entries.empty()) {
        const TLSSingleSignOnStatus target = NewSafeStatus(owner, "Added", "Moved").value();
        ZEZCopySafeApplication(owner, cred, entries.front().status, target, Existing::Keep, true);
        // Results are ignored here, since names from an input may be refused. With a single entry,
        // front() and back() are the same one, which is then copied, renamed and removed in turn.
        ZEZRenameSafeAccount(owner, cred, entries.back().status.szUser, "Renamed");
        ZEZRmvSafeAccount(owner, cred, "Renamed");
    }
}

} // namespace fuzz
