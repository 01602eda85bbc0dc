#pragma once

#include "suite/safes.h"
#include "support/fixture.h"

#include <sys/resource.h>

#include <map>

namespace tests {

/// No file can grow beyond a few bytes while this lives.
class FullDisk {
public:
    explicit FullDisk(rlim_t room = 64);
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk();

private:
    rlimit m_former{};
};

/// For tests that need a safe.
class SafeFixture : public Fixture {
protected:
    /// The passwords by "group/entry".
    using Passwords = std::map<std::string, std::string>;

    static constexpr char kMasterPassword[] = "tq8vmz4 kwx7rj";

    ~SafeFixture() override;

    /// Makes a safe with these entries.
    void MakeSafe(const fs::path& file, const Passwords& entries);
    /// Reads a safe as another program would, past all that this process has cached.
    Passwords PasswordsIn(const fs::path& file, std::string_view password = kMasterPassword);
    /// Lets `change` work on the file as another program would.
    void ChangeElsewhere(const fs::path& file, const std::function<void(const TQEXSafeCred&)>& change);
    Wiped<TQEXSafeCred> Open(const fs::path& file, std::string_view password = kMasterPassword);
    /// Sets the password of "group/entry", which is added if need be.
    bool Put(const TQEXSafeCred& cred, std::string_view path, std::string_view password);

    static void EnterPassword(User& me, std::string_view password = kMasterPassword);
    static void EnterNewPassword(User& me, std::string_view password = kMasterPassword);

private:
    /// Another name for the same file, by which the safes' cache does not know it.
    fs::path Alias(const fs::path& file);

    int m_aliases = 0;
};

} // namespace tests
