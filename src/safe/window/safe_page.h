#pragma once

#include "controller/gui_prop.h"
#include "look/controls.h"

namespace QEXPGUI {

/// What the safe window's pages share, and what they can ask of their window.
class SafeFrame {
public:
    /// Saves what is being edited and runs `command` while input is locked. It does not run while another does, nor
    /// when the user wants to keep changes that could not be saved.
    virtual bool Command(const std::function<bool()>& command) = 0;
    /// Runs `step` without saving or locking input, but safe from timers and from other commands.
    virtual bool Exclusively(const std::function<bool()>& step) = 0;

    // These are for use inside a command.

    /// Fills the page that is in front anew. On the accounts page that opens the safe.
    virtual bool DoLSUpdate() = 0;
    /// Writes all pending changes, or has the user give them up. False when they are to be kept.
    virtual bool SettleChanges() = 0;
    /// Locks the safe, and forgets all that was shown of it.
    virtual void Lock() = 0;
    /// Locks the safe and refreshes.
    virtual bool DoChangeKeySafeFile() = 0;
    virtual bool ShowAccounts() = 0;
    /// After a failed save: whether the user gives the changes up.
    virtual bool AskDiscard() = 0;
    virtual void RestartAutoLock() = 0;

    TGUIProp prop;
    Wiped<TQEXSafeCred> cred;

protected:
    explicit SafeFrame(TLSOwner* owner) : prop(owner) {}
    ~SafeFrame() = default;
};

/// One tab of the safe window.
class SafePage : public QWidget {
public:
    virtual bool Read() = 0;
    /// False when the page has changes that could not be saved and that the user wants to keep.
    virtual bool Save() { return true; }

protected:
    SafePage(const char* name, SafeFrame& frame) : m_frame(frame), m_prop(frame.prop) { setObjectName(name); }

    void SetContent(QLayout* content)
    {
        content->setContentsMargins(8, 6, 8, 8);
        setLayout(content);
    }

    /// Makes the button, or the menu entry, run a command.
    template <class Control>
    Control* Commanding(Control* control, std::function<bool()> command)
    {
        OnClick(control, [this, command = std::move(command)] { m_frame.Command(command); });
        return control;
    }

    SafeFrame& m_frame;
    TGUIProp& m_prop;
};

} // namespace QEXPGUI
