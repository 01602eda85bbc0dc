#pragma once

#include "platform/qt_text.h"

namespace QEXPGUI {

/// How the desktop names and draws a kind of file.
struct FileType {
    QString name;
    QIcon icon;
};

// Both are for the widget thread. They never open the file, and are cheap enough to ask for every row of a long list.

/// By the name's extension.
const FileType& FileTypeOf(std::string_view fileName);
const FileType& FolderType();

} // namespace QEXPGUI
