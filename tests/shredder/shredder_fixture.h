/*
 * Opens the shredder's window for a test, plays a script in it and closes it again. Window packs
 * the paths into the records that LSDoInputSchredder takes. Shred runs that call and waits for
 * idle before and after the script, so a script may end with a press and the test still finds the
 * work done.
 */
#pragma once

#include "qexpgui/shredder.h"
#include "suite/clock.h"
#include "suite/files.h"
#include "suite/settings/shredder.h"
#include "suite/texts/shredder.h"
#include "support/fixture.h"

namespace tests {

class Shredder : public Fixture {
protected:
    /// Opens the shredder on these paths, plays the script and closes the window.
    void Shred(const std::vector<fs::path>& paths, const Script& script, DWORD option = kShredderFiles)
    {
        EXPECT_TRUE(Run(Window(paths, option), [&](User& me) {
            AwaitIdle(me);
            script(me);
            AwaitIdle(me);
            me.CloseWindow();
        }));
    }

    std::function<bool()> Window(const std::vector<fs::path>& paths, DWORD option = kShredderFiles)
    {
        std::vector<tag_TLSLngFil> records(paths.size());
        // copy adds no terminator, so a path has to be shorter than kPathSize for the record's
        // zeros to end it.
        for (std::size_t index = 0; const fs::path& path : paths)
            Path(path).native().copy(records[index++].szText, kPathSize);
        // The records are copied into the function, but driveLevel and drives are read through
        // `this` when it runs, so the fixture must outlive it.
        return [=, this] {
            return LSDoInputSchredder(&owner, nullptr, records.data(), static_cast<DWORD>(records.size()), option,
                                      driveLevel, drives.c_str(), nullptr);
        };
    }

    static void AwaitIdle(User& me)
    {
        me.With<QWidget>("tvFunc", [](QWidget&) {});
    }

    /// Presses a button and waits for the end of the work that it starts.
    static void Do(User& me, std::string_view button)
    {
        me.Press(button);
        AwaitIdle(me);
    }

    static void GoTo(User& me, std::string_view page)
    {
        me.Select("tvFunc", page);
        AwaitIdle(me);
    }

    // Name and value are joined without a separator, so expectations are written as item name plus
    // value.
    std::vector<std::string> Listed(const char* list)
    {
        std::vector<std::string> entries;
        for (const RegItem& item : TKorvexReg::ZEZGetItem(&owner, Hive::User, list))
            entries.push_back(item.name + item.value);
        return entries;
    }

    int driveLevel = kStoredWipeLevel;
    std::string drives;
};

} // namespace tests
