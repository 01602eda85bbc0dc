/*
 * Checks how ListView makes its column headers from titles written for form fields.
 */
#include "platform/item_view.h"
#include "support/fixture.h"

namespace tests {
namespace {

TEST(ListHeaders, TakeTheFieldsTitlesWithoutTheirColonOrMnemonic)
{
    // Colons go only from the end, so "1:2" keeps its own.
    ListView view("lvDrives", "Drives", {{"Drive &letter:", 80}, {"Size (MB):", 50, true}, {"Label"}, {"Ratio 1:2"}});
    QStringList titles;
    for (int column = 0; column < view.columnCount(); ++column)
        titles << view.headerItem()->text(column).trimmed();
    EXPECT_EQ(titles, QStringList({"Drive letter", "Size (MB)", "Label", "Ratio 1:2"}));
}

} // namespace
} // namespace tests
