#include "add_drive/add_drive_dialog.h"

#include "add_drive/drive_proposals.h"
#include "look/pickers.h"
#include "look/suite_links.h"
#include "progress/gauge.h"
#include "suite/compression.h"
#include "suite/drives.h"
#include "suite/key_files.h"
#include "suite/messages.h"
#include "suite/network.h"
#include "suite/safes.h"
#include "suite/scope.h"
#include "suite/texts/common.h"
#include "suite/texts/drives.h"

#include <QRegularExpressionValidator>

namespace QEXPGUI {
namespace {

struct ObjectFace {
    const char* title;
    const char* info;
    const char* icon;
    int helpTopic;
    int nameLength;
    const char* checkBox;
    const char* parameter; ///< What the check box stands for in the key file.
};

constexpr ObjectFace kObjects[] = {
    {XLS_GLOBAL_CRYPTDRIVE, XLS_INFO_SEL_DRIVE_PARAM, "drive-harddisk-encrypted", 31, kPartitionNameLength,
     XLS_CHK_OPEN_OWN_EXPLORER, kOpenExplorerParameter},
    {XLS_TXT_BZN_SHAREDDRIVE, XLS_INFO_LOCAL_UNC_CONNECT, "folder-locked", 56, 64, XLS_CHK_OPEN_READONLY,
     kOpenReadOnlyParameter},
    {XLS_GLOBAL_SAFE, XLS_INFO_COMMENT_SAFE, "wallet-closed", 57, 64, XLS_CHK_OPEN_READONLY, kOpenReadOnlyParameter},
};

constexpr const char* kActionButtons[] = {XLS_BTN_NEUANLEGEN, XLS_BTN_IMPORTIEREN, XLS_BTN_UEBERNEHMEN};
constexpr DWORD kActions = std::size(kActionButtons);

// In MB.
constexpr DWORD kSmallestSize = 1000;
constexpr DWORD kUsualSize = 2000;
constexpr DWORD kLargestUsualSize = 1'000'000;
constexpr DWORD kLargestSize = 9'999'999;
constexpr std::uint64_t kSpaceLeftFree = 10;

const ObjectFace& FaceFor(const TLSDriveImage* drive, DWORD option)
{
    if (!drive || option < kNewPartitionDrive || option > kModifyKeySafe)
        throw std::invalid_argument(Format("The add-drive dialog has no record, or no option %d.", option));
    return kObjects[(option - 1) / kActions];
}

bool CheckAbsolute(TLSOwner* owner, const fs::path& path)
{
    return path.is_absolute() || Fail(owner, Format(XLS_ERR_NOT_FULL_PATH, path.native()));
}

std::string WithoutFinalSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

GUIDlgAddDrive::GUIDlgAddDrive(TLSOwner* pLSOwner, TLSDriveImage* pLSDriveImage, DWORD dwOption, bool* pbAbort)
    : Form(pLSOwner, {.className = "GUIDlgAddDrive", .icon = FaceFor(pLSDriveImage, dwOption).icon}),
      m_pLSDriveImage(pLSDriveImage), m_pbAbort(pbAbort), m_object(static_cast<Object>((dwOption - 1) / kActions)),
      m_action(static_cast<Action>((dwOption - 1) % kActions)), m_keyFile(FieldText(pLSDriveImage->szKeyFile)),
      btnBrowse(NewButton("btnBrowse", XLS_BTN_DRIVE_BROWSE, "document-open-folder")),
      btnMax(NewButton("btnMax", XLS_BTN_DRIVE_MAXSIZE)),
      chkOpenExplorer(NewCheckBox("chkOpenExplorer", FaceFor(pLSDriveImage, dwOption).checkBox)),
      btnAddImage(NewButton("btnAddImage", kActionButtons[static_cast<int>(m_action)], "dialog-ok"))
{
    LSInitializeComponent();
    BorrowOwnerWindows();

    edtDisplayName->setText(Qs(FieldText(pLSDriveImage->szName)));
    edtImageFile->setText(Qs(FieldText(pLSDriveImage->szImage)));
    edtImageFile->setEnabled(m_action != Action::Import);
    btnBrowse->setEnabled(m_action != Action::Import);
    chkOpenExplorer->setEnabled(m_action != Action::New && IsKeyFileWritable());
    if (m_object == Object::PartitionDrive)
        StartWithPartitionDrive();
    else
        StartWithFolder();
    m_optionShown = chkOpenExplorer->isChecked();
    edtDisplayName->selectAll();
    edtDisplayName->setFocus();
}

void GUIDlgAddDrive::LSInitializeComponent()
{
    const ObjectFace& face = kObjects[static_cast<int>(m_object)];
    const bool partition = m_object == Object::PartitionDrive;
    SetTitle(TitleWithRights(face.title));
    pnlInfoHeader->SetInfo(face.info);
    QToolButton* btnHelp = NewLinkButton(m_pLSOwner, SuiteLink::Help, {.helpTopic = face.helpTopic});
    btnHelp->setObjectName("btnHelp");
    pnlInfoHeader->AddTool(btnHelp);
    pnlInfoHeader->AddTool(NewLinkButton(m_pLSOwner, SuiteLink::Licence));

    QLabel* lblImage = NewLabel("lblImage", partition ? XLS_TXT_DRIVE_IMAGE_DP : XLS_TXT_DRIVE_FOLDER_DP, edtImageFile);
    QLabel* lblLetter = NewLabel("lblLetter", XLS_TXT_DRIVE_LETTER_DP, cmbLetters);
    QLabel* lblSize = NewLabel("lblSize", XLS_TXT_SIZE_MB_DP, edtPartionSize);
    QLabel* lblParts = NewLabel("lblParts", XLS_TXT_PARTIALS_DP, cmbPartials);
    QPushButton* btnCancel = NewButton("btnCancel", XLS_BTN_CANCEL, "dialog-cancel");
    SetContent(Column({Fields({{NewLabel("lblName", XLS_TXT_NAME_DP, edtDisplayName), edtDisplayName},
                               {lblImage, Row({edtImageFile, btnBrowse})},
                               {lblLetter, Row({cmbLetters, Stretch})},
                               {lblSize, Row({edtPartionSize, btnMax, Stretch})},
                               {lblParts, Row({cmbPartials, Stretch})}}),
                       chkOpenExplorer}),
               Row({Stretch, btnAddImage, btnCancel}));
    SetStartSize(92);
    for (QWidget* control :
         std::initializer_list<QWidget*>{lblLetter, cmbLetters, lblSize, edtPartionSize, lblParts, cmbPartials})
        control->setVisible(partition);
    btnMax->setVisible(partition && m_action == Action::New);

    edtDisplayName->setMaxLength(face.nameLength);
    edtPartionSize->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,7}"), this));
    for (DWORD parts = 1; partition && parts <= kMaxImageParts; ++parts)
        cmbPartials->addItem(QString::number(parts));

    OnClick(btnBrowse, [this] { Browse(); });
    OnClick(btnMax, [this] { TakeAllFreeSpace(); });
    OnChoose(cmbPartials, [this] { CheckChosenParts(); });
    FilterEvents(edtPartionSize, [this](QEvent& event) {
        if (event.type() == QEvent::FocusOut && edtPartionSize->isModified())
            FitPartsToSize();
        return false;
    });
    OnClick(btnAddImage, [this] { Accept(); });
    for (QLineEdit* edit : {edtDisplayName, edtImageFile, edtPartionSize})
        OnKey(edit, Qt::Key_Return, [this] { Accept(); });
    OnClick(btnCancel, [this] { Close(); });
}

void GUIDlgAddDrive::StartWithPartitionDrive()
{
    const TLSDriveImage& drive = *m_pLSDriveImage;
    const bool isNew = m_action == Action::New;
    UpdateDriveCombo();
    edtPartionSize->setText(QString::number(isNew ? kUsualSize : drive.dwSize));
    edtPartionSize->setEnabled(isNew);
    cmbPartials->setCurrentIndex(isNew ? 0 : std::clamp<DWORD>(drive.dwParts, 1, kMaxImageParts) - 1);
    cmbPartials->setEnabled(isNew);
    chkOpenExplorer->setChecked(isNew || TKeyMgmt::GetParaFromXML(m_keyFile, kOpenExplorerParameter) != 0);

    // Where no proposal is left the user has to think of one.
    if (isNew) {
        const fs::path image = DoGetDefaultImageFile(m_pLSOwner).value_or("");
        edtImageFile->setText(Qs(image.native()));
        edtDisplayName->setText(Qs(image.stem().native()));
    } else if (m_action == Action::Import) {
        edtDisplayName->setText(Qs(DoGetNextFreeDisplayName(m_pLSOwner, Utf8(edtDisplayName->text())).value_or("")));
    }
}

void GUIDlgAddDrive::StartWithFolder()
{
    chkOpenExplorer->setChecked(m_action != Action::New &&
                                TKeyMgmt::GetParaFromXML(m_keyFile, kOpenReadOnlyParameter) == 1);
}

void GUIDlgAddDrive::UpdateDriveCombo()
{
    std::vector<std::string> letters = FreeDriveLetters(m_pLSOwner);
    const std::string own(m_action == Action::Modify ? FieldText(m_pLSDriveImage->szDrive) : "");
    if (!own.empty() && std::ranges::find(letters, own) == letters.end())
        letters.insert(std::ranges::upper_bound(letters, own), own);
    for (const std::string& letter : letters)
        cmbLetters->addItem(Qs(letter));
    cmbLetters->setCurrentText(Qs(own));
}

bool GUIDlgAddDrive::IsKeyFileWritable() const
{
    return TLSFile::FileExists(m_keyFile) && !TLSTools::IsWriteProtected(m_keyFile) &&
           !TLSFile::IsReadOnlyFlag(m_keyFile);
}

void GUIDlgAddDrive::Browse()
{
    const fs::path present = Location();
    std::optional<fs::path> chosen;
    if (m_object == Object::PartitionDrive)
        chosen = PickFileToSave(m_pLSOwner, present.empty() ? DoGetDefaultImageFile(m_pLSOwner).value_or("") : present,
                                kImageExtension, XLS_GLOBAL_CRYPTDRIVE, XLS_TXT_DRIVEIMAGE);
    else
        chosen = PickFolder(m_pLSOwner, present.empty() ? TKorvexReg::ZEZGetKorvexUserPath() : present);
    if (chosen)
        edtImageFile->setText(Qs(chosen->native()));
}

void GUIDlgAddDrive::TakeAllFreeSpace()
{
    const std::uint64_t free = TLSFile::LSGetFreeDiskSpace(Location()).value_or(0) / kMegabyte;
    if (free <= kSpaceLeftFree)
        return;
    edtPartionSize->setText(QString::number(std::min<std::uint64_t>(free - kSpaceLeftFree, kLargestSize)));
    FitPartsToSize();
}

void GUIDlgAddDrive::FitPartsToSize()
{
    edtPartionSize->setModified(false);
    if (!TLSFile::IsNTFS(Location()))
        cmbPartials->setCurrentIndex(PartsNeededOnFat(Size()) - 1);
}

void GUIDlgAddDrive::CheckChosenParts()
{
    const DWORD chosen = Parts();
    if (TLSFile::IsNTFS(Location()) || chosen >= PartsNeededOnFat(Size()))
        return;
    FitPartsToSize();
    ClearLSError(m_pLSOwner);
    TLSError::StdErrorMsg(m_pLSOwner, false, Format(XLS_INFO_SMALL_DRIVESIZE, chosen, Parts()));
}

void GUIDlgAddDrive::Accept()
{
    if (!btnAddImage->isEnabled() || !IsFilledIn())
        return;
    btnAddImage->setEnabled(false);
    const Finally enable([this] { btnAddImage->setEnabled(true); });

    TLSDriveImage drive = *m_pLSDriveImage;
    const bool complete = Operation("btnAddImage_Click", [&] {
        ClearLSError(m_pLSOwner);
        const std::string name = Utf8(edtDisplayName->text().trimmed());
        if (!CheckDriveName(m_pLSOwner, name) || !SetDriveField(m_pLSOwner, drive.szName, name))
            return false;
        return m_object == Object::PartitionDrive ? DoAddPDrive(drive)
               : m_object == Object::DataDrive    ? DoAddDDrive(drive)
                                                  : DoAddKeySafe(drive);
    });
    if (!complete) {
        TLSError::StdErrorMsg(m_pLSOwner, false, ErrorText(m_pLSOwner));
        ClearLSError(m_pLSOwner);
    } else if (!IsClosed()) {
        *m_pLSDriveImage = drive;
        m_bRetVal = true;
        Close();
    }
}

bool GUIDlgAddDrive::IsFilledIn()
{
    struct Field {
        QLineEdit* edit;
        const char* label;
        bool missing;
    };
    const bool partition = m_object == Object::PartitionDrive;
    // The size of a drive that exists is a fact of its files, not the user's to fill in.
    const Field fields[] = {
        {edtDisplayName, XLS_TXT_NAME_DP, edtDisplayName->text().trimmed().isEmpty()},
        {edtImageFile, partition ? XLS_TXT_DRIVE_IMAGE_DP : XLS_TXT_DRIVE_FOLDER_DP, Location().empty()},
        {edtPartionSize, XLS_TXT_SIZE_MB_DP, partition && m_action == Action::New && Size() == 0},
    };
    const auto missing = std::ranges::find(fields, true, &Field::missing);
    if (missing == std::end(fields))
        return true;
    std::string name = WithoutMnemonic(missing->label);
    if (name.ends_with(':'))
        name.pop_back();
    TLSError::StdHinweisMsg(m_pLSOwner, Format(XLS_INFO_FIELD_MISSING, name));
    if (missing->edit->isEnabled())
        missing->edit->setFocus();
    return false;
}

bool GUIDlgAddDrive::DoAddPDrive(TLSDriveImage& drive)
{
    // The size and the parts of a drive that exists are facts. Changing them would misdescribe its files.
    if (m_action == Action::New) {
        KeepSizeWithinLimits();
        CheckChosenParts(); // The place may have changed since they were chosen.
        drive.dwSize = Size();
        drive.dwParts = Parts();
        drive.dwPartSize = drive.dwSize / drive.dwParts;
    }
    fs::path image = Location();
    if (!TLSTools::IsExtension(image, kImageExtension))
        image += kImageExtension;
    if (!CheckAbsolute(m_pLSOwner, image) || !SetImagePath(m_pLSOwner, drive, image) ||
        !SetDriveField(m_pLSOwner, drive.szDrive, Utf8(cmbLetters->currentText())) || !MakeTargetUsable(drive))
        return false;

    const std::uint64_t needed = (drive.dwSize + kSpaceLeftFree) * kMegabyte;
    if (m_action == Action::New && TLSFile::LSGetFreeDiskSpace(image).value_or(0) < needed)
        return Fail(m_pLSOwner, XLS_ERR_FULL_DRIVE);
    return TLSFile::CreateDir(m_pLSOwner, image.parent_path());
}

void GUIDlgAddDrive::KeepSizeWithinLimits()
{
    const auto correctTo = [this](DWORD size) {
        edtPartionSize->setText(QString::number(size));
        TLSError::StdHinweisMsg(m_pLSOwner, Format(XLS_INFO_WRONG_DRIVESIZE, size));
    };
    if (const DWORD limit = m_UserConfig.dwPartitionDriveLimit; limit != 0 && Size() > limit)
        correctTo(limit);
    if (Size() > kLargestUsualSize &&
        !TLSError::StdAskMsg(m_pLSOwner,
                             {XLS_TXT_BZN_CRYPTDRIVE, Format(XLS_ASK_OVERSIZE_DRIVEIMAGE, Size(), kLargestUsualSize)}))
        correctTo(kLargestUsualSize);
    if (Size() < kSmallestSize)
        correctTo(kSmallestSize);
}

bool GUIDlgAddDrive::MakeTargetUsable(const TLSDriveImage& drive)
{
    const fs::path folder = fs::path(drive.szImage).parent_path();
    std::vector<fs::path> unusable = ImageFiles(drive);
    std::erase_if(unusable, TLSFile::IsStoredPlainly);
    const bool byParts = !unusable.empty();

    if (TLSFile::IsCompressed(folder) &&
        TLSError::StdAskMsg(m_pLSOwner, {XLS_TXT_BZN_CRYPTDRIVE, Format(XLS_ASK_UNCOMPRESSED, folder.native())})) {
        const std::vector<fs::path> targets = byParts ? unusable : std::vector{folder};
        Gauge gauge(m_pLSOwner, kGaugeProcess);
        for (std::size_t number = 1; const fs::path& target : targets) {
            CopyText(gauge.record.szMessage, Format("Uncompress: %s", target.native()));
            if (!gauge.Step(number++, targets.size(), target.native(), target.native()))
                break;
            if (TLSFile::IsCompressed(target))
                TLSFile::UncompressFolder(m_pLSOwner, target);
        }
    }
    const bool usable =
        byParts ? std::ranges::all_of(unusable, TLSFile::IsStoredPlainly) : !TLSFile::IsCompressed(folder);
    return usable || Fail(m_pLSOwner, XLS_ERROR_MOUNT_COMPRESSED);
}

bool GUIDlgAddDrive::DoAddDDrive(TLSDriveImage& drive)
{
    const std::string folder = WithoutFinalSlash(Location());
    return SetDriveField(m_pLSOwner, drive.szImage, folder) &&
           (TLSFile::IsFTPAdress(folder) ||
            (CheckAbsolute(m_pLSOwner, folder) && TLSFile::CreateDir(m_pLSOwner, folder)));
}

bool GUIDlgAddDrive::DoAddKeySafe(TLSDriveImage& drive)
{
    // Asked here rather than by the caller alone, so that the user can choose again and the key file is not written
    // for an operation that is then refused.
    const fs::path folder = Location();
    const fs::path file = folder / Format("%s%s", drive.szName, kSafeExtension);
    return CheckAbsolute(m_pLSOwner, folder) && SetDriveField(m_pLSOwner, drive.szImage, file.native()) &&
           TKorvexReg::CheckSafeListing(m_pLSOwner, drive.szName, file, m_keyFile) &&
           TLSFile::CreateDir(m_pLSOwner, folder);
}

void GUIDlgAddDrive::OnClosed()
{
    m_bGlobalAbort = !m_bRetVal;
    SetIfGiven(m_pbAbort, m_bGlobalAbort);

    // Only a change that the user has made is stored: a key file that is written anew loses its other names, its mode
    // and its times, and may be one that another program keeps.
    const bool changed = chkOpenExplorer->isChecked() != m_optionShown;
    if (m_bRetVal && changed && chkOpenExplorer->isEnabled() && IsKeyFileWritable())
        TLSError::StdErrorMsg(m_pLSOwner,
                              TKeyMgmt::SetParaToXML(m_pLSOwner, m_keyFile,
                                                     kObjects[static_cast<int>(m_object)].parameter,
                                                     chkOpenExplorer->isChecked()),
                              XLS_ERR_OPTION_NOT_IN_KEY_FILE);
}

} // namespace QEXPGUI
