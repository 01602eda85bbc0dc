#include "controller/wipe_rows.h"

#include "platform/file_types.h"
#include "platform/widget_thread.h"

#include <QHeaderView>

namespace QEXPGUI {
namespace {

std::string_view ShownName(const FileInfo& file)
{
    return file.IsFolder() ? "<DIR>" : file.Name();
}

std::string_view ShownFolder(const FileInfo& file)
{
    return file.IsFolder() ? file.path : file.Folder();
}

const FileType& TypeOf(const FileInfo& file)
{
    return file.IsFolder() ? FolderType() : FileTypeOf(file.Name());
}

bool LessNoCase(std::string_view first, std::string_view second)
{
    const int order = strncasecmp(first.data(), second.data(), std::min(first.size(), second.size()));
    return order != 0 ? order < 0 : first.size() < second.size();
}

const PQEXWipeItem& RecordOf(const Item& row)
{
    return *row.Tag<PQEXWipeItem>();
}

/// Makes its texts when they are asked for: of a hundred thousand rows only a screenful ever is.
class WipeRow : public Item {
public:
    explicit WipeRow(PQEXWipeItem record) : Item({}) { SetTag(std::move(record)); }

    QVariant data(int column, int role) const override
    {
        const FileInfo& file = RecordOf(*this).file;
        if (role == Qt::DisplayRole)
            return TextOf(file, column);
        if (role == Qt::DecorationRole && column == kNameColumn)
            return TypeOf(file).icon;
        if (role == Qt::ToolTipRole)
            return PlainToolTip(file.path);
        if (role == Qt::BackgroundRole && tinted && treeWidget())
            return treeWidget()->palette().alternateBase();
        if (role == Qt::ForegroundRole && colour)
            return QColor(*colour);
        if (role == Qt::FontRole && column == kNameColumn && headsGroup && treeWidget()) {
            QFont font = treeWidget()->font();
            font.setBold(true);
            return font;
        }
        return Item::data(column, role);
    }

    bool headsGroup = false;
    bool tinted = false;
    std::optional<QRgb> colour;

private:
    static QString TextOf(const FileInfo& file, int column)
    {
        switch (column) {
        case kNameColumn:
            return OnOneLine(ShownName(file));
        case kFolderColumn:
            return OnOneLine(ShownFolder(file));
        case kSizeColumn:
            return Qs(TLSTools::ConvertFileSize2String(file.size));
        case kTypeColumn:
            return TypeOf(file).name;
        default:
            return Qs(TLSFile::GetFileTimeString(FromUnixTime(file.modified)));
        }
    }
};

constexpr int kColourStep = 51;
constexpr QRgb kFirstColour = qRgb(kColourStep, kColourStep, kColourStep);

QRgb NextColour(QRgb colour)
{
    int parts[] = {qRed(colour), qGreen(colour), qBlue(colour)};
    int* const rising = std::ranges::find_if(parts, [](int part) { return part < 4 * kColourStep; });
    if (rising == std::end(parts))
        return kFirstColour;
    *rising += kColourStep;
    return qRgb(parts[0], parts[1], parts[2]);
}

/// The first name of a group is its heading, every second group is tinted, and within a group the colour changes
/// wherever the content does.
void SetGroupsApart(ListView& list)
{
    const WipeRow* above = nullptr;
    for (Item* item : list.TopItems()) {
        auto* row = static_cast<WipeRow*>(item);
        const bool sameGroup = above && RecordOf(*above).group == RecordOf(*row).group;
        row->headsGroup = !sameGroup;
        row->tinted = above && above->tinted == sameGroup;
        row->colour = sameGroup ? above->colour : std::nullopt;
        if (sameGroup && RecordOf(*above).content != RecordOf(*row).content)
            row->colour = NextColour(above->colour.value_or(kFirstColour));
        above = row;
    }
}

void ShowRows(ListView& list, std::vector<PQEXWipeItem> items, bool checkBoxes)
{
    std::vector<std::unique_ptr<Item>> rows;
    rows.reserve(items.size());
    for (PQEXWipeItem& item : items) {
        rows.push_back(std::make_unique<WipeRow>(std::move(item)));
        if (checkBoxes)
            rows.back()->SetChecked(false);
        TLSTools::ProcessMsg();
    }
    list.Clear();
    list.header()->setSortIndicatorShown(false);
    list.Add(std::move(rows));
}

} // namespace

void ShowWipeItems(ListView& list, std::vector<PQEXWipeItem> items)
{
    ShowRows(list, std::move(items), false);
}

void ShowDuplicates(ListView& list, std::vector<PQEXWipeItem> items)
{
    ShowRows(list, std::move(items), true);
    SetGroupsApart(list);
}

bool ComesBefore(const FileInfo& first, const FileInfo& second, int column)
{
    switch (column) {
    case kNameColumn:
        return LessNoCase(ShownName(first), ShownName(second));
    case kFolderColumn:
        return LessNoCase(ShownFolder(first), ShownFolder(second));
    case kSizeColumn:
        return first.size < second.size;
    case kTypeColumn:
        return TypeOf(first).name.compare(TypeOf(second).name, Qt::CaseInsensitive) < 0;
    default:
        return first.modified < second.modified;
    }
}

void SortWipeRows(ListView& list, int column, bool descending)
{
    list.Sort([&](const Item& a, const Item& b) {
        return ComesBefore(RecordOf(descending ? b : a).file, RecordOf(descending ? a : b).file, column);
    });
    std::unordered_map<std::size_t, std::size_t> places;
    for (const PQEXWipeItem* record : list.Tags<PQEXWipeItem>())
        places.emplace(record->group, places.size());
    if (places.size() > 1)
        list.Sort([&](const Item& a, const Item& b) { return places[RecordOf(a).group] < places[RecordOf(b).group]; });
    if (std::ranges::any_of(list.Tags<PQEXWipeItem>(), &PQEXWipeItem::bRedundant))
        SetGroupsApart(list);
    list.header()->setSortIndicatorShown(true);
    list.header()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool HoldsAny(const std::string& folder, const PathSet& paths)
{
    const std::string below = folder + '/';
    const auto first = paths.lower_bound(below);
    return first != paths.end() && first->starts_with(below);
}

} // namespace QEXPGUI
