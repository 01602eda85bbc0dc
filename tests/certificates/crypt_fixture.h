#pragma once

#include "suite/encryption.h"
#include "support/certificates.h"
#include "support/fixture.h"
#include "support/passwords.h"

namespace tests {

class CryptFixture : public Fixture {
protected:
    /// Unlike `EnterNewPassword` it can serve as a script.
    static void GiveNewPassword(User& me) { EnterNewPassword(me); }

    /// The statuses that the signature window shows.
    static std::vector<std::string> LeaveSignatures(User& me)
    {
        me.Await("GUIDlgSigInfo");
        me.AwaitThat("rows",
                     [] { return ReachableWindows().at(0)->findChild<QTreeWidget*>()->topLevelItemCount() > 0; });
        auto statuses = me.Rows("lvSigInfo", 2);
        me.Press("btnWeiter");
        return statuses;
    }

    /// All that lies below the folder, hidden or not, by relative paths.
    std::vector<std::string> Below(const fs::path& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(Path(folder)))
            names.push_back(entry.path().lexically_relative(Path(folder)));
        std::ranges::sort(names);
        return names;
    }

    static std::string Noise(std::size_t size) { return std::string(RandomBytes(size).View()); }
};

} // namespace tests
