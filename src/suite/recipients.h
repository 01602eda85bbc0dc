#pragma once

#include "suite/certificates.h"

// A recipient list says whose certificates open the key files of a drive, of the safes or of the box. The backup list
// counts for all of them. A key file that a password protects is left alone: its list waits for the switch.

namespace suite::TKeyMgmt {

/// Locks the key files of this list anew: for the list, the backup certificates and, `withOwn`, the user's own.
/// None is written unless all can be opened.
bool DoUpdateKeyFile(TLSOwner* owner, std::string_view listKey, bool withOwn);
/// Locks every key file anew, going on after a failure. The former certificate's private key must still be there.
bool DoUpdateKeyFilesWithNewOwnCert(TLSOwner* owner);

// Both change the list and its key files. After a failure the list is as it was.
bool AddRecipient(TLSOwner* owner, std::string_view listKey, const TLSCryptCert& recipient);
bool RemoveRecipients(TLSOwner* owner, std::string_view listKey, std::span<const TLSCryptCert> recipients);

/// Whether the list has key files, and passwords protect them all.
bool IsListWaiting(TLSOwner* owner, std::string_view listKey);

} // namespace suite::TKeyMgmt
