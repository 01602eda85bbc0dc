#pragma once

#include "certificates/signature_results.h"
#include "look/form.h"
#include "platform/item_view.h"

#include <map>
#include <set>

namespace QEXPGUI {

/// Shows who has signed which file, and how far the user's own stores vouch for the signer.
class GUIDlgSigInfo : public Form {
public:
    GUIDlgSigInfo(TLSOwner* pLSOwner, const TLSList* pLSList, bool* pbAbort);

private:
    /// The tag of a row whose signer could be checked.
    struct TLSSigItem {
        Certificate certificate;
        TLSCryptCert signer;
        fs::path dataFile; ///< Empty when the signature does not vouch for it.
    };

    void LSInitializeComponent();
    void Fill();
    /// False when the user wants to go no further.
    bool AddChecked(const SignatureResult& result, SignerStores& stores, const RevocationLists* revocationLists);
    bool Confirms(const Certificate& signer, const std::string& text, std::string_view rememberedAs);
    Item& AddRow(const std::vector<std::string>& cells);
    void OfferButtons();

    void ShowStatusReport(const TLSSigItem& item);
    void SaveList();

    void OnShown() override;
    void OnClosed() override;

    const TLSList* const m_pLSList;
    bool* const m_pbAbort;
    std::vector<SignatureResult> m_results;
    std::vector<std::string> m_report;
    /// By fingerprint: a signer of many files is asked about only once.
    std::map<std::string, bool> m_answers;
    /// The fingerprints of the signers that were strangers when the window opened.
    std::set<std::string> m_added;
    int m_doubtful = 0;

    TemporaryCertificates m_shown{m_pLSOwner};

    ListView* const lvSigInfo;
    QCheckBox* const chkCheckOnline;
    QLabel* const lblVerdict = NewElidedLabel("lblVerdict");
    QPushButton* const btnInfo = NewButton("btnInfo", XLS_BTN_INFO, "view-certificate");
    QPushButton* const btnOpenFile;
    QPushButton* const btnCRLInfo;
    QPushButton* const btnSaveList;
};

} // namespace QEXPGUI
