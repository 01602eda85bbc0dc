/*
 * Times a name search in the real window against find, over the same tree of 200 folders with 500
 * files each. The window lives in a call on a second thread, and main steers it through
 * OnWidgetThread and AwaitRows. The best of three runs counts on either side.
 */
#include "qexpgui/exports.h"
#include "suite/files.h"
#include "suite/machine.h"
#include "suite/programs.h"
#include "windows.h"

#include <QLineEdit>
#include <QPushButton>

#include <fstream>

using namespace suite;

int main()
{
    constexpr int kFolders = 200, kFilesInEach = 500, kRuns = 3;
    TLSOwner owner;
    tag_TLSLngFil root;
    bench::Require(CopyWhole(root.szText, (UserHome() / "tree").native()) && QEXPGUI::EnsureApplication(&owner),
                   "set-up");
    for (int number = 0; number < kFolders; ++number) {
        const fs::path folder = fs::path(root.szText) / Format("folder %d", number);
        fs::create_directories(folder);
        for (int file = 0; file < kFilesInEach; ++file)
            std::ofstream(folder / Format("report %d.%s", file, file % 2 ? "txt" : "pdf"));
    }

    // The call lasts as long as its window, hence the thread of its own. The jthread joins when
    // main returns, so CloseWindow must come first or the join would wait forever. `owner` and
    // `root` are declared earlier and so outlive it.
    const std::jthread caller(LSDoInputFindFile, &owner, nullptr, &root, 1, nullptr, nullptr, nullptr, 0, 0, false,
                              nullptr, nullptr, nullptr, nullptr, false, nullptr);
    bench::AwaitRows("lvFiles", 0);
    QEXPGUI::OnWidgetThread([] { bench::FindControl<QLineEdit>("edtFileName")->setText("report"); });

    double ours = 1e9, theirs = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        // The format asks for size and time, which makes find read each file's metadata, while
        // /dev/null keeps output cheap.
        theirs = std::min(theirs, bench::Seconds([&] {
                              bench::Require(TLSTools::RunProcess(&owner, {"find", root.szText, "-fprintf", "/dev/null",
                                                                           "%s %t %p\n"}) == 0,
                                             "find");
                          }));
        ours = std::min(ours, bench::Seconds([] {
                            QEXPGUI::OnWidgetThread([] { bench::FindControl<QPushButton>("btnSearch")->click(); });
                            bench::AwaitRows("lvFiles", kFolders * kFilesInEach);
                        }));
    }
    bench::CloseWindow();
    return bench::Report("A name search that lists 100,000 files", ours, "find -printf", theirs, 5) ? 0 : 1;
}
