#pragma once

#include "suite/files.h"
#include "suite/registry.h"

// The user's encrypted drives. A partition drive has a record; a data drive is a name and a location.

namespace suite {

// User lists, by display name.
inline constexpr char kDataDriveList[] = "CONNECTIONS\\SHAREDDRIVE";
inline constexpr char kPartitionDriveList[] = "Connections\\CRYPTDRIVE";

inline constexpr char kImageExtension[] = ".img";
inline constexpr DWORD kMaxImageParts = 500;
inline constexpr std::uint64_t kMegabyte = 1 << 20;

/// Fills a field of a record. A name or path that does not fit is a recorded failure.
bool SetDriveField(TLSOwner* owner, std::span<char> field, std::string_view text);

/// Sets the image, and the key file beside it.
bool SetImagePath(TLSOwner* owner, TLSDriveImage& drive, const fs::path& image);

/// A drive's name becomes part of file names, registry keys and argument lists. So it must be a plain file name
/// without a backslash or a leading dash; anything else is a recorded failure.
bool CheckDriveName(TLSOwner* owner, std::string_view name);

/// The file "<image>.<part>".
fs::path ImagePart(const TLSDriveImage& drive, DWORD part);
/// The files that hold the drive's data, whether they exist or not: its parts or, stored the old way, the image itself.
std::vector<fs::path> ImageFiles(const TLSDriveImage& drive);
/// Whether its image, its first part or its key file exists.
bool HasDriveFiles(const TLSDriveImage& drive);
/// The ".ini" file beside the image.
fs::path InfoFileOf(const fs::path& image);

namespace TKorvexReg {

std::vector<TLSDriveImage> ZEZGetDriveImage(TLSOwner* owner);
/// By display name, in any case.
std::optional<TLSDriveImage> ZEZFindDriveImage(TLSOwner* owner, std::string_view name);
/// Replaces all records.
bool ZEZSetDriveImage(TLSOwner* owner, const std::vector<TLSDriveImage>& drives);
/// Replaces a record of the same name.
bool ZEZAddDriveImage(TLSOwner* owner, const TLSDriveImage& drive);
bool ZEZRmvDriveImage(TLSOwner* owner, std::string_view name);
/// Whether a registered drive has this image.
bool ZEZIsSameDriveImage(TLSOwner* owner, const fs::path& image);

/// Into the information file beside its image.
bool ZEZPutDriveImageToINI(TLSOwner* owner, const TLSDriveImage& drive);
/// Image and key file are taken to lie beside `infoFile`, wherever they were when it was written.
std::optional<TLSDriveImage> ZEZGetDriveImageFromINI(TLSOwner* owner, const fs::path& infoFile);

/// Whether machine.ini lists the letter as a fixed drive, and its folder is there.
bool IsCryptDriveMounted(std::string_view letter);

} // namespace TKorvexReg

} // namespace suite
