#pragma once

#include "platform/item_view.h"
#include "shredder/page.h"

namespace QEXPGUI {

/// A page whose run first searches for what to wipe.
class TempPage : public ShredderPage {
public:
    using ShredderPage::ShredderPage;

    bool Execute(RunContext& run) override;

protected:
    virtual bool Find(WipeSelection& selection, JobReport& report) = 0;
};

/// The folders to search, and the extensions that count as temporary in them.
class TempFilesPage : public TempPage {
public:
    TempFilesPage(ShredderFrame& frame, const PageTraits& traits);

    bool Read(JobReport&) override;
    bool CanRun() const override { return cmpTempFilesPath->count() > 0 && lvTempExtensions->Count() > 0; }

private:
    QLayout* NewFolderPart();
    QLayout* NewExtensionPart();
    bool Find(WipeSelection& selection, JobReport& report) override;
    void UpdateButtons() override;

    TreeView* const tvTmpFolder = new TreeView("tvTmpFolder", XLS_TXT_MARKED_FOLDERS_DP);
    QComboBox* const cmpTempFilesPath = New<QComboBox>("cmpTempFilesPath");
    ListView* const lvTempExtensions =
        new ListView("lvTempExtensions", XLS_TXT_TEMP_EXTENSIONS, {{XLS_TXT_TEMP_EXTENSIONS}});
    QLineEdit* const edtTempFilesExtension = NewEdit("edtTempFilesExtension");
    QToolButton* tbTempFilesAddExtension = nullptr;
    QToolButton* tbTempFilesRmvExtension = nullptr;
};

/// The folders that are wiped whole.
class TempDirsPage : public TempPage {
public:
    TempDirsPage(ShredderFrame& frame, const PageTraits& traits);

    bool Read(JobReport&) override { return m_prop.DoReadSchredderTempDirs(*lvTempDirs); }
    bool Save() override { return m_prop.DoSaveTempDirs(*lvTempDirs); }
    bool CanRun() const override;

private:
    bool Find(WipeSelection& selection, JobReport& report) override;
    void UpdateButtons() override;
    void AddFolder();
    void AddDefaults();
    void CheckAll(bool checked);

    ListView* const lvTempDirs = new ListView("lvTempDirs", XLS_TXT_TEMP_DIRECTORIES, {{XLS_TXT_TEMP_DIRECTORIES}});
    QToolButton* tbTempDirsRmv = nullptr;
    QToolButton* tbTempDirsCheckAll = nullptr;
    QToolButton* tbTempDirsUnCheckAll = nullptr;
    WipeWarning m_warning;
};

} // namespace QEXPGUI
