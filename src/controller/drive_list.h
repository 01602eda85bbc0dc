#pragma once

#include "qexpgui/drives.h"
#include "suite/drive_images.h"
#include "suite/key_files.h"

// What the operations on data drives and on partition drives share.

namespace QEXPGUI {

class ListView;
class TGUIProp;

inline constexpr char kDataDrives[] = "SHAREDDRIVE";
inline constexpr char kPartitionDrives[] = "CRYPTDRIVE";
inline constexpr int kKeyFileWipeLevel = 3;

/// The tag of a row in either list.
struct DriveRow {
    std::string name;
};

const char* PartitionDriveIcon(const TLSDriveImage& drive);

/// Runs the add-drive dialog. A cancel is recorded.
bool EditDrive(TLSOwner* owner, TLSDriveImage& drive, AddDriveOption option);

enum class Removal { EntryOnly, WithData };

/// Asks whether, and then how much. A cancel is recorded.
std::optional<Removal> AskRemoval(TLSOwner* owner, std::string_view name, std::string_view title,
                                  std::string_view location);

bool FailNameTaken(TLSOwner* owner, std::string_view name);

/// The add-drive dialog stores a change of its check box in the key file as it closes, before the operation that
/// opened it has done the rest. Unless the operation says it went through, this puts the option back as it was, so
/// that an operation that fails late leaves the option as it found it.
class KeyFileOption {
public:
    KeyFileOption(fs::path keyFile, std::string_view parameter);
    ~KeyFileOption();
    KeyFileOption(const KeyFileOption&) = delete;
    KeyFileOption& operator=(const KeyFileOption&) = delete;

    /// Passes `done` on; true keeps what the dialog stored.
    bool Kept(bool done) { return m_kept = done; }

private:
    const fs::path m_keyFile;
    const std::string_view m_parameter;
    const int m_before;
    bool m_kept = false;
};

// A drive's list of certificates goes by the drive's name.
bool RenameCertificateList(TLSOwner* owner, SecurityObject kind, std::string_view name, std::string_view newName);
bool RemoveCertificateList(TLSOwner* owner, SecurityObject kind, std::string_view name);

/// The last step of a drive operation that has succeeded: shows the list again with `itemName` selected. It gives
/// true, whatever becomes of that.
bool ShowDrives(TGUIProp& prop, ListView& lvConnections, std::string_view regKey, std::string_view itemName);

} // namespace QEXPGUI
