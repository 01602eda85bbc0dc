/*
 * Times the listing, the search for duplicates and the wiping of files against command-line tools.
 * MakeFiles builds the trees, Shred drives the window from a timer, and Peer runs the other tool.
 * Listing has to come first: it reads the peak memory of the whole process, which the later work
 * could raise.
 */
#include "qexpgui/shredder.h"
#include "measure.h"
#include "platform/item_view.h"
#include "qexpgui/exports.h"
#include "suite/files.h"
#include "suite/machine.h"
#include "suite/programs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

// All of it goes through the real window: from the call, or the click, until the window takes input again.

namespace {

using namespace QEXPGUI;

TLSOwner g_owner;

// Times are in seconds. `wipe` stays 0 unless the button was pressed.
struct Timing {
    double untilListed = 0;
    double wipe = 0;
    double longestFreeze = 0;
    int rows = 0;
};

/// Opens the window on `path`; with `wipe` it then presses that button.
Timing Shred(const fs::path& path, ShredderOption option, bool wipe)
{
    Timing timing;
    QElapsedTimer sinceCall, sinceTick;
    QTimer tick;
    // The ticks are due 1 ms apart, so a longer gap shows how long the event loop was held up:
    // ticks 180 ms apart give a freeze of 0.18. The first tick has no predecessor and only starts
    // the clock.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (sinceTick.isValid())
            timing.longestFreeze = std::max(timing.longestFreeze, sinceTick.elapsed() / 1e3);
        sinceTick.start();
        QWidget* window = QApplication::activeModalWidget();
        // An enabled tvFunc is taken as the sign that the window has finished its work.
        if (!window || !window->findChild<QWidget*>("tvFunc")->isEnabled())
            return;
        // Stopped before the click, so that this handler is not entered again if wiping lets
        // events through.
        tick.stop();
        auto* list = window->findChild<QTreeWidget*>(option == kShredderFiles ? "lvWipeFiles" : "lvDupeFiles");
        list->viewport()->repaint();
        timing.untilListed = sinceCall.elapsed() / 1e3;
        timing.rows = list->topLevelItemCount();
        // click() runs the button's handler before it returns, so the time spans the work done
        // there.
        if (wipe)
            timing.wipe = bench::Seconds([&] { window->findChild<QAbstractButton*>("btnWipe")->click(); });
        window->close();
    });

    tag_TLSLngFil record;
    bench::Require(CopyWhole(record.szText, path.native()), "the path fits");
    sinceCall.start();
    // Has to start before the call, which returns only once the tick handler has closed the
    // window.
    tick.start(1);
    bench::Require(LSDoInputSchredder(&g_owner, nullptr, &record, 1, option, kStoredWipeLevel, nullptr, nullptr),
                   "the window");
    bench::Require(!wipe || !fs::exists(path), "all is wiped");
    return timing;
}

/// `script` finds the path in $1.
double Peer(const char* script, const fs::path& path)
{
    return bench::Seconds([&] {
        bench::Require(TLSTools::RunProcess(&g_owner, {"sh", "-c", Format("%s >/dev/null", script), "sh", path}) == 0,
                       script);
    });
}

/// Files of one size, a thousand to a folder. Every hundredth is a copy of the one before.
fs::path MakeFiles(const char* name, int count, std::size_t size)
{
    const fs::path top = UserHome() / name;
    for (int number = 0; number < count; ++number) {
        const fs::path folder = top / std::to_string(number / 1000);
        fs::create_directories(folder);
        // File 99 gets the text "98", just as file 98 does, so each full hundred holds one pair.
        // Padding to `size` keeps the others distinct, but a size of 0 cuts every file to nothing.
        std::string content = std::to_string(number % 100 == 99 ? number - 1 : number);
        content.resize(size, '.');
        std::ofstream(folder / Format("file%d.txt", number)) << content;
    }
    // Writes out the whole file system that holds the tree, so that no pending writes fall into
    // the next timing.
    syncfs(OpenRegularFile(&g_owner, top / "0/file0.txt").Get());
    return top;
}

bool Listing()
{
    const double few = Shred(MakeFiles("few", 10'000, 0), kShredderFiles, false).untilListed;
    const fs::path many = MakeFiles("many", 100'000, 0);
    const double find = Peer("find \"$1\" -printf '%s %t %p\\n'", many);
    const Timing ours = Shred(many, kShredderFiles, false);
    // The folders have rows as well: 100,000 files, 100 subfolders and the top folder.
    bench::Require(ours.rows == 100'101, "all files are listed");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    bool met = bench::Report("Listing 100,000 files", ours.untilListed, "find -printf", find, 5);
    met &= bench::Report("... its longest freeze", ours.longestFreeze, "budget", 0.25, 1);
    met &= bench::Report("... its memory", usage.ru_maxrss / 1024.0, "budget", 300, 1, "MB");
    // Report stands before `met`, so the row is printed even when an earlier one was missed. Ten
    // times the files may take 12 times as long.
    return bench::Report("... beside a tenth of them", ours.untilListed, "10,000 files", few, 12) && met;
}

bool Duplicates()
{
    const fs::path folder = MakeFiles("duplicates", 50'000, 1024);
    const double jdupes = Peer("jdupes -qr \"$1\"", folder);
    const Timing ours = Shred(folder, kShredderDuplicatesByContent, false);
    // 50,000 files hold 500 copies, and each is listed together with its original.
    bench::Require(ours.rows == 1000, "all duplicates are found");
    return bench::Report("Duplicates among 50,000 files", ours.untilListed, "jdupes -r", jdupes, 1.5);
}

bool Wiping()
{
    // Both sides remove the file too: where the file system trims freed blocks at once, that takes a good part of the
    // time.
    const double dd = Peer("dd if=/dev/zero of=\"$1\" bs=1M count=512 conv=notrunc,fsync status=none && rm -- \"$1\"",
                           MakeFiles("large-theirs", 1, 512 << 20) / "0/file0.txt");
    // A file of its own, since the peer has already removed the one it overwrote.
    const fs::path large = MakeFiles("large", 1, 512 << 20) / "0/file0.txt";
    const bool met =
        bench::Report("One pass over 512 MB", Shred(large, kShredderFiles, true).wipe, "dd, then rm", dd, 1.5);

    // Each side in turn, so that what else the machine does falls on both alike.
    std::vector<double> ours, shred, rm;
    for (int round = 0; round < 3; ++round) {
        // Every side destroys its input, so each round builds a new tree per side, such as
        // "ours0", "shred0" and "rm0".
        const auto files = [round](const char* side) {
            return MakeFiles(Format("%s%d", side, round).c_str(), 2000, 4096);
        };
        ours.push_back(Shred(files("ours"), kShredderFiles, true).wipe);
        shred.push_back(Peer("shred -n1 -u \"$1\"/*/*", files("shred")));
        rm.push_back(Peer("rm -r \"$1\"", files("rm")));
    }
    using bench::Median;
    // Wiping must be no slower than shred, which also overwrites, but may take 2.5 times as long
    // as rm, which only unlinks.
    return bench::Report("Wiping 2,000 files of 4 KB", Median(ours), "shred -n1 -u", Median(shred), 1) &&
           bench::Report("Wiping 2,000 files of 4 KB", Median(ours), "rm -r", Median(rm), 2.5) && met;
}

} // namespace

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    bool met = Listing();
    met &= Duplicates();
    met &= Wiping();
    return met ? 0 : 1;
}
