// An input is the text of a key file. Bytes behind a zero take the place of its lock, past the base 64.

#include "runtime/key_files/key_file.h"
#include "support/known_key.h"

namespace fuzz {
namespace {

using runtime::KeyFile;

constexpr std::string_view kPlain = "The sealed part";

// Goes the way a password does: it opens the lock, and the key from it opens the sealed part. A
// missing lock, one that stays shut or an unreadable part all give nullopt.
std::optional<Secret> SealedPartOf(TLSOwner* owner, const KeyFile& file)
{
    const auto lock = file.Lock();
    const auto key = lock ? lock->Open(owner, KnownCredentials(lock->GetAlgorithm()).passwords) : std::nullopt;
    return key ? file.ReadSealed(*key) : std::nullopt;
}

} // namespace

std::vector<std::string> Prepare(TLSOwner* owner)
{
    std::vector<std::string> seeds;
    for (const Algorithm algorithm : AlgorithmsFor("ENC_ALG_FILE")) {
        if (algorithm.IsHybrid())
            continue;
        KeyFile file = KeyFile::Load(owner, Store("seed.imk", "")).value();
        file.SetParameter(kOpenExplorerParameter, "1");
        Require(file.SetLock(KnownKey(), KnownCredentials(algorithm)) && file.WriteSealed(KnownKey(), kPlain) &&
                    file.Save(),
                "a key file can be made");
        seeds.push_back(ContentOf(file.Path()));
        // The same text again, followed by a zero and the lock's raw bytes, so that changes reach
        // the lock without having to be valid base 64.
        seeds.push_back(seeds.back() + '\0' + file.Lock().value().Bytes());
    }
    return seeds;
}

void TryInput(TLSOwner* owner, std::string_view input)
{
    const auto [text, lock] = SplitAtZero(input);
    const fs::path path = Store("input.imk", text);
    TKeyMgmt::GetParaFromXML(path, kOpenExplorerParameter);
    auto file = KeyFile::Load(owner, path);
    if (!file)
        return;
    // This changes the lock in memory only; the file on disk keeps its old one until Save below.
    if (!lock.empty())
        file->Root().child("lock").text().set(runtime::ToBase64(lock).c_str());

    const auto plain = SealedPartOf(owner, *file);
    Require(!plain || plain->View() == kPlain, "no change to the sealed part goes unnoticed");
    // The new lock holds KnownKey(), with which Prepare sealed the part, so the part stays
    // readable without being written again.
    Require(!plain || file->SetLock(KnownKey(), KnownCredentials()), "a file that opens can get another password");
    file->SetParameter(kOpenReadOnlyParameter, "7");
    Require(file->Save(), "a file that was read can be saved");

    // A fresh object read from disk makes the checks below cover Save and Load, not just what
    // memory held.
    const auto saved = KeyFile::Load(owner, path);
    Require(saved && saved->Parameter(kOpenReadOnlyParameter) == "7", "what was saved is read back");
    Require(!plain || SealedPartOf(owner, *saved) == plain, "saving keeps the sealed part");
}

} // namespace fuzz
