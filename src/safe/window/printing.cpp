#include "safe/window/printing.h"

#include "suite/shared_library.h"
#include "suite/texts/safe.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

/// In modules/printer.cpp.
extern "C" QPagedPaintDevice* NewDefaultPrinter();

namespace QEXPGUI {
namespace {

struct PrinterModule : SharedLibrary {
    PrinterModule() : SharedLibrary(OwnModule("libQEXPPrinter.so")) {}
    QEXP_IMPORT(NewDefaultPrinter);
};

} // namespace

bool PrintPages(QPagedPaintDevice& device, const QString& text)
{
    device.setPageMargins({20, 20, 20, 20}, QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setPen(Qt::black);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    qreal top = 0;
    for (const QString& paragraph : text.split("\r\n")) {
        QTextLayout layout(paragraph, QFont("Arial", 10), &device);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(device.width());
        layout.endLayout();

        for (int index = 0; index < layout.lineCount(); ++index) {
            const QTextLine line = layout.lineAt(index);
            if (top + line.height() > device.height()) {
                if (!device.newPage())
                    return false;
                top = 0;
            }
            line.draw(&painter, {0, top});
            top += line.height();
        }
    }
    return painter.end();
}

bool PrintText(TLSOwner* owner, const QString& text)
{
    const PrinterModule* module = Load<PrinterModule>(owner);
    if (!module)
        return false;
    const std::unique_ptr<QPagedPaintDevice> printer(module->NewDefaultPrinter());
    if (!printer)
        return Fail(owner, XLS_ERR_NO_DEFAULT_PRINTER);
    return PrintPages(*printer, text) || Fail(owner, XLS_ERR_PRINTER_REFUSED_JOB);
}

} // namespace QEXPGUI
