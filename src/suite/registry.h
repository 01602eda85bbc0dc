#pragma once

#include "suite/owner.h"

#include <functional>

namespace suite {

enum class Hive { User, Machine };

/// A setting, declared once with its default. `section` lies below the main key and may be empty.
/// It does not own its names: one that is put together at run time must not outlive them.
template <class Default>
struct Setting {
    Hive hive;
    std::string_view section;
    std::string_view name;
    Default fallback{};

    /// For the few defaults that depend on the machine or the user.
    constexpr Setting WithDefault(Default other) const { return {hive, section, name, other}; }
};

using Option = Setting<bool>;
using NumberSetting = Setting<int>;
using TextSetting = Setting<std::string_view>;

// A missing value reads as its default, which is written at once where the user may write. Neither is an error.
[[nodiscard]] bool Read(TLSOwner* owner, const Option& option);
[[nodiscard]] int Read(TLSOwner* owner, const NumberSetting& setting);
[[nodiscard]] std::string Read(TLSOwner* owner, const TextSetting& setting);

/// Stores the default of a setting that is missing, for the suite's programs that read it without a default of their
/// own. A stored value stays as it is.
template <class Default>
void WriteDefaultIfMissing(TLSOwner* owner, const Setting<Default>& setting)
{
    static_cast<void>(Read(owner, setting));
}

// Machine values go through the suite's service when the user may not write them.
bool Write(TLSOwner* owner, const Option& option, bool value);
bool Write(TLSOwner* owner, const NumberSetting& setting, int value);
bool Write(TLSOwner* owner, const TextSetting& setting, std::string_view value);

/// The settings of one owner, as members of a class that works for it.
class OwnerSettings {
public:
    template <class Default>
    [[nodiscard]] auto Read(const Setting<Default>& setting) const
    {
        return suite::Read(m_owner, setting);
    }

    template <class Default>
    void WriteDefaultIfMissing(const Setting<Default>& setting) const
    {
        suite::WriteDefaultIfMissing(m_owner, setting);
    }

    template <class Default, class Value>
    bool Write(const Setting<Default>& setting, const Value& value) const
    {
        return suite::Write(m_owner, setting, value);
    }

protected:
    explicit OwnerSettings(TLSOwner* owner) : m_owner(owner) {}
    ~OwnerSettings() = default;

private:
    TLSOwner* m_owner;
};

std::string GETDEF_MAINREGKEY(const TLSOwner* owner);

/// The full key of a section below the main key.
std::string RegKey(const TLSOwner* owner, std::string_view section);

/// Makes the changes of `body` one change: all of them when it returns true, none otherwise, even after a kill.
/// Other writers wait meanwhile, so `body` must not ask the user. Transactions nest.
bool RegistryTransaction(TLSOwner* owner, const std::function<bool()>& body);

/// An entry of a registry list. Lists keep their order and allow equal names.
struct RegItem {
    std::string name;
    std::string value;

    bool operator==(const RegItem&) const = default;
};

struct WindowRect {
    int left = 0, top = 0, width = 0, height = 0;
};

/// Values and lists by their section below the main key.
namespace TKorvexReg {

bool GetRegAccess(Hive hive);

std::optional<bool> ZEZGetRegOpt(TLSOwner* owner, Hive hive, std::string_view section, std::string_view name);
bool ZEZSetRegOpt(TLSOwner* owner, Hive hive, std::string_view section, std::string_view name, bool value);
std::optional<std::string> ZEZGetRegVal(TLSOwner* owner, Hive hive, std::string_view section, std::string_view name);
bool ZEZSetRegVal(TLSOwner* owner, Hive hive, std::string_view section, std::string_view name, std::string_view value);
bool ZEZRmvRegVal(TLSOwner* owner, Hive hive, std::string_view section, std::string_view name);

std::vector<RegItem> ZEZGetItem(TLSOwner* owner, Hive hive, std::string_view section);
std::optional<RegItem> ZEZFindItem(TLSOwner* owner, Hive hive, std::string_view section, std::string_view name);
bool ZEZAddItem(TLSOwner* owner, Hive hive, std::string_view section, const RegItem& item);
/// Removes the entries with this name and this value.
bool ZEZRmvItem(TLSOwner* owner, Hive hive, std::string_view section, const RegItem& item);
/// Replaces the whole list.
bool ZEZSetItem(TLSOwner* owner, Hive hive, std::string_view section, const std::vector<RegItem>& items);

std::optional<WindowRect> ZEZGetWindowsRect(TLSOwner* owner, std::string_view section);
bool ZEZSetWindowsRect(TLSOwner* owner, std::string_view section, WindowRect rect);

/// Reads "UserConfig.XML" of the root folder: its page switches into `switches` or, for null, its configuration
/// into the owner. False when the file is missing or damaged.
bool DoGetUserConfigXML(TLSOwner* owner, TUserConfigXML* switches);

} // namespace TKorvexReg

/// Values by their full key.
namespace TLSReg {
std::optional<std::string> GetRegText(TLSOwner* owner, Hive hive, std::string_view key, std::string_view name);
bool SetRegText(TLSOwner* owner, Hive hive, std::string_view key, std::string_view name, std::string_view value);
bool RegKeyExists(TLSOwner* owner, Hive hive, std::string_view key);
std::vector<std::string> GetRegSubKeys(TLSOwner* owner, Hive hive, std::string_view key);
/// Removes a key with all below it. An empty key is refused.
bool DelRegKey(TLSOwner* owner, Hive hive, std::string_view key);
} // namespace TLSReg

namespace TKorvexTools {
/// Writes a machine value with the rights of the control service. Fails where that is not installed.
bool DoSetRegTextAsSystem(TLSOwner* owner, std::string_view key, std::string_view name, std::string_view value);
} // namespace TKorvexTools

} // namespace suite
