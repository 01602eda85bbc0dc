#include "controller/operation.h"
#include "controller/optional_gauge.h"
#include "platform/item_view.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/scope.h"
#include "suite/settings/safe.h"
#include "suite/sso.h"

namespace QEXPGUI {
namespace {

std::optional<std::vector<TLSSingleSignOnINI>> LoadConfig(TLSOwner* owner, SignOnConfig config)
{
    if (config == SignOnConfig::Safe) {
        const fs::path safe = TKorvexReg::ZEZGetKorvexSafe(owner);
        return safe.empty() ? std::nullopt : TKeyMgmt::ZEZLoadSafeConfig(owner, safe);
    }
    const fs::path file = TKorvexReg::GetSSOConfigFile(owner);
    if (!TLSFile::FileExists(file))
        TLSFile::CpyFile(owner, TKorvexReg::ZEZGetKorvexRootPath() / "DATA" / "LOGON" / "SSOCONFIG.INI", file);
    return TKeyMgmt::ZEZLoadSingleSignOnConfig(owner, file);
}

} // namespace

bool TGUIProp::DoReadSSOApplicationsFromReg(ListView& lvApplications, SignOnConfig config, bool bShowGauge)
{
    return !m_bSSOReadBusy && Operation("DoReadSSOApplicationsFromReg", [&] {
        const ScopedValue busy(m_bSSOReadBusy, true);
        const auto gauge = OpenGauge(m_pLSOwner, kGaugeReadSafe, XLS_INFO_INIT, bShowGauge);
        const std::string selected = lvApplications.SelectedItem() ? lvApplications.SelectedItem()->Text() : "";
        WriteDefaultIfMissing(config == SignOnConfig::Safe ? kSafeAutoLearning : kSSOAutoLearning);

        lvApplications.Clear();
        const auto applications = LoadConfig(m_pLSOwner, config);
        if (!applications || applications->empty())
            return false;
        std::vector<std::unique_ptr<Item>> rows;
        for (const TLSSingleSignOnINI& application : *applications)
            if (!application.dwHidden)
                rows.emplace_back(std::make_unique<Item>(ItemTexts{FieldText(application.szDisplayName)}))
                    ->SetChecked(!application.dwDisabled)
                    .SetTag(application);
        lvApplications.Add(std::move(rows));

        Item* former = lvApplications.Find([&](const Item& row) { return row.Text() == selected; });
        lvApplications.Select(former ? former : lvApplications.At(0));
        return true;
    });
}

bool TGUIProp::DoAddSSOApplication(SignOnConfig config)
{
    return Operation("DoAddSSOApplication", "SSO: Add application failed!", [&] {
        if (config == SignOnConfig::SSO)
            return LockSSOSettings() && TKeyMgmt::ZEZAddSingleSignOnApplicationToConfig(
                                            m_pLSOwner, TKorvexReg::GetSSOConfigFile(m_pLSOwner));
        const auto application = TKeyMgmt::ZEZDoGetNewSSOApplication(m_pLSOwner);
        return application &&
               TKeyMgmt::ZEZUpdateSafeConfig(m_pLSOwner, TKorvexReg::ZEZGetKorvexSafe(m_pLSOwner), *application);
    });
}

bool TGUIProp::DoRmvSSOApplication(ListView& lvApplications, SignOnConfig config, bool bAsk)
{
    const auto* selected = lvApplications.Selected<TLSSingleSignOnINI>();
    return selected && Operation("DoRmvSSOApplication", "SSO: Remove application failed!", [&] {
               const TLSSingleSignOnINI application = *selected; // The list may be refreshed during the question.
               if (bAsk && !TLSError::StdAskMsg(
                               m_pLSOwner, {XLS_TXT_BZN_WARNING, Format(XLS_ASK_DEL_ENTRY, application.szDisplayName)}))
                   return FailCancelled(m_pLSOwner);
               if (config == SignOnConfig::Safe)
                   return TKeyMgmt::ZEZRmvSafeApplicationFromConfig(
                       m_pLSOwner, TKorvexReg::ZEZGetKorvexSafe(m_pLSOwner), application);
               return LockSSOSettings() && TKeyMgmt::ZEZRmvSingleSignOnApplicationFromConfig(
                                               m_pLSOwner, TKorvexReg::GetSSOConfigFile(m_pLSOwner), application);
           });
}

} // namespace QEXPGUI
