#include "add_drive/drive_proposals.h"

#include "platform/qt_text.h"
#include "suite/drives.h"
#include "suite/texts/drives.h"

namespace QEXPGUI {
namespace {

constexpr int kTries = 99;

}

std::vector<std::string> FreeDriveLetters(TLSOwner* owner)
{
    const auto registered = TKorvexReg::ZEZGetDriveImage(owner);
    std::vector<std::string> offline, unused;
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        const std::string name = DriveName({.letter = letter});
        if (TLSTools::IsDriveOnline(name))
            continue;
        offline.push_back(name);
        if (std::ranges::none_of(registered, [&](const auto& one) { return std::toupper(*one.szDrive) == letter; }))
            unused.push_back(name);
    }
    return unused.empty() ? offline : unused;
}

std::optional<fs::path> DoGetDefaultImageFile(TLSOwner* owner)
{
    for (int number = 0; number < kTries; ++number) {
        const fs::path image = TKorvexReg::ZEZGetKorvexUserPath() / Format("ZEZDrv%2.2ld%s", number, kImageExtension);
        TLSDriveImage candidate;
        if (!SetImagePath(owner, candidate, image))
            return std::nullopt;
        if (!TKorvexReg::ZEZIsSameDriveImage(owner, image) && !HasDriveFiles(candidate))
            return image;
    }
    Fail(owner, XLS_ERR_NO_NAME_LEFT_FOR_IMAGE);
    return std::nullopt;
}

std::optional<std::string> DoGetNextFreeDisplayName(TLSOwner* owner, std::string_view name)
{
    std::string candidate(name);
    for (int counter = 1; TKorvexReg::ZEZFindDriveImage(owner, candidate); ++counter) {
        if (counter > kTries) {
            Fail(owner, XLS_ERR_NO_NAME_LEFT_FOR_DRIVE);
            return std::nullopt;
        }
        candidate = Format("%ld%s", counter, Utf8(Qs(name).mid(2)));
    }
    return candidate;
}

DWORD PartsNeededOnFat(DWORD sizeInMB)
{
    constexpr std::uint64_t largestPart = 4096;
    return static_cast<DWORD>(std::clamp<std::uint64_t>((sizeInMB + largestPart - 1) / largestPart, 1, kMaxImageParts));
}

} // namespace QEXPGUI
