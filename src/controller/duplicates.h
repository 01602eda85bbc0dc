#pragma once

#include "controller/wipe_items.h"

namespace QEXPGUI {

class JobReport;

/// The files that have a duplicate, group by group, all in the order in which they were given.
/// A file that is given twice, under whatever name, counts once. Nothing after a cancel.
std::vector<PQEXWipeItem> FindDuplicates(const std::vector<FileInfo>& files, const DupeOptions& options,
                                         JobReport& report);

/// Which of these rows can go without loss: those whose bytes a later row has too.
/// With a `folder`, only those of them that lie in it.
std::vector<bool> SpareCopies(const std::vector<PQEXWipeItem*>& rows, const std::optional<std::string>& folder);

} // namespace QEXPGUI
