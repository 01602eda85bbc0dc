/*
 * Offers a list of entries and keeps the one that the user or an expired countdown picks. The
 * constructor fills and preselects the list, then a timer that runs while the form is shown calls
 * Tick once a second. The countdown's state is the visibility of its label: hiding the label stops
 * the counting, though Tick still watches the caller's cancel flag. Accept is the one place that
 * sets the selection, so closing in another way leaves it empty.
 */
#include "common_dialogs/list_dialog.h"

#include "look/column_sorter.h"
#include "suite/files.h"
#include "suite/messages.h"
#include "suite/programs.h"
#include "suite/texts/common_dialogs.h"

namespace QEXPGUI {
namespace {

const char* Or(const char* given, const char* standard)
{
    return TextOf(given).empty() ? standard : given;
}

} // namespace

GUIDlgListview::GUIDlgListview(TLSOwner* pLSOwner, const Request& request)
    : Form(pLSOwner,
           {.className = "GUIDlgListview", .icon = "view-list-details", .mainWindow = true, .logonScreen = true}),
      m_pbCancel(request.pbCancel), m_secondsLeft(request.timeOut),
      btnOk(NewButton("btnOk", Or(request.pOkCaption, XLS_BTN_OK), "dialog-ok"))
{
    QPushButton* btnCancel = NewButton("btnCancel", Or(request.pCancelCaption, XLS_BTN_CANCEL), "dialog-cancel");
    SetTitle(TitleWithRights({}));
    pnlInfoHeader->SetInfo(TextOf(request.pAltInfo));
    SetContent(Column({lvInfo}), Row({chkbShowNext, Stretch, lblTimer, btnOk, btnCancel}));
    SetStartSize(72, 22);
    chkbShowNext->setChecked(true);
    chkbShowNext->setEnabled(request.mayRemember);

    lvInfo->SetColumns({{Or(request.pListViewCaption, XLS_TXT_SEL)}});
    lvInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    SortOnColumnClick(*lvInfo);
    Fill(request);
    ShowCountDown();

    // Set after Fill, whose preselection would otherwise count as the user's choice and stop the
    // countdown at once.
    lvInfo->onSelect = [this] {
        btnOk->setEnabled(lvInfo->SelectedItem());
        StopCountDown();
    };
    lvInfo->onActivate = [this](Item& item) { Activate(*item.Tag<std::string>()); };
    connect(lvInfo, &QAbstractItemView::pressed, [this] { StopCountDown(); });
    OnClick(btnOk, [this] { Accept(); });
    OnClick(btnCancel, [this] { Close(); });
}

void GUIDlgListview::Fill(const Request& request)
{
    std::vector<std::unique_ptr<Item>> items;
    for (const tag_TLSLngFil& entry : request.entries) {
        const std::string_view text = FieldText(entry.szText);
        items.emplace_back(std::make_unique<Item>(ItemTexts{text}))->SetTag(std::string(text));
    }
    lvInfo->Add(std::move(items));
    lvInfo->resizeColumnToContents(0);

    // Entries may be paths, of which two can differ in case alone.
    const QString wanted = Qs(request.preselected);
    Item* preselected = lvInfo->Find([&](const Item& item) { return item.text(0) == wanted; });
    if (!preselected)
        preselected =
            lvInfo->Find([&](const Item& item) { return !item.text(0).compare(wanted, Qt::CaseInsensitive); });
    // The exact spelling wins over one that differs in case, and the first entry stands in when
    // neither is found.
    lvInfo->Select(preselected ? preselected : lvInfo->At(0));
    lvInfo->setFocus();
    // Needed here because onSelect, which keeps the button up to date later on, is not connected
    // yet during the first fill.
    btnOk->setEnabled(lvInfo->SelectedItem());
}

void GUIDlgListview::Tick()
{
    const bool counting = !lblTimer->isHidden();
    // The caller's flag closes the form even after the countdown has been stopped; the owner's
    // global abort does so just while it is counting.
    if ((m_pbCancel && std::atomic_ref(*m_pbCancel).load()) || (counting && m_pLSOwner->bGlobalAbort)) {
        Close();
    } else if (counting) {
        // Cannot wrap below zero, because ShowCountDown hides the label at 0 and counting is then
        // false. With an empty list the form stays open at 0.
        --m_secondsLeft;
        ShowCountDown();
        if (m_secondsLeft == 0 && lvInfo->Count() > 0)
            Accept();
    }
}

void GUIDlgListview::ShowCountDown()
{
    // 125 seconds read 02:05.
    lblTimer->setText(Qs(Format("%2.2d:%2.2d", m_secondsLeft / 60, m_secondsLeft % 60)));
    if (m_secondsLeft == 0)
        StopCountDown();
}

void GUIDlgListview::StopCountDown()
{
    lblTimer->hide();
}

void GUIDlgListview::Activate(const std::string& entry)
{
    StopCountDown();
    const fs::path path(entry);
    // An absolute path that exists is opened for a look and the form stays open; other entries are
    // accepted as the choice.
    if (!path.is_absolute() || !(TLSFile::DirExist(path) || TLSFile::FileExists(path)))
        return Accept();
    const fs::path folder = TLSFile::DirExist(path) ? path : path.parent_path();
    TLSError::StdErrorMsg(m_pLSOwner, TShellAPI::ShellCmd(m_pLSOwner, folder.native()), XLS_ERR_OPEN_LINK);
}

void GUIDlgListview::Accept()
{
    // An entry that fills its record has no terminator, and so does not fit the caller's buffer.
    if (const auto* entry = lvInfo->Selected<std::string>(); entry && entry->size() < kPathSize)
        m_selection = *entry;
    Close();
}

} // namespace QEXPGUI
