#pragma once

#include "controller/gui_prop.h"
#include "suite/machine.h"

// The frame of every operation of `TGUIProp`. Only the controller's own files include this, so that a change of it
// rebuilds no form.

namespace QEXPGUI {

template <class Body>
bool TGUIProp::Operation(std::string_view name, Body&& body)
{
    return Traced(m_pLSOwner, Format("TGUIProp::%s", name), [&] {
        ClearLSError(m_pLSOwner);
        return (m_bEnvOK || CheckSuiteState(m_pLSOwner)) && body();
    });
}

template <class Body>
bool TGUIProp::Operation(std::string_view name, std::string_view errorText, Body&& body)
{
    return Reported(Operation(name, body), errorText);
}

} // namespace QEXPGUI
