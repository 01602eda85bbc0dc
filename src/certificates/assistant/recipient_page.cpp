/*
 * Shows the assistant's recipient list from the registry and lets the user replace, extend or
 * shrink it. Every change takes the same path: write to the registry, read the list anew with
 * List, then call onChange. The rows are thus a picture of the registry, and the certificate
 * references in their tags serve for removing, for showing and for Recipients.
 */
#include "certificates/assistant/recipient_page.h"

#include "look/certificate_list.h"
#include "look/column_sorter.h"
#include "suite/encryption.h"
#include "suite/messages.h"
#include "suite/texts/encryption.h"

namespace QEXPGUI {

// The right to remove is settled once here: access to the user hive or the configuration's
// permission is enough.
RecipientPage::RecipientPage(Form& form)
    : m_owner(form.Owner()), m_mayRemove(TKorvexReg::GetRegAccess(Hive::User) || form.Config().bMayChangeEncryption),
      lvCert(new ListView("lvCert", XLS_TXT_CERTIFICATES,
                          {{XLS_TXT_RECIPIENT_OWNER, 400}, {XLS_TXT_CERTIFICATEDATABASE, 150}}))
{
    QPushButton* btnCertSelect = NewButton("btnCertSelect", XLS_BTN_CRYPT_SELECT, "edit-select-all");
    QPushButton* btnCertAdd = NewButton("btnCertAdd", XLS_BTN_CRYPT_ADD, "list-add");
    setObjectName("tsStep3");
    setLayout(Column({{lvCert, 1}, Row({btnCertSelect, btnCertAdd, btnCertRemove, btnCertInfo, Stretch})}));
    lvCert->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SortOnColumnClick(*lvCert);

    lvCert->onSelect = [this] { EnableButtons(); };
    // Goes through the button because click() does nothing on a disabled one. A double-click or
    // the Delete key therefore obeys the same conditions as the mouse.
    lvCert->onActivate = [this](Item&) { btnCertInfo->click(); };
    OnKey(lvCert, Qt::Key_Delete, [this] { btnCertRemove->click(); });
    OnClick(btnCertSelect, [this] { Choose(true); });
    OnClick(btnCertAdd, [this] { Choose(false); });
    OnClick(btnCertRemove, [this] { RemoveSelected(); });
    OnClick(btnCertInfo, [this] { ShowSelected(); });
}

void RecipientPage::List()
{
    lvCert->Clear();
    for (const TLSCryptCert& recipient : TKorvexReg::ZEZGetCert(m_owner, CertList::kAssistant))
        lvCert->Add({FieldText(recipient.szDisplayName), FieldText(recipient.store.szName)}, IconOf(CertState::Public))
            .SetTag(recipient);
    // An empty list is disabled, and comes back with the first recipient.
    lvCert->setEnabled(!IsEmpty());
    lvCert->Select(lvCert->At(0));
    EnableButtons();
}

CertReferences RecipientPage::Recipients() const
{
    CertReferences recipients;
    for (const TLSCryptCert* recipient : lvCert->Tags<TLSCryptCert>())
        recipients.push_back(*recipient);
    return recipients;
}

void RecipientPage::Choose(bool replace)
{
    const auto chosen = TKorvexDyn::DYN_DoChooseRecipients(m_owner);
    // Both functions take the same arguments, so the two buttons differ in this one line.
    const auto store = replace ? TKorvexReg::ZEZSetCert : TKorvexReg::ZEZAddCert;
    // Without a choice, `store` is not called. List and onChange follow in either case, so the
    // page shows what the registry holds even after a failed write.
    TLSError::StdErrorMsg(m_owner, chosen && store(m_owner, CertList::kAssistant, *chosen), XLS_INFO_ADDITEM_FAILED);
    List();
    onChange();
}

void RecipientPage::RemoveSelected()
{
    CertReferences doomed;
    // The references are copied out first, since List clears the rows that hold them.
    for (const Item* row : lvCert->SelectedItems())
        doomed.push_back(*row->Tag<TLSCryptCert>());
    TLSError::StdErrorMsg(m_owner, TKorvexReg::ZEZRmvCert(m_owner, CertList::kAssistant, doomed),
                          XLS_INFO_RMVITEM_FAILED);
    List();
    onChange();
}

void RecipientPage::ShowSelected()
{
    // Needs a selected row, which EnableButtons ensures by enabling the button for exactly one.
    const auto certificate = FindCertificate(m_owner, *lvCert->Selected<TLSCryptCert>());
    TLSError::StdErrorMsg(m_owner, certificate && m_shown.Open(*certificate), XLS_ERR_SAVE_CERTTOFILE_FAILED);
}

void RecipientPage::EnableButtons()
{
    const auto selected = lvCert->SelectedItems().size();
    btnCertRemove->setEnabled(m_mayRemove && selected > 0);
    EnableWithDesktop(btnCertInfo, DesktopHelper::Opener, selected == 1);
}

} // namespace QEXPGUI
