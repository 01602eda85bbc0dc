#include "look/sso_editor.h"

#include "suite/texts/common.h"
#include "suite/texts/sso.h"

#include <QRegularExpressionValidator>

namespace QEXPGUI {
namespace {

constexpr std::pair<SendMethod, const char*> kModes[] = {
    {SendMethod::Standard, "Standard - Mode (Default)"},
    {SendMethod::PasteChecked, "CopyAndPaste (PW-Check) - Mode"},
    {SendMethod::PasteUnchecked, "CopyAndPaste (NON-PW-Check) - Mode"},
    {SendMethod::KeyboardEvents, "SendKeyboardEvent - Mode"},
};

std::string_view NameOf(const Item& row)
{
    const auto* application = row.Tag<TLSSingleSignOnINI>();
    return application ? FieldText(application->szName) : "";
}

} // namespace

SSOOptionsPanel::SSOOptionsPanel(std::string_view infix, bool offersDisabling, QWidget* captionTool)
    : edtApplication(NewEdit(Format("edt%sApplication", infix).c_str())),
      edtCaption(NewEdit(Format("edt%sCaption", infix).c_str())),
      rbExact(NewRadioButton(Format("rb%sExact", infix).c_str(), XLS_TXT_EXACT)),
      rbNonExact(NewRadioButton(Format("rb%sNonExact", infix).c_str(), XLS_TXT_NOT_EXACT)),
      rbDisabled(offersDisabling ? NewRadioButton(Format("rb%sDisabled", infix).c_str(), XLS_TXT_CHK_DONT_SEARCHWINDOW)
                                 : nullptr),
      chkSendUser(NewCheckBox(Format("chk%sSendUser", infix).c_str(), XLS_TXT_SENDUSER)),
      chkSendPass(NewCheckBox(Format("chk%sSendPass", infix).c_str(), XLS_TXT_SENDPASS)),
      chkSendOK(NewCheckBox(Format("chk%sSendOK", infix).c_str(), XLS_TXT_SENDOK)),
      chkPassword(NewCheckBox(Format("chk%sPassword", infix).c_str(), XLS_TXT_CHK_PASSFIELD)),
      edtTab(NewEdit(Format("edt%sTab", infix).c_str())),
      cmbAlgorithm(New<QComboBox>(Format("cmb%sAlgorithm", infix).c_str()))
{
    const auto label = [&](const char* name, std::string_view text, QWidget* buddy) {
        return NewLabel(Format("lbl%s%s", infix, name).c_str(), Format("%s:", text), buddy);
    };
    QBoxLayout* caption = Row({edtCaption});
    if (captionTool)
        caption->addWidget(captionTool);
    QBoxLayout* choices = Row({rbExact, rbNonExact, Stretch});
    if (rbDisabled)
        choices->insertWidget(2, rbDisabled);
    // The three choices side by side are wider than the rest: on a small screen they go one below the other.
    QWidget* search = NewFoldingRow(Format("pnl%sSearch", infix).c_str(), choices);
    setLayout(Column({Fields({{label("Application", Format("%s (%s)", XLS_TXT_APPLICATION, "ALIAS"), edtApplication),
                               edtApplication},
                              {label("Caption", XLS_TXT_WINDOWCAPTION, edtCaption), caption},
                              {label("Search", XLS_TXT_SEARCHWINDOW, rbExact), search},
                              {label("Tab", XLS_TXT_TABS, edtTab), edtTab},
                              {label("Algorithm", XLS_TXT_DEFAULT_ALGORITHM, cmbAlgorithm), cmbAlgorithm}}),
                      Row({{Column({chkSendUser, chkSendPass}), 1}, {Column({chkSendOK, chkPassword}), 1}}), Stretch}));

    for (const auto& [method, text] : kModes)
        cmbAlgorithm->addItem(text);
    LimitToBuffer(edtApplication, sizeof TLSSingleSignOnINI::szDisplayName);
    LimitToBuffer(edtCaption, sizeof TLSSingleSignOnINI::szCaption);
    edtTab->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]{0,4}"), edtTab));
    Show(nullptr);
}

void SSOOptionsPanel::Show(const TLSSingleSignOnINI* application)
{
    const TLSSingleSignOnINI defaults{.dwSendUser = 0, .dwExactCaption = 1};
    const TLSSingleSignOnINI& shown = application ? *application : defaults;
    m_shown = application ? std::optional(shown) : std::nullopt;
    edtApplication->setText(Qs(FieldText(shown.szDisplayName)));
    edtCaption->setText(Qs(FieldText(shown.szCaption)));
    edtTab->setText(application ? QString::number(shown.iTabs) : QString());
    (rbDisabled && shown.dwDisabled ? rbDisabled : shown.dwExactCaption ? rbExact : rbNonExact)->setChecked(true);
    chkSendUser->setChecked(shown.dwSendUser);
    chkSendPass->setChecked(shown.dwSendPassword);
    chkSendOK->setChecked(shown.dwSendOK);
    chkPassword->setChecked(shown.dwCheckPasswordField);

    const auto* mode = std::ranges::find(kModes, shown.dwSendMethod, &std::pair<SendMethod, const char*>::first);
    m_shownMode = mode == std::end(kModes) ? 0 : static_cast<int>(mode - kModes);
    cmbAlgorithm->setCurrentIndex(m_shownMode);
}

bool SSOOptionsPanel::Store(TLSSingleSignOnINI& application) const
{
    bool changed = false;
    const auto set = [&]<class Field>(Field& field, std::type_identity_t<Field> value) {
        changed |= std::exchange(field, value) != value;
    };
    const auto setText = [&](auto& field, const QLineEdit* box) {
        if (const std::string text = Utf8(box->text()); !text.empty() && box->text() != Qs(FieldText(field)))
            changed |= CopyWhole(field, text);
    };

    setText(application.szDisplayName, edtApplication);
    setText(application.szCaption, edtCaption);
    // A lone sign is half typed: it would otherwise count as no Tab at all.
    bool isNumber = false;
    if (const int tabs = edtTab->text().toInt(&isNumber); isNumber)
        set(application.iTabs, tabs);
    if (rbDisabled)
        set(application.dwDisabled, rbDisabled->isChecked());
    if (rbExact->isChecked() || rbNonExact->isChecked())
        set(application.dwExactCaption, rbExact->isChecked());
    set(application.dwSendUser, chkSendUser->isChecked());
    set(application.dwSendPassword, chkSendPass->isChecked());
    set(application.dwSendOK, chkSendOK->isChecked());
    set(application.dwCheckPasswordField, chkPassword->isChecked());
    // A method that the box does not know is shown as the first, and stays until another is chosen.
    const bool known = std::ranges::count(kModes, application.dwSendMethod, &std::pair<SendMethod, const char*>::first);
    if (known || cmbAlgorithm->currentIndex() != m_shownMode)
        set(application.dwSendMethod, kModes[cmbAlgorithm->currentIndex()].first);
    return changed;
}

bool SSOOptionsPanel::IsEdited() const
{
    auto scratch = m_shown;
    return scratch && Store(*scratch);
}

SSOApplicationEditor::SSOApplicationEditor(bool mayWrite, bool mayRename)
    : lvSSOApplications(new ListView("lvSSOApplications", XLS_BTN_SSOAPPLICATION, {{XLS_BTN_SSOAPPLICATION}})),
      m_mayWrite(mayWrite)
{
    setObjectName("pnlSSOApplications");
    setLayout(Row({{lvSSOApplications, 2}, {m_options, 3}}));
    layout()->setContentsMargins({});
    m_options->edtApplication->setEnabled(mayRename);
    m_options->edtCaption->setEnabled(mayRename);
    Reset();

    lvSSOApplications->onSelect = [this] {
        StoreShownRow();
        ShowSelectedRow();
        if (onSelect)
            onSelect();
    };
    lvSSOApplications->onCheck = [this](Item& row) {
        if (auto* application = row.Tag<TLSSingleSignOnINI>(); application && m_mayWrite) {
            application->dwDisabled = !row.Checked();
            m_changed.emplace_back(NameOf(row));
        }
    };
}

void SSOApplicationEditor::Reset()
{
    m_lastSSOSelItem.reset();
    m_changed.clear();
    m_options->Show(nullptr);
    m_options->setEnabled(false);
}

std::vector<TLSSingleSignOnINI> SSOApplicationEditor::Changed()
{
    StoreShownRow();
    std::vector<TLSSingleSignOnINI> records;
    for (const TLSSingleSignOnINI* application : lvSSOApplications->Tags<TLSSingleSignOnINI>())
        if (std::ranges::count(m_changed, FieldText(application->szName)))
            records.push_back(*application);
    return records;
}

void SSOApplicationEditor::StoreShownRow()
{
    if (!m_mayWrite || !m_lastSSOSelItem)
        return;
    Item* row = lvSSOApplications->Find([&](const Item& each) { return NameOf(each) == *m_lastSSOSelItem; });
    auto* application = row ? row->Tag<TLSSingleSignOnINI>() : nullptr;
    if (application && m_options->Store(*application)) {
        m_changed.push_back(*m_lastSSOSelItem);
        row->SetText(0, FieldText(application->szDisplayName));
    }
}

void SSOApplicationEditor::ShowSelectedRow()
{
    const auto* application = lvSSOApplications->Selected<TLSSingleSignOnINI>();
    m_lastSSOSelItem = application ? std::optional(std::string(FieldText(application->szName))) : std::nullopt;
    m_options->Show(application);
    m_options->setEnabled(application);
}

std::string_view IconOf(SSOState state)
{
    return state == SSOState::Active   ? "dialog-ok"
           : state == SSOState::Locked ? "object-locked"
                                       : "media-playback-pause";
}

} // namespace QEXPGUI
