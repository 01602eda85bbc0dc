#include "look/column_sorter.h"

#include "suite/clock.h"

#include <QHeaderView>

namespace QEXPGUI {
namespace {

int Order(std::int64_t a, std::int64_t b)
{
    return (a > b) - (a < b);
}

std::int64_t DateOf(const std::string& text)
{
    return ToUnixTime(TLSFile::LSGetSystemTimeFromString(text).value_or(FILETIME()));
}

} // namespace

int ListViewItemComparer::Compare(const Item* first, const Item* second) const
{
    if (!first || !second || m_column >= std::min(first->columnCount(), second->columnCount()))
        return 0;
    return m_bLargestFirst ? Ascending(*second, *first) : Ascending(*first, *second);
}

int ListViewItemComparer::Ascending(const Item& first, const Item& second) const
{
    if (const auto a = first.SortKey(m_column), b = second.SortKey(m_column); a && b)
        return Order(*a, *b);
    switch (m_kind) {
    case Kind::Text:
        return first.text(m_column).compare(second.text(m_column), Qt::CaseInsensitive);
    case Kind::Date:
        return Order(DateOf(first.Text(m_column)), DateOf(second.Text(m_column)));
    case Kind::Number:
        return Order(std::atoll(first.Text(m_column).c_str()), std::atoll(second.Text(m_column).c_str()));
    }
    return 0;
}

void SortByColumn(ItemView& list, int column, bool largestFirst, ListViewItemComparer::Kind kind)
{
    list.Sort(ListViewItemComparer(column, largestFirst, kind));
    list.header()->setSortIndicatorShown(true);
    list.header()->setSortIndicator(column, largestFirst ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void SortOnColumnClick(ItemView& list, std::vector<ListViewItemComparer::Kind> kinds)
{
    list.onColumnClick = [&list, kinds = std::move(kinds), largestFirst = false](int column) mutable {
        largestFirst = !largestFirst;
        SortByColumn(list, column, largestFirst,
                     column < std::ssize(kinds) ? kinds[column] : ListViewItemComparer::Kind::Text);
    };
}

} // namespace QEXPGUI
