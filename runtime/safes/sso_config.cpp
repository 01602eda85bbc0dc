#include "record_fields.h"
#include "safe_files.h"
#include "suite/ini.h"
#include "suite/locks.h"
#include "suite/logon.h"
#include "suite/settings/safe.h"
#include "suite/sso.h"
#include "suite/texts/sso.h"

// The configuration has a section for each application, with the fields that differ from their defaults.

namespace suite {
namespace {

using runtime::PackedRecord;

fs::path FileSetting(TLSOwner* owner, const TextSetting& setting, std::string_view defaultName)
{
    if (const std::string stored = Read(owner, setting); !stored.empty())
        return stored;
    const fs::path file = TKorvexReg::ZEZGetKorvexAccountsPath(owner) / defaultName;
    const auto error = owner->errHandler.Get();
    Write(owner, setting, file.native());
    owner->errHandler.Set(error); // The default holds whether or not this user may store it.
    return file;
}

std::optional<Ini> ReadIni(TLSOwner* owner, const fs::path& config)
{
    const auto text = TLSFile::ReadFile(owner, config);
    int badLine = 0;
    auto ini = text ? Ini::Parse(text->View(), &badLine) : std::nullopt;
    if (text && !ini)
        Fail(owner, Format(XLS_ERR_LINE_NOT_UNDERSTOOD, badLine, config.native()));
    return ini;
}

bool ChangeIni(TLSOwner* owner, const fs::path& config, const std::function<void(Ini&)>& change)
{
    const GlobalLock lock = TLSSystem::SetGlobalSemaLock("SSOCONFIG", 10s);
    if (!lock)
        return Fail(owner, XLS_ERR_SSO_CONFIG_IN_USE);
    if (TLSFile::IsReadOnlyFlag(config))
        return Fail(owner, Format(XLS_ERR_FILE_READ_ONLY, config.native()));
    auto ini = ReadIni(owner, config);
    if (!ini)
        return false;
    change(*ini);
    return TLSFile::WriteFile(owner, config, ini->ToString());
}

std::optional<TLSSingleSignOnINI> ApplicationOf(const Ini::Section& section)
{
    PackedRecord packed;
    packed.Add(runtime::kDisplayNameField, section.name);
    for (const auto& [name, value] : section.values)
        packed.Add(name, value);
    packed.Add(runtime::kNameField, section.name);

    TLSSingleSignOnINI application;
    if (!packed.Unpack(application))
        return std::nullopt;
    // An account has room for a short id only.
    if (const std::string id(FieldText(application.szApplicationID));
        id.empty() || id.size() >= sizeof TLSSingleSignOnStatus::szApplicationID)
        CopyText(application.szApplicationID, runtime::ApplicationID(id.empty() ? section.name : id));
    return application;
}

void Store(const TLSSingleSignOnINI& application, Ini& ini)
{
    Ini::Section& section = ini.FindOrAdd(FieldText(application.szName));
    section.values.clear();
    PackedRecord::Of(application).ForEach([&](std::string_view name, std::string_view value) {
        if (name != runtime::kNameField)
            section.Set(name, value);
    });
}

} // namespace

fs::path TKorvexReg::GetSSOConfigFile(TLSOwner* owner)
{
    return FileSetting(owner, kSSOConfigFile, "SSOCONFIG.INI");
}

fs::path TKorvexReg::GetSSOKeyFile(TLSOwner* owner)
{
    return FileSetting(owner, kSSOKeyFile, "SSOKEY.IMK");
}

std::optional<std::vector<TLSSingleSignOnINI>> TKeyMgmt::ZEZLoadSingleSignOnConfig(TLSOwner* owner,
                                                                                   const fs::path& config)
{
    const auto ini = ReadIni(owner, config);
    if (!ini)
        return std::nullopt;
    std::vector<TLSSingleSignOnINI> applications;
    for (const Ini::Section& section : ini->sections) {
        const auto application = ApplicationOf(section);
        if (!application) {
            Fail(owner, Format(XLS_ERR_VALUE_DOES_NOT_FIT, section.name, config.native()));
            return std::nullopt;
        }
        applications.push_back(*application);
    }
    return applications;
}

bool TKeyMgmt::ZEZWriteSingleSignOnConfig(TLSOwner* owner, const fs::path& config,
                                          std::span<const TLSSingleSignOnINI> applications)
{
    return applications.empty() || ChangeIni(owner, config, [&](Ini& ini) {
               for (const TLSSingleSignOnINI& application : applications)
                   if (ini.Find(FieldText(application.szName)))
                       Store(application, ini);
           });
}

bool TKeyMgmt::ZEZAddSingleSignOnApplicationToConfig(TLSOwner* owner, const fs::path& config)
{
    const auto application = ZEZDoGetNewSSOApplication(owner);
    return application && ChangeIni(owner, config, [&](Ini& ini) { Store(*application, ini); });
}

bool TKeyMgmt::ZEZRmvSingleSignOnApplicationFromConfig(TLSOwner* owner, const fs::path& config,
                                                       const TLSSingleSignOnINI& application)
{
    return ChangeIni(owner, config, [&](Ini& ini) {
        std::erase_if(ini.sections,
                      [&](const Ini::Section& each) { return EqualsNoCase(each.name, FieldText(application.szName)); });
    });
}

bool TKeyMgmt::IsSSOEnvValid(TLSOwner* owner)
{
    return TLSFile::DirExist(TKorvexReg::GetSSOKeyFile(owner).parent_path());
}

bool TKeyMgmt::IsSSOEnvWriteProtected(TLSOwner* owner)
{
    const fs::path keyFile = TKorvexReg::GetSSOKeyFile(owner);
    return TLSTools::IsWriteProtected(keyFile) || TLSFile::IsReadOnlyFlag(keyFile);
}

bool TKeyMgmt::IsSSOConfigFileValid(TLSOwner* owner)
{
    const auto applications = ZEZLoadSingleSignOnConfig(owner, TKorvexReg::GetSSOConfigFile(owner));
    return applications && !applications->empty();
}

} // namespace suite
