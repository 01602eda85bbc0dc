/*
 * Exercises the registry emulation through its typed settings, raw values, lists, keys and
 * transactions. Names are compared without regard to case, and user and machine values are stored
 * apart. Several tests read back with Stored, which shows what was really saved and not a default
 * filled in on reading.
 */
#include "support/fixture.h"

namespace tests {
namespace {

using namespace TKorvexReg;
using Registry = Fixture;

constexpr Option kUserOption{Hive::User, "Some\\Section", "Option", true};
constexpr NumberSetting kMachineNumber{Hive::Machine, "", "NUMBER", 7};

TEST_F(Registry, AMissingValueGetsItsDefaultAndNamesIgnoreCase)
{
    EXPECT_TRUE(Read(&owner, kUserOption));
    // The first read has stored the default as "YES" under the full main key, which is why this
    // raw lookup finds it.
    EXPECT_EQ(TLSReg::GetRegText(&owner, Hive::User, "SOFTWARE\\korvex\\tolmar\\SOME\\section", "OPTION"), "YES");
    EXPECT_EQ(Stored(Hive::Machine, "Some\\Section", "Option"), "<missing>");

    ZEZSetRegVal(&owner, Hive::User, "SOME\\SECTION", "OPTION", "no");
    EXPECT_FALSE(Read(&owner, kUserOption));
    // The preceding "no" turned the option off; this text has to read as true despite its spaces
    // and capital.
    ZEZSetRegVal(&owner, Hive::User, "SOME\\SECTION", "OPTION", " Ja ");
    EXPECT_TRUE(Read(&owner, kUserOption));
}

TEST_F(Registry, TheOwnerChoosesTheMainKey)
{
    owner.bUseVendorKey = true;
    EXPECT_EQ(GETDEF_MAINREGKEY(&owner), "software\\korvex");
    // An explicit main key wins, although bUseVendorKey is still set.
    owner.sMainKey = "software\\other";
    EXPECT_EQ(GETDEF_MAINREGKEY(&owner), "software\\other");
}

TEST_F(Registry, MachineValuesNeedRightsOrTheService)
{
    SetMachine("administrator = no");
    // Reading without rights gives the default 7 and reports no error, while writing fails and
    // stores nothing.
    EXPECT_EQ(Read(&owner, kMachineNumber), 7);
    EXPECT_EQ(ErrorText(&owner), "");
    EXPECT_FALSE(Write(&owner, kMachineNumber, 8));
    EXPECT_EQ(Stored(Hive::Machine, "", "NUMBER"), "<missing>");

    SetMachine("control_service = yes");
    EXPECT_TRUE(Write(&owner, kMachineNumber, 8));
    EXPECT_EQ(Read(&owner, kMachineNumber), 8);
}

TEST_F(Registry, ListsKeepOrderAndEqualNamesApartFromValues)
{
    const std::vector<RegItem> items{{"b", "1"}, {"a", "2"}, {"b", "3"}};
    ZEZSetItem(&owner, Hive::User, "LIST", items);
    // A plain value named "b" lives under the same key as the list, and must not show up among its
    // items.
    ZEZSetRegVal(&owner, Hive::User, "LIST", "b", "a value");
    EXPECT_EQ(ZEZGetItem(&owner, Hive::User, "list"), items);
    // Removal matches name and text together, so {"b", "3"} stays.
    ZEZRmvItem(&owner, Hive::User, "LIST", {"b", "1"});
    EXPECT_THAT(ZEZGetItem(&owner, Hive::User, "LIST"), ElementsAre(items[1], items[2]));
}

TEST_F(Registry, DeletingAKeyTakesOnlyWhatLiesBelowIt)
{
    // The last three keys share the first letter but are siblings. "]" directly follows the
    // backslash in ASCII, so a loosely bounded range of names would take it in.
    for (const char* key : {"a", "a\\b", "A\\b\\c", "a\\d", "ab", "a_", "a]"})
        TLSReg::SetRegText(&owner, Hive::User, key, "n", "v");
    // Only direct children are listed, once each, whatever their case: "b" stands for two keys
    // here.
    EXPECT_THAT(TLSReg::GetRegSubKeys(&owner, Hive::User, "a"), ElementsAre("b", "d"));
    EXPECT_FALSE(TLSReg::DelRegKey(&owner, Hive::User, ""));
    EXPECT_TRUE(TLSReg::DelRegKey(&owner, Hive::User, "A"));
    EXPECT_FALSE(TLSReg::RegKeyExists(&owner, Hive::User, "a"));
    for (const char* key : {"ab", "a_", "a]"})
        EXPECT_TRUE(TLSReg::RegKeyExists(&owner, Hive::User, key)) << key;
}

TEST_F(Registry, AFailedTransactionLeavesNothingBehind)
{
    // Both writes run before the final false, which makes the transaction undo them.
    EXPECT_FALSE(RegistryTransaction(&owner, [&] {
        return ZEZSetItem(&owner, Hive::User, "LIST", {{"a", "1"}}) && Write(&owner, kMachineNumber, 1) && false;
    }));
    EXPECT_THAT(ZEZGetItem(&owner, Hive::User, "LIST"), IsEmpty());
    EXPECT_EQ(Stored(Hive::Machine, "", "NUMBER"), "<missing>");
}

TEST_F(Registry, ProcessesThatWriteAtOnceLoseNothing)
{
    // The shell waits for the background writer and returns its code, so 0 means that both writers
    // succeeded. Each adds 200 items, 400 in all.
    ASSERT_EQ(RunProgram({"sh", "-c", "suite_peer write ONE & suite_peer write TWO && wait $!"}).code, 0);
    EXPECT_EQ(ZEZGetItem(&owner, Hive::User, "LIST").size(), 400);
    for (const char* writer : {"ONE", "TWO"})
        for (int number = 0; number < 200; ++number)
            ASSERT_EQ(Stored(Hive::User, writer, std::to_string(number)), writer);
}

} // namespace
} // namespace tests
