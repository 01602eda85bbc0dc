/*
 * Keeps the list of files to work on and tells the rest of the assistant what they are as a group.
 * The page does not add files itself: the button passes the chosen paths to onAdd, and
 * ReadFileList later takes them in as `pending`, after it has checked the present rows against the
 * disk. Each row carries its path and a running number in its tag, and Group reads the list back
 * from these tags. Removing rows happens here directly and is reported through onRemoved.
 */
#include "certificates/assistant/file_page.h"

#include "look/column_sorter.h"
#include "platform/file_types.h"
#include "suite/clock.h"
#include "suite/loader.h"
#include "suite/messages.h"
#include "suite/programs.h"
#include "suite/removal.h"
#include "suite/texts/certificates.h"
#include "suite/texts/common.h"
#include "suite/texts/encryption.h"

#include <unordered_set>

namespace QEXPGUI {
namespace {

// The order is shared with the column list and the sort kinds in the constructor, so a new column
// has to go into all three at the same place.
enum FileColumn { kName, kFolder, kSize, kType, kModified };

/// Empty unless the path is, or is a link to, a regular file. A link keeps its own name.
std::optional<FileInfo> RegularFileAt(const std::string& path)
{
    auto file = FileInfo::Of(path);
    std::error_code error;
    // A link is looked up again under its canonical path, so that size and time come from the file
    // it leads to. If that lookup fails, `file` is empty and so is the result.
    if (file && file->kind == FileInfo::Kind::Link && (file = FileInfo::Of(fs::canonical(path, error))))
        file->path = path;
    return file && file->kind == FileInfo::Kind::File ? file : std::nullopt;
}

/// Collects the files below a folder, and the folders that it could not look into.
class TCryptJuxTree : public TLSDirFile {
public:
    using TLSDirFile::TLSDirFile;

    std::vector<std::string> unreadable;

private:
    bool OnUnreadable(const std::string& folder) override
    {
        // Collected instead of shown at once, so that ReadFileList can name all folders in one
        // message.
        unreadable.push_back(folder);
        return true;
    }
};

} // namespace

FilePage::FilePage(TLSOwner* owner)
    : lvFiles(new ListView("lvFiles", XLS_TXT_FILELIST,
                           {{XLS_TXT_DATEI, 200},
                            {XLS_TXT_DIRECTORY, 220},
                            {XLS_TXT_FP_GROESSE, 80, true},
                            {XLS_TXT_FP_TYPE, 125},
                            {XLS_TXT_FP_GEANDERT, 130}})),
      m_owner(owner), btnRemove(NewButton("btnRemove", XLS_BTN_REMOVE, "list-remove")),
      btnOpen(NewButton("btnOpen", XLS_BTN_OPEN, "document-open"))
{
    using enum ListViewItemComparer::Kind;
    QPushButton* btnAdd = NewButton("btnAdd", XLS_BTN_CRYPT_ADD, "list-add");
    setObjectName("tsStep1");
    setLayout(Column({{lvFiles, 1}, Row({btnAdd, btnRemove, btnOpen, Stretch})}));
    setFocusProxy(lvFiles);
    lvFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SortOnColumnClick(*lvFiles, {Text, Text, Number, Text, Date});

    lvFiles->onSelect = [this] { EnableButtons(); };
    lvFiles->onActivate = [this](Item&) { OpenSelected(); };
    OnKey(lvFiles, Qt::Key_Delete, [this] { RemoveSelected(); });
    OnClick(btnAdd, [this] { AskForFiles(); });
    OnClick(btnRemove, [this] { RemoveSelected(); });
    OnClick(btnOpen, [this] { OpenSelected(); });
    EnableButtons();
}

void FilePage::Describe(Item& row, const FileInfo& file)
{
    // Name, folder and type follow from the path, so a refresh has to renew just size and time.
    // The sort keys hold the raw numbers, since as text "10 KB" would come before "9 KB".
    row.SetText(kSize, TLSTools::ConvertFileSize2String(file.size))
        .SetSortKey(kSize, static_cast<std::int64_t>(file.size))
        .SetText(kModified, TLSFile::GetFileTimeString(FromUnixTime(file.modified)))
        .SetSortKey(kModified, file.modified);
}

void FilePage::ReadFileList(const TLSStringList& pending, Gauge& gauge)
{
    // Holds the paths of the rows that survive, then also those of new files. It thus decides
    // which rows go, stops duplicates and gives the gauge its count.
    std::unordered_set<std::string> listed;
    for (Item* row : lvFiles->TopItems()) {
        if (const auto file = RegularFileAt(row->Tag<PQEXCryptItem>()->path)) {
            Describe(*row, *file);
            listed.insert(file->path);
        }
    }
    lvFiles->RemoveIf([&](const Item& row) { return !listed.contains(row.Tag<PQEXCryptItem>()->path); });

    std::vector<std::unique_ptr<Item>> rows;
    const auto add = [&](const FileInfo& file) {
        // The insertion fails for a path that is already listed, so a file that is picked twice,
        // or picked along with its folder, gets one row and uses up one number.
        if (file.kind == FileInfo::Kind::File && listed.insert(file.path).second) {
            const FileType& type = FileTypeOf(file.Name());
            Item& row = *rows.emplace_back(std::make_unique<Item>(ItemTexts{file.Name(), file.Folder()}));
            Describe(row.SetTag(PQEXCryptItem{file.path, ++m_added}).SetText(kType, Utf8(type.name)), file);
            row.setIcon(kName, type.icon);
        }
        return gauge.Step(listed.size(), listed.size(), file.path);
    };

    // Real paths, so that no file gets in twice under two names.
    TCryptJuxTree tree(m_owner, add);
    for (const std::string& entry : pending) {
        std::error_code error;
        if (TLSFile::DirExist(entry)) {
            // A walk that fails without an abort puts the folder itself on the list of unreadable
            // ones, under the name that was passed in.
            if (!tree.CountFiles(fs::canonical(entry, error)) && !gauge.Aborted())
                tree.unreadable.push_back(entry);
        } else if (const auto file = RegularFileAt(RealPath(fs::absolute(entry, error)))) {
            add(*file);
        }
        if (gauge.Aborted())
            break;
    }
    // Also reached after an abort: the files found up to then stay in the list.
    lvFiles->Add(std::move(rows));
    EnableButtons();
    if (!tree.unreadable.empty())
        TLSError::StdHinweisMsg(m_owner, Format(XLS_ERR_FOLDERS_UNREADABLE, Join(tree.unreadable, "\n")));
}

FileGroup FilePage::Group() const
{
    auto items = lvFiles->Tags<PQEXCryptItem>();
    // Back to the order of adding, whatever column the view is sorted by. If b.txt was added
    // before a.txt, b.txt stays the first file and decides the protection.
    std::ranges::sort(items, {}, &PQEXCryptItem::number);
    FileGroup group;
    for (const PQEXCryptItem* item : items)
        group.files.push_back(item->path);
    // Has to come before front(), which an empty list does not allow. It also keeps `zipped`
    // false, as all_of is true for no files at all.
    if (items.empty())
        return group;
    group.protection = ProtectionOf(group.files.front());
    // The stem drops the last extension, so a protected "a.zip.xyz" is tested as "a.zip" and
    // counts, while "a.xyz" does not. A single file that fails is enough to make `zipped` false.
    group.zipped = std::ranges::all_of(group.files, [](const fs::path& file) {
        return ProtectionOf(file) && TLSTools::IsExtension(file.stem(), ".zip");
    });
    return group;
}

void FilePage::AskForFiles()
{
    TLSStringList chosen;
    bool abort = false;
    if (TKorvexDyn::DYN_LSAskSelectFiles(m_owner, &chosen, true, &abort, nullptr) && !abort)
        onAdd(chosen);
}

void FilePage::RemoveSelected()
{
    const auto selected = lvFiles->SelectedItems();
    const std::unordered_set<const Item*> doomed(selected.begin(), selected.end());
    lvFiles->RemoveIf([&](const Item& row) { return doomed.contains(&row); });
    EnableButtons();
    onRemoved();
}

void FilePage::OpenSelected()
{
    // Double-clicks get here too, whatever the button's state. The test makes sure that exactly
    // one row is selected before its tag is used.
    if (btnOpen->isEnabled())
        TLSError::StdErrorMsg(m_owner, TShellAPI::ShellCmd(m_owner, lvFiles->Selected<PQEXCryptItem>()->path),
                              XLS_ERR_FILE_NOT_OPENED);
}

void FilePage::EnableButtons()
{
    const auto selected = lvFiles->selectedItems().size();
    btnRemove->setEnabled(selected > 0);
    EnableWithDesktop(btnOpen, DesktopHelper::Opener, selected == 1);
}

} // namespace QEXPGUI
