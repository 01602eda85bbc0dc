#include "suite/logon_accounts.h"
#include "suite/sealed.h"
#include "support/fixture.h"

#include <cstring>

namespace tests {
namespace {

using AccountRecord = Fixture;

std::string BytesOf(const TLSGinaAccount& account)
{
    return {reinterpret_cast<const char*>(&account), sizeof account};
}

TEST_F(AccountRecord, OnlyAWholeRecordOfItsVersionIsTakenFromAnAccountFile)
{
    TLSGinaAccount account;
    CopyText(account.szUserName, "alice");
    CopyText(account.szPassword, "secret");
    const std::string valid = BytesOf(account);

    TLSGinaAccount otherSize = account, otherVersion = account;
    otherSize.dwSize = 375;
    CopyText(otherVersion.szVersion, "4.01");
    const std::pair<const char*, std::string> cases[] = {
        {"a record as it is built", valid},
        {"a byte short", valid.substr(0, 375)},
        {"a byte more", valid + '\0'},
        {"another size field", BytesOf(otherSize)},
        {"another version", BytesOf(otherVersion)},
    };
    for (const auto& [what, plain] : cases) {
        SCOPED_TRACE(what);
        const auto sealed = SealContainer(&owner, {{Protection::Symmetric, Cipher::Aes}, {Secret("pin")}}, plain);
        ASSERT_TRUE(sealed);
        WriteFile("account.img", *sealed);
        const auto opened = TKeyMgmt::DecryptLogonAccount(&owner, Path("account.img"), {Secret("pin")});
        EXPECT_EQ(opened.has_value(), plain == valid);
        if (opened) {
            EXPECT_STREQ(opened->szUserName, "alice");
        }
    }
}

} // namespace
} // namespace tests
