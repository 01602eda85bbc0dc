#pragma once

#include "logon/logon_session.h"
#include "suite/logon_accounts.h"

namespace QEXPGUI {

/// What the user presents in one round of a logon: a card, a certificate card or a typed recovery text.
class LogonToken {
public:
    explicit LogonToken(LogonSession& session);

    /// False when the wait was interrupted.
    bool DoWaitForSmartCard();
    /// Reads what was presented, and finds its FileID. `choose` lets the user pick among several certificates.
    bool Identify(bool choose);
    /// Until the card is pulled or another one is found, or for at most `patience`.
    void AwaitRemoval(Milliseconds patience);

    const std::string& FileID() const { return m_fileID; }
    bool IsTyped() const { return m_typed; }
    bool IsCertificate() const { return m_key.certificate.has_value(); }
    bool IsNto() const { return m_card && m_card->type >= CardType::Nto1; }
    bool IsPresent() { return m_typed || m_session.cache || m_cards.Reader().IsStillPresent(); }
    std::string ReaderName() const;
    fs::path KeyFile() const;

    /// The key of an account. With a pre-password, which it asks for, the card is read once more.
    std::optional<AccountKey> KeyFor(const std::string& user, bool usesPrePassword, bool bNew);

private:
    bool IdentifyTyped();
    bool IdentifyCard();
    bool IdentifyCertificate(bool choose);
    bool DoWaitForCertificate();
    std::optional<Certificate> DoSearchCertificateInStore(bool choose) const;
    std::optional<Certificate> DoSelectCertificate() const;

    LogonSession& m_session;
    TLSOwner* const m_owner = m_session.owner;
    CardDisplay& m_display = m_session.view.Display();
    CardAccess m_cards;
    CardCertificates m_certificates{m_owner};
    std::optional<Card> m_card;
    bool m_typed = false;
    std::string m_fileID;
    AccountKey m_key;
};

/// At boot, takes the private keys that earlier cards have left out of the system user's store.
void DoResetMyStore(const LogonSession& session);

} // namespace QEXPGUI
