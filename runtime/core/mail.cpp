/*
 * Hands a mail to the desktop's mail program by building an xdg-email command line; empty subjects
 * and bodies are left out.
 */
#include "suite/mail.h"

#include "suite/files.h"
#include "suite/programs.h"

namespace suite {

bool TLSTools::SendEMail(TLSOwner* owner, const Mail& mail)
{
    Arguments command{"xdg-email", "--utf8"};
    if (!mail.subject.empty())
        command.insert(command.end(), {"--subject", mail.subject});
    if (!mail.body.empty())
        command.insert(command.end(), {"--body", mail.body});
    for (const fs::path& file : mail.attachments) {
        if (!TLSFile::FileExists(file))
            return FailSystem(owner, file.native(), ENOENT);
        // Made absolute so that the path does not depend on the working folder the helper runs in.
        command.insert(command.end(), {"--attach", fs::absolute(file)});
    }
    return StartDesktopHelper(owner, command, "Sending mail with the desktop's mail program",
                              "The desktop has no mail program that takes the message.");
}

} // namespace suite
