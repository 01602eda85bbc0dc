// An input is the listing of a folder as an FTP server sends it, in either form.

#include "runtime/network/ftp_listing.h"
#include "support/target.h"

namespace fuzz {

std::vector<std::string> Prepare(TLSOwner*)
{
    return {"type=cdir; /here\r\ntype=file;size=12;modify=20240301140509; a b%.txt\r\ntype=dir; sub\r\n"
            "Type=File;Size=-3; ../keep\r\n",
            "total 2\r\n-rw-r--r--  1 me me       12 Mar  1  2024 a b.txt\r\n"
            "drwxr-xr-x  2 me me     4096 Feb 29 13:05 sub\r\n"
            "lrwxrwxrwx  1 me me        4 Jan  1  2020 link -> /etc\r\n"};
}

void TryInput(TLSOwner*, std::string_view input)
{
    for (const bool facts : {true, false})
        for (const FtpEntry& entry : runtime::ParseFtpListing(input, facts))
            Require(entry.name.find('/') == entry.name.npos && entry.name != "." && entry.name != ".." &&
                        !entry.name.empty(),
                    "a listing names nothing outside its folder");
}

} // namespace fuzz
