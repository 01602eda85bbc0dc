#pragma once

#include "platform/item_view.h"
#include "qexpgui/certificates.h"
#include "suite/certificates.h"

namespace QEXPGUI {

/// The tag of a node in the tree of sources.
struct TLSCertNode {
    enum Kind : DWORD {
        kRoot = 0x1,
        kPublicGroup = 0x2,
        kOwnGroup = 0x4,
        kDriveGroup = 0x8,
        kPublicStore = 0x10,
        kOwnStore = 0x20,
        kOnlineList = 0x40,
        kBackupList = 0x80,
        kPartitionDrive = 0x100,
        kKeySafes = 0x200,
        kPasteTarget = 0x400,
        kSharedPasteTarget = 0x800,
        kRegistryList = 0x1000,
        kSmallPki = 0x2000,
        kDataDrive = 0x4000,
        kFileDatabase = 0x8000,
        kQuarvel = 0x10000,
    };

    static constexpr DWORD kOwnSource = kOwnGroup | kOwnStore | kSmallPki | kFileDatabase;
    static constexpr DWORD kAnySource = kOwnSource | kPublicGroup | kPublicStore | kOnlineList;
    /// The lists whose key files follow every change.
    static constexpr DWORD kRecipientList = kDataDrive | kPartitionDrive | kKeySafes | kQuarvel;

    bool Has(DWORD anyOf) const { return dwFlag & anyOf; }

    DWORD dwFlag = 0;
    TLSStore store;
    std::string listKey; ///< Of a registry list; for a group of drives, the key above their lists.
};

/// What the manager's mode and the user's configuration allow.
struct ManagerRights {
    ManagerRights(const TLSUserConfig& userConfig, DWORD option);

    bool ChoosesOne() const { return mode == kCertMgrChooseOwn || mode == kCertMgrChooseOwnForAnyUse; }
    bool ChoosesSeveral() const { return mode == kCertMgrChooseRecipients || mode == kCertMgrChooseSeveralOwn; }
    bool ShowsPublic() const { return !ChoosesOne() && mode != kCertMgrChooseSeveralOwn; }
    /// Whether the rows of this node can be selected.
    bool MayUse(const TLSCertNode& node) const;

    const TLSUserConfig& config;
    const DWORD mode;
    const bool systemUser;
    const bool userWrite;
    const bool mayChange = userWrite || config.bMayChangeEncryption;
    const bool mayWriteStores = systemUser || (userWrite && config.bMayChangeEncryption);
};

/// The stores, file databases and registry lists that the manager offers.
class CertificateSources {
public:
    CertificateSources(TLSOwner* owner, const ManagerRights& rights, const TLSStore& preselected);

    /// True when the small PKI's settings have changed, and the tree with them.
    bool ReadSettings();
    /// Returns the node to select.
    Item* BuildTree(TreeView& tree);
    /// Adds the drives below their group, and returns the one to select, if any.
    Item* AddDrives(Item& group) const;

    /// The stores that a node stands for.
    std::vector<TLSStore> StoresOf(const TLSCertNode& node) const;
    /// Where the user's own certificates are looked for, in order.
    std::vector<TLSStore> StoresToSearch() const;
    /// Otherwise the reason is recorded.
    bool ReachesServer() const;
    /// False, with the reason recorded, while a file database that is set up cannot be read.
    bool ReadsFileDatabases() const;
    /// Whether the certificates that were fetched online are listed.
    bool ShowsOnlineList() const { return m_onlineList; }
    const TLSStore& Preselected() const { return m_preselected; }

private:
    TLSStore LocalStore(std::string_view name) const;
    TLSStore WithRights(TLSStore store) const;
    bool IsToShow(std::string_view storeName) const;
    std::vector<TLSStore> LocalStores() const;
    std::vector<TLSStore> SmallPkiStores() const;
    void FindFileDatabases();
    bool IsPreselected(std::string_view name) const;

    Item& AddGroup(Item& root, std::string_view text, std::string_view icon, TLSCertNode node);
    void AddStore(Item& group, std::string_view label, std::string_view icon, TLSCertNode node, bool selectable = true);
    void AddLocalStores(Item& root);
    void AddSharedStores(Item& root);
    void AddRecipientLists(Item& root);

    TLSOwner* const m_owner;
    const ManagerRights& m_rights;
    const TLSStore m_preselected;
    const bool m_onlineList;
    bool m_showAll = false;
    bool m_showSmallPki = false;
    std::string m_server;
    std::vector<TLSStore> m_fileDatabases; ///< The personal one comes first.
    std::vector<fs::path> m_unreadableDatabases;

    // Only while the tree is built.
    Item* m_storeToSelect = nullptr;
    Item* m_groupToSelect = nullptr;
};

} // namespace QEXPGUI
