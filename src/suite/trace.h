#pragma once

#include "suite/owner.h"

#include <exception>

namespace suite {

enum class Trace { Caught = 1, Call = 3, Detail = 4 };

namespace detail {
bool IsTraced(Trace level);
void WriteTrace(std::string_view line);
} // namespace detail

/// Writes to logs/trace.log, up to the level that $QEXP_TRACE names (1 without it). Never pass it a secret.
template <class... Arguments>
void LS_TRACE_LOG(Trace level, FormatString<Arguments...> format, const Arguments&... arguments)
{
    if (detail::IsTraced(level))
        detail::WriteTrace(Format(format, arguments...));
}

/// What every operation does: traces its entry and its result, and turns an exception into a recorded failure.
template <class Body>
bool Traced(TLSOwner* owner, std::string_view name, Body&& body)
{
    LS_TRACE_LOG(Trace::Call, "IN: %s", name);
    bool result = false;
    try {
        result = body();
    } catch (const std::exception& error) {
        LS_TRACE_LOG(Trace::Caught, "CATCH: %s", name);
        Fail(owner, error.what());
    } catch (...) {
        LS_TRACE_LOG(Trace::Caught, "CATCH: %s", name);
    }
    LS_TRACE_LOG(Trace::Call, "OUT: %s: RetVal = %d", name, result);
    return result;
}

/// An audit log in the suite's log folder.
class TLSLog {
public:
    /// Appends a line with its time. Control characters are escaped, so a file name cannot forge a line.
    static void WriteSimpleLogFile(std::string_view fileName, std::string_view line);

    TLSLog(TLSOwner* owner, std::string fileName) : m_owner(owner), m_fileName(std::move(fileName)) {}

    /// Does nothing unless the machine option "LOGS" / <file name> is on.
    void Write(std::string_view line) const;

private:
    TLSOwner* m_owner;
    std::string m_fileName;
};

inline TLSLog LS_SECURE_INIT_BYFILE(TLSOwner* owner, std::string fileName)
{
    return {owner, std::move(fileName)};
}

template <class... Arguments>
void LS_SECURE_LOG(const TLSLog& log, FormatString<Arguments...> format, const Arguments&... arguments)
{
    log.Write(Format(format, arguments...));
}

} // namespace suite
