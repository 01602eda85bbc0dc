#include "drag_and_drop/file_drop.h"

#include "look/controls.h"
#include "platform/widget_thread.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/texts/common_dialogs.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMimeData>

namespace QEXPGUI {
namespace {

TLSStringList UsablePaths(TLSOwner* owner, const TLSStringList& dropped)
{
    TLSStringList usable, tooLong;
    for (const std::string& path : dropped) {
        std::error_code error;
        if (path.size() >= kPathSize)
            tooLong.AddString(path);
        else if (fs::exists(fs::symlink_status(path, error)))
            usable.AddString(path);
    }
    if (!tooLong.empty())
        TLSError::StdHinweisMsg(owner, Format(XLS_ERR_DROPPED_NAME_TOO_LONG, Join(tooLong, "\n")));
    return usable;
}

} // namespace

void AcceptDroppedFiles(TLSOwner* owner, QWidget* target, std::function<void(const TLSStringList&)> onDrop)
{
    const auto filter = [=](QEvent& event) {
        if (event.type() != QEvent::DragEnter && event.type() != QEvent::DragMove && event.type() != QEvent::Drop)
            return false;
        auto& drag = static_cast<QDropEvent&>(event);
        drag.setAccepted(target->isEnabled() && target->acceptDrops() && drag.mimeData()->hasFormat(kUriList));
        // Only the names are taken. After a move the source would delete the files.
        drag.setDropAction(Qt::CopyAction);
        if (drag.isAccepted() && event.type() == QEvent::Drop) {
            // Later, so that the source is not kept waiting while the handler asks questions.
            const TLSStringList paths = FromUriList(drag.mimeData()->data(kUriList).toStdString());
            QTimer::singleShot(0, target, [=] { Guarded("DropFiles", [&] { onDrop(UsablePaths(owner, paths)); }); });
        }
        return true;
    };
    target->setAcceptDrops(true);
    FilterEvents(target, filter);
    if (const auto* list = qobject_cast<QAbstractScrollArea*>(target))
        FilterEvents(list->viewport(), filter);
}

std::string ToUriList(const TLSStringList& paths)
{
    std::string list;
    for (const std::string& path : paths)
        list += Format("file://%s\r\n", QByteArray::fromStdString(path).toPercentEncoding("/").toStdString());
    return list;
}

TLSStringList FromUriList(std::string_view list)
{
    const std::string thisHost = "file://" + TLSTools::GetOwnNam();
    TLSStringList paths;
    for (const std::string& line : Split(list, '\n')) {
        const std::string_view uri = Trimmed(line);
        for (const std::string_view prefix : {"file://", "file://localhost", thisHost.c_str(), "file:"}) {
            const std::string_view rest = uri.starts_with(prefix) ? uri.substr(prefix.size()) : "";
            if (!rest.starts_with('/') || rest.starts_with("//"))
                continue;
            const QByteArray path = QByteArray::fromPercentEncoding(QByteArray(rest.data(), rest.size()));
            if (!path.contains('\0'))
                paths.AddString(path.toStdString());
            break;
        }
    }
    return paths;
}

} // namespace QEXPGUI
