#pragma once

#include "platform/qt_text.h"
#include "suite/filesystem.h"
#include "suite/owner.h"

class QTextDocument;

// As much of the Rich Text Format as the suite uses: paragraphs, tabs, any character, bold, italic, underline and
// fonts of fixed width.

namespace QEXPGUI {

/// Fills the document with `text`. A whole RTF group in it is read as such, and all else stays as it is: a file name
/// that only looks like the start of one cannot hide the rest of a message.
void ReadRichText(std::string_view text, QTextDocument& document);
/// The same without the formatting.
std::string PlainTextOf(std::string_view text);

/// An RTF document of this plain text, which may hold passwords.
Secret ToRichText(std::string_view text);
/// An RTF group that shows the text in a fixed-width font, where l, I and | do not look alike: for a password that is
/// put into a message.
Secret FixedWidthRichText(std::string_view text);
/// Writes that document, whole or not at all, for its owner's eyes only.
bool SaveAsRichText(TLSOwner* owner, const fs::path& path, std::string_view text);

} // namespace QEXPGUI
