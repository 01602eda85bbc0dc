#include "platform/item_view.h"

#include "platform/widget_thread.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace QEXPGUI {
namespace {

constexpr int kSortKeyRole = Qt::UserRole;

std::vector<Item*> ChildrenOf(const QTreeWidgetItem& parent)
{
    std::vector<Item*> children(parent.childCount());
    for (int index = 0; Item * &child : children)
        child = static_cast<Item*>(parent.child(index++));
    return children;
}

void Collect(const QTreeWidgetItem& parent, std::vector<Item*>& items)
{
    for (Item* child : ChildrenOf(parent)) {
        items.push_back(child);
        Collect(*child, items);
    }
}

/// Gives rows some air, and aligns each column like its header.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(QTreeWidget* view) : QStyledItemDelegate(view), m_view(view) {}

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_view->headerItem()->textAlignment(index.column()) & Qt::AlignRight) {
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
            option->text += QChar::Nbsp; // Keeps it clear of the next column's text.
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index).expandedTo({0, option.fontMetrics.height() * 4 / 3});
    }

private:
    QTreeWidget* m_view;
};

template <class Handler, class... Arguments>
void Call(const Handler& handler, Arguments&&... arguments)
{
    if (handler)
        Guarded("QEXPGUI::ItemView", [&] { handler(arguments...); });
}

} // namespace

QString OnOneLine(std::string_view text)
{
    constexpr char16_t controlPictures = 0x2400;
    QString line = Qs(text);
    if (HasControlCharacter(text))
        for (QChar& c : line)
            if (c < u' ')
                c = QChar(controlPictures + c.unicode());
    return line;
}

Item::Item(ItemTexts texts, std::string_view icon)
{
    for (int column = 0; const std::string_view text : texts)
        setText(column++, OnOneLine(text));
    if (!icon.empty())
        SetIcon(icon);
}

Item& Item::SetText(int column, std::string_view text)
{
    const QSignalBlocker quiet(treeWidget());
    setText(column, OnOneLine(text));
    return *this;
}

Item& Item::SetIcon(std::string_view name)
{
    const QSignalBlocker quiet(treeWidget());
    setIcon(0, Icon(name));
    return *this;
}

Item& Item::SetSortKey(int column, std::int64_t key)
{
    const QSignalBlocker quiet(treeWidget());
    setData(column, kSortKeyRole, qlonglong{key});
    return *this;
}

std::optional<std::int64_t> Item::SortKey(int column) const
{
    const QVariant key = data(column, kSortKeyRole);
    return key.isValid() ? std::optional(key.toLongLong()) : std::nullopt;
}

Item& Item::SetChecked(bool checked)
{
    const QSignalBlocker quiet(treeWidget());
    setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    return *this;
}

Item& Item::Add(ItemTexts texts, std::string_view icon)
{
    auto* item = new Item(texts, icon);
    addChild(item);
    return *item;
}

std::vector<Item*> Item::Children() const
{
    return ChildrenOf(*this);
}

void Item::ClearChildren()
{
    const QSignalBlocker quiet(treeWidget());
    qDeleteAll(takeChildren());
}

ItemView::ItemView(const char* name, std::string_view accessibleName)
{
    setObjectName(name);
    setAccessibleName(Qs(WithoutMnemonic(accessibleName)));
    setItemDelegate(new CellDelegate(this));
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setHeaderHidden(true);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);

    connect(this, &QTreeWidget::itemSelectionChanged, [this] { Call(onSelect); });
    connect(this, &QTreeWidget::itemChanged, [this](auto* item) { Call(onCheck, *static_cast<Item*>(item)); });
    connect(this, &QTreeWidget::itemDoubleClicked, [this](auto* item) { Call(onActivate, *static_cast<Item*>(item)); });
    connect(this, &QTreeWidget::itemExpanded, [this](auto* item) { Call(onExpand, *static_cast<Item*>(item)); });
    connect(header(), &QHeaderView::sectionClicked, [this](int column) { Call(onColumnClick, column); });
}

void ItemView::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && onActivate && state() != EditingState && SelectedItem())
        Call(onActivate, *SelectedItem());
    else
        QTreeWidget::keyPressEvent(event);
}

void ItemView::SetColumns(std::initializer_list<ColumnHeader> columns)
{
    const QSignalBlocker quiet(this);
    setColumnCount(static_cast<int>(columns.size()));
    setHeaderHidden(false);
    for (int index = 0; const auto& [title, width, alignRight] : columns) {
        // Many titles are those of the fields beside which the same values are edited, with their colon.
        const std::string caption = WithoutMnemonic(title);
        std::string_view heading = Trimmed(caption);
        if (heading.ends_with(':'))
            heading = Trimmed(heading.substr(0, heading.size() - 1));
        headerItem()->setText(index, Qs(heading) + (alignRight ? QString(QChar::Nbsp) : QString()));
        headerItem()->setTextAlignment(index, (alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        constexpr int defaultFontHeight = 15;
        if (width > 0)
            setColumnWidth(
                index, std::max(width * fontMetrics().height() / defaultFontHeight, header()->sectionSizeHint(index)));
        ++index;
    }
}

Item& ItemView::Add(ItemTexts texts, std::string_view icon)
{
    auto* item = new Item(texts, icon);
    addTopLevelItem(item);
    return *item;
}

void ItemView::Add(std::vector<std::unique_ptr<Item>> items)
{
    QList<QTreeWidgetItem*> released;
    released.reserve(std::ssize(items));
    for (auto& item : items)
        released.append(item.release());
    addTopLevelItems(released);
}

void ItemView::Remove(Item& item)
{
    const QSignalBlocker quiet(this);
    const bool wasSelected = item.isSelected();
    delete &item;
    if (wasSelected && selectionMode() == SingleSelection)
        clearSelection(); // Qt would move the selection on, unseen by `onSelect`.
}

void ItemView::RemoveIf(const std::function<bool(const Item&)>& doomed)
{
    std::vector<std::unique_ptr<Item>> removed;
    QSet<const QTreeWidgetItem*> marked;
    for (const Item* item : TopItems())
        if (doomed(*item))
            marked.insert(item);
    Rearrange([&](QList<QTreeWidgetItem*>& items) {
        items.removeIf([&](QTreeWidgetItem* item) {
            return marked.contains(item) && removed.emplace_back(static_cast<Item*>(item));
        });
    });
}

void ItemView::Clear()
{
    const QSignalBlocker quiet(this);
    clear();
}

void ItemView::Sort(const std::function<bool(const Item&, const Item&)>& less)
{
    Rearrange([&](QList<QTreeWidgetItem*>& items) {
        std::stable_sort(items.begin(), items.end(),
                         [&](auto* a, auto* b) { return less(*static_cast<Item*>(a), *static_cast<Item*>(b)); });
    });
}

void ItemView::Rearrange(const std::function<void(QList<QTreeWidgetItem*>&)>& change)
{
    const QSignalBlocker quiet(this);
    const QList<QTreeWidgetItem*> selectedList = selectedItems();
    const QSet<QTreeWidgetItem*> selected(selectedList.begin(), selectedList.end());
    selectionModel()->clear();

    QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();
    change(items);
    addTopLevelItems(items);

    QItemSelection selection;
    for (int row = 0; row < items.size(); ++row) {
        const int first = row;
        while (row < items.size() && selected.contains(items[row]))
            ++row;
        if (row > first)
            selection.select(model()->index(first, 0), model()->index(row - 1, columnCount() - 1));
    }
    selectionModel()->select(selection, QItemSelectionModel::Select);
}

std::vector<Item*> ItemView::TopItems() const
{
    return ChildrenOf(*invisibleRootItem());
}

std::vector<Item*> ItemView::AllItems() const
{
    std::vector<Item*> items;
    Collect(*invisibleRootItem(), items);
    return items;
}

Item* ItemView::Find(const std::function<bool(const Item&)>& matches) const
{
    for (Item* item : AllItems())
        if (matches(*item))
            return item;
    return nullptr;
}

std::vector<Item*> ItemView::SelectedItems() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.size() <= 1)
        return std::vector(selected.size(), static_cast<Item*>(selected.value(0)));
    std::vector<Item*> items = AllItems();
    std::erase_if(items, [](const Item* item) { return !item->isSelected(); });
    return items;
}

Item* ItemView::SelectedItem() const
{
    const std::vector<Item*> items = SelectedItems();
    return items.empty() ? nullptr : items.front();
}

void ItemView::Select(Item* item)
{
    if (!item)
        return selectionModel()->clear();
    scrollToItem(item);
    setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

ListView::ListView(const char* name, std::string_view accessibleName, std::initializer_list<ColumnHeader> columns)
    : ItemView(name, accessibleName)
{
    setRootIsDecorated(false);
    if (columns.size() > 0)
        SetColumns(columns);
}

TreeView::TreeView(const char* name, std::string_view accessibleName) : ItemView(name, accessibleName) {}

} // namespace QEXPGUI
