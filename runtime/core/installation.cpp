/*
 * Installs the suite on a removable drive and holds some process-wide helpers, among them a file
 * digest. DoUSBInstall asks for a drive, lets FillPortableHome build the complete home in a draft
 * folder there, and then moves the draft to its final name. The machine.ini written into that home
 * marks it as portable, and the start script points QEXP_HOME at it. Errors travel through the
 * owner, and the installation stops at the first failure.
 */
#include "suite/installation.h"

#include "runtime/registry/database.h"
#include "runtime/safes/account_store.h"
#include "suite/background.h"
#include "suite/drives.h"
#include "suite/folders.h"
#include "suite/locks.h"
#include "suite/messages.h"
#include "suite/programs.h"
#include "suite/removal.h"
#include "suite/scope.h"
#include "suite/settings/options.h"
#include "suite/shared_library.h"
#include "suite/texts/maintenance.h"

#include <openssl/evp.h>
#include <sys/stat.h>

namespace suite {
namespace {

constexpr char kPortableFolder[] = "QEXP";
constexpr char kStarter[] = "start-qexp";
// The script finds its own folder through readlink, so it works wherever the drive is mounted, and
// exec leaves no shell behind. The text must begin with #! at its first byte.
constexpr char kStarterScript[] = R"sh(#!/bin/sh
here=$(dirname "$(readlink -f "$0")")
QEXP_HOME=$here LD_LIBRARY_PATH=$here/lib exec "$here/bin/qexp" "$@"
)sh";

std::optional<Drive> AskForStick(TLSOwner* owner)
{
    // Set first, so that it stands when no drive qualifies. A drive that is offered clears it, and
    // a refusal puts the cancellation in its place.
    Fail(owner, XLS_ERR_NO_REMOVABLE_DRIVE);
    for (const Drive& drive : TLSFile::GetDrives()) {
        if (drive.kind != DriveKind::Removable || !TLSFile::DirExist(drive.folder))
            continue;
        ClearLSError(owner);
        const std::string name = Format("%s %s", DriveName(drive), drive.label);
        if (TLSError::StdAskMsg(owner, {.text = Format(XLS_ASK_USB_INSTALL, Trimmed(name), drive.folder.native())}))
            return drive;
        FailCancelled(owner);
    }
    return std::nullopt;
}

/// Copies the files below `source` that are `wanted`.
bool CopyFiles(TLSOwner* owner, const fs::path& source, const fs::path& target, bool subFolders,
               const std::function<bool(std::string_view name)>& wanted)
{
    TLSDirFile walker(owner, [&](const FileInfo& entry) {
        if (!wanted(entry.Name()) || !fs::is_regular_file(entry.path))
            return true;
        // The path relative to source is kept: source/a/b goes to target/a/b.
        const fs::path copy = target / fs::path(entry.path).lexically_relative(source);
        return TLSFile::CreateDir(owner, copy.parent_path()) && TLSFile::CpyFile(owner, entry.path, copy);
    });
    walker.bSubFolders = subFolders;
    return walker.CountFiles(source);
}

/// Makes `home` a suite's home that also holds the programs. Safes, drives and private keys stay on this computer.
bool FillPortableHome(TLSOwner* owner, const fs::path& home, const SettingsCallback& exportSettings)
{
    const fs::path libraries = SharedLibrary::OwnModule("libQEXPSuite.so").parent_path();
    const fs::path root = TKorvexReg::ZEZGetKorvexRootPath();
    const fs::path settings = SettingsBackupFile(home / root.filename());
    const auto isOwnLibrary = [](std::string_view name) {
        return ContainsNoCase(name, "qexp") && name.ends_with(".so");
    };
    const auto copyRegistry = [&](runtime::Database& registry) {
        // VACUUM INTO writes a consistent copy even while others use the database, which copying
        // the file might not. SQLite refuses a target that already has content, but the draft
        // folder starts out empty.
        registry.Run("VACUUM INTO ?1", {(home / "registry.db").native()});
    };

    // The root folder's own settings files may be other users'.
    const auto isNoBackup = [&](std::string_view name) { return name != settings.filename().native(); };
    if (!TLSFile::CreateDir(owner, home / "bin") || !TLSFile::CpyFile(owner, QexpProgram(), home / "bin/qexp") ||
        !CopyFiles(owner, libraries, home / "lib", false, isOwnLibrary) ||
        !CopyFiles(owner, root, home / root.filename(), true, isNoBackup) ||
        !TLSFile::WriteFile(owner, home / "machine.ini", "[machine]\nportable = yes\n") ||
        !TLSFile::WriteFile(owner, home / kStarter, kStarterScript))
        return false;
    chmod((home / kStarter).c_str(), 0700); // A stick's file system may have no such bit.
    // The root copy makes folders only for files it copies, so the settings folder may still be
    // missing here.
    return runtime::WithRegistry(owner, copyRegistry) && TLSFile::CreateDir(owner, settings.parent_path()) &&
           exportSettings(settings);
}

} // namespace

fs::path SettingsBackupFile(const fs::path& root)
{
    return root / "SETTINGS" / TLSTools::RmvSonderzeichenInFileName(TLSTools::GetUsrNam()) / "BACKUP_SETTINGS.XML";
}

int FLS_GETJUXVER()
{
    const std::vector<std::string> numbers = Split(QEXP_VERSION, '.');
    // Version 5.12 gives 512, so the second number has to stay below 100. A version without two
    // numbers throws.
    return std::stoi(numbers.at(0)) * 100 + std::stoi(numbers.at(1));
}

std::string WhyNoUpdateCheck(const TLSUserConfig& config)
{
    if (!config.bOnlineUpdate)
        return XLS_WHY_NO_ONLINE_UPDATE;
    return Machine::Current().updateAddress.empty() ? XLS_WHY_NO_UPDATE_ADDRESS : "";
}

namespace TKorvexReg {

bool DoUSBInstall(TLSOwner* owner, const SettingsCallback& exportSettings)
{
    const auto stick = AskForStick(owner);
    if (!stick)
        return false;
    const fs::path target = stick->folder / kPortableFolder;
    if (FileInfo::Of(target))
        return FailSystem(owner, target.native(), EEXIST); // It may hold safes by now.
    // Built on the drive itself under a random name, so a half-filled home does not show up under
    // the final name.
    const fs::path draft = stick->folder / Format(".~%s.tmp", ToHex(RandomBytes(8).View()));
    if (mkdir(draft.c_str(), 0700) != 0)
        return FailSystem(owner, stick->folder.native());
    // Runs on success too, when the draft has already been moved away. Its own owner keeps a
    // clean-up error from replacing the one the caller should see.
    const Finally removeDraft([&] {
        TLSOwner quiet;
        TLSTree::DoRemoveDirs(&quiet, draft);
    });
    if (!FillPortableHome(owner, draft, exportSettings) || !TLSFile::MovFile(owner, draft, target))
        return false;
    TLSError::StdHinweisMsg(owner, Format(XLS_INFO_USB_INSTALLED, (target / kStarter).native()));
    return true;
}

std::optional<fs::path> DoClientInstall(TLSOwner* owner, const SettingsCallback&)
{
    FailNotAvailable(owner, XLS_TXT_INSTALLING_FROM_STICK);
    return std::nullopt;
}

bool IsQEXUSBVersion(TLSOwner* owner)
{
    return ReadIfSet(owner, kPortableVersion).value_or(false);
}

bool DoClientRemove(TLSOwner* owner)
{
    return !IsQEXUSBVersion(owner) || Write(owner, kPortableVersion, false);
}

void ZEZCloseAllApp(TLSOwner* owner)
{
    for (const BackgroundProgram& program : {kSSOBackground, kSafeBackground, kWipeBackground})
        TKorvexTools::DoStartStopBackGroundAsSystem(owner, program, false);
    // The close message goes to a program whose global lock is held, which shows that it runs.
    // Results are dropped, so one failure does not hold up the rest.
    for (const char* title : {XLS_TXT_BZN_SHAREDDRIVE, XLS_TXT_BZN_MANAGER})
        if (TLSSystem::IsGlobalSemaLock(title))
            TLSTools::DoPutWMMessageViaSemaphore(owner, title, ProgramMessage::Close);
}

} // namespace TKorvexReg

bool WriteAllHeldChanges(TLSOwner* owner)
{
    return runtime::AccountStore::WriteAll(owner);
}

void EndProcessAfterHandOver()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

std::optional<std::string> TLSFile::GetMD5(TLSOwner* owner, const fs::path& file)
{
    const FileDescriptor input = OpenRegularFile(owner, file);
    if (!input)
        return std::nullopt;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    bool ok = context && EVP_DigestInit(context.get(), EVP_md5());
    std::string block(1 << 20, '\0');
    // A block that is not full ends the loop: 2.5 MiB is read as 1, 1 and 0.5 MiB. The count
    // starts at the block size to get into the first round, and a failed read makes ok false. This
    // relies on Read filling the block while enough of the file is left.
    for (std::optional count = block.size(); ok && count == block.size();)
        ok = (count = input.Read(block)) && EVP_DigestUpdate(context.get(), block.data(), *count);

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (ok && EVP_DigestFinal(context.get(), digest, &size))
        return ToHex({reinterpret_cast<const char*>(digest), size});
    Fail(owner, Format(XLS_ERR_DIGEST_NOT_COMPUTED, file.native()));
    return std::nullopt;
}

} // namespace suite
