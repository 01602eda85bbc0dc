/*
 * Times opening a password safe and saving one edit in it, for 1,000 and 10,000 entries, against
 * budgets and against each other. MakeSafe writes a safe, and Measure then unlocks it into a tree,
 * changes one entry and writes it back. The password goes through the key cache of TKeyMgmt, which
 * has to be set before the safe is unlocked. All of the measuring runs on the widget thread,
 * because Measure builds widgets.
 */
#include "controller/gui_prop.h"
#include "controller/safe_entry_view.h"
#include "look/controls.h"
#include "measure.h"
#include "platform/widget_thread.h"
#include "runtime/key_files/key_file.h"
#include "suite/machine.h"

#include <QPlainTextEdit>

using namespace QEXPGUI;
using bench::Require;

namespace {

constexpr char kPassword[] = "a benchmark's password";
constexpr int kGroups = 10;

struct Times {
    double open = 0, save = 0;
};

void MakeSafe(TLSOwner* owner, const fs::path& file, int entries)
{
    // Gives the new file a random session key, locked with the password.
    const auto lock = [](runtime::KeyFile& keyFile) {
        return keyFile.SetLock(SessionKey::Random(Cipher::AesCbc), {.passwords = {Secret(kPassword)}});
    };
    Wiped<TQEXSafeCred> cred;
    TKeyMgmt::SetSafeKeyCache(Secret(kPassword));
    Require(runtime::KeyFile::Change(owner, file, lock) && TKeyMgmt::ZEZGetSafeSessionKey(owner, file, cred),
            "new safe");
    // The write status stays on across the loop, and the call that turns it off reports on the
    // writing, so entries are added to the cache without a check of the file each time.
    TKeyMgmt::SetSafeXMLCacheWriteStatus(owner, true, file);
    for (int number = 0; number < entries; ++number) {
        SafeEntry entry;
        // Entries go round the groups: number 23 becomes "Entry 23" in "Group 3".
        entry.status =
            *TKeyMgmt::NewSafeStatus(owner, Format("Group %d", number % kGroups), Format("Entry %d", number));
        CopyText(entry.status.szExecute, Format("https://example.org/%d/login", number));
        CopyText(entry.account.szUserName, Format("user%d@example.org", number));
        CopyText(entry.account.szPassword, ToHex(RandomBytes(10).View()));
        Require(TKeyMgmt::ZEZAddSafeApplication(owner, cred, entry), "new entry");
    }
    Require(TKeyMgmt::SetSafeXMLCacheWriteStatus(owner, false, file), "writing");
}

Times Measure(TLSOwner* owner, int entries)
{
    const fs::path file = TKorvexReg::ZEZGetKorvexUserPath() / Format("%d.xml", entries);
    MakeSafe(owner, file, entries);
    const auto lock = runtime::KeyFile::Load(owner, file)->Lock();
    const Secret password(kPassword);
    // Opens the same lock once by itself, to learn what the key derivation costs. That share is
    // later taken off the opening time: 0.9 s with 0.1 s of derivation counts as 0.8 s.
    const double derivation = bench::Seconds([&] { Require(lock->Open(owner, {&password, 1}).has_value(), "key"); });

    TGUIProp prop(owner);
    Wiped<TQEXSafeCred> cred;
    std::string group;
    TreeView tree("tree", "");
    tree.show();
    Times times;
    TKeyMgmt::SetSafeKeyCache(password);
    times.open = bench::Seconds([&] {
        Require(prop.DoUnlockKeySafe(file, cred) && prop.DoListKeySafe(group, cred, tree, false), "opening");
        // Paints at once instead of leaving it to the event loop, so that drawing is part of the
        // time.
        tree.repaint();
    });
    times.open -= derivation;
    // The groups are items too: 1,000 entries give 1,010. This holds from ten entries up, since
    // fewer would not fill all ten groups.
    Require(std::ssize(tree.AllItems()) == entries + kGroups, "all entries listed");

    QLineEdit user, secret, program;
    QPlainTextEdit note;
    ListView list("list", "");
    SafeEntryView editor{&user, &secret, &program, &note, &list};
    Item& node = *tree.At(0)->Children().front();
    Require(prop.DoShowCurSafeItem(cred, node, editor), "showing");
    // Gives the save below a real change to write.
    secret.setText("changed");
    times.save = bench::Seconds(
        [&] { Require(prop.DoSaveCurSafeItem(cred, node, editor) && prop.DoWriteKeySafeCache(), "saving"); });
    return times;
}

} // namespace

int main()
{
    // Stretching the password is not what is measured, and its jitter would drown the small safe.
    TLSOwner owner;
    Require(TLSFile::WriteFile(&owner, SuiteHome() / "machine.ini", "[machine]\nscrypt_cost = 10\n", Existing::Keep),
            "a fresh home");
    Require(EnsureApplication(&owner), "a display");
    owner.bSystemContext = true; // The safe window draws progress itself; here none is shown.
    Times small, large;
    OnWidgetThread([&] {
        Measure(&owner, 10); // Loads the icons and the fonts.
        small = Measure(&owner, 1'000);
        large = Measure(&owner, 10'000);
    });
    bool met = bench::Report("Opening a safe of 10,000 entries", large.open, "budget", 1, 1);
    met &= bench::Report("Saving an edit in it", large.save, "budget", 0.2, 1);
    // Ten times the entries may take 13 times as long, which leaves some room above linear growth
    // but rules out quadratic growth.
    met &= bench::Report("Opening 10,000 entries", large.open, "1,000 entries", small.open, 13);
    met &= bench::Report("Saving among 10,000 entries", large.save, "1,000 entries", small.save, 13);
    return met ? 0 : 1;
}
