#pragma once

#include "qexpgui/exports.h"
#include "suite/background.h"
#include "suite/programs.h"
#include "suite/registry.h"
#include "support/user.h"

#include <gmock/gmock.h>

namespace tests {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::UnorderedElementsAre;

/// The base of every test: a fresh HOME and QEXP_HOME in a temporary folder, an owner, and a stand-in for the
/// desktop's opener. Relative paths are taken from that HOME.
class Fixture : public testing::Test {
protected:
    using Script = std::function<void(User&)>;

    struct Exit {
        int code;
        std::string output; ///< Both streams.
    };

    Fixture();
    ~Fixture() override;

    /// Makes `call` on the widget thread while `script` plays the user, and returns its result.
    /// A window that the script leaves open, or does not expect, is closed and fails the test.
    template <class Call>
    auto Run(Call call, const Script& script = {})
    {
        if constexpr (std::is_void_v<decltype(call())>) {
            Play(call, script);
        } else {
            decltype(call()) result{};
            Play([&] { result = call(); }, script);
            return result;
        }
    }

    fs::path Path(const fs::path& relative) const { return home / relative; }
    /// Makes the folders above it too.
    fs::path WriteFile(const fs::path& path, std::string_view content) const;
    std::string ReadFile(const fs::path& path) const;
    bool Exists(const fs::path& path) const;
    /// The files below HOME that hold these bytes.
    std::vector<std::string> FilesContaining(std::string_view bytes) const;

    /// Adds lines to machine.ini; they are in [machine] unless they start a section.
    void SetMachine(std::string_view lines) const;
    /// The stored text; "<missing>" when there is none.
    std::string Stored(Hive hive, std::string_view section, std::string_view name);

    /// Puts a program into the root folder that notes its arguments and exits with `code`.
    void InstallSuiteProgram(std::string_view name, int code = 0) const;
    /// Puts a background program into the root folder that notes its arguments, then runs as such a program does:
    /// holding the lock of its first title, until it is asked to close or a minute has passed.
    void InstallBackgroundProgram(const BackgroundProgram& program) const;
    /// Puts a program into the test's own folder of $PATH, which notes its arguments and exits with `code`;
    /// "xdg-open" and "xdg-email" are there from the start and exit with 0. Returns its path.
    fs::path InstallProgram(std::string_view name, int code = 0) const;
    /// Leaves in $PATH only the programs of the test and of the build, for as long as the test runs.
    void HideSystemPrograms() const;
    /// Takes "xdg-open" and "xdg-email" away. The machine's programs are hidden as well, so that none of its
    /// helpers stands in for them.
    void RemoveDesktopHelpers() const;
    /// Waits until that program, or "xdg-open" or "xdg-email", has run; returns the arguments of all its runs.
    Arguments AwaitArgumentsOf(std::string_view name) const;
    bool HasRun(std::string_view name) const;
    /// Runs one of the build's programs, or one in $PATH, to its end.
    Exit RunProgram(const Arguments& command) const;
    /// Another process that holds the file open until it goes. One that writes appends a line every 50 ms.
    PipedProcess HoldOpen(const fs::path& file, bool writing);

    fs::path home;
    TLSOwner owner;

private:
    void Play(const std::function<void()>& call, const Script& script);
    void WriteNotingProgram(const fs::path& path, int code, std::string_view then = {}) const;

    fs::path m_root;
};

} // namespace tests
