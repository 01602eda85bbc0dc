#include "find_file/result_list.h"

#include "platform/file_types.h"
#include "suite/clock.h"
#include "suite/texts/common.h"
#include "suite/texts/find_file.h"

#include <QHeaderView>

namespace QEXPGUI {
namespace {

enum ResultColumn { kName, kFolder, kSize, kType, kModified, kStatus, kInternalName, kInternalFolder };

const PQEXFindItem& ResultOf(const Item& row)
{
    return *row.Tag<PQEXFindItem>();
}

const FileType& TypeOf(const PQEXFindItem& result)
{
    return result.file.IsFolder() ? FolderType() : FileTypeOf(result.Name());
}

QString CellText(const PQEXFindItem& result, int column)
{
    switch (column) {
    case kName:
        return OnOneLine(result.Name());
    case kFolder:
        return OnOneLine(result.Folder());
    case kSize:
        return Qs(TLSTools::ConvertFileSize2String(result.file.size));
    case kType:
        return TypeOf(result).name;
    case kModified:
        return Qs(TLSFile::GetFileTimeString(FromUnixTime(result.file.modified)));
    case kStatus:
        return OnOneLine(result.status);
    case kInternalName:
        return OnOneLine(result.file.Name());
    default:
        return OnOneLine(result.file.Folder());
    }
}

/// Holds no texts, so that a long list costs little more than its records.
class ResultRow : public Item {
public:
    explicit ResultRow(PQEXFindItem result) : Item({}) { SetTag(std::move(result)); }

    QVariant data(int column, int role) const override
    {
        if (role == Qt::DisplayRole)
            return CellText(ResultOf(*this), column);
        if (role == Qt::ToolTipRole && column == kFolder)
            return PlainToolTip(ResultOf(*this).Folder());
        return role == Qt::DecorationRole && column == kName ? TypeOf(ResultOf(*this)).icon : Item::data(column, role);
    }
};

bool IsLess(const PQEXFindItem& first, const PQEXFindItem& second, int column)
{
    if (column == kSize)
        return first.file.size < second.file.size;
    if (column == kModified)
        return first.file.modified < second.file.modified;
    return CellText(first, column).compare(CellText(second, column), Qt::CaseInsensitive) < 0;
}

} // namespace

ResultList::ResultList(const char* name, bool dataDrive)
    : ListView(name, XLS_TXT_SEARCHRESULT,
               {{XLS_TXT_DATEI, 220},
                {XLS_TXT_FP_INFOLDER, 200},
                {XLS_TXT_FP_GROESSE, 80, true},
                {XLS_TXT_FP_TYPE, 120},
                {XLS_TXT_FP_GEANDERT, 125},
                {XLS_TXT_STATUS, 80},
                {XLS_TXT_DATEIINT, 100},
                {XLS_TXT_FP_INFOLDER, 400}})
{
    if (!dataDrive)
        setColumnCount(kStatus);
    setSelectionMode(ExtendedSelection);
    setTextElideMode(Qt::ElideMiddle);
    onColumnClick = [this](int column) { SortBy(column); };
}

void ResultList::Append(std::vector<PQEXFindItem> results)
{
    if (results.empty())
        return;
    header()->setSortIndicatorShown(false); // The new rows come last, whatever the order was.
    std::vector<std::unique_ptr<Item>> rows;
    rows.reserve(results.size());
    for (PQEXFindItem& result : results)
        rows.push_back(std::make_unique<ResultRow>(std::move(result)));
    Add(std::move(rows));
}

std::vector<PQEXFindItem> ResultList::SelectedResults() const
{
    std::vector<PQEXFindItem> results;
    for (const Item* row : SelectedItems())
        results.push_back(ResultOf(*row));
    return results;
}

bool ResultList::IsCovered(std::string_view path, const Paths& paths)
{
    for (std::size_t end = path.size(); end != path.npos && end > 0; end = path.rfind('/', end - 1))
        if (paths.contains(path.substr(0, end)))
            return true;
    return false;
}

void ResultList::Forget(const Paths& paths)
{
    RemoveIf([&](const Item& row) { return IsCovered(ResultOf(row).file.path, paths); });
}

void ResultList::SortBy(int column)
{
    m_largestFirst = !m_largestFirst;
    Sort([&](const Item& first, const Item& second) {
        return IsLess(ResultOf(m_largestFirst ? second : first), ResultOf(m_largestFirst ? first : second), column);
    });
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, m_largestFirst ? Qt::DescendingOrder : Qt::AscendingOrder);
}

} // namespace QEXPGUI
