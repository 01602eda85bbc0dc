#pragma once

#include "suite/files.h"

namespace suite {

/// An XML document whose values are addressed by dotted paths, from the root element down: "root.group.value".
/// An element may have both a text and children.
class TXmlAPI {
public:
    explicit TXmlAPI(TLSOwner* owner);
    ~TXmlAPI();

    /// Starts an empty document.
    bool New(std::string_view root);
    /// Loads a file. One that is not well-formed, such as a truncated one, is refused.
    bool Init(const fs::path& file);
    bool InitFromText(std::string_view text);

    /// The element's own text, without that of its children. Empty for an absent path and for a mere parent.
    std::optional<std::string> GPPS(std::string_view path) const;
    /// Sets the element's text, and makes the elements on the way. Fails for a path that is not made of XML names
    /// or starts at another root.
    bool PPPS(std::string_view path, std::string_view text);

    std::string ToText() const;
    /// Writes an AtomicFile.
    bool Write(const fs::path& file) const;

private:
    struct Document;

    TLSOwner* m_owner;
    std::unique_ptr<Document> m_document;
};

/// Any text in a form that fits into an element's name, after a first letter.
inline std::string TxtToINI(std::string_view text)
{
    return ToHex(text);
}

inline std::optional<std::string> INIToTxt(std::string_view text)
{
    return FromHex(text);
}

} // namespace suite
