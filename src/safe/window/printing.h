#pragma once

#include "suite/owner.h"

#include <QString>

class QPagedPaintDevice;

namespace QEXPGUI {

/// Draws plain text page by page. A line that is too long for the page goes on in the next.
bool PrintPages(QPagedPaintDevice& device, const QString& text);

/// One job on the default printer, without a dialog.
bool PrintText(TLSOwner* owner, const QString& text);

} // namespace QEXPGUI
