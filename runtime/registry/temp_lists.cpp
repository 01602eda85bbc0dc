#include "suite/temp_lists.h"

#include "suite/ini.h"
#include "suite/machine.h"
#include "suite/removal.h"
#include "suite/settings/shredder.h"
#include "suite/texts/shredder.h"

#include <algorithm>

namespace suite::TKorvexReg {
namespace {

constexpr char kFreeBATSection[] = "FREEBAT";

bool AddDefaults(TLSOwner* owner, const char* list, const char* itemName, const std::vector<std::string>& values)
{
    return RegistryTransaction(owner, [&] {
        std::vector<RegItem> items = ZEZGetItem(owner, Hive::User, list);
        for (const std::string& value : values)
            if (std::ranges::find(items, value, &RegItem::value) == items.end())
                items.push_back({itemName, value});
        return ZEZSetItem(owner, Hive::User, list, items);
    });
}

bool SaveFreeBAT(TLSOwner* owner, const std::vector<std::string>& paths)
{
    Ini ini;
    auto& values = ini.FindOrAdd(kFreeBATSection).values;
    for (const std::string& path : paths)
        values.emplace_back(Format("PATH%d", values.size() + 1), path);
    return TLSFile::WriteFile(owner, FreeBATINIPath(), ini.ToString());
}

} // namespace

bool CheckAndAddZEZSchredderDefaultTempExt(TLSOwner* owner)
{
    return AddDefaults(owner, kTempExtensionList, kTempExtensionItem, {".TMP", ".TEMP"});
}

bool CheckAndAddZEZSchredderDefaultTempDirs(TLSOwner* owner)
{
    return AddDefaults(owner, kTempDirList, kActiveTempDirItem, {TLSFile::GetTmpPth()});
}

fs::path FreeBATINIPath()
{
    return ZEZGetKorvexUserPath() / "FreeBAT.ini";
}

std::optional<std::vector<std::string>> ZEZLoadFreeBATINI(TLSOwner* owner)
{
    std::vector<std::string> paths;
    if (!TLSFile::FileExists(FreeBATINIPath()))
        return paths;
    const auto content = TLSFile::ReadFile(owner, FreeBATINIPath());
    if (!content)
        return std::nullopt;
    int badLine = 0;
    const auto ini = Ini::Parse(content->View(), &badLine);
    if (!ini) {
        Fail(owner, Format(XLS_ERR_LINE_UNREADABLE, badLine, FreeBATINIPath().native()));
        return std::nullopt;
    }
    if (const Ini::Section* section = ini->Find(kFreeBATSection))
        for (const auto& [name, path] : section->values)
            if (!path.empty())
                paths.push_back(path);
    return paths;
}

bool ZEZAddFreeBATINI(TLSOwner* owner, const fs::path& path)
{
    // Read back without its last blank or from a line of its own, it would name something else.
    if (HasControlCharacter(path.native()) || Trimmed(path.native()) != path.native())
        return Fail(owner, Format(XLS_ERR_NAME_NOT_LISTABLE, path.native()));
    auto paths = IsRemovablePath(owner, path) ? ZEZLoadFreeBATINI(owner) : std::nullopt;
    if (!paths)
        return false;
    if (std::ranges::find(*paths, path.native()) == paths->end())
        paths->push_back(path);
    return SaveFreeBAT(owner, *paths);
}

bool ZEZRmvFreeBATINI(TLSOwner* owner, std::string_view path)
{
    auto paths = ZEZLoadFreeBATINI(owner);
    return paths && (std::erase(*paths, path) == 0 || SaveFreeBAT(owner, *paths));
}

bool ZEZResetFreeBATINI(TLSOwner* owner)
{
    return SaveFreeBAT(owner, {});
}

} // namespace suite::TKorvexReg
