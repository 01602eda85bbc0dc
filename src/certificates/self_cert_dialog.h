#pragma once

#include "look/form.h"
#include "suite/certificates.h"

namespace QEXPGUI {

/// Makes a self-signed certificate, saves it with its key under a password, and offers to import it.
class GUIDlgSelfCert : public Form {
public:
    struct Request {
        const char* pSubject = nullptr;
        const char* pEmail = nullptr;
        DWORD dwSerialNumber = 0; ///< 0: a random one.
        DWORD dwRSAKeyIndex = 0;
        DWORD dwValidTime = 0; ///< In days; 0: two years.
    };

    GUIDlgSelfCert(TLSOwner* pLSOwner, const Request& request);

private:
    void LSInitializeComponent();
    void AddHeaderTools();
    void FillFields(const Request& request);
    void ChainEnterKey();
    TLSSec::CertificateRequest ReadFields() const;

    /// Runs `work`, which pumps events, with the window locked; a close asked for meanwhile follows its end.
    void Exclusively(std::string_view name, const std::function<bool()>& work);
    void Create();
    bool DoErstellen();
    std::optional<Secret> AskPassword(const std::string& subject);
    bool DoImportZertifikate(const fs::path& file, const Secret& password);

    QLineEdit* const edtZertifikatsinhaber = NewEdit("edtZertifikatsinhaber");
    QLineEdit* const edtEMailadresse = NewEdit("edtEMailadresse");
    QLineEdit* const edtState = NewEdit("edtState");
    QLineEdit* const edtTown = NewEdit("edtTown");
    QLineEdit* const edtOrganisation = NewEdit("edtOrganisation");
    QLineEdit* const edtDepartment = NewEdit("edtDepartment");
    QLineEdit* const edtSerialNumber = NewEdit("edtSerialNumber");
    QLineEdit* const edtValidDays = NewEdit("edtValidDays");
    QComboBox* const cmbCountry = New<QComboBox>("cmbCountry");
    QComboBox* const cmbKeyStrong = New<QComboBox>("cmbKeyStrong");
    QComboBox* const cmbDigest = New<QComboBox>("cmbDigest");
    QPushButton* const btnCreate = NewButton("btnCreate", XLS_BTN_ERSTELLEN, "view-certificate-add");
    QToolButton *tbbtnRunAsAdmin, *tbbtnChkUpdate, *toolStripDropDownMenu;
};

} // namespace QEXPGUI
