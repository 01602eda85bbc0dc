#include "runtime/registry/user_config.h"
#include "suite/machine.h"
#include "suite/registry.h"

#include "suite/files.h"
#include "suite/modules.h"
#include "suite/texts/common.h"

#include <pugixml.hpp>

#include <sstream>

#include <utility>

// "UserConfig.XML" names each field that it changes:
//
//     <UserConfig>
//       <Options bMayShowPassword="NO" dwMinPasswordLength="14"/>
//       <Pages bLogon="NO"/>
//     </UserConfig>

namespace suite {
namespace {

template <class Record, class Value>
struct Field {
    const char* name;
    Value Record::*member;
};

#define FIELD(Record, name)                                                                                            \
    {                                                                                                                  \
#name, &Record::name                                                                                           \
    }

constexpr Field<TLSUserConfig, DWORD> kNumbers[] = {
    FIELD(TLSUserConfig, dwLengthWithoutQualityTest),
    FIELD(TLSUserConfig, dwPartitionDriveLimit),
    FIELD(TLSUserConfig, dwSafeLimit),
    FIELD(TLSUserConfig, dwLinkOptions),
    FIELD(TLSUserConfig, dwMinPasswordQuality),
    FIELD(TLSUserConfig, dwMinPasswordLength),
    FIELD(TLSUserConfig, dwPasswordEntryKind),
};

constexpr Field<TLSUserConfig, bool> kSwitches[] = {
    FIELD(TLSUserConfig, bPartitionDriveSwitch),
    FIELD(TLSUserConfig, bDataDriveSwitch),
    FIELD(TLSUserConfig, bZipEnabled),
    FIELD(TLSUserConfig, bSafeEnabled),
    FIELD(TLSUserConfig, bShredderEnabled),
    FIELD(TLSUserConfig, bCryptEnabled),
    FIELD(TLSUserConfig, bMailViaMapi),
    FIELD(TLSUserConfig, bSelfCertEnabled),
    FIELD(TLSUserConfig, bDataDrivesEnabled),
    FIELD(TLSUserConfig, bPartitionDrivesEnabled),
    FIELD(TLSUserConfig, bPasteEnabled),
    FIELD(TLSUserConfig, bFindEnabled),
    FIELD(TLSUserConfig, bSimpleFolderPicker),
    FIELD(TLSUserConfig, bAutomationMode),
    FIELD(TLSUserConfig, bCardAlwaysPresent),
    FIELD(TLSUserConfig, bGaugeDetails),
    FIELD(TLSUserConfig, bMemoryCardTerminal),
    FIELD(TLSUserConfig, bAllowRfidCard),
    FIELD(TLSUserConfig, bAllowBluetoothCard),
    FIELD(TLSUserConfig, bAllowCdRomCard),
    FIELD(TLSUserConfig, bAllowCertCard),
    FIELD(TLSUserConfig, bAllowMemoryCard),
    FIELD(TLSUserConfig, bAllowUsbStick),
    FIELD(TLSUserConfig, bAllowAnyCard),
    FIELD(TLSUserConfig, bAllowAcosCard),
    FIELD(TLSUserConfig, bAllowMifareCard),
    FIELD(TLSUserConfig, bAllowDesfireCard),
    FIELD(TLSUserConfig, bLogonRestricted),
    FIELD(TLSUserConfig, bMayChangeEncryption),
    FIELD(TLSUserConfig, bMayManageSafes),
    FIELD(TLSUserConfig, bMayUseRevokedCertificates),
    FIELD(TLSUserConfig, bMayUseExpiredCertificates),
    FIELD(TLSUserConfig, bWorkingFolderCleanUp),
    FIELD(TLSUserConfig, bLogonSwitch1),
    FIELD(TLSUserConfig, bLogonSwitch2),
    FIELD(TLSUserConfig, bMayCreateCertificate),
    FIELD(TLSUserConfig, bAdministrationPages),
    FIELD(TLSUserConfig, bSmallPki),
    FIELD(TLSUserConfig, bLogonModule),
    FIELD(TLSUserConfig, bPartitionDriveModule),
    FIELD(TLSUserConfig, bDataDriveModule),
    FIELD(TLSUserConfig, bMailModule),
    FIELD(TLSUserConfig, bKeySafeModule),
    FIELD(TLSUserConfig, bZipModule),
    FIELD(TLSUserConfig, bWipeTracks),
    FIELD(TLSUserConfig, bShredderModule),
    FIELD(TLSUserConfig, bBackgroundCleaning),
    FIELD(TLSUserConfig, bWipeTemp),
    FIELD(TLSUserConfig, bOnlineUpdate),
    FIELD(TLSUserConfig, bScramblerAllowed),
    FIELD(TLSUserConfig, bDuplicateFinderModule),
    FIELD(TLSUserConfig, bExplorerMenuModule),
    FIELD(TLSUserConfig, bBackupCertificates),
    FIELD(TLSUserConfig, bOnlineCertificates),
    FIELD(TLSUserConfig, bRevocationCheck),
    FIELD(TLSUserConfig, bCryptAssistant),
    FIELD(TLSUserConfig, bDestroyDrives),
    FIELD(TLSUserConfig, bWipeDrives),
    FIELD(TLSUserConfig, bScanDrives),
    FIELD(TLSUserConfig, bNoUsbInstallation),
    FIELD(TLSUserConfig, bMayEncrypt),
    FIELD(TLSUserConfig, bMaySign),
    FIELD(TLSUserConfig, bMaySignAndEncrypt),
    FIELD(TLSUserConfig, bSingleSignOnModule),
    FIELD(TLSUserConfig, bSingleSignOnAdministration),
    FIELD(TLSUserConfig, bSingleSignOnCards),
    FIELD(TLSUserConfig, bDataDrivePlugIn),
    FIELD(TLSUserConfig, bAuditLogs),
    FIELD(TLSUserConfig, bRecoveryTextAllowed),
    FIELD(TLSUserConfig, bMayShowPassword),
    FIELD(TLSUserConfig, bMayCreateUsers),
    FIELD(TLSUserConfig, bWindowsShowOwnProgress),
};

constexpr Field<TUserConfigXML, bool> kPageSwitches[] = {
    FIELD(TUserConfigXML, bExplorerMenu),
    FIELD(TUserConfigXML, bManager),
    FIELD(TUserConfigXML, bZip),
    FIELD(TUserConfigXML, bDataDrives),
    FIELD(TUserConfigXML, bPartitionDrives),
    FIELD(TUserConfigXML, bLogon),
    FIELD(TUserConfigXML, bSingleSignOn),
    FIELD(TUserConfigXML, bMail),
    FIELD(TUserConfigXML, bKeyManagement),
    FIELD(TUserConfigXML, bAdministration),
    FIELD(TUserConfigXML, bGeneral),
    FIELD(TUserConfigXML, bMemoryCardTerminal),
    FIELD(TUserConfigXML, bShredder),
    FIELD(TUserConfigXML, bKeySafe),
};

#undef FIELD

fs::path UserConfigPath()
{
    return TKorvexReg::ZEZGetKorvexRootPath() / "UserConfig.XML";
}

void Assign(bool& flag, std::string_view text)
{
    flag = ParseYes(text);
}

void Assign(DWORD& number, std::string_view text)
{
    if (const auto value = ParseNumber(text); value && std::in_range<DWORD>(*value))
        number = static_cast<DWORD>(*value);
}

template <class Record, class Fields>
void Apply(pugi::xml_node element, const Fields& fields, Record& record)
{
    for (const auto& [name, member] : fields)
        if (const pugi::xml_attribute attribute = element.attribute(name))
            Assign(record.*member, attribute.value());
}

/// The administrator's file as it lies, or why it cannot be used. Whatever stands at its name and is not a whole
/// document (a file cut short, a FIFO, a folder, a dangling link) is damaged: its restrictions must not quietly fall
/// away. The file is read whole, so that a FIFO or a device in its place is refused instead of waited for.
struct UserConfigFile {
    explicit UserConfigFile(unsigned options = pugi::parse_default);

    bool Absent() const { return !present; }
    pugi::xml_node Root() const { return document.child("UserConfig"); }

    bool present = false;
    std::string damage; ///< Empty unless the file is there and cannot be used.
    pugi::xml_document document;
};

/// What stands in the file's place, when it is no file at all.
std::string_view NotAFile(fs::file_type type)
{
    switch (type) {
    case fs::file_type::regular:
        return {};
    case fs::file_type::not_found:
        return "it is a link to nothing";
    case fs::file_type::directory:
        return "it is a folder";
    case fs::file_type::fifo:
        return "it is a FIFO";
    default:
        return "it is not a regular file";
    }
}

UserConfigFile::UserConfigFile(unsigned options)
{
    const fs::path path = UserConfigPath();
    std::error_code error;
    present = fs::symlink_status(path, error).type() != fs::file_type::not_found;
    if (!present)
        return;
    if (const std::string_view kind = NotAFile(fs::status(path, error).type()); !kind.empty()) {
        damage = Format(XLS_ERR_USER_CONFIG_DAMAGED, path.native(), kind);
        return;
    }
    constexpr std::size_t kLargest = 1 << 20;
    TLSOwner reader;
    const auto content = TLSFile::ReadFile(&reader, path, kLargest);
    if (!content) {
        const std::string why = ErrorText(&reader);
        const std::string_view reason = std::string_view(why).starts_with(path.native() + ": ")
                                            ? std::string_view(why).substr(path.native().size() + 2)
                                            : std::string_view(why);
        damage = Format(XLS_ERR_USER_CONFIG_DAMAGED, path.native(), reason);
        return;
    }
    const pugi::xml_parse_result parsed = document.load_buffer(content->View().data(), content->View().size(), options);
    if (!parsed)
        damage = Format(XLS_ERR_USER_CONFIG_DAMAGED, path.native(),
                        Format("%s at byte %lld", parsed.description(), static_cast<long long>(parsed.offset)));
    else if (!Root())
        damage = Format(XLS_ERR_USER_CONFIG_DAMAGED, path.native(), "it has no <UserConfig> element");
    if (!damage.empty())
        document.reset();
}

} // namespace

bool TKorvexReg::DoGetUserConfigXML(TLSOwner* owner, TUserConfigXML* switches)
{
    const UserConfigFile file;
    if (!file.damage.empty())
        return Fail(owner, file.damage);
    const pugi::xml_node root = file.Root();
    if (switches) {
        Apply(root.child("Pages"), kPageSwitches, *switches);
        return !root.empty();
    }
    Apply(root.child("Options"), kNumbers, owner->userConfig);
    Apply(root.child("Options"), kSwitches, owner->userConfig);
    if (Machine::Current().updateAddress.empty())
        owner->userConfig.bOnlineUpdate = false;
    return !root.empty();
}

bool TKorvexReg::DoCheckAndAddUserConfigXML(TLSOwner* owner, bool TLSUserConfig::*option, bool value)
{
    const auto* field = std::ranges::find(kSwitches, option, &Field<TLSUserConfig, bool>::member);
    UserConfigFile file(pugi::parse_full);
    if (!file.damage.empty())
        return Fail(owner, file.damage);
    if (file.Absent())
        file.document.append_child("UserConfig");
    pugi::xml_node root = file.Root();
    if (!root || field == std::end(kSwitches))
        return Fail(owner, Format(XLS_ERR_NO_PLACE_FOR_SWITCH, UserConfigPath().native()));

    pugi::xml_node options = root.child("Options") ? root.child("Options") : root.append_child("Options");
    options.remove_attribute(field->name);
    options.append_attribute(field->name) = YesNo(value);
    std::ostringstream text;
    file.document.save(text);
    if (!TLSFile::WriteFile(owner, UserConfigPath(), text.view()))
        return false;
    owner->userConfig.*option = value;
    return true;
}

} // namespace suite

std::string runtime::UserConfigDamage()
{
    return suite::UserConfigFile().damage;
}
