#include "settings/option_tables.h"

#include "support/fixture.h"

#include <gmock/gmock.h>

namespace tests {
namespace {

using testing::ElementsAreArray;

class OptionTables : public Fixture {};

/// Group, then its options, for every group of the table.
std::vector<std::uint64_t> Attributes(const QEXPGUI::OptionTable& table)
{
    std::vector<std::uint64_t> attributes;
    for (const auto& group : table) {
        attributes.push_back(group.attribute);
        for (const auto& node : group.nodes)
            attributes.push_back(node.attribute);
    }
    return attributes;
}

// The trees' records carry these attributes to whoever reads them, so each must stay the one it always was.
TEST_F(OptionTables, KeepTheAttributesThatTheirRecordsCarry)
{
    TLSUserConfig config{};
    config.bAllowUsbStick = true;
    const std::pair<QEXPGUI::OptionTable, std::vector<std::uint64_t>> trees[] = {
        {QEXPGUI::ExplorerOptions(config, true),
         {0x2,   0x103,  0x203,  0x403,  0x4,    0x105, 0x205, 0x405,    0x8,      0x109, 0x4,     0x111,    0x20,
          0x121, 0x1021, 0x2021, 0x4021, 0x8021, 0x80,  0x181, 0x400000, 0x400101, 0x40,  0x80041, 0x100041, 0x200041}},
        {QEXPGUI::LogonOptions(config),
         {0x2,         0x13,        0x23,        0x43,        0x10000003, 0x8000003, 0x103,   0x80003, 0x4000003,
          0x100000003, 0x200000003, 0x400000003, 0x4,         0x205,      0x405,     0x805,   0x40005, 0x1005,
          0x2005,      0x4005,      0x20000005,  0x800000005, 0x8,        0x8009,    0x10009, 0x20009}},
        {QEXPGUI::SsoOptions(config),
         {0x2, 0x13, 0x23, 0x43, 0x83, 0x103, 0x80003, 0x4000003, 0x100000003, 0x200000003, 0x400000003, 0x2000000,
          0x2200001, 0x2400001, 0x2800001, 0x3000001}},
        {QEXPGUI::MailOptions(), {0x2, 0x23, 0x7, 0xB, 0x13, 0x40, 0xC1}},
        {QEXPGUI::SymmetricOptions(config), {0x2, 0x83, 0x13, 0x43, 0x103, 0xB, 0x203, 0x403, 0x803}},
    };
    for (const auto& [table, expected] : trees)
        EXPECT_THAT(Attributes(table), ElementsAreArray(expected));
}

} // namespace
} // namespace tests
