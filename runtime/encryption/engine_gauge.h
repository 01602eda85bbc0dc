#pragma once

#include "qexpgui/progress.h"
#include "suite/certificates.h"

#include <chrono>

namespace runtime {

using namespace suite;

/// The dialog library's progress object, open while this lives. Without that library the work goes on unseen.
class EngineGauge {
public:
    EngineGauge(TLSOwner* owner, GaugeCode code);
    EngineGauge(const EngineGauge&) = delete;
    EngineGauge& operator=(const EngineGauge&) = delete;
    ~EngineGauge();

    // These return false, with the cancel recorded, once the user has cancelled.

    bool Step(std::size_t number, std::size_t count, const fs::path& source, const fs::path& target);
    ByteProgress Within();
    bool Update();
    /// Shows the signatures that were reported since the last call.
    bool ShowSignatures();

    void ReportSignature(const fs::path& file, const Certificate& signer, bool holds);

private:
    /// Whether the window is due to hear of a file whose name has been held back.
    bool Due() const;
    bool Going() const;

    TLSOwner* m_owner;
    GaugeCode m_code;
    TfrmDlgProgress* m_progress = nullptr;
    TLSUpdateData m_record;
    bool m_cancelled = false;
    bool m_fileShown = false; ///< The window has been told of the file of the last step.
    std::chrono::steady_clock::time_point m_lastShown;
};

} // namespace runtime
