/*
 * Runs the drive dialog in the mode that the flags choose and, unless it fails or is cancelled,
 * prints the name on one line and the image on the next.
 */
#include "command.h"

#include "qexpgui/drives.h"

#include <iostream>

namespace qexp {
namespace {

Outcome AddDrive(CommandLine& line)
{
    // With both flags, --data is left over and ExpectEnd refuses it.
    const DWORD option = line.TakeFlag("--safe")   ? kNewKeySafe
                         : line.TakeFlag("--data") ? kNewDataDrive
                                                   : kNewPartitionDrive;
    line.ExpectEnd();
    TLSDriveImage drive;
    bool abort = false;
    const bool ok = LSDoInputAddDrive(nullptr, nullptr, &drive, option, &abort);
    if (ok && !abort)
        std::cout << drive.szName << '\n' << drive.szImage << '\n';
    return OutcomeOf(ok, abort);
}

const Commands kCommands{
    {"add-drive", "[--data | --safe]", "Ask for the name and place of a new drive or safe, and print them", AddDrive},
};

} // namespace
} // namespace qexp
