#pragma once

#include "controller/option_records.h"
#include "platform/item_view.h"
#include "suite/registry.h"

namespace QEXPGUI {

struct OptionNode {
    std::string label;
    std::uint64_t attribute;
    /// Empty for a node that the page reads and writes itself.
    std::optional<Option> option;
    bool shown = true;
    /// Why this system can make no use of the option; empty where it can. Such a node is shown off and disabled,
    /// with the reason as its tool tip, and its value is left as it is stored.
    std::string_view unavailable = {};
};

struct OptionGroup {
    std::string_view label;
    std::uint64_t attribute;
    std::string_view icon;
    bool shown;
    std::vector<OptionNode> nodes;
};

using OptionTable = std::vector<OptionGroup>;

/// Boolean settings as groups of check marks. Nodes are named by their attribute; `Record` is their tag.
template <class Record>
class OptionTree : public TreeView {
public:
    OptionTree(const char* name, std::string_view accessibleName, TLSOwner* owner);

    /// Asked after a click on an option of the computer's; false takes the click back. A user's own options need
    /// no rights beyond the user's.
    std::function<bool()> mayToggle;
    std::function<void(std::uint64_t attribute)> onToggle;

    /// Builds the tree anew from the registry.
    void Load(const OptionTable& table);
    /// Writes the options that the user has changed, except those of the groups in `skippedGroups`.
    bool Save(std::uint64_t skippedGroups = 0);

    /// Null for a node that is not shown.
    Item* Node(std::uint64_t attribute) const;
    bool IsOn(std::uint64_t attribute) const;
    void Set(std::uint64_t attribute, bool on);

private:
    struct Binding {
        std::uint64_t group;
        const Record* record;
        Option option;
        bool stored;
    };

    static Record& Attach(Item& item, std::uint64_t attribute);
    void Toggle(Item& item);

    TLSOwner* m_owner;
    std::vector<Binding> m_bindings;
    /// A click on the check mark is also a click on its row, and must count once.
    bool m_toggledSincePress = false;
};

} // namespace QEXPGUI
