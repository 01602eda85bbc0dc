/*
 * Checks the sealed format from the inside out: chunks under a session key, containers that lock a
 * text with passwords or certificates, and key files that hold such a lock beside data sealed with
 * the session key. Seal and Unseal exist for memory and for descriptors, and Between runs the
 * latter on real files, so that most damage is tried both ways. Changing a lock leaves the session
 * key and what it sealed alone.
 */
#include "runtime/crypto/primitives.h"
#include "runtime/key_files/key_file.h"
#include "suite/certificates.h"
#include "suite/drive_images.h"
#include "suite/settings/algorithms.h"
#include "support/fixture.h"
#include "support/passwords.h"

#include <fcntl.h>
#include <unistd.h>

namespace tests {
namespace {

using runtime::KeyFile;

constexpr std::size_t kChunk = 512 << 10;

Credentials ByPassword(std::string_view password, Cipher cipher = Cipher::AesCbc)
{
    return {{Protection::Symmetric, cipher}, {Secret(password)}};
}

// The type of Transform picks the overloads of Seal and Unseal that work on descriptors, so a test
// can hand either to Between by its name.
class Sealed : public Fixture {
protected:
    using Transform = bool (*)(TLSOwner*, const SessionKey&, const FileDescriptor&, const FileDescriptor&,
                               const ByteProgress&);

    /// From file to file, each of which has something else before the data. Empty when it fails.
    std::optional<std::string> Between(Transform transform, const SessionKey& key, std::string_view data)
    {
        const std::string before = "before the data", input = before + std::string(data);
        const FileDescriptor in(open(WriteFile("in", input).c_str(), O_RDONLY | O_CLOEXEC));
        const FileDescriptor out(open(WriteFile("out", "lock").c_str(), O_RDWR | O_CLOEXEC));
        // The data starts at the descriptors' positions, 15 and 4, and not at offset 0. The output
        // was opened without O_TRUNC, so "lock" is still in front of the result.
        lseek(in.Get(), std::ssize(before), SEEK_SET);
        lseek(out.Get(), 4, SEEK_SET);
        if (!transform(&owner, key, in, out, {}))
            return std::nullopt;
        const std::string result = ReadFile("out");
        EXPECT_TRUE(result.starts_with("lock"));
        return result.substr(4);
    }
};

/// The sealing of files, which works on chunks at their offsets, and that of streams make the same format.
TEST_F(Sealed, EveryCipherGivesBackEverySizeAroundAChunksEnd)
{
    const Secret data = RandomBytes(7 * kChunk + 5);
    for (const Algorithm algorithm : AlgorithmsFor("ENC_ALG_FILE")) {
        EXPECT_EQ(Algorithm::Named(ToLower(algorithm.Name())), algorithm);
        const SessionKey key = SessionKey::Random(algorithm.cipher);
        for (const std::size_t size : {std::size_t{0}, std::size_t{40}, kChunk - 1, kChunk, data.Size()}) {
            SCOPED_TRACE(testing::Message() << algorithm.Name() << ' ' << size);
            const std::string_view plain = data.View().substr(0, size);
            const auto sealed = Seal(&owner, key, plain);
            ASSERT_TRUE(sealed) << ErrorText(&owner);
            // An empty text is found in any string, so size 0 is left out.
            EXPECT_TRUE(size == 0 || sealed->find(plain.substr(0, 16)) == std::string::npos);
            EXPECT_TRUE(Unseal(&owner, key, *sealed) == Secret(plain));

            const auto sealedFile = Between(Seal, key, plain);
            ASSERT_TRUE(sealedFile) << ErrorText(&owner);
            // Two seals of one text differ, so the sizes are compared, and then each form opens
            // what the other has sealed.
            EXPECT_EQ(sealedFile->size(), sealed->size());
            EXPECT_TRUE(Unseal(&owner, key, *sealedFile) == Secret(plain));
            EXPECT_EQ(Between(Unseal, key, *sealed), plain);
        }
    }
}

TEST_F(Sealed, RefusesDataThatWasChangedCutOrRearranged)
{
    const SessionKey key = SessionKey::Random(Cipher::Aes);
    const std::string plain(2 * kChunk + 9, 'x');
    const std::string whole = *Seal(&owner, key, plain);
    // After 42 bytes of header each full chunk takes 32 bytes more than its plain text. piece(2)
    // is shorter, as substr stops at the end.
    constexpr std::size_t header = 42, chunk = kChunk + 32;
    const auto piece = [&](int index) { return whole.substr(header + index * chunk, chunk); };
    const auto flipped = [&](std::size_t at) { return std::string(whole).replace(at, 1, 1, whole[at] ^ 1); };

    // In the later rows the chunks themselves are intact. The cut leaves two whole ones, the swap
    // changes their order, and the splice puts the start of a second seal under the same key
    // before the rest of the first. Tags that covered nothing but their chunk's content would let
    // these through.
    const std::pair<const char*, std::string> cases[] = {
        {"salt", flipped(20)},
        {"content", flipped(header + chunk + 7)},
        {"cipher", std::string(whole).replace(9, 1, 1, static_cast<char>(Cipher::AesCfb))},
        {"cut at a chunk's end", whole.substr(0, header + 2 * chunk)},
        {"only the header", whole.substr(0, header)},
        {"longer", whole + "x"},
        {"swapped", whole.substr(0, header) + piece(1) + piece(0) + piece(2)},
        {"spliced", Seal(&owner, key, plain)->substr(0, header + chunk) + piece(1) + piece(2)},
    };
    for (const auto& [what, damaged] : cases) {
        EXPECT_FALSE(Unseal(&owner, key, damaged)) << what;
        EXPECT_FALSE(Between(Unseal, key, damaged)) << what;
        EXPECT_THAT(ErrorText(&owner), HasSubstr("damaged")) << what;
    }
    EXPECT_FALSE(Unseal(&owner, SessionKey::Random(Cipher::Aes), whole));
    EXPECT_FALSE(Between(Unseal, SessionKey::Random(Cipher::Aes), whole));
    // The undamaged text still opens, so the refusals above are not due to the setup.
    EXPECT_EQ(Between(Unseal, key, whole), plain);
}

TEST_F(Sealed, AGoodTagOnWrongPaddingIsDamageAndNoException)
{
    using namespace runtime;
    const SessionKey key = SessionKey::Random(Cipher::AesCbc);
    const std::string whole = *Seal(&owner, key, "more than one block");
    const std::string header = whole.substr(0, 42);
    // The tag key is derived as Seal does it, to put a valid tag on shortened content. Comparing
    // cutTo(32) with whole proves that; with a wrong key the refusals below would come from the
    // tag and say nothing of the padding.
    const Secret tagKey = DeriveKey(key.bytes.View(), header, BigEndian(0, 8) + BigEndian(1, 1), kTagSize);
    const auto cutTo = [&](std::size_t size) {
        const std::string chunk = whole.substr(header.size(), size);
        return header + chunk + Authenticate(tagKey.View(), chunk);
    };
    ASSERT_EQ(cutTo(32), whole);
    // The 19 bytes were padded to two blocks. 0 leaves no block, 31 no whole number of them, and
    // 16 a single one that ends in the l of "block", 0x6c, which is too large for a padding
    // length.
    for (const std::size_t size : {0, 16, 31}) {
        EXPECT_FALSE(Unseal(&owner, key, cutTo(size))) << size;
        EXPECT_FALSE(Between(Unseal, key, cutTo(size))) << size;
    }
    EXPECT_THAT(ErrorText(&owner), HasSubstr("damaged"));
}

TEST_F(Sealed, ALockOpensOnlyUnchangedAndToItsPasswords)
{
    const std::vector both{Secret("ab"), Secret("c")};
    const auto container = SealContainer(&owner, {{Protection::FourEye, Cipher::Aes}, both}, "plain");
    ASSERT_TRUE(container);
    EXPECT_TRUE(OpenContainer(&owner, std::vector{Secret("c"), Secret("ab")}, *container) == Secret("plain"));
    // Joined, these give "abc" just like the right pair, so the border between the passwords has
    // to count. Their order does not, as the line above shows.
    EXPECT_FALSE(OpenContainer(&owner, std::vector{Secret("a"), Secret("bc")}, *container));
    EXPECT_FALSE(OpenContainer(&owner, std::vector{Secret("ab")}, *container));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("password is wrong"));

    // That includes the cost, where a set high bit must be refused rather than attempted.
    for (std::size_t at = 0; at < container->size(); ++at) {
        std::string damaged = *container;
        damaged[at] ^= '\x80';
        EXPECT_FALSE(OpenContainer(&owner, both, damaged)) << at;
        EXPECT_FALSE(OpenContainer(&owner, both, container->substr(0, at))) << at;
    }
    // N = 2^16 and r = 1 are each within bounds, but scrypt is not defined for the pair.
    EXPECT_FALSE(OpenContainer(&owner, both, std::string(*container).replace(16, 2, "\x10\x01")));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("damaged"));
}

TEST_F(Sealed, AHybridLockOpensToAnyRecipientWithAPrivateKey)
{
    const TLSStore my = SystemStore("MY");
    // The three share a subject, so the name cannot tell who the recipient is. The lock is made
    // for the middle one, and once that is removed the other two must not open it.
    const auto make = [&] { return *TLSSec::CreateCertificate(&owner, {.subject = "Same name"}); };
    const Certificates people{make(), make(), make()};
    ASSERT_TRUE(AddCertToStore(&owner, my, people));
    const Credentials credentials{{Protection::Hybrid, Cipher::Aes}, {}, {people[1].Reference(my)}};
    const auto container = SealContainer(&owner, credentials, "plain");
    ASSERT_TRUE(container) << ErrorText(&owner);

    EXPECT_TRUE(OpenContainer(&owner, {}, *container) == Secret("plain"));
    ASSERT_TRUE(RmvCertFromStore(&owner, my, people[1].Identity()));
    EXPECT_FALSE(OpenContainer(&owner, {}, *container));
}

using KeyFiles = Fixture;

TEST_F(KeyFiles, KeepTheirSecretThroughOtherChangesAndNeverOverwriteThem)
{
    const fs::path path = Path("a.imk");
    const SessionKey key = SessionKey::Random(Cipher::AesCbc);
    auto file = KeyFile::Load(&owner, path);
    ASSERT_TRUE(file && file->SetLock(key, ByPassword("one")) && file->WriteSealed(key, "the secret") && file->Save());
    EXPECT_THAT(FilesContaining("the secret"), IsEmpty());
    EXPECT_FALSE(file->WriteSealed(SessionKey::Random(Cipher::AesCbc), "with a stranger's key"));

    EXPECT_EQ(TKeyMgmt::GetParaFromXML(path, kOpenExplorerParameter), -1);
    ASSERT_TRUE(TKeyMgmt::SetParaToXML(&owner, path, kOpenExplorerParameter, 1));
    // The object was loaded before the parameter was written by path, so its copy is out of date.
    // Saving it would drop the parameter.
    EXPECT_FALSE(file->Save());
    EXPECT_EQ(TKeyMgmt::GetParaFromXML(path, kOpenExplorerParameter), 1);

    file = KeyFile::Load(&owner, path);
    // A new password and cipher around the same session key: the secret is not sealed again, yet
    // it opens by way of the new lock. The algorithm reported below is the lock's, not the session
    // key's.
    ASSERT_TRUE(file->SetLock(key, ByPassword("two", Cipher::BlowFish)) && file->Save());
    const auto reopened = file->Lock()->Open(&owner, std::vector{Secret("two")});
    EXPECT_TRUE(reopened && file->ReadSealed(*reopened) == Secret("the secret"));
    EXPECT_EQ(TKeyMgmt::ZEZGetEncAlgFromKeyFile(path)->Name(), "SYMM - BlowFish (448 bit)");

    // A strange root, a file that breaks off and plain text are each refused, and their bytes stay
    // as they were.
    for (const char* foreign : {"<other/>", "<zezKeyFile version=\"200\"><lock>", "text"}) {
        EXPECT_FALSE(TKeyMgmt::SetParaToXML(&owner, WriteFile("b.imk", foreign), "A", 1));
        EXPECT_EQ(ReadFile("b.imk"), foreign);
    }
}

TEST_F(KeyFiles, FourEyesTakeTwoDifferentPasswords)
{
    constexpr auto kind = SecurityObject::DataDrive;
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kDataDriveList, {"Team", home});
    Write(&owner, kEncAlgSharedDrive, "SYMM - AES (256 bit) 4Eye-System");
    EXPECT_TRUE(Run([&] { return TKeyMgmt::ZEZOnCreateNewSecurityObject(&owner, kind, "Team"); },
                    [](User& user) {
                        EnterNewPassword(user);
                        EnterNewPassword(user);
                        EXPECT_THAT(user.Dismiss(), HasSubstr("different"));
                        EnterNewPassword(user, kOtherGoodPassword);
                    }));
    // The two passwords are given in the reverse order here, and the key still comes out.
    EXPECT_TRUE(Run([&] { return TKeyMgmt::DoGetSessionKey(&owner, Path("Team.imk"), "Team").has_value(); },
                    [](User& user) {
                        EnterPassword(user, kOtherGoodPassword);
                        EnterPassword(user);
                    }));
}

} // namespace
} // namespace tests
