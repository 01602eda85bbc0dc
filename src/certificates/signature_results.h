#pragma once

#include "suite/certificates.h"

namespace QEXPGUI {

/// One signature of one file, as the verification has found it.
struct SignatureResult {
    std::string file;
    std::optional<Certificate> certificate; ///< The signature's own. Without it there are only the texts.
    bool broken = false;

    std::string subject;
    /// What a result file says; empty for a record.
    std::string statusText, revocationText, privateKeyText;
};

struct SignatureResults {
    std::vector<SignatureResult> results;
    /// Otherwise the reading ended early, and the reason is recorded.
    bool complete = true;
};

/// Reads either form of the list of LSDoShowSigInfo.
SignatureResults ReadSignatureResults(TLSOwner* owner, const TLSList& list);

/// How the user's stores know a signer.
struct KnownSigner {
    enum class Match { Same, OtherOfThatName, None };

    Match match = Match::None;
    TLSStore store; ///< Where it was found; else the store that was searched last.
    bool privateKey = false;
};

/// The user's default database and "MY", read once for all the signers of a list.
class SignerStores {
public:
    /// Empty when the default database cannot be opened.
    static std::optional<SignerStores> Open(TLSOwner* owner);

    KnownSigner Find(const Certificate& signer) const;
    /// Into the store that is searched last.
    bool Add(TLSOwner* owner, const Certificate& signer);

private:
    std::vector<std::pair<TLSStore, Certificates>> m_stores;
};

} // namespace QEXPGUI
