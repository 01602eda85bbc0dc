/*
 * Keeps certificates, their private keys and revocation lists in store files, and finds, adds,
 * copies and removes them there. A TLSStore is first turned into a path by FileOf, then Load reads
 * the file and ParsePem takes it apart. Writers go through Change, which holds one global lock
 * from reading to writing; readers open the file without it. Lookups work on the loaded copy, by
 * fingerprint where the reference has a valid identity and by subject otherwise.
 */
#include "store_file.h"
#include "suite/machine.h"

#include "suite/locks.h"
#include "suite/scope.h"
#include "suite/settings/certificates.h"
#include "suite/texts/certificates.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <algorithm>

// A store is a text file: a heading, then PEM blocks. OpenSSL's own tools can read it.

namespace runtime {
namespace {

// Load refuses a file that does not start with exactly these bytes. The PEM reader skips the line,
// as it is no PEM block.
constexpr std::string_view kHeading = "QEXP certificate store 1\n";
constexpr std::string_view kStoreExtension = ".sto";
// Upper case, because FileOf compares them with a name it has put through ToUpper. These stores
// count as empty while they have no file.
constexpr std::string_view kStandardStores[] = {"MY", "ROOT", "CA", "TRUST"};

/// "server" for "\\server\MY"; empty for a name without a server.
std::string_view ServerOf(std::string_view name)
{
    if (!name.starts_with("\\\\"))
        return {};
    name.remove_prefix(2);
    // Without a further backslash find gives npos, and all the rest is the server: "\\server"
    // gives "server".
    return name.substr(0, name.find('\\'));
}

bool CanReach(TLSOwner* owner, std::string_view server)
{
    // An empty name means this machine and needs its own test, since IsSameServer does not take it
    // for "localhost". This machine's own name passes too, because "localhost" is resolved to it.
    return server.empty() || TLSTools::IsSameServer(server, "localhost") ||
           Fail(owner, Format(XLS_ERR_STORES_OUT_OF_REACH, server));
}

bool IsMachineStore(const TLSStore& store)
{
    // A server in the name is enough, even without the kLocalMachine flag: "\\localhost\MY" is the
    // machine's MY, plain "MY" the user's. A file database is never a machine store, whatever its
    // flags.
    return store.dwType == TLSStore::kSystemStore &&
           (store.dwOpenFlags & TLSStore::kLocalMachine || !ServerOf(FieldText(store.szName)).empty());
}

fs::path StoresFolder(bool machine)
{
    return SuiteFolder(machine ? "stores-machine" : TLSTools::IsSystemUser() ? "stores-system" : "stores");
}

struct StoreFile {
    fs::path path;
    bool mayBeMissing; ///< It then is an empty store.
};

// Turns a store into its file. "\\localhost\my" becomes MY.sto in the machine's folder. A file
// database is used under the path it gives and has to exist; a system store may lack its file if
// it is a standard one or kOpenExisting is not set.
std::optional<StoreFile> FileOf(TLSOwner* owner, const TLSStore& store)
{
    const std::string_view name = FieldText(store.szName);
    if (store.dwType == TLSStore::kFileDatabase)
        return StoreFile{name, false};
    if (!CanReach(owner, ServerOf(name)))
        return std::nullopt;
    const std::string shortName = ToUpper(ShortStoreName(name));
    // The name becomes part of a path below, so this test has to come before the join.
    if (!IsPlainFileName(shortName)) {
        Fail(owner, Format(XLS_ERR_NO_SUCH_STORE, name));
        return std::nullopt;
    }
    return StoreFile{StoresFolder(IsMachineStore(store)) / Format("%s%s", shortName, kStoreExtension),
                     std::ranges::count(kStandardStores, shortName) || !(store.dwOpenFlags & TLSStore::kOpenExisting)};
}

std::optional<TCertDatabaseRec> Load(TLSOwner* owner, const StoreFile& file)
{
    // Only a file known to be absent counts as empty. If the look itself fails, reading goes on
    // and reports the error; taking the store for empty would let the next Save overwrite it.
    if (std::error_code error; file.mayBeMissing && !fs::exists(file.path, error) && !error)
        return TCertDatabaseRec();
    const auto text = TLSFile::ReadFile(owner, file.path);
    if (!text)
        return std::nullopt;
    // A damaged block fails the whole store instead of yielding the readable part, which Change
    // would then write back as if it were everything.
    auto content = text->View().starts_with(kHeading) ? ParsePem(text->View()) : std::nullopt;
    if (!content)
        Fail(owner, Format(XLS_ERR_NOT_A_CERTIFICATE_DATABASE, file.path.native()));
    return content;
}

// Encodes everything in memory first and touches the file only if each block succeeded, so an
// encoding error leaves the old store as it was.
bool Save(TLSOwner* owner, const fs::path& path, const TCertDatabaseRec& content)
{
    const BioPtr text = CollectingBio();
    bool whole = BIO_write(text.get(), kHeading.data(), kHeading.size()) > 0;
    const auto put = [&](const char* kind, std::string_view der) {
        whole &= PEM_write_bio(text.get(), kind, "", reinterpret_cast<const unsigned char*>(der.data()),
                               static_cast<long>(der.size())) > 0;
    };
    for (const Certificate& certificate : content.certificates) {
        // The key has to follow its certificate directly: AddBlock gives a key to the last
        // certificate it has read.
        put(PEM_STRING_X509, certificate.Encoded());
        if (certificate.IsPVKCert())
            put(PEM_STRING_PKCS8INF, certificate.PrivateKey().View());
    }
    for (const std::string& list : content.revocationLists)
        put(PEM_STRING_X509_CRL, list);
    return whole ? TLSFile::WriteFile(owner, path, BytesOf(text)) : FailOpenSsl(owner, XLS_ERR_STORE_NOT_ENCODED);
}

/// Reads, changes and writes a store while no other of the suite's processes can.
bool Change(TLSOwner* owner, const TLSStore& store, const std::function<bool(TCertDatabaseRec&)>& change)
{
    // Refused before the lock is taken, so a store that may not be changed costs no waiting.
    if (store.dwOpenFlags & TLSStore::kReadOnly || (IsMachineStore(store) && !TKorvexReg::GetRegAccess(Hive::Machine)))
        return Fail(owner, Format(XLS_ERR_STORE_READ_ONLY, FieldText(store.szName)));
    const auto file = FileOf(owner, store);
    if (!file)
        return false;
    // Taken before Load and held until Save is done. Otherwise two processes could read the same
    // state, and the later write would drop the earlier one's change. The name is the same for all
    // stores, so changes to different stores wait for each other as well.
    const GlobalLock lock = TLSSystem::SetGlobalSemaLock("CERTIFICATE STORES", 60s);
    if (!lock)
        return Fail(owner, XLS_ERR_STORES_IN_USE);
    auto content = Load(owner, *file);
    // When the change returns false nothing is written. It has to record its own error, as none is
    // added here.
    return content && change(*content) && Save(owner, file->path, *content);
}

bool FailMissing(TLSOwner* owner, const TLSCryptCert& reference)
{
    return Fail(owner, Format(XLS_ERR_CERTIFICATE_NOT_IN_STORE, FieldText(reference.szSubject),
                              FieldText(reference.store.szName)));
}

// Returns false only for a certificate that cannot be decoded. Blocks of other kinds are passed
// over, and so is a key with no certificate before it.
bool AddBlock(TCertDatabaseRec& content, std::string_view kind, std::string_view der)
{
    if (kind == PEM_STRING_X509_CRL) {
        content.revocationLists.emplace_back(der);
    } else if (kind == PEM_STRING_X509) {
        const auto certificate = Certificate::Decode(der);
        if (!certificate)
            return false;
        content.certificates.push_back(*certificate);
    } else if (kind == PEM_STRING_PKCS8INF && !content.certificates.empty()) {
        Certificate& last = content.certificates.back();
        // Decodes the same bytes again, this time with the key. They were accepted a moment ago,
        // so value() has something to return.
        last = Certificate::Decode(last.Encoded(), Secret(der)).value();
    }
    return true;
}

} // namespace

std::optional<TCertDatabaseRec> ParsePem(std::string_view text)
{
    // The test after the loop reads the last queued error, so one left by earlier calls must not
    // be there.
    ERR_clear_error();
    // Reaching the end of the text queues an error too. Left behind, it would show up as the
    // reason in a later FailOpenSsl.
    const Finally forgetErrors(ERR_clear_error);
    const BioPtr input = ReadingBio(text);
    TCertDatabaseRec content;
    char *kind = nullptr, *headers = nullptr;
    unsigned char* der = nullptr;
    for (long size = 0; PEM_read_bio_ex(input.get(), &kind, &headers, &der, &size, PEM_FLAG_SECURE);) {
        // Runs at the end of each round, also on the early return. PEM_FLAG_SECURE takes the
        // buffers from the secure heap, hence the matching free calls; the data is zeroed because
        // it may be a private key.
        const Finally release([&] {
            OPENSSL_secure_free(kind);
            OPENSSL_secure_free(headers);
            OPENSSL_secure_clear_free(der, size);
        });
        if (!AddBlock(content, kind, {reinterpret_cast<char*>(der), static_cast<std::size_t>(size)}))
            return std::nullopt;
    }
    // The reader stops in the same way at the end and at a damaged block, and only the error tells
    // them apart. "No start line" means that nothing more followed, so a text without any block
    // gives an empty record, not a failure.
    const bool reachedEnd = ERR_GET_REASON(ERR_peek_last_error()) == PEM_R_NO_START_LINE;
    return reachedEnd ? std::optional(std::move(content)) : std::nullopt;
}

bool MergeIntoStore(TLSOwner* owner, const TLSStore& store, const TCertDatabaseRec& additions)
{
    return Change(owner, store, [&](TCertDatabaseRec& content) {
        // A certificate already in the store is replaced only while it has no key there. So adding
        // one with its key completes the entry, and adding a bare copy later does not remove that
        // key.
        for (const Certificate& certificate : additions.certificates) {
            const auto known = std::ranges::find(content.certificates, certificate);
            if (known == content.certificates.end())
                content.certificates.push_back(certificate);
            else if (!known->IsPVKCert())
                *known = certificate;
        }
        for (const std::string& list : additions.revocationLists)
            if (!std::ranges::count(content.revocationLists, list))
                content.revocationLists.push_back(list);
        return true;
    });
}

} // namespace runtime

namespace suite {

using namespace runtime;

TLSStore SystemStore(std::string_view name)
{
    TLSStore store{.szName = ""};
    CopyText(store.szName, name);
    return store;
}

TLSStore MachineStore(std::string_view name)
{
    TLSStore store = SystemStore(name);
    // With kOpenExisting a store outside the standard ones must already have its file, so a
    // mistyped name fails instead of opening as empty.
    store.dwOpenFlags = TLSStore::kLocalMachine | TLSStore::kOpenExisting;
    return store;
}

std::optional<TLSStore> FileDatabase(const fs::path& path)
{
    TLSStore store{.szName = "", .dwType = TLSStore::kFileDatabase};
    // A path that was not copied whole gives no store, since a shortened one would name another
    // file.
    return CopyWhole(store.szName, path.native()) ? std::optional(store) : std::nullopt;
}

// An empty result means that the server is out of reach: on success at least the standard names
// are there, with or without files.
std::vector<std::string> GetCertSystemStores(TLSOwner* owner, std::string_view server)
{
    if (!CanReach(owner, server))
        return {};

    std::vector<std::string> names(std::begin(kStandardStores), std::end(kStandardStores));
    std::error_code ignored;
    // If the folder cannot be opened, the loop has nothing to visit and the standard names remain.
    for (const fs::path& file : fs::directory_iterator(StoresFolder(!server.empty()), ignored))
        if (file.extension() == kStoreExtension && !std::ranges::count(names, file.stem().native()))
            names.push_back(file.stem());
    // Sorts only what was found on disk; the standard names keep their places in front.
    std::sort(names.begin() + std::size(kStandardStores), names.end());

    // The names come back in the form that FileOf takes, such as "\\server\MY", so that they lead
    // to the machine's folder again.
    if (!server.empty())
        for (std::string& name : names)
            name = Format("%s\\%s", TLSTools::PrepareUNCName(server), name);
    return names;
}

std::string ShortStoreName(std::string_view name)
{
    while (name.ends_with('\\'))
        name.remove_suffix(1);
    // A backslash as second character marks a name with a server: "\\server\MY" gives "MY". Any
    // other name stays whole, so "AB\C" is not shortened.
    return std::string(name.size() > 1 && name[1] == '\\' ? name.substr(name.rfind('\\') + 1) : name);
}

bool IsToShowInSmallPKI(TLSOwner* owner, std::string_view store, std::string_view server)
{
    // In each entry the name is the server and the value is the store. The store may be given with
    // its server, as only its short name is compared.
    return std::ranges::any_of(TKorvexReg::ZEZGetItem(owner, Hive::User, kSmallPkiSection), [&](const RegItem& item) {
        return EqualsNoCase(item.value, ShortStoreName(store)) && TLSTools::IsSameServer(item.name, server);
    });
}

std::string TLSTools::PrepareUNCName(std::string_view server)
{
    server = Trimmed(server);
    // For text made up of slashes alone find_first_not_of gives npos; min turns that into the full
    // length, and the result is just the two backslashes. "server", "//server/x" and "\\server\MY"
    // all give "\\server".
    server.remove_prefix(std::min(server.find_first_not_of("\\/"), server.size()));
    return Format("\\\\%s", server.substr(0, server.find_first_of("\\/")));
}

bool TLSTools::IsSameServer(std::string_view first, std::string_view second)
{
    const auto resolved = [](std::string_view server) {
        // PrepareUNCName removes blanks, slashes and any store name, and substr(2) drops the two
        // backslashes it puts in front.
        const std::string name = PrepareUNCName(server).substr(2);
        return EqualsNoCase(name, "localhost") ? GetOwnNam() : name;
    };
    return EqualsNoCase(resolved(first), resolved(second));
}

bool CertStoreExist(TLSOwner* owner, const TLSStore& store)
{
    // Loads the whole store, so a damaged one counts as not existing, while a standard store
    // without a file does exist. A failure is recorded with the owner.
    return OpenCertDatabase(owner, store).has_value();
}

bool CreateFileCertDatabase(TLSOwner* owner, const fs::path& path)
{
    // The heading alone is a complete, empty store that Load accepts.
    return TLSFile::WriteFile(owner, path, kHeading, Existing::Keep);
}

std::optional<Certificate> TCertDatabaseRec::GetCertBySubject(const TLSCryptCert& reference) const
{
    const auto only = [this](std::string_view wanted, auto property) -> std::optional<Certificate> {
        // Exactly one match is required. If two certificates share a subject, as after a renewal,
        // the result is empty rather than a guess.
        if (wanted.empty() || std::ranges::count(certificates, wanted, property) != 1)
            return std::nullopt;
        return *std::ranges::find(certificates, wanted, property);
    };
    // The subject serves only references without a valid identity. A valid one that matches
    // nothing does not fall back to it.
    if (!reference.identity.bValid)
        return only(FieldText(reference.szSubject), &Certificate::Subject);
    return only(IdentityBytes(reference.identity), &Certificate::Fingerprint);
}

std::optional<TCertDatabaseRec> OpenCertDatabase(TLSOwner* owner, const TLSStore& store)
{
    const auto file = FileOf(owner, store);
    return file ? Load(owner, *file) : std::nullopt;
}

std::optional<Certificate> FindCertificate(TLSOwner* owner, const TLSCryptCert& reference)
{
    const auto database = OpenCertDatabase(owner, reference.store);
    const auto certificate = database ? database->GetCertBySubject(reference) : std::nullopt;
    // If the store could not be opened, that error is already recorded and must not be replaced by
    // this one.
    if (database && !certificate)
        FailMissing(owner, reference);
    return certificate;
}

// The result has one entry per reference, in the same order, empty where nothing was found.
// Failures leave no trace with the owner: its earlier error is put back on return.
std::vector<std::optional<Certificate>> LookUpCertificates(TLSOwner* owner, std::span<const TLSCryptCert> references)
{
    const Finally keepError([owner, error = owner->errHandler.Get()] { owner->errHandler.Set(error); });
    std::vector<std::pair<TLSStore, TCertDatabaseRec>> opened;
    std::vector<std::optional<Certificate>> found;
    for (const TLSCryptCert& reference : references) {
        auto database = std::ranges::find_if(
            opened, [&](const auto& entry) { return TKorvexReg::ZEZIsSameStore(entry.first, reference.store); });
        // Each store is read once, so three references to two stores mean two reads. One that
        // fails to open is kept as an empty record and not tried again.
        if (database == opened.end())
            database = opened.emplace(database, reference.store,
                                      OpenCertDatabase(owner, reference.store).value_or(TCertDatabaseRec()));
        found.push_back(database->second.GetCertBySubject(reference));
    }
    return found;
}

std::optional<Certificates> FindCertificates(TLSOwner* owner, std::span<const TLSCryptCert> references)
{
    Certificates all;
    for (const auto& certificate : LookUpCertificates(owner, references)) {
        if (!certificate) {
            // Every earlier reference has added one certificate, so all.size() is the position of
            // the missing one. The error has to be recorded here because LookUpCertificates
            // restores the previous one.
            FailMissing(owner, references[all.size()]);
            return std::nullopt;
        }
        all.push_back(*certificate);
    }
    return all;
}

bool AddCertToStore(TLSOwner* owner, const TLSStore& store, const Certificates& certificates)
{
    return MergeIntoStore(owner, store, {certificates});
}

bool RmvCertFromStore(TLSOwner* owner, const TLSStore& store, const CERT_LS_PINFO& identity)
{
    return Change(owner, store, [&](TCertDatabaseRec& content) {
        // An identity that is not valid gives empty bytes, which equal no fingerprint. The removal
        // then fails and the file is not written.
        const auto isIt = [&](const Certificate& any) { return any.Fingerprint() == IdentityBytes(identity); };
        return std::erase_if(content.certificates, isIt) > 0 ||
               Fail(owner, Format(XLS_ERR_CERTIFICATE_NOT_FOUND_IN_STORE, FieldText(store.szName)));
    });
}

bool CopyCertContext(TLSOwner* owner, const TLSCryptCert& source, const TLSStore& target, bool move)
{
    // Within one store the add would find the certificate present, and the removal would then
    // delete the only copy.
    if (TKorvexReg::ZEZIsSameStore(source.store, target))
        return Fail(owner, XLS_ERR_SAME_STORE);
    const auto certificate = FindCertificate(owner, source);
    // Adding comes before removing, each under its own lock. If the second step fails, the
    // certificate is in both stores instead of in neither.
    return certificate && AddCertToStore(owner, target, {*certificate}) &&
           (!move || RmvCertFromStore(owner, source.store, certificate->Identity()));
}

bool TKorvexReg::ZEZIsSameStore(const TLSStore& first, const TLSStore& second)
{
    const std::string_view firstName = FieldText(first.szName), secondName = FieldText(second.szName);
    if (first.dwType == second.dwType && IsMachineStore(first) == IsMachineStore(second) && firstName == secondName)
        return true;
    // Two names can mean one file, and a move between those would lose the certificate.
    TLSOwner unheard;
    // The errors go to an owner that nobody reads, because a name without a file here only means
    // "not the same".
    const auto firstFile = FileOf(&unheard, first), secondFile = FileOf(&unheard, second);
    std::error_code ignored;
    // Equal paths also cover files that do not exist yet, such as "my" and "MY" before the first
    // write; equivalent() finds links to one file, but needs it to exist.
    return firstFile && secondFile &&
           (firstFile->path == secondFile->path || fs::equivalent(firstFile->path, secondFile->path, ignored));
}

} // namespace suite
