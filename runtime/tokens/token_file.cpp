#include "runtime/tokens/token_file.h"
#include "suite/texts/cards.h"

#include <openssl/hmac.h>

using namespace suite;

namespace runtime {
namespace {

constexpr std::size_t kSecretBytes = 28;
constexpr std::size_t kShortestSecret = 32;
constexpr std::size_t kLongestSecret = 2 * kSecretBytes;
constexpr std::size_t kLongestATR = 128;
constexpr std::size_t kLargestFile = 4096;

// Hex has neither an O nor an I, so a recovery text survives being written down.
Secret HexOf(std::string_view bytes)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    Secret hex;
    for (const unsigned char byte : bytes) {
        hex.Append(digits.substr(byte >> 4, 1));
        hex.Append(digits.substr(byte & 15, 1));
    }
    return hex;
}

// Not through `Ini`, which would leave copies of the secret in freed memory.
std::string_view ValueOf(std::string_view content, std::string_view name)
{
    for (const auto part : std::views::split(content, '\n')) {
        const std::string_view line(part.begin(), part.end());
        if (const auto sign = line.find('='); sign != line.npos && Trimmed(line.substr(0, sign)) == name)
            return Trimmed(line.substr(sign + 1));
    }
    return {};
}

bool IsSecret(std::string_view text)
{
    return text.size() >= kShortestSecret && text.size() <= kLongestSecret &&
           text.find_first_not_of("0123456789ABCDEF") == text.npos;
}

} // namespace

std::optional<TokenFile> TokenFile::Read(TLSOwner* owner, const fs::path& folder)
{
    const auto content = TLSFile::ReadFile(owner, folder / kTokenFileName, kLargestFile);
    if (!content)
        return std::nullopt;
    const std::string_view keyword = ValueOf(content->View(), "kind"), secret = ValueOf(content->View(), "secret");
    const auto kind = std::ranges::find(CardTypes(), keyword, &CardTypeInfo::keyword);
    const auto atr = FromHex(ValueOf(content->View(), "atr"));

    // A blank token says so. One that has merely lost its line must not be given a new secret.
    const bool blank = secret == "none";
    if (keyword.empty() || kind == CardTypes().end() || !atr || atr->empty() || atr->size() > kLongestATR ||
        !(blank || IsSecret(secret))) {
        Fail(owner, Format(XLS_ERR_TOKEN_DAMAGED, (folder / kTokenFileName).native()));
        return std::nullopt;
    }
    return TokenFile{kind->type, *atr, Secret(blank ? "" : secret), std::string(ValueOf(content->View(), "custom"))};
}

bool TokenFile::Write(TLSOwner* owner, const fs::path& folder, Existing existing) const
{
    Secret content(Format("kind = %s\natr = %s\n", InfoOf(type).keyword, ToHex(atr)));
    if (!customData.empty())
        content.Append(Format("custom = %s\n", customData));
    content.Append("secret = ");
    content.Append(secret.View());
    content.Append("\n");
    return TLSFile::WriteFile(owner, folder / kTokenFileName, content.View(), existing);
}

void TokenFile::MakeSecret()
{
    secret = HexOf(RandomBytes(kSecretBytes).View());
}

Secret TokenFile::Password(const Secret& prePassword) const
{
    if (prePassword.Empty())
        return secret;
    Secret digest;
    digest.Resize(EVP_MAX_MD_SIZE);
    if (!HMAC(EVP_sha256(), secret.CStr(), static_cast<int>(secret.Size()),
              reinterpret_cast<const unsigned char*>(prePassword.CStr()), prePassword.Size(),
              reinterpret_cast<unsigned char*>(digest.Data()), nullptr))
        throw std::runtime_error("The token's password could not be derived.");
    return HexOf(digest.View().substr(0, kSecretBytes));
}

} // namespace runtime
