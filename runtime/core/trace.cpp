#include "suite/trace.h"

#include "suite/clock.h"
#include "suite/files.h"
#include "suite/machine.h"
#include "suite/registry.h"

#include <fcntl.h>

namespace suite {
namespace {

std::string OnOneLine(std::string_view text)
{
    std::string line;
    for (const char& c : text) {
        const std::string_view byte(&c, 1);
        line += HasControlCharacter(byte) ? "\\x" + ToHex(byte) : std::string(byte);
    }
    return line;
}

} // namespace

bool detail::IsTraced(Trace level)
{
    return static_cast<int>(level) <= ParseNumber(TextOf(std::getenv("QEXP_TRACE"))).value_or(1);
}

void detail::WriteTrace(std::string_view line)
{
    TLSLog::WriteSimpleLogFile("trace.log", line);
}

void TLSLog::WriteSimpleLogFile(std::string_view fileName, std::string_view line)
{
    // One write in append mode keeps the lines of several processes apart.
    const FileDescriptor file(
        open((SuiteFolder("logs") / fileName).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    if (file)
        file.WriteAll(Format("%s %s\n", TLSTools::DatTimStrNow(), OnOneLine(line)));
}

void TLSLog::Write(std::string_view line) const
{
    if (TKorvexReg::ZEZGetRegOpt(m_owner, Hive::Machine, "LOGS", m_fileName).value_or(false))
        WriteSimpleLogFile(m_fileName, line);
}

} // namespace suite
