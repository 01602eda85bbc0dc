#pragma once

#include <pugixml.hpp>

namespace runtime {

/// Far deeper than any of the suite's files. Removing such elements would overflow the stack, and their indentation
/// would turn a small file into gigabytes when it is saved.
inline bool IsNestedTooDeeply(pugi::xml_node document)
{
    struct Walker : pugi::xml_tree_walker {
        bool for_each(pugi::xml_node&) override { return depth() < 32; }
    } walker;
    return !document.traverse(walker);
}

} // namespace runtime
