/*
 * Checks two kinds of all-or-nothing construction: a shared library loads only if it and its
 * imports are found, and an FTP access is made only if its fields fit.
 */
#include "suite/ftp_access.h"
#include "suite/settings/common_dialogs.h"
#include "suite/shared_library.h"
#include "support/fixture.h"

extern "C" int sqlite3_libversion_number();
extern "C" int no_such_function();

namespace tests {
namespace {

struct Whole : SharedLibrary {
    Whole() : SharedLibrary("libsqlite3.so.0") {}
    QEXP_IMPORT(sqlite3_libversion_number);
};

// Inherits the library name and the working import, so only the added function can make the load
// fail.
struct Incomplete : Whole {
    QEXP_IMPORT(no_such_function);
};

struct Missing : SharedLibrary {
    Missing() : SharedLibrary("libabsent.so.1") {}
    QEXP_IMPORT(no_such_function);
};

using Loader = Fixture;

TEST_F(Loader, ALibraryIsUsableOnlyWithAllItsFunctions)
{
    ASSERT_TRUE(Load<Whole>(&owner));
    // SQLite encodes its version as major * 1,000,000 plus the rest, so 3.x gives more than
    // 3,000,000.
    EXPECT_GT(Load<Whole>(&owner)->sqlite3_libversion_number(), 3'000'000);
    EXPECT_FALSE(Load<Incomplete>(&owner));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("no_such_function"));
    EXPECT_FALSE(Load<Missing>(&owner));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("libabsent.so.1"));
}

using FTPAccess = Fixture;

TEST_F(FTPAccess, TheAnonymousPasswordIsASettingAndNothingIsCut)
{
    EXPECT_STREQ(NewFTPAccess(&owner)->szPassword, "WxTodn@");
    Write(&owner, kAnonymousFTPPassword, "guest@");
    EXPECT_STREQ(NewFTPAccess(&owner)->szPassword, "guest@");
    // A password given as empty stays empty and does not fall back to the anonymous setting.
    EXPECT_STREQ(NewFTPAccess(&owner, "server", "me", "")->szPassword, "");
    EXPECT_FALSE(NewFTPAccess(&owner, std::string(33, 's').c_str()));
}

} // namespace
} // namespace tests
