#pragma once

#include "x509.h"

namespace runtime {

/// The PEM blocks of a text. A private key belongs to the certificate before it. Empty when a block is damaged.
std::optional<TCertDatabaseRec> ParsePem(std::string_view text);

/// Adds certificates and revocation lists to a store in one write.
bool MergeIntoStore(TLSOwner* owner, const TLSStore& store, const TCertDatabaseRec& additions);

} // namespace runtime
