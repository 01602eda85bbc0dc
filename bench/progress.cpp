#include "qexpgui/progress.h"
#include "measure.h"

#include <fstream>
#include <string>
#include <thread>

namespace {

/// The most memory the process has held so far, in MB.
double PeakMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

} // namespace

int main()
{
    constexpr int kReports = 1'000'000;
    TLSOwner owner;
    // As a caller outside the library does it. The creating thread does not pump meanwhile, so every report that is
    // posted waits: only a bounded queue keeps the memory flat.
    TfrmDlgProgress* progress = CreateFrmDlgProgressIFInstance(&owner, nullptr);
    TLSUpdateData record;
    bool abort = false;
    bench::Require(
        progress->InitGauge(&owner, nullptr, &record, true, kGaugeEncrypt, nullptr, &abort, nullptr, false, false),
        "InitGauge");
    const double before = PeakMegabytes();
    const double seconds = bench::Seconds([&] {
        std::jthread([&] {
            TLSUpdateData step{
                .qwFileCount = kReports, .szSource = "/work/report.pdf", .dwUpdateType = UpdateType::File};
            for (int number = 1; number <= kReports; ++number) {
                step.qwFileNumber = number;
                bench::Require(progress->LSUpdate(&step, nullptr), "LSUpdate");
            }
        }).join();
    });
    const double grown = PeakMegabytes() - before;
    progress->InitGauge(&owner, nullptr, &record, false, kGaugeEncrypt, nullptr, &abort, nullptr, false, false);
    FreeFrmDlgProgressIFInstance(progress);

    // Unbounded, the million records of 2 KB each would take 2 GB.
    const bool fast = bench::Report("A million LSUpdate calls from a worker", seconds, "budget", 1, 1);
    const bool bounded = bench::Report("Memory those calls left waiting", grown, "budget", 16, 1, "MB");
    return fast && bounded ? 0 : 1;
}
