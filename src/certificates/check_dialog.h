#pragma once

#include "certificates/check_file.h"
#include "look/certificate_list.h"
#include "look/form.h"

namespace QEXPGUI {

/// Guards a recipient list against changes that the user has not seen. `m_bGlobalAbort` says that it must not be used.
class GUIDlgCheckCert : public Form {
public:
    enum class Verdict { Passed, NeedsUser, Failed };

    GUIDlgCheckCert(TLSOwner* pLSOwner, std::string_view regKey, std::span<const TLSCryptCert> certificates);

    /// Runs before the window is shown, which is only for `NeedsUser`.
    Verdict DoStartUp();

private:
    Verdict Check();
    bool IsToBeChecked();
    bool Compare(const Certificates& list);
    void Accept();
    void RemoveSelected();
    void ShowSelected();
    void UpdateButtons();

    void OnShown() override { DoStartUp(); }

    const std::string m_regKey;
    CertReferences m_certificates;
    std::optional<CheckFile> m_checkFile;
    bool m_agreedToCheck = false;
    TemporaryCertificates m_temporaryFiles{m_pLSOwner};

    CertificateList* const lvCert = new CertificateList("lvCert");
    QPushButton* const btnRemove = NewButton("btnRemove", XLS_BTN_REMOVE, "list-remove");
    QPushButton* const btnInfo = NewButton("btnInfo", XLS_BTN_INFO, "view-certificate");
    QPushButton* const btnWeiter = NewButton("btnWeiter", XLS_BTN_WEITER, "dialog-ok");
};

} // namespace QEXPGUI
