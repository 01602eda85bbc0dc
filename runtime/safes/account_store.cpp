#include "account_store.h"
#include "suite/texts/safe.h"

#include <set>

namespace runtime {
namespace {

using namespace suite;

constexpr char kAdminCardField[] = "AdminCard";

struct Stores {
    std::mutex mutex;
    std::map<std::pair<AccountStore::Kind, fs::path>, std::shared_ptr<AccountStore>> byFile;

    static Stores& OfProcess()
    {
        static Stores stores;
        return stores;
    }
};

std::shared_ptr<AccountStore> StoreOf(AccountStore::Kind kind, const fs::path& file)
{
    Stores& stores = Stores::OfProcess();
    const std::scoped_lock lock(stores.mutex);
    auto& store = stores.byFile[{kind, file}];
    if (!store)
        store = std::make_shared<AccountStore>(file);
    return store;
}

Accounts ReadOpenPart(pugi::xml_node root)
{
    Accounts accounts;
    for (const pugi::xml_node group : root.child("Groups").children("Group"))
        if (const std::string_view name = group.attribute(kNameField).value(); !name.empty())
            accounts.users.emplace_back(name);
    for (const pugi::xml_node node : root.child("Applications").children("Application")) {
        PackedRecord application;
        for (const pugi::xml_attribute attribute : node.attributes())
            application.Add(attribute.name(), attribute.value());
        accounts.applications.emplace_hint(accounts.applications.end(), ToLower(node.attribute(kNameField).value()),
                                           std::move(application));
    }
    return accounts;
}

pugi::xml_node EmptyChild(pugi::xml_node parent, const char* name)
{
    // All of them: a second one that stayed would be read in place of the new one.
    for (pugi::xml_node child = parent.child(name); child;)
        parent.remove_child(std::exchange(child, child.next_sibling(name)));
    return parent.append_child(name);
}

void WriteOpenPart(const Accounts& accounts, pugi::xml_node root)
{
    pugi::xml_node groups = EmptyChild(root, "Groups");
    for (const std::string& user : accounts.users)
        groups.append_child("Group").append_attribute(kNameField) = user.c_str();
    pugi::xml_node applications = EmptyChild(root, "Applications");
    for (const PackedRecord& application : accounts.applications | std::views::values) {
        pugi::xml_node node = applications.append_child("Application");
        application.ForEach(
            [&](std::string_view name, std::string_view value) { node.append_attribute(name.data()) = value.data(); });
    }
}

/// A record about the whole file, then one for each entry. An empty name ends each.
Secret SealedPartOf(const Accounts& accounts)
{
    Secret plain;
    const auto append = [&](const PackedRecord& record) {
        plain.Append(record.Bytes());
        plain.Resize(plain.Size() + 1);
    };
    PackedRecord header;
    header.Add(kAdminCardField, accounts.adminCard);
    append(header);
    std::ranges::for_each(accounts.entries | std::views::values, append);
    return plain;
}

} // namespace

AccountStore::Access::Access(Kind kind, const fs::path& file) : m_store(StoreOf(kind, file)), m_lock(m_store->m_mutex)
{
}

bool AccountStore::WriteAll(TLSOwner* owner)
{
    Stores& stores = Stores::OfProcess();
    std::unique_lock listing(stores.mutex);
    const auto all = stores.byFile;
    listing.unlock();
    return std::ranges::all_of(all | std::views::values, [&](const auto& store) {
        const std::scoped_lock lock(store->m_mutex);
        return store->m_pending.empty() || store->Write(owner);
    });
}

void AccountStore::ForgetAll(Kind kind)
{
    Stores& stores = Stores::OfProcess();
    const std::scoped_lock lock(stores.mutex);
    std::erase_if(stores.byFile, [&](const auto& each) {
        // A store that nobody else shares is in nobody's hands, so it can be looked at.
        const auto& [file, store] = each;
        return file.first == kind && store.use_count() == 1 && store->m_pending.empty();
    });
}

bool AccountStore::FileFailed(TLSOwner* owner) const
{
    owner->errHandler.Set(m_fileOwner.errHandler.Get());
    return false;
}

bool AccountStore::FailOutOfReach(TLSOwner* owner) const
{
    return Fail(owner, Format(XLS_ERR_OUT_OF_REACH, m_path.native()));
}

const Accounts* AccountStore::Read(TLSOwner* owner)
{
    if ((m_file && !m_file->IsStale()) || IsOutOfReach() || Load(owner))
        return &m_accounts;
    m_file.reset();
    return nullptr;
}

bool AccountStore::Load(TLSOwner* owner)
{
    m_file = KeyFile::Load(&m_fileOwner, m_path);
    if (!m_file)
        return FileFailed(owner);
    m_accounts = ReadOpenPart(m_file->Root());
    if (m_key && !ReadSealedPart(owner))
        return AddDefError(owner, Format(XLS_ERR_SAFE_FILE_GONE, m_path.native()));
    for (const Change& change : m_pending)
        if (!change(owner, m_accounts))
            return AddDefError(owner, XLS_ERR_CONFLICTING_CHANGES);
    return true;
}

bool AccountStore::ReadSealedPart(TLSOwner* owner)
{
    const auto plain = m_file->ReadSealed(*m_key);
    if (!plain)
        return FileFailed(owner);

    std::set<std::string> users;
    for (const std::string& user : m_accounts.users)
        users.insert(ToLower(user));
    for (std::string_view rest = plain->View(); !rest.empty();) {
        const std::size_t length = PackedRecord::LengthOf(rest);
        if (length == rest.npos)
            return Fail(owner, XLS_ERR_SEALED_PART_CUT);
        PackedRecord record(rest.substr(0, length));
        const bool isHeader = rest.size() == plain->Size();
        rest.remove_prefix(length + 1);
        if (isHeader) {
            m_accounts.adminCard = record.Get(kAdminCardField);
            continue;
        }
        // Anybody can strike a group from the open list. That must not hide its entries.
        const std::string_view user = record.Get(kUserField);
        Accounts::EntryKey key{ToLower(user), record.Get(kApplicationIDField)};
        if (users.insert(key.first).second)
            m_accounts.users.emplace_back(user);
        m_accounts.entries.emplace_hint(m_accounts.entries.end(), std::move(key), std::move(record));
    }
    return true;
}

bool AccountStore::Apply(TLSOwner* owner, Change change)
{
    if (!m_held && IsOutOfReach()) // A change could not be taken back: that takes reading the file.
        return FailOutOfReach(owner);
    if (!Read(owner) || !change(owner, m_accounts))
        return false;
    m_pending.push_back(std::move(change));
    if (m_held || Write(owner))
        return true;
    m_pending.pop_back();
    Invalidate();
    return false;
}

bool AccountStore::SetHold(TLSOwner* owner, bool hold)
{
    m_held = hold;
    return hold || m_pending.empty() || Write(owner);
}

void AccountStore::DiscardChanges()
{
    m_pending.clear();
    m_held = false;
    Invalidate();
}

bool AccountStore::Write(TLSOwner* owner)
{
    if (IsOutOfReach())
        return FailOutOfReach(owner);
    // From reading to saving, the other writers wait: what another process has written is read first, and the
    // journal played over it, so that only changes of the same entry can conflict.
    const GlobalLock writers = KeyFile::LockWriters(owner, m_path);
    if (!writers || !Read(owner))
        return false;
    m_file->SetParameter(kSafeVersionParameter, std::to_string(kSafeVersion));
    WriteOpenPart(m_accounts, m_file->Root());
    if ((m_key && !m_file->WriteSealed(*m_key, SealedPartOf(m_accounts).View())) || !m_file->Save(writers))
        return FileFailed(owner);
    m_pending.clear();
    return true;
}

bool AccountStore::Unlock(TLSOwner* owner, const KeyPurpose& purpose, std::span<const Secret> passwords)
{
    KeyFile::RemoveDrafts(m_path);
    // Not through `Read`: pending changes that conflict must not keep the user from the question.
    const auto file = KeyFile::Load(owner, m_path);
    if (!file)
        return false;
    if (!file->HasLock()) // Pending changes belong to the file that was here, not to a new one.
        return m_pending.empty() ? Create(owner, purpose) : FailOutOfReach(owner);
    const auto lock = file->Lock();
    if (!lock)
        return false;

    std::optional<SessionKey> key;
    for (const Secret& password : passwords)
        if (!key && lock->PasswordCount() == 1)
            key = lock->Open(&m_fileOwner, {&password, 1});
    if (!key && !(key = TKeyMgmt::DoGetSessionKey(owner, *lock, purpose.name)))
        return false;
    m_key = std::move(key);
    Invalidate();
    return true;
}

bool AccountStore::Accepts(const SessionKey& key)
{
    if (m_key)
        return m_key->bytes.View() == key.bytes.View();
    const auto file = KeyFile::Load(&m_fileOwner, m_path);
    const auto lock = file ? file->Lock() : std::nullopt;
    if (!lock || !lock->Holds(key))
        return false;
    m_key = key;
    Invalidate();
    return true;
}

bool AccountStore::Create(TLSOwner* owner, const KeyPurpose& purpose)
{
    auto file = KeyFile::Load(owner, m_path);
    if (file && file->Root().child("Groups").first_child())
        return Fail(owner, Format(XLS_ERR_GROUP_KEY_LOST, m_path.native()));
    auto key = file ? file->AskForKey(purpose) : std::nullopt;
    if (!key || !file->Save())
        return false;
    m_key = std::move(key);
    Invalidate();
    return true;
}

} // namespace runtime
