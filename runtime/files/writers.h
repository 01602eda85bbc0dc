#pragma once

#include "suite/files.h"

namespace runtime {

/// Whether any process, this one too, has the file open for writing, or mapped for it. `file` is any descriptor of it,
/// one opened with O_PATH as well. Whatever such a process writes after a wipe would outlive the wipe, in blocks that
/// no name leads to.
///
/// Another user's process can be seen only by a user who may look into it.
bool IsOpenForWriting(const suite::FileDescriptor& file);

} // namespace runtime
