/*
 * Applies the suite's default settings in one go, module by module, without a user at the
 * controls. Run walks through the groups that the frame shows, applies each one and has its pages
 * read, then writes the closing settings in Finish. Failures do not stop it: Note collects them
 * and clears the owner's error after each step, and Report shows them together at the end.
 */
#include "settings/apply_mode.h"

#include "controller/gui_prop.h"
#include "suite/certificates.h"
#include "suite/language.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/modules.h"
#include "suite/scope.h"
#include "suite/settings/logon.h"
#include "suite/settings/options.h"
#include "suite/settings/wipe_levels.h"
#include "suite/temp_lists.h"

namespace QEXPGUI {
namespace {

constexpr int kDriveWipeLevelAfterSetup = 3;

// Serves a single run: the failures add up and are never reset. It keeps a reference to the read
// function, which must outlive it.
class Setup {
public:
    Setup(SettingsFrame& frame, const std::function<void(PageId)>& read)
        : m_frame(frame), m_prop(frame.Controller()), m_owner(m_prop.Owner()), m_read(read)
    {
    }

    void Run()
    {
        {
            // Nobody watches a setup, so a box for each module that this system lacks would only stop it.
            const ScopedValue quiet(m_owner->bSilent, true);
            for (const auto& [group, apply, pages] : Groups()) {
                // A hidden group is left out altogether, its settings as well as its pages.
                if (!m_frame.Pages().Shows(group))
                    continue;
                // Mail and General have nothing to apply; their pages are only read.
                if (apply)
                    apply();
                // Read after applying, so that the pages meet the new state. Each page can be
                // hidden on its own.
                for (const PageId page : pages)
                    if (m_frame.Pages().Shows(page))
                        m_read(page);
            }
            Finish();
        }
        // Outside the block, so the silent mode covers neither this check nor the report.
        m_prop.DoCheckForNewVersion(false, true);
        m_owner->bRebootNeeded = m_prop.m_bRebootNeeded;
        Report();
    }

private:
    struct Group {
        PageId group;
        Handler apply;
        std::vector<PageId> pages;
    };

    std::vector<Group> Groups()
    {
        using enum PageId;
        // Worked through from top to bottom. The partition drive is given the status it already
        // has, while the key safe's is switched off. The conditions of the form "not shown, or
        // done" count as success where the feature is absent.
        return {
            {Explorer, [this] { Note(m_prop.DoSetOLEStatus(true)); }, {ExplorerOptions}},
            {Manager, [this] { Note(m_prop.DoSetManagerStatus(true, true, false)); }, {Manager}},
            {DataDrive, [this] { ApplyDataDrives(); }, {DataDrive}},
            {PartitionDrive,
             [this] { Note(m_prop.DoSetCryptDriveStatus(TKorvexReg::IsPDriveActive())); },
             {PartitionDrive}},
            {Logon, [this] { ApplyLogon(); }, {Logon, LogonAccounts}},
            {Sso, [this] { ApplySso(); }, {Sso, SsoApplications, SsoOptions}},
            {Mail, nullptr, {Mail, MailOptions}},
            {KeySafe, [this] { Note(m_prop.DoSetKeySafeStatus(false, false)); }, {KeySafe, KeySafeList}},
            {KeyManagement,
             [this] { Note(!m_frame.Pages().ShowsSmallPki() || m_prop.DoAddSmallPKIDefaultStoreToReg()); },
             {KeyManagement}},
            {Administration,
             [this] { Note(!m_frame.Pages().HasLogs() || m_prop.DoDeactivateAllProtokoll()); },
             {Administration, AdministrationOptions}},
            {General, nullptr, {General, GeneralOptions}},
        };
    }

    void ApplyDataDrives()
    {
        Note(TKorvexReg::ZEZSetRegOptZEZDriveWipeLevel(m_owner, kDriveWipeLevelAfterSetup));
        Note(m_prop.DoSetSharedDriveAutostart(false, false));
    }

    void ApplyLogon()
    {
        // Puts the speed level back to its default, even on an update.
        Note(m_prop.Write(kLogonSpeedLevel, kLogonSpeedLevel.fallback));
        // An update leaves the switch as the administrator has set it.
        const auto updatedFrom = ReadIfSet(m_owner, kUpdatedFrom);
        // Switches logon on if the service is not installed, if no earlier build is recorded, or
        // if the recorded one equals this build. Only a recorded build that differs, with the
        // service installed, leaves the switch alone.
        if (!TKorvexReg::IsCTRLServiceInstalled() || !updatedFrom || EqualsNoCase(*updatedFrom, FLS_GETBUILDVER()))
            Note(m_prop.DoSetLogonStatus(true));
    }

    void ApplySso()
    {
        // Both flags are set even if the switch below is left alone.
        m_frame.m_bStartSSO = m_prop.m_bRebootNeeded = true;
        // The switch belongs to the computer: a user's own setup leaves it to the administrator's.
        if (m_prop.m_bHKLMWrite)
            Note(m_prop.DoSetSSOStatus(true));
    }

    void Finish()
    {
        if (m_prop.m_bHKLMWrite) {
            // True only for a portable suite whose setting is missing or already true; in any
            // other case false is written.
            Note(m_prop.Write(kPortableVersion, m_prop.m_bPortable && m_prop.Read(kPortableVersion.WithDefault(true))));
            Note(m_prop.Write(kAskEveryUser, true));
        }
        // Needs no machine rights, so it is also done in a user's own setup.
        Note(m_prop.Write(kAskThisUser, false));
        // An installation need not bring them along.
        for (const char* file : {"CODESIG.CRT", "DRVESIG.CRT", "codesigning_2013.CRT"})
            if (TLSFile::FileExists(TKorvexReg::ZEZGetKorvexRootPath() / file))
                Note(TKeyMgmt::ZEZAddRootCertificate(m_owner, file, Hive::Machine));
        Note(CheckSuiteState(m_owner));
        Note(TKorvexReg::CheckAndAddZEZSchredderDefaultTempExt(m_owner));
        Note(TKorvexReg::CheckAndAddZEZSchredderDefaultTempDirs(m_owner));
    }

    // Records a step's failure and clears the error, so that the next step cannot be blamed for
    // it. A failure without an error object leaves no entry.
    void Note(bool ok)
    {
        if (const auto error = m_owner->errHandler.Get(); error && !ok) {
            m_failures.push_back(error->Describe());
            // ENOSYS marks something this system does not offer. It is listed but does not make
            // the setup fail; any other error does, and later successes do not undo that.
            m_unexpected |= error->iSystemError != ENOSYS;
        }
        ClearLSError(m_owner);
    }

    void Report() const
    {
        // Starts from a clean error state, so the report holds just the collected texts, one to a
        // line.
        ClearLSError(m_owner);
        if (!m_failures.empty())
            Fail(m_owner, Join(m_failures, "\n"));
        // If ENOSYS was the only kind of error, this passes true although there are texts to show.
        TLSError::StdErrorMsg(m_owner, !m_unexpected, XLS_ERR_APPLY_SETTINGS);
    }

    SettingsFrame& m_frame;
    TGUIProp& m_prop;
    // Initialised from m_prop, so it has to be declared after it.
    TLSOwner* const m_owner;
    const std::function<void(PageId)>& m_read;
    std::vector<std::string> m_failures;
    bool m_unexpected = false;
};

} // namespace

// Returns when the whole setup has run, so the caller's function need only live for this call.
void ApplyModules(SettingsFrame& frame, const std::function<void(PageId)>& read)
{
    Setup(frame, read).Run();
}

} // namespace QEXPGUI
