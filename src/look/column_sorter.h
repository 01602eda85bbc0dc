#pragma once

#include "platform/item_view.h"

namespace QEXPGUI {

/// Compares rows by one column. The first order puts the largest value first.
class ListViewItemComparer {
public:
    enum class Kind { Text = 1, Date = 2, Number = 3 };

    explicit ListViewItemComparer(int column, bool bLargestFirst = true, Kind kind = Kind::Text)
        : m_column(column), m_bLargestFirst(bLargestFirst), m_kind(kind)
    {
    }

    /// Negative when `first` comes first. Sort keys count where both rows have one; a missing row gives 0.
    int Compare(const Item* first, const Item* second) const;

    bool operator()(const Item& first, const Item& second) const { return Compare(&first, &second) < 0; }

private:
    int Ascending(const Item& first, const Item& second) const;

    int m_column;
    bool m_bLargestFirst;
    Kind m_kind;
};

/// Sorts the list by a column and marks that column's header.
void SortByColumn(ItemView& list, int column, bool largestFirst,
                  ListViewItemComparer::Kind kind = ListViewItemComparer::Kind::Text);

/// Makes every click on a column header sort by that column and turn the order round. Columns beyond `kinds` are text.
void SortOnColumnClick(ItemView& list, std::vector<ListViewItemComparer::Kind> kinds = {});

} // namespace QEXPGUI
