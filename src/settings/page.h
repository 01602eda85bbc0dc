#pragma once

#include "look/controls.h"
#include "settings/catalogue.h"
#include "suite/registry.h"
#include "suite/texts/common.h"
#include "suite/texts/settings.h"

namespace QEXPGUI {

class TGUIProp;

/// In characters. The window is wide, and longer lines are hard to read.
inline constexpr int kReadableLine = 120;

/// What a page may ask of the window around it.
class SettingsFrame {
public:
    virtual TGUIProp& Controller() = 0;
    virtual const PageVisibility& Pages() const = 0;

    /// Does nothing for a page without a node, and before the window is shown.
    virtual void SelectPage(PageId page) = 0;
    virtual bool IsSelected(PageId page) const = 0;
    virtual void SaveShownPage() = 0;
    /// Edits that are not saved yet are lost.
    virtual void ReadShownPage() = 0;

    /// Runs `action` unless another one runs. Meanwhile `area` is disabled, and the page is neither left, refreshed
    /// nor closed. Null stands for the shown page.
    virtual void RunAction(QWidget* area, const Handler& action) = 0;
    /// For what may pump events outside an action: meanwhile the page is neither refreshed nor closed.
    virtual void WhileBusy(const Handler& work) = 0;
    /// The main action of any page, shown or not.
    virtual void RunMainAction(PageId page) = 0;
    /// Greys the page tree and the pages while `work` runs.
    virtual void WhileDisabled(const Handler& work) = 0;

    /// True with the rights to change this computer's settings. Without them it offers the elevated restart.
    virtual bool RequireAdmin(PageId sender) = 0;
    virtual void RestartAsAdmin(PageId sender) = 0;

    /// Single sign-on was asked to start; it does so only after a restart.
    bool m_bStartSSO = false;

protected:
    ~SettingsFrame() = default;
};

/// A part of the suite that can be switched on and off.
struct Module {
    std::string_view name;
    std::string_view activate;
    std::string_view deactivate;
    std::string_view info;
    bool (*isActive)(TGUIProp&);
    bool (*setActive)(TGUIProp&, bool active);
    bool needsAdmin = true;
    /// Tells the user of a switch. True when that makes the usual notice needless.
    bool (*tell)(TGUIProp&, bool active) = nullptr;
    /// Why this system cannot switch it on; empty where it can.
    std::string (*unavailable)(TGUIProp&) = nullptr;

    std::string StateText(bool active) const;
    /// Empty while the switch can do its work. What is on can always be switched off.
    std::string WhyUnavailable(TGUIProp& prop, bool active) const
    {
        return active || !unavailable ? std::string() : unavailable(prop);
    }
};

/// Why a module whose program is missing from the suite's folder cannot be switched on; empty when it is there.
std::string ProgramMissing(std::string_view program);

/// One page of the settings window. It is read whenever it is shown and saved whenever it is left.
class SettingsPage : public QWidget, protected OwnerSettings {
public:
    PageId Id() const { return m_id; }

    /// Fills the controls, and writes the default of every value that is missing.
    void Load();
    /// Stores what the user has changed since `Load`, and only that: another process may have changed the rest.
    virtual void DoSave() {}
    /// What the group's status page and the window's start action ask for, such as adding a drive.
    virtual void DoMainAction() {}

protected:
    SettingsPage(SettingsFrame& frame, PageId id);

    virtual void DoRead() = 0;

    /// Shows a failure.
    template <class Default, class Value>
    bool Write(const Setting<Default>& setting, const Value& value) const
    {
        return Stored(OwnerSettings::Write(setting, value));
    }

    /// Tells the user when a setting could not be stored. Returns `ok`.
    bool Stored(bool ok) const;

    /// Lays the page out as a tool strip above its body. Without this call the whole page is disabled for an action.
    void SetContent(QLayout* tools, QLayout* body);
    /// Lays out what scrolls: a window on a small screen at a large scale shrinks the page, not its own size.
    void SetLayout(QLayout* layout);
    /// Puts a line above what scrolls, where it wraps to the width that can be seen.
    void AddNotice(QLabel* notice);
    QWidget* Body() const { return m_body; }

    // These turn a handler into an action of the window; see `SettingsFrame::RunAction`.
    Handler Action(Handler handler);
    Handler AdminAction(Handler handler);
    /// Saves the page, runs `change`, and reads the page again when that has succeeded.
    Handler Changing(std::function<bool()> change);

    /// Reads the page again, after selecting it when another is shown.
    void ShowAnew();

    /// A button of the tool strip.
    QToolButton* NewTool(const char* name, std::string_view text, std::string_view icon, Handler action);
    /// The module's two buttons, of which the one that changes its state is visible.
    QLayout* NewSwitchTools(const Module& module, const char* activateName, const char* deactivateName);
    Handler SwitchAction(const Module& module);
    /// `show` is told the module's state at every `Load`.
    void WatchModule(const Module& module, std::function<void(bool active)> show);

    /// Whether the user may add to and change the lists of drives and safes.
    bool MayManage() const;

    SettingsFrame& m_frame;
    TGUIProp& m_prop;
    TLSOwner* const m_pLSOwner;
    const TLSUserConfig& m_config;
    const bool m_bAdmin;
    const bool m_bPortable;

private:
    const PageId m_id;
    QWidget* const m_body;
    QWidget* m_actionArea = this;
    std::vector<Handler> m_moduleViews;
};

/// A row of buttons that scrolls sideways where the page is narrower, instead of widening the page: text beside it
/// is then wrapped to what can be seen.
QWidget* NewScrollingRow(const char* name, QWidget* row);

/// Runs `handler` when the user has changed the box's text and leaves it or presses Enter.
void OnLeave(QLineEdit* edit, Handler handler);
/// "<text>:" for a field.
QLabel* NewFieldLabel(std::string_view text, QWidget* field);
/// The box's tool tip names `label` and the whole of the value shown, which a narrow or enlarged box may cut, and
/// each entry of its list carries its whole text as well.
void ShowWholeValues(QComboBox* box, std::string_view label);
/// Empties a password box without leaving its text behind, and keeps it to a buffer of this size.
void ResetPasswordEdit(QLineEdit* edit, std::size_t bufferSize);
/// Asks for a file, starting at the box's path, and puts it into the box. False for a cancel.
bool AskForFile(TLSOwner* owner, QLineEdit* path);
/// Shows a failure.
void OpenCertificateManager(TLSOwner* owner, bool asSystem = false);
void SetEnabled(std::initializer_list<QWidget*> controls, bool enabled);

} // namespace QEXPGUI
