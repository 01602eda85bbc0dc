#include "support/fixture.h"

namespace tests {
namespace {

using Qexp = Fixture;

TEST_F(Qexp, ExplainsItselfAndRefusesNonsense)
{
    const auto help = RunProgram({"qexp", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.output, HasSubstr("logon-data"));
    EXPECT_EQ(RunProgram({"qexp", "no-such-dialog"}).code, 2);
    EXPECT_EQ(RunProgram({"qexp", "logon-data", "--no-such-option"}).code, 2);
}

TEST_F(Qexp, WithoutADisplayItFailsInsteadOfAborting)
{
    const auto [code, output] = RunProgram({"env", "-u", "QT_QPA_PLATFORM", "qexp", "logon-data"});
    EXPECT_EQ(code, 2);
    EXPECT_THAT(output, HasSubstr("No display"));
}

TEST_F(Qexp, DamagedStateIsReportedAndLeftAsItIs)
{
    const std::pair<const char*, const char*> damages[] = {
        {"registry.db", "This is no database, but it may be somebody's only copy of something."},
        {"machine.ini", "administrator yes"},
        {"machine.ini", "[machine]\nadministrator = perhaps"},
        {"machine.ini", "[drive E]\nfolder = relative"},
    };
    for (const auto& [name, content] : damages) {
        const fs::path file = WriteFile(SuiteHome() / name, content);
        const auto [code, output] = RunProgram({"qexp", "logon-data"});
        EXPECT_EQ(code, 2) << content;
        EXPECT_THAT(output, HasSubstr(name));
        EXPECT_EQ(ReadFile(file), content);
        fs::remove(file);
    }
}

} // namespace
} // namespace tests
