#include "controller/operation.h"
#include "controller/optional_gauge.h"
#include "controller/safe_entry_view.h"
#include "look/sso_editor.h"
#include "platform/rtf.h"
#include "platform/widget_thread.h"
#include "suite/loader.h"
#include "suite/messages.h"
#include "suite/notify.h"
#include "suite/settings/safe.h"
#include "suite/sso.h"
#include "suite/texts/safe.h"

namespace QEXPGUI {
namespace {

constexpr std::string_view kBreak = "\r\n";

void AppendLine(Secret& text, std::initializer_list<std::string_view> pieces)
{
    for (const std::string_view piece : pieces)
        text.Append(piece);
    text.Append(kBreak);
}

/// Built from the stored entry: the editor has no part in it, so it cannot be left holding another entry.
bool AppendBlock(TLSOwner* owner, const TQEXSafeCred& cred, const Item& node, int position, Secret& text)
{
    const auto entry = TKeyMgmt::ZEZGetLogonSafe(owner, cred, node.Tag<SafeEntry>()->status);
    if (!entry)
        return false;
    AppendLine(text, {Format("*** %d *** (%s)", position, entry->status.szDisplayName)});
    for (const auto& [label, value] : {ListRow{XLS_TXT_BENUTZERNAME, entry->account.szUserName},
                                       {XLS_TXT_PASSWORT, entry->account.szPassword},
                                       {XLS_TXT_EXECUTE, entry->status.szExecute}})
        AppendLine(text, {label, ":", kBreak, value});
    AppendLine(text, {WithoutMnemonic(XLS_BTN_TEXT), ":"});
    for (const auto line : std::views::split(FieldText(entry->extra.szNote), '\n'))
        AppendLine(text, {std::string_view(line.begin(), line.end())});
    if (!*entry->extra.szNote)
        text.Append(kBreak);
    AppendLine(text, {WithoutMnemonic(XLS_BTN_LIST), ":"});
    for (const auto& [name, value] : RowsOf(entry->extra))
        AppendLine(text, {name, " = ", value});
    return true;
}

bool AppendGroup(TLSOwner* owner, const TQEXSafeCred& cred, const Item& group, Secret& text)
{
    Gauge gauge(owner, kGaugeDecrypt);
    for (int position = 0; const Item* node : group.Children()) {
        TLSTools::ProcessMsg();
        if (!gauge.Say(node->Text(), ++position, group.childCount()))
            return FailCancelled(owner);
        AppendLine(text, {"=", kBreak, kBreak});
        if (!AppendBlock(owner, cred, *node, position, text))
            return false;
    }
    return true;
}

/// An entry whose application was taken out of the configuration has the defaults.
TLSSingleSignOnINI ApplicationOf(TLSOwner* owner, const TQEXSafeCred& cred, const TLSSingleSignOnStatus& entry)
{
    if (const auto stored = TKeyMgmt::ZEZGetSafeConfig(owner, cred.File(), entry.szDisplayName))
        return *stored;
    TLSSingleSignOnINI application;
    CopyText(application.szName, entry.szDisplayName);
    CopyText(application.szDisplayName, entry.szDisplayName);
    CopyText(application.szApplicationID, entry.szApplicationID);
    return application;
}

} // namespace

std::optional<Secret> TGUIProp::DoPrintSafeItem(const TQEXSafeCred& cred, const std::vector<Item*>& nodes)
{
    Secret text;
    const bool built = Operation("DoPrintSafe", "Could not open KeySafe - entry!", [&] {
        return std::ranges::all_of(nodes, [&](Item* node) {
            if (!node->Parent())
                return AppendGroup(m_pLSOwner, cred, *node, text);
            text.Append(kBreak);
            return AppendBlock(m_pLSOwner, cred, *node, node->Parent()->indexOfChild(node) + 1, text);
        });
    });
    return built ? std::optional(std::move(text)) : std::nullopt;
}

bool TGUIProp::DoExportSafeItem(const TQEXSafeCred& cred, const std::vector<Item*>& nodes, const fs::path& exportFile)
{
    const auto text = DoPrintSafeItem(cred, nodes);
    return text && Operation("DoExportSafeItem", XLS_ERR_SAFE_EXPORT, [&] {
               std::error_code ignored;
               if (fs::equivalent(exportFile, cred.File(), ignored))
                   return Fail(m_pLSOwner, XLS_ERR_FILE_IS_THE_SAFE);
               return SaveAsRichText(m_pLSOwner, exportFile, text->View());
           });
}

std::optional<Secret> TGUIProp::DoCopySafeItem(const TQEXSafeCred& cred, Item& node)
{
    m_pCurSafeItem.reset();
    const auto* entry = node.Tag<SafeEntry>();
    auto text = entry ? DoPrintSafeItem(cred, {&node}) : std::nullopt;
    if (text) {
        m_pCurSafeItem = std::make_unique<SafeEntry>();
        m_pCurSafeItem->status = entry->status; // Pasting reads the rest from the safe, as it is by then.
        CopyText(m_pCurSafeItem->szGroup, entry->status.szUser);
    }
    return text;
}

bool TGUIProp::DoExecuteSafeItem(const Item& node, std::string_view programOrAddress)
{
    return Operation("DoExecuteSafeItem", "Execute Program failed!", [&] {
        Write(kSafeCurrentItem, node.Text());
        return TKeyMgmt::StartAndManageSSOJobs(m_pLSOwner, programOrAddress);
    });
}

bool TGUIProp::DoRenewSafeItem(const TQEXSafeCred& cred, const Item& node, std::string& newCaption, bool bSendSSO2App)
{
    const auto* shown = node.Tag<SafeEntry>();
    return cred.IsWritable() && shown && Operation("DoRenewSafeItem", "Could not change KeySafe - entry!", [&] {
               if (newCaption.empty()) {
                   const auto window = TKeyMgmt::ZEZDoGetNewSSOApplication(m_pLSOwner);
                   if (!window)
                       return false;
                   newCaption = window->szCaption;
               }
               Wiped application = ApplicationOf(m_pLSOwner, cred, shown->status);
               application.dwDisabled = 0;
               if (!CopyWhole(application.szCaption, newCaption))
                   return Fail(m_pLSOwner, XLS_ERR_WINDOW_TITLE_TOO_LONG);
               if (!ChangeSafe(cred,
                               [&] { return TKeyMgmt::ZEZUpdateSafeConfig(m_pLSOwner, cred.File(), application); }))
                   return false;
               if (!bSendSSO2App)
                   return true;
               const auto entry = TKeyMgmt::ZEZGetLogonSafe(m_pLSOwner, cred, shown->status);
               if (entry)
                   application.account = entry->account;
               return entry && TKeyMgmt::ZEZSendSingleSignOnWnd(m_pLSOwner, application);
           });
}

bool TGUIProp::DoShowSSOSafeInfo(const TQEXSafeCred& cred, const Item* node, SSOOptionsPanel& options)
{
    options.Show(nullptr);
    const auto* entry = node ? node->Tag<SafeEntry>() : nullptr;
    return !entry || Operation("DoShowSSOSafeInfo", "Could not open KeySafe - entry!", [&] {
        const TLSSingleSignOnINI application = ApplicationOf(m_pLSOwner, cred, entry->status);
        options.Show(&application);
        return true;
    });
}

bool TGUIProp::DoSafeSSOSafeInfo(const TQEXSafeCred& cred, const Item& node, SSOOptionsPanel& options)
{
    const auto* entry = node.Tag<SafeEntry>();
    if (!cred.IsWritable() || !entry || !entry->bLoaded || !options.IsEdited())
        return true;
    return Operation("DoSafeSSOSafeInfo", "Could not save KeySafe-SSO-Info!", [&] {
        const TLSSingleSignOnINI before = ApplicationOf(m_pLSOwner, cred, entry->status);
        TLSSingleSignOnINI application = before;
        options.Store(application);
        if (!EqualsNoCase(application.szCaption, before.szCaption) &&
            TKeyMgmt::ZEZCaptionExistInSafeConfig(m_pLSOwner, cred.File(), application.szCaption, before.szName)) {
            TLSError::StdHinweisMsg(m_pLSOwner, Format(XLS_ERROR_ITEMALLREADYEXIST, application.szCaption));
            CopyText(application.szCaption, before.szCaption);
        }
        const auto gauge = OpenGauge(m_pLSOwner, kGaugeSave, XLS_INFO_SAFE);
        if (!HoldSafeWrites(cred.File()) || !TKeyMgmt::ZEZUpdateSafeConfig(m_pLSOwner, cred.File(), application))
            return false;
        options.Show(&application);
        DoSetLSNotifyEvent(NotifyEvent::kSafeEntrySaved, false);
        return m_bUseSafeCache || WriteHeldSafe() || AddDefError(m_pLSOwner, XLS_ERR_SAFE_PENDING);
    });
}

bool TGUIProp::DoKeyGenerator(QLineEdit& edtPasswort)
{
    return !edtPasswort.isReadOnly() && Operation("DoKeyGenerator", "Could not open KeySafe - KeyGenerator!", [&] {
        Wiped<TLSSingleSignOnAccount> generated;
        bool abort = false;
        if (!TKorvexDyn::DYN_DoInputKeyGenerator(m_pLSOwner, generated.szPassword, &abort) && !abort)
            return false;
        if (abort || !*generated.szPassword)
            return FailCancelled(m_pLSOwner);
        edtPasswort.setText(Qs(generated.szPassword));
        return true;
    });
}

} // namespace QEXPGUI
