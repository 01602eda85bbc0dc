#include "safe_files.h"

#include "suite/clock.h"
#include "suite/safes.h"
#include "suite/settings/safe.h"

#include <openssl/sha.h>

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
        return Fail(owner, Format("The path %s is too long for a safe.", file.native()));
    if (!file.empty() && !file.is_absolute())
        return Fail(owner, Format("%s is not a full path.", file.native()));
    return Write(owner, kDefaultSafe, file.native());
}

bool TLSFile::CreateDayBackup(TLSOwner* owner, const fs::path& file)
{
    // Safes of the same name in different folders must not take each other's place.
    const std::string id = runtime::ApplicationID(file.native()).substr(0, 8);
    const std::string now = TLSTools::DatTimStrNow();
    const fs::path backup = SuiteFolder("backups") / Format("%s.%s.%s%s.bak", Truncated(file.stem().native(), 200), id,
                                                            now.substr(0, now.find(' ')), kSafeExtension);
    return FileExists(backup) || CpyFile(owner, file, backup);
}

} // namespace suite
