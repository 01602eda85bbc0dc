#include "controller/image_move.h"

#include "controller/drive_list.h"
#include "progress/gauge.h"
#include "suite/drives.h"
#include "suite/folders.h"
#include "suite/messages.h"
#include "suite/removal.h"
#include "suite/scope.h"
#include "suite/texts/drives.h"

namespace QEXPGUI {
namespace {

std::vector<fs::path> DataAndKey(const TLSDriveImage& drive)
{
    std::vector<fs::path> files = ImageFiles(drive);
    files.emplace_back(drive.szKeyFile);
    return files;
}

bool CheckTargetsAreFree(TLSOwner* owner, const TLSDriveImage& drive)
{
    std::vector<fs::path> targets = DataAndKey(drive);
    targets.push_back(InfoFileOf(drive.szImage));
    for (const fs::path& target : targets)
        if (FileInfo::Of(target))
            return FailSystem(owner, target.native(), EEXIST);
    return !TKorvexReg::ZEZIsSameDriveImage(owner, drive.szImage) || FailSystem(owner, drive.szImage, EEXIST);
}

bool CopyAndStore(TLSOwner* owner, const TLSDriveImage& former, const TLSDriveImage& drive,
                  const std::function<bool()>& store)
{
    std::vector<fs::path> unwanted;
    const Finally undo([&] {
        TLSOwner quiet;
        for (const fs::path& copy : unwanted)
            TLSFile::RmvFile(&quiet, copy);
    });

    Gauge gauge(owner, kGaugeMove);
    gauge.record.dwAnimation = Animation::Work;
    const std::vector<fs::path> sources = DataAndKey(former), targets = DataAndKey(drive);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (!FileInfo::Of(sources[i]))
            continue; // A drive has no parts until it is first mounted.
        if (!gauge.Step(i + 1, sources.size(), sources[i].native(), targets[i].native()))
            return FailCancelled(owner);
        if (!TLSFile::CpyFile(owner, sources[i], targets[i], Existing::Keep, std::bind_front(&Gauge::Within, &gauge)))
            return false;
        unwanted.push_back(targets[i]);
    }
    // The old information file is about to go, and without one the drive could never be imported again.
    if (!TKorvexReg::ZEZPutDriveImageToINI(owner, drive))
        return false;
    unwanted.push_back(InfoFileOf(drive.szImage));
    if (!store())
        return false;
    unwanted.clear();
    return true;
}

} // namespace

bool CheckDriveIsWithinReach(TLSOwner* owner, const TLSDriveImage& drive)
{
    return HasDriveFiles(drive) || TLSFile::FileExists(InfoFileOf(drive.szImage)) ||
           Fail(owner, Format(XLS_ERR_IMAGE_FILES_MISSING, drive.szImage));
}

bool MoveDriveFiles(TLSOwner* owner, const TLSDriveImage& former, const TLSDriveImage& drive,
                    const std::function<bool()>& store)
{
    if (!CheckDriveIsWithinReach(owner, former) || !CheckTargetsAreFree(owner, drive))
        return false;
    if (!TLSError::StdAskMsg(owner, {XLS_GLOBAL_CRYPTDRIVE, XLS_ASK_MOVE_DATA_FILES}))
        return FailCancelled(owner);
    if (TLSFile::LSGetFreeDiskSpace(drive.szImage).value_or(0) <= drive.dwSize * kMegabyte)
        return Fail(owner, XLS_ERR_FULL_DRIVE);
    if (!CopyAndStore(owner, former, drive, store))
        return false;
    TLSError::StdErrorMsg(owner, RemoveDriveFiles(owner, former), XLS_ERR_DRIVE_LEFT_BEHIND);
    return true;
}

bool RemoveDriveFiles(TLSOwner* owner, const TLSDriveImage& drive)
{
    const auto remove = [&](const fs::path& file) { return TLSFile::RmvFile(owner, file); };
    const fs::path info = InfoFileOf(drive.szImage);
    TLSOwner quiet;
    return std::ranges::all_of(ImageFiles(drive), remove) &&
           (!TKorvexReg::ZEZGetDriveImageFromINI(&quiet, info) || remove(info)) &&
           TLSFile::RmvFile(owner, drive.szKeyFile, kKeyFileWipeLevel);
}

} // namespace QEXPGUI
