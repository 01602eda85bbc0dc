#pragma once

// The texts of the windows that wait for a card.

namespace suite {

inline constexpr char XLS_ASK_CHOOSE_CARDREADER[] =
    "Cards or tokens are in several readers. Which one is to be used? (To be asked no more, choose a card reader in "
    "the settings.)";
inline constexpr char XLS_ASK_CHOOSE_CARDREADER_AGAIN[] =
    "The card reader \"%s\" holds no card or token any more. Which reader is to be used?";
inline constexpr char XLS_ASK_VAVURAVU[] =
    "If you lose the token, only its VavuraVU recovery text can open your data.\n\nDo you want to see that text now?";
inline constexpr char XLS_BTN_MANBASED_PASSWORD[] = "Use a &password instead";
inline constexpr char XLS_ERR_CARD_HAS_KEY[] =
    "This card has a key already. It is kept: all that it protects would be lost with it.";
inline constexpr char XLS_ERR_CERTIFICATE_WITHOUT_KEY[] = "The certificate \"%s\" has no private key.";
inline constexpr char XLS_ERR_DESFIRE_NOT_ALLOWED[] = "Desfire - CardType ist not allowed!";
inline constexpr char XLS_ERR_NO_CARD_CERTIFICATE[] =
    "Could not be access or found a X.509 - Certificate with Private Key!";
inline constexpr char XLS_ERR_NO_KEY_CARD[] = "There is no ACOS or DESFire card in the reader.";
inline constexpr char XLS_ERR_TOKEN_DAMAGED[] = "The token %s is damaged.";
inline constexpr char XLS_ERR_WRONGCARD[] = "This card or token cannot be used here.";
inline constexpr char XLS_INFO_BAD_SMARTCARD[] = "The card or token could not be read.";
inline constexpr char XLS_INFO_CARD_READ[] = "The token has been read";
inline constexpr char XLS_INFO_CHOOSE_READER_AGAIN[] =
    "Choose another credential, or select \"%s\" again to be asked once more.";
inline constexpr char XLS_INFO_NO_CERT_SELECT[] = "You have no certificate of your own yet";
inline constexpr char XLS_INFO_NO_READER_CHOSEN[] = "No card reader has been chosen";
inline constexpr char XLS_INFO_VAVURAVU[] =
    "This VavuraVU recovery text stands in for your token. Write it down and keep it in a safe place:\n\n%s";
inline constexpr char XLS_INFO_VAVURAVUHELP[] = "Type the recovery text instead of presenting your token";
inline constexpr char XLS_INFO_WAIT_PROGRESS[] = "This may take a moment.";
inline constexpr char XLS_TXT_ABBRUCH[] = "Stop waiting for a token";
inline constexpr char XLS_TXT_BZN_PROV_CERT[] = "Certificate";
inline constexpr char XLS_TXT_BZN_PROV_PASS[] = "Password";
inline constexpr char XLS_TXT_BZN_PROV_TOKEN[] = "Card or token";
inline constexpr char XLS_TXT_CARDTYPE_NT1[] = "DESFire card (NTO1)";
inline constexpr char XLS_TXT_CARDTYPE_NT2[] = "DESFire card (NTO2)";
inline constexpr char XLS_TXT_INSERTBLUETOOTH[] = "Bluetooth device";
inline constexpr char XLS_TXT_INSERTCDROM[] = "CD or DVD";
inline constexpr char XLS_TXT_INSERTCERTCARD[] = "Smart card";
inline constexpr char XLS_TXT_INSERTECCHIPCARD[] = "Chip card";
inline constexpr char XLS_TXT_INSERTKVCHIPCARD[] = "Memory card";
inline constexpr char XLS_TXT_INSERTMEMCARD[] = "USB stick";
inline constexpr char XLS_TXT_INSERTRFID[] = "RFID token";
inline constexpr char XLS_TXT_INSERTSMARTCARD[] = "Please insert your card or token";
inline constexpr char XLS_TXT_INSERTSMARTCARD2[] = "Please insert the card or token for \"%s\"";
inline constexpr char XLS_TXT_READINGSMARTCARD[] = "Reading the card…";
inline constexpr char XLS_TXT_THE_CARD_READER[] = "The card reader";

} // namespace suite
