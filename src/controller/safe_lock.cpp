#include "controller/operation.h"
#include "platform/item_view.h"
#include "suite/key_files.h"
#include "suite/loader.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/texts/common.h"
#include "suite/texts/safe.h"

namespace QEXPGUI {
namespace {

/// Names the newest backup of a safe file that has been found empty.
void NoteEmptySafe(TLSOwner* owner, const fs::path& file)
{
    const std::vector<fs::path> backups = TLSFile::DayBackupsOf(file);
    TLSError::StdHinweisMsg(owner, backups.empty()
                                       ? Format(XLS_INFO_SAFE_EMPTY, file.native())
                                       : Format(XLS_INFO_SAFE_EMPTY_BACKUP, file.native(), backups.front().native()));
}

} // namespace

bool TGUIProp::DoSaveDlgTresor(fs::path& tresorFile)
{
    return Operation("DoSaveDlgTresor", "Could not safe (KeySafe)!", [&] {
        const fs::path proposal =
            TKorvexReg::ZEZGetKorvexUserPath() / Format("%s - safe%s", m_szUsrNam, kSafeExtension);
        char chosen[kPathSize] = {};
        bool abort = false;
        if (!TKorvexDyn::DYN_DoAskFileSaveAs(m_pLSOwner, chosen, proposal.c_str(), &abort) || abort)
            return abort && FailCancelled(m_pLSOwner);
        // A safe that is there is opened, never replaced. Any other file is left alone.
        if (TLSFile::FileSize(chosen).value_or(0) > 0 && !TKeyMgmt::IsSafeKeyFileValid(m_pLSOwner, chosen))
            return false;
        return ChooseDefaultSafe(chosen, tresorFile);
    });
}

bool TGUIProp::DoImportDlgTresor(fs::path& tresorFile)
{
    return Operation("DoImportDlgTresor", "Could not import (KeySafe)!", [&] {
        TLSStringList chosen;
        bool abort = false;
        if (!TKorvexDyn::DYN_LSAskSelectFiles(m_pLSOwner, &chosen, false, &abort, nullptr) && !abort)
            return false;
        if (abort || chosen.size() != 1)
            return FailCancelled(m_pLSOwner);
        return TKeyMgmt::IsSafeKeyFileValid(m_pLSOwner, chosen.front()) &&
               ChooseDefaultSafe(chosen.front(), tresorFile);
    });
}

bool TGUIProp::ChooseDefaultSafe(const fs::path& chosen, fs::path& tresorFile)
{
    if (!WriteHeldSafe() || !TKorvexReg::ZEZSetKorvexSafe(m_pLSOwner, chosen))
        return false;
    TKeyMgmt::ResetSafeKeyCache();
    tresorFile = chosen;
    return true;
}

bool TGUIProp::DoUnlockKeySafe(fs::path tresorFile, TQEXSafeCred& cred, bool bSure)
{
    if (tresorFile.empty())
        tresorFile = TKorvexReg::ZEZGetKorvexSafe(m_pLSOwner);
    if (tresorFile.empty()) {
        const tag_TLSEvent answer =
            TKorvexDyn::DYN_DoInputImportSave(m_pLSOwner, 2, XLS_TXT_SAFE_IMPORT, XLS_TXT_SAFE_SAVE);
        if (!(answer == tag_TLSEvent::ImportFile && DoImportDlgTresor(tresorFile)) &&
            !(answer == tag_TLSEvent::CreateFile && DoSaveDlgTresor(tresorFile)))
            return false;
    }

    std::string_view errorText = "Could not open KeySafe - (file corrupt)!";
    const bool opened = Operation("DoUnlockKeySafe", [&] {
        const auto noteProtection = [&] {
            cred.bWriteProtected = cred.bReadOnly = TLSTools::IsWriteProtected(tresorFile) ||
                                                    TLSFile::IsReadOnlyFlag(tresorFile) ||
                                                    TKeyMgmt::GetParaFromXML(tresorFile, kOpenReadOnlyParameter) == 1;
            return true;
        };
        if (!bSure && cred.bOpen && cred.File() == tresorFile)
            return noteProtection();

        cred = {};
        TKeyMgmt::ResetSafeKeyCache();
        if (!TLSFile::DirExist(tresorFile.parent_path())) {
            errorText = "Could not open KeySafe!";
            return Fail(m_pLSOwner, XLS_ERR_DEVICE_NOT_ONLINE);
        }
        if (TLSFile::FileSize(tresorFile).value_or(0) > 0 && !TKeyMgmt::IsSafeKeyFileValid(m_pLSOwner, tresorFile))
            return false;
        const bool exists = TLSFile::FileSize(tresorFile).value_or(0) > 0;
        if (TLSFile::FileSize(tresorFile) == 0u) // Emptied by a crash or another program, not by the user.
            NoteEmptySafe(m_pLSOwner, tresorFile);
        cred.bOpen = TKeyMgmt::ZEZGetSafeSessionKey(m_pLSOwner, tresorFile, cred);
        if (cred.bOpen)
            return noteProtection();
        if (cred.dwKeyLength == 0)
            errorText = exists ? "GetSessionKey failed! Do you enter a valid password?" : XLS_ERR_SAFE_ADD;
        cred = {};
        TKeyMgmt::ResetSafeKeyCache();
        return false;
    });
    return Reported(opened, errorText);
}

bool TGUIProp::DoLockKeySafe(std::string& usrNam, TQEXSafeCred& cred, TreeView& tvBezeichnung)
{
    DoWriteKeySafeCache(false);
    tvBezeichnung.Clear();
    m_pCurSafeItem.reset();
    cred = {};
    usrNam = m_szUsrNam;
    TKeyMgmt::ResetSafeKeyCache();
    return true;
}

bool TGUIProp::HoldSafeWrites(const fs::path& file)
{
    if (file != m_szSafeCacheFile && !WriteHeldSafe())
        return false;
    m_szSafeCacheFile = file;
    return TKeyMgmt::SetSafeXMLCacheWriteStatus(m_pLSOwner, true, file);
}

bool TGUIProp::WriteHeldSafe()
{
    if (!m_szSafeCacheFile.empty() && !TKeyMgmt::SetSafeXMLCacheWriteStatus(m_pLSOwner, false, m_szSafeCacheFile)) {
        LS_TRACE_LOG(Trace::Caught, "TGUIProp::DoWriteKeySafeCache - RetVal = false! File = %s",
                     m_szSafeCacheFile.native());
        return false;
    }
    m_szSafeCacheFile.clear();
    return true;
}

bool TGUIProp::ChangeSafe(const TQEXSafeCred& cred, const std::function<bool()>& change)
{
    return (!m_bUseSafeCache || HoldSafeWrites(cred.File())) && change();
}

bool TGUIProp::DoWriteKeySafeCache(bool bShowError)
{
    const bool written = Operation("DoWriteKeySafeCache", [&] { return WriteHeldSafe(); });
    return bShowError ? Reported(written, XLS_ERR_SAFE_PENDING) : written;
}

void TGUIProp::DiscardKeySafeCache()
{
    if (!m_szSafeCacheFile.empty())
        TKeyMgmt::DiscardSafeXMLCache(std::exchange(m_szSafeCacheFile, {}));
}

} // namespace QEXPGUI
