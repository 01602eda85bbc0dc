/*
 * Works out where the suite keeps its data and what kind of computer it runs on. SuiteHome picks
 * the home folder, ReadMachineFile parses machine.ini in it, and ReadMachine turns the sections
 * into a Machine with checked drives, flags and numbers. Machine::Current reads the file anew on
 * every call and turns a runtime_error into an error text, which CheckSuiteState reports as a
 * failure. The small queries after it answer from the same Machine or from the system.
 */
#include "suite/machine.h"

#include "runtime/core/machine_file.h"
#include "runtime/registry/database.h"
#include "runtime/registry/user_config.h"
#include "suite/files.h"

#include <malloc.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

using namespace suite;

Ini runtime::ReadMachineFile()
{
    const fs::path path = SuiteHome() / "machine.ini";
    if (access(path.c_str(), F_OK) != 0)
        return {};
    TLSOwner reader;
    const auto content = TLSFile::ReadFile(&reader, path, 1 << 20);
    if (!content)
        throw std::runtime_error(ErrorText(&reader));
    int badLine = 0;
    auto ini = Ini::Parse(content->View(), &badLine);
    if (!ini)
        throw std::runtime_error(Format("line %d cannot be read", badLine));
    return std::move(*ini);
}

namespace suite {
namespace {

// Does not return, which is why ReadKind may end with this call.
[[noreturn]] void Reject(const Ini::Section& section, std::string_view name)
{
    throw std::runtime_error(Format("[%s] has no valid \"%s\"", section.name, name));
}

void ReadFlag(const Ini::Section& section, std::string_view name, bool& flag)
{
    const auto text = section.Get(name);
    if (!text)
        return;
    // A missing name keeps the default, but a misspelt value is refused instead of passing as no.
    if (!ParseYes(*text) && !EqualsNoCase(*text, "no"))
        Reject(section, name);
    flag = ParseYes(*text);
}

void ReadNumber(const Ini::Section& section, std::string_view name, int lowest, int highest, int& number)
{
    const auto text = section.Get(name);
    if (!text)
        return;
    const auto value = ParseNumber(*text);
    // Both bounds are allowed, so scrypt_cost takes 10 and 20. Checking before the cast keeps a
    // large number from being cut down to a valid one.
    if (!value || *value < lowest || *value > highest)
        Reject(section, name);
    number = static_cast<int>(*value);
}

DriveKind ReadKind(const Ini::Section& section)
{
    constexpr std::pair<const char*, DriveKind> kinds[] = {{"fixed", DriveKind::Fixed},
                                                           {"removable", DriveKind::Removable},
                                                           {"network", DriveKind::Network},
                                                           {"cd", DriveKind::CdRom},
                                                           {"ssd", DriveKind::Ssd}};
    const std::string text = section.Get("kind").value_or("fixed");
    for (const auto& [name, kind] : kinds)
        if (EqualsNoCase(text, name))
            return kind;
    Reject(section, "kind");
}

constexpr std::string_view kDriveSection = "DRIVE ";

Drive ReadDrive(const Ini::Section& section)
{
    // ReadMachine has checked the prefix, so substr cannot start past the end. "Drive d" becomes
    // "DRIVE D" and leaves "D".
    const std::string letter = ToUpper(section.name).substr(kDriveSection.size());
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z')
        Reject(section, "letter");
    Drive drive{letter[0], section.Get("folder").value_or(""), ReadKind(section), section.Get("label").value_or(""),
                section.Get("device").value_or("")};
    if (!drive.folder.is_absolute())
        Reject(section, "folder");
    return drive;
}

Machine ReadMachine()
{
    Machine machine;
    // The loop keeps the temporary Ini alive because sections is a direct member of it.
    for (const Ini::Section& section : runtime::ReadMachineFile().sections) {
        if (ToUpper(section.name).starts_with(kDriveSection))
            machine.drives.push_back(ReadDrive(section));
        if (!EqualsNoCase(section.name, "machine"))
            continue;
        ReadFlag(section, "administrator", machine.administrator);
        ReadFlag(section, "system_user", machine.systemUser);
        ReadFlag(section, "portable", machine.portable);
        ReadFlag(section, "control_service", machine.controlService);
        ReadNumber(section, "system_version", 0, 99, machine.systemVersion);
        ReadNumber(section, "scrypt_cost", 10, 20, machine.scryptCost);
        machine.updateAddress = section.Get("update_address").value_or("");
    }
    return machine;
}

fs::path FromEnvironment(const char* variable)
{
    return TextOf(std::getenv(variable));
}

std::optional<std::pair<std::string, fs::path>> UserNameAndHome()
{
    passwd entry{};
    passwd* found = nullptr;
    char texts[4096];
    getpwuid_r(getuid(), &entry, texts, sizeof texts, &found);
    // The entry points into texts, so both strings are copied out before the buffer goes away.
    return found ? std::optional(std::pair<std::string, fs::path>(entry.pw_name, entry.pw_dir)) : std::nullopt;
}

// A failure shows when the folder is used, and CheckSuiteState reports it before any dialog opens.
fs::path PrivateFolder(fs::path folder)
{
    // An existing folder is left as it is. If a parent is missing, the parents are made with
    // default rights, and then the folder itself with 0700, for its owner alone.
    if (mkdir(folder.c_str(), 0700) != 0 && errno == ENOENT) {
        std::error_code ignored;
        fs::create_directories(folder.parent_path(), ignored);
        mkdir(folder.c_str(), 0700);
    }
    return folder;
}

} // namespace

Machine Machine::Current()
{
    try {
        return ReadMachine();
    } catch (const std::runtime_error& error) {
        // A damaged file takes away administrator rights and loses its other settings, which fall
        // back to their defaults.
        return {.administrator = false,
                .error = Format("%s/machine.ini is damaged: %s", SuiteHome().native(), error.what())};
    }
}

fs::path UserHome()
{
    if (fs::path home = FromEnvironment("HOME"); !home.empty())
        return home;
    const auto user = UserNameAndHome();
    return user ? user->second : "/";
}

fs::path SuiteHome()
{
    // QEXP_HOME goes first, as the portable start script sets it. A relative one is resolved
    // against the working folder, whereas a relative XDG_DATA_HOME is passed over in favour of
    // .local/share.
    if (const fs::path home = FromEnvironment("QEXP_HOME"); !home.empty())
        return PrivateFolder(fs::absolute(home));
    const fs::path data = FromEnvironment("XDG_DATA_HOME");
    return PrivateFolder((data.is_absolute() ? data : UserHome() / ".local/share") / "qexp");
}

fs::path SuiteFolder(std::string_view name)
{
    return PrivateFolder(SuiteHome() / name);
}

bool CheckSuiteState(TLSOwner* owner)
{
    if (const std::string error = Machine::Current().error; !error.empty())
        return Fail(owner, error);
    // The administrator's restrictions hold only while their file can be read: never run as if there were none.
    if (const std::string damage = runtime::UserConfigDamage(); !damage.empty())
        return Fail(owner, damage);
    // The callback is empty because opening the registry is the test.
    return runtime::WithRegistry(owner, [](runtime::Database&) {});
}

fs::path TKorvexReg::ZEZGetKorvexRootPath()
{
    return SuiteFolder("root");
}

fs::path TKorvexReg::ZEZGetKorvexUserPath()
{
    return SuiteFolder("user");
}

fs::path TKorvexReg::ZEZGetKorvexCTRLPath()
{
    return SuiteFolder("control");
}

bool TKorvexReg::IsCTRLServiceInstalled()
{
    return Machine::Current().controlService;
}

std::string TLSTools::GetUsrNam()
{
    const auto user = UserNameAndHome();
    return user ? user->first : "DefUsr";
}

std::string TLSTools::GetOwnNam()
{
    char name[256] = {};
    // One byte less than the buffer is offered, so a cut-off name still ends in a null.
    return gethostname(name, sizeof name - 1) == 0 && *name ? name : "localhost";
}

bool TLSTools::IsSystemUser()
{
    return Machine::Current().systemUser;
}

int TLSTools::GetWindowsOS()
{
    return Machine::Current().systemVersion;
}

std::string TLSTools::GetSystemName()
{
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        TLSOwner reader;
        const auto content = TLSFile::ReadFile(&reader, file, 64 << 10);
        if (!content)
            continue;
        for (const std::string& line : Split(content->View(), '\n')) {
            if (!line.starts_with("PRETTY_NAME="))
                continue;
            std::string_view name = Trimmed(std::string_view(line).substr(std::strlen("PRETTY_NAME=")));
            // Quotes go only as a matching pair, so "Linux 1" in quotes gives Linux 1. The size
            // check keeps a lone quote from serving as both ends, where size - 2 would wrap
            // around.
            if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
                name = name.substr(1, name.size() - 2);
            if (!name.empty())
                return std::string(name);
        }
    }
    utsname system{};
    return uname(&system) == 0 ? Format("%s %s", system.sysname, system.release) : "Linux";
}

bool TLSSystem::IsAdminElevated()
{
    return Machine::Current().administrator;
}

bool TLSSystem::IsVistaBased()
{
    constexpr int vista = 7;
    return TLSTools::GetWindowsOS() >= vista;
}

bool TLSSystem::IsUSBVersion()
{
    return Machine::Current().portable;
}

std::uint64_t TLSSystem::GetHeapSize()
{
    const auto heap = mallinfo2();
    // Counts what malloc has taken from the system, including blocks now free. hblkhd adds the
    // separately mapped large blocks, which arena leaves out.
    return heap.arena + heap.hblkhd;
}

std::uint64_t TLSSystem::GetStackSize()
{
    rlimit stack{};
    // This is the soft limit, not the stack in use; no limit shows as a huge number.
    return getrlimit(RLIMIT_STACK, &stack) == 0 ? stack.rlim_cur : 0;
}

} // namespace suite
