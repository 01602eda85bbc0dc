#pragma once

#include "suite/filesystem.h"
#include "suite/owner.h"

namespace suite {

struct Mail {
    std::string subject;
    std::string body;
    std::vector<fs::path> attachments;
};

namespace TLSTools {
/// Opens a new message in the desktop's mail program, which reads the attachments some time later.
bool SendEMail(TLSOwner* owner, const Mail& mail);
} // namespace TLSTools

} // namespace suite
