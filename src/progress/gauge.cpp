/*
 * Keeps a gauge open for as long as one object exists and turns short report calls into filled
 * records for LSUpdate. The calls share `record`, and a field that a call does not set keeps its
 * last value: a message from Say is still there at the next Step.
 */
#include "progress/gauge.h"

namespace QEXPGUI {

Gauge::Gauge(TLSOwner* owner, GaugeCode code, GaugeOptions options)
    : m_progress(options.progress ? options.progress : new TfrmDlgProgress(owner, nullptr)), m_code(code)
{
    // The destructor releases in either case, so a passed object needs a reference of its own.
    if (options.progress)
        m_progress->AddRef();
    bool abort = false;
    m_progress->InitGauge(owner, nullptr, &record, true, code, options.extraText,
                          options.cancellable ? &abort : nullptr, nullptr, options.showDetails, options.fastMode);
    m_aborted = abort;
}

Gauge::~Gauge()
{
    m_progress->InitGauge(nullptr, nullptr, &record, false, m_code, nullptr, nullptr, nullptr, false, false);
    m_progress->Release();
}

bool Gauge::Step(std::uint64_t number, std::uint64_t count, std::string_view source, std::string_view target)
{
    record.dwUpdateType = UpdateType::File;
    record.qwFileNumber = number;
    record.qwFileCount = count;
    CopyText(record.szSource, source);
    CopyText(record.szTarget, target);
    return Update();
}

bool Gauge::Say(std::string_view message, std::uint64_t number, std::uint64_t count)
{
    CopyText(record.szMessage, message);
    return Step(number, count, {});
}

bool Gauge::Within(std::uint64_t done, std::uint64_t total)
{
    record.dwUpdateType = UpdateType::SubOperation;
    record.bShowCurrent = true;
    record.qwCurrentOperation = done;
    record.qwOperationCount = total;
    return Update();
}

bool Gauge::Update()
{
    // A refused update counts as an abort too.
    if (!m_progress->LSUpdate(&record, nullptr))
        m_aborted = true;
    return !m_aborted;
}

} // namespace QEXPGUI
