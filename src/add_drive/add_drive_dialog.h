#pragma once

#include "look/form.h"
#include "qexpgui/drives.h"
#include "suite/files.h"

namespace QEXPGUI {

/// Edits the record of a partition drive, a data drive or a safe. Storing it is the caller's business.
class GUIDlgAddDrive : public Form {
public:
    /// Throws for a missing record or an option that is no AddDriveOption.
    GUIDlgAddDrive(TLSOwner* pLSOwner, TLSDriveImage* pLSDriveImage, DWORD dwOption, bool* pbAbort);

private:
    // In the order of the options.
    enum class Object { PartitionDrive, DataDrive, Safe };
    enum class Action { New, Import, Modify };

    void LSInitializeComponent();
    void StartWithPartitionDrive();
    void StartWithFolder();
    void UpdateDriveCombo();
    bool IsKeyFileWritable() const;

    void Browse();
    void TakeAllFreeSpace();
    void FitPartsToSize();
    void CheckChosenParts();

    void Accept();
    // Each completes `drive`, or records why it cannot.
    bool DoAddPDrive(TLSDriveImage& drive);
    bool DoAddDDrive(TLSDriveImage& drive);
    bool DoAddKeySafe(TLSDriveImage& drive);
    bool IsFilledIn();
    void KeepSizeWithinLimits();
    bool MakeTargetUsable(const TLSDriveImage& drive);

    void OnClosed() override;

    std::string Location() const { return Utf8(edtImageFile->text().trimmed()); }
    DWORD Size() const { return edtPartionSize->text().toUInt(); }
    DWORD Parts() const { return cmbPartials->currentIndex() + 1; }

    TLSDriveImage* const m_pLSDriveImage;
    bool* const m_pbAbort;
    const Object m_object;
    const Action m_action;
    fs::path m_keyFile;         ///< Where it is now. A move is the caller's work, and comes later.
    bool m_optionShown = false; ///< The check box as the key file had it.

    QLineEdit* const edtDisplayName = NewEdit("edtDisplayName");
    QLineEdit* const edtImageFile = NewEdit("edtImageFile");
    QPushButton* const btnBrowse;
    QComboBox* const cmbLetters = New<QComboBox>("cmbLetters");
    QLineEdit* const edtPartionSize = NewEdit("edtPartionSize");
    QPushButton* const btnMax;
    QComboBox* const cmbPartials = New<QComboBox>("cmbPartials");
    QCheckBox* const chkOpenExplorer;
    QPushButton* const btnAddImage;
};

} // namespace QEXPGUI
