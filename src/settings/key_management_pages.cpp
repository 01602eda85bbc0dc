/*
 * Builds the pages for choosing between the symmetric and the hybrid key system and for setting up
 * each of them. The status page switches the system, the symmetric page sets the key source, card
 * reader and options, and the hybrid page sets the algorithm identifiers and the small PKI with
 * its server, file and certificate stores. DoRead fills the controls from stored settings, and
 * DoSave writes back what the user has touched, apart from the option tree, which is saved each
 * time. Some controls, such as the key source buttons, store their value at once.
 */
#include "controller/gui_prop.h"
#include "settings/choice_box.h"
#include "settings/option_tables.h"
#include "settings/pages.h"
#include "settings/status_page.h"
#include "suite/certificates.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/passwords.h"
#include "suite/settings/certificates.h"
#include "suite/settings/logon.h"
#include "suite/settings/maintenance.h"
#include "suite/settings/options.h"

namespace QEXPGUI {
namespace {

class KeyManagementPage : public StatusPage {
public:
    explicit KeyManagementPage(SettingsFrame& frame) : StatusPage(frame, PageId::KeyManagement)
    {
        m_system->setEnabled(m_prop.m_bHKCUWrite);
        AddCard("reKeyMgmtBackup", "pbKeyMgmtBackup", "document-save-all", XLS_TXT_BACKUP_KEYFILES,
                XLS_INFO_BACKUP_KEYFILES, Action([this] { m_prop.DoSaveAllKeyFiles(); }))
            ->setEnabled(m_prop.m_bHKCUWrite);
        AddLink("btntabKeyMgmtSymm", PageId::SymmetricSystem);
        AddLink("btntabKeyMgmtHybrid", PageId::HybridSystem);
    }

private:
    static std::string StateText(bool hybrid)
    {
        return Format("%s %s", hybrid ? XLS_BTN_HYBRIDSYSTEM : XLS_BTN_SYMMSYSTEM, XLS_TXT_ISACTIVE);
    }

    // A true crypt system means hybrid. Both pictures belong to the same card, and exactly one of
    // them is left unhidden.
    void DoRead() override
    {
        WriteDefaultIfMissing(kShowSmallPki);
        const bool hybrid = TKorvexReg::DoGetCryptSystem(m_pLSOwner);
        pbSymmActive->setHidden(hybrid);
        pbHybridActive->setHidden(!hybrid);
        m_system->SetText(StateText(hybrid), hybrid ? XLS_INFO_HYBRID_ACTIVATE : XLS_INFO_SYMM_ACTIVATE);
    }

    // Works from the stored state, not from what the card shows, and flips it. If storing fails,
    // the page stays as it is and no message appears. Otherwise the page is read again first, so
    // the card already shows the new system behind the message.
    void SwitchSystem()
    {
        const bool hybrid = !TKorvexReg::DoGetCryptSystem(m_pLSOwner);
        if (!Stored(TKorvexReg::DoSetCryptSystem(m_pLSOwner, hybrid)))
            return;
        m_frame.ReadShownPage();
        TLSError::StdHinweisMsg(m_pLSOwner, StateText(hybrid) + ".");
    }

    // Must be declared before the two pictures, which are added to it. Since members are
    // initialised ahead of the constructor body, this card is also created before the backup card.
    InfoCard* const m_system = AddCard("reKeyMgmtSystem", AdminAction([this] { SwitchSystem(); }));
    QLabel* const pbSymmActive = m_system->AddPicture("pbSymmActive", "dialog-password");
    QLabel* const pbHybridActive = m_system->AddPicture("pbHybridActive", "application-certificate");
};

class SymmetricSystemPage : public SettingsPage {
public:
    explicit SymmetricSystemPage(SettingsFrame& frame) : SettingsPage(frame, PageId::SymmetricSystem)
    {
        // Saving and reading again makes the stored options and the page agree before the
        // controller is called.
        const Handler showRecoveryText = Action([this] {
            m_frame.SaveShownPage();
            m_frame.ReadShownPage();
            m_prop.DoGetVavuraVU();
        });
        QToolButton* tbKeyMgmtInitCard = NewTool("tbKeyMgmtInitCard", XLS_BTN_INITCARD, "auth-sim",
                                                 AdminAction([this] { m_prop.DoWriteKeySet2Card(); }));
        tbKeyMgmtInitCard->setToolTip("CardInit");
        SetContent(Row({NewTool("tbKeyMgmtVavuraVU", XLS_BTN_VAVURAVU, "help-hint", showRecoveryText),
                        tbKeyMgmtInitCard, Stretch, m_reader}),
                   Column({NewKeySystems(), {tvSymmProp, 1}}));
        SetEnabled({tbKeyMgmtInitCard, m_reader, tvSymmProp}, m_bAdmin);
    }

    // The reader is written just after a choice, so a default reader that is not connected at the
    // moment is not replaced by accident. The tree has its own Save and is called each time.
    void DoSave() override
    {
        if (m_reader->TakeChoice())
            Write(kSymmCardReader, m_reader->Text());
        Stored(tvSymmProp->Save());
    }

private:
    struct KeySystem {
        SymmSystem system;
        const char* name;
        const char* caption;
        const char* info;
    };

    static constexpr KeySystem kSystems[] = {
        {SymmSystem::Password, "rbSymmKeyPassword", XLS_TXT_SYMM_PASSWORDBASED, XLS_INFO_SYMM_PASS},
        {SymmSystem::SmartCard, "rbSymmKeySmartcard", XLS_TXT_SYMM_SMARTCARDBASED, XLS_INFO_SYMM_CARD},
        {SymmSystem::Both, "rbSymmKeyBoth", XLS_TXT_SYMM_BOTH, XLS_INFO_SYMM_BOTH},
    };

    // Lays out one row per key system, with the button on the left and its explanation on the
    // right. The buttons are also entered into m_systems, where DoRead looks them up.
    QWidget* NewKeySystems()
    {
        QGridLayout* rows = Fields({});
        for (int row = 0; const KeySystem& choice : kSystems) {
            QRadioButton* button = m_systems[choice.system] = NewRadioButton(choice.name, choice.caption);
            // The reference to `choice` stays valid because kSystems is static. The click stores
            // the system directly, so DoSave has nothing to do for these buttons.
            OnClick(button, [this, &choice] { Stored(TKorvexReg::ZEZSetSymmSystem(m_pLSOwner, choice.system)); });
            rows->addWidget(button, row, 0);
            // The row number is raised here and not in the line before, so that the button and its
            // text share a row.
            rows->addWidget(NewParagraph("lblSymmKeyInfo", choice.info), row++, 1);
        }
        return NewGroup("pnlSymmKeySystem", XLS_TXT_KEY_SOURCE, rows);
    }

    void DoRead() override
    {
        WriteDefaultIfMissing(kShowSmallPki);
        // A stored value that matches none of the buttons is shown as Password. The fallback
        // selects the button without writing the setting.
        const auto stored = m_systems.find(TKorvexReg::ZEZGetSymmSystem(m_pLSOwner));
        (stored == m_systems.end() ? m_systems.at(SymmSystem::Password) : stored->second)->setChecked(true);
        // The tree first: its defaults follow the user's configuration.
        tvSymmProp->Load(SymmetricOptions(m_config));
        m_reader->FillReaders(m_pLSOwner, CardKinds::ForKeys(m_pLSOwner), Read(kSymmCardReader));
    }

    ChoiceBox* const m_reader =
        new ChoiceBox("toolStripComboBoxSymmReader", XLS_TXT_DEFCARDREADER, [this] { m_frame.SaveShownPage(); });
    // Filled while the constructor builds the layout, so the Password entry that DoRead falls back
    // on is there by the time the page is read.
    std::map<SymmSystem, QRadioButton*> m_systems;
    OptionTree<TQEXTVProp>* const tvSymmProp = new OptionTree<TQEXTVProp>("tvSymmProp", XLS_BTN_SYMMSYSTEM, m_pLSOwner);
};

class HybridSystemPage : public SettingsPage {
public:
    explicit HybridSystemPage(SettingsFrame& frame) : SettingsPage(frame, PageId::HybridSystem)
    {
        QToolButton* asSystem =
            NewTool("tbKeyMgmt2CertMgrAsSystem", XLS_BTN_CRTMGR_AS_SYSTEM, "view-certificate-server",
                    Action([this] { OpenCertificateManager(m_pLSOwner, true); }));
        // The page is saved first so that the test uses the algorithms currently selected.
        const Handler test = Action([this] {
            m_frame.SaveShownPage();
            m_prop.DoCSPTest();
        });
        // pnlSmallPKI is set in the middle of this expression. While the panel is shown, its
        // stretch of 100 gives it nearly the whole spare height. When it is hidden, the last
        // Stretch takes the space and keeps the fields at the top.
        SetContent(
            Row({NewTool("tbKeyMgmt2CertMgr", XLS_BTN_ZERTMGR, "view-certificate",
                         Action([this] { OpenCertificateManager(m_pLSOwner); })),
                 asSystem, NewTool("tbKeyMgmt2CSPTest", XLS_BTN_TESTHYBRID, "checkmark", test), tbSmallPKI, Stretch}),
            Column({Fields({{NewFieldLabel(XLS_TXT_ENC_RSAOIDS_INFO, cmbEncRSAOIDs), Row({cmbEncRSAOIDs, Stretch})},
                            {NewFieldLabel(XLS_TXT_SIG_RSAOIDS_INFO, cmbSigRSAOIDs), Row({cmbSigRSAOIDs, Stretch})}}),
                    {pnlSmallPKI = NewSmallPkiPanel(), 100},
                    Stretch}));
        // The tool needs administrator rights, the installed service and a system that is not
        // Vista-based. If one of these is lacking, it is hidden.
        asSystem->setHidden(!m_bAdmin || !TKorvexReg::IsCTRLServiceInstalled() || TLSSystem::IsVistaBased());
        // Decides about the panel too, since DoRead keeps the panel hidden whenever this tool is.
        tbSmallPKI->setHidden(!m_frame.Pages().ShowsSmallPki());
    }

    // Qt marks a line edit as modified when the user types and clears the mark on setText, so text
    // that DoRead has filled in is not written back.
    void DoSave() override
    {
        if (tbTextBoxSmallPKI->isModified())
            StoreServer();
        if (edtFilePKIStore->isModified())
            StoreFile();
        // Takes the two choices and clears them in one step, so a second save does nothing. A box
        // that the user has not touched is passed as null.
        if (const auto [encryption, signature] = std::exchange(m_chosen, {}); encryption || signature)
            m_prop.DoSaveRSA_OIDs(encryption, signature);
    }

private:
    /// `chosen` is set when the user picks an entry. The default of `setting` comes first.
    QComboBox* NewIdentifierBox(const char* name, std::string_view label, std::span<const AlgorithmName> identifiers,
                                const TextSetting& setting, const QComboBox*& chosen)
    {
        auto* box = New<QComboBox>(name);
        for (const auto& [text, oid, sameAs] : identifiers) {
            // The item carries its identifier and, where there is one, the equivalent `sameAs`, so
            // a default given in either form is recognised.
            QStringList oids{oid};
            if (sameAs)
                oids << sameAs;
            const bool isDefault = oids.contains(Qs(setting.fallback));
            // The default goes to the front and the others are appended. If it is the third of
            // three, the first two already hold places 0 and 1 and move to 1 and 2.
            box->insertItem(isDefault ? 0 : box->count(), Qs(text) + (isDefault ? " - Standard (Default)" : ""), oids);
        }
        box->setEnabled(MayManage() && m_config.bMayChangeEncryption);
        ShowWholeValues(box, label);
        // `chosen` refers to a member of the page, not to a local variable, so the handler can
        // still write to it after this function has returned.
        OnChoose(box, [box, &chosen] { chosen = box; });
        return box;
    }

    QWidget* NewSmallPkiPanel()
    {
        QToolButton* btnFilePKIStore = NewIconButton("btnFilePKIStore", XLS_BTN_CHOOSE_FILE, "document-open");
        OnClick(btnFilePKIStore, Action([this] {
                    if (AskForFile(m_pLSOwner, edtFilePKIStore))
                        StoreFile();
                }));
        OnLeave(edtFilePKIStore, [this] { StoreFile(); });
        // The lists of stores belong to a server. After a new server has been accepted and stored,
        // the page is therefore saved and read again to show the stores found there. If it is
        // refused, the lists stay as they are.
        OnLeave(tbTextBoxSmallPKI, Action([this] {
                    if (!StoreServer())
                        return;
                    m_frame.SaveShownPage();
                    m_frame.ReadShownPage();
                }));
        SetEnabled({btnFilePKIStore, edtFilePKIStore}, m_prop.m_bHKCUWrite);
        tbTextBoxSmallPKI->setEnabled(m_bAdmin);

        // The two calls mirror each other: the lists swap roles, and each button acts on the list
        // it takes stores from.
        Connect(*lvAllPKIStores, *lvSelPKIStores, btnAddPKIStore, &TGUIProp::DoAddSmallPKIStoreToReg);
        Connect(*lvSelPKIStores, *lvAllPKIStores, btnRmvPKIStore, &TGUIProp::DoRmvSmallPKIStoreFromReg);
        OnKey(lvSelPKIStores, Qt::Key_Delete, [this] { btnRmvPKIStore->click(); });
        return NewGroup("pnlSmallPKI", XLS_TXT_SMALLPKI,
                        Column({Fields({{NewFieldLabel(XLS_TXT_SMALLPKI_SERVER, tbTextBoxSmallPKI), tbTextBoxSmallPKI},
                                        {NewFieldLabel(XLS_TXT_FILEBASEDSTORE, edtFilePKIStore),
                                         Row({edtFilePKIStore, btnFilePKIStore})}}),
                                {Row({{lvAllPKIStores, 1},
                                      Column({Stretch, btnAddPKIStore, btnRmvPKIStore, Stretch}),
                                      {lvSelPKIStores, 1}}),
                                 1}}));
    }

    /// `button` moves the store that is selected in `list` over to `other`.
    void Connect(ListView& list, ListView& other, QPushButton* button,
                 bool (TGUIProp::*move)(std::string_view, const ListView&))
    {
        // Server() is evaluated at the click, so the move goes to the server stored then, not to
        // the one known when the page was built.
        OnClick(button, Action(Changing([this, &list, move] { return std::invoke(move, m_prop, Server(), list); })));
        list.onActivate = [button](Item&) { button->click(); };
        // At most one of the two lists keeps a selection. The check matters because a list that
        // has just been cleared must not clear the other one in turn.
        list.onSelect = [this, &list, &other, button] {
            if (list.SelectedItem())
                other.Select(nullptr);
            button->setEnabled(m_bAdmin && list.SelectedItem());
        };
    }

    // Falls back to TLSTools::GetOwnNam() when no server is stored, the same value that
    // StoreServer uses for an empty field.
    std::string Server() const { return Read(kSmallPkiServer.WithDefault(TLSTools::GetOwnNam())); }

    void DoRead() override
    {
        const bool used = Read(kShowSmallPki);
        // The tool names what a click will do, not the present state: while the small PKI is in
        // use, it offers to stop using it.
        tbSmallPKI->setText(used ? XLS_TXT_DONTUSE_SMALLPKI : XLS_TXT_ACTIVATE_SMALLPKI);
        tbSmallPKI->setToolTip(tbSmallPKI->text());
        tbTextBoxSmallPKI->setText(Qs(Server()));
        m_prop.DoReadRSA_OIDs(cmbEncRSAOIDs, cmbSigRSAOIDs);
        // Comes after the boxes have been loaded, so that a selection set by loading does not
        // count as a choice by the user.
        m_chosen = {};

        // isHidden reports the widget's own flag and does not depend on the window being on screen
        // yet. With the panel hidden, the function ends here, and neither the file nor the stores
        // are touched.
        pnlSmallPKI->setHidden(!used || tbSmallPKI->isHidden());
        if (pnlSmallPKI->isHidden())
            return;
        // Without a stored path the file lies in the ZEZGetKorvexCTRLPath folder and is named
        // after m_szUsrNam, so "user1" gives "user1.sto".
        const fs::path file = ReadIfSet(m_pLSOwner, kSmallPkiFile)
                                  .value_or(TKorvexReg::ZEZGetKorvexCTRLPath() / (m_prop.m_szUsrNam + ".sto"));
        edtFilePKIStore->setText(Qs(file.native()));
        // A missing database is created on reading the page. An empty or relative path is not
        // absolute and creates nothing.
        if (file.is_absolute() && !TLSFile::FileExists(file))
            CreateFileCertDatabase(m_pLSOwner, file);
        m_prop.DoReadSmallPKIStoresFromReg(Server(), *lvAllPKIStores, *lvSelPKIStores);
        // Both buttons start disabled after loading. Selecting a store enables the matching one
        // through onSelect.
        SetEnabled({btnAddPKIStore, btnRmvPKIStore}, false);
    }

    // Trims the entry, replaces an empty one with the own name and shows the result in the field,
    // which also clears its modified mark. The setting is written just when the controller accepts
    // the server, and the result is false if either step fails.
    bool StoreServer()
    {
        const std::string entered(Trimmed(Utf8(tbTextBoxSmallPKI->text())));
        const std::string server = entered.empty() ? TLSTools::GetOwnNam() : entered;
        tbTextBoxSmallPKI->setText(Qs(server));
        return m_prop.DoCheckRemoteRegServer(server) && Write(kSmallPkiServer, server);
    }

    void StoreFile()
    {
        // Nothing calls setText here, so the mark has to be cleared by hand. Otherwise DoSave
        // would write the same path once more.
        edtFilePKIStore->setModified(false);
        Write(kSmallPkiFile, Utf8(edtFilePKIStore->text()));
    }

    // The boxes declared next receive references to these two pointers and set them when the user
    // picks an entry. Null means that nothing has been picked since the last read or save.
    std::pair<const QComboBox*, const QComboBox*> m_chosen;
    QComboBox* const cmbEncRSAOIDs = NewIdentifierBox("cmbEncRSAOIDs", XLS_TXT_ENC_RSAOIDS_INFO, kEncryptionAlgorithms,
                                                      kEncryptionOid, m_chosen.first);
    QComboBox* const cmbSigRSAOIDs = NewIdentifierBox("cmbSigRSAOIDs", XLS_TXT_SIG_RSAOIDS_INFO, kSignatureAlgorithms,
                                                      kSignatureOid, m_chosen.second);
    // Each click writes the opposite of the stored value, so true becomes false. The text given
    // here is provisional, as DoRead replaces it to suit the stored state.
    QToolButton* const tbSmallPKI =
        NewTool("tbSmallPKI", XLS_TXT_ACTIVATE_SMALLPKI, "network-server",
                Action(Changing([this] { return Write(kShowSmallPki, !Read(kShowSmallPki)); })));
    QWidget* pnlSmallPKI = nullptr;
    QLineEdit* const tbTextBoxSmallPKI = NewEdit("tbTextBoxSmallPKI");
    QLineEdit* const edtFilePKIStore = NewEdit("edtFilePKIStore");
    ListView* const lvAllPKIStores =
        new ListView("lvAllPKIStores", XLS_TXT_ALL_CERT_STORES, {{XLS_TXT_ALL_CERT_STORES}});
    ListView* const lvSelPKIStores =
        new ListView("lvSelPKIStores", XLS_TXT_SEL_CERT_STORES, {{XLS_TXT_SEL_CERT_STORES}});
    QPushButton* const btnAddPKIStore = NewButton("btnAddPKIStore", XLS_BTN_ADD_STORE, "go-next");
    QPushButton* const btnRmvPKIStore = NewButton("btnRmvPKIStore", XLS_BTN_REMOVE, "go-previous");
};

} // namespace

SettingsPage* NewKeyManagementPage(SettingsFrame& frame, PageId page)
{
    switch (page) {
    case PageId::SymmetricSystem:
        return new SymmetricSystemPage(frame);
    case PageId::HybridSystem:
        return new HybridSystemPage(frame);
    // Covers KeyManagement itself and also any page that does not belong to this group.
    default:
        return new KeyManagementPage(frame);
    }
}

} // namespace QEXPGUI
