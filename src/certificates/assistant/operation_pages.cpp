/*
 * Offers the ways to protect plain files, or to open and unprotect protected ones, and turns the
 * checked radio button into a CryptPlan. For plain files, ReadChoices enables what the
 * configuration and the signature certificate allow and then checks a button, while SetFiles
 * adjusts the zip option and the archive name. Plan reads the result straight from the buttons, so
 * there is no second copy of the choice to keep in step. For protected files, SetFiles has to run
 * with the file group before Plan, because the protection comes from there. Both pages report
 * clicks through onChange.
 */
#include "certificates/assistant/operation_pages.h"

#include "certificates/assistant/choice_row.h"
#include "qexpgui/encryption.h"
#include "suite/passwords.h"
#include "suite/settings/algorithms.h"
#include "suite/settings/encryption.h"
#include "suite/texts/encryption.h"

namespace QEXPGUI {
namespace {

using enum FileProtection;

// The first of each kind is the one that is stored.
constexpr std::pair<std::string_view, FileProtection> kStoredOptions[] = {
    {"SGN", Signature}, {"P7S", Signature}, {"ASC", Signature}, {"CR2", Symmetric},          {"CRP", Hybrid},
    {"PK7", Hybrid},    {"VSP7", Hybrid},   {"P7M", Hybrid},    {"SME", SignatureAndHybrid},
};

struct ChoiceTexts {
    const char* caption;
    const char* info;
};

// The order is open, unprotect, unprotect and unzip, the same as in m_choices, because SetFiles
// pairs the two by index. The last return serves both hybrid and symmetric encryption.
std::array<ChoiceTexts, 3> TextsFor(FileProtection protection)
{
    if (protection == Signature)
        return {{{XLS_BTN_OPEN, XLS_INFO_OPEN_SIG_FILES},
                 {XLS_BTN_VER, XLS_INFO_VER_FILES},
                 {XLS_BTN_ZIP_VER, XLS_INFO_VER_UNZIP_FILES}}};
    if (protection == SignatureAndHybrid)
        return {{{XLS_BTN_OPEN, XLS_INFO_OPEN_SME_FILES},
                 {XLS_BTN_SME, XLS_INFO_SME_FILES},
                 {XLS_BTN_ZIP_SME, XLS_INFO_SME_UNZIP_FILES}}};
    return {{{XLS_BTN_OPEN, XLS_INFO_OPEN_ENC_FILES},
             {XLS_BTN_DEC, XLS_INFO_DEC_FILES},
             {XLS_BTN_ZIP_DEC, XLS_INFO_DEC_UNZIP_FILES}}};
}

} // namespace

ProtectPage::ProtectPage(Form& form, DWORD dwOption)
    : m_form(form), m_dwOption(dwOption), lblNoCertificate(NewParagraph("lblNoCertificate", XLS_INFO_NO_SIGNATURE_CERT))
{
    const struct {
        FileProtection protection;
        const char* name;
        std::string caption;
        const char* info;
    } choices[] = {
        {Signature, "rbSign", XLS_TXT_SIGN, XLS_INFO_SIGN},
        {Hybrid, "rbEncryptHybrid", Format("%s (%s)", XLS_TXT_ENCRYPT, XLS_TXT_WITH_CERTIFICATES),
         XLS_INFO_ENCRYPT_HYBRID},
        {Symmetric, "rbEncryptSymm", Format("%s (%s)", XLS_TXT_ENCRYPT, XLS_TXT_WITH_PASSWORD), XLS_INFO_ENCRYPT_SYMM},
        {SignatureAndHybrid, "rbSignEncrypt", XLS_TXT_SIGN_ENCRYPT, XLS_INFO_SIGN_ENCRYPT},
    };
    // The archive label is renewed before onChange, since ArchiveName takes the extension from
    // that label and a listener may ask for it.
    const Handler changed = [this] {
        m_chosenByUser = true;
        ShowArchiveName();
        onChange();
    };
    QBoxLayout* column = Column({});
    column->setSpacing(12);
    for (const auto& [protection, name, caption, info] : choices) {
        QRadioButton* button = m_buttons[protection] = NewRadioButton(name, caption);
        column->addLayout(ChoiceRow(button, {NewParagraph("lblChoiceInfo", info), 1}));
        OnClick(button, changed);
    }
    column->addLayout(Row({chkZip, {edtZipName, 2}, lblZipExt, Stretch}));
    column->addStretch();
    column->addWidget(lblNoCertificate);
    setObjectName("tsStep2");
    setLayout(column);

    edtZipName->setAccessibleName(XLS_TXT_ARCHIVE_NAME);
    chkZip->setMinimumHeight(edtZipName->sizeHint().height());
    // Set before the handler is attached, so that the stored value does not count as a choice by
    // the user.
    chkZip->setChecked(form.Read(kZipFile));
    OnClick(chkZip, changed);
    OnEdit(edtZipName, [this] {
        m_namedByUser = true;
        onChange();
    });
}

FileProtection ProtectPage::Wish()
{
    // False on the first call and true on later ones.
    const bool again = std::exchange(m_bWizardVisible, true);
    // The user's choice comes first, but counts only while its button is enabled. Otherwise Plan
    // is empty or names no such button, and the caller's option is next in line.
    if (const auto plan = Plan(); plan && m_chosenByUser)
        return plan->protection;
    if (m_dwOption == kCryptJuxHybrid || m_dwOption == kCryptJuxSymmetric)
        return m_dwOption == kCryptJuxHybrid ? Hybrid : Symmetric;
    // Without a stored choice the encryption stays: adding a file must not turn it into a mere signature.
    const auto stored = TKorvexReg::ZEZGetRegVal(m_form.Owner(), Hive::User, kCryptOption.section, kCryptOption.name);
    // The first call, or a missing stored option, leaves the decision to the default crypt system.
    // Later calls go by the stored text without regard to case: "p7m" gives Hybrid, and a text
    // that is not in the table gives Signature.
    if (!again || !stored)
        return TKorvexReg::DoGetDefCryptSystem(m_form.Owner(), kEncAlgFile.section, kEncAlgFile.name) ? Hybrid
                                                                                                      : Symmetric;
    for (const auto& [text, protection] : kStoredOptions)
        if (EqualsNoCase(text, *stored))
            return protection;
    return Signature;
}

void ProtectPage::ReadChoices()
{
    // Asked before the buttons change, because Wish looks at which one is checked and enabled now.
    const FileProtection wish = Wish();
    const TLSUserConfig& config = m_form.Config();
    const bool installed = TKorvexReg::ZEZGetRegUsrSgnCrt(m_form.Owner()).has_value();
    m_buttons[Signature]->setEnabled(installed && config.bMaySign);
    m_buttons[SignatureAndHybrid]->setEnabled(installed && config.bMaySignAndEncrypt);
    m_buttons[Hybrid]->setEnabled(config.bMayEncrypt);
    m_buttons[Symmetric]->setEnabled(config.bMayEncrypt);
    // Shown just when the certificate is what is missing. A user who may not sign in any case does
    // not see it.
    lblNoCertificate->setVisible(!installed && (config.bMaySign || config.bMaySignAndEncrypt));

    // The first enabled button in this order wins. With a wish for Hybrid, bMayEncrypt off and
    // signing with encryption allowed, Hybrid and Symmetric drop out and SignatureAndHybrid is
    // checked. If nothing is enabled, the checks stay as they are and Plan is empty.
    for (const FileProtection protection : {wish, Symmetric, SignatureAndHybrid, Signature}) {
        if (m_buttons[protection]->isEnabledTo(this)) {
            m_buttons[protection]->setChecked(true);
            break;
        }
    }
    ShowArchiveName();
}

void ProtectPage::SetFiles(const std::vector<std::string>& files)
{
    const bool single = files.size() == 1;
    chkZip->setText(single ? XLS_INFO_ZIP_CRYPT_FILES : XLS_INFO_ZIP_FILES);
    // A single zip file is not zipped again. The check mark stays, but Plan ignores it while the
    // box is disabled, so it takes effect again with other files.
    chkZip->setEnabled(!single || !TLSTools::IsExtension(files.front(), ".zip"));
    // The proposal is the first file's name without its last extension: "report.pdf" gives
    // "report", "a.tar.gz" gives "a.tar". Once the user has typed a name, it is left alone.
    if (!m_namedByUser)
        edtZipName->setText(files.empty() ? QString() : Qs(fs::path(files.front()).stem().native()));
    ShowArchiveName();
}

void ProtectPage::ShowArchiveName()
{
    const auto plan = Plan();
    const bool zips = plan && plan->action == CryptAction::ZipAndProtect;
    edtZipName->setVisible(zips);
    lblZipExt->setVisible(zips);
    if (zips)
        lblZipExt->setText(Qs(Format(".zip%s", ExtensionOf(plan->protection))));
}

bool ProtectPage::Save() const
{
    const auto plan = Plan();
    // Finds the first entry of the kind, so Hybrid is stored as "CRP" although four texts are read
    // as Hybrid. Without a plan, "SGN" is stored.
    const auto* stored = std::ranges::find(kStoredOptions, plan ? plan->protection : Signature,
                                           [](const auto& option) { return option.second; });
    return m_form.Write(kCryptOption, stored->first) && m_form.Write(kZipFile, chkZip->isChecked());
}

std::optional<CryptPlan> ProtectPage::Plan() const
{
    // isEnabledTo(this) leaves out whether the page itself is disabled, so the plan does not
    // vanish while the page is locked.
    const bool zips = chkZip->isChecked() && chkZip->isEnabledTo(this);
    for (const auto& [protection, button] : m_buttons)
        if (button->isChecked() && button->isEnabledTo(this))
            return CryptPlan{zips ? CryptAction::ZipAndProtect : CryptAction::Protect, protection};
    return std::nullopt;
}

std::string ProtectPage::ArchiveName() const
{
    const std::string name = Utf8(edtZipName->text().trimmed());
    return IsPlainFileName(name) ? name + Utf8(lblZipExt->text()) : "";
}

UnprotectPage::UnprotectPage()
    : m_choices{{{CryptAction::Open, NewRadioButton("rbOpen", {}), NewParagraph("lblOpen")},
                 {CryptAction::Unprotect, NewRadioButton("rbCrypt", {}), NewParagraph("lblCrypt")},
                 {CryptAction::UnprotectAndUnzip, NewRadioButton("rbUnzip", {}), NewParagraph("lblUnzip")}}}
{
    QBoxLayout* column = Column({});
    column->setSpacing(12);
    for (const Choice& choice : m_choices) {
        column->addLayout(ChoiceRow(choice.button, {choice.info, 1}));
        OnClick(choice.button, [this] { onChange(); });
    }
    column->addStretch();
    setObjectName("tsStep2b");
    setLayout(column);
    // One button has to be checked from the start, because Plan uses the search result without a
    // test for the end.
    m_choices.front().button->setChecked(true);
}

void UnprotectPage::SetFiles(const FileGroup& group)
{
    // The group must have a protection, as an empty optional may not be dereferenced.
    m_protection = *group.protection;
    const auto texts = TextsFor(m_protection);
    for (std::size_t index = 0; index < texts.size(); ++index) {
        m_choices[index].button->setText(texts[index].caption);
        m_choices[index].info->setText(texts[index].info);
    }
    // If the checked choice is no longer possible, the plain unprotecting takes over, which stays
    // available. With "open" checked, adding a second file disables that button and moves the
    // check to `crypt`.
    const auto& [open, crypt, unzip] = m_choices;
    // The copy is shown by the desktop's own program.
    EnableWithDesktop(open.button, DesktopHelper::Opener, group.files.size() == 1);
    unzip.button->setVisible(group.zipped);
    unzip.info->setVisible(group.zipped);
    // While the files are read the whole page is disabled: only the button's own state counts.
    if ((open.button->isChecked() && !open.button->isEnabledTo(this)) || (unzip.button->isChecked() && !group.zipped))
        crypt.button->setChecked(true);
}

CryptPlan UnprotectPage::Plan() const
{
    return {std::ranges::find_if(m_choices, &QRadioButton::isChecked, &Choice::button)->action, m_protection};
}

} // namespace QEXPGUI
