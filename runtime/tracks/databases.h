#pragma once

#include "runtime/tracks/profiles.h"

namespace runtime {

/// Wipes a file or a folder, and the journals that a database of that name may have.
bool WipeWithJournals(TLSOwner* owner, const suite::fs::path& path, int level, const suite::RemovalOptions& options);

/// Replaces a database by one without the rows that the steps delete, and overwrites the old file. Deleting in place
/// would leave those rows in free pages and in the journal. After a failure or a kill the database is whole.
bool CleanDatabase(TLSOwner* owner, const suite::fs::path& path, std::span<const SqlStep> steps, int level,
                   const suite::RemovalOptions& options);

} // namespace runtime
