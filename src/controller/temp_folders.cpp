#include "controller/operation.h"
#include "platform/item_view.h"

#include "suite/drives.h"
#include "suite/messages.h"
#include "suite/removal.h"
#include "suite/settings/shredder.h"
#include "suite/texts/common.h"
#include "suite/texts/shredder.h"

#include <QComboBox>

namespace QEXPGUI {
namespace {

using namespace TKorvexReg;

/// Cut to fit, a path would name another folder.
bool FitsList(TLSOwner* owner, std::string_view value)
{
    return value.size() < sizeof TLSItem::szValue || Fail(owner, Format(XLS_ERR_TOO_LONG_FOR_LIST, value));
}

const std::string& PathOf(const Item& node)
{
    return node.Tag<PShellItem>()->path;
}

/// The marked folders. Those that no longer exist are left out, and so are gone with the next `Save`.
class MarkedFolders {
public:
    explicit MarkedFolders(TLSOwner* owner) : m_owner(owner), m_stored(ZEZGetItem(owner, Hive::User, kTempFolderList))
    {
        for (const RegItem& item : m_stored)
            if (item.value.starts_with('/') && TLSFile::DirExist(item.value) && !IsFolderMark(item.value))
                folders.push_back(item.value);
    }

    bool IsFolderMark(const std::string& folder) const { return std::ranges::count(folders, folder) > 0; }

    bool Covers(const std::string& folder) const
    {
        return std::ranges::any_of(folders, [&](const std::string& mark) { return IsWithin(folder, mark); });
    }

    /// Checked when a mark covers the folder, partly when it only holds marked folders.
    Qt::CheckState StateOf(const std::string& folder) const
    {
        if (Covers(folder))
            return Qt::Checked;
        return std::ranges::any_of(folders, [&](const std::string& mark) { return IsWithin(mark, folder); })
                   ? Qt::PartiallyChecked
                   : Qt::Unchecked;
    }

    bool DoAddMarkFolder(const std::string& folder)
    {
        if (!FitsList(m_owner, folder))
            return false;
        DoRmvMarkFolder(folder);
        folders.push_back(folder);
        return true;
    }

    /// Also the marks below it.
    void DoRmvMarkFolder(const std::string& folder)
    {
        std::erase_if(folders, [&](const std::string& mark) { return IsWithin(mark, folder); });
    }

    bool Save() const
    {
        std::vector<RegItem> items;
        for (const std::string& folder : folders)
            items.push_back({kTempFolderItem, folder});
        return items == m_stored || ZEZSetItem(m_owner, Hive::User, kTempFolderList, items);
    }

    std::vector<std::string> folders;

private:
    TLSOwner* m_owner;
    std::vector<RegItem> m_stored;
};

void ShowMark(Item& node, const MarkedFolders& marks)
{
    const QSignalBlocker quiet(node.treeWidget());
    node.setCheckState(0, marks.StateOf(PathOf(node)));
}

void MakeFolderNode(Item& node, const std::string& path, const MarkedFolders& marks)
{
    node.SetTag(PShellItem{path}).setChildIndicatorPolicy(Item::ShowIndicator);
    ShowMark(node, marks);
}

void ShowMarks(Item& node, const MarkedFolders& marks)
{
    ShowMark(node, marks);
    for (Item* child : node.Children())
        ShowMarks(*child, marks);
}

/// The root nearest above the folder.
Item* RootOf(const TreeView& tree, const fs::path& folder)
{
    Item* nearest = nullptr;
    for (Item* root : tree.TopItems())
        if (IsWithin(folder, PathOf(*root)) && (!nearest || IsWithin(PathOf(*root), PathOf(*nearest))))
            nearest = root;
    return nearest;
}

/// The fixed and the network drives. The home folder and marked folders that lie on none get roots of their own:
/// whatever a run would search must be there to be unmarked.
void ShowRoots(TreeView& tree, const MarkedFolders& marks)
{
    const auto add = [&](std::string_view text, const fs::path& folder, std::string_view icon) {
        MakeFolderNode(tree.Add({text}, icon), folder, marks);
    };
    tree.Clear();
    for (const Drive& drive : TLSFile::GetDrives())
        if (drive.kind != DriveKind::Removable && drive.kind != DriveKind::CdRom)
            add(drive.label.empty() ? DriveName(drive) : Format("%s (%s)", drive.label, DriveName(drive)), drive.folder,
                drive.kind == DriveKind::Network ? "folder-remote" : "drive-harddisk");
    if (!RootOf(tree, UserHome()))
        add(XLS_TXT_HOME_FOLDER, UserHome(), "user-home");
    for (const std::string& folder : marks.folders)
        if (!RootOf(tree, folder))
            add(folder, folder, "folder");
}

void AddStored(ListView& list, const std::vector<RegItem>& items, const std::function<void(Item&, const RegItem&)>& set)
{
    list.Clear();
    for (const RegItem& item : items)
        set(list.Add({item.value}).SetTag(StoredText{item.value}), item);
    list.Sort([](const Item& a, const Item& b) { return a.text(0).compare(b.text(0), Qt::CaseInsensitive) < 0; });
}

/// Replaces all entries of a temporary folder by one of this kind; by none for a null kind.
bool StoreTempDir(TLSOwner* owner, const std::string& folder, const char* kind)
{
    return RegistryTransaction(owner, [&] {
        std::vector<RegItem> items = ZEZGetItem(owner, Hive::User, kTempDirList);
        if (kind && std::ranges::count(items, folder, &RegItem::value) == 1 &&
            std::ranges::count(items, RegItem{kind, folder}) == 1)
            return true; // Writing nothing also works on a full disk.
        std::erase_if(items, [&](const RegItem& item) { return item.value == folder; });
        if (kind)
            items.push_back({kind, folder});
        return ZEZSetItem(owner, Hive::User, kTempDirList, items);
    });
}

} // namespace

bool TGUIProp::DoReadSchredderTempFiles(QComboBox& cmbxPath, TreeView& tvTmpFolder, ListView& lvTempExtensions)
{
    return Operation("DoReadSchredderTempFiles", [&] {
        const auto* selected = tvTmpFolder.Selected<PShellItem>();
        const std::string former = selected ? selected->path : "";
        const MarkedFolders marks(m_pLSOwner);
        const bool saved = marks.Save();
        ShowRoots(tvTmpFolder, marks);
        for (const std::string& folder : marks.folders)
            if (!SetFullPath(tvTmpFolder, folder)) // A link or a folder that cannot be read lies on the way.
                MakeFolderNode(tvTmpFolder.Add({folder}, "folder"), folder, marks);

        Item* again = tvTmpFolder.Find([&](const Item& node) { return PathOf(node) == former; });
        tvTmpFolder.Select(again ? again : tvTmpFolder.At(0));
        return DoListTempFolder(cmbxPath) && DoListTempExtensions(lvTempExtensions) && saved;
    });
}

bool TGUIProp::DoListTempFolder(QComboBox& cmbxPath)
{
    return Operation("DoListTempFolder", [&] {
        cmbxPath.clear();
        for (const std::string& folder : MarkedFolders(m_pLSOwner).folders)
            cmbxPath.addItem(OnOneLine(folder), QByteArray::fromStdString(folder));
        return true;
    });
}

bool TGUIProp::DoFolderExpanding(Item& node)
{
    return Operation("DoFolderExpanding", [&] {
        const MarkedFolders marks(m_pLSOwner);
        node.ClearChildren();
        TLSDirFile walker(m_pLSOwner, [&](const FileInfo& entry) {
            if (entry.IsFolder())
                MakeFolderNode(node.Add({entry.Name()}, "folder"), entry.path, marks);
            return true;
        });
        walker.bSubFolders = false;
        return walker.CountDirsAndFiles(PathOf(node));
    });
}

Item* TGUIProp::SetFullPath(TreeView& tvTmpFolder, const fs::path& folder)
{
    const QSignalBlocker quiet(tvTmpFolder);
    for (Item* node = RootOf(tvTmpFolder, folder); node;) {
        if (node->childCount() == 0)
            DoFolderExpanding(*node);
        node->setExpanded(true);
        if (IsWithin(PathOf(*node), folder))
            return node;
        const std::vector<Item*> children = node->Children();
        const auto next = std::ranges::find_if(children, [&](Item* child) { return IsWithin(folder, PathOf(*child)); });
        node = next == children.end() ? nullptr : *next;
    }
    return nullptr;
}

bool TGUIProp::DoChangeStateImage(Item& node)
{
    const bool stored = Operation("DoChangeStateImage", XLS_ERR_TEMP_LIST, [&] {
        MarkedFolders marks(m_pLSOwner);
        if (node.Checked())
            return marks.DoAddMarkFolder(PathOf(node)) && marks.Save();

        // A mark further up would go on covering the folder, so it is handed down to the folders beside it.
        std::vector<std::string> beside;
        for (const Item* step = &node; step->Parent() && step->Parent()->Checked(); step = step->Parent())
            for (const Item* sibling : step->Parent()->Children())
                if (sibling != step)
                    beside.push_back(PathOf(*sibling));
        std::erase_if(marks.folders, [&](const std::string& mark) { return IsWithin(PathOf(node), mark); });
        marks.DoRmvMarkFolder(PathOf(node));
        for (const std::string& folder : beside)
            marks.DoAddMarkFolder(folder); // One that is too long to store stays unmarked, and shows so.
        return marks.Save();
    });
    const MarkedFolders marks(m_pLSOwner);
    for (Item* root : static_cast<TreeView*>(node.treeWidget())->TopItems())
        ShowMarks(*root, marks);
    return stored;
}

bool TGUIProp::DoListTempExtensions(ListView& lvTempExtensions)
{
    return Operation("DoListTempExtensions", [&] {
        AddStored(lvTempExtensions, ZEZGetItem(m_pLSOwner, Hive::User, kTempExtensionList),
                  [](Item& row, const RegItem&) { row.SetIcon("text-x-generic"); });
        return true;
    });
}

bool TGUIProp::DoAddTmpExtension(ListView& lvTempExtensions, std::string_view typed)
{
    return Operation("DoAddTmpExtension", XLS_ERR_TEMP_LIST, [&] {
        const std::string extension = Format("%s%s", typed.starts_with('.') ? "" : ".", ToUpper(typed));
        if (typed.empty() ||
            lvTempExtensions.Find([&](const Item& row) { return EqualsNoCase(row.Text(), extension); }))
            return true;
        // A file's extension begins at the last dot of its name: one with a dot or a slash further in matches nothing.
        if (const auto inner = extension.find_last_of("./"); inner != 0)
            return Fail(m_pLSOwner, Format(XLS_ERR_TEMP_EXTENSION, typed, "." + extension.substr(inner + 1)));
        return FitsList(m_pLSOwner, extension) &&
               ZEZAddItem(m_pLSOwner, Hive::User, kTempExtensionList, {kTempExtensionItem, extension}) &&
               DoListTempExtensions(lvTempExtensions);
    });
}

bool TGUIProp::DoRmvTmpExtension(ListView& lvTempExtensions)
{
    return Operation("DoRmvTmpExtension", [&] {
        const auto* selected = lvTempExtensions.Selected<StoredText>();
        return selected &&
               ZEZRmvItem(m_pLSOwner, Hive::User, kTempExtensionList, {kTempExtensionItem, selected->text}) &&
               DoListTempExtensions(lvTempExtensions);
    });
}

bool TGUIProp::DoReadSchredderTempDirs(ListView& lvTempDirs)
{
    return Operation("DoReadSchredderTempDirs", [&] {
        AddStored(lvTempDirs, ZEZGetItem(m_pLSOwner, Hive::User, kTempDirList),
                  [](Item& row, const RegItem& item) { row.SetIcon("folder").SetChecked(IsActiveTempDir(item)); });
        return true;
    });
}

bool TGUIProp::DoAddTempDir(ListView& lvTempDirs)
{
    return Operation("DoAddTempDir", XLS_ERR_TEMP_LIST, [&] {
        std::string folder;
        if (!DoBrowseForLocalPath(folder) || !FitsList(m_pLSOwner, folder) || !IsRemovablePath(m_pLSOwner, folder))
            return false;
        if (!TLSError::StdAskMsg(m_pLSOwner, {XLS_TXT_BZN_WIPE, Format(XLS_ASK_ADD_TEMPDIR_TOREMOVE, folder)}))
            return true;
        return DoSaveTempDirs(lvTempDirs) && StoreTempDir(m_pLSOwner, folder, kActiveTempDirItem) &&
               DoReadSchredderTempDirs(lvTempDirs);
    });
}

bool TGUIProp::DoRmvTempDir(ListView& lvTempDirs)
{
    return Operation("DoRmvTempDir", [&] {
        Item* row = lvTempDirs.SelectedItem();
        if (!row || !StoreTempDir(m_pLSOwner, row->Tag<StoredText>()->text, nullptr))
            return false;
        lvTempDirs.Remove(*row);
        return true;
    });
}

bool TGUIProp::DoSaveTempDirs(const ListView& lvTempDirs)
{
    return Operation("DoSaveTempDirs", [&] {
        return RegistryTransaction(m_pLSOwner, [&] {
            return std::ranges::all_of(lvTempDirs.TopItems(), [&](const Item* row) {
                return StoreTempDir(m_pLSOwner, row->Tag<StoredText>()->text,
                                    row->Checked() ? kActiveTempDirItem : kInactiveTempDirItem);
            });
        });
    });
}

} // namespace QEXPGUI
