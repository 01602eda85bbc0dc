#include "suite/xml.h"

#include "suite/texts/common.h"
#include "xml_depth.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace suite {
namespace {

constexpr std::size_t kLargestDocument = 64 << 20;

bool IsElementName(std::string_view name)
{
    const auto fits = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; };
    return !name.empty() && std::ranges::all_of(name, fits) && (std::isalpha(name.front()) || name.front() == '_');
}

} // namespace

struct TXmlAPI::Document : pugi::xml_document {};

TXmlAPI::TXmlAPI(TLSOwner* owner) : m_owner(owner), m_document(std::make_unique<Document>()) {}

TXmlAPI::~TXmlAPI() = default;

bool TXmlAPI::New(std::string_view root)
{
    if (!IsElementName(root))
        return Fail(m_owner, Format(XLS_ERR_NOT_AN_XML_NAME, root));
    m_document->reset();
    return !m_document->append_child(std::string(root).c_str()).empty();
}

bool TXmlAPI::Init(const fs::path& file)
{
    const auto text = TLSFile::ReadFile(m_owner, file, kLargestDocument);
    return text && (InitFromText(text->View()) || AddDefError(m_owner, file.native()));
}

bool TXmlAPI::InitFromText(std::string_view text)
{
    const pugi::xml_parse_result result = m_document->load_buffer(text.data(), text.size());
    if (result && !runtime::IsNestedTooDeeply(*m_document))
        return true;
    m_document->reset(); // The parser keeps what it had read up to the fault.
    return Fail(m_owner, Format(XLS_ERR_XML_DAMAGED, result ? XLS_TXT_NESTED_TOO_DEEPLY : result.description()));
}

std::optional<std::string> TXmlAPI::GPPS(std::string_view path) const
{
    pugi::xml_node element = *m_document;
    for (const std::string& name : Split(path, '.'))
        element = element.child(name.c_str());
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
        const pugi::xml_node existing = element.child(name.c_str());
        element = existing ? existing : element.append_child(name.c_str());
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
