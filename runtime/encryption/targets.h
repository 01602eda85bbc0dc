#pragma once

#include "streams.h"
#include "suite/folders.h"

#include <set>

namespace runtime {

/// Guards the places that one operation writes to.
class Targets {
public:
    enum class Verdict { Free, Replace, Skip, Refused };

    Targets(TLSOwner* owner, const std::vector<std::string>& sources);
    Targets(const Targets&) = delete;
    Targets& operator=(const Targets&) = delete;
    /// Takes away the folders that it made in vain.
    ~Targets();

    /// Reserves `relative` below `folder`, and asks before anything is replaced. It refuses, with the reason or the
    /// cancel recorded, a source, a place that is reserved already, and a way that leads through a link.
    Verdict Claim(const fs::path& folder, const fs::path& relative);
    /// Makes `folder`, which must not lie below a link inside `root`.
    bool MakeFolder(const fs::path& root, const fs::path& relative);
    /// Keeps a folder even if it stays empty.
    void Keep(const fs::path& folder) { std::erase(m_madeFolders, folder); }

private:
    Verdict Ask(const fs::path& file);

    TLSOwner* m_owner;
    std::set<FileId> m_sources;
    std::set<fs::path> m_claimed;
    std::vector<fs::path> m_madeFolders;
    /// Folders that are known to be fit, so that thousands of files in one are not looked at each time.
    std::set<fs::path> m_fitFolders;
    std::optional<Verdict> m_answerForAll;
};

inline Existing ExistingFor(Targets::Verdict verdict)
{
    return verdict == Targets::Verdict::Replace ? Existing::Replace : Existing::Keep;
}

} // namespace runtime
