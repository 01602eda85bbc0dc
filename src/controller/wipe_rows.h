#pragma once

#include "controller/wipe_items.h"
#include "platform/item_view.h"

// The rows of the wipe list and of the duplicate list. Each has a PQEXWipeItem as its tag.

namespace QEXPGUI {

enum WipeColumn { kNameColumn, kFolderColumn, kSizeColumn, kTypeColumn, kDateColumn };

void ShowWipeItems(ListView& list, std::vector<PQEXWipeItem> items);
/// With check boxes, and each group on a ground of its own.
void ShowDuplicates(ListView& list, std::vector<PQEXWipeItem> items);

/// Compares the records, not their texts: sizes sort by bytes.
bool ComesBefore(const FileInfo& first, const FileInfo& second, int column);
/// Duplicates are sorted within their groups, and the groups by their first members.
void SortWipeRows(ListView& list, int column, bool descending);

/// Whether one of the paths lies below the folder.
bool HoldsAny(const std::string& folder, const PathSet& paths);

} // namespace QEXPGUI
