#include "suite/registry.h"

#include "runtime/registry/database.h"
#include "suite/language.h"
#include "suite/machine.h"
#include "suite/scope.h"
#include "suite/texts/common.h"

#include <algorithm>
#include <utility>

namespace suite {
namespace {

using runtime::Database;
using runtime::WithRegistry;
using Parameters = std::initializer_list<std::string_view>;

#define KEY_AND_BELOW "hive = ?1 AND (key = ?2 OR (key > ?2 || '\\' AND key < ?2 || ']'))"

std::string_view NameOf(Hive hive)
{
    return hive == Hive::User ? "HKCU" : "HKLM";
}

std::vector<Database::Row> Query(TLSOwner* owner, std::string_view sql, Parameters parameters)
{
    std::vector<Database::Row> rows;
    WithRegistry(owner, [&](Database& database) { rows = database.Run(sql, parameters); });
    return rows;
}

bool Execute(TLSOwner* owner, std::string_view sql, Parameters parameters)
{
    return WithRegistry(owner, [&](Database& database) { database.Run(sql, parameters); });
}

bool MayWrite(TLSOwner* owner, Hive hive)
{
    return TKorvexReg::GetRegAccess(hive) || FailSystem(owner, XLS_TXT_MACHINE_SETTINGS, EACCES);
}

bool Store(TLSOwner* owner, Hive hive, std::string_view key, std::string_view name, std::string_view value)
{
    return Execute(owner, "REPLACE INTO registry(hive, key, name, value) VALUES(?1, ?2, ?3, ?4)",
                   {NameOf(hive), key, name, value});
}

template <class Default>
std::string ReadText(TLSOwner* owner, const Setting<Default>& setting, std::string_view fallback)
{
    if (auto text = TKorvexReg::ZEZGetRegVal(owner, setting.hive, setting.section, setting.name))
        return std::move(*text);
    // Another process may have stored a value since the read; that one stays.
    if (TKorvexReg::GetRegAccess(setting.hive))
        Execute(owner, "INSERT OR IGNORE INTO registry(hive, key, name, value) VALUES(?1, ?2, ?3, ?4)",
                {NameOf(setting.hive), RegKey(owner, setting.section), setting.name, fallback});
    return std::string(fallback);
}

template <class Default>
bool WriteText(TLSOwner* owner, const Setting<Default>& setting, std::string_view text)
{
    const std::string key = RegKey(owner, setting.section);
    if (!TKorvexReg::GetRegAccess(setting.hive))
        return TKorvexTools::DoSetRegTextAsSystem(owner, key, setting.name, text);
    return Store(owner, setting.hive, key, setting.name, text);
}

constexpr char kWindowRectValue[] = "WINDOWRECT";

} // namespace

bool Read(TLSOwner* owner, const Option& option)
{
    return ParseYes(ReadText(owner, option, YesNo(option.fallback)));
}

int Read(TLSOwner* owner, const NumberSetting& setting)
{
    const auto number = ParseNumber(ReadText(owner, setting, std::to_string(setting.fallback)));
    return number && std::in_range<int>(*number) ? static_cast<int>(*number) : setting.fallback;
}

std::string Read(TLSOwner* owner, const TextSetting& setting)
{
    return ReadText(owner, setting, setting.fallback);
}

bool Write(TLSOwner* owner, const Option& option, bool value)
{
    return WriteText(owner, option, YesNo(value));
}

bool Write(TLSOwner* owner, const NumberSetting& setting, int value)
{
    return WriteText(owner, setting, std::to_string(value));
}

bool Write(TLSOwner* owner, const TextSetting& setting, std::string_view value)
{
    return WriteText(owner, setting, value);
}

std::string GETDEF_MAINREGKEY(const TLSOwner* owner)
{
    if (owner && !owner->sMainKey.empty())
        return owner->sMainKey;
    if (owner && owner->bUseVendorKey)
        return "software\\korvex";
    const std::string prescribed = FLS_LoadOwnerMainKey();
    return prescribed.empty() ? "software\\korvex\\TOLMAR" : prescribed;
}

std::string RegKey(const TLSOwner* owner, std::string_view section)
{
    return section.empty() ? GETDEF_MAINREGKEY(owner) : Format("%s\\%s", GETDEF_MAINREGKEY(owner), section);
}

bool RegistryTransaction(TLSOwner* owner, const std::function<bool()>& body)
{
    bool committed = false;
    WithRegistry(owner, [&](Database& database) {
        const bool nested = database.InTransaction();
        database.Run(nested ? "SAVEPOINT nested" : "BEGIN IMMEDIATE");
        const Finally rollBack([&] {
            if (committed || !database.InTransaction())
                return;
            Execute(owner, nested ? "ROLLBACK TO nested" : "ROLLBACK", {});
            if (nested)
                Execute(owner, "RELEASE nested", {});
        });
        committed = body() && Execute(owner, nested ? "RELEASE nested" : "COMMIT", {});
    });
    return committed;
}

namespace TKorvexReg {

bool GetRegAccess(Hive hive)
{
    return hive == Hive::User || TLSSystem::IsAdminElevated();
}

std::optional<bool> ZEZGetRegOpt(TLSOwner* owner, Hive hive, std::string_view section, std::string_view name)
{
    const auto text = ZEZGetRegVal(owner, hive, section, name);
    return text ? std::optional(ParseYes(*text)) : std::nullopt;
}

bool ZEZSetRegOpt(TLSOwner* owner, Hive hive, std::string_view section, std::string_view name, bool value)
{
    return ZEZSetRegVal(owner, hive, section, name, YesNo(value));
}

std::optional<std::string> ZEZGetRegVal(TLSOwner* owner, Hive hive, std::string_view section, std::string_view name)
{
    return TLSReg::GetRegText(owner, hive, RegKey(owner, section), name);
}

bool ZEZSetRegVal(TLSOwner* owner, Hive hive, std::string_view section, std::string_view name, std::string_view value)
{
    return TLSReg::SetRegText(owner, hive, RegKey(owner, section), name, value);
}

bool ZEZRmvRegVal(TLSOwner* owner, Hive hive, std::string_view section, std::string_view name)
{
    return MayWrite(owner, hive) &&
           Execute(owner, "DELETE FROM registry WHERE hive = ?1 AND key = ?2 AND name = ?3 AND listed = 0",
                   {NameOf(hive), RegKey(owner, section), name});
}

std::vector<RegItem> ZEZGetItem(TLSOwner* owner, Hive hive, std::string_view section)
{
    std::vector<RegItem> items;
    for (auto& row :
         Query(owner, "SELECT name, value FROM registry WHERE hive = ?1 AND key = ?2 AND listed = 1 ORDER BY rowid",
               {NameOf(hive), RegKey(owner, section)}))
        items.push_back({std::move(row[0]), std::move(row[1])});
    return items;
}

std::optional<RegItem> ZEZFindItem(TLSOwner* owner, Hive hive, std::string_view section, std::string_view name)
{
    for (RegItem& item : ZEZGetItem(owner, hive, section))
        if (EqualsNoCase(item.name, name))
            return std::move(item);
    return std::nullopt;
}

bool ZEZAddItem(TLSOwner* owner, Hive hive, std::string_view section, const RegItem& item)
{
    return MayWrite(owner, hive) && Execute(owner, "INSERT INTO registry VALUES(?1, ?2, ?3, ?4, 1)",
                                            {NameOf(hive), RegKey(owner, section), item.name, item.value});
}

bool ZEZRmvItem(TLSOwner* owner, Hive hive, std::string_view section, const RegItem& item)
{
    return MayWrite(owner, hive) &&
           Execute(owner,
                   "DELETE FROM registry WHERE hive = ?1 AND key = ?2 AND name = ?3 AND value = ?4 AND listed = 1",
                   {NameOf(hive), RegKey(owner, section), item.name, item.value});
}

bool ZEZSetItem(TLSOwner* owner, Hive hive, std::string_view section, const std::vector<RegItem>& items)
{
    return MayWrite(owner, hive) && RegistryTransaction(owner, [&] {
               return Execute(owner, "DELETE FROM registry WHERE hive = ?1 AND key = ?2 AND listed = 1",
                              {NameOf(hive), RegKey(owner, section)}) &&
                      std::ranges::all_of(items,
                                          [&](const RegItem& item) { return ZEZAddItem(owner, hive, section, item); });
           });
}

std::optional<WindowRect> ZEZGetWindowsRect(TLSOwner* owner, std::string_view section)
{
    std::vector<int> numbers;
    for (const std::string& part : Split(ZEZGetRegVal(owner, Hive::User, section, kWindowRectValue).value_or(""), ','))
        numbers.push_back(static_cast<int>(std::clamp<std::int64_t>(ParseNumber(part).value_or(0), -100'000, 100'000)));
    if (numbers.size() != 4)
        return std::nullopt;
    return WindowRect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

bool ZEZSetWindowsRect(TLSOwner* owner, std::string_view section, WindowRect rect)
{
    return ZEZSetRegVal(owner, Hive::User, section, kWindowRectValue,
                        Format("%d,%d,%d,%d", rect.left, rect.top, rect.width, rect.height));
}

} // namespace TKorvexReg

namespace TLSReg {

std::optional<std::string> GetRegText(TLSOwner* owner, Hive hive, std::string_view key, std::string_view name)
{
    auto rows = Query(owner, "SELECT value FROM registry WHERE hive = ?1 AND key = ?2 AND name = ?3 AND listed = 0",
                      {NameOf(hive), key, name});
    return rows.empty() ? std::nullopt : std::optional(std::move(rows[0][0]));
}

bool SetRegText(TLSOwner* owner, Hive hive, std::string_view key, std::string_view name, std::string_view value)
{
    return MayWrite(owner, hive) && Store(owner, hive, key, name, value);
}

bool RegKeyExists(TLSOwner* owner, Hive hive, std::string_view key)
{
    return !Query(owner, "SELECT 1 FROM registry WHERE " KEY_AND_BELOW " LIMIT 1", {NameOf(hive), key}).empty();
}

std::vector<std::string> GetRegSubKeys(TLSOwner* owner, Hive hive, std::string_view key)
{
    std::vector<std::string> names;
    for (const auto& row :
         Query(owner, "SELECT DISTINCT key FROM registry WHERE " KEY_AND_BELOW " AND key <> ?2 ORDER BY key",
               {NameOf(hive), key})) {
        const std::string below = row[0].substr(key.size() + 1);
        const std::string name = below.substr(0, below.find('\\'));
        if (std::ranges::none_of(names, [&](const std::string& known) { return EqualsNoCase(known, name); }))
            names.push_back(name);
    }
    return names;
}

bool DelRegKey(TLSOwner* owner, Hive hive, std::string_view key)
{
    if (key.empty())
        return Fail(owner, XLS_ERR_NO_REGISTRY_KEY);
    return MayWrite(owner, hive) && Execute(owner, "DELETE FROM registry WHERE " KEY_AND_BELOW, {NameOf(hive), key});
}

} // namespace TLSReg

bool TKorvexTools::DoSetRegTextAsSystem(TLSOwner* owner, std::string_view key, std::string_view name,
                                        std::string_view value)
{
    if (!TKorvexReg::IsCTRLServiceInstalled())
        return FailNotAvailable(owner, XLS_TXT_MACHINE_SETTINGS_WITHOUT_ADMIN);
    return Store(owner, Hive::Machine, key, name, value);
}

} // namespace suite
