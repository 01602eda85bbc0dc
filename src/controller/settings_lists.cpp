#include "controller/settings_keys.h"

#include "suite/certificates.h"
#include "suite/drive_images.h"
#include "suite/network.h"
#include "suite/settings/certificates.h"
#include "suite/settings/safe.h"
#include "suite/settings/shredder.h"
#include "suite/texts/settings_file.h"

namespace QEXPGUI {
namespace {

constexpr char kSettings[] = "LS_ADMIN_SET";
constexpr char kCertificates[] = "LS_ADMIN_SET.LS_CRYPT_CERT";
constexpr char kPartitionDrives[] = "LS_ADMIN_SET.LS_PARTITIONDRIVE_IMAGE";
constexpr char kDataDrives[] = "LS_ADMIN_SET.LS_DATADRIVEDRIVE_IMAGE";
constexpr char kFtpAccesses[] = "LS_ADMIN_SET.LS_DATADRIVEDRIVE_IMAGE.LS_FTP_ACCESS";

std::string Below(std::string_view parent, std::string_view name)
{
    return Format("%s.%s", parent, name);
}

std::string CurrentName(std::string_view key)
{
    return SettingsFile::ListName(ToUpper(key));
}

struct FoundList {
    std::string name;
    std::size_t count;
};

/// The first of the list's names that has entries below `parent`. Legacy names were not put into capitals.
std::optional<FoundList> FindList(const SettingsFile& file, std::string_view parent, std::string current,
                                  const std::vector<std::string>& legacyKeys)
{
    std::vector<std::string> names{std::move(current)};
    std::ranges::transform(legacyKeys, std::back_inserter(names), SettingsFile::ListName);
    for (std::string& name : names)
        if (const std::size_t count = file.Count(Below(parent, name)))
            return FoundList{std::move(name), count};
    return std::nullopt;
}

// ---- Certificates

std::string CertificateKey(std::string_view lists, std::string_view name)
{
    return name.empty() ? std::string(lists) : CertList::Of(lists, name);
}

void DoExportCertificateToXML(SettingsTransfer& transfer, std::string_view lists, std::string_view name)
{
    const std::string key = CertificateKey(lists, name);
    transfer.file.PutRecords(Below(kCertificates, CurrentName(key)), TKorvexReg::ZEZGetCert(transfer.owner, key));
}

bool DoImportCertificateFromXML(SettingsTransfer& transfer, std::string_view lists, std::string_view name)
{
    const std::string key = CertificateKey(lists, name);
    const std::string_view kind = lists.substr(lists.find('\\') + 1);
    const auto list = FindList(transfer.file, kCertificates, CurrentName(key),
                               {CertificateKey(Format("CERTIFICATES\\OLD%s", kind), name),
                                CertificateKey(Format("%s Certificates", kind), name)});
    if (!list)
        return transfer.ForgetList(Hive::User, key);
    const auto certificates = transfer.file.GetRecords<TLSCryptCert>(Below(kCertificates, list->name), list->count);
    if (!certificates)
        return transfer.Skip(key);
    for (const TLSCryptCert& certificate : *certificates)
        transfer.certificates.emplace_back(key, certificate);
    return TKorvexReg::ZEZSetCert(transfer.owner, key, *certificates);
}

// ---- Names and values

/// Where programs leave files that nobody misses. Links count where they lead, as the cleaning follows them.
bool IsTemporaryPlace(const std::string& folder)
{
    if (!folder.starts_with('/'))
        return false;
    std::vector<fs::path> places{TLSFile::GetTmpPth(), "/tmp", "/var/tmp"};
    if (const char* own = std::getenv("TMPDIR"); own && own[0] == '/')
        places.emplace_back(own);
    std::error_code unreachable;
    const fs::path real = fs::weakly_canonical(folder, unreachable);
    return !unreachable && std::ranges::any_of(places, [&](const fs::path& place) {
        std::error_code missing;
        const fs::path realPlace = fs::weakly_canonical(place, missing);
        return !missing && IsWithin(real, realPlace);
    });
}

/// A registry list of names and values.
struct ItemList {
    Hive hive;
    std::string key;
    std::string parent;
    std::vector<std::string> legacyKeys = {};
    std::string name = CurrentName(key);
    std::string countParent = parent;
    /// One entry that fails this makes the list unreadable.
    bool (*acceptable)(const RegItem&) = [](const RegItem&) { return true; };
    /// An entry that fails this arrives only where the list holds it already. The others are named to the user.
    bool (*harmless)(const RegItem&) = nullptr;

    /// Returns what it has written.
    std::vector<RegItem> Put(SettingsTransfer& transfer) const
    {
        std::vector<TLSItem> records;
        std::vector<RegItem> written;
        for (const RegItem& item : TKorvexReg::ZEZGetItem(transfer.owner, hive, key)) {
            TLSItem record;
            if (!(CopyWhole(record.szName, item.name) && CopyWhole(record.szValue, item.value))) {
                record = {};
                if (!transfer.file.PutLongEntry(Below(parent, name), records.size(), item)) {
                    transfer.Skip(item.value);
                    continue;
                }
            }
            records.push_back(record);
            written.push_back(item);
        }
        transfer.file.PutRecords(Below(parent, name), records, Below(countParent, name));
        return written;
    }

    std::optional<FoundList> Find(const SettingsTransfer& transfer) const
    {
        return FindList(transfer.file, countParent, name, legacyKeys);
    }

    std::optional<std::vector<RegItem>> Get(const SettingsTransfer& transfer, const FoundList& list) const
    {
        const auto records = transfer.file.GetRecords<TLSItem>(Below(parent, list.name), list.count);
        if (!records)
            return std::nullopt;
        std::vector<RegItem> items;
        for (std::size_t index = 0; index < records->size(); ++index) {
            const TLSItem& record = (*records)[index];
            items.push_back(transfer.file.GetLongEntry(Below(parent, list.name), index)
                                .value_or(RegItem{record.szName, record.szValue}));
        }
        return std::ranges::all_of(items, acceptable) ? std::optional(std::move(items)) : std::nullopt;
    }

    bool Take(SettingsTransfer& transfer) const
    {
        const auto list = Find(transfer);
        if (!list)
            return transfer.ForgetList(hive, key);
        auto items = Get(transfer, *list);
        if (!items)
            return transfer.Skip(key);
        if (harmless) {
            const std::vector<RegItem> stored = TKorvexReg::ZEZGetItem(transfer.owner, hive, key);
            std::erase_if(*items, [&](const RegItem& item) {
                if (harmless(item) || std::ranges::count(stored, item) > 0)
                    return false;
                transfer.unmarked.push_back(item.value);
                return true;
            });
        }
        return TKorvexReg::ZEZSetItem(transfer.owner, hive, key, *items);
    }

    SettingsKey AsKey(unsigned rules) const
    {
        return {rules, [*this](SettingsTransfer& transfer) { Put(transfer); },
                [*this](SettingsTransfer& transfer) { return Take(transfer); }};
    }
};

// ---- Drives

void DoExportDrivePartitionImagesToXML(SettingsTransfer& transfer)
{
    const std::vector<TLSDriveImage> drives = TKorvexReg::ZEZGetDriveImage(transfer.owner);
    transfer.file.PutRecords(Below(kPartitionDrives, CurrentName(kPartitionDriveList)), drives);
    for (const TLSDriveImage& drive : drives)
        DoExportCertificateToXML(transfer, CertList::kPartitionDrive, FieldText(drive.szName));
}

bool DoImportDrivePartitionImagesFromXML(SettingsTransfer& transfer)
{
    const auto list = FindList(transfer.file, kPartitionDrives, CurrentName(kPartitionDriveList),
                               {"drive images", kPartitionDriveList});
    if (!list && !transfer.replace)
        return true;
    const auto drives = list ? transfer.file.GetRecords<TLSDriveImage>(Below(kPartitionDrives, list->name), list->count)
                             : std::vector<TLSDriveImage>();
    if (!drives)
        return transfer.Skip(kPartitionDriveList);
    // The certificates of a drive that the file does not list are gone with the drive.
    const auto listed = [&](std::string_view name) {
        return std::ranges::any_of(*drives,
                                   [&](const TLSDriveImage& drive) { return FieldText(drive.szName) == name; });
    };
    for (const TLSDriveImage& former : TKorvexReg::ZEZGetDriveImage(transfer.owner))
        if (!listed(FieldText(former.szName)) &&
            !transfer.ForgetList(Hive::User, CertList::Of(CertList::kPartitionDrive, FieldText(former.szName))))
            return false;
    return TKorvexReg::ZEZSetDriveImage(transfer.owner, *drives) &&
           std::ranges::all_of(*drives, [&](const TLSDriveImage& drive) {
               return DoImportCertificateFromXML(transfer, CertList::kPartitionDrive, drive.szName);
           });
}

ItemList DataDrives()
{
    return {Hive::User, kDataDriveList, kDataDrives, {"CONNECTIONS\\DataDrive", "Connections\\SHAREDDRIVE"}};
}

void DoExportDataDriveImagesToXML(SettingsTransfer& transfer)
{
    const ItemList list = DataDrives();
    for (std::size_t index = 0; const RegItem& drive : list.Put(transfer)) {
        DoExportCertificateToXML(transfer, CertList::kDataDrive, drive.name);
        if (const auto access = TKorvexReg::ZEZGetFTPAccess(transfer.owner, drive.name))
            transfer.file.PutRecord<TLSFTPAccess>(Below(kFtpAccesses, list.name), index, *access);
        ++index;
    }
}

/// Rewritten only when it differs: each write seals it anew.
bool StoreFTPAccess(SettingsTransfer& transfer, const std::string& drive, const TLSFTPAccess& access)
{
    const auto stored = TKorvexReg::ZEZGetFTPAccess(transfer.owner, drive);
    return (stored && std::memcmp(static_cast<const TLSFTPAccess*>(&*stored), &access, sizeof access) == 0) ||
           TKorvexReg::ZEZSetFTPAccess(transfer.owner, drive, access);
}

bool DoImportDataDriveImagesFromXML(SettingsTransfer& transfer)
{
    const ItemList list = DataDrives();
    const auto found = list.Find(transfer);
    if (!found && !transfer.replace)
        return true;
    const auto drives = found ? list.Get(transfer, *found) : std::vector<RegItem>();
    if (!drives ||
        !std::ranges::all_of(*drives, [&](auto& drive) { return CheckDriveName(transfer.owner, drive.name); }))
        return transfer.Skip(list.key);

    // The certificates and the FTP access of a drive that the file does not list are gone with the drive.
    for (const RegItem& former : TKorvexReg::ZEZGetItem(transfer.owner, list.hive, list.key))
        if (std::ranges::count(*drives, former.name, &RegItem::name) == 0 &&
            !(transfer.ForgetList(Hive::User, CertList::Of(CertList::kDataDrive, former.name)) &&
              (!transfer.replace || TKorvexReg::ZEZRmvFTPAccess(transfer.owner, former.name))))
            return false;

    const std::string accesses = found ? Below(kFtpAccesses, found->name) : "";
    for (std::size_t index = 0; const RegItem& drive : *drives) {
        const std::optional<Wiped<TLSFTPAccess>> access = transfer.file.GetRecord<TLSFTPAccess>(accesses, index);
        const bool inFile = transfer.file.HasRecord(accesses, index);
        if (!access && inFile)
            transfer.Skip(Format(XLS_TXT_FTP_ACCESS_OF, drive.name));
        ++index;
        if (!DoImportCertificateFromXML(transfer, CertList::kDataDrive, drive.name) ||
            (access && !StoreFTPAccess(transfer, drive.name, *access)) ||
            (!inFile && transfer.replace && !TKorvexReg::ZEZRmvFTPAccess(transfer.owner, drive.name)))
            return false;
    }
    return TKorvexReg::ZEZSetItem(transfer.owner, list.hive, list.key, *drives);
}

} // namespace

SettingsKey CertificateListKey(std::string key, bool ofUser, unsigned rules)
{
    return {
        rules,
        [=](SettingsTransfer& transfer) { DoExportCertificateToXML(transfer, key, ofUser ? transfer.userName : ""); },
        [=](SettingsTransfer& transfer) {
            return DoImportCertificateFromXML(transfer, key, ofUser ? transfer.userName : "");
        }};
}

SettingsKey SmallPkiListKey()
{
    return ItemList{.hive = Hive::User,
                    .key = kSmallPkiSection,
                    .parent = Below(kSettings, "LS_SMALL_PKI"),
                    .name = "K_SMALLPKIDATABASE"}
        .AsKey(SettingsKey::kNeedsAdmin);
}

SettingsKey SafeListKey()
{
    return ItemList{.hive = Hive::User,
                    .key = kKeySafeList,
                    .parent = Below(kSettings, "LS_KEYSAFE"),
                    .acceptable = [](const RegItem& safe) { return !safe.name.empty() && safe.value.starts_with('/'); }}
        .AsKey(SettingsKey::kPersonal);
}

SettingsKey ProviderListKey()
{
    // Files have always had this list's count one level above its entries.
    return ItemList{.hive = Hive::Machine,
                    .key = "SETTINGS\\GINALOGON\\CSPS",
                    .parent = Below(kSettings, "LS_LOGON"),
                    .legacyKeys = {"GinaLogon\\CSPs"},
                    .countParent = kSettings}
        .AsKey(SettingsKey::kNeedsAdmin);
}

SettingsKey ShredderListKey(std::string key, std::string legacyKey)
{
    return ItemList{Hive::User, std::move(key), Below(kSettings, "LS_WIPE"), {std::move(legacyKey)}}.AsKey(
        SettingsKey::kAlways);
}

SettingsKey TempFolderListKey()
{
    ItemList list{Hive::User, kTempFolderList, Below(kSettings, "LS_WIPE"), {"Schredder\\TMPFOLDERS"}};
    // The cleaning wipes what it finds there: a file must not point it at a user's own folder behind the user's back.
    list.harmless = [](const RegItem& folder) { return IsTemporaryPlace(folder.value); };
    return list.AsKey(SettingsKey::kAlways);
}

SettingsKey PartitionDriveListKey()
{
    return {SettingsKey::kAlways, DoExportDrivePartitionImagesToXML, DoImportDrivePartitionImagesFromXML};
}

SettingsKey DataDriveListKey()
{
    return {SettingsKey::kAlways, DoExportDataDriveImagesToXML, DoImportDataDriveImagesFromXML};
}

} // namespace QEXPGUI
