/*
 * Asks the user for passwords, tokens or certificates and turns the answers into new credentials
 * or into the key of an existing lock. For new credentials, the algorithm and the key system are
 * read from the settings, a dialog is shown, and the settings are read again, since the dialog may
 * have changed them; the loop then starts over or builds credentials from recipients or passwords.
 * For an existing lock, passwords are collected until the lock's count is reached and are then
 * handed to the lock to open. An empty result means that the user gave up or a step failed, and
 * callers pass it on.
 */
#include "suite/certificates.h"
#include "suite/key_files.h"
#include "suite/loader.h"
#include "suite/messages.h"
#include "suite/passwords.h"
#include "suite/tags.h"
#include "suite/texts/cards.h"
#include "suite/texts/common.h"
#include "suite/texts/keys.h"

namespace suite {
namespace {

using namespace TKorvexDyn;

// The dialogs are told this size and the buffer is made exactly this long, so both must keep using
// the one constant.
constexpr DWORD kPasswordSize = 257;

/// One showing of a dialog that yields a password.
class Prompt {
public:
    Prompt(TLSOwner* owner, std::string_view name, std::string info = {})
        : m_owner(owner), m_name(name), m_info(std::move(info))
    {
        // The dialogs write straight into this memory, so it must have its full size before one of
        // them is shown.
        m_buffer.Resize(kPasswordSize);
    }

    void ForPassword()
    {
        m_ok = DYN_DoInputPassword(m_owner, m_buffer.Data(), kPasswordSize, &m_abort, m_name.c_str(), Info(), nullptr,
                                   false);
    }

    // `offerToken` is false where only a typed password will do, as for two persons. The temporary
    // strings last until the call returns.
    void ForNewPassword(const TextSetting& algorithm, bool offerToken)
    {
        m_ok = DYN_DoInputPasswordChange(m_owner, m_buffer.Data(), kPasswordSize, &m_abort, m_name.c_str(), Info(),
                                         nullptr, offerToken, std::string(algorithm.section).c_str(),
                                         std::string(algorithm.name).c_str());
    }

    void ForToken(bool isNew)
    {
        // Set before the dialog runs and whatever its outcome, so `kind` alone does not mean that
        // a token was read; ask `Confirmed` or `Password` as well.
        kind = CredentialKind::Token;
        m_ok = DYN_DoInputSmartCard(m_owner, m_buffer.Data(), kPasswordSize, isNew, &m_abort, m_name.c_str());
    }

    void ForAnyNewCredential(const TextSetting& algorithm)
    {
        // Goes in as the preselected kind and comes out as the one the user picked, so it must be
        // copied back into `kind` after the call.
        auto chosen = static_cast<DWORD>(kind);
        m_ok = DYN_DoInputCredProvider(m_owner, m_buffer.Data(), kPasswordSize, &chosen, true, &m_abort, m_name.c_str(),
                                       nullptr, nullptr, false, std::string(algorithm.section).c_str(),
                                       std::string(algorithm.name).c_str());
        kind = CredentialKind{chosen};
    }

    // An abort outweighs a successful return. A dialog that fails without an abort is neither
    // confirmed nor cancelled.
    bool Confirmed() const { return m_ok && !m_abort; }
    bool Cancelled() const { return m_abort; }
    /// The user wants the other key system's dialog instead.
    bool Switched() const { return TextOf(m_buffer.CStr()).find(kKeySystemSwitchTag) != std::string_view::npos; }

    /// Records why there is none.
    std::optional<Secret> Password() const
    {
        // A confirmed but empty input counts as no password and ends in the second message below,
        // just like a dialog that failed.
        if (Confirmed() && *m_buffer.CStr())
            return Secret(m_buffer.CStr());
        if (m_abort)
            FailCancelled(m_owner);
        else
            AddDefError(m_owner, XLS_ERR_NO_PASSWORD_GIVEN);
        return std::nullopt;
    }

    // Stays `Password` for both dialogs that take typed passwords; only the token and the free
    // choice change it.
    CredentialKind kind = CredentialKind::Password;

private:
    // Without an info text the dialog gets a null pointer, not an empty string.
    const char* Info() const { return m_info.empty() ? nullptr : m_info.c_str(); }

    TLSOwner* m_owner;
    std::string m_name;
    std::string m_info;
    Secret m_buffer;
    bool m_ok = false;
    bool m_abort = false;
};

// With four eyes the key system is not even looked up: two persons each type a password, so
// neither a token nor a certificate is offered. A system of `Both` where certificates are ruled
// out ends in the last branch, with the token still on offer.
Prompt AskAsTheKeySystemSays(TLSOwner* owner, const KeyPurpose& purpose, bool fourEyes, bool mayBeHybrid)
{
    Prompt prompt(owner, purpose.name, fourEyes ? Format(XLS_TXT_FIRST_OF_TWO, purpose.name) : "");
    const SymmSystem system = fourEyes ? SymmSystem::Password : TKorvexReg::ZEZGetSymmSystem(owner);
    if (system == SymmSystem::SmartCard)
        prompt.ForToken(true);
    else if (system == SymmSystem::Both && mayBeHybrid)
        prompt.ForAnyNewCredential(purpose.algorithm);
    else
        prompt.ForNewPassword(purpose.algorithm, !fourEyes);
    return prompt;
}

std::optional<Secret> AskSecondPerson(TLSOwner* owner, const KeyPurpose& purpose, const Secret& first)
{
    // Repeats until the second password differs from the first, as two equal ones would let one
    // person open the lock alone.
    for (;;) {
        Prompt prompt(owner, purpose.name, Format(XLS_TXT_SECOND_OF_TWO, purpose.name));
        prompt.ForNewPassword({}, false); // The algorithm is settled by now.
        auto second = prompt.Password();
        // An empty optional differs from any secret, so a cancelled dialog leaves the loop here
        // too and hands the caller nothing.
        if (second != first)
            return second;
        TLSError::StdHinweisMsg(owner, XLS_INFO_4EYE_SAME_PASSWORD);
    }
}

std::optional<Credentials> ForCertificates(TLSOwner* owner, const KeyPurpose& purpose, Cipher cipher)
{
    auto recipients = TKeyMgmt::DoGetRecipients(owner, purpose.certificateList);
    if (!recipients)
        return std::nullopt;
    // There is no password in these credentials; the recipients' certificates take its place.
    return Credentials{.algorithm = {Protection::Hybrid, cipher}, .recipients = std::move(*recipients)};
}

std::optional<Credentials> ForPasswords(TLSOwner* owner, const KeyPurpose& purpose, Algorithm algorithm,
                                        const Prompt& prompt)
{
    const auto first = prompt.Password();
    if (!first)
        return std::nullopt;
    Credentials credentials{.algorithm = algorithm, .fromToken = prompt.kind == CredentialKind::Token};
    credentials.passwords.push_back(*first);
    // A password was given, so hybrid protection cannot stand. This happens when the settings name
    // a hybrid algorithm but the caller rules certificates out; the cipher is kept.
    if (algorithm.IsHybrid())
        credentials.algorithm.protection = Protection::Symmetric;
    if (algorithm.protection == Protection::FourEye) {
        const auto second = AskSecondPerson(owner, purpose, *first);
        if (!second)
            return std::nullopt;
        // The order matters: `DoGetPasswordsFor` later asks for the first and the second password
        // in this same order.
        credentials.passwords.push_back(*second);
    }
    return credentials;
}

std::optional<Credentials> AskForNewCredentials(TLSOwner* owner, const KeyPurpose& purpose, bool mayBeHybrid)
{
    for (;;) {
        // Read anew in each round, because the dialog of the previous round may have changed it.
        const Algorithm before = TKorvexReg::ZEZGetEncAlgByReg(owner, purpose.algorithm);
        if (before.IsHybrid() && mayBeHybrid)
            return ForCertificates(owner, purpose, before.cipher);

        const SymmSystem system = TKorvexReg::ZEZGetSymmSystem(owner);
        const bool fourEyes = before.protection == Protection::FourEye;
        const Prompt prompt = AskAsTheKeySystemSays(owner, purpose, fourEyes, mayBeHybrid);
        // The settings after the dialog. Comparing them with `before` and `system` tells a dialog
        // that closed itself from one that the user cancelled.
        const Algorithm chosen = TKorvexReg::ZEZGetEncAlgByReg(owner, purpose.algorithm);

        // A dialog that no longer fits the choices made in it closes itself, and another must take its place.
        const bool eyesChanged = fourEyes != (chosen.protection == Protection::FourEye);
        // Say the dialog opened for one password under `Both` and the user picked four eyes in it:
        // it reports an abort, `fourEyes` is false and `chosen` is four eyes, so the next round
        // asks two persons. With the protection unchanged, the abort is a real one and falls
        // through to `ForPasswords`, which records it.
        if (prompt.Cancelled() && eyesChanged && (fourEyes || system == SymmSystem::Both))
            continue;
        // The switch counts only if the stored key system differs from the one this round used;
        // the next round then picks its dialog by the new one.
        if (prompt.Switched() && TKorvexReg::ZEZGetSymmSystem(owner) != system)
            continue;

        if (prompt.Confirmed() && prompt.kind == CredentialKind::Certificate)
            return ForCertificates(owner, purpose, chosen.cipher);
        // Cancelled and failed dialogs end here as well; `Password` records the reason and the
        // result is empty.
        return ForPasswords(owner, purpose, chosen, prompt);
    }
}

/// A certificate stays registered as the user's own when its private key is gone. Locking with it would lose the data.
bool CheckUserHasAKey(TLSOwner* owner, const CertReferences& recipients)
{
    const auto certificates = FindCertificates(owner, recipients);
    const Certificates keys = KeysOfTheUser(owner);
    // One match is enough: with recipients A, B and C and a private key for B alone, the user can
    // still open the lock.
    return certificates && (std::ranges::find_first_of(*certificates, keys) != certificates->end() ||
                            Fail(owner, XLS_ERR_OWN_PRIVATE_KEY_MISSING));
}

std::optional<Secret> AskForPassword(TLSOwner* owner, std::string_view name, std::string info, bool fromToken)
{
    if (fromToken) {
        Prompt token(owner, name);
        token.ForToken(false);
        // Only a switch leads on to the typed password. A cancelled token dialog returns here with
        // its error recorded, and no second dialog follows.
        if (!token.Switched())
            return token.Password();
    }
    Prompt typed(owner, name, std::move(info));
    typed.ForPassword();
    return typed.Password();
}

} // namespace

namespace TKeyMgmt {

std::optional<Credentials> DoGetNewCredentials(TLSOwner* owner, const KeyPurpose& purpose)
{
    auto credentials = AskForNewCredentials(owner, purpose, true);
    // Password credentials skip the check, and so does an empty result, which is passed on below
    // as it is.
    const bool locksOut =
        credentials && credentials->algorithm.IsHybrid() && !CheckUserHasAKey(owner, credentials->recipients);
    return locksOut ? std::nullopt : std::move(credentials);
}

std::optional<Credentials> DoGetSymmPassword(TLSOwner* owner, const KeyPurpose& purpose)
{
    // With certificates ruled out, the result holds passwords only, typed or from a token, and a
    // hybrid setting is turned into a symmetric one.
    return AskForNewCredentials(owner, purpose, false);
}

// Only a missing own certificate makes this fail. Empty lists give an empty result, which is still
// a result.
std::optional<CertReferences> DoGetRecipients(TLSOwner* owner, std::string_view certificateList, bool withOwn)
{
    CertReferences recipients;
    if (withOwn) {
        const auto own = DoGetOwnCert(owner);
        if (!own)
            return std::nullopt;
        recipients.push_back(own->encryption);
    }
    // The backup certificates join whatever list was asked for, and duplicates are dropped. With
    // own A, a list of B and A, and backups B and C, the result is A, B, C.
    for (const std::string_view list : {certificateList, std::string_view(CertList::kBackup)})
        for (const TLSCryptCert& one : list.empty() ? CertReferences() : TKorvexReg::ZEZGetCert(owner, list))
            if (std::ranges::none_of(recipients, std::bind_front(TKorvexReg::ZEZIsSameCert, std::cref(one))))
                recipients.push_back(one);
    return recipients;
}

// Reads a token without the fallback to typing and shows the password it yields in a message.
// False means that there was none.
bool DoShowVavuraVU(TLSOwner* owner)
{
    Prompt token(owner, XLS_TXT_BZN_LOGON);
    token.ForToken(false);
    const auto password = token.Password();
    if (password)
        TLSError::StdHinweisMsg(owner, Format(XLS_INFO_VAVURAVU, password->View()));
    return password.has_value();
}

std::optional<std::vector<Secret>> DoGetPasswordsFor(TLSOwner* owner, const KeyLock& lock, std::string_view name)
{
    std::vector<Secret> passwords;
    // A lock that counts no passwords gets an empty list without a dialog. With a count of two,
    // the rounds ask for the first and then the second, and a cancel in either drops what was
    // collected.
    while (passwords.size() < lock.PasswordCount()) {
        const bool first = passwords.empty();
        std::string info;
        if (lock.PasswordCount() > 1)
            info = first ? Format(XLS_TXT_FIRST_OF_TWO, name) : Format(XLS_TXT_SECOND_OF_TWO, name);
        // Only the first password can come from a token; a second one is typed.
        auto password = AskForPassword(owner, name, info, first && lock.Kind() == CredentialKind::Token);
        if (!password)
            return std::nullopt;
        passwords.push_back(std::move(*password));
    }
    return passwords;
}

std::optional<SessionKey> DoGetSessionKey(TLSOwner* owner, const KeyLock& lock, std::string_view name)
{
    const auto passwords = DoGetPasswordsFor(owner, lock, name);
    return passwords ? lock.Open(owner, *passwords) : std::nullopt;
}

} // namespace TKeyMgmt

} // namespace suite
