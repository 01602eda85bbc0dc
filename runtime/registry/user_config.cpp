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

fs::path UserConfigFile()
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

/// Reads the file whole, so that a FIFO or a device in its place is refused instead of waited for.
bool Load(pugi::xml_document& document, const fs::path& path, unsigned options = pugi::parse_default)
{
    constexpr std::size_t kLargest = 1 << 20;
    TLSOwner reader;
    const auto content = TLSFile::ReadFile(&reader, path, kLargest);
    return content && document.load_buffer(content->View().data(), content->View().size(), options);
}

} // namespace

bool TKorvexReg::DoGetUserConfigXML(TLSOwner* owner, TUserConfigXML* switches)
{
    const fs::path path = UserConfigFile();
    pugi::xml_document document;
    const pugi::xml_node root =
        TLSFile::FileExists(path) && Load(document, path) ? document.child("UserConfig") : pugi::xml_node();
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
    const fs::path path = UserConfigFile();
    const auto* field = std::ranges::find(kSwitches, option, &Field<TLSUserConfig, bool>::member);
    pugi::xml_document document;
    if (!TLSFile::FileExists(path))
        document.append_child("UserConfig");
    else if (!Load(document, path, pugi::parse_full))
        document.reset();
    pugi::xml_node root = document.child("UserConfig");
    if (!root || field == std::end(kSwitches))
        return Fail(owner, Format(XLS_ERR_NO_PLACE_FOR_SWITCH, path.native()));

    pugi::xml_node options = root.child("Options") ? root.child("Options") : root.append_child("Options");
    options.remove_attribute(field->name);
    options.append_attribute(field->name) = YesNo(value);
    std::ostringstream text;
    document.save(text);
    if (!TLSFile::WriteFile(owner, path, text.view()))
        return false;
    owner->userConfig.*option = value;
    return true;
}

} // namespace suite
