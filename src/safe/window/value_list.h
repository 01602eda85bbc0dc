#pragma once

#include "platform/item_view.h"

#include <QPointer>

class QLineEdit;

namespace QEXPGUI {

class SafeEntryView;

/// An entry's list of named values, edited cell by cell.
class ValueList : public ListView {
public:
    explicit ValueList(const SafeEntryView& entry);

    void SetReadOnly(bool readOnly);
    /// Takes over what an open cell editor holds.
    void FinishEditing();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class CellEditor;

    void BeginEditListItem(Item* row, int column);
    /// Selects the next row, which after the last is a new one. Null when the list is full.
    Item* MoveDown();
    void RemoveSelectedRow();

    const SafeEntryView& m_entry;
    QPointer<QLineEdit> textBoxtabLV;
    int m_iSubIndex = 0;
    bool m_readOnly = false;
};

} // namespace QEXPGUI
