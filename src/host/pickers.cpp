#include "look/pickers.h"

#include "host/launch.h"
#include "suite/messages.h"
#include "suite/texts/common.h"
#include "suite/texts/common_dialogs.h"

using namespace QEXPGUI;

namespace {

/// The road of every picker. `pick` sets its flag when the user cancels.
bool RunPicker(const char* name, TLSOwner* pLSOwner, const void* output, bool* pbAbort,
               const std::function<bool(TLSOwner*, bool& cancelled)>& pick)
{
    bool cancelled = false;
    const bool picked = Launch(
        {name, XLS_TXT_THE_FILE_PICKER, "Could not execute GUI::Picker!", Launcher::WhenSilent::Shows, &cancelled},
        pLSOwner, [&](TLSOwner* owner) { return output ? pick(owner, cancelled) : Fail(owner, XLS_ERR_NO_BUFFER); });
    SetIfGiven(pbAbort, cancelled);
    return picked;
}

bool PickInto(const char* name, TLSOwner* pLSOwner, char* buffer, bool* pbAbort,
              const std::function<std::optional<fs::path>(TLSOwner*)>& pick)
{
    return RunPicker(name, pLSOwner, buffer, pbAbort, [&](TLSOwner* owner, bool& cancelled) {
        const auto path = pick(owner);
        cancelled = !path;
        if (cancelled || CopyWhole({buffer, kPathSize}, path->native()))
            return !cancelled;
        return TLSError::StdErrorMsg(owner, FailSystem(owner, path->native(), ENAMETOOLONG), XLS_ERR_PICKED_NAME);
    });
}

fs::path PathIn(const char* buffer)
{
    return std::string_view(buffer, strnlen(buffer, kPathSize));
}

/// Callers write "txt", ".txt", "*.txt" or a whole name.
std::string ExtensionIn(std::string_view text)
{
    const std::string_view letters = text.substr(text.rfind('.') + 1);
    return letters.empty() || letters == "*" ? "" : Format(".%s", letters);
}

} // namespace

bool LSAskSelectDir(TLSOwner* pLSOwner, char* pDirNam, bool* pbAbort, void*)
{
    return PickInto(__func__, pLSOwner, pDirNam, pbAbort,
                    [&](TLSOwner* owner) { return PickFolder(owner, PathIn(pDirNam)); });
}

bool LSAskSelectFiles(TLSOwner* pLSOwner, void*, TLSStringList* pvLSStringList, bool bMultiSelect, bool* pbAbort, void*)
{
    return RunPicker(__func__, pLSOwner, pvLSStringList, pbAbort, [&](TLSOwner* owner, bool& cancelled) {
        const TLSStringList paths = PickFilesToOpen(owner, bMultiSelect);
        pvLSStringList->insert(pvLSStringList->end(), paths.begin(), paths.end());
        cancelled = paths.empty();
        return !cancelled;
    });
}

bool LSDoFileSaveAs(TLSOwner* pLSOwner, void*, char* pFileName, const char* pDefFilExt, bool* pbAbort)
{
    return PickInto(__func__, pLSOwner, pFileName, pbAbort, [&](TLSOwner* owner) {
        return PickFileToSave(owner, PathIn(pFileName), ExtensionIn(TextOf(pDefFilExt)), XLS_TXT_PICK_SAVE_AS);
    });
}

bool LSDoAskFileSaveAs(TLSOwner* pLSOwner, void*, char* pFileName, const char* pDefFile, bool* pbAbort)
{
    return PickInto(__func__, pLSOwner, pFileName, pbAbort, [&](TLSOwner* owner) {
        const fs::path proposal = TextOf(pDefFile);
        if (!proposal.empty())
            return PickFileToSave(owner, proposal, proposal.extension().native(), XLS_TXT_PICK_SAVE_AS);
        return PickFileToSave(owner, {}, ".zip", XLS_TXT_PICK_SAVE_AS,
                              Format("%s %s", XLS_TXT_COMPRESSED, XLS_TXT_DATEI));
    });
}
