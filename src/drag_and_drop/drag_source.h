#pragma once

#include "drag_and_drop/file_drop.h"

#include <QMimeData>
#include <QPointer>
#include <QWidget>

namespace QEXPGUI {

enum class TLSDragResult { Nothing = 0, NotDropped = 1, Dropped = 2 };

/// The mouse button that holds a drag.
enum class TLSDropEffect { LeftButton = 0, RightButton = 1 };

struct PLSDragItem {
    std::string dragFileName; ///< What the target receives.
    std::string originalFileName;
};

/// Drags files or text out of a window into other programs. Files are prepared only once they have been dropped.
class TLSDragSrc {
public:
    /// `window` is where the drags start.
    TLSDragSrc(TLSOwner* pLSOwner, QWidget* window) : m_pLSOwner(pLSOwner), m_window(window) {}
    /// The drop handle stops taking drops, which nobody would receive any more.
    virtual ~TLSDragSrc() { DropDisabled(); }

    /// Produces one file that the target is about to take. False stops the preparation of the rest.
    virtual bool PrepareFile(const PLSDragItem& item, DWORD dwCur, DWORD dwMax);
    /// A later item has the same drag name. True prepares the earlier one all the same.
    virtual bool AskExisitingFile(std::string_view fileName);
    /// Files were dropped on the drop handle.
    virtual void DropFiles(const TLSStringList&) {}

    /// Accepts dropped files on this control instead of the last one; for null, on none.
    void SetDropHandle(QWidget* target);
    void DropEnabled();
    void DropDisabled();

    void ClearFiles() { m_items.clear(); }
    void AddFile(std::string_view dragFileName, std::string_view originalFileName);
    int GetFileCount() const { return static_cast<int>(m_items.size()); }
    void SetDropEffect(TLSDropEffect effect) { m_LSDropEffect = effect; }

    // Both are called while the mouse button is down, and return when the drag has ended.
    TLSDragResult ExecuteFile();
    TLSDragResult ExecuteText(std::string_view dragText);

protected:
    /// Runs the desktop's drag, and returns what the target did.
    virtual Qt::DropAction DoDragDrop(std::unique_ptr<QMimeData> data, Qt::DropActions offered);
    /// The user has let go of the button.
    virtual bool GetDragReady() const;

    const OwnerRef m_pLSOwner;
    QWidget* const m_window;

private:
    TLSStringList DragFileNames() const;
    void PrepareFiles();

    std::vector<PLSDragItem> m_items;
    TLSDropEffect m_LSDropEffect = TLSDropEffect::LeftButton;
    QPointer<QWidget> m_dropTarget;
    /// The controls' handlers hold this weakly: the controls may outlive their source.
    const std::shared_ptr<TLSDragSrc*> m_self = std::make_shared<TLSDragSrc*>(this);
};

/// The drag source of the search window: a cancelled search prepares nothing more.
class TLSDragFind : public TLSDragSrc {
public:
    using TLSDragSrc::TLSDragSrc;

    bool PrepareFile(const PLSDragItem&, DWORD, DWORD) override { return MayGoOn(); }
    bool AskExisitingFile(std::string_view) override { return MayGoOn(); }

private:
    bool MayGoOn() const { return !m_window->isVisible() || !m_pLSOwner->bGlobalAbort; }
};

/// Calls `startDrag` when the mouse has moved far enough with the left button down on the control.
void OnDragStart(QWidget* control, std::function<void()> startDrag);

} // namespace QEXPGUI
