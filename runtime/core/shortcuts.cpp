#include "suite/shortcuts.h"

#include "suite/files.h"
#include "suite/ini.h"
#include "suite/machine.h"
#include "suite/modules.h"
#include "suite/programs.h"
#include "suite/texts/common.h"

#include <sys/stat.h>
#include <unistd.h>

namespace suite {
namespace {

constexpr char kSection[] = "Desktop Entry";
constexpr char kOwnMark[] = "X-QEXP-Shortcut";

/// `text` with a backslash before each of the `special` characters.
std::string Escaped(std::string_view text, std::string_view special)
{
    std::string escaped;
    for (const char c : text) {
        if (special.find(c) != special.npos)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

/// Quoted as the desktop entry format asks, so that the program gets exactly these arguments.
std::string ExecLine(const Arguments& command)
{
    std::vector<std::string> words;
    for (const std::string& argument : command)
        words.push_back('"' + Join(Split(Escaped(argument, "\"`$\\"), '%'), "%%") + '"');
    return Join(words, " ");
}

fs::path LinkFile(const fs::path& folder, std::string_view name)
{
    return folder / Format("%s%s", name, kShortcutExtension);
}

bool IsOwnLink(const fs::path& file)
{
    TLSOwner quiet;
    const auto content = TLSFile::ReadFile(&quiet, file, 1 << 20);
    return content && Ini::Parse(content->View()).value_or(Ini()).Get(kSection, kOwnMark);
}

fs::path PathOf(LinkFolder folder)
{
    const auto base = [](const char* variable, const char* usual) {
        const fs::path named = TextOf(std::getenv(variable));
        return named.is_absolute() ? named : UserHome() / usual;
    };
    return folder == LinkFolder::Autostart ? base("XDG_CONFIG_HOME", ".config") / "autostart"
                                           : base("XDG_DATA_HOME", ".local/share") / "applications";
}

bool SetLinkInMyFiles(TLSOwner* owner, std::string_view name, bool remove, Arguments command, std::string icon)
{
    const fs::path root = TKorvexReg::ZEZGetKorvexRootPath();
    const fs::path folder = TKorvexReg::ZEZGetKorvexUserPath();
    return remove ? TShellAPI::RmvLink(owner, folder, name)
                  : TShellAPI::CreateLink(owner, folder, name, {std::move(command), "", root, std::move(icon)});
}

} // namespace

namespace TShellAPI {

bool CreateLink(TLSOwner* owner, const fs::path& folder, std::string_view name, const Shortcut& shortcut)
{
    const std::pair<const char*, std::string> values[] = {{"Type", "Application"},
                                                          {"Name", std::string(name)},
                                                          {"Comment", shortcut.comment},
                                                          {"Exec", ExecLine(shortcut.command)},
                                                          {"Path", shortcut.workingFolder},
                                                          {"Icon", shortcut.icon},
                                                          {kOwnMark, "true"}};
    std::string text = Format("[%s]\n", kSection);
    for (const auto& [key, value] : values) {
        if (HasControlCharacter(value) || !IsPlainFileName(name))
            return Fail(owner, Format(XLS_ERR_NO_SHORTCUT, name));
        if (!value.empty())
            text += Format("%s=%s\n", key, Escaped(value, "\\"));
    }
    const fs::path file = LinkFile(folder, name);
    if (!TLSFile::CreateDir(owner, folder))
        return false;
    AtomicFile link(owner, file);
    fchmod(link.Descriptor(), 0700); // Desktops start only entries that are executable.
    return link.Write(text) && link.Commit(IsOwnLink(file) ? Existing::Replace : Existing::Keep);
}

bool RmvLink(TLSOwner* owner, const fs::path& folder, std::string_view name)
{
    const fs::path file = LinkFile(folder, name);
    return !IsPlainFileName(name) || !IsOwnLink(file) || unlink(file.c_str()) == 0 || FailSystem(owner, file.native());
}

bool AddLinkIn(TLSOwner* owner, LinkFolder folder, std::string_view name, const Shortcut& shortcut)
{
    return CreateLink(owner, PathOf(folder), name, shortcut);
}

bool RmvLinkIn(TLSOwner* owner, LinkFolder folder, std::string_view name)
{
    return RmvLink(owner, PathOf(folder), name);
}

bool IsLinkIn(LinkFolder folder, std::string_view name)
{
    return IsOwnLink(LinkFile(PathOf(folder), name));
}

} // namespace TShellAPI

namespace TKorvexReg {

bool CreateSharedDriveShortCutMyFiles(TLSOwner* owner, std::string_view name, bool bRemove)
{
    return SetLinkInMyFiles(owner, Format("%s (%s)", name, XLS_TXT_BZN_SHAREDDRIVE), bRemove,
                            {ZEZGetKorvexRootPath() / ModuleProgram(kDataDriveProgram), std::string(name)},
                            "folder-locked");
}

bool CreateCryptDriveShortCutMyFiles(TLSOwner* owner, const TLSDriveImage& drive, bool bRemove)
{
    // A shortcut that starts nothing would only answer its user with an error.
    if (!bRemove && !IsSuiteProgramInstalled(DriveHelperProgram(owner)))
        return FailNotAvailable(owner, ProgramRole(DriveHelperProgram(owner)));
    const std::string name(FieldText(drive.szName));
    return SetLinkInMyFiles(owner, Format("%s (%s)", name, XLS_GLOBAL_CRYPTDRIVE), bRemove,
                            {ZEZGetKorvexRootPath() / DriveHelperProgram(owner), name, "/MOUNT"},
                            "drive-harddisk-encrypted");
}

bool CreateKeySafeShortCutMyFiles(TLSOwner* owner, bool bRemove)
{
    const std::string program = ModuleProgram("QEXPSafe");
    const fs::path opener = IsSuiteProgramInstalled(program) ? ZEZGetKorvexRootPath() / program : QexpProgram();
    return SetLinkInMyFiles(owner, XLS_TXT_BZN_SAFE, bRemove, {opener, "/EXECUTESAFE"}, "wallet-closed");
}

} // namespace TKorvexReg

} // namespace suite
