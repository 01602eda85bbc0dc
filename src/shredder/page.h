#pragma once

#include "controller/gui_prop.h"
#include "look/controls.h"
#include "platform/window.h"
#include "qexpgui/shredder.h"
#include "shredder/catalogue.h"
#include "suite/texts/common.h"
#include "suite/texts/shredder.h"

namespace QEXPGUI {

/// What the caller asks the shredder for.
struct ShredderRequest {
    std::span<const tag_TLSLngFil> selFiles;
    DWORD dwOption = 0;
    /// From 0 up it replaces the stored drive wipe level.
    int iWipeLevel = kStoredWipeLevel;
    /// Such as "C: D: ". Replaces the stored drive selections.
    std::string drives;
    /// The caller's flag, for the engines' callbacks. May be null.
    bool* pbAbort = nullptr;
};

/// What a page may ask of the window around it.
class ShredderFrame {
public:
    virtual TGUIProp& Controller() = 0;
    virtual const ShredderRequest& Launched() const = 0;

    /// Null for a page that this user does not see.
    virtual ShredderPage* PageOf(Page page) const = 0;
    /// Leaves the page in front for this one.
    virtual void Select(Page page) = 0;
    /// Only brings the page to the front: nothing is saved or read.
    virtual void ShowPage(Page page) = 0;
    /// Saves the page in front and builds it anew.
    virtual void Update() = 0;
    /// Back from the progress page.
    virtual void SelectFormerPage() = 0;
    /// Makes the action button and the status line fit the page in front.
    virtual void RefreshFrame() = 0;

    /// Runs work that pumps events. Meanwhile the window takes no input but Cancel, and closing waits for its end.
    /// A job within a job is part of that one, and shares its cancel.
    virtual bool Job(const std::function<bool(JobReport&)>& work) = 0;
    virtual bool IsBusy() const = 0;
    virtual void StartRun(Run run, bool bFastMode) = 0;
    /// Starts the shredder anew with the rights of an administrator.
    virtual void CallAsAdmin() = 0;
    /// Whether the program that takes over with the administrator's rights is installed.
    virtual bool CanCallAsAdmin() const = 0;

protected:
    ~ShredderFrame() = default;
};

/// What the window hands to a run, and gets back.
struct RunContext {
    JobReport& report;
    bool bFastMode = false;
    bool bShutDownWished = false;

    // Set by the run.
    bool bShutDown = false;    ///< After a success and a countdown, close the window and shut the computer down.
    bool bCloseAnyway = false; ///< However the run has ended.
};

/// One page of the shredder. All pages are built when the window is, in the order of the tree.
class ShredderPage : public QWidget {
public:
    ShredderPage(ShredderFrame& frame, const PageTraits& traits);

    const PageTraits& Traits() const { return m_traits; }
    virtual std::string Title() const { return m_traits.title; }
    /// For the window's status line; empty for "Ready".
    virtual std::string StatusText() const { return {}; }

    /// All pages exist now.
    virtual void OnBuilt() {}
    /// Also called for a page that is not in front, when another needs to know whether it can run.
    virtual bool Read(JobReport&) { return true; }
    /// The page in front is left, reloaded or about to be used by a run.
    virtual bool Save() { return true; }
    /// What the page lists is out of date: the next `Read` builds it anew.
    virtual void Invalidate() {}
    /// The user has come to the page, and it has been read.
    virtual void OnEntered() {}
    virtual void OnWindowClosing() {}

    /// Makes the buttons fit the page's state, here and in the window.
    void Refresh();

    // For a page that has a run.

    virtual bool CanRun() const { return false; }
    virtual bool Execute(RunContext&) { return false; }
    virtual bool IsListEmpty() const { return true; }
    /// One of the page's entries is about to be used; see `RunEntry`.
    virtual void ChooseVariant(int) {}
    /// The user follows an entry's picture to this page.
    virtual void OnPictureClick() {}
    /// The stored level of the page's group.
    virtual int Level() const;

protected:
    /// The page's heading, below it its tools and then `body`.
    void SetContent(QWidget* tools, QLayout* body, std::string_view hint = {});
    /// A strip of the page's buttons, named after the page and `part`. Where their texts do not fit, they show only
    /// their icons.
    QFrame* NewStrip(QBoxLayout* buttons, std::string_view part = {}) const;
    /// The run's normal and fast button, and the button that leads to its level. A null name leaves a button out.
    QLayout* NewRunTools(const char* runButton, const char* levelButton, std::string_view caption = XLS_BTN_WIPE_RUN,
                         std::string_view icon = "edit-delete-shred");
    QToolButton* NewTool(const char* name, std::string_view text, std::string_view icon, Handler handler);
    virtual void UpdateButtons() {}

    /// Runs an operation that the user can watch and cancel.
    bool Work(const std::function<bool(JobReport&)>& operation);
    /// Files, or one folder, that exist. None after a cancel.
    std::vector<std::string> ShowDirFileOpen(bool bFolder);
    void DoOpenFile(std::string_view path);
    WipeMethod MethodOf(const RunContext& run) const { return {Level(), run.bFastMode}; }
    void WarnOfSSD(const WipeListState& state);

    ShredderFrame& m_frame;
    TGUIProp& m_prop;
    TLSOwner* const m_pLSOwner;

private:
    const PageTraits& m_traits;
    QLabel* const m_heading = NewLabel("lblPageTitle");
    QToolButton* m_run = nullptr;
    QToolButton* m_runFast = nullptr;
    QToolButton* m_level = nullptr;
};

/// Warns that what goes onto a list will be wiped, until the user has once accepted that.
class WipeWarning {
public:
    bool Accepted(TLSOwner* owner);

private:
    bool m_accepted = false;
};

/// Presses the button when the key is pressed in the control.
void BindKey(QWidget* control, Qt::Key key, QAbstractButton* button);

} // namespace QEXPGUI
