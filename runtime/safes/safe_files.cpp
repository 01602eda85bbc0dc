#include "safe_files.h"

#include "suite/clock.h"
#include "suite/machine.h"
#include "suite/safes.h"
#include "suite/settings/safe.h"
#include "suite/texts/common.h"
#include "suite/texts/safe.h"

#include <openssl/sha.h>

#include <algorithm>

std::string runtime::ApplicationID(std::string_view name)
{
    const std::string text = suite::Format("%s.%s.%s.%s", name, name, "", "");
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return suite::ToHex({reinterpret_cast<const char*>(digest), sizeof digest});
}

namespace suite {

fs::path TKorvexReg::ZEZGetKorvexSafe(TLSOwner* owner)
{
    return Read(owner, kDefaultSafe);
}

bool TKorvexReg::ZEZSetKorvexSafe(TLSOwner* owner, const fs::path& file)
{
    if (file.native().size() >= sizeof TQEXSafeCred::szFile)
        return Fail(owner, Format(XLS_ERR_SAFE_PATH_TOO_LONG, file.native()));
    if (!file.empty() && !file.is_absolute())
        return Fail(owner, Format(XLS_ERR_PATH_IS_NOT_FULL, file.native()));
    return Write(owner, kDefaultSafe, file.native());
}

bool TKorvexReg::CheckSafeListing(TLSOwner* owner, std::string_view name, const fs::path& file, const fs::path& former)
{
    for (const RegItem& other : ZEZGetItem(owner, Hive::User, kKeySafeList))
        if (other.value != former.native() && (EqualsNoCase(other.name, name) || other.value == file.native()))
            return Fail(owner, Format(XLS_ERR_SAFE_LISTED_ALREADY, other.name));
    return true;
}

namespace {

/// Marks a copy of a safe that a restore has replaced, among the daily backups.
constexpr char kReplacedMark[] = "before-restore-";

/// What the names of a file's copies start with. Safes of the same name in different folders must not take each
/// other's place.
std::string CopyPrefix(const fs::path& file)
{
    return Format("%s.%s.", Truncated(file.stem().native(), 200), runtime::ApplicationID(file.native()).substr(0, 8));
}

/// The daily backups, or the replaced safes, of the file: the newest first.
std::vector<fs::path> CopiesOf(const fs::path& file, bool replaced)
{
    const std::string prefix = CopyPrefix(file);
    const std::string suffix = Format("%s.bak", kSafeExtension);
    std::vector<std::pair<fs::file_time_type, fs::path>> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(SuiteFolder("backups"), error)) {
        const std::string name = entry.path().filename().native();
        const bool ours = name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) &&
                          name.ends_with(suffix) && entry.is_regular_file(error);
        if (ours && std::string_view(name).substr(prefix.size()).starts_with(kReplacedMark) == replaced)
            found.emplace_back(entry.last_write_time(error), entry.path());
    }
    std::ranges::sort(found, std::greater{});
    std::vector<fs::path> copies;
    for (auto& [time, path] : found)
        copies.push_back(std::move(path));
    return copies;
}

} // namespace

bool TLSFile::CreateDayBackup(TLSOwner* owner, const fs::path& file)
{
    const std::string now = TLSTools::DatTimStrNow();
    const fs::path backup =
        SuiteFolder("backups") / Format("%s%s%s.bak", CopyPrefix(file), now.substr(0, now.find(' ')), kSafeExtension);
    return FileExists(backup) || CpyFile(owner, file, backup);
}

std::vector<fs::path> TLSFile::DayBackupsOf(const fs::path& file)
{
    return CopiesOf(file, false);
}

fs::path TLSFile::ReplacedSafePath(const fs::path& file)
{
    for (int number = 1;; ++number) {
        const fs::path path =
            SuiteFolder("backups") / Format("%s%s%d%s.bak", CopyPrefix(file), kReplacedMark, number, kSafeExtension);
        if (!FileExists(path))
            return path;
    }
}

std::vector<fs::path> TLSFile::ReplacedSafesOf(const fs::path& file)
{
    return CopiesOf(file, true);
}

} // namespace suite
