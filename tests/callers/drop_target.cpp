// Stands for a file manager: fills the screen, takes one drop, prints the list that it was given and ends.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <cstdio>

namespace {

class Target : public QWidget {
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }

    void dropEvent(QDropEvent* event) override
    {
        std::fputs(event->mimeData()->data("text/uri-list").constData(), stdout);
        event->acceptProposedAction();
        QApplication::exit();
    }
};

} // namespace

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    Target target;
    target.setWindowTitle("Drop target");
    target.setAcceptDrops(true);
    target.showMaximized();
    return QApplication::exec();
}
