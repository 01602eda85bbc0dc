#include "controller/operation.h"

#include "controller/settings_keys.h"
#include "look/pickers.h"
#include "progress/gauge.h"
#include "suite/messages.h"
#include "suite/texts/common.h"
#include "suite/texts/settings_file.h"

namespace QEXPGUI {
namespace {

void PutHeader(SettingsFile& file, std::string_view userName)
{
    file.Put(SettingsPath::kVersion, FLS_GETBUILDVER());
    file.Put("LS_AUTHOR", Format("%s. %s", DLS_GLOBAL_AUTHOR, DLS_GLOBAL_COPYRIGHT));
    file.Put("LS_PRODUCT_INFO", XLS_INFO_MAILSUBJECT);
    file.Put(SettingsPath::kProductNumber, std::to_string(FLS_PRODUCT_NUM()));
    file.Put("LS_HOMEPAGE", DLS_GLOBAL_URL_Korvex());
    file.Put("LS_SUPPORT", XLS_MAIL_Support());
    file.Put(SettingsPath::kUserName, userName);
}

} // namespace

bool WriteSettingsFile(const TGUIProp& prop, const fs::path& target, std::string_view userName, bool bShowGauge)
{
    std::optional<Gauge> gauge;
    if (bShowGauge)
        gauge.emplace(prop.Owner(), kGaugeSave);
    const auto goesOn = [&] { return !gauge || gauge->Say(XLS_INFO_INIT) || FailCancelled(prop.Owner()); };

    SettingsFile file(prop.Owner());
    SettingsTransfer transfer{prop.Owner(), file, prop.m_szUsrNam};
    PutHeader(file, userName);
    // The transaction keeps another process's import from landing between two keys.
    const bool written = goesOn() &&
                         RegistryTransaction(prop.Owner(),
                                             [&] {
                                                 for (const SettingsKey& key : SettingsKeys())
                                                     key.put(transfer);
                                                 return true;
                                             }) &&
                         goesOn() && file.Save(target);
    gauge.reset();
    if (written && !transfer.skipped.empty())
        TLSError::StdHinweisMsg(prop.Owner(), Format(XLS_INFO_SETTINGS_NOT_EXPORTED, Join(transfer.skipped, "\n")));
    if (written && !transfer.cut.empty())
        TLSError::StdHinweisMsg(prop.Owner(),
                                Format(XLS_INFO_SETTINGS_CUT, SettingsFile::kLongestValue, Join(transfer.cut, "\n")));
    return written;
}

fs::path TGUIProp::SettingsFolder(std::string_view userName) const
{
    // Not in the root folder: that belongs to the installation, and most users cannot write there.
    const fs::path folder =
        SuiteFolder("SETTINGS") / TLSTools::RmvSonderzeichenInFileName(userName.empty() ? m_szUsrNam : userName);
    TLSFile::CreateDir(m_pLSOwner, folder);
    return folder;
}

bool TGUIProp::DoExportSettingsXML(const fs::path& file, std::string_view userName, bool bShowGauge)
{
    const std::string user(userName.empty() ? m_szUsrNam : userName);
    return Operation("DoExportSettingsXML", "DoExportSettingsXML failed!", [&] {
        const auto target = file.empty() ? PickFileToSave(m_pLSOwner, SettingsFolder(user) / (user + ".xml"), ".xml",
                                                          XLS_TXT_EXPORT_SETTINGS)
                                         : file;
        return !target || WriteSettingsFile(*this, *target, user, bShowGauge) || WasCancelled(m_pLSOwner);
    });
}

} // namespace QEXPGUI
