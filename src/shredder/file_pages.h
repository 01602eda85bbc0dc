/*
 * Declares two pages that turn chosen paths into a list of files to wipe. The base owns the list,
 * its buttons and the request for a new list, while the derived pages own the paths and answer for
 * them through AddPath, HasPaths, ClearPaths and Build. Invalidate only sets a flag; the work is
 * done by the next Read.
 */
#pragma once

#include "platform/item_view.h"
#include "shredder/page.h"

namespace QEXPGUI {

/// What the wipe list and the duplicate list share: paths are picked or dropped, and the list is built from them.
class FileListPage : public ShredderPage {
public:
    /// Tells the user of those that it refuses.
    void AddPaths(const std::vector<std::string>& paths);

    bool Read(JobReport& report) override;
    void Invalidate() override { m_bUpdateList = true; }
    // Depends on the list last built, so Read has to come first. A read-only state bars the run
    // even if there are rows.
    bool CanRun() const override { return !m_state.bReadOnly && !IsListEmpty(); }
    bool IsListEmpty() const override { return m_list->Count() == 0; }
    void OnPictureClick() override;

protected:
    struct Names {
        const char *list, *addFile, *addDir, *reset, *open;
        const char* folderColumn;
    };

    FileListPage(ShredderFrame& frame, const PageTraits& traits, const Names& names);

    virtual bool AddPath(const std::string& path) = 0;
    virtual bool HasPaths() const = 0;
    virtual void ClearPaths() = 0;
    virtual bool Build(JobReport& report) = 0;
    void UpdateButtons() override;

    ListView* const m_list;
    QToolButton* const m_addFile;
    QToolButton* const m_addDir;
    QToolButton* const m_reset;
    QToolButton* const m_open;
    // Filled by Build and used by the status texts, CanRun and the warning before a run.
    WipeListState m_state;

private:
    void AddAndUpdate(const std::vector<std::string>& paths);
    void OpenSelected();

    // True from the start, so that the first Read builds the list.
    bool m_bUpdateList = true;
    bool m_bOrderMode = true;
};

class WipeFilesPage : public FileListPage {
public:
    WipeFilesPage(ShredderFrame& frame, const PageTraits& traits);

    std::string StatusText() const override { return m_prop.DoGetStatusWipeFile(m_state); }
    bool Execute(RunContext& run) override;

private:
    bool AddPath(const std::string& path) override;
    // Goes by the rows, so a path counts only after Build, and one that yields no row does not
    // count.
    bool HasPaths() const override { return !IsListEmpty(); }
    void ClearPaths() override { m_selection = {}; }
    bool Build(JobReport& report) override;
    void UpdateButtons() override;

    void DoRemoveFileFromList();
    void FindTempFiles();
    void DoClearRecycle();

    WipeSelection m_selection;
    QToolButton* tbRemoveWipeFile = nullptr;
};

class DupeFilesPage : public FileListPage {
public:
    enum Variant { kByContent, kByName };

    DupeFilesPage(ShredderFrame& frame, const PageTraits& traits);

    std::string Title() const override;
    std::string StatusText() const override { return m_prop.DoGetStatusDupeFile(*m_list, m_state); }
    bool Save() override;
    bool Execute(RunContext& run) override;
    void ChooseVariant(int variant) override;

private:
    /// What Mark has done last.
    enum class Marks { None, InOneFolder, All };

    bool AddPath(const std::string& path) override;
    // Goes by the search roots, not the rows: the list can still be reset when no duplicates were
    // found.
    bool HasPaths() const override { return !m_paths.empty(); }
    void ClearPaths() override { m_paths.clear(); }
    bool Build(JobReport& report) override;
    void UpdateButtons() override;

    void DoMarkDupFiles();

    // Full paths with links resolved, without repeats and in the order in which they were added.
    std::vector<std::string> m_paths;
    bool m_bDupeFilesContent = true;
    Marks m_marks = Marks::None;
    QToolButton* tbChkDupeFiles = nullptr;
    QCheckBox* const chkDupeFastMode = NewCheckBox("chkDupeFastMode", XLS_CHK_DUPE_FASTMODE);
    QCheckBox* const chkDupeDontChkExtensions =
        NewCheckBox("chkDupeDontChkExtensions", XLS_CHK_DUPE_DONT_CHK_EXTENSION);
};

} // namespace QEXPGUI
