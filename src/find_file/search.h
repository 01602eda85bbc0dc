#pragma once

#include "find_file/criteria.h"
#include "find_file/places.h"
#include "suite/drive_names.h"

#include <mutex>

namespace QEXPGUI {

/// One result.
struct PQEXFindItem {
    FileInfo file; ///< As it is stored: in a data drive, under its internal name.
    // Only in a data drive.
    std::string plainName;
    std::string plainFolder;
    std::string status;

    std::string_view Name() const { return plainName.empty() ? file.Name() : plainName; }
    std::string_view Folder() const { return plainFolder.empty() ? file.Folder() : plainFolder; }
    bool IsOpenedBySomeone() const;
};

struct SearchScope {
    struct DataDrive {
        SessionKey key;
        std::string shownRoot;
    };

    std::vector<std::string> folders;
    std::string driveName;
    std::optional<DataDrive> drive; ///< With it, only the first folder is searched.
};

/// One search. It needs no window, and may run on any thread.
class FileSearch {
public:
    struct Progress {
        std::string folder;
        std::uint64_t count = 0;
        std::uint64_t bytes = 0;
    };

    FileSearch(TLSOwner* owner, const SearchScope& scope, const QString& names, QString content);

    /// False after a cancel, or when a start folder could not be read. What was found is kept all the same.
    bool Run();
    /// Any thread may ask.
    Progress GetProgress() const;
    /// What was found since the last call, in the order found. Any thread may ask.
    std::vector<PQEXFindItem> TakeResults();

    bool wrongKey = false; ///< An information file could not be decrypted.

private:
    struct DriveFolder {
        std::string plainPath;
        DriveNames names;
    };

    void EnterFolder(const std::string& folder);
    void Test(const FileInfo& entry);
    bool IsInFile(const FileInfo& entry);
    DriveNames ReadInformationFile(const std::string& folder);
    std::string ReadWhole(const std::string& file);

    TLSOwner* const m_owner;
    const SearchScope& m_scope;
    const NamePattern m_pattern;
    const QString m_content;
    std::unique_ptr<SearchPlace> m_place;
    std::vector<DriveFolder> m_driveFolders; ///< From the start folder down to the one that is being read.
    Secret m_buffer;

    mutable std::mutex m_mutex;
    Progress m_progress;
    std::vector<PQEXFindItem> m_results; ///< Found and not yet taken.
};

} // namespace QEXPGUI
