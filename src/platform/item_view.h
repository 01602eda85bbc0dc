#pragma once

#include "platform/qt_text.h"

#include <QTreeWidget>

#include <functional>

namespace QEXPGUI {

using ItemTexts = std::initializer_list<std::string_view>;

/// A line break or another control character in a name is shown as its symbol.
QString OnOneLine(std::string_view text);

/// A row of a list or a node of a tree. It owns one record of any type, its tag.
/// Nothing that is set here reaches the view's handlers: those are for what the user does.
class Item : public QTreeWidgetItem {
public:
    explicit Item(ItemTexts texts, std::string_view icon = {});

    std::string Text(int column = 0) const { return Utf8(text(column)); }
    Item& SetText(int column, std::string_view text);
    Item& SetIcon(std::string_view name);
    /// Lets a column sort by a number instead of by its text.
    Item& SetSortKey(int column, std::int64_t key);
    std::optional<std::int64_t> SortKey(int column) const;

    bool Checked() const { return checkState(0) == Qt::Checked; }
    /// Also gives the item its check box.
    Item& SetChecked(bool checked);

    template <class Record>
    Item& SetTag(Record record)
    {
        m_tag = std::make_unique<TagOf<Record>>(std::move(record));
        return *this;
    }

    /// Null when the tag is missing or of another type.
    template <class Record>
    Record* Tag() const
    {
        auto* tag = dynamic_cast<TagOf<Record>*>(m_tag.get());
        return tag ? &tag->record : nullptr;
    }

    Item& Add(ItemTexts texts, std::string_view icon = {});
    Item* Parent() const { return static_cast<Item*>(parent()); }
    std::vector<Item*> Children() const;
    void ClearChildren();

private:
    struct AnyTag {
        virtual ~AnyTag() = default;
    };

    template <class Record>
    struct TagOf : AnyTag {
        explicit TagOf(Record value) : record(std::move(value)) {}
        Record record;
    };

    std::unique_ptr<AnyTag> m_tag;
};

struct ColumnHeader {
    std::string_view title;
    int width = 0; ///< At 96 dpi and the default font; 0 leaves it to the view.
    bool alignRight = false;
};

/// What lists and trees share.
class ItemView : public QTreeWidget {
public:
    // Not called while code fills or empties the view. `Select` does call `onSelect`, as a click would.
    std::function<void()> onSelect;
    std::function<void(Item&)> onCheck;
    std::function<void(Item&)> onActivate; ///< Double click or Enter.
    std::function<void(Item&)> onExpand;
    std::function<void(int column)> onColumnClick;

    void SetColumns(std::initializer_list<ColumnHeader> columns);

    Item& Add(ItemTexts texts, std::string_view icon = {});
    /// The fast way to add many.
    void Add(std::vector<std::unique_ptr<Item>> items);
    void Remove(Item& item);
    /// Removes top-level items, in one pass.
    void RemoveIf(const std::function<bool(const Item&)>& doomed);
    void Clear();
    /// Sorts the top-level items. Equal ones keep their order, and all keep their selection.
    void Sort(const std::function<bool(const Item&, const Item&)>& less);

    int Count() const { return topLevelItemCount(); }
    Item* At(int index) const { return static_cast<Item*>(topLevelItem(index)); }
    std::vector<Item*> TopItems() const;
    /// Depth first, in display order.
    std::vector<Item*> AllItems() const;
    Item* Find(const std::function<bool(const Item&)>& matches) const;

    /// In display order.
    std::vector<Item*> SelectedItems() const;
    Item* SelectedItem() const;
    /// Makes it the only selected item and scrolls to it. Null selects nothing.
    void Select(Item* item);

    /// The tag of the first selected item.
    template <class Record>
    Record* Selected() const
    {
        const Item* item = SelectedItem();
        return item ? item->Tag<Record>() : nullptr;
    }

    /// The tags of this type, depth first.
    template <class Record>
    std::vector<Record*> Tags() const
    {
        std::vector<Record*> records;
        for (const Item* item : AllItems())
            if (Record* record = item->Tag<Record>())
                records.push_back(record);
        return records;
    }

protected:
    ItemView(const char* name, std::string_view accessibleName);

    void keyPressEvent(QKeyEvent* event) override;

private:
    void Rearrange(const std::function<void(QList<QTreeWidgetItem*>&)>& change);
};

class ListView : public ItemView {
public:
    ListView(const char* name, std::string_view accessibleName, std::initializer_list<ColumnHeader> columns = {});
};

class TreeView : public ItemView {
public:
    TreeView(const char* name, std::string_view accessibleName);
};

} // namespace QEXPGUI
