/*
 * Checks the values that records hold when newly built, and how an identity block copies its data
 * from a source record with a stated length.
 */
#include "qexpgui/certificate_records.h"
#include "qexpgui/file_records.h"
#include "support/fixture.h"

namespace tests {
namespace {

TEST(Records, StartAsTheSuiteExpects)
{
    const TLSDriveImage drive;
    EXPECT_EQ(drive.dwParts, 1);
    EXPECT_EQ(drive.dwSize, 0);

    const TLSFTPAccess access;
    EXPECT_STREQ(access.szUserName, "Anonymous");
    EXPECT_STREQ(access.szRemoteSystem, "");
    EXPECT_EQ(access.dwPort, 21);

    const CERT_LS_PINFO none;
    EXPECT_EQ(none.dwMark, 401);
    EXPECT_FALSE(none.bValid);
}

TEST(Records, AnIdentityBlockTakesNoMoreThanItsSourceSaysOrItHolds)
{
    tag_TCERT_LS_PINFOInt source;
    source.dwKind = 7;
    // No data is still a valid block, and the kind is carried over.
    const CERT_LS_PINFO empty(&source);
    EXPECT_TRUE(empty.bValid);
    EXPECT_EQ(empty.dwLength, 0);
    EXPECT_EQ(empty.dwKind, 7);

    std::ranges::fill(source.byData, std::uint8_t{0xAB});
    source.dwLength = 3;
    const CERT_LS_PINFO three(&source);
    // The source is filled throughout, so the zero at index 3 shows that copying stopped after the
    // stated three bytes.
    EXPECT_EQ(three.byData[2], 0xAB);
    EXPECT_EQ(three.byData[3], 0);

    // A length that the data cannot have, as from a damaged store, must not read or write past the block.
    source.dwLength = 0xFFFFFFFF;
    const CERT_LS_PINFO damaged(&source);
    // The length is cut to the block's capacity, the last byte is still filled, and the kind keeps
    // its value.
    EXPECT_EQ(damaged.dwLength, sizeof damaged.byData);
    EXPECT_EQ(damaged.byData[sizeof damaged.byData - 1], 0xAB);
    EXPECT_EQ(damaged.dwKind, 7);
}

} // namespace
} // namespace tests
