#include "controller/operation.h"
#include "suite/machine.h"

#include "controller/release.h"
#include "platform/widget_thread.h"
#include "progress/gauge.h"
#include "suite/installation.h"
#include "suite/language.h"
#include "suite/messages.h"
#include "suite/network.h"
#include "suite/removal.h"
#include "suite/scope.h"
#include "suite/settings/maintenance.h"
#include "suite/texts/maintenance.h"

#include <QDate>

#include <sys/stat.h>

namespace QEXPGUI {
namespace {

constexpr std::size_t kLargestDescription = 1 << 20;

/// Where the description of the newest release lies.
struct UpdateAddress {
    std::string server; ///< With its scheme.
    std::string path;   ///< Without a slash in front.

    /// Only the server's certificate vouches for the program that will be started, so plain HTTP must be asked for.
    static UpdateAddress Of(std::string_view address)
    {
        const std::size_t schemeEnd = address.find("://");
        const std::size_t host = schemeEnd == address.npos ? 0 : schemeEnd + 3;
        const std::size_t slash = std::min(address.find('/', host), address.size());
        return {slash == host ? "" : Format("%s%s", host == 0 ? "https://" : "", address.substr(0, slash)),
                std::string(address.substr(std::min(slash + 1, address.size())))};
    }

    static UpdateAddress Configured()
    {
        UpdateAddress address = Of(Machine::Current().updateAddress);
        if (address.server.empty())
            address.server = Of(XLS_HTTP_ANBIETER()).server;
        return address;
    }

    std::string OfDescription() const { return Format("%s/%s", server, path); }

    /// In the first folder of the description's path.
    std::string OfSetup(std::string_view name) const
    {
        return Format("%s/%s%s", server, path.substr(0, path.find('/') + 1), EscapeAddressPath(name));
    }
};

/// Stores today as the day of the last check, whatever the answer, and tells whether a check was due.
bool TakeDueDay(TLSOwner* owner)
{
    const QDate date = QDate::currentDate();
    const DWORD today = date.year() * 360 + date.month() * 30 + date.day();
    const DWORD last = std::min<DWORD>(Read(owner, kLastUpdateDay), today);
    const DWORD interval = Read(owner, kUpdateInterval);
    Write(owner, kLastUpdateDay, static_cast<int>(today));
    return interval != 0 && (last == 0 || today - last >= interval);
}

/// Transfers on a thread of its own, behind a gauge that can cancel it. A partial file never appears.
bool Download(TLSOwner* owner, const std::string& address, const fs::path& target, std::uint64_t expectedSize,
              std::uint64_t largestSize = UINT64_MAX)
{
    if (!TLSFile::RmvFile(owner, target))
        return false;
    Gauge gauge(owner, kGaugeProgramUpdate);
    gauge.record.dwAnimation = Animation::Encrypt;
    gauge.record.qwFileNumber = gauge.record.qwFileCount = 1;
    bool ok = false;
    RunInBackground([&] {
        ok = TLSFile::DownloadFile(owner, address, target, [&](std::uint64_t done, std::uint64_t) {
            return done <= largestSize && gauge.Within(std::min(done, expectedSize), expectedSize);
        });
    });
    return gauge.Aborted() ? FailCancelled(owner) : ok;
}

std::optional<Release> FetchDescription(TLSOwner* owner, const UpdateAddress& address, const fs::path& folder)
{
    const std::string name = TLSTools::RmvSonderzeichenInFileName(fs::path(address.path).stem().native());
    const fs::path file = folder / (name + ".ini");
    if (!Download(owner, address.OfDescription(), file, kLargestDescription, kLargestDescription))
        return std::nullopt;
    const auto text = TLSFile::ReadFile(owner, file, kLargestDescription);
    return text ? Release::Parse(text->View()) : std::nullopt;
}

/// Shows the server's message. False when a marker in it says that the release is not for this system.
bool ShowMessage(TLSOwner* owner, std::string_view message)
{
    const bool is64 = TLSSystem::Is64(), recent = TLSSystem::IsVistaBased();
    const std::pair<const char*, bool> markers[] = {
        {"***$1000001$***", true},           {"***$1000002$***", is64},    {"***$1000003$***", !recent && is64},
        {"***$1000004$***", recent && is64}, {"***$1000005$***", !recent}, {"***$1000006$***", recent},
    };
    bool stops = false;
    for (const auto& [marker, applies] : markers) {
        if (applies && message == marker)
            return false;
        stops |= applies && message.find(marker) != message.npos;
    }
    if (!message.empty())
        TLSError::StdHinweisMsg(owner, message);
    return !stops;
}

/// The setup is executable only once its digest has been found right.
bool FetchSetup(TLSOwner* owner, const UpdateAddress& address, const Release& release, const fs::path& setup)
{
    if (!release.NamesAPlainSetup())
        return Fail(owner, XLS_ERR_NO_SETUP_PROGRAM);
    if (!Download(owner, address.OfSetup(release.setup), setup, release.size))
        return false;
    const auto digest = TLSFile::GetMD5(owner, setup);
    if (digest && EqualsNoCase(*digest, release.md5))
        return chmod(setup.c_str(), 0700) == 0 || FailSystem(owner, setup.native());
    TLSFile::RmvFile(owner, setup);
    return Fail(owner, XLS_ERR_SETUP_DIGEST);
}

/// The check itself, once it is wanted.
bool DoCheckForNewVersionInt(TLSOwner* owner)
{
    const fs::path folder = TKorvexReg::ZEZGetKorvexUserPath() / "Update";
    if (!TLSFile::CreateDir(owner, folder))
        return false;
    const UpdateAddress address = UpdateAddress::Configured();
    const auto release = FetchDescription(owner, address, folder);
    if (!release || release->version <= FLS_GETJUXVER()) {
        TLSError::StdHinweisMsg(owner, XLS_INFO_NOUPDATEAVAIBLE);
        return true;
    }
    if (!TLSError::StdAskMsg(owner, {.text = XLS_ASK_UPDATE, .remember = {kOnlineUpdateSection, "ASK_UPDATE"}}) ||
        !ShowMessage(owner, release->message) || release->setup.empty())
        return true;
    const fs::path setup = folder / "SETUP.EXE";
    return FetchSetup(owner, address, *release, setup) && HandOverTo(owner, {setup});
}

} // namespace

bool HandOverTo(TLSOwner* owner, const Arguments& command)
{
    // No destructor will run, so what the caches hold back must be on the disk first.
    if (!WriteAllHeldChanges(owner) || !TLSTools::StartProcess(owner, command))
        return false;
    TKorvexReg::ZEZCloseAllApp(owner);
    EndProcessAfterHandOver();
}

bool TGUIProp::DoCheckForNewVersion(bool bExplizit, bool bResetSilent)
{
    return Operation("DoCheckForNewVersion", "PROGRAMUPDATE FAILED!", [&] {
        if (m_bPortable || !m_UserConfig.bOnlineUpdate)
            return true;
        if (Machine::Current().updateAddress.empty()) {
            if (bExplizit)
                TLSError::StdHinweisMsg(m_pLSOwner, XLS_INFO_NO_UPDATE_ADDRESS);
            return true;
        }
        const bool due = TakeDueDay(m_pLSOwner) && !bResetSilent;
        const Question checkNow{.text = WithoutMnemonic(Format("%s: %s?", XLS_PROGRAM_NAME, XLS_BTN_CHECKUPDATE)),
                                .remember = {kOnlineUpdateSection, "ASK_UPDATE_FIRST"}};
        if (!(due ? TLSError::StdAskMsg(m_pLSOwner, checkNow) : bExplizit))
            return true;
        const ScopedValue ownGauge(m_pLSOwner->hAltGaugeWnd, HWND{});
        return DoCheckForNewVersionInt(m_pLSOwner) || WasCancelled(m_pLSOwner);
    });
}

} // namespace QEXPGUI
