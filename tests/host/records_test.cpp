#include "qexpgui/logon_records.h"
#include "qexpgui/types.h"
#include "qexpgui/user_config.h"

#include <gmock/gmock.h>

#include <cstring>
#include <map>

namespace tests {
namespace {

/// The bytes of a record: the other programs of the suite read them by offset.
template <class Record>
std::vector<std::uint8_t> BytesOf(const Record& record)
{
    std::vector<std::uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

DWORD WordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    DWORD word = 0;
    std::memcpy(&word, bytes.data() + offset, sizeof word);
    return word;
}

TEST(Records, TheUserConfigurationStartsWithTheSuitesDefaults)
{
    // Every word and every byte that the suite's programs give a default, at its offset.
    const std::map<std::size_t, DWORD> words = {{36, 0},  {40, 256}, {44, 0}, {48, 20}, {56, 20},
                                                {64, 0},  {68, 0},   {72, 7}, {76, 1},  {80, 1},
                                                {84, 30}, {88, 10},  {92, 1}, {152, 1}, {676, 0}};
    std::map<std::size_t, std::uint8_t> flags = {{0, 0},   {52, 1},  {60, 1},  {61, 0},  {102, 0}, {113, 0}, {115, 0},
                                                 {118, 0}, {121, 1}, {122, 1}, {123, 0}, {128, 0}, {134, 0}, {135, 0},
                                                 {159, 0}, {160, 1}, {163, 0}, {419, 0}, {680, 0}, {689, 0}, {690, 1},
                                                 {691, 0}, {712, 0}, {721, 0}, {722, 1}, {723, 0}, {728, 0}, {735, 0}};
    const auto set = [&](std::size_t first, std::size_t last) {
        for (std::size_t offset = first; offset <= last; ++offset)
            flags.try_emplace(offset, 1);
    };
    for (const auto& [first, last] : {std::pair(96, 101),
                                      {103, 112},
                                      {114, 114},
                                      {116, 117},
                                      {124, 133},
                                      {136, 141},
                                      {145, 148},
                                      {156, 158},
                                      {161, 162},
                                      {681, 688},
                                      {692, 711},
                                      {713, 720},
                                      {724, 727},
                                      {729, 734}})
        set(first, last);
    for (std::size_t offset = 142; offset <= 144; ++offset)
        flags.try_emplace(offset, 0);

    const auto bytes = BytesOf(TLSUserConfig());
    ASSERT_EQ(bytes.size(), 736u);
    for (const auto& [offset, value] : words)
        EXPECT_EQ(WordAt(bytes, offset), value) << "word at " << offset;
    for (const auto& [offset, value] : flags)
        EXPECT_EQ(bytes[offset], value) << "byte at " << offset;
}

TEST(Records, ARememberedAnswerStartsAsACancelThatIsStored)
{
    const auto answer = BytesOf(TLSErrorInf());
    EXPECT_EQ(WordAt(answer, 0), 0u);
    EXPECT_EQ(WordAt(answer, 4), 6u);
    EXPECT_EQ(WordAt(answer, 8) | WordAt(answer, 12), 0u);
    EXPECT_EQ(answer[16] | answer[529] | answer[1042], 0);
    EXPECT_EQ(answer[1555], 1);
    EXPECT_EQ(answer[1556], 1);
}

TEST(Records, TheLogonRecordsStartValidAndEmpty)
{
    const auto account = BytesOf(TLSGinaAccount());
    EXPECT_STREQ(reinterpret_cast<const char*>(account.data()), "4.00");
    EXPECT_EQ(WordAt(account, 372), 376u);
    EXPECT_EQ(account[17] | account[82] | account[339], 0);

    const auto entry = BytesOf(TLSPostLogon());
    EXPECT_EQ(WordAt(entry, 0), 436u);
    EXPECT_EQ(WordAt(entry, 4), 1u);
    EXPECT_EQ(entry[8] | entry[264] | entry[329] | entry[394], 0);

    const auto provider = BytesOf(TProviderList());
    EXPECT_EQ(WordAt(provider, 256), 1u);
    EXPECT_EQ(provider[260], 0);

    const auto card = BytesOf(TLSMemoryCard());
    EXPECT_EQ(card[0], 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(card.data() + 256), "AUTO");

    const auto reader = BytesOf(TRFIDPortConfig());
    EXPECT_EQ(WordAt(reader, 0), 0u);
    EXPECT_EQ(WordAt(reader, 4), 9600u);
    EXPECT_EQ(reader[10], 8);

    const TUserConfigXML switches;
    const auto pages = BytesOf(switches);
    EXPECT_EQ(std::count(pages.begin(), pages.begin() + 15, 1), 15);
    EXPECT_EQ(pages[15], 0);
}

} // namespace
} // namespace tests
