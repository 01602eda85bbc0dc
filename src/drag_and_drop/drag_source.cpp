#include "drag_and_drop/drag_source.h"

#include "look/controls.h"
#include "platform/widget_thread.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDrag>
#include <QMouseEvent>

#include <unordered_map>
#include <unordered_set>

namespace QEXPGUI {
namespace {

/// A list of files that is asked for only when the target wants it.
class TLSFileDataObject : public QMimeData {
public:
    std::function<std::optional<std::string>()> uriList;

    QStringList formats() const override { return {kUriList}; }

private:
    QVariant retrieveData(const QString& format, QMetaType) const override
    {
        std::optional<std::string> list;
        if (format == kUriList)
            Guarded("LSDragAndDrop::ExecuteFile!", [&] { list = uriList(); });
        return list ? QVariant(QByteArray::fromStdString(*list)) : QVariant();
    }
};

} // namespace

bool TLSDragSrc::PrepareFile(const PLSDragItem&, DWORD, DWORD)
{
    return true;
}

bool TLSDragSrc::AskExisitingFile(std::string_view)
{
    return true;
}

void TLSDragSrc::SetDropHandle(QWidget* target)
{
    if (target == m_dropTarget)
        return DropEnabled();
    DropDisabled();
    m_dropTarget = target;
    if (!target)
        return;
    AcceptDroppedFiles(m_pLSOwner, target, [source = std::weak_ptr(m_self)](const TLSStringList& paths) {
        if (const auto alive = source.lock())
            (*alive)->DropFiles(paths);
    });
}

void TLSDragSrc::DropEnabled()
{
    if (m_dropTarget)
        m_dropTarget->setAcceptDrops(true);
}

void TLSDragSrc::DropDisabled()
{
    if (m_dropTarget)
        m_dropTarget->setAcceptDrops(false);
}

void TLSDragSrc::AddFile(std::string_view dragFileName, std::string_view originalFileName)
{
    if (!dragFileName.empty() && !originalFileName.empty())
        m_items.push_back({std::string(dragFileName), std::string(originalFileName)});
}

TLSStringList TLSDragSrc::DragFileNames() const
{
    TLSStringList names;
    std::unordered_set<std::string_view> seen;
    for (const PLSDragItem& item : m_items)
        if (seen.insert(item.dragFileName).second)
            names.AddString(item.dragFileName);
    return names;
}

void TLSDragSrc::PrepareFiles()
{
    const std::vector items = m_items; // Preparing may pump events.
    std::unordered_map<std::string_view, int> toCome;
    for (const PLSDragItem& item : items)
        ++toCome[item.dragFileName];

    for (DWORD index = 0; index < items.size(); ++index) {
        const PLSDragItem& item = items[index];
        bool wanted = true;
        for (int later = --toCome[item.dragFileName]; later > 0; --later)
            wanted = AskExisitingFile(item.dragFileName);
        if (wanted && !PrepareFile(item, index, items.size()))
            return;
    }
}

TLSDragResult TLSDragSrc::ExecuteFile()
{
    if (m_items.empty())
        return TLSDragResult::Nothing;

    const std::string names = ToUriList(DragFileNames());
    // File managers look at the names to decide whether they accept the drag. Files that exist already can be named.
    const bool existAlready = std::ranges::all_of(
        m_items, [](const PLSDragItem& item) { return item.dragFileName == item.originalFileName; });
    bool bFileReady = false;
    const auto prepareOnce = [&] {
        if (!std::exchange(bFileReady, true))
            PrepareFiles();
    };

    auto owned = std::make_unique<TLSFileDataObject>();
    const QPointer data = owned.get();
    data->uriList = [&] {
        if (GetDragReady())
            prepareOnce();
        return bFileReady || existAlready ? std::optional(names) : std::nullopt;
    };
    const Qt::DropAction done = DoDragDrop(std::move(owned), Qt::MoveAction);

    // Another program fetches the list only after the drag has ended here.
    const bool dropped = done != Qt::IgnoreAction;
    if (data)
        data->uriList = [=] { return dropped ? std::optional(names) : std::nullopt; };
    if (dropped)
        prepareOnce();
    return done == Qt::MoveAction ? TLSDragResult::Dropped : TLSDragResult::NotDropped;
}

TLSDragResult TLSDragSrc::ExecuteText(std::string_view dragText)
{
    if (dragText.empty())
        return TLSDragResult::Nothing;
    auto data = std::make_unique<QMimeData>();
    data->setText(Qs(dragText));
    // Many programs take text only as a copy.
    const Qt::DropAction done = DoDragDrop(std::move(data), Qt::CopyAction | Qt::MoveAction);
    return done == Qt::IgnoreAction ? TLSDragResult::NotDropped : TLSDragResult::Dropped;
}

Qt::DropAction TLSDragSrc::DoDragDrop(std::unique_ptr<QMimeData> data, Qt::DropActions offered)
{
    auto* drag = new QDrag(m_window); // Qt deletes it once the target is done with it.
    drag->setMimeData(data.release());
    return drag->exec(offered);
}

bool TLSDragSrc::GetDragReady() const
{
    return !QGuiApplication::mouseButtons().testFlag(m_LSDropEffect == TLSDropEffect::LeftButton ? Qt::LeftButton
                                                                                                 : Qt::RightButton);
}

void OnDragStart(QWidget* control, std::function<void()> startDrag)
{
    const auto* list = qobject_cast<QAbstractScrollArea*>(control);
    FilterEvents(list ? list->viewport() : control,
                 [startDrag, origin = std::optional<QPoint>()](QEvent& event) mutable {
                     if (event.type() != QEvent::MouseButtonPress && event.type() != QEvent::MouseMove)
                         return false;
                     const auto& mouse = static_cast<QMouseEvent&>(event);
                     if (!mouse.buttons().testFlag(Qt::LeftButton))
                         origin.reset();
                     else if (event.type() == QEvent::MouseButtonPress)
                         origin = mouse.pos();
                     if (!origin || (mouse.pos() - *origin).manhattanLength() < QApplication::startDragDistance())
                         return false;
                     origin.reset();
                     Guarded("LSDragAndDrop", startDrag);
                     return true;
                 });
}

} // namespace QEXPGUI
