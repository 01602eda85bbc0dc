#include "safe/generator_dialog.h"

#include "platform/rtf.h"
#include "safe/password_alphabet.h"
#include "suite/messages.h"
#include "suite/texts/passwords.h"

#include <QMouseEvent>

namespace QEXPGUI {
namespace {

constexpr std::size_t kResultSize = 257;
constexpr int kFullStrength = 1000;

struct ClassBox {
    const char* name;
    const char* text;
    bool CharacterClasses::*flag;
};

constexpr ClassBox kClassBoxes[] = {
    {"cboxGrossbuchstaben", XLS_BTN_GROSSBUCHSTABEN, &CharacterClasses::upperCase},
    {"cboxKleinbuchstaben", XLS_BTN_KLEINBUCHSTABEN, &CharacterClasses::lowerCase},
    {"cboxZahlen", XLS_BTN_ZAHLEN, &CharacterClasses::digits},
    {"cboxSonderzeichen", XLS_BTN_SONDERZEICHEN, &CharacterClasses::special},
};

constexpr std::pair<const char*, const char*> kScale[] = {
    {"lblsehrniedrig", XLS_TXT_SEHRNIEDRIG}, {"lblniedrig", XLS_TXT_NIEDRIG},
    {"lblnormal", XLS_TXT_NORMAL},           {"lblhoch", XLS_TXT_HOCH},
    {"lblsehrhoch", XLS_TXT_SEHRHOCH},       {"lblExtrem", XLS_TXT_EXTREM},
};

} // namespace

GUIDlgKeyGenerator::GUIDlgKeyGenerator(TLSOwner* pLSOwner, char* pPassword, bool* pbAbort)
    : Form(pLSOwner,
           {.className = "GUIDlgKeyGenerator", .icon = "password-generate", .closeButtonName = "btnHeaderClose"}),
      m_pResultPwd(pPassword), m_pAbort(pbAbort), m_settings(TKorvexReg::ZEZGetPasswordGenerator(pLSOwner)),
      cboxAlle(NewCheckBox("cboxAlle", XLS_BTN_ALLE)), lblKeyGenInfo(NewLabel("lblKeyGenInfo", XLS_TXT_MOUSE_MOVE)),
      btnCreatPwd(NewButton("btnCreatPwd", XLS_BTN_CREATPWD, "password-generate"))
{
    m_bGlobalAbort = true;
    QPushButton* btnClose = NewButton("btnClose", XLS_BTN_SCHLIESSEN, "dialog-close");
    SetTitle(WithoutMnemonic(XLS_BTN_KEY_GENERATOR2));
    SetContent(Column({Row({BuildChoices(), {BuildPad(), 1}}), lblKeyGenInfo, BuildStrength()}),
               Row({Stretch, btnCreatPwd, btnClose}));
    SetStartSize(76);
    WishColour(pnlText, QColorConstants::Svg::aliceblue);

    SetTextColour(lblKeyGenInfo, m_skin.bad);
    QSizePolicy keepsItsRoom = lblKeyGenInfo->sizePolicy();
    keepsItsRoom.setRetainSizeWhenHidden(true);
    lblKeyGenInfo->setSizePolicy(keepsItsRoom);

    OnClick(btnCreatPwd, [this] { DoCreatePassword(); });
    OnClick(btnClose, [this] { Close(); });
    Update();
    btnCreatPwd->setFocus();
}

QLayout* GUIDlgKeyGenerator::BuildChoices()
{
    QBoxLayout* column = Column({NewLabel("lblTypen", XLS_TXT_ZEICHEN), cboxAlle});
    // Two by two, so that the form still fits a small screen at double scale.
    auto* classes = new QGridLayout;
    for (int index = 0; const ClassBox& entry : kClassBoxes) {
        QCheckBox* box = NewCheckBox(entry.name, entry.text);
        bool* flag = &(m_settings.classes.*entry.flag);
        m_classBoxes.emplace_back(box, flag);
        classes->addWidget(box, index / 2, index % 2);
        ++index;
        OnClick(box, [=, this] {
            *flag = box->isChecked();
            Update();
        });
    }
    column->addLayout(classes);
    OnClick(cboxAlle, [this] {
        m_settings.classes = {};
        Update();
    });

    for (int length = 1; length <= GeneratorSettings::kLongest; ++length)
        cmbAnzahl->addItem(QString::number(length));
    cmbAnzahl->setCurrentIndex(m_settings.length - 1);
    OnChoose(cmbAnzahl, [this] {
        m_settings.length = cmbAnzahl->currentIndex() + 1;
        Update();
    });
    column->addLayout(Row({NewLabel("lblAnzahl", XLS_TXT_NUMBERS_SIGNS_DP, cmbAnzahl), cmbAnzahl}));
    return column;
}

QLayout* GUIDlgKeyGenerator::BuildStrength()
{
    pbSicherheit->setRange(0, kFullStrength);
    pbSicherheit->setTextVisible(false);
    pbSicherheit->setAccessibleName(XLS_TXT_SICHERHEIT);
    QBoxLayout* scale = Row({});
    for (const auto& [name, text] : kScale) {
        QLabel* label = NewLabel(name, text);
        label->setAlignment(Qt::AlignCenter);
        scale->addWidget(label, 1);
    }
    return Fields({{NewLabel("lblSicherheit", Format("%s:", XLS_TXT_SICHERHEIT)), pbSicherheit}, {nullptr, scale}});
}

QLayout* GUIDlgKeyGenerator::BuildPad()
{

    imgPassGen->setPixmap(Icon("input-mouse").pixmap(64));
    imgPassGen->setAlignment(Qt::AlignCenter);
    imgPassGen->setFrameShape(QFrame::StyledPanel);
    imgPassGen->setAccessibleName(XLS_TXT_MOUSE_MOVE);
    imgPassGen->setCursor(Qt::CrossCursor);
    imgPassGen->setMouseTracking(true);
    imgPassGen->setFocusPolicy(Qt::StrongFocus);
    // Only these: one that is still held when the question comes up answers nothing.
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
        OnKey(imgPassGen, key, [this] { TakeStep(m_lastPosition); });
    FilterEvents(imgPassGen, [this](QEvent& event) {
        if (event.type() == QEvent::MouseMove)
            Guarded("imgPassGen", [&] { OnMouseMove(static_cast<QMouseEvent&>(event).position().toPoint()); });
        return false;
    });
    pbGenerierung->setFormat("%v / %m");
    return Column({{imgPassGen, 1}, pbGenerierung});
}

void GUIDlgKeyGenerator::OnMouseMove(QPoint position)
{
    if (position.x() == 0 || position.y() == 0 || position.x() == m_lastPosition.x() ||
        position.y() == m_lastPosition.y())
        m_bTmrValid = false;
    else
        TakeStep(m_lastPosition = position);
}

void GUIDlgKeyGenerator::TakeStep(QPoint position)
{
    if (!std::exchange(m_bTmrValid, false) || m_stage != Stage::Generating)
        return;
    DoCreatPasswort(m_password, m_settings.classes, position.x(), position.y());
    Update();
}

void GUIDlgKeyGenerator::OnTick()
{
    m_bTmrValid = !m_bTmrValid;
    if (m_stage != Stage::Complete)
        return;
    tmrKeyGenerator.Stop();

    Question question{WithoutMnemonic(XLS_BTN_KEY_GENERATOR2),
                      Format(XLS_ASK_TAKE_PASSWORD, FixedWidthRichText(m_password.View()).View())};
    const bool taken = [&] {
        const SelectionShowsSecret selectable; // The user may select the question's text, and the password in it.
        return TLSError::StdAskMsg(m_pLSOwner, question);
    }();
    explicit_bzero(question.text.data(), question.text.size());
    if (!taken)
        return DoReset();
    CopyText({m_pResultPwd, kResultSize}, m_password.View());
    m_bGlobalAbort = false;
    Close();
}

void GUIDlgKeyGenerator::DoCreatePassword()
{
    if (!m_password.Empty())
        DoReset();
    m_stage = Stage::Generating;
    TKorvexReg::ZEZSetPasswordGenerator(m_pLSOwner, m_settings);
    tmrKeyGenerator.Start();
    imgPassGen->setFocus();
    Update();
}

void GUIDlgKeyGenerator::DoReset()
{
    m_stage = Stage::Idle;
    m_password.Clear();
    *m_pResultPwd = '\0';
    Update();
}

void GUIDlgKeyGenerator::Update()
{
    // The length may be changed while the password grows.
    if (m_stage == Stage::Generating && std::cmp_greater_equal(m_password.Size(), m_settings.length)) {
        m_password.Resize(m_settings.length);
        m_stage = Stage::Complete;
    }
    for (const auto& [box, flag] : m_classBoxes) {
        box->setChecked(*flag);
        box->setEnabled(m_stage == Stage::Idle);
    }
    cboxAlle->setChecked(m_settings.classes == CharacterClasses());
    cboxAlle->setEnabled(m_stage == Stage::Idle);
    cmbAnzahl->setEnabled(m_stage != Stage::Complete);
    lblKeyGenInfo->setVisible(m_stage == Stage::Generating);
    pbGenerierung->setMaximum(m_settings.length);
    pbGenerierung->setValue(static_cast<int>(m_password.Size()));
    DoShowSicherheit();
}

void GUIDlgKeyGenerator::DoShowSicherheit()
{
    const auto characters = static_cast<int>(AlphabetOf(m_settings.classes).size());
    pbSicherheit->setValue(std::min(characters * m_settings.length, kFullStrength));
    btnCreatPwd->setEnabled(characters > 0 && m_stage != Stage::Generating);
}

void GUIDlgKeyGenerator::OnClosed()
{
    tmrKeyGenerator.Stop();
    TKorvexReg::ZEZSetPasswordGenerator(m_pLSOwner, m_settings);
    SetIfGiven(m_pAbort, m_bGlobalAbort);
}

} // namespace QEXPGUI
