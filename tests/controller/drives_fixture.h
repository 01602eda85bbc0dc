#pragma once

#include "controller/gui_prop.h"
#include "suite/drive_images.h"
#include "suite/key_files.h"
#include "suite/machine.h"
#include "support/fixture.h"
#include "support/passwords.h"

namespace tests {

/// A controller with a list of drives, as a settings page has them.
class DrivesFixture : public Fixture {
protected:
    using DriveOperation = std::function<bool(TGUIProp&, ListView&, bool* pbAbort)>;

    explicit DrivesFixture(const char* regKey) : m_regKey(regKey) {}

    /// Lists the drives, with the first selected, and runs the operation.
    bool Do(const DriveOperation& operation, const Script& script = {})
    {
        const auto call = [&] {
            TGUIProp prop(&owner);
            prop.DoReadConnectionsFromReg(list, m_regKey);
            return operation(prop, list, &aborted);
        };
        return Run(call, script);
    }

    std::vector<std::string> FirstRow(int columns)
    {
        std::vector<std::string> texts;
        for (int column = 0; list.Count() > 0 && column < columns; ++column)
            texts.push_back(list.At(0)->Text(column));
        return texts;
    }

    bool Opens(const fs::path& keyFile, std::string_view password = kGoodPassword)
    {
        return Exists(keyFile) && Run([&] { return TKeyMgmt::DoGetSessionKey(&owner, Path(keyFile), "").has_value(); },
                                      [&](User& user) { EnterPassword(user, password); });
    }

    /// Fills in the add-drive dialog. An empty place is left as it is.
    void Describe(User& user, std::string_view name, const fs::path& place = {}) const
    {
        user.Enter("edtDisplayName", name);
        if (!place.empty())
            user.With<QLineEdit>("edtImageFile", [&](QLineEdit& edit) { edit.setText(Qs(Path(place).native())); });
        user.Press("btnAddImage");
    }

    /// Confirms a removal, with the drive's data or without.
    static void ConfirmRemoval(User& user, bool withData)
    {
        user.Answer("btnJa");
        user.Answer(withData ? "btnJa" : "btnNein");
    }

    std::string Log(std::string_view name) const { return ReadFile(SuiteHome() / "logs" / name); }

    ListView list{"lvConnections", "Drives"};
    bool aborted = false;

private:
    const char* m_regKey;
};

} // namespace tests
