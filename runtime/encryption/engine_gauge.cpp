#include "engine_gauge.h"

#include "qexpgui/encryption.h"
#include "suite/loader.h"

namespace runtime {

EngineGauge::EngineGauge(TLSOwner* owner, GaugeCode code) : m_owner(owner), m_code(code)
{
    using Create = decltype(CreateFrmDlgProgressIFInstance);
    if (auto* create = reinterpret_cast<Create*>(TKorvexDyn::FindEntry(owner, "CreateFrmDlgProgressIFInstance")))
        m_progress = create(owner, nullptr);
    if (m_progress &&
        !m_progress->InitGauge(owner, nullptr, &m_record, true, code, nullptr, &m_cancelled, nullptr, false, false))
        std::exchange(m_progress, nullptr)->Release();
    ClearLSError(owner);
}

EngineGauge::~EngineGauge()
{
    if (!m_progress)
        return;
    const auto error = m_owner->errHandler.Get();
    m_progress->InitGauge(m_owner, nullptr, &m_record, false, m_code, nullptr, nullptr, nullptr, false, false);
    m_progress->Release();
    m_owner->errHandler.Set(error);
}

bool EngineGauge::Step(std::size_t number, std::size_t count, const fs::path& source, const fs::path& target)
{
    m_record.dwUpdateType = UpdateType::File;
    m_record.qwFileNumber = number;
    m_record.qwFileCount = count;
    CopyText(m_record.szSource, source.native());
    CopyText(m_record.szTarget, target.native());
    m_fileShown = number == 1 || number == count || Due();
    return m_fileShown ? Update() : Going();
}

ByteProgress EngineGauge::Within()
{
    return [this](std::uint64_t done, std::uint64_t total) {
        // A file whose name was held back is named first, so that the bar never goes with the name of another.
        if (!m_fileShown) {
            if (!Due())
                return Going();
            m_fileShown = true;
            if (!Update())
                return false;
        }
        m_record.dwUpdateType = UpdateType::SubOperation;
        m_record.bShowCurrent = true;
        m_record.qwCurrentOperation = done;
        m_record.qwOperationCount = total;
        return Update();
    };
}

bool EngineGauge::Update()
{
    m_lastShown = std::chrono::steady_clock::now();
    m_cancelled = m_cancelled || (m_progress && !m_progress->LSUpdate(&m_record, nullptr));
    return Going();
}

bool EngineGauge::Due() const
{
    // Thousands of small files would spend most of their time in the window, which could not show more anyway.
    constexpr auto kShownEvery = std::chrono::milliseconds(20);
    return std::chrono::steady_clock::now() - m_lastShown >= kShownEvery;
}

bool EngineGauge::Going() const
{
    return !m_cancelled || FailCancelled(m_owner);
}

void EngineGauge::ReportSignature(const fs::path& file, const Certificate& signer, bool holds)
{
    TCertInfoRec info = GetCertInfo(signer);
    info.dwStatus = holds ? 0 : kSignatureBroken;
    TLSUpdateData record{.dwUpdateType = UpdateType::Signature, .pCertInfo = &info};
    CopyText(record.szSource, file.native());
    // A cancelled gauge takes no more signatures, and a file whose signer nobody saw must not count as checked.
    if (m_progress && !m_progress->ShowLSSigInfo(&record))
        m_cancelled = true;
}

bool EngineGauge::ShowSignatures()
{
    bool abort = false;
    if (m_progress && !m_progress->LSShowSigInfo(&abort))
        return false;
    return !(abort || m_cancelled) || FailCancelled(m_owner);
}

} // namespace runtime
