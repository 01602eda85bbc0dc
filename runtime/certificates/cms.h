#pragma once

#include "x509.h"

// Only after pem.h does cms.h declare its PEM reader.
#include <openssl/pem.h>

#include <openssl/cms.h>

namespace runtime {

using CmsPtr = Owned<CMS_ContentInfo, CMS_ContentInfo_free>;

/// Of a message that has been verified, with whatever result. Empty when it lacks a signer's certificate.
std::optional<Certificates> SignersOf(CMS_ContentInfo* message);

} // namespace runtime
