#include "measure.h"
#include "progress/gauge.h"

#include <thread>

int main()
{
    constexpr int kReports = 1'000'000;
    TLSOwner owner;
    QEXPGUI::Gauge gauge(&owner, kGaugeEncrypt);
    const double seconds = bench::Seconds([&] {
        std::jthread([&] {
            for (int number = 1; number <= kReports; ++number)
                bench::Require(gauge.Step(number, kReports, "/work/report.pdf"), "LSUpdate");
        }).join();
    });
    return bench::Report("A million LSUpdate calls from a worker", seconds, "budget", 1, 1) ? 0 : 1;
}
