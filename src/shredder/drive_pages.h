#pragma once

#include "controller/drive_choice.h"
#include "shredder/page.h"

namespace QEXPGUI {

/// A page whose run works on the checked drives of its list.
class DrivePage : public ShredderPage {
public:
    bool Read(JobReport&) override;
    bool Save() override;
    void OnEntered() override;
    bool CanRun() const override { return !CheckedDrives(*m_drives).empty(); }
    int Level() const override;

protected:
    DrivePage(ShredderFrame& frame, const PageTraits& traits, const char* listName, const DriveChoice& choice);

    void UpdateButtons() override;
    QLayout* NewDriveList();

    ListView* const m_drives;

private:
    const DriveChoice& m_choice;
    /// The caller's choice of drives as the user has changed it. It replaces the stored one; empty without one.
    std::string m_argument;
    QLabel* const lblNoDrives;
};

class FreeSpacePage : public DrivePage {
public:
    FreeSpacePage(ShredderFrame& frame, const PageTraits& traits);

    bool Read(JobReport& report) override;
    bool Save() override;
    bool Execute(RunContext& run) override;

private:
    ListView* const lvDriveOption;
};

class DestroyDrivePage : public DrivePage {
public:
    DestroyDrivePage(ShredderFrame& frame, const PageTraits& traits);

    bool CanRun() const override { return m_prop.m_UserConfig.bDestroyDrives && DrivePage::CanRun(); }
    bool Execute(RunContext& run) override;
    /// A choice of drives to destroy never outlasts the window.
    void OnWindowClosing() override;

private:
    void UpdateButtons() override;

    QLabel* const richTextBoxDestroyDrive = NewParagraph("richTextBoxDestroyDrive");
};

class ScanDrivePage : public DrivePage {
public:
    ScanDrivePage(ShredderFrame& frame, const PageTraits& traits);

    std::string StatusText() const override { return m_status; }
    bool Execute(RunContext& run) override;

private:
    void UpdateButtons() override;
    void Restore(bool bOpen);

    ListView* const lvScanDriveResult;
    QToolButton* tbScanOpenFile = nullptr;
    QToolButton* tbScanSaveFile = nullptr;
    std::string m_status;
};

} // namespace QEXPGUI
