#include "controller/safe_entry_view.h"

#include "look/controls.h"

#include <QPlainTextEdit>

namespace QEXPGUI {
namespace {

using ShownRows = std::vector<std::pair<QString, QString>>;

/// What an empty list shows, so that there is a cell to click on.
const ShownRows::value_type kPlaceholder{"1", ""};

ShownRows ShownRowsOf(const TLSSafeExtraInfo& extra)
{
    ShownRows rows;
    for (const auto& [name, value] : RowsOf(extra))
        rows.emplace_back(Qs(name), Qs(value));
    return rows.empty() ? ShownRows{kPlaceholder} : rows;
}

ShownRows ShownRowsOf(const ListView& list)
{
    ShownRows rows;
    for (const Item* row : list.TopItems())
        rows.emplace_back(row->text(0), row->text(1));
    return rows.empty() ? ShownRows{kPlaceholder} : rows;
}

Secret LineOf(const ShownRows::value_type& row)
{
    return SecretOf(row.first + '=' + row.second + '\n');
}

QString ShownNoteOf(const TLSSafeExtraInfo& extra)
{
    return Qs(FieldText(extra.szNote)).replace("\r\n", "\n").replace('\r', '\n');
}

/// Only when the user has changed it: not every stored text survives the way through a box.
template <std::size_t N>
void StoreText(char (&field)[N], const QString& shown, const QString& now)
{
    if (now == shown)
        return;
    const Secret text = SecretOf(now);
    if (text.Size() >= N)
        throw std::length_error(Format("A text is longer than its %d bytes.", N - 1));
    std::ranges::fill(field, '\0');
    CopyText(field, text.View());
}

} // namespace

std::vector<ListRow> RowsOf(const TLSSafeExtraInfo& extra)
{
    std::vector<ListRow> rows;
    for (const auto piece : std::views::split(FieldText(extra.szList), '\n')) {
        const std::string_view line(piece.begin(), piece.end());
        if (const auto equals = line.find('='); equals != line.npos)
            rows.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return rows;
}

QString NoteOf(const QPlainTextEdit& memo)
{
    return memo.document()->toRawText().replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
}

void SafeEntryView::Show(const TQEXLogonSAFE& entry) const
{
    edtBenutzername->setText(Qs(FieldText(entry.account.szUserName)));
    edtPassword->setText(Qs(FieldText(entry.account.szPassword)));
    edtExecute->setText(Qs(FieldText(entry.status.szExecute)));
    memoSafe->setPlainText(ShownNoteOf(entry.extra));
    lvCred->Clear();
    for (const auto& [name, value] : ShownRowsOf(entry.extra))
        AddRow(name, value);
}

void SafeEntryView::Clear() const
{
    for (QLineEdit* box : {edtBenutzername, edtPassword, edtExecute}) {
        const QValidator* limit = box->validator();
        WipeEdit(box);
        box->setText({});
        box->setValidator(limit);
    }
    memoSafe->setPlainText({});
    lvCred->Clear();
}

int SafeEntryView::Store(TQEXLogonSAFE& entry) const
{
    if (edtBenutzername->text() != Qs(FieldText(entry.account.szUserName)))
        CopyText(entry.status.szUserAlias, Utf8(edtBenutzername->text()));
    StoreText(entry.account.szUserName, Qs(FieldText(entry.account.szUserName)), edtBenutzername->text());
    StoreText(entry.account.szPassword, Qs(FieldText(entry.account.szPassword)), edtPassword->text());
    StoreText(entry.status.szExecute, Qs(FieldText(entry.status.szExecute)), edtExecute->text());
    StoreText(entry.extra.szNote, ShownNoteOf(entry.extra), NoteOf(*memoSafe));

    ShownRows rows = ShownRowsOf(*lvCred);
    if (rows == ShownRowsOf(entry.extra))
        return 0;
    if (rows == ShownRows{kPlaceholder})
        rows.clear();
    Secret list;
    auto row = rows.begin();
    for (; row != rows.end() && list.Size() + LineOf(*row).Size() <= kListCapacity; ++row)
        list.Append(LineOf(*row).View());
    std::ranges::fill(entry.extra.szList, '\0');
    CopyText(entry.extra.szList, list.View());
    return static_cast<int>(rows.end() - row);
}

Item& SafeEntryView::AddRow(const QString& name, const QString& value) const
{
    const QSignalBlocker quiet(lvCred);
    Item& row = lvCred->Add({});
    row.setText(0, name);
    row.setText(1, value);
    row.setFlags(row.flags() | Qt::ItemIsEditable);
    return row;
}

std::size_t SafeEntryView::ListSize() const
{
    std::size_t size = 0;
    for (const auto& row : ShownRowsOf(*lvCred))
        size += LineOf(row).Size();
    return size;
}

} // namespace QEXPGUI
