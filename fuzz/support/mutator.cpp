// Nearly every blind change makes XML ill-formed, and then only the parser is tried. So every other change is made
// to the document's elements instead, and to the bytes that its hexadecimal texts stand for.

#include "target.h"

#include <pugixml.hpp>

#include <random>
#include <sstream>

extern "C" std::size_t LLVMFuzzerMutate(char* data, std::size_t size, std::size_t maxSize);

namespace fuzz {
namespace {

std::string Mutated(std::string bytes, std::size_t growth)
{
    const std::size_t size = bytes.size();
    bytes.resize(size + growth);
    bytes.resize(LLVMFuzzerMutate(bytes.data(), size, bytes.size()));
    return bytes;
}

std::string MutatedText(std::string_view text)
{
    constexpr std::size_t shortestRecord = 16;
    auto record = FromHex(text);
    if (!record || record->size() < shortestRecord)
        return Mutated(std::string(text), 512);
    // A record of another size is refused at once.
    std::string changed = Mutated(*record, 0);
    changed.resize(record->size());
    return ToHex(changed);
}

void MutateElement(pugi::xml_document& document, std::minstd_rand& random)
{
    const pugi::xpath_node_set elements = document.select_nodes("//*");
    const auto any = [&] { return elements[random() % elements.size()].node(); };
    pugi::xml_node element = any();
    const std::vector attributes(element.attributes_begin(), element.attributes_end());
    switch (random() % 8) {
    case 0:
        element.parent().remove_child(element);
        break;
    case 1:
        element.parent().append_copy(element);
        break;
    case 2:
        any().append_copy(element);
        break;
    default:
        if (attributes.empty()) {
            element.text().set(MutatedText(element.text().get()).c_str());
        } else {
            pugi::xml_attribute attribute = attributes[random() % attributes.size()];
            attribute.set_value(MutatedText(attribute.value()).c_str());
        }
    }
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(char* data, std::size_t size, std::size_t maxSize, unsigned seed)
{
    std::minstd_rand random(seed);
    const std::string_view input(data, size), text = SplitAtZero(input).first;
    pugi::xml_document document;
    if (random() % 2 || !document.load_buffer(text.data(), text.size()))
        return LLVMFuzzerMutate(data, size, maxSize);

    MutateElement(document, random);
    std::ostringstream changed;
    document.print(changed, "", pugi::format_raw);
    changed << input.substr(text.size());
    return changed.view().copy(data, maxSize);
}

} // namespace fuzz
