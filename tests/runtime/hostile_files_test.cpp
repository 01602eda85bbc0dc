/*
 * Feeds the XML and INI readers input that is far too deep, oddly repeated or very long, and
 * checks that they refuse it or still read and save it right. The XML cases go through files in
 * the fixture's folder, while the INI case parses a string. Failures are judged by the result and
 * by the error text kept with the owner.
 */
#include "suite/ini.h"
#include "suite/key_files.h"
#include "suite/xml.h"
#include "support/safe.h"

namespace tests {
namespace {

using HostileFiles = SafeFixture;

TEST_F(HostileFiles, DeeplyNestedElementsAreRefused)
{
    std::string opening, closing;
    for (int depth = 0; depth < 300'000; ++depth) {
        opening += "<a>";
        closing += "</a>";
    }
    const fs::path file =
        WriteFile("deep.imk", Format(R"(<zezKeyFile version="200"><parameter name="A">%s%s</parameter></zezKeyFile>)",
                                     opening, closing));
    // Saving a parameter and plainly loading must both refuse the 300,000 levels; neither may
    // exhaust the stack.
    EXPECT_FALSE(TKeyMgmt::SetParaToXML(&owner, file, "A", 1));
    EXPECT_FALSE(TXmlAPI(&owner).Init(file));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("too deeply"));
}

TEST_F(HostileFiles, ASecondListOfGroupsDoesNotSwallowWhatIsSaved)
{
    const fs::path file = Path("safe.xml");
    MakeSafe(file, {{"Home/Bank", "secret"}});
    std::string text = ReadFile("safe.xml");
    WriteFile("safe.xml", text.insert(text.find("</zezKeyFile>"), "<Groups/><Groups/>"));

    ChangeElsewhere(file,
                    [&](const TQEXSafeCred& cred) { EXPECT_TRUE(TKeyMgmt::ZEZAddSafeAccount(&owner, cred, "Work")); });
    // Without the reset, the lookup could be answered from memory and not from the file just
    // saved.
    TKeyMgmt::ResetSafeKeyCache();
    EXPECT_TRUE(TKeyMgmt::SafeAccountExists(&owner, file, "Work"));
}

// Searching for each name among those before it would run into the test's time-out.
TEST_F(HostileFiles, AnIniTextOfVeryManyNamesIsReadInTime)
{
    constexpr std::size_t count = 200'000;
    std::string text = "[many]\n";
    for (std::size_t number = 0; number < count; ++number)
        text += Format("k%06d=\n", number);
    // "[MANY]" reopens "[many]", and "K000007" replaces "k000007", so the count stays 200,000. The
    // same name under "[other]" stays separate.
    const auto ini = Ini::Parse(text + "[other]\nk000007=apart\n[MANY]\nK000007=last");
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->Find("many")->values.size(), count);
    EXPECT_EQ(ini->Get("many", "k000007"), "last");
    EXPECT_EQ(ini->Get("other", "k000007"), "apart");
}

} // namespace
} // namespace tests
