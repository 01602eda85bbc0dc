#pragma once

#include "progress/records.h"
#include "suite/text.h"

namespace QEXPGUI {

struct GaugeOptions {
    bool cancellable = true;
    const char* extraText = nullptr;
    bool showDetails = false;
    bool fastMode = false;
    /// A window's own progress object, to use instead of a new one.
    TfrmDlgProgress* progress = nullptr;
};

/// A gauge that is open while this object lives. Opening one clears the owner's abort flag.
class Gauge {
public:
    Gauge(TLSOwner* owner, GaugeCode code, GaugeOptions options = {});
    Gauge(const Gauge&) = delete;
    Gauge& operator=(const Gauge&) = delete;
    ~Gauge();

    // Each report returns false once the user has cancelled.

    /// File `number` of `count`.
    bool Step(std::uint64_t number, std::uint64_t count, std::string_view source, std::string_view target = {});
    /// Work that is no file, described by `message`.
    bool Say(std::string_view message, std::uint64_t number = 1, std::uint64_t count = 1);
    /// How far the current file is.
    bool Within(std::uint64_t done, std::uint64_t total);
    /// Reports `record` as it is.
    bool Update();

    bool Aborted() const { return m_aborted || m_progress->IsAbort(); }
    TfrmDlgProgress& Progress() const { return *m_progress; }

    TLSUpdateData record;

private:
    TfrmDlgProgress* m_progress;
    GaugeCode m_code;
    std::atomic<bool> m_aborted = false; ///< Stays set, whoever clears the owner's flag.
};

} // namespace QEXPGUI
