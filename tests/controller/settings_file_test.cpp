/*
 * Takes settings out of the registry into an XML file and back, and checks what arrives, what is
 * refused and what the user is told. Most tests let Forged export the present settings and alter
 * the file, then run Import on it and read the registry. ChangeSettings and SettingsAreAsChanged
 * form a pair: the first leaves two marks, the second tells whether an import has overwritten
 * them. The last tests break off an export or import, by cancel, database error or kill, and
 * expect either the old state or the whole new one.
 */
#include "controller/gui_prop.h"
#include "controller/settings_file.h"
#include "platform/widget_thread.h"
#include "qexpgui/exports.h"
#include "suite/drive_images.h"
#include "suite/machine.h"
#include "suite/network.h"
#include "suite/scope.h"
#include "suite/settings/algorithms.h"
#include "suite/settings/certificates.h"
#include "suite/settings/logon.h"
#include "suite/settings/options.h"
#include "suite/settings/safe.h"
#include "suite/settings/shredder.h"
#include "suite/settings/wipe_levels.h"
#include "support/certificates.h"
#include "support/fixture.h"

#include <sqlite3.h>

#include <fstream>

namespace tests {
namespace {

using TKorvexReg::ZEZGetItem;
using TKorvexReg::ZEZSetItem;

const std::string kDataDrivesInFile =
    "LS_ADMIN_SET.LS_DATADRIVEDRIVE_IMAGE." + SettingsFile::ListName("CONNECTIONS\\SHAREDDRIVE");

class SettingsFiles : public Fixture {
protected:
    // A new TGUIProp for each call, so an export or import can rely on nothing but the registry
    // and the file.
    bool Export(const fs::path& file) { return TGUIProp(&owner).DoExportSettingsXML(Path(file)); }

    // Returns the import as a function for Run to call later. The path is captured by value, but
    // pbAdmChanged only as a pointer, so its target has to live until Run returns.
    auto Import(const fs::path& file, bool* pbAdmChanged = nullptr)
    {
        return [=, this] { return TGUIProp(&owner).DoImportSettingsXML(Path(file), true, {}, false, pbAdmChanged); };
    }

    // Without arguments the command asks whether to make a backup and then lets the user pick the
    // file.
    auto ImportWithQuestions()
    {
        return [this] { return TGUIProp(&owner).DoImportSettingsXML(); };
    }

    /// Exports the present settings and lets `change` forge the file.
    fs::path Forged(const std::function<void(SettingsFile&)>& change)
    {
        // The forged file carries the settings of this moment, so ChangeSettings has to come after
        // this call for an import to make a visible difference. The checks are EXPECTs because an
        // ASSERT cannot be used in a function that returns a value.
        SettingsFile file(&owner);
        EXPECT_TRUE(Export("forged.xml") && file.Load(Path("forged.xml")));
        change(file);
        EXPECT_TRUE(file.Save(Path("forged.xml")));
        return Path("forged.xml");
    }

    /// Gives the registry a value that no file carries, and one that differs from any file made before.
    void ChangeSettings()
    {
        Write(&owner, kPrivateAccountPath, "/mine");
        Write(&owner, kSourceWipeLevel, 5);
    }

    bool SettingsAreAsChanged()
    {
        // The path alone would prove nothing, as it survives every import. The wipe level tells:
        // it stays 5 only if the file's own level was not taken over.
        return Read(&owner, kPrivateAccountPath) == "/mine" && Read(&owner, kSourceWipeLevel) == 5;
    }

    static TLSItem Record(std::string_view name, std::string_view value)
    {
        TLSItem item;
        CopyText(item.szName, name);
        CopyText(item.szValue, value);
        return item;
    }

    /// Every row of the registry, as a process that starts now finds them.
    static std::vector<std::string> Registry()
    {
        sqlite3* registry = nullptr;
        // A connection of its own sees committed rows only, so changes still pending in a
        // transaction of the suite do not show.
        sqlite3_open((SuiteHome() / "registry.db").c_str(), &registry);
        std::vector<std::string> rows;
        // SQLite takes a plain function pointer, so the lambda may not capture anything and gets
        // the vector through the void pointer. Returning 0 asks for the next row.
        const auto collect = [](void* all, int, char** columns, char**) {
            static_cast<decltype(rows)*>(all)->emplace_back(columns[0]);
            return 0;
        };
        // The value is part of the text, so a changed value makes a different row. The sorting
        // lets two snapshots be compared directly.
        EXPECT_EQ(sqlite3_exec(registry, "SELECT hive || key || ':' || name || '=' || value FROM registry ORDER BY 1",
                               collect, &rows, nullptr),
                  SQLITE_OK);
        sqlite3_close(registry);
        return rows;
    }

    // Numbers have two digits: Backup(1) is BACKUP01.xml.
    fs::path Backup(int number) { return TGUIProp(&owner).SettingsFolder() / Format("BACKUP%02d.xml", number); }
};

TEST_F(SettingsFiles, CarryEverySettingToAFreshRegistry)
{
    const TLSCryptCert own = AddOwnCertificate(&owner), other = AddPublicCertificate(&owner, "Bob");
    const TLSDriveImage partition{
        .szName = "Vault", .szImage = "/images/v", .szKeyFile = "/images/v.imk", .szDrive = "V:", .dwSize = 9};
    // The ampersand and the angle brackets have to be escaped in XML and come back unchanged.
    const std::vector<RegItem> dataDrives{{"Local", "/srv/local"}, {"Far & <away>", "ftp://host/dir"}};
    ASSERT_TRUE(TKorvexReg::ZEZSetDriveImage(&owner, {partition}));
    ZEZSetItem(&owner, Hive::User, kDataDriveList, dataDrives);
    TKorvexReg::ZEZSetFTPAccess(&owner, "Far & <away>", {.szUserName = "ann", .szPassword = "sesame", .dwPort = 2121});
    TKorvexReg::ZEZSetCert(&owner, CertList::Of(CertList::kDataDrive, "Local"), std::array{own, other});
    TKorvexReg::ZEZSetCert(&owner, CertList::Of(CertList::kPartitionDrive, "Vault"), std::array{other});
    ZEZSetItem(&owner, Hive::User, kSmallPkiSection, {{"\\\\server", "MY"}});
    ZEZSetItem(&owner, Hive::Machine, "SETTINGS\\GINALOGON\\CSPS", {{"provider", "1"}});
    // Two entries with the same name: the list must keep both, and in this order.
    ZEZSetItem(&owner, Hive::User, kTempFolderList, {{kTempFolderItem, "/tmp/a"}, {kTempFolderItem, "/tmp/b"}});
    Write(&owner, kEncAlgSharedDrive, "SYMM - BlowFish (448 bit)");
    Write(&owner, kShowHybridCrypt, false);
    Write(&owner, kPasteOnlyNew, true); // Its element's parent is the plug-in's switch, which must stay unset.
    Write(&owner, kDontAllowCreate, true);
    // Exactly the longest value that is allowed, which must pass uncut and without a message.
    Write(&owner, kSmallPkiFile, std::string(SettingsFile::kLongestValue, 'x'));
    const std::vector<RegItem> safes{{"Home", "/safes/home.xml"}, {"Work", "/safes/work.xml"}};
    ZEZSetItem(&owner, Hive::User, kKeySafeList, safes);
    const Option wipeCookies{Hive::User, "SHREDDER\\INTERNET\\FIREFOX", "REMOVE_COOKIES", true};
    Write(&owner, wipeCookies, false);
    ASSERT_TRUE(Export("first.xml"));
    // Nobody but the owner may read the file, since it carries the FTP password set above.
    EXPECT_EQ(fs::status(Path("first.xml")).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // Both hives are emptied, so whatever is found after the import came from the file, apart from
    // the marks that ChangeSettings sets next.
    for (const Hive hive : {Hive::User, Hive::Machine})
        ASSERT_TRUE(TLSReg::DelRegKey(&owner, hive, GETDEF_MAINREGKEY(&owner)));
    ChangeSettings();
    EXPECT_TRUE(Run(Import("first.xml")));

    EXPECT_EQ(Read(&owner, kPrivateAccountPath), "/mine"); // No settings file has a place for it.
    EXPECT_EQ(ZEZGetItem(&owner, Hive::User, kDataDriveList), dataDrives);
    EXPECT_EQ(TKorvexReg::ZEZGetDriveImage(&owner).at(0).dwSize, 9);
    EXPECT_STREQ(TKorvexReg::ZEZGetFTPAccess(&owner, "Far & <away>").value().szPassword, "sesame");
    // A drive without FTP access must not receive an empty one.
    EXPECT_FALSE(TKorvexReg::ZEZGetFTPAccess(&owner, "Local"));
    EXPECT_THAT(SubjectsOf(TKorvexReg::ZEZGetCert(&owner, CertList::Of(CertList::kDataDrive, "Local"))),
                ElementsAre("Alice", "Bob"));
    EXPECT_TRUE(TKorvexReg::ZEZIsOwnCert(&owner, own));
    EXPECT_EQ(ZEZGetItem(&owner, Hive::Machine, "SETTINGS\\GINALOGON\\CSPS").size(), 1);
    EXPECT_EQ(Read(&owner, kEncAlgSharedDrive), "SYMM - BlowFish (448 bit)");
    EXPECT_FALSE(Read(&owner, kShowHybridCrypt));
    EXPECT_TRUE(Read(&owner, kDontAllowCreate));
    EXPECT_EQ(Read(&owner, kSmallPkiFile).size(), SettingsFile::kLongestValue);
    EXPECT_EQ(ZEZGetItem(&owner, Hive::User, kKeySafeList), safes);
    EXPECT_FALSE(Read(&owner, wipeCookies));
    ASSERT_TRUE(Export("second.xml"));
    // Comparing the two exports also covers the settings that have no check of their own above.
    EXPECT_EQ(ReadFile("second.xml"), ReadFile("first.xml"));
}

TEST_F(SettingsFiles, ImportingOnesOwnExportLeavesEveryRowAsItWas)
{
    // A home whose every settings page has written its defaults, as a setup leaves it.
    EXPECT_TRUE(Run([&] { return LSDoInputCryptProp(&owner, nullptr, 0x7FFF, 0, 0, true); }));
    const TLSCryptCert own = AddOwnCertificate(&owner), other = AddPublicCertificate(&owner, "Bob");
    ASSERT_TRUE(TKorvexReg::ZEZSetDriveImage(&owner, {{.szName = "Vault", .szImage = "/images/v", .dwSize = 9}}));
    TKorvexReg::ZEZSetCert(&owner, CertList::Of(CertList::kPartitionDrive, "Vault"), std::array{other});
    ZEZSetItem(&owner, Hive::User, kDataDriveList, {{"Local", "/srv/local"}, {"Far", "ftp://host/dir"}});
    TKorvexReg::ZEZSetFTPAccess(&owner, "Far", {.szUserName = "ann", .szPassword = "sesame", .dwPort = 2121});
    TKorvexReg::ZEZSetCert(&owner, CertList::Of(CertList::kDataDrive, "Local"), std::array{own, other});
    ZEZSetItem(&owner, Hive::User, kKeySafeList, {{"Home", "/safes/home.xml"}});
    TKorvexReg::ZEZSetKorvexSafe(&owner, "/safes/home.xml");
    ZEZSetItem(&owner, Hive::User, kTempFolderList, {{kTempFolderItem, "/srv/build"}});
    ZEZSetItem(&owner, Hive::User, kTempDirList, {{kActiveTempDirItem, "/srv/cache"}});
    Write(&owner, kSourceWipeLevel, 5);
    Write(&owner, kCloseShredder, true);
    // Values that a settings file has no place for.
    Write(&owner, kMailShowSign, false);
    Write(&owner, kMailText, "Sent safely");
    Write(&owner, kEncAlgMail, "SYMM - AES (256 bit)");
    Write(&owner, kSymmCardReader, "Reader 2");
    Write(&owner, kPrivateAccountPath, "/mine");
    TKorvexReg::ZEZSetWindowsRect(&owner, "SHREDDER", {1, 2, 300, 400});
    // A list of own certificates kept under another user's name, which the import must leave
    // alone.
    ZEZSetItem(&owner, Hive::User, CertList::Of(CertList::kOwn, "colleague"), {{"Carol", "00"}});
    // What every import writes.
    Write(&owner, kSettingsVersion, FLS_GETBUILDVER());
    Write(&owner, kAskThisUser, false);
    // Taken after the values that an import writes by itself have been set, so that those do not
    // count as changes.
    const auto before = Registry();

    // Reading settings writes the defaults of those that are missing, so rows may come, but none may go or change.
    const auto lost = [&] {
        // Each row found is struck out of the later snapshot, so duplicates have to be there as
        // often as before: from a, a, b to a, b the result is one lost a. A changed row counts as
        // lost. The texts are shortened to 120 characters to keep a failure readable.
        std::vector<std::string> gone, after = Registry();
        for (const std::string& row : before)
            if (const auto found = std::ranges::find(after, row); found != after.end())
                after.erase(found);
            else
                gone.push_back(row.substr(0, 120));
        return gone;
    };
    ASSERT_TRUE(Export("mine.xml"));
    EXPECT_TRUE(Run(Import("mine.xml")));
    EXPECT_THAT(lost(), IsEmpty());
    // The import's own backup of the settings.
    EXPECT_TRUE(Run(ImportWithQuestions(), [&](User& me) {
        // Yes makes the backup that is imported next, and the dialog for the file follows it.
        me.Answer("btnJa");
        me.Pick(Path("mine.xml"));
    }));
    EXPECT_TRUE(Run(Import(Backup(1))));
    EXPECT_THAT(lost(), IsEmpty());
}

TEST_F(SettingsFiles, LongEntriesAndTheBlanksAroundTextsComeBackAsTheyWere)
{
    // Grows by 7 characters from 4 until it reaches 300, which gives a path of 305 characters,
    // more than a record can hold. The other long texts below are chosen for the same reason.
    std::string deep = "/tmp";
    while (deep.size() < 300)
        deep += "/deeper";
    const std::vector<RegItem> folders{{kTempFolderItem, deep}, {kTempFolderItem, "/tmp/short"}};
    const std::vector<RegItem> extensions{{std::string(400, 'e'), "*." + std::string(280, 'x')}};
    const std::vector<RegItem> safes{{"Home", "/safes/" + std::string(260, 's') + ".xml"}};
    ZEZSetItem(&owner, Hive::User, kTempFolderList, folders);
    ZEZSetItem(&owner, Hive::User, kTempExtensionList, extensions);
    ZEZSetItem(&owner, Hive::User, kKeySafeList, safes);
    Write(&owner, kSmallPkiFile, " /pki/store.sto ");
    // A value of nothing but blanks, which an XML reader may drop as mere layout.
    Write(&owner, kSmallPkiServer, "   ");
    ASSERT_TRUE(Export("mine.xml"));

    ZEZSetItem(&owner, Hive::User, kTempFolderList, {});
    ZEZSetItem(&owner, Hive::User, kTempExtensionList, {});
    ZEZSetItem(&owner, Hive::User, kKeySafeList, {});
    // The same values without their blanks, so an import that trims would leave them as they are
    // here and fail the test.
    Write(&owner, kSmallPkiFile, "/pki/store.sto");
    Write(&owner, kSmallPkiServer, "");
    EXPECT_TRUE(Run(Import("mine.xml")));
    EXPECT_EQ(ZEZGetItem(&owner, Hive::User, kTempFolderList), folders);
    EXPECT_EQ(ZEZGetItem(&owner, Hive::User, kTempExtensionList), extensions);
    EXPECT_EQ(ZEZGetItem(&owner, Hive::User, kKeySafeList), safes);
    EXPECT_EQ(Read(&owner, kSmallPkiFile), " /pki/store.sto ");
    EXPECT_EQ(Read(&owner, kSmallPkiServer), "   ");

    // A reader that knows only the records finds no cut path in them, which would name another folder.
    SettingsFile file(&owner);
    ASSERT_TRUE(file.Load(Path("mine.xml")));
    const auto records = file.GetRecords<TLSItem>("LS_ADMIN_SET.LS_WIPE." + SettingsFile::ListName(kTempFolderList), 2);
    ASSERT_TRUE(records);
    // The long path is left empty in its record, while the short one stands there in full.
    EXPECT_STREQ((*records)[0].szValue, "");
    EXPECT_STREQ((*records)[1].szValue, "/tmp/short");
}

/// The most memory that the process has held so far.
std::size_t PeakMemory()
{
    std::ifstream status("/proc/self/status");
    // The line gives kilobytes after its six-character label. stoul skips the blanks before the
    // number and stops at the unit, and the shift turns it into bytes: 2048 kB become 2097152.
    // Without such a line the result is 0.
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stoul(line.substr(6)) << 10;
    return 0;
}

TEST_F(SettingsFiles, AHugeFileOfSmallElementsIsRefusedInMomentsAndWithoutItsMemory)
{
    std::string huge = R"(<LS_XML_ADM_INFO><LS_VERSION>1</LS_VERSION><LS_PRODUCT_NUMBER>10000005</LS_PRODUCT_NUMBER>)"
                       R"(<LS_ADMIN_SET><K_USERNAME>ANYUSER</K_USERNAME><LS_WIPE>)";
    const std::string list = SettingsFile::ListName(kTempExtensionList);
    huge += Format("<%s><K_ENTRIES>100000</K_ENTRIES>", list);
    // 60 MiB of four-byte elements make about 15.7 million of them, far more than the 100000
    // entries that the list announces.
    while (huge.size() < 60 << 20)
        huge += "<a/>";
    huge += Format("</%s></LS_WIPE></LS_ADMIN_SET></LS_XML_ADM_INFO>", list);
    WriteFile("huge.xml", huge);
    huge = {};
    ChangeSettings();

    // Taken after the text is built and written, so the test's own memory is not charged to the
    // import. The peak never falls, so the difference below is what the import has added to it.
    const std::size_t before = PeakMemory();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(Run(Import("huge.xml"), [](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("more elements")); }));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    // 300 MiB allow about 20 bytes for each element, too little for a tree that holds a node for
    // every one of them.
    EXPECT_LT(PeakMemory() - before, std::size_t{300} << 20);
    EXPECT_TRUE(SettingsAreAsChanged());
}

TEST_F(SettingsFiles, TheLongestListIsWrittenAndReadInSeconds)
{
    std::vector<TLSItem> entries(40'000); // As many as fit into the largest file.
    // Different names for all entries, so that the last one, "*.x39999", proves order and
    // completeness together with the count.
    for (std::size_t index = 0; index < entries.size(); ++index)
        entries[index] = Record(Format("*.x%d", index), "");
    // The time covers export, forging and import. A step that walks the whole list for each entry
    // would make 1.6 billion visits here.
    const auto started = std::chrono::steady_clock::now();
    const fs::path file = Forged([&](SettingsFile& forged) {
        forged.PutRecords("LS_ADMIN_SET.LS_WIPE." + SettingsFile::ListName(kTempExtensionList), entries);
    });
    EXPECT_TRUE(Run(Import(file)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
    const auto imported = ZEZGetItem(&owner, Hive::User, kTempExtensionList);
    // An ASSERT, because back() may not be called on an empty list.
    ASSERT_EQ(imported.size(), entries.size());
    EXPECT_EQ(imported.back().name, "*.x39999");
}

TEST_F(SettingsFiles, AValueTooLongForTheFileIsCutAndNamed)
{
    // The letter takes two bytes in UTF-8, and the single x in front moves the limit into the
    // middle of one: 1 + 2047 * 2 = 4095 bytes are whole characters, and the next would need bytes
    // 4096 and 4097. The cut must therefore fall at 4095.
    const std::string longServer = "x" + [] {
        std::string text;
        for (int i = 0; i < 3000; ++i)
            text += "\u00e4";
        return text;
    }();
    Write(&owner, kSmallPkiServer, longServer);
    EXPECT_TRUE(Run(
        [&] { return Export("s.xml"); },
        [](User& me) { EXPECT_THAT(me.Dismiss(), testing::AllOf(HasSubstr("4096"), HasSubstr("SMALL_PKI_SERVER"))); }));
    // Cut between two characters.
    const std::string cut = longServer.substr(0, 4095);
    // No script is needed: what the export has cut now fits and comes in without a message.
    EXPECT_TRUE(Run(Import("s.xml")));
    EXPECT_EQ(Read(&owner, kSmallPkiServer), cut);

    // No export writes a longer one, but an editor can.
    const fs::path file = Forged([](SettingsFile& forged) {
        forged.Put("LS_ADMIN_SET.LS_SMALL_PKI.K_SMALLPKISERVER", std::string(SettingsFile::kLongestValue, 'y'));
    });
    std::string text = ReadFile(file);
    // Replacing zero characters inserts, so the run of y grows by four beyond the limit. The
    // change is made in the file's text, past SettingsFile and its limit.
    text.replace(text.find(std::string(SettingsFile::kLongestValue, 'y')), 0, "yyyy");
    WriteFile(file, text);
    EXPECT_TRUE(Run(Import(file), [](User& me) {
        EXPECT_THAT(me.Dismiss(), testing::AllOf(HasSubstr("4096"), HasSubstr("SMALL_PKI_SERVER")));
    }));
    EXPECT_EQ(Read(&owner, kSmallPkiServer), std::string(SettingsFile::kLongestValue, 'y'));
}

TEST_F(SettingsFiles, AFolderOutsideTheTemporaryPlacesArrivesUnmarked)
{
    // Marked on this computer before the import, which is what lets the file's entry for it pass
    // although /srv is no temporary place.
    ZEZSetItem(&owner, Hive::User, kTempFolderList, {{kTempFolderItem, "/srv/marked"}});
    const fs::path file = Forged([](SettingsFile& forged) {
        // Two entries may come in: one below /var/tmp and the one marked already. The other two
        // may not: the last begins with /tmp but leads to /home/ann, so the path has to be
        // resolved before it is judged.
        forged.PutRecords("LS_ADMIN_SET.LS_WIPE." + SettingsFile::ListName(kTempFolderList),
                          std::vector{Record(kTempFolderItem, "/var/tmp/build"), Record(kTempFolderItem, "/srv/marked"),
                                      Record(kTempFolderItem, "/home/ann/Documents"),
                                      Record(kTempFolderItem, "/tmp/../home/ann")});
    });
    EXPECT_TRUE(Run(Import(file), [](User& me) {
        EXPECT_THAT(me.Dismiss(), testing::AllOf(HasSubstr("/home/ann/Documents"), HasSubstr("/tmp/../home/ann"),
                                                 Not(HasSubstr("/srv/marked")), Not(HasSubstr("/var/tmp/build"))));
    }));
    EXPECT_THAT(ZEZGetItem(&owner, Hive::User, kTempFolderList),
                ElementsAre(RegItem{kTempFolderItem, "/var/tmp/build"}, RegItem{kTempFolderItem, "/srv/marked"}));
}

TEST_F(SettingsFiles, KeepThePathsThatOtherVersionsRead)
{
    AddOwnCertificate(&owner);
    ZEZSetItem(&owner, Hive::Machine, "SETTINGS\\GINALOGON\\CSPS", {{"provider", "1"}});
    Write(&owner, kDontAllowCreate, true);
    ASSERT_TRUE(TGUIProp(&owner).DoExportSettingsXML(Path("s.xml"), "colleague"));

    // Reads the file without SettingsFile, since a changed path there would change writing and
    // reading alike and go unnoticed.
    TXmlAPI xml(&owner);
    ASSERT_TRUE(xml.Init(Path("s.xml")));
    // The substitute text makes a missing element comparable, so its absence can be expected like
    // a value.
    const auto at = [&](const std::string& path) { return xml.GPPS("LS_XML_ADM_INFO." + path).value_or("<absent>"); };
    // The certificates stand under the name of the user who exports, although the file is made out
    // to "colleague".
    const std::string own =
        "LS_ADMIN_SET.LS_CRYPT_CERT.K" + TxtToINI("CERTIFICATES\\OWN\\" + ToUpper(TLSTools::GetUsrNam()));
    const std::string providers = "K" + TxtToINI("SETTINGS\\GINALOGON\\CSPS");
    EXPECT_EQ(at("LS_ADMIN_SET.K_USERNAME"), "colleague");
    EXPECT_EQ(at("LS_LOGON.K_GINA_ALLOW_CREATE"), "YES");
    // A long record is spread over numbered pieces of at most 4096 characters: this one has 4096 +
    // 304 = 4400. The lengths also fix the size of the record, so a field added to it would fail
    // here.
    EXPECT_EQ(at(own + ".N0.N0").size(), 4096);
    EXPECT_EQ(at(own + ".N0.N1").size(), 304);
    EXPECT_EQ(at("LS_ADMIN_SET." + providers + ".K_ENTRIES"), "1");
    EXPECT_EQ(at("LS_ADMIN_SET.LS_LOGON." + providers + ".N0.N0").size(), 1024);
    EXPECT_EQ(at("LS_ADMIN_SET.LS_OAI_PLUG_IN"), "<absent>");
    // An empty list leaves out even its count.
    EXPECT_EQ(at(kDataDrivesInFile + ".K_ENTRIES"), "<absent>");
}

TEST_F(SettingsFiles, ADamagedFileChangesNothing)
{
    // Gives the text of a forged file whose data drive list claims the given number of entries.
    const auto withCount = [&](const char* count) {
        return ReadFile(Forged([&](SettingsFile& file) { file.Put(kDataDrivesInFile + ".K_ENTRIES", count); }));
    };
    const std::string whole = withCount("0");
    // Each case spoils the intact text in one way: the end cut off, the version element cut out,
    // another root, a document type with nested entities, and impossible counts. 4294967297 is
    // 2^32 + 1, which would pass for 1 if it were cut to 32 bits.
    const std::pair<std::string, const char*> cases[] = {
        {whole.substr(0, whole.size() - 30), "damaged or incomplete"},
        {whole.substr(0, whole.find("<LS_VERSION>")) + whole.substr(whole.find("<LS_AUTHOR>")), "has no LS_VERSION"},
        {"<other/>", "not a settings file"},
        {"<!DOCTYPE LS_XML_ADM_INFO [<!ENTITY lol \"lol\"><!ENTITY lol9 \"&lol;&lol;\">]>" +
             whole.substr(whole.find("<LS_XML_ADM_INFO>")),
         "document type"},
        {withCount("-1"), "\"-1\" entries"},
        {withCount("4294967297"), "\"4294967297\" entries"},
    };
    // Has to follow the forging above, which exports the settings as they are at that time.
    ChangeSettings();
    for (const auto& [content, message] : cases) {
        WriteFile("bad.xml", content);
        EXPECT_FALSE(Run(Import("bad.xml"), [&](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr(message)); }));
        EXPECT_TRUE(SettingsAreAsChanged()) << message;
    }
}

TEST_F(SettingsFiles, UnreadableEntriesAreLeftOutAndNamed)
{
    const std::string folders = "LS_ADMIN_SET.LS_WIPE." + SettingsFile::ListName(kTempFolderList);
    const std::string extensions = "LS_ADMIN_SET.LS_WIPE." + SettingsFile::ListName(kTempExtensionList);
    TLSItem unterminated;
    // Fills every byte, so neither text in the record has a terminating zero. Reading must stop at
    // the end of the field, which gives the 255 characters expected below.
    std::memset(static_cast<void*>(&unterminated), 'x', sizeof unterminated);
    const fs::path file = Forged([&](SettingsFile& forged) {
        // One fault of its own for each place: a name that would lead out of its folder, a record
        // cut to four characters, the unterminated texts and a level out of range. The blanks
        // around the last value are no fault.
        forged.PutRecords(kDataDrivesInFile, std::vector{Record("../escape", "/srv")});
        forged.PutRecords(folders, std::vector{Record("a", "b")});
        forged.Put(folders + ".N0.N0", "4142");
        forged.PutRecords(extensions, std::vector{unterminated});
        forged.Put("LS_ADMIN_SET.LS_WIPE.K_REMOVE_LEVEL_FILE", "77");
        forged.Put("LS_ADMIN_SET.LS_WIPE.K_CLOSE", " ja ");
    });
    EXPECT_TRUE(Run(Import(file), [](User& me) {
        // Three entries are named. The unterminated record and the padded yes are taken over and
        // need no mention.
        EXPECT_THAT(me.Dismiss(),
                    testing::AllOf(HasSubstr("SHAREDDRIVE"), HasSubstr("TMPFOLDERS"), HasSubstr("LEVEL")));
    }));
    EXPECT_THAT(ZEZGetItem(&owner, Hive::User, kDataDriveList), IsEmpty());
    EXPECT_THAT(ZEZGetItem(&owner, Hive::User, kTempFolderList), IsEmpty());
    EXPECT_EQ(ZEZGetItem(&owner, Hive::User, kTempExtensionList).at(0).name, std::string(255, 'x'));
    // 77 is not taken over, and the level is 1.
    EXPECT_EQ(Read(&owner, kFileWipeLevel), 1);
    EXPECT_TRUE(Read(&owner, kCloseShredder));
}

TEST_F(SettingsFiles, ADamagedFtpAccessIsNamedAndItsDriveStays)
{
    // The FTP records go by the drive's position in the list, so spoiling N0 hits "Far" and not
    // "Near".
    const fs::path file = Forged([](SettingsFile& forged) {
        forged.PutRecords(kDataDrivesInFile, std::vector{Record("Far", "ftp://host/dir"), Record("Near", "/srv")});
        forged.Put("LS_ADMIN_SET.LS_DATADRIVEDRIVE_IMAGE.LS_FTP_ACCESS." + SettingsFile::ListName(kDataDriveList) +
                       ".N0.N0",
                   "4142");
    });
    EXPECT_TRUE(Run(Import(file), [](User& me) {
        EXPECT_THAT(me.Dismiss(), testing::AllOf(HasSubstr("FTP access of \"Far\""), Not(HasSubstr("Near"))));
    }));
    EXPECT_EQ(ZEZGetItem(&owner, Hive::User, kDataDriveList).size(), 2);
}

TEST_F(SettingsFiles, ListsOfEarlierVersionsFillTheCurrentOnes)
{
    const TLSCryptCert bob = AddPublicCertificate(&owner, "Bob");
    const fs::path file = Forged([&](SettingsFile& forged) {
        // Builds the place of a list from its former registry key.
        const auto list = [](const char* parent, const char* key) {
            return Format("LS_ADMIN_SET.%s.%s", parent, SettingsFile::ListName(key));
        };
        forged.PutRecords(list("LS_DATADRIVEDRIVE_IMAGE", "CONNECTIONS\\DataDrive"),
                          std::vector{Record("Old", "/srv")});
        // Certificate lists are tied to a drive by its name, so the one of "Old" has to move to
        // the current key together with the drive.
        forged.PutRecords(list("LS_CRYPT_CERT", "SHAREDDRIVE Certificates\\Old"), std::vector{bob});
        forged.PutRecords(list("LS_CRYPT_CERT", "CERTIFICATES\\OLDKEYSAFE"), std::vector{bob});
        forged.PutRecords(list("LS_WIPE", "Schredder\\TMPEXTENSIONS"), std::vector{Record("e", "*.bak")});
    });
    EXPECT_TRUE(Run(Import(file)));
    EXPECT_THAT(ZEZGetItem(&owner, Hive::User, kDataDriveList), ElementsAre(RegItem{"Old", "/srv"}));
    EXPECT_THAT(ZEZGetItem(&owner, Hive::User, kTempExtensionList), ElementsAre(RegItem{"e", "*.bak"}));
    for (const std::string& key : {CertList::Of(CertList::kDataDrive, "Old"), std::string(CertList::kKeySafe)})
        EXPECT_THAT(SubjectsOf(TKorvexReg::ZEZGetCert(&owner, key)), ElementsAre("Bob"));
}

TEST_F(SettingsFiles, AnotherUsersOrProductsFileNeedsAYes)
{
    // A null question means that the import must go ahead without asking. "AnyUser" is such a
    // case, and it is written differently from the "ANYUSER" of other tests, so case does not
    // count.
    const struct {
        const char *path, *value, *question;
    } cases[] = {{"LS_ADMIN_SET.K_USERNAME", "stranger", "\"stranger\""},
                 {"LS_ADMIN_SET.K_USERNAME", "AnyUser", nullptr},
                 {"LS_PRODUCT_NUMBER", "42", "another product"},
                 {"LS_PRODUCT_NUMBER", "10000005", nullptr}};
    for (const auto& [path, value, question] : cases) {
        const fs::path file = Forged([&](SettingsFile& forged) { forged.Put(path, value); });
        // Needed in every round, because the import at the end of the round before has replaced
        // the wipe level.
        ChangeSettings();
        if (question) {
            // A no changes nothing, yet the command still returns true: declining is not a
            // failure.
            EXPECT_TRUE(Run(Import(file), [&](User& me) { EXPECT_THAT(me.Answer("btnNein"), HasSubstr(question)); }));
            EXPECT_TRUE(SettingsAreAsChanged());
        }
        EXPECT_TRUE(Run(Import(file), [&](User& me) { question ? me.Answer("btnJa") : ""; }));
        EXPECT_FALSE(SettingsAreAsChanged()) << value;
    }
}

TEST_F(SettingsFiles, RightsDecideWhatIsImported)
{
    const fs::path file = Forged([](SettingsFile& forged) {
        // Made out to anyone, so that no question about the user comes between.
        forged.Put("LS_ADMIN_SET.K_USERNAME", "ANYUSER");
        for (const char* path :
             {"LS_LOGON.K_GINA_ALLOW_CREATE", "LS_ADMIN_SET.LS_WIPE.K_CLOSE",
              "LS_ADMIN_SET.LS_EXPLORER_PLUG_IN.K_PASTE_DONTASK", "LS_ADMIN_SET.LS_PDRIVE.K_DDRIVE_ACTIVE"})
            forged.Put(path, "YES");
    });
    const auto imported = [&] {
        // The expectations below follow this order: logon, shredder, pasting, data drives.
        return std::array{Read(&owner, kDontAllowCreate), Read(&owner, kCloseShredder),
                          Read(&owner, kPasteWithoutAsking), Read(&owner, kRunDataDrives)};
    };
    SetMachine("administrator = no");
    EXPECT_TRUE(Run(Import(file)));
    // Without administrator rights the user's own two settings arrive, and those for logon and
    // data drives are passed over.
    EXPECT_THAT(imported(), ElementsAre(false, true, true, false));

    SetMachine("administrator = yes\nsystem_user = yes");
    // The import above has switched this on, so it is reset to show that the next one leaves it
    // alone. The shredder's switch is not reset and stays true from before.
    Write(&owner, kPasteWithoutAsking, false);
    ChangeSettings();
    EXPECT_TRUE(Run(Import(file), [](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("(DataDrive)")); }));
    EXPECT_THAT(imported(), ElementsAre(true, true, false, true));
    // Running as the system user, the import takes over none of the user's settings, so the wipe
    // level stays 5.
    EXPECT_TRUE(SettingsAreAsChanged());
}

TEST_F(SettingsFiles, AFileNeitherMovesTheComputerToAnotherServerNorClearsItsPortableFlag)
{
    const fs::path file =
        Forged([](SettingsFile& forged) { forged.Put("LS_ADMIN_SET.LS_CRYPT.K_REMOTEADMINSERVER", "theirs"); });
    // Set after the forging, so the file holds neither this server nor the flag below, and an
    // import that took everything over would replace both.
    Write(&owner, kAdministrationServer, "ours");
    Write(&owner, kPortableVersion, true);
    TKorvexReg::ZEZSetRegVal(&owner, Hive::User, "LastXMLUpdate", TLSTools::GetUsrNam(), "monday");
    bool changed = false;
    EXPECT_TRUE(Run(Import(file, &changed)));
    EXPECT_TRUE(changed);
    EXPECT_EQ(Read(&owner, kAdministrationServer), "ours");
    EXPECT_TRUE(Read(&owner, kPortableVersion));
    EXPECT_EQ(Stored(Hive::User, "LastXMLUpdate", TLSTools::GetUsrNam()), "monday");
    // The same file again finds nothing left to change. The variable is still true from the first
    // import, so the command has to write false and not merely leave it alone.
    EXPECT_TRUE(Run(Import(file, &changed)));
    EXPECT_FALSE(changed);
}

TEST_F(SettingsFiles, AModuleThatThisSystemLacksIsReportedAndStopsNothing)
{
    const fs::path file = Forged([](SettingsFile& forged) {
        // One value inside the plug-in's element and one for the element itself. The second
        // switches on a module that is not there; the first must come in all the same.
        forged.Put("LS_ADMIN_SET.LS_EXPLORER_PLUG_IN.K_PASTE_DONTASK", "YES");
        forged.Put("LS_ADMIN_SET.LS_EXPLORER_PLUG_IN", "YES");
    });
    EXPECT_TRUE(Run(Import(file), [](User& me) {
        EXPECT_THAT(me.Dismiss(), testing::AllOf(HasSubstr("(ExplorerPlugIn)"), HasSubstr("not available")));
    }));
    EXPECT_TRUE(Read(&owner, kPasteWithoutAsking));
}

TEST_F(SettingsFiles, TheOldestBackupGoesOnlyWithAnImportAndCanItselfBeImported)
{
    // The ages go against the numbers: BACKUP01 is one hour old, BACKUP02 18 hours and BACKUP10 10
    // hours. The one to be replaced must be found by its date, which makes it BACKUP02.
    for (int number = 1; number <= 10; ++number)
        fs::last_write_time(WriteFile(Backup(number), "old"),
                            fs::file_time_type::clock::now() - std::chrono::hours(number == 1 ? 1 : 20 - number));
    EXPECT_TRUE(Run(ImportWithQuestions(), [](User& me) { EXPECT_THAT(me.Answer("btnNein"), HasSubstr("BACKUP02")); }));
    EXPECT_EQ(ReadFile(Backup(2)), "old");

    // Agrees to the backup but closes the file dialog. The old backup has to survive that, and the
    // new one, kept aside until then, has to go.
    EXPECT_TRUE(Run(ImportWithQuestions(), [](User& me) {
        me.Answer("btnJa");
        me.Await("openFileDialog");
        me.CloseWindow();
    }));
    EXPECT_EQ(ReadFile(Backup(2)), "old");
    EXPECT_FALSE(Exists(Backup(2).replace_filename("BACKUP.new")));

    // With another server in it, the import would also write the file that it has read.
    const auto oldest = fs::last_write_time(Backup(2));
    Write(&owner, kAdministrationServer, "former");
    Write(&owner, kSourceWipeLevel, 3);
    ASSERT_TRUE(Export(Backup(2)));
    // Writing the file has made it the newest, so its old date is put back. Only then is the file
    // that the user picks also the one that the new backup replaces.
    fs::last_write_time(Backup(2), oldest);
    Write(&owner, kAdministrationServer, "present");
    ChangeSettings();
    EXPECT_TRUE(Run(ImportWithQuestions(), [&](User& me) {
        me.Answer("btnJa");
        me.Pick(Backup(2));
    }));
    // The file's former level 3 was imported, while the file itself now holds the 5 from before
    // the import. It must therefore be read before the backup takes its place.
    EXPECT_EQ(Read(&owner, kSourceWipeLevel), 3);
    EXPECT_THAT(ReadFile(Backup(2)), HasSubstr("<K_REMOVE_LEVEL_FILE>5<"));
    EXPECT_EQ(ReadFile(Backup(1)), "old");
}

TEST_F(SettingsFiles, NothingIsImportedWithoutABackup)
{
    // Creates a folder with a file in it under each of the ten names, so that no backup can be
    // written or replaced there.
    for (int number = 1; number <= 10; ++number)
        WriteFile(Backup(number) / "folder", "");
    ASSERT_TRUE(Export("s.xml"));
    ChangeSettings();
    EXPECT_FALSE(Run(ImportWithQuestions(), [&](User& me) {
        me.Answer("btnJa");
        me.Pick(Path("s.xml"));
        EXPECT_THAT(me.Dismiss(), HasSubstr("nothing was imported"));
    }));
    EXPECT_TRUE(SettingsAreAsChanged());
}

TEST_F(SettingsFiles, ACancelledExportWritesNoFile)
{
    WriteFile("s.xml", "before");
    // The gauge hears of the cancel when it next lets events in.
    const auto cancelled = [this] {
        // The timer is due at once but fires only when events are handled, so the cancel comes
        // during the export. It has to live until the export returns.
        Timer cancel(0ms, [this] { owner.bGlobalAbort = true; });
        cancel.Start();
        return TGUIProp(&owner).DoExportSettingsXML(Path("s.xml"), {}, true);
    };
    // A cancelled export counts as no error; that nothing was written shows in the file alone.
    EXPECT_TRUE(Run(cancelled));
    EXPECT_EQ(ReadFile("s.xml"), "before");
}

TEST_F(SettingsFiles, AnImportThatStopsAtItsLastKeyLeavesTheOldSettings)
{
    const fs::path file =
        Forged([](SettingsFile& forged) { forged.Put("LS_ADMIN_SET.LS_CRYPT.K_PASSWORDSCRAMBLER", "YES"); });
    ChangeSettings();
    sqlite3* registry = nullptr;
    ASSERT_EQ(sqlite3_open((SuiteHome() / "registry.db").c_str(), &registry), SQLITE_OK);
    const Finally close([registry] { sqlite3_close(registry); });
    // The trigger is stored in the database and so also acts on the import's own connection.
    // RAISE(FAIL) stops the statement but keeps the changes made before it, so the old settings
    // return only if the import rolls back its transaction.
    ASSERT_EQ(sqlite3_exec(registry,
                           "CREATE TRIGGER stop BEFORE INSERT ON registry WHEN new.name = 'FWSAMP1' "
                           "BEGIN SELECT RAISE(FAIL, 'the disk is full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_FALSE(Run(Import(file), [](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("the disk is full")); }));
    EXPECT_TRUE(SettingsAreAsChanged());
}

TEST_F(SettingsFiles, AKilledImportLeavesTheOldSettingsOrTheNew)
{
    // The file gets a list of 20 rows and the registry later one of 10, so an import has rows to
    // remove and rows to store, with room to be killed among either.
    ZEZSetItem(&owner, Hive::User, kDataDriveList, std::vector<RegItem>(20, {"Docs", "/srv/docs"}));
    Write(&owner, kDontAllowCreate, true);
    ASSERT_TRUE(Export("s.xml"));
    const auto importKilledAt = [&](int change) {
        // Runs in a process of its own, which dies at the change with the given number; the test
        // can then read what it left.
        return RunProgram({"dying_importer", Path("s.xml"), std::to_string(change)}).code;
    };
    const auto change = [&] {
        ChangeSettings();
        Write(&owner, kDontAllowCreate, false);
        ZEZSetItem(&owner, Hive::User, kDataDriveList, std::vector<RegItem>(10, {"Mine", "/srv/mine"}));
    };
    constexpr int killed = -1;

    change(); // Some of it is what no file carries, and stays.
    // A number that is never reached, so the import runs to its end and shows what a complete one
    // leaves.
    ASSERT_EQ(importKilledAt(1'000'000), 0);
    const auto imported = Registry();
    // The import has replaced the settings, so the starting state is set up again before it is
    // recorded.
    change();
    const auto before = Registry();
    // While the old list is removed, while the new one is stored, and near the end.
    for (const int row : {1, 10, 25, 35}) {
        ASSERT_EQ(importKilledAt(row), killed) << row;
        // Every round has to end in the starting state, which is also why the next one needs no
        // preparation.
        EXPECT_EQ(Registry(), before) << row;
    }
    // With 0 the process dies as well, but only when the changes are already stored, so the
    // registry must equal that of the complete import.
    ASSERT_EQ(importKilledAt(0), killed);
    EXPECT_EQ(Registry(), imported);
}

} // namespace
} // namespace tests
