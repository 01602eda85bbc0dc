#pragma once

#include "suite/texts/common.h"

namespace suite {

inline constexpr char XLS_ASK_SEARCH_CT32_WARNING[] =
    "Searching this computer for the card reader's driver can take a few minutes. Do you want to search now?";
inline constexpr char XLS_ASK_TERMINATE_EXPLORER[] =
    "The change shows once the file manager has been restarted. Do you want to restart it now?";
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
inline constexpr char XLS_WHY_NO_UPDATE_ADDRESS[] =
    "no update server is set up for this computer. It is named by update_address in machine.ini.";
inline constexpr char XLS_WHY_NO_ONLINE_UPDATE[] = "updates are switched off for this installation.";

} // namespace suite
