// Qt's printing brings the print system's libraries with it. As a module, it is loaded only by those who print.

#include <QPrinter>
#include <QPrinterInfo>

/// The caller deletes it. Null when there is no default printer: Qt would then print into a file.
extern "C" __attribute__((visibility("default"))) QPagedPaintDevice* NewDefaultPrinter()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    return printer.isNull() ? nullptr : new QPrinter(printer, QPrinter::HighResolution);
}
