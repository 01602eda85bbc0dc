#include "targets.h"

#include "suite/loader.h"
#include "suite/texts/common.h"
#include "suite/texts/encryption.h"

#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

Targets::Targets(TLSOwner* owner, const std::vector<std::string>& sources) : m_owner(owner)
{
    for (const std::string& source : sources) {
        const auto info = FileInfo::Of(source);
        if (!info)
            continue;
        m_sources.insert(info->id);
        std::error_code ignored;
        if (info->kind == FileInfo::Kind::Link) // And the file that it leads to.
            if (const auto target = FileInfo::Of(fs::canonical(source, ignored)))
                m_sources.insert(target->id);
    }
}

Targets::~Targets()
{
    for (const fs::path& folder : m_madeFolders | std::views::reverse)
        rmdir(folder.c_str());
}

bool Targets::MakeFolder(const fs::path& root, const fs::path& relative)
{
    if (m_fitFolders.contains(root / relative))
        return true;
    if (!TLSFile::DirExist(root))
        return FailSystem(m_owner, root.native(), ENOENT);
    fs::path folder = root;
    for (const fs::path& name : relative) {
        folder /= name;
        if (mkdir(folder.c_str(), 0700) == 0)
            m_madeFolders.push_back(folder);
        else if (errno != EEXIST)
            return FailSystem(m_owner, folder.native());
        else if (const auto info = FileInfo::Of(folder); !info || !info->IsFolder())
            return Fail(m_owner, Format(XLS_ERR_FOLDER_NEEDED, folder.native()));
    }
    m_fitFolders.insert(root / relative);
    return true;
}

Targets::Verdict Targets::Claim(const fs::path& folder, const fs::path& relative)
{
    const fs::path file = folder / relative;
    const auto refuse = [&](const char* why) {
        Fail(m_owner, Format("%s %s", file.native(), why));
        return Verdict::Refused;
    };
    if (!MakeFolder(folder, relative.parent_path()))
        return Verdict::Refused;
    // Were the sources removed afterwards, either of these would lose a file for good.
    if (!m_claimed.insert(file).second)
        return refuse("would be written twice.");
    const auto existing = FileInfo::Of(file);
    if (!existing)
        return Verdict::Free;
    if (m_sources.contains(existing->id))
        return refuse("is one of the source files, and cannot be replaced.");
    if (existing->kind != FileInfo::Kind::File && existing->kind != FileInfo::Kind::Link)
        return refuse("exists already, and is no file.");
    // The question would answer itself with yes.
    return m_owner->bSilent ? refuse("exists already.") : Ask(file);
}

Targets::Verdict Targets::Ask(const fs::path& file)
{
    if (m_answerForAll)
        return *m_answerForAll;
    TLSErrorInf question{.dwKind = MessageKind::YesNoAllWithCancel};
    bool abort = false;
    const std::string text = Format(XLS_ASK_REPLACE_TARGET, file.native());
    const tag_TLSEvent answer =
        TKorvexDyn::DYN_DoInputYesNoAll(m_owner, XLS_PROGRAM_NAME, text.c_str(), &abort, &question);
    const bool yes = answer == tag_TLSEvent::Yes || answer == tag_TLSEvent::YesToAll;
    if (!yes && answer != tag_TLSEvent::No && answer != tag_TLSEvent::NoToAll) {
        FailCancelled(m_owner);
        return Verdict::Refused;
    }
    const Verdict verdict = yes ? Verdict::Replace : Verdict::Skip;
    if (answer == tag_TLSEvent::YesToAll || answer == tag_TLSEvent::NoToAll)
        m_answerForAll = verdict;
    return verdict;
}

} // namespace runtime
