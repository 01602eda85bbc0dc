/*
 * Starts, stops and checks the background programs on behalf of the settings object.
 * ControlBackground is the core: it writes the wanted state, lets BackgroundProcess act on it and
 * reports what is running afterwards. The other methods wrap it, one to switch a module off again
 * when its program fails to start, one to show failures to the user. In portable mode or without
 * the control service there is nothing to control, and that counts as success.
 */
#include "suite/background.h"

#include "controller/operation.h"
#include "platform/widget_thread.h"
#include "suite/machine.h"
#include "suite/programs.h"
#include "suite/scope.h"
#include "suite/texts/maintenance.h"

namespace QEXPGUI {
namespace {

/// One look at a background program. Whether it runs is never remembered.
class BackgroundProcess {
public:
    BackgroundProcess(TLSOwner* owner, const BackgroundProgram& program) : m_owner(owner), m_program(program) {}

    bool Runs() const
    {
        // Either sign is enough: a process with the recorded id and the right file name, or the
        // program's window.
        return TLSTools::IsProcessRunning(Id(), m_program.FileName()) || TLSSystem::LSFindWindow(m_program);
    }

    bool Start() const
    {
        if (Runs())
            return true;
        if (!TKorvexTools::DoStartStopBackGroundAsSystem(m_owner, m_program, true))
            return false;
        // A program that ends at once, or never takes its title, has not started: nothing would sign on.
        return Await(true, kStartPatience) ||
               Fail(m_owner, Format(XLS_ERR_NOT_RUNNING_AFTER_START, ProgramRole(m_program.FileName())));
    }

    /// Asks politely first, and again three times, before it ends the process.
    bool Stop() const
    {
        // The request is repeated in each round and the loop ends as soon as the program is gone,
        // so the polite part takes about 5.5 seconds at most.
        for (const Milliseconds patience : {2000ms, 500ms, 500ms, 2500ms}) {
            TKorvexTools::DoStartStopBackGroundAsSystem(m_owner, m_program, false);
            if (Await(false, patience))
                return true;
        }
        // The id is read afresh, and up to five more seconds are allowed for the process to
        // vanish.
        return TLSTools::TerminateProcess(m_owner, Id(), m_program.FileName()) &&
               (Await(false, 5s) || Fail(m_owner, Format(XLS_ERR_STILL_RUNNING, m_program.FileName())));
    }

private:
    static constexpr Milliseconds kStartPatience = 5s;

    int Id() const
    {
        const auto text = TKorvexReg::ZEZGetRegVal(m_owner, Hive::Machine, m_program.section, m_program.idValue);
        const std::int64_t id = ParseNumber(text.value_or("")).value_or(0);
        // A missing, unreadable or too large value becomes 0 instead of being cut down to some
        // other process's id.
        return std::in_range<int>(id) ? static_cast<int>(id) : 0;
    }

    bool Await(bool running, Milliseconds patience) const
    {
        // The state is checked before the deadline, so a change during the last pause still counts
        // as success.
        for (const auto deadline = Clock::Now() + patience; Runs() != running; PumpFor(100ms))
            if (Clock::Now() >= deadline)
                return false;
        return true;
    }

    TLSOwner* m_owner;
    const BackgroundProgram& m_program;
};

} // namespace

bool TGUIProp::ControlBackground(const BackgroundProgram& program, bool bTest, bool bStart, bool* pbResult)
{
    // Set first, so that the early return below also leaves a defined value.
    SetIfGiven(pbResult, false);
    if (m_bPortable || !TKorvexReg::IsCTRLServiceInstalled())
        return true;
    const BackgroundProcess process(m_pLSOwner, program);
    // A test changes nothing. Otherwise the state is written first, and if that fails the program
    // is neither started nor stopped.
    const bool done = bTest || (Write(Option{Hive::Machine, program.section, program.stateValue}, bStart) &&
                                (bStart ? process.Start() : process.Stop()));
    // Tells what runs now, not what was asked for, and does so after a failure too.
    SetIfGiven(pbResult, process.Runs());
    return done;
}

bool TGUIProp::BackgroundRunsWhereControlled(const BackgroundProgram& program)
{
    return m_bPortable || !TKorvexReg::IsCTRLServiceInstalled() || BackgroundProcess(m_pLSOwner, program).Runs();
}

bool TGUIProp::StartOrSwitchOff(const BackgroundProgram& program, const Option& module, std::string_view stayingOff)
{
    if (ControlBackground(program, false, true, nullptr))
        return true;
    // On without its program, the module would be called active right after its start had failed.
    const auto why = m_pLSOwner->errHandler.Get();
    // Stopping and writing may record errors of their own, so the reason for the failed start was
    // fetched before and is put back after them.
    ControlBackground(program, false, false, nullptr);
    Write(module, false);
    SetDefError(m_pLSOwner, why.value_or(TLSErrorRecord()));
    return AddDefError(m_pLSOwner, stayingOff);
}

bool TGUIProp::DoStartStopBackground(const BackgroundProgram& program, bool bTest, bool bStart, bool* pbResult)
{
    SetIfGiven(pbResult, false);
    const bool ok =
        Operation("DoStartStopBackground", [&] { return ControlBackground(program, bTest, bStart, pbResult); });
    // A test returns its outcome silently; a real start or stop goes through Reported with the
    // program's failure text.
    return bTest ? ok : Reported(ok, program.failureText);
}

} // namespace QEXPGUI
