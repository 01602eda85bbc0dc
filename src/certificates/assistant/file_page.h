#pragma once

#include "look/controls.h"
#include "platform/item_view.h"
#include "progress/gauge.h"
#include "suite/encryption.h"
#include "suite/folders.h"

namespace QEXPGUI {

/// What the listed files are, taken together.
struct FileGroup {
    std::vector<std::string> files;           ///< In the order in which they were added.
    std::optional<FileProtection> protection; ///< The first file decides.
    bool zipped = false;                      ///< All of them are protected zip archives.
};

/// Step 1: the list of files.
class FilePage : public QFrame {
public:
    /// The user wants these files and folders added.
    std::function<void(const TLSStringList&)> onAdd;
    Handler onRemoved;

    explicit FilePage(TLSOwner* owner);

    /// Brings the rows up to date with the disk, and adds `pending` with all that lies in its folders.
    void ReadFileList(const TLSStringList& pending, Gauge& gauge);
    FileGroup Group() const;

    ListView* const lvFiles;

private:
    struct PQEXCryptItem {
        std::string path;
        std::uint64_t number; ///< Sorting moves the rows, but must not change which file is the first.
    };

    static void Describe(Item& row, const FileInfo& file);
    void AskForFiles();
    void RemoveSelected();
    void OpenSelected();
    void EnableButtons();

    TLSOwner* const m_owner;
    std::uint64_t m_added = 0;
    QPushButton* const btnRemove;
    QPushButton* const btnOpen;
};

} // namespace QEXPGUI
