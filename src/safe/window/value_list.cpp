/*
 * Edits an entry's named values in place, in a two-column list steered by mouse and keyboard.
 * Clicks and keys lead to BeginEditListItem, which closes an open editor and respects the
 * read-only state. CellEditor then creates the text box, with a validator that keeps the whole
 * list within SafeEntryView's capacity. Rows are added through the entry, so its size count and
 * the list have to describe the same rows.
 */
#include "safe/window/value_list.h"

#include "controller/safe_entry_view.h"
#include "look/column_sorter.h"
#include "look/controls.h"
#include "suite/texts/safe.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QValidator>

namespace QEXPGUI {
namespace {

constexpr int kName = 0, kValue = 1;

/// Takes only what can be stored, and read back as it was typed.
class CellValidator : public QValidator {
public:
    CellValidator(QLineEdit* box, bool isName, std::size_t room)
        : QValidator(box), m_box(box), m_isName(isName), m_room(room)
    {
    }

    State validate(QString& text, int&) const override
    {
        // The list keeps each row as "name=value", so the first "=" ends the name. A refused sign says so.
        if (m_isName && text.contains('=')) {
            QToolTip::showText(m_box->mapToGlobal(QPoint(0, m_box->height())), Qs(XLS_INFO_LIST_NAME_EQUALS), m_box);
            return Invalid;
        }
        // Size is measured on the converted text, not in QString characters, so that it compares
        // with the capacity.
        return !text.contains('\n') && SecretOf(text).Size() <= m_room ? Acceptable : Invalid;
    }

private:
    QLineEdit* m_box;
    bool m_isName;
    std::size_t m_room;
};

} // namespace

// Supplies the text box for a cell and remembers it in the list, so that FinishEditing can reach
// it.
class ValueList::CellEditor : public QStyledItemDelegate {
public:
    explicit CellEditor(ValueList& list) : QStyledItemDelegate(&list), m_list(list) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& cell) const override
    {
        const std::size_t used = m_list.m_entry.ListSize();
        // The subtraction is unsigned; the minimum keeps an overfull list at 0 free instead of a
        // huge number.
        const std::size_t free = SafeEntryView::kListCapacity - std::min(used, SafeEntryView::kListCapacity);
        auto* box = New<QLineEdit>("textBoxtabLV", parent);
        // The cell's present text is already counted as used, so its size is given back: with 10
        // free and 5 in the cell, up to 15 fit.
        box->setValidator(
            new CellValidator(box, cell.column() == kName, free + SecretOf(cell.data().toString()).Size()));
        return m_list.textBoxtabLV = box;
    }

private:
    ValueList& m_list;
};

ValueList::ValueList(const SafeEntryView& entry)
    : ListView("lvCred", XLS_BTN_LIST, {{XLS_TXT_NUMBER, 120}, {XLS_TXT_FP_INHALT}}), m_entry(entry)
{
    setItemDelegate(new CellEditor(*this));
    // Qt opens no editor by itself, which leaves BeginEditListItem as the one place that checks
    // for read-only.
    setEditTriggers(NoEditTriggers);
    setAlternatingRowColors(true);
    SortOnColumnClick(*this, {ListViewItemComparer::Kind::Number});
    // A single click edits the value. The state check keeps the clicks of a double click on a name
    // from moving the editor back to the value.
    connect(this, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* row) {
        if (state() != EditingState)
            BeginEditListItem(static_cast<Item*>(row), kValue);
    });
    connect(this, &QTreeWidget::itemDoubleClicked,
            [this](QTreeWidgetItem* row, int column) { BeginEditListItem(static_cast<Item*>(row), column); });
}

void ValueList::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    viewport()->setBackgroundRole(readOnly ? QPalette::Button : QPalette::Base);
}

void ValueList::FinishEditing()
{
    // The pointer turns null when Qt deletes the box. Committing comes first, because closing
    // alone would drop the typed text.
    if (textBoxtabLV && state() == EditingState) {
        commitData(textBoxtabLV);
        closeEditor(textBoxtabLV, QAbstractItemDelegate::NoHint);
    }
}

void ValueList::BeginEditListItem(Item* row, int column)
{
    FinishEditing();
    if (row && !m_readOnly)
        editItem(row, column);
}

Item* ValueList::MoveDown()
{
    // Without a selection the index is -1, so this picks the first row.
    Item* next = At(indexOfTopLevelItem(SelectedItem()) + 1);
    const QString name = QString::number(Count() + 1);
    // A new row is named by its number, "4" after three rows, and is added only if the name and
    // two more still fit.
    if (!next && !m_readOnly && m_entry.ListSize() + name.size() + 2 <= SafeEntryView::kListCapacity)
        next = &m_entry.AddRow(name);
    if (next)
        Select(next);
    else
        QApplication::beep();
    return next;
}

void ValueList::RemoveSelectedRow()
{
    Item* row = SelectedItem();
    if (!row || m_readOnly)
        return;
    const int index = indexOfTopLevelItem(row);
    Remove(*row);
    // The list keeps at least one row, so there is always a cell to edit.
    if (Count() == 0)
        m_entry.AddRow("1");
    // Selects the row that moved up, or the new last one: removing index 4 of five rows selects
    // index 3.
    Select(At(std::min(index, Count() - 1)));
}

void ValueList::keyPressEvent(QKeyEvent* event)
{
    if (state() == EditingState)
        return; // The cell editor hands on the keys that close it.
    const int row = indexOfTopLevelItem(SelectedItem());
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A null row from MoveDown opens no editor, so at the end of a full or read-only list only
        // the beep remains.
        return BeginEditListItem(MoveDown(), m_iSubIndex);
    case Qt::Key_Down:
        MoveDown();
        return;
    case Qt::Key_Up:
        if (m_readOnly)
            break;
        // Wraps from the first row to the last, and also starts at the last when nothing is
        // selected.
        return BeginEditListItem(At(row > 0 ? row - 1 : Count() - 1), m_iSubIndex);
    case Qt::Key_Right:
        // With two columns, either arrow switches to the other one. Right only remembers it for
        // the next edit, while Left also opens the cell.
        m_iSubIndex = m_iSubIndex == kName ? kValue : kName;
        return;
    case Qt::Key_Left:
        m_iSubIndex = m_iSubIndex == kName ? kValue : kName;
        [[fallthrough]];
    case Qt::Key_F2:
        return BeginEditListItem(SelectedItem(), m_iSubIndex);
    case Qt::Key_Delete:
        return RemoveSelectedRow();
    }
    ListView::keyPressEvent(event);
}

} // namespace QEXPGUI
