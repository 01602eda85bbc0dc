#include "qexpgui/progress.h"
#include "measure.h"
#include "platform/widget_thread.h"

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr int kReports = 1'000'000;

/// The memory the process holds now, in MB.
double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

/// A million reports from a thread of their own, as a caller's worker makes them.
void ReportFromWorker(TfrmDlgProgress& progress)
{
    std::jthread([&] {
        TLSUpdateData step{.qwFileCount = kReports, .szSource = "/work/report.pdf", .dwUpdateType = UpdateType::File};
        for (int number = 1; number <= kReports; ++number) {
            step.qwFileNumber = number;
            bench::Require(progress.LSUpdate(&step, nullptr), "LSUpdate");
        }
    }).join();
}

} // namespace

int main()
{
    TLSOwner owner;
    // As a caller outside the library does it.
    TfrmDlgProgress* progress = CreateFrmDlgProgressIFInstance(&owner, nullptr);
    TLSUpdateData record;
    bool abort = false;
    bench::Require(
        progress->InitGauge(&owner, nullptr, &record, true, kGaugeEncrypt, nullptr, &abort, nullptr, false, false),
        "InitGauge");
    const double seconds = bench::Seconds([&] { ReportFromWorker(*progress); });

    // Again while the window's thread is held up, so that every report that is posted has to wait: only a bounded
    // queue keeps the memory flat. Unbounded, a million records of 2 KB each would take 2 GB.
    std::atomic<bool> done = false;
    QEXPGUI::PostToWidgetThread([&] { done.wait(false); });
    const double before = ResidentMegabytes();
    ReportFromWorker(*progress);
    const double grown = ResidentMegabytes() - before;
    done = true;
    done.notify_all();

    progress->InitGauge(&owner, nullptr, &record, false, kGaugeEncrypt, nullptr, &abort, nullptr, false, false);
    FreeFrmDlgProgressIFInstance(progress);

    const bool fast = bench::Report("A million LSUpdate calls from a worker", seconds, "budget", 1, 1);
    const bool bounded = bench::Report("Memory they leave waiting for a busy window", grown, "budget", 16, 1, "MB");
    return fast && bounded ? 0 : 1;
}
