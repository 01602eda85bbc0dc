#include "controller/operation.h"
#include "controller/optional_gauge.h"
#include "controller/safe_entry_view.h"
#include "platform/widget_thread.h"
#include "suite/messages.h"
#include "suite/notify.h"
#include "suite/scope.h"
#include "suite/settings/safe.h"
#include "suite/texts/safe.h"

namespace QEXPGUI {
namespace {

using Kind = TQEXLogonSAFE::Kind;

constexpr int kMinNameTries = 100;

std::string_view NameOf(const Item& node)
{
    const auto* entry = node.Tag<SafeEntry>();
    return entry ? FieldText(entry->status.szDisplayName) : node.Tag<GroupName>()->name;
}

bool ComesBefore(const QTreeWidgetItem* first, const QTreeWidgetItem* second)
{
    return first->text(0).compare(second->text(0), Qt::CaseInsensitive) < 0;
}

std::unique_ptr<Item> NewNode(std::string_view name, std::string_view icon)
{
    auto node = std::make_unique<Item>(ItemTexts{name}, icon);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    return node;
}

std::unique_ptr<Item> NewGroupNode(const std::string& name)
{
    auto node = NewNode(name, "folder");
    node->SetTag(GroupName{name});
    return node;
}

/// Its credentials are read only when it is shown.
SafeEntry UnloadedEntry(const TLSSingleSignOnStatus& status)
{
    SafeEntry entry;
    entry.status = status;
    entry.dwAttribute = Kind::Entry;
    return entry;
}

std::unique_ptr<Item> NewEntryNode(const TLSSingleSignOnStatus& status)
{
    auto node = NewNode(FieldText(status.szDisplayName),
                        status.dwAccountState == SSOState::Active ? "object-locked" : "dialog-cancel");
    node->SetTag(UnloadedEntry(status));
    return node;
}

void ShowWhetherEmpty(Item& group)
{
    group.SetIcon(group.childCount() > 0 ? "folder-open" : "folder");
}

Item& Insert(TreeView& tree, Item* group, std::unique_ptr<Item> node)
{
    const std::vector<Item*> siblings = group ? group->Children() : tree.TopItems();
    const auto index = static_cast<int>(std::ranges::upper_bound(siblings, node.get(), ComesBefore) - siblings.begin());
    Item& inserted = *node;
    (group ? group : tree.invisibleRootItem())->insertChild(index, node.release());
    if (group)
        ShowWhetherEmpty(*group);
    return inserted;
}

Item* FindNamed(const std::vector<Item*>& nodes, std::string_view name)
{
    const auto found = std::ranges::find_if(nodes, [&](const Item* node) { return NameOf(*node) == name; });
    return found == nodes.end() ? nullptr : *found;
}

Item* FindGroup(const TreeView& tree, std::string_view name)
{
    const std::vector<Item*> groups = tree.TopItems();
    const auto found =
        std::ranges::find_if(groups, [&](const Item* node) { return EqualsNoCase(NameOf(*node), name); });
    return found == groups.end() ? nullptr : *found;
}

Item* FindEntry(const TreeView& tree, std::string_view group, std::string_view name)
{
    const Item* parent = FindGroup(tree, group);
    return parent ? FindNamed(parent->Children(), name) : nullptr;
}

void RemoveNode(TreeView& tree, Item& node)
{
    Item* group = node.Parent();
    tree.Remove(node);
    if (group)
        ShowWhetherEmpty(*group);
}

/// `base`, or that with a number, whichever is not `taken` first.
std::optional<std::string> FreeName(TLSOwner* owner, std::string_view base, int siblings,
                                    const std::function<bool(const std::string&)>& taken)
{
    for (int number = 0; number <= siblings + kMinNameTries; ++number)
        if (auto name = number == 0 ? std::string(base) : Format("%s (%d)", base, number); !taken(name))
            return name;
    Fail(owner, Format(XLS_ERR_TOO_MANY_SIMILAR_NAMES, base));
    return std::nullopt;
}

/// What was selected in a tree, in a form that outlives its nodes.
struct TreePlace {
    explicit TreePlace(const TreeView& tree)
    {
        if (Item* node = tree.SelectedItem()) {
            group = TGUIProp::DoSafeGetGroupUser(node);
            entry = node->Parent() ? NameOf(*node) : "";
            index = tree.indexOfTopLevelItem(node->Parent() ? node->Parent() : node);
        }
    }

    Item* In(const TreeView& tree, std::string_view startedLast) const
    {
        Item* node = group.empty() ? FindNamed(tree.AllItems(), startedLast) : FindEntry(tree, group, entry);
        for (Item* other : {FindGroup(tree, group), tree.At(index), tree.At(0)})
            node = node ? node : other;
        return node;
    }

    std::string group, entry;
    int index = 0;
};

void Reveal(TreeView& tree, Item* node)
{
    if (node)
        (node->Parent() ? node->Parent() : node)->setExpanded(true);
    tree.Select(node);
}

std::unique_ptr<Item> ReadGroup(TLSOwner* owner, const TQEXSafeCred& cred, const std::string& name)
{
    const auto statuses = TKeyMgmt::GetAllApplicationsFromSafeKeyFile(owner, cred, name);
    if (!statuses)
        return nullptr;
    QList<QTreeWidgetItem*> entries;
    for (const TLSSingleSignOnStatus& status : *statuses)
        entries.append(NewEntryNode(status).release());
    std::ranges::stable_sort(entries, ComesBefore);
    auto group = NewGroupNode(name);
    group->addChildren(entries);
    ShowWhetherEmpty(*group);
    return group;
}

} // namespace

Kind TGUIProp::DoGetSafeNoteAttribut(const Item* node)
{
    return !node                    ? Kind::None
           : node->Tag<SafeEntry>() ? Kind::Entry
           : node->Tag<GroupName>() ? Kind::Group
                                    : Kind::None;
}

std::string TGUIProp::DoSafeGetGroupUser(const Item* node)
{
    if (DoGetSafeNoteAttribut(node) == Kind::None)
        return {};
    return std::string(NameOf(node->Parent() ? *node->Parent() : *node));
}

bool TGUIProp::DoListKeySafe(std::string& usrNam, TQEXSafeCred& cred, TreeView& tvBezeichnung, bool bShowGauge)
{
    return cred.bOpen && Operation("DoListKeySafe", "Could not list your entries!", [&] {
               const auto gauge = OpenGauge(m_pLSOwner, kGaugeDecrypt, XLS_INFO_DEC, bShowGauge);
               const TreePlace place(tvBezeichnung);
               tvBezeichnung.Clear();
               const auto groups = TKeyMgmt::GetAllUserFromSafeKeyFile(m_pLSOwner, cred.File());
               if (!groups)
                   return false;
               cred.dwUsers = static_cast<DWORD>(groups->size());

               std::vector<std::unique_ptr<Item>> nodes;
               for (const std::string& group : *groups) {
                   if (gauge)
                       gauge->Say(Format("reading... (%s)", group), nodes.size() + 1, groups->size());
                   TLSTools::ProcessMsg();
                   if (!nodes.emplace_back(ReadGroup(m_pLSOwner, cred, group)))
                       return false;
               }
               std::ranges::stable_sort(nodes, ComesBefore, &std::unique_ptr<Item>::get);
               tvBezeichnung.Add(std::move(nodes));
               if (!groups->empty() && !FindGroup(tvBezeichnung, usrNam))
                   usrNam = groups->front();
               Reveal(tvBezeichnung, place.In(tvBezeichnung, Read(kSafeCurrentItem)));

               // The safe is usable all the same, and a full disk shows at the first save.
               if (!TLSFile::CreateDayBackup(m_pLSOwner, cred.File()))
                   LS_TRACE_LOG(Trace::Caught, "TLSFile::CreateDayBackup: %s", ErrorText(m_pLSOwner));
               return true;
           });
}

bool TGUIProp::DoShowCurSafeItem(const TQEXSafeCred& cred, Item& node, SafeEntryView& editor)
{
    editor.Clear();
    auto* entry = node.Tag<SafeEntry>();
    return entry && Operation("DoShowCurSafeItem", "Could not open KeySafe - entry!", [&] {
               // Always from the safe: another program may have changed the entry since it was last shown.
               const auto stored = TKeyMgmt::ZEZGetLogonSafe(m_pLSOwner, cred, entry->status);
               *entry = stored.value_or(UnloadedEntry(entry->status));
               if (stored)
                   editor.Show(*entry);
               return stored.has_value();
           });
}

bool TGUIProp::DoSaveCurSafeItem(const TQEXSafeCred& cred, Item& node, const SafeEntryView& editor)
{
    auto* entry = node.Tag<SafeEntry>();
    if (!cred.IsWritable() || !entry || !entry->bLoaded)
        return true;
    const Finally notify([] { DoSetLSNotifyEvent(NotifyEvent::kSafeEntrySaved, false); });

    bool changed = false;
    const bool taken = Operation("DoSaveCurSafeItem", "Could not save KeySafe - entry!", [&] {
        SafeEntry edited = *entry;
        if (const int dropped = editor.Store(edited)) {
            TLSError::StdHinweisMsg(m_pLSOwner, Format(XLS_INFO_SAFE_ROWS_DROPPED, dropped));
            editor.Show(edited);
        }
        if (TKeyMgmt::IsSameSafeEntry(*entry, edited))
            return true;

        const auto stored = TKeyMgmt::ZEZGetLogonSafe(m_pLSOwner, cred, entry->status);
        if (stored && !TKeyMgmt::IsSameSafeEntry(*stored, *entry) &&
            !TLSError::StdAskMsg(m_pLSOwner, {XLS_TXT_BZN_WARNING, Format(XLS_ASK_SAFE_CONFLICT, NameOf(node))})) {
            editor.Show(*entry = *stored);
            return true;
        }
        // Inside a hold even without the cache option: what the disk refuses then stays pending instead of being lost.
        changed = stored && HoldSafeWrites(cred.File()) && TKeyMgmt::ZEZSetLogonSafe(m_pLSOwner, cred, *stored, edited);
        if (changed)
            *entry = edited;
        else
            LS_TRACE_LOG(Trace::Caught, "TKeyMgmt::ZEZSetLogonSafe - RetVal = false! Entry = %s", NameOf(node));
        return changed;
    });
    // What the disk has refused stays pending, but the caller must know that it is not saved.
    return taken &&
           (!changed || m_bUseSafeCache || Operation("DoSaveCurSafeItem", "Could not save KeySafe - entry!", [&] {
               const auto gauge = OpenGauge(m_pLSOwner, kGaugeSave, XLS_INFO_SAFE);
               return WriteHeldSafe() || AddDefError(m_pLSOwner, XLS_ERR_SAFE_PENDING);
           }));
}

Item* TGUIProp::DoAddNewSafeItem(const TQEXSafeCred& cred, std::string& usrNam, TreeView& tvBezeichnung, Kind kind)
{
    Item* added = nullptr;
    const auto addGroup = [&] {
        const auto name = FreeName(m_pLSOwner, XLS_TXT_NEW_GROUP, tvBezeichnung.Count(), [&](const std::string& each) {
            return TKeyMgmt::SafeAccountExists(m_pLSOwner, cred.File(), each);
        });
        if (name && TKeyMgmt::ZEZAddSafeAccount(m_pLSOwner, cred, *name))
            added = &Insert(tvBezeichnung, nullptr, NewGroupNode(usrNam = *name));
        return added != nullptr;
    };
    const auto addEntry = [&] {
        const auto name =
            FreeName(m_pLSOwner, XLS_TXT_NEW_ENTRY, static_cast<int>(tvBezeichnung.AllItems().size()),
                     [&](const std::string& each) {
                         return TKeyMgmt::ZEZApplicationExistInSafeConfig(m_pLSOwner, cred.File(), each) ||
                                FindEntry(tvBezeichnung, usrNam, each);
                     });
        const auto status = name ? TKeyMgmt::NewSafeStatus(m_pLSOwner, usrNam, *name) : std::nullopt;
        if (!status || !TKeyMgmt::ZEZAddSafeApplication(m_pLSOwner, cred, UnloadedEntry(*status)))
            return false;
        Item* group = FindGroup(tvBezeichnung, usrNam);
        added = &Insert(tvBezeichnung, group ? group : &Insert(tvBezeichnung, nullptr, NewGroupNode(usrNam)),
                        NewEntryNode(*status));
        return true;
    };

    if (cred.IsWritable())
        Operation("DoAddNewSafeItem", "Could not add new KeySafe - entry!", [&] {
            const auto gauge = OpenGauge(m_pLSOwner, kGaugeSave, XLS_INFO_SAFE);
            return ChangeSafe(cred, [&] { return kind == Kind::Group ? addGroup() : addEntry(); }) ||
                   AddDefError(m_pLSOwner, XLS_ERR_ENTRY_NOT_ADDED);
        });
    if (added)
        Reveal(tvBezeichnung, added);
    return added;
}

bool TGUIProp::DoRmvSafeItem(const TQEXSafeCred& cred, std::string& usrNam, TreeView& tvBezeichnung, Item& node,
                             bool bAsk)
{
    return cred.IsWritable() && Operation("DoRmvSafeItem", "Could not remove KeySafe - entry!", [&] {
               std::string question = Format(XLS_ASK_DEL_ENTRY, NameOf(node));
               if (node.childCount() > 0)
                   question += Format(XLS_INFO_SAFE_GROUP_NOT_EMPTY, node.childCount());
               if (bAsk && !TLSError::StdAskMsg(m_pLSOwner, {XLS_TXT_BZN_WARNING, question}))
                   return FailCancelled(m_pLSOwner);
               const auto gauge = OpenGauge(m_pLSOwner, kGaugeDelete, XLS_INFO_SAFE);
               const auto* entry = node.Tag<SafeEntry>();
               if (!ChangeSafe(cred, [&] {
                       return entry ? TKeyMgmt::ZEZRmvSafeApplication(m_pLSOwner, cred, entry->status)
                                    : TKeyMgmt::ZEZRmvSafeAccount(m_pLSOwner, cred, NameOf(node));
                   }))
                   return AddDefError(m_pLSOwner, XLS_ERR_ENTRY_NOT_REMOVED);
               const bool wasGroup = !entry;
               RemoveNode(tvBezeichnung, node);
               if (wasGroup)
                   usrNam = tvBezeichnung.Count() > 0 ? NameOf(*tvBezeichnung.At(0)) : m_szUsrNam;
               return true;
           });
}

bool TGUIProp::DoRenameSafeItem(const TQEXSafeCred& cred, std::string& usrNam, TreeView& tvBezeichnung, Item& node,
                                std::string_view newCaption)
{
    const std::string oldCaption(NameOf(node));
    if (!cred.IsWritable() || newCaption.empty() || newCaption == oldCaption)
        return false;
    return Operation("DoRenameSafeItem", "Could not rename KeySafe - entry!", [&] {
        if (tvBezeichnung.Find(
                [&](const Item& each) { return &each != &node && EqualsNoCase(NameOf(each), newCaption); })) {
            TLSError::StdHinweisMsg(m_pLSOwner, XLS_INFO_FILENAME_EXIST);
            return FailCancelled(m_pLSOwner);
        }
        const auto gauge = OpenGauge(m_pLSOwner, kGaugeDelete, XLS_INFO_SAFE);
        const auto* entry = node.Tag<SafeEntry>();
        const auto status =
            entry ? TKeyMgmt::NewSafeStatus(m_pLSOwner, entry->status.szUser, newCaption) : std::nullopt;
        if (!ChangeSafe(cred, [&] {
                return entry ? status && TKeyMgmt::ZEZCopySafeApplication(m_pLSOwner, cred, entry->status, *status,
                                                                          Existing::Keep, true)
                             : TKeyMgmt::ZEZRenameSafeAccount(m_pLSOwner, cred, oldCaption, newCaption);
            })) {
            LS_TRACE_LOG(Trace::Caught,
                         "TGUIProp::DoRenameSafeEntry (%s) - RetVal = false! OldEntry = %s | NewEntry = %s",
                         entry ? "Child" : "Root", oldCaption, newCaption);
            return AddDefError(m_pLSOwner, XLS_ERR_ENTRY_NOT_RENAMED);
        }

        node.SetText(0, newCaption);
        if (status) {
            node.SetTag(UnloadedEntry(*status));
            return true;
        }
        node.SetTag(GroupName{usrNam = newCaption});
        for (const Item* child : node.Children())
            CopyText(child->Tag<SafeEntry>()->status.szUser, newCaption);
        return true;
    });
}

Item* TGUIProp::DoPasteSafeItem(const TQEXSafeCred& cred, TreeView& tvBezeichnung, Item& pasteNode, bool bCut)
{
    if (!cred.IsWritable() || !m_pCurSafeItem)
        return nullptr;
    const TLSSingleSignOnStatus source = m_pCurSafeItem->status;
    Item* sourceNode = FindEntry(tvBezeichnung, source.szUser, source.szDisplayName);
    if (sourceNode == &pasteNode || (bCut && sourceNode && sourceNode->Parent() == &pasteNode))
        return nullptr;

    Item* target = pasteNode.Tag<SafeEntry>() ? &pasteNode : nullptr;
    const auto targetStatus = [&]() -> std::optional<TLSSingleSignOnStatus> {
        if (target)
            return target->Tag<SafeEntry>()->status;
        const auto name =
            FreeName(m_pLSOwner, source.szDisplayName, pasteNode.childCount(),
                     [&](const std::string& each) { return FindNamed(pasteNode.Children(), each) != nullptr; });
        return name ? TKeyMgmt::NewSafeStatus(m_pLSOwner, NameOf(pasteNode), *name) : std::nullopt;
    };
    const bool pasted = Operation("DoPasteSafeItem", "Could not save KeySafe - entry!", [&] {
        if (target && !TLSError::StdAskMsg(m_pLSOwner, {XLS_TXT_BZN_SAFE, Format(XLS_ASK_OVERWRITE, NameOf(*target))}))
            return FailCancelled(m_pLSOwner);
        const auto gauge = OpenGauge(m_pLSOwner, kGaugeSave, XLS_INFO_SAFE);
        const auto status = targetStatus();
        if (!status || !ChangeSafe(cred, [&] {
                return TKeyMgmt::ZEZCopySafeApplication(m_pLSOwner, cred, source, *status,
                                                        target ? Existing::Replace : Existing::Keep, bCut);
            }))
            return false;
        target = target ? &target->SetTag(UnloadedEntry(*status))
                        : &Insert(tvBezeichnung, &pasteNode, NewEntryNode(*status));
        if (bCut && sourceNode)
            RemoveNode(tvBezeichnung, *sourceNode);
        if (bCut)
            m_pCurSafeItem.reset();
        Reveal(tvBezeichnung, target);
        return true;
    });
    return pasted ? target : nullptr;
}

} // namespace QEXPGUI
