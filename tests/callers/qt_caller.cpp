// A caller with a Qt application of its own, which blocks its only thread while the suite works for it.

#include "qexpgui/exports.h"
#include "qexpgui/wrapper.h"

#include <QApplication>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    std::unique_ptr<TfrmDlgWrapper> wrapper(static_cast<TfrmDlgWrapper*>(LSDoGetWrapper(nullptr, nullptr, nullptr)));
    DWORD handle = kWaitKeepShowing;
    bool ready = false;
    if (!wrapper || !wrapper->DoWaitDlg(nullptr, nullptr, "Saving the settings", &handle, &ready))
        return 1;
    std::puts("asked");
    std::fflush(stdout);
    // A short blocking task, as the overlay is meant for: no event of this application is handled meanwhile.
    std::this_thread::sleep_for(std::chrono::seconds(argc > 1 ? std::atoi(argv[1]) : 8));
    std::printf("ready %d\n", std::atomic_ref(ready).load());
    return 0;
}
