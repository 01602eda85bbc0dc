// An input is a settings file. All its keys are imported and exported again, in a transaction that is taken back.

#include "controller/settings_keys.h"
#include "suite/certificates.h"
#include "suite/drive_images.h"
#include "suite/machine.h"
#include "suite/network.h"
#include "support/target.h"

namespace fuzz {
namespace {

using namespace QEXPGUI;
using namespace TKorvexReg;

const std::vector<SettingsKey>& Keys()
{
    static const std::vector<SettingsKey> keys = SettingsKeys();
    return keys;
}

SettingsTransfer TransferOf(TLSOwner* owner, SettingsFile& file)
{
    return {owner, file, "alice"};
}

// Every key puts its settings into a new file, and the saved text is returned, so that two states
// of the registry can be compared as strings.
std::string Export(TLSOwner* owner)
{
    SettingsFile file(owner);
    SettingsTransfer transfer = TransferOf(owner, file);
    for (const SettingsKey& key : Keys())
        key.put(transfer);
    const fs::path path = SuiteHome() / "export.xml";
    Require(file.Save(path), "the settings can be exported");
    return ContentOf(path);
}

bool Import(TLSOwner* owner, SettingsFile& file, bool replace)
{
    SettingsTransfer transfer = TransferOf(owner, file);
    transfer.replace = replace;
    try {
        // The first key that refuses ends the import, and the keys after it are not tried. A key
        // without take counts as accepted. The answer of differs is dropped; it is called so that
        // it meets the input too, before take changes the settings.
        return std::ranges::all_of(Keys(), [&](const SettingsKey& key) {
            if (key.differs)
                key.differs(transfer);
            return !key.take || key.take(transfer);
        });
    } catch (const SettingsFile::Damaged&) {
        // A damaged file counts as a refusal, like a take that gives false.
        return false;
    }
}

/// Leaves the registry as it was, so that no input depends on those before it.
void Tentatively(TLSOwner* owner, const std::function<void()>& work)
{
    // The false at the end is what takes the work back, so whatever needs the changed settings has
    // to happen inside work().
    RegistryTransaction(owner, [&] {
        work();
        return false;
    });
}

} // namespace

std::vector<std::string> Prepare(TLSOwner* owner)
{
    const TLSCryptCert certificate =
        TLSSec::CreateCertificate(owner, {.subject = "Alice", .keyBits = 1024}).value().Reference(SystemStore("MY"));
    // The first state changes nothing and gives the export of untouched settings.
    const std::function<bool()> states[] = {
        [] { return true; },
        [&] {
            return ZEZSetCert(owner, CertList::Of(CertList::kOwn, "alice"), {&certificate, 1});
        },
        [&] {
            return ZEZSetDriveImage(owner, {{"Vault", "/vault.img", "/vault.imk", "V", 100, 50, 2}});
        },
        [&] {
            return ZEZAddItem(owner, Hive::User, kDataDriveList, {"Team", "ftp://example.org/team"}) &&
                   ZEZSetFTPAccess(owner, "Team", {});
        },
    };
    std::vector<std::string> seeds;
    // Setting up and exporting share one transaction, and each state has its own. The states
    // therefore do not add up: the seed with the drive image has no certificate from the state
    // before it.
    for (const auto& setUp : states)
        Tentatively(owner, [&] {
            Require(setUp(), "the settings can be made");
            seeds.push_back(Export(owner));
        });
    return seeds;
}

void TryInput(TLSOwner* owner, std::string_view input)
{
    SettingsFile file(owner);
    if (!file.Load(Store("input.xml", input)))
        return;
    Tentatively(owner, [&] {
        // Both kinds of import, chosen by the input so that a finding repeats.
        if (!Import(owner, file, input.size() % 2 == 1))
            return;
        // The names are read back from the registry, not from the file, so these checks see what
        // the import really stored.
        for (const TLSDriveImage& drive : ZEZGetDriveImage(owner))
            Require(CheckDriveName(owner, drive.szName), "no partition drive gets a name that a user could not give");
        for (const RegItem& drive : ZEZGetItem(owner, Hive::User, kDataDriveList))
            Require(CheckDriveName(owner, drive.name), "no data drive gets a name that a user could not give");
        const std::string exported = Export(owner);
        // The export goes in over the very settings it was made from, this time with replace set
        // whatever the input's size. The second export has to match the first byte for byte, so a
        // key's put must write equal settings in the same form and order each time.
        Require(file.Load(Store("input.xml", exported)) && Import(owner, file, true), "an export can be imported");
        Require(Export(owner) == exported, "importing one's own export changes none of the settings that it holds");
    });
}

} // namespace fuzz
