#include "suite/drive_images.h"

#include "suite/drives.h"
#include "suite/ini.h"
#include "suite/key_files.h"
#include "suite/language.h"
#include "suite/texts/drives.h"

namespace suite {
namespace {

constexpr char kInfoSection[] = "zez";
constexpr char kInfoValue[] = "drive";

/// Records come from imported files too. Sound ones are terminated, and name nothing but their own files.
bool CheckRecord(TLSOwner* owner, const TLSDriveImage& drive)
{
    const auto terminated = [](const auto& field) { return FieldText(field).size() < sizeof field; };
    const bool sound = terminated(drive.szName) && terminated(drive.szImage) && terminated(drive.szKeyFile) &&
                       terminated(drive.szDrive) && drive.dwParts >= 1 && drive.dwParts <= kMaxImageParts;
    return (sound || Fail(owner, XLS_ERR_DRIVE_DESCRIPTION_DAMAGED)) && CheckDriveName(owner, drive.szName);
}

} // namespace

bool SetDriveField(TLSOwner* owner, std::span<char> field, std::string_view text)
{
    if (text.size() >= field.size())
        return Fail(owner, Format(XLS_ERR_FIELD_TOO_LONG, text, field.size() - 1));
    std::ranges::fill(field, '\0'); // The record is stored whole.
    return CopyWhole(field, text);
}

bool CheckDriveName(TLSOwner* owner, std::string_view name)
{
    const bool plain = IsPlainFileName(name) && name.find('\\') == name.npos && !name.starts_with('-');
    return plain || Fail(owner, Format(XLS_ERR_DRIVE_NAME_INVALID, name));
}

fs::path ImagePart(const TLSDriveImage& drive, DWORD part)
{
    return Format("%s.%d", FieldText(drive.szImage), part);
}

std::vector<fs::path> ImageFiles(const TLSDriveImage& drive)
{
    if (drive.dwSize > 0 && drive.dwParts == 1 && drive.dwPartSize == 0)
        return {FieldText(drive.szImage)};
    std::vector<fs::path> parts;
    for (DWORD part = 0; part < std::min(drive.dwParts, kMaxImageParts); ++part)
        parts.push_back(ImagePart(drive, part));
    return parts;
}

bool HasDriveFiles(const TLSDriveImage& drive)
{
    return TLSFile::FileExists(FieldText(drive.szImage)) || TLSFile::FileExists(ImagePart(drive, 0)) ||
           TLSFile::FileExists(FieldText(drive.szKeyFile));
}

fs::path InfoFileOf(const fs::path& image)
{
    return fs::path(image).replace_extension(".ini");
}

bool SetImagePath(TLSOwner* owner, TLSDriveImage& drive, const fs::path& image)
{
    return SetDriveField(owner, drive.szImage, image.native()) &&
           SetDriveField(owner, drive.szKeyFile, fs::path(image).replace_extension(kKeyFileExtension).native());
}

namespace TKorvexReg {

std::vector<TLSDriveImage> ZEZGetDriveImage(TLSOwner* owner)
{
    std::vector<TLSDriveImage> drives;
    TLSOwner quiet;
    for (const RegItem& item : ZEZGetItem(owner, Hive::User, kPartitionDriveList))
        if (const auto drive = INIToBin<TLSDriveImage>(item.value); drive && CheckRecord(&quiet, *drive))
            drives.push_back(*drive);
    return drives;
}

std::optional<TLSDriveImage> ZEZFindDriveImage(TLSOwner* owner, std::string_view name)
{
    for (const TLSDriveImage& drive : ZEZGetDriveImage(owner))
        if (EqualsNoCase(drive.szName, name))
            return drive;
    return std::nullopt;
}

bool ZEZSetDriveImage(TLSOwner* owner, const std::vector<TLSDriveImage>& drives)
{
    std::vector<RegItem> items;
    for (const TLSDriveImage& drive : drives) {
        if (!CheckRecord(owner, drive))
            return false;
        items.push_back({drive.szName, BinToINI(drive)});
    }
    return ZEZSetItem(owner, Hive::User, kPartitionDriveList, items);
}

bool ZEZAddDriveImage(TLSOwner* owner, const TLSDriveImage& drive)
{
    return CheckRecord(owner, drive) && RegistryTransaction(owner, [&] {
               return ZEZRmvDriveImage(owner, drive.szName) &&
                      ZEZAddItem(owner, Hive::User, kPartitionDriveList, {drive.szName, BinToINI(drive)});
           });
}

bool ZEZRmvDriveImage(TLSOwner* owner, std::string_view name)
{
    const auto item = ZEZFindItem(owner, Hive::User, kPartitionDriveList, name);
    return !item || ZEZRmvItem(owner, Hive::User, kPartitionDriveList, *item);
}

bool ZEZIsSameDriveImage(TLSOwner* owner, const fs::path& image)
{
    return std::ranges::any_of(ZEZGetDriveImage(owner), [&](const TLSDriveImage& drive) {
        const fs::path listed = drive.szImage;
        std::error_code ignored; // The image itself is seldom a file, so the folders are compared.
        return listed.lexically_normal() == image.lexically_normal() ||
               (listed.filename() == image.filename() &&
                fs::equivalent(listed.parent_path(), image.parent_path(), ignored));
    });
}

bool ZEZPutDriveImageToINI(TLSOwner* owner, const TLSDriveImage& drive)
{
    const fs::path file = InfoFileOf(FieldText(drive.szImage));
    TLSOwner quiet;
    const bool isOurs = ZEZGetDriveImageFromINI(&quiet, file).has_value(); // The name is common enough.
    Ini ini;
    ini.FindOrAdd(kInfoSection).Set(kInfoValue, BinToINI(drive));
    return TLSFile::WriteFile(owner, file, ini.ToString(), isOurs ? Existing::Replace : Existing::Keep);
}

std::optional<TLSDriveImage> ZEZGetDriveImageFromINI(TLSOwner* owner, const fs::path& infoFile)
{
    const auto content = TLSFile::ReadFile(owner, infoFile, 1 << 20);
    if (!content)
        return std::nullopt;
    const Ini ini = Ini::Parse(content->View()).value_or(Ini());
    auto drive = INIToBin<TLSDriveImage>(ini.Get(kInfoSection, kInfoValue).value_or(""));
    const bool sound = (drive || Fail(owner, Format(XLS_ERR_NOT_A_DRIVE_DESCRIPTION, infoFile.native()))) &&
                       CheckRecord(owner, *drive) &&
                       SetImagePath(owner, *drive, fs::path(infoFile).replace_extension(kImageExtension));
    return sound ? drive : std::nullopt;
}

bool IsCryptDriveMounted(std::string_view letter)
{
    // A stick, a share or a CD that has been given the letter is not this drive.
    const auto drive = letter.starts_with('/') ? std::nullopt : FindDrive(letter);
    return drive && drive->kind == DriveKind::Fixed && TLSTools::IsDriveOnline(letter);
}

} // namespace TKorvexReg

} // namespace suite
