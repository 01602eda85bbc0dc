#include "logon/logon_token.h"

#include "logon/file_id.h"
#include "platform/widget_thread.h"
#include "suite/certificate_choice.h"
#include "suite/key_files.h"
#include "suite/logon.h"
#include "suite/messages.h"
#include "suite/settings/logon.h"
#include "suite/texts/cards.h"
#include "suite/texts/common.h"
#include "suite/texts/logon.h"

namespace QEXPGUI {
namespace {

using Stage = CardDisplay::Stage;

constexpr Milliseconds kTimeOutStep = 100ms;

bool IsNamedForLogon(const Certificate& certificate)
{
    return std::ranges::any_of(std::array{"Verschluesselung", "Authentication", "Encryption"},
                               [&](const char* word) { return ContainsNoCase(certificate.Subject(), word); });
}

/// An NTO1 card is told by the code of its digest, and an NTO2 card by the kind that it is made from.
std::string FoundText(CardType type)
{
    if (type == CardType::Nto1)
        return Format("Found %s (%s)!", XLS_TXT_CARDTYPE_NT1, "14");
    return Format("Found %s!", type == CardType::Nto2 ? XLS_TXT_CARDTYPE_DESFIRE : InfoOf(type).text);
}

} // namespace

LogonToken::LogonToken(LogonSession& session)
    : m_session(session), m_cards(session.owner, session.settings.kinds, session.settings.reader)
{
    m_cards.Reader().SetAllowedCardATR(session.settings.allowedATRs);
}

bool LogonToken::DoWaitForSmartCard()
{
    if (m_session.cache)
        return true;
    m_display.SetStart(XLS_TXT_INSERTSMARTCARD, Stage::Waiting);
    m_display.SetInfo(m_cards.Prompt());
    m_session.view.SetWaitingForCard(true);
    const bool found =
        m_cards.DoWaitForSmartCard([this] { return m_session.Interrupted() || m_session.vavuraVUTyped; });
    m_session.view.SetWaitingForCard(false);

    m_typed = std::exchange(m_session.vavuraVUTyped, false);
    if (m_session.Interrupted() || !(found || m_typed)) {
        m_display.SetStart(XLS_INFO_ABORT_PROCESS, Stage::Working);
        return false;
    }
    m_display.SetStart(m_typed ? XLS_INFO_PROCESS_DATA : XLS_TXT_READINGSMARTCARD, Stage::Working);
    if (!m_typed) {
        m_card = m_cards.Current();
        Write(m_owner, kCurrentLogonReader, m_card->reader);
        ClearLSError(m_owner);
    }
    return true;
}

bool LogonToken::Identify(bool choose)
{
    if (m_typed)
        return IdentifyTyped();
    if (const auto& known = m_session.cache) {
        m_card = known->card;
        m_key.password = known->password;
        m_fileID = known->fileID;
        m_cards.IsCardPresent(); // A pre-password needs the card itself.
    } else if (!(m_card->type == CardType::Certificate ? IdentifyCertificate(choose) : IdentifyCard())) {
        return false;
    }
    m_display.SetInfo(Format("%s ID: %s", FoundText(m_card->type), m_fileID));
    return true;
}

bool LogonToken::IdentifyTyped()
{
    auto typed = VavuraVU::Parse(m_session.vavuraVU);
    if (!typed)
        return Fail(m_owner, XLS_ERR_VAVURAVU_NOT_VALID);
    m_fileID = std::move(typed->fileID);
    m_key.password = std::move(typed->password);
    return true;
}

bool LogonToken::IdentifyCard()
{
    const bool mayWrite = m_session.option != LS_OPT_TEST_ACCOUNT &&
                          (m_session.option == LS_OPT_CREATE_ACCOUNT || Read(m_owner, kAutoWriteToCard));
    auto read = m_cards.GetSCardPassword(mayWrite);
    auto id = read ? GetFileIDFromCard(m_owner, *m_card, m_card->atr, read->response) : std::nullopt;
    if (!id)
        return false;
    m_session.view.SignalCardRead();
    m_fileID = std::move(*id);
    m_key.password = std::move(read->password);
    if (m_session.GuardsStation() && m_owner->userConfig.bAutomationMode)
        m_session.cache = KnownCard{*m_card, m_key.password, m_fileID};
    return true;
}

bool LogonToken::IdentifyCertificate(bool choose)
{
    if (!m_session.settings.fastMode)
        m_session.Pause(Read(m_owner, kReadCertTimeOut) * kTimeOutStep);
    m_display.SetStart(Read(m_owner, kClass2Reader) ? XLS_TXT_ENTERCLASS2PIN : XLS_INFO_SEARCHING_CERT, Stage::Working);
    m_display.SetInfo("Searching for certificates...");
    const auto certificate = DoWaitForCertificate() ? DoSearchCertificateInStore(choose) : std::nullopt;
    m_display.SetInfo(certificate ? "Certificate found!" : "Certificate not found!");
    if (!certificate) {
        m_session.Log("no certificate found!", false);
        return false;
    }
    m_session.Log(Format("use certificate '%s' from store '%s'!", certificate->Subject(), TLSStore().szName), true);

    if (Read(m_owner, kLogonCheckRevocation) &&
        RevocationLists().VerifyRevocationCert(*certificate) == Revocation::Revoked)
        return Fail(m_owner, Format(XLS_ERR_CERTIFICATE_REVOKED, certificate->Subject()));
    const auto id = GetFileIDFromCard(m_owner, *m_card, certificate->Subject(), {});
    m_fileID = id.value_or("");
    m_key.certificate = certificate;
    return id.has_value();
}

bool LogonToken::DoWaitForCertificate()
{
    const auto search = [this] {
        return m_cards.Exclusively([this] { return m_certificates.AddCertsFromCSP(m_cards.Reader()); });
    };
    bool found = search();
    for (int left = Read(m_owner, kGetCertTimeOut) - 1; !found && left > 0 && IsPresent(); --left)
        found = m_session.Pause(Read(m_owner, kSearchCertTimeOut) * kTimeOutStep) && search();
    m_session.Log(Format("execute AddCertsFromCSP '%s'!", Read(m_owner, kDefaultCsp)), found);
    return found;
}

// Only the card's own certificates count, whatever else the store holds. The one that lasts longest comes first.
std::optional<Certificate> LogonToken::DoSearchCertificateInStore(bool choose) const
{
    Certificates usable = m_certificates.All();
    std::erase_if(usable, std::mem_fn(&Certificate::IsSigCert));
    if (usable.empty()) {
        Fail(m_owner, XLS_ERR_CARD_ONLY_SIGNS);
        return std::nullopt;
    }
    const auto named = std::ranges::find_if(usable, IsNamedForLogon);
    if (usable.size() > 1 && (choose || named == usable.end()) && Read(m_owner, kShowSelectCert))
        if (auto selected = DoSelectCertificate())
            return selected;
    return named == usable.end() ? usable.front() : *named;
}

std::optional<Certificate> LogonToken::DoSelectCertificate() const
{
    const TLSStore store;
    const auto choice = TKorvexDyn::ChooseCertificates(m_owner, store, kCertMgrChooseSeveralOwn);
    if (!TLSError::StdErrorMsg(m_owner, choice.has_value(), XLS_ERR_SELECT_CERTIFICATE_FAILED))
        return std::nullopt;

    const TLSCryptCert& chosen = choice->front();
    const auto selected = TCertDatabaseRec{m_certificates.All()}.GetCertBySubject(chosen);
    m_session.Log(Format("select certificate '%s' from store '%s'!", FieldText(chosen.szSubject), store.szName),
                  selected.has_value());
    return selected;
}

void LogonToken::AwaitRemoval(Milliseconds patience)
{
    m_session.cache.reset();
    m_display.SetStart(XLS_TXT_REMOVELOGONTOKEN, Stage::Waiting);
    m_session.view.SetWaitingForCard(true);
    const auto end = Clock::Now() + patience;
    while (m_card && m_cards.IsCardPresent() && m_cards.Current()->atr == m_card->atr && Clock::Now() < end &&
           !m_session.vavuraVUTyped && m_session.Pause(250ms)) {
    }
}

std::string LogonToken::ReaderName() const
{
    return !m_card ? "" : ContainsNoCase(m_card->reader, kDriveReaderMark) ? "MEMORYCARD" : m_card->reader;
}

fs::path LogonToken::KeyFile() const
{
    const std::string name = m_fileID + kKeyFileExtension;
    if (m_card)
        return TKorvexReg::ZEZGetKorvexAccountsPathByCardType(m_owner, *m_card) / name;
    // A stick whose token is damaged may still carry its key file.
    for (const fs::path& keyFile : TKeyMgmt::LogonGetKeyFiles(m_owner))
        if (keyFile.filename() == name)
            return keyFile;
    return TKorvexReg::ZEZGetKorvexAccountsPath(m_owner) / name;
}

std::optional<AccountKey> LogonToken::KeyFor(const std::string& user, bool usesPrePassword, bool bNew)
{
    if (!usesPrePassword || m_typed || IsCertificate()) // A recovery text has the pre-password in it.
        return m_key;
    const auto prePassword = TKeyMgmt::AskForPrePassword(m_owner, user, bNew);
    auto read = prePassword ? m_cards.GetSCardPassword(bNew, *prePassword) : std::nullopt;
    if (!read)
        return std::nullopt;
    if (m_session.option != LS_OPT_SHOW_VAVURAVU)
        TKeyMgmt::SetLogon2SSOMasterPW(*prePassword);
    return AccountKey{std::move(read->password)};
}

void DoResetMyStore(const LogonSession& session)
{
    const TLSStore store;
    if (!session.systemUser || session.userLoggedOn)
        return;
    for (const Certificate& certificate :
         OpenCertDatabase(session.owner, store).value_or(TCertDatabaseRec()).certificates)
        if (certificate.IsPVKCert())
            session.Log(Format("remove certificate '%s' from store '%s'!", certificate.Subject(), store.szName),
                        RmvCertFromStore(session.owner, store, certificate.Identity()));
    ClearLSError(session.owner);
}

} // namespace QEXPGUI
