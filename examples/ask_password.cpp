/*
 * Has LSDoInputPassword fill a stack buffer, prints only the password's length and wipes the
 * buffer; without a password it exits with 1, printing the error unless cancelled is set.
 */
#include <qexpgui/exports.h>

#include <cstdio>
#include <cstring>

int main()
{
    TLSOwner owner;
    char password[257] = {};
    bool cancelled = false;
    if (!LSDoInputPassword(&owner, nullptr, password, sizeof password, &cancelled, "Backup", nullptr, nullptr, false)) {
        if (const auto error = owner.errHandler.Get(); error && !cancelled)
            std::fprintf(stderr, "%s\n", error->Describe().c_str());
        return 1;
    }
    std::printf("The password has %zu bytes.\n", std::strlen(password));
    explicit_bzero(password, sizeof password);
}
