#include "suite/xml.h"

#include "suite/texts/common.h"
#include "xml_depth.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <unordered_map>

namespace suite {
namespace {

constexpr std::size_t kLargestDocument = 64 << 20;
constexpr std::ptrdiff_t kMostTags = 4'000'000;

bool IsElementName(std::string_view name)
{
    const auto fits = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; };
    return !name.empty() && std::ranges::all_of(name, fits) && (std::isalpha(name.front()) || name.front() == '_');
}

} // namespace

struct TXmlAPI::Document : pugi::xml_document {
    /// The first child of each name, for every element that has been looked into. Without it each value of a long
    /// list would be searched for among all the others, and reading the list would take the square of its length.
    using Children = std::unordered_map<std::string_view, pugi::xml_node>;
    std::unordered_map<const void*, Children> index;

    Children& ChildrenOf(pugi::xml_node parent)
    {
        const auto [found, added] = index.try_emplace(parent.internal_object());
        if (added)
            for (const pugi::xml_node child : parent.children())
                if (child.type() == pugi::node_element)
                    found->second.try_emplace(child.name(), child);
        return found->second;
    }

    pugi::xml_node Child(pugi::xml_node parent, const std::string& name)
    {
        const Children& named = ChildrenOf(parent);
        const auto found = named.find(name);
        return found == named.end() ? pugi::xml_node() : found->second;
    }

    pugi::xml_node AddChild(pugi::xml_node parent, const std::string& name)
    {
        const pugi::xml_node child = parent.append_child(name.c_str());
        ChildrenOf(parent).try_emplace(child.name(), child);
        return child;
    }

    void Clear()
    {
        index.clear();
        reset();
    }
};

TXmlAPI::TXmlAPI(TLSOwner* owner) : m_owner(owner), m_document(std::make_unique<Document>()) {}

TXmlAPI::~TXmlAPI() = default;

bool TXmlAPI::New(std::string_view root)
{
    if (!IsElementName(root))
        return Fail(m_owner, Format(XLS_ERR_NOT_AN_XML_NAME, root));
    m_document->Clear();
    return !m_document->AddChild(*m_document, std::string(root)).empty();
}

bool TXmlAPI::Init(const fs::path& file)
{
    const auto text = TLSFile::ReadFile(m_owner, file, kLargestDocument);
    return text && (InitFromText(text->View()) || AddDefError(m_owner, file.native()));
}

bool TXmlAPI::InitFromText(std::string_view text)
{
    // Each element costs the parser far more memory than its few bytes in the file: a file of nothing but "<a/>"
    // would take twenty times its size. No document of the suite comes near this many tags.
    if (std::ranges::count(text, '<') > kMostTags)
        return Fail(m_owner, Format(XLS_ERR_XML_DAMAGED, XLS_TXT_TOO_MANY_ELEMENTS));

    // A value of blanks alone is a value. The doctype is read only to be refused: no document of ours has one, and
    // its entities would make the reader's work grow beyond the file's size.
    constexpr unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype;
    m_document->Clear();
    const pugi::xml_parse_result result = m_document->load_buffer(text.data(), text.size(), options);
    const bool hasDoctype = result && std::ranges::any_of(m_document->children(), [](const pugi::xml_node& node) {
                                return node.type() == pugi::node_doctype;
                            });
    if (result && !hasDoctype && !runtime::IsNestedTooDeeply(*m_document))
        return true;
    m_document->Clear(); // The parser keeps what it had read up to the fault.
    const char* why = !result ? result.description() : hasDoctype ? XLS_TXT_HAS_DOCTYPE : XLS_TXT_NESTED_TOO_DEEPLY;
    return Fail(m_owner, Format(XLS_ERR_XML_DAMAGED, why));
}

std::optional<std::string> TXmlAPI::GPPS(std::string_view path) const
{
    pugi::xml_node element = *m_document;
    for (const std::string& name : Split(path, '.'))
        element = element ? m_document->Child(element, name) : element;
    if (element.type() != pugi::node_element || (element.text().empty() && element.first_child()))
        return std::nullopt;
    return element.text().get();
}

bool TXmlAPI::PPPS(std::string_view path, std::string_view text)
{
    const std::vector<std::string> names = Split(path, '.');
    if (names.empty() || !std::ranges::all_of(names, IsElementName) ||
        names.front() != m_document->document_element().name())
        return Fail(m_owner, Format(XLS_ERR_NOT_AN_XML_PATH, path));

    pugi::xml_node element = *m_document;
    for (const std::string& name : names) {
        const pugi::xml_node existing = m_document->Child(element, name);
        element = existing ? existing : m_document->AddChild(element, name);
    }
    return element.text().set(std::string(text).c_str());
}

std::string TXmlAPI::ToText() const
{
    std::ostringstream text;
    m_document->save(text, "  ");
    return std::move(text).str();
}

bool TXmlAPI::Write(const fs::path& file) const
{
    return TLSFile::WriteFile(m_owner, file, ToText());
}

} // namespace suite
