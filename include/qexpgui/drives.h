#pragma once

#include "qexpgui/types.h"

/// What LSDoInputAddDrive edits. For a safe, `szImage` goes in as its folder and comes out as its file.
enum AddDriveOption : DWORD {
    kNewPartitionDrive = 1,
    kImportPartitionDrive = 2,
    kModifyPartitionDrive = 3,
    kNewDataDrive = 4,
    kImportDataDrive = 5,
    kModifyDataDrive = 6,
    kNewKeySafe = 7,
    kImportKeySafe = 8,
    kModifyKeySafe = 9,
};
