#pragma once

#include "platform/item_view.h"
#include "suite/safes.h"

class QLineEdit;
class QPlainTextEdit;

namespace QEXPGUI {

/// The name and the value of one row of an entry's list.
using ListRow = std::pair<std::string_view, std::string_view>;

/// The rows of a list text. A line is split at its first '='; one without any is no row.
std::vector<ListRow> RowsOf(const TLSSafeExtraInfo& extra);

/// The controls that show one entry of a safe.
class SafeEntryView {
public:
    /// The bytes that the rows may take together, each with its '=' and its line feed.
    static constexpr std::size_t kListCapacity = 1000;

    void Show(const TQEXLogonSAFE& entry) const;
    /// Also makes the boxes forget what they held.
    void Clear() const;
    /// Puts what the user has changed into the record. Returns how many rows did not fit.
    int Store(TQEXLogonSAFE& entry) const;

    Item& AddRow(const QString& name, const QString& value = {}) const;
    std::size_t ListSize() const;

    QLineEdit* edtBenutzername;
    QLineEdit* edtPassword;
    QLineEdit* edtExecute;
    QPlainTextEdit* memoSafe;
    ListView* lvCred;
};

/// The box's text as it is: Qt's own plain text would turn a no-break space in a password into a blank.
QString NoteOf(const QPlainTextEdit& memo);

} // namespace QEXPGUI
