/*
 * Collects the certificate stores, file databases and registry lists open to the user and lays
 * them out as a tree whose nodes carry a TLSCertNode tag. The constructor looks for the file
 * databases once; ReadSettings then loads the switches and the server name that BuildTree,
 * StoresOf and StoresToSearch depend on, so it has to run before them. From a node's tag StoresOf
 * later derives its stores, and MayUse whether its rows can be selected. Drives are added
 * separately by AddDrives, which takes their registry key from the tag of their group.
 */
#include "certificates/manager/sources.h"

#include "suite/drive_images.h"
#include "suite/key_files.h"
#include "suite/machine.h"
#include "suite/settings/certificates.h"
#include "suite/texts/certificates.h"
#include "suite/texts/common.h"

namespace QEXPGUI {
namespace {

using enum TLSCertNode::Kind;

// Local own stores get kPasteTarget alone; public stores, shared ones and registry lists get both
// flags.
constexpr DWORD kAnyPaste = kPasteTarget | kSharedPasteTarget;
constexpr DWORD kList = kRegistryList | kAnyPaste;
constexpr char kSharedDatabase[] = "ANYUSER.sto";

// A file database is labelled by its file name without folder and extension: "/data/team.sto"
// gives "team" and the word for a file. For other stores the kind is looked up by the upper-cased
// short name, while the label keeps the name as it came. A name that is not in the table gets the
// text for "MY".
std::string LabelOf(const TLSStore& store)
{
    constexpr std::pair<std::string_view, const char*> kKinds[] = {{"ROOT", XLS_TXT_STORE_ROOT},
                                                                   {"TRUST", XLS_TXT_STORE_TRUST},
                                                                   {"CA", XLS_TXT_STORE_CA},
                                                                   {"ACRS", XLS_TXT_STORE_ACRS}};
    const std::string_view name = FieldText(store.szName);
    if (store.dwType == TLSStore::kFileDatabase)
        return Format("%s (%s)", fs::path(name).stem().native(), XLS_TXT_DATEI);
    const auto kind = std::ranges::find(kKinds, ToUpper(ShortStoreName(name)), [](auto entry) { return entry.first; });
    return Format("%s (%s)", name, kind == std::end(kKinds) ? XLS_TXT_STORE_MY : kind->second);
}

// Drives pass their name here, the key safes an empty one. No path from ZEZGetKeyFile counts as no
// key file.
bool ZEZIsKeyFilePresent(TLSOwner* owner, SecurityObject kind, std::string_view name)
{
    const auto file = TKeyMgmt::ZEZGetKeyFile(owner, kind, name);
    return file && TLSFile::FileExists(*file);
}

} // namespace

// The header's initializers for mayChange and mayWriteStores read userWrite, systemUser and
// config, so those must stay declared before them. Both are fixed from here on, whereas MayUse
// reads the switches in config at each call; the configuration is held by reference and must
// outlive this object.
ManagerRights::ManagerRights(const TLSUserConfig& userConfig, DWORD option)
    : config(userConfig), mode(option), systemUser(TLSTools::IsSystemUser()),
      userWrite(TKorvexReg::GetRegAccess(Hive::User))
{
}

// The order of the tests decides. A feature that is switched off blocks its nodes even in
// kCertMgrManage; after that, managing and small PKI nodes pass, and only then do the choosing
// modes count. A file database's store carries kPublicStore, for example, so it is refused when
// one certificate is chosen but allowed when several are.
bool ManagerRights::MayUse(const TLSCertNode& node) const
{
    constexpr DWORD kNoStore = kRoot | kDriveGroup | kBackupList | TLSCertNode::kRecipientList;
    const std::pair<DWORD, bool> switches[] = {{kBackupList, config.bBackupCertificates},
                                               {kOnlineList, config.bOnlineCertificates},
                                               {kDataDrive, config.bDataDriveModule},
                                               {kPartitionDrive, config.bPartitionDriveModule},
                                               {kKeySafes, config.bKeySafeModule}};
    if (std::ranges::any_of(switches, [&](auto entry) { return node.Has(entry.first) && !entry.second; }))
        return false;
    if (mode == kCertMgrManage || node.Has(kSmallPki))
        return true;
    if (ChoosesOne())
        return !node.Has(kNoStore | kPublicGroup | kPublicStore | kOnlineList);
    return ChoosesSeveral() && !node.Has(kNoStore);
}

CertificateSources::CertificateSources(TLSOwner* owner, const ManagerRights& rights, const TLSStore& preselected)
    : m_owner(owner), m_rights(rights), m_preselected(preselected),
      m_onlineList(Read(owner, kOnlineLdapCertificates) && rights.config.bOnlineCertificates)
{
    TKorvexReg::ZEZGetRegDatCrt(owner, DatabaseUse::Recipients); // Registers "MY" where nothing is.
    FindFileDatabases();
}

// The personal database is tried first, which gives m_fileDatabases its order. What cannot be
// opened is kept for ReadsFileDatabases, but only where it was expected: the shared file if it
// exists, the personal one as soon as an absolute path is set, even if creating it has just
// failed.
void CertificateSources::FindFileDatabases()
{
    const fs::path personal =
        TKorvexReg::ZEZGetRegVal(m_owner, Hive::User, kSmallPkiSection, kSmallPkiFile.name).value_or("");
    // A file that is there but cannot be read may still hold the only copy of a key: it is never replaced.
    if (personal.is_absolute() && !TLSFile::FileExists(personal))
        CreateFileCertDatabase(m_owner, personal);
    const fs::path shared = TKorvexReg::ZEZGetKorvexCTRLPath() / kSharedDatabase;
    for (const fs::path& file : {personal, shared}) {
        if (const auto store = FileDatabase(file); store && CertStoreExist(m_owner, *store))
            m_fileDatabases.push_back(WithRights(*store));
        else if (file == shared ? TLSFile::FileExists(shared) : personal.is_absolute())
            m_unreadableDatabases.push_back(file);
    }
}

// Each file is tried afresh, so the answer reflects the present state and not the one the
// constructor met. With the small PKI hidden the databases are not in the tree either, and nothing
// is reported.
bool CertificateSources::ReadsFileDatabases() const
{
    if (!m_showSmallPki)
        return true;
    // A database that is gone from the tree without a word would look empty, or lost.
    for (const fs::path& file : m_unreadableDatabases) {
        const auto store = FileDatabase(file);
        if (!store)
            return Fail(m_owner, Format(XLS_ERR_NO_CERTIFICATE_DATABASE, file.native()));
        if (!CertStoreExist(m_owner, *store))
            return false;
    }
    return true;
}

// Without the small PKI in the configuration, m_showSmallPki and m_server stay as they are and the
// result is false. The result covers these two only: a change of m_showAll does not show in it.
bool CertificateSources::ReadSettings()
{
    m_showAll = Read(m_owner, kShowAllDatabases) && !m_rights.systemUser;
    if (!m_rights.config.bSmallPki)
        return false;

    // No server, or "localhost" in any case, stands for this computer and is replaced by its name.
    // The name is written back only with access to the machine's hive; otherwise it is worked out
    // again at each call.
    auto server = TKorvexReg::ZEZGetRegVal(m_owner, Hive::User, kSmallPkiSection, kSmallPkiServer.name);
    if (!server || EqualsNoCase(*server, "localhost")) {
        server = TLSTools::GetOwnNam();
        if (TKorvexReg::GetRegAccess(Hive::Machine))
            Write(m_owner, kSmallPkiServer, *server);
    }
    // std::pair copies both values here, before they are overwritten. A pair of references would
    // compare the new values with themselves.
    const auto former = std::pair(m_showSmallPki, m_server);
    m_showSmallPki = Read(m_owner, kShowSmallPki);
    m_server = TLSTools::PrepareUNCName(*server);
    return former != std::pair(m_showSmallPki, m_server);
}

// Only ever lifts the read-only flag. Without the right to write, the flags stay as they came, and
// StoresOf is where read-only gets added.
TLSStore CertificateSources::WithRights(TLSStore store) const
{
    store.dwOpenFlags = m_rights.mayWriteStores ? store.dwOpenFlags & ~TLSStore::kReadOnly : store.dwOpenFlags;
    return store;
}

// When several own certificates are chosen, the preselected store's flags replace the usual ones.
// WithRights comes last, so it has the final say on read-only.
TLSStore CertificateSources::LocalStore(std::string_view name) const
{
    TLSStore store = SystemStore(name);
    if (m_rights.mode == kCertMgrChooseSeveralOwn)
        store.dwOpenFlags = m_preselected.dwOpenFlags;
    return WithRights(store);
}

// ReadSettings keeps m_showAll false for the system user, who therefore sees "MY" alone. Other
// users see "MY", "ROOT" and the LDAP store until they ask for all.
bool CertificateSources::IsToShow(std::string_view storeName) const
{
    return m_showAll || storeName == "MY" ||
           (!m_rights.systemUser && (storeName == "ROOT" || storeName == XLS_TXT_LDAP));
}

std::vector<TLSStore> CertificateSources::LocalStores() const
{
    std::vector<TLSStore> stores;
    for (const std::string& name : GetCertSystemStores(m_owner))
        if (IsToShow(name))
            stores.push_back(LocalStore(name));
    return stores;
}

std::vector<TLSStore> CertificateSources::SmallPkiStores() const
{
    std::vector<TLSStore> stores;
    for (const std::string& name : GetCertSystemStores(m_owner, m_server))
        if (IsToShowInSmallPKI(m_owner, name, m_server))
            stores.push_back(MachineStore(name));
    return stores;
}

// A server that lists no stores counts as out of reach.
bool CertificateSources::ReachesServer() const
{
    return !GetCertSystemStores(m_owner, m_server).empty();
}

// A store node yields its own store, a group the stores listed at this moment, and anything else,
// such as a drive group, nothing. The online list is tagged with a store too but yields none, as
// its certificates belong to a registry list.
std::vector<TLSStore> CertificateSources::StoresOf(const TLSCertNode& node) const
{
    if (node.Has(kPublicStore | kOwnStore))
        return node.Has(kOnlineList) ? std::vector<TLSStore>() : std::vector{node.store};
    if (!node.Has(kPublicGroup | kOwnGroup))
        return {};
    auto stores = node.Has(kFileDatabase) ? m_fileDatabases : node.Has(kSmallPki) ? SmallPkiStores() : LocalStores();
    if (!m_rights.mayWriteStores)
        for (TLSStore& store : stores)
            store.dwOpenFlags |= TLSStore::kReadOnly;
    return stores;
}

// IsToShow is not applied, so stores that the tree hides are searched as well. The order counts:
// OwnSlots::Search settles for the first store that has any certificates, so system stores come
// before file databases.
std::vector<TLSStore> CertificateSources::StoresToSearch() const
{
    std::vector<TLSStore> stores;
    std::ranges::transform(GetCertSystemStores(m_owner), std::back_inserter(stores), SystemStore);
    if (m_showSmallPki)
        std::ranges::copy(m_fileDatabases, std::back_inserter(stores));
    return stores;
}

bool CertificateSources::IsPreselected(std::string_view name) const
{
    return EqualsNoCase(name, FieldText(m_preselected.szName));
}

// The selection pointers refer to items of the old tree and must be reset along with it. A
// preselected group wins over a store; with neither, the result is null.
Item* CertificateSources::BuildTree(TreeView& tree)
{
    tree.Clear();
    m_storeToSelect = m_groupToSelect = nullptr;
    Item& root = tree.Add({Format("%s: %s", XLS_TXT_CURRENT_USER, TLSTools::GetUsrNam())}, "user-identity")
                     .SetTag(TLSCertNode{kRoot});
    AddLocalStores(root);
    if (m_showSmallPki)
        AddSharedStores(root);
    if (m_rights.mode != kCertMgrChooseRecipients && !m_rights.systemUser)
        AddRecipientLists(root);
    tree.expandAll();
    return m_groupToSelect ? m_groupToSelect : m_storeToSelect;
}

// The preselected name is compared with the visible caption, so a group is found by its text in
// the current language.
Item& CertificateSources::AddGroup(Item& root, std::string_view text, std::string_view icon, TLSCertNode node)
{
    Item& group = root.Add({text}, icon).SetTag(std::move(node));
    if (IsPreselected(text))
        m_groupToSelect = &group;
    return group;
}

void CertificateSources::AddStore(Item& group, std::string_view label, std::string_view icon, TLSCertNode node,
                                  bool selectable)
{
    const std::string_view name = FieldText(node.store.szName);
    // The node is copied into the tag, not moved, because `name` still looks into it in the test
    // below.
    Item& item = group.Add({label}, icon).SetTag(node);
    if (selectable && (name == "MY" || IsPreselected(name)))
        m_storeToSelect = &item;
}

// The same stores appear twice, as own and as public ones. Only one of the two branches is
// selectable, so that the selection lands in the branch that suits the mode: the public one for
// recipients, the own one otherwise.
void CertificateSources::AddLocalStores(Item& root)
{
    const bool prefersPublic = m_rights.mode == kCertMgrChooseRecipients;
    Item& own = AddGroup(root, XLS_TXT_OWNCERT, "folder-locked", {kOwnGroup});
    for (const TLSStore& store : LocalStores())
        AddStore(own, LabelOf(store), "document-encrypted", {kOwnStore | kPasteTarget, store}, !prefersPublic);
    if (!m_rights.ShowsPublic())
        return;

    Item& others = AddGroup(root, XLS_TXT_PUPCERT, "folder-public", {kPublicGroup});
    for (const TLSStore& store : LocalStores())
        AddStore(others, LabelOf(store), "view-certificate", {kPublicStore | kAnyPaste, store}, prefersPublic);
    if (m_onlineList)
        AddStore(others, Format("%s (%s)", XLS_TXT_LDAP, XLS_TXT_ONLINEZERTIFIKATE), "internet-services",
                 {kPublicStore | kOnlineList, SystemStore(XLS_TXT_LDAP), CertList::kOnline});
}

// The server's group appears even when it has no stores, that of the file databases only when one
// was opened.
void CertificateSources::AddSharedStores(Item& root)
{
    Item& server = AddGroup(root, XLS_TXT_BZN_SMALL_PKI, "network-server", {kSmallPki | kOwnGroup | kPublicGroup});
    for (const TLSStore& store : SmallPkiStores())
        AddStore(server, LabelOf(store), "folder-remote", {kSmallPki | kOwnStore | kPublicStore | kAnyPaste, store});
    if (m_fileDatabases.empty())
        return;

    Item& files = AddGroup(root, XLS_TXT_BZN_FILEDB_PKI, "folder", {kFileDatabase | kOwnGroup | kPublicGroup});
    for (const TLSStore& store : m_fileDatabases)
        AddStore(files, LabelOf(store), "server-database", {kFileDatabase | kPublicStore | kAnyPaste, store});
}

// The drive groups are no lists themselves and lack kList; their listKey is the parent key from
// which AddDrives forms one key per drive.
void CertificateSources::AddRecipientLists(Item& root)
{
    AddGroup(root, XLS_TXT_BZN_SHAREDDRIVE, "folder-network", {kDriveGroup, {}, CertList::kDataDrive});
    AddGroup(root, XLS_TXT_BZN_CRYPTDRIVE, "drive-harddisk", {kDriveGroup, {}, CertList::kPartitionDrive});
    if (m_rights.config.bBackupCertificates)
        AddGroup(root, XLS_TXT_BZN_BACKUP_CERT, "document-save-all", {kBackupList | kList, {}, CertList::kBackup});
    if (ZEZIsKeyFilePresent(m_owner, SecurityObject::Safe, {}))
        AddGroup(root, XLS_TXT_BZN_SAFE, "wallet-closed", {kKeySafes | kList, {}, CertList::kKeySafe});
    AddGroup(root, XLS_TXT_BZN_QUARVEL, "folder-cloud",
             {kQuarvel | kList, {}, CertList::Of(CertList::kQuarvel, XLS_TXT_BZN_QUARVEL)});
}

// The group must carry one of the two drive keys as listKey; any key but kDataDrive is treated as
// that of the partition drives. Drives without a key file are left out. Nothing is removed first,
// so the group should be empty.
Item* CertificateSources::AddDrives(Item& group) const
{
    const std::string& lists = group.Tag<TLSCertNode>()->listKey;
    Item* toSelect = nullptr;
    const auto add = [&](SecurityObject object, DWORD kind, std::string_view name, std::string_view icon) {
        if (!ZEZIsKeyFilePresent(m_owner, object, name))
            return;
        Item& drive = group.Add({name}, icon).SetTag(TLSCertNode{kind | kList, {}, CertList::Of(lists, name)});
        toSelect = IsPreselected(name) ? &drive : toSelect;
    };
    if (lists == CertList::kDataDrive) {
        for (const RegItem& drive : TKorvexReg::ZEZGetItem(m_owner, Hive::User, kDataDriveList))
            add(SecurityObject::DataDrive, kDataDrive, drive.name, "folder-network");
    } else {
        for (const TLSDriveImage& drive : TKorvexReg::ZEZGetDriveImage(m_owner))
            add(SecurityObject::PartitionDrive, kPartitionDrive, FieldText(drive.szName), "drive-harddisk");
    }
    // BuildTree's expandAll ran before these children existed, so the group is opened here.
    group.setExpanded(true);
    return toSelect;
}

} // namespace QEXPGUI
