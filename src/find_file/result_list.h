#pragma once

#include "find_file/search.h"
#include "platform/item_view.h"

#include <set>

namespace QEXPGUI {

/// The results of a search. Each row's tag is its PQEXFindItem.
class ResultList : public ListView {
public:
    ResultList(const char* name, bool dataDrive);

    /// Adds rows below those there are.
    void Append(std::vector<PQEXFindItem> results);
    std::vector<PQEXFindItem> SelectedResults() const;

    using Paths = std::set<std::string, std::less<>>;
    /// Whether `path` is one of `paths`, or lies below one.
    static bool IsCovered(std::string_view path, const Paths& paths);
    /// Removes the rows of these paths, and of all below them.
    void Forget(const Paths& paths);

private:
    void SortBy(int column);

    bool m_largestFirst = false;
};

} // namespace QEXPGUI
