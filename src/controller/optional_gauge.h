#pragma once

#include "progress/gauge.h"
#include "suite/texts/common.h"

namespace QEXPGUI {

/// The gauge of a short operation: it says one thing and cannot be cancelled. Null when it is not `wanted`.
inline std::unique_ptr<Gauge> OpenGauge(TLSOwner* owner, GaugeCode code, std::string_view message, bool wanted = true)
{
    if (!wanted)
        return nullptr;
    auto gauge = std::make_unique<Gauge>(owner, code, GaugeOptions{.cancellable = false});
    gauge->record.dwAnimation = Animation::Work;
    gauge->Say(message);
    return gauge;
}

} // namespace QEXPGUI
