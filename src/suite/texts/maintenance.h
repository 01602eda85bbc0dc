#pragma once

#include "suite/texts/common.h"

namespace suite {

inline constexpr char XLS_ASK_SEARCH_CT32_WARNING[] =
    "Searching this computer for the card reader's driver can take a few minutes. Do you want to search now?";
inline constexpr char XLS_ASK_TERMINATE_EXPLORER[] =
    "The change shows once the file manager has been restarted. Do you want to restart it now?";
inline constexpr char XLS_ERR_DIGEST_NOT_COMPUTED[] = "The digest of %s could not be computed.";
inline constexpr char XLS_ERR_INVALID_CT32_DLL[] = "THIS IS NOT A VALID CT32-DLL FOR CURRENT READER!";
inline constexpr char XLS_ERR_NOT_ON_STICK[] = "This suite does not run from a stick.";
inline constexpr char XLS_ERR_NO_REMOVABLE_DRIVE[] = "No removable drive is plugged in.";
inline constexpr char XLS_ERR_NO_SETUP_PROGRAM[] = "The update's description names no valid setup program.";
inline constexpr char XLS_ERR_ON_STICK_ALREADY[] = "This suite runs from a stick already.";
inline constexpr char XLS_ERR_SETUP_DIGEST[] =
    "The setup program does not have the digest that the update's description names.";
inline constexpr char XLS_ERR_NOT_RUNNING_AFTER_START[] = "%s was started, but it does not run.";
inline constexpr char XLS_ERR_STILL_RUNNING[] = "%s is still running.";
inline constexpr char XLS_INFO_HYBRID_TEST_FAILED[] = "Encryption for \"%s\" with the algorithm %s does not work.";
inline constexpr char XLS_INFO_HYBRID_TEST_OK[] = "Encryption for \"%s\" with the algorithm %s works.";
inline constexpr char XLS_INFO_NO_UPDATE_ADDRESS[] =
    "No update server is set up for this computer. It is named by update_address in machine.ini.";
inline constexpr char XLS_INFO_SIGNATURE_TEST_FAILED[] = "Signing as \"%s\" with the algorithm %s does not work.";
inline constexpr char XLS_INFO_SIGNATURE_TEST_OK[] = "Signing as \"%s\" with the algorithm %s works.";

inline constexpr char XLS_ASK_UPDATE[] =
    "A newer version is available. Do you want to download and install it now? The suite will be closed for that.";
inline constexpr char XLS_ASK_USB_INSTALL[] = "Do you want to install the suite on the drive %s (%s)?";
inline constexpr char XLS_INFO_NOUPDATEAVAIBLE[] = "No update is available at the moment.";
inline constexpr char XLS_INFO_USB_INSTALLED[] = "The suite has been installed. To start it from the stick, run\n%s";
inline constexpr char XLS_TXT_INSTALLING_FROM_STICK[] = "Installing the suite from a stick";
inline constexpr char XLS_WHY_NO_CLIENT_INSTALL[] =
    "this system's package manager installs the suite; a portable suite runs from its stick as it is.";
inline constexpr char XLS_WHY_NO_UPDATE_ADDRESS[] =
    "no update server is set up for this computer. It is named by update_address in machine.ini.";
inline constexpr char XLS_WHY_NO_ONLINE_UPDATE[] = "updates are switched off for this installation.";

} // namespace suite
