#include "settings/option_tree.h"

#include "platform/widget_thread.h"
#include "suite/texts/common.h"

#include <QScrollBar>

namespace QEXPGUI {

namespace {

/// At a larger scale a row may be cut, and two rows that begin alike could no longer be told apart.
void ShowWholeText(Item& item)
{
    const QSignalBlocker quiet(item.treeWidget()); // Filling the tree is no click.
    item.setToolTip(0, item.text(0));
}

} // namespace

template <class Record>
OptionTree<Record>::OptionTree(const char* name, std::string_view accessibleName, TLSOwner* owner)
    : TreeView(name, accessibleName), m_owner(owner)
{
    onCheck = [this](Item& item) { Toggle(item); };
    connect(this, &QTreeWidget::itemPressed, this, [this] { m_toggledSincePress = false; });
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (!m_toggledSincePress)
            Guarded("QEXPGUI::OptionTree", [&] { Toggle(*static_cast<Item*>(item)); });
    });
}

template <class Record>
Record& OptionTree<Record>::Attach(Item& item, std::uint64_t attribute)
{
    return *item.SetTag(Record(true, static_cast<decltype(Record::dwAttr)>(attribute), item.Text().c_str()))
                .template Tag<Record>();
}

template <class Record>
void OptionTree<Record>::Load(const OptionTable& table)
{
    const int scrolled = verticalScrollBar()->value();
    const std::string selected = SelectedItem() ? SelectedItem()->Text() : "";
    const std::uint64_t selectedAttribute = SelectedItem() ? Selected<Record>()->dwAttr : 0;
    m_bindings.clear();
    Clear();

    for (const OptionGroup& group : table) {
        if (!group.shown)
            continue;
        Item& heading = Add({WithoutMnemonic(group.label)}, group.icon);
        ShowWholeText(heading);
        Attach(heading, group.attribute);
        for (const OptionNode& node : group.nodes) {
            if (!node.shown)
                continue;
            Item& item = heading.Add({WithoutMnemonic(node.label)});
            ShowWholeText(item);
            const Record& record = Attach(item, node.attribute);
            if (!node.unavailable.empty()) {
                Set(node.attribute, false);
                const QSignalBlocker quiet(this);
                item.setDisabled(true);
                item.setToolTip(0, Qs(Format(XLS_TIP_NOT_AVAILABLE, node.unavailable)));
                continue;
            }
            const bool on = node.option && Read(m_owner, *node.option);
            Set(node.attribute, on);
            if (node.option)
                m_bindings.push_back({group.attribute, &record, *node.option, on});
        }
    }
    expandAll();
    Select(Find(
        [&](const Item& item) { return item.Tag<Record>()->dwAttr == selectedAttribute && item.Text() == selected; }));
    verticalScrollBar()->setValue(scrolled);
}

template <class Record>
bool OptionTree<Record>::Save(std::uint64_t skippedGroups)
{
    return std::ranges::all_of(m_bindings, [&](Binding& binding) {
        const bool on = binding.record->IsOn();
        if (on == binding.stored || (binding.group & skippedGroups))
            return true;
        if (!Write(m_owner, binding.option, on))
            return false;
        binding.stored = on;
        return true;
    });
}

template <class Record>
Item* OptionTree<Record>::Node(std::uint64_t attribute) const
{
    return Find([&](const Item& item) { return item.Tag<Record>()->dwAttr == attribute; });
}

template <class Record>
bool OptionTree<Record>::IsOn(std::uint64_t attribute) const
{
    const Item* item = Node(attribute);
    return item && item->Tag<Record>()->IsOn();
}

template <class Record>
void OptionTree<Record>::Set(std::uint64_t attribute, bool on)
{
    if (Item* item = Node(attribute))
        item->SetChecked(on).Tag<Record>()->iState = on ? OptionState::On : OptionState::Off;
}

template <class Record>
void OptionTree<Record>::Toggle(Item& item)
{
    m_toggledSincePress = true;
    const Record record = *item.Tag<Record>();
    if (!record.IsOption() || item.isDisabled())
        return;
    item.SetChecked(record.IsOn()); // The box has run ahead of the permission.
    const auto binding = std::ranges::find(m_bindings, item.Tag<Record>(), &Binding::record);
    const bool ofUser = binding != m_bindings.end() && binding->option.hive == Hive::User;
    if (!ofUser && mayToggle && !mayToggle())
        return;
    Set(record.dwAttr, !record.IsOn());
    if (onToggle)
        onToggle(record.dwAttr);
}

template class OptionTree<TQEXOleSettingsTV>;
template class OptionTree<TQEXTVProp>;

} // namespace QEXPGUI
