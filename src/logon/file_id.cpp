#include "logon/file_id.h"

#include "suite/key_files.h"
#include "suite/logon.h"
#include "suite/logon_accounts.h"
#include "suite/messages.h"
#include "suite/texts/logon.h"

namespace QEXPGUI {
namespace {

constexpr std::size_t kLongestHexText = 256;

/// Key files are stored under these names, so the recipe can never change.
std::string FileIDOf(int idCode, std::string hashInput, std::string_view response)
{
    if (hashInput.size() < kFileIDLength)
        hashInput += response.substr(0, kFileIDLength - hashInput.size());
    std::string id = Format("%02d%s", idCode, ToHex(HashDataHex(hashInput)));
    while (id.size() < kFileIDLength)
        id += Format("%02X", kFileIDLength - id.size());
    return id;
}

struct Codes {
    int hash;
    int id;
    bool renumbered = false; ///< Older key files have the hash code in the place of the id code.
};

Codes CodesOf(CardType type)
{
    switch (type) {
    case CardType::Acos:
        return {8, 11, true};
    case CardType::Mifare:
        return {9, 12, true};
    case CardType::Desfire:
        return {10, 13, true};
    case CardType::Nto1:
        return {14, 13};
    default:
        return {static_cast<int>(type), static_cast<int>(type)};
    }
}

void AdoptOlderKeyFile(TLSOwner* owner, std::string_view id, std::string_view oldID, std::string_view anyChipID)
{
    const auto pathOf = [folder = TKorvexReg::ZEZGetKorvexAccountsPath(owner)](std::string_view name) {
        return folder / Format("%s%s", name, kKeyFileExtension);
    };
    const fs::path keyFile = pathOf(id);
    const auto adopt = [&](const fs::path& older) {
        // A new name must not shake off a lock.
        if (!TKeyMgmt::IsLogonLockedFile(owner, older) || TKeyMgmt::RmvLogonCard(owner, keyFile, true))
            TLSFile::MovFile(owner, older, keyFile);
    };
    if (TLSFile::FileExists(keyFile))
        return;
    if (TLSFile::FileExists(pathOf(oldID)))
        adopt(pathOf(oldID));
    else if (const fs::path older = pathOf(anyChipID);
             TLSFile::FileExists(older) &&
             TLSError::StdAskMsg(
                 owner, {XLS_TXT_BZN_LOGON, Format(XLS_ASK_RENNAME_ACCOUNTFILE, older.native(), keyFile.native())}))
        adopt(older);
}

std::string BuildFileID(TLSOwner* owner, const Card& card, std::string_view preValue, std::string_view response)
{
    if (card.type >= CardType::Desfire && !card.customData.empty())
        return TKeyMgmt::GetNtoFileID(card);

    const Codes codes = CodesOf(card.type);
    const auto inputFor = [hex = ToHex(preValue).substr(0, kLongestHexText)](int code) {
        return Format("%02d%s", code, hex);
    };
    std::string input = inputFor(codes.hash);
    if (card.type == CardType::MemoryChip) {
        if (response.size() <= 240)
            return {};
        input += Format("%s%s", response.substr(60, 60), response.substr(180, 60));
    }

    const std::string id = FileIDOf(codes.id, input, response);
    if (constexpr int anyChip = static_cast<int>(CardType::AnyChip); codes.renumbered)
        AdoptOlderKeyFile(owner, id, FileIDOf(codes.hash, input, response),
                          FileIDOf(anyChip, inputFor(anyChip), response));
    return id;
}

} // namespace

std::optional<std::string> GetFileIDFromCard(TLSOwner* owner, const Card& card, std::string_view preValue,
                                             std::string_view response)
{
    const std::string id = preValue.empty() ? "" : BuildFileID(owner, card, preValue, response);
    if (IsLogonFileID(id))
        return id;
    Fail(owner, XLS_ERR_NO_FILEID_FROM_CARD);
    return std::nullopt;
}

std::optional<VavuraVU> VavuraVU::Parse(const Secret& text)
{
    std::string_view rest = Trimmed(text.View());
    if (rest.starts_with('#'))
        rest.remove_prefix(1);
    VavuraVU parsed{ToUpper(rest.substr(0, rest.find('#')))};
    if (parsed.fileID.size() != kFileIDLength || !IsLogonFileID(parsed.fileID))
        return std::nullopt;

    // Pasted into one line, its line break has become a blank.
    for (char letter : rest.substr(kFileIDLength)) {
        letter = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
        if (std::string_view("# \r\n").find(letter) == std::string_view::npos)
            parsed.password.Append({&letter, 1});
    }
    return parsed.password.Empty() ? std::nullopt : std::optional(std::move(parsed));
}

Secret VavuraVU::Text() const
{
    Secret text(Format("#%s#\n#", fileID));
    text.Append(password.View());
    text.Append("#");
    return text;
}

} // namespace QEXPGUI
