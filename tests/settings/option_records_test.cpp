#include "controller/option_records.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using QEXPGUI::OptionState;
using QEXPGUI::TQEXOleSettingsTV;
using QEXPGUI::TQEXTVProp;

TEST(OptionRecords, StartOnWithTheirLabelBoundedAndTheirWholeAttribute)
{
    for (const bool valid : {true, false}) {
        const TQEXOleSettingsTV unlabelled(valid, 0x103, nullptr);
        EXPECT_EQ(unlabelled.bValid, valid);
        EXPECT_STREQ(unlabelled.szLabel, "");
        EXPECT_EQ(unlabelled.iState, OptionState::On);
        EXPECT_TRUE(unlabelled.IsOn() && unlabelled.IsOption());
    }

    const std::string longLabel(400, 'x');
    const TQEXTVProp record(true, 0x400000003, longLabel.c_str());
    EXPECT_EQ(record.dwAttr, 0x400000003u); // The DESFire bit lies above the 32nd.
    EXPECT_EQ(std::string(record.szLabel), longLabel.substr(0, sizeof record.szLabel - 1));
    EXPECT_FALSE(TQEXTVProp(true, 0x2, "group").IsOption());

    TQEXTVProp greyed = record;
    for (const auto& [state, on] :
         {std::pair{OptionState::Off, false}, {OptionState::GreyedOn, true}, {OptionState::GreyedOff, false}}) {
        greyed.iState = state;
        EXPECT_EQ(greyed.IsOn(), on) << static_cast<int>(state);
    }
}

} // namespace
} // namespace tests
