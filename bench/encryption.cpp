/*
 * Times password encryption and decryption, driven through the real dialogs, against openssl, dd
 * and tar, and then times how fast the assistant lists a folder. Crypt and Listing answer their
 * own windows from a polling timer, while OpenSslEncryption and Shell run the peers as child
 * processes. All of them work below UserHome, and main removes the outputs between rounds, so the
 * next round starts from the same state. The medians go to bench::Report, whose misses make the
 * exit status 1, while a step that fails ends the process at once through Require.
 */
#include "qexpgui/encryption.h"
#include "look/controls.h"
#include "measure.h"
#include "platform/item_view.h"
#include "platform/widget_thread.h"
#include "qexpgui/exports.h"
#include "suite/encryption.h"
#include "suite/folders.h"
#include "suite/machine.h"
#include "suite/programs.h"

#include <QApplication>

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

using namespace QEXPGUI;
using bench::Require;

namespace {

// The row titles in main spell out 512 MB, and 32 MB for a sixteenth of it, so they have to change
// together with this figure.
constexpr int kMegabytes = 512;

// Linux gives ru_maxrss in kilobytes, as the highest value so far. It never falls, so the peak of
// a small job has to be read before a larger one runs. Child processes do not count here.
double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

// The content is written in pieces of 1 MB, so that making the input does not itself raise the
// peak memory that is measured later.
fs::path MakeFile(const fs::path& path, int megabytes)
{
    std::ofstream file(path, std::ios::binary);
    for (int piece = 0; piece < megabytes; ++piece)
        file << RandomBytes(1 << 20).View();
    // The flush brings out a full disk here, before anything is timed on a truncated file.
    Require(file.flush().good(), "no room for the input");
    return path;
}

/// The time of `work`, with no writing of earlier steps left to get in its way.
double Settled(const std::function<void()>& work)
{
    sync();
    return bench::Seconds(work);
}

/// Runs the whole operation, with its gauge and its password dialog.
double Crypt(TLSOwner& owner, CryptOperation operation, const std::vector<std::string>& files, const fs::path& target)
{
    // The operation does not return until it is done, so its dialog has to be answered from a
    // timer that fires meanwhile. Every 2 ms this looks for a modal form. Without one it waits for
    // the next tick, and a form that has no btnOk ends the benchmark.
    Timer user(2ms, [] {
        QWidget* form = QApplication::activeModalWidget();
        if (!form)
            return;
        auto* ok = form->findChild<QPushButton*>("btnOk");
        Require(ok, "an unexpected message");
        // Each box gets the same text, so a second box that repeats the password agrees with the
        // first.
        for (QLineEdit* box : form->findChildren<QLineEdit*>())
            box->setText("tq8vmz4 kwx7rj");
        ok->click();
    });
    user.Start();
    return Settled([&] {
        Require(TKorvexDyn::DYN_DoCryptOperation(&owner, operation, files, {}, target, {}, nullptr),
                "the crypt operation");
    });
}

double OpenSslEncryption(TLSOwner& owner, const fs::path& file)
{
    // The certificate is made and saved before the clock starts, so only the openssl process is
    // timed. It encrypts to a public key, so its time holds no stretching of a password.
    const fs::path certificate = UserHome() / "peer.der", output = UserHome() / "peer.p7m";
    const auto made = TLSSec::CreateCertificate(&owner, {.subject = "Peer"});
    Require(made && SaveCertContextToFile(&owner, *made, certificate), "the peer's certificate");
    const double seconds = Settled([&] {
        Require(TLSTools::RunProcess(&owner, {"openssl", "cms", "-encrypt", "-stream", "-binary", "-aes256", "-outform",
                                              "DER", "-in", file, "-out", output, certificate}) == 0,
                "openssl cms");
    });
    fs::remove(output);
    return seconds;
}

/// `script` finds its folder in $1.
double Shell(TLSOwner& owner, const char* script, const fs::path& folder)
{
    // The argument after the script becomes $0, here "sh", which makes the folder $1.
    const double seconds = Settled([&] {
        Require(TLSTools::RunProcess(&owner, {"sh", "-c", script, "sh", folder}) == 0, script);
    });
    // A script leaves an archive, a folder or both, so whatever is absent is passed over. Removal
    // comes after the clock has stopped. It also means that peer.enc never outlives a call.
    std::error_code ignored;
    fs::remove_all(folder / "peer", ignored);
    fs::remove(folder / "peer.enc", ignored);
    return seconds;
}

/// Files of 4 KB, a thousand to a folder.
std::vector<std::string> MakeSmallFiles(const fs::path& top, int count)
{
    std::vector<std::string> files;
    for (int number = 0; number < count; ++number) {
        // Integer division picks the folder: file 9999 goes to "9/file9999.txt", a name that main
        // relies on when it compares.
        const fs::path folder = top / std::to_string(number / 1000);
        fs::create_directories(folder);
        files.push_back(folder / Format("file%d.txt", number));
        std::ofstream(files.back(), std::ios::binary) << RandomBytes(4096).View();
    }
    return files;
}

/// From the call of the assistant until it lists the files of a new folder.
double Listing(TLSOwner& owner, int files)
{
    const fs::path folder = UserHome() / Format("list%d", files);
    fs::create_directory(folder);
    // The remainder spreads the files over a hundred extensions: file 205 becomes "file205.x5".
    for (int number = 0; number < files; ++number)
        std::ofstream(folder / Format("file%d.x%d", number, number % 100));
    tag_TLSLngFil entry;
    Require(CopyWhole(entry.szText, folder.native()), "the folder's name");

    // An enabled btnExecute is taken as the sign that listing is over, and the row count must then
    // be exact. Closing the form lets the timed call below return.
    Timer user(2ms, [files] {
        QWidget* form = QApplication::activeModalWidget();
        if (!form || !form->findChild<QWidget*>("btnExecute")->isEnabled())
            return;
        Require(form->findChild<QTreeWidget*>("lvFiles")->topLevelItemCount() == files, "the list");
        form->close();
    });
    user.Start();
    return bench::Seconds([&] { LSDoInputCryptJux(&owner, nullptr, &entry, 1, kCryptJuxDefault, nullptr); });
}

} // namespace

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    std::ofstream(SuiteHome() / "machine.ini") << "[machine]\nscrypt_cost = 10\n"; // Key derivation aside.
    TLSOwner owner;
    const fs::path out = UserHome() / "out";
    fs::create_directory(out);

    // Encryption puts "large.cr2" beside the input and decryption puts "large" into `out`.
    // Comparing and removing happen outside both timings, and the removal keeps the next round
    // from meeting existing files.
    const auto thereAndBack = [&](const fs::path& file) {
        const double there = Crypt(owner, CryptOperation::EncryptSymmetric, {file}, UserHome());
        const double back = Crypt(owner, CryptOperation::Decrypt, {file.native() + ".cr2"}, out);
        Require(TLSFile::CompareFile(&owner, file, out / file.filename()), "the decrypted file differs");
        fs::remove(file.native() + ".cr2");
        fs::remove(out / file.filename());
        return std::pair(there, back);
    };
    // The times of this first run are dropped. It serves to set the memory peak for 32 MB, which
    // must be read before the large file is touched.
    thereAndBack(MakeFile(UserHome() / "small", kMegabytes / 16));
    const double smallPeak = PeakMegabytes();
    const fs::path large = MakeFile(UserHome() / "large", kMegabytes);

    // Each side in turn, so that what else the machine does falls on both alike.
    constexpr int kRounds = 5;
    std::vector<double> encryptions, decryptions, copies, cms;
    for (int round = 0; round < kRounds; ++round) {
        const auto [there, back] = thereAndBack(large);
        encryptions.push_back(there);
        decryptions.push_back(back);
        // With conv=fsync, dd ends only when the data is on the disk, so its time is that of a
        // durable copy.
        copies.push_back(
            Shell(owner, "dd if=\"$1/large\" of=\"$1/peer.enc\" bs=1M conv=fsync status=none", UserHome()));
        cms.push_back(OpenSslEncryption(owner, large));
    }
    // Covers both directions in all rounds. If memory grew with the file, this would stand far
    // above the peak for 32 MB.
    const double largePeak = PeakMegabytes();
    fs::remove(large);

    const fs::path many = UserHome() / "many", sealedMany = UserHome() / "sealed-many";
    const std::vector<std::string> smallFiles = MakeSmallFiles(many, 10'000);
    std::vector<std::string> sealedFiles;
    // Predicts where encryption will put each file: "many/3/file3456.txt" becomes
    // "sealed-many/3/file3456.txt.cr2". The decryption below takes this list as its input.
    for (const std::string& file : smallFiles)
        sealedFiles.push_back((sealedMany / fs::path(file).lexically_relative(many)).concat(".cr2"));
    std::vector<double> manyThere, manyBack, tarThere, tarBack;
    for (int round = 0; round < kRounds; ++round) {
        fs::create_directory(sealedMany);
        manyThere.push_back(Crypt(owner, CryptOperation::EncryptSymmetric, smallFiles, sealedMany));
        manyBack.push_back(Crypt(owner, CryptOperation::Decrypt, sealedFiles, out));
        // The last file stands for the rest: 9999 / 1000 is 9, and the subfolder is kept below
        // `out`.
        Require(TLSFile::CompareFile(&owner, smallFiles.back(), out / "9/file9999.txt"), "a decrypted file differs");
        fs::remove_all(sealedMany);
        fs::remove_all(out);
        fs::create_directory(out);
        constexpr auto tar =
            "tar -C \"$1\" -c many | openssl enc -aes-256-cbc -pbkdf2 -pass pass:x -out \"$1/peer.enc\" "
            "&& sync \"$1/peer.enc\"";
        tarThere.push_back(Shell(owner, tar, UserHome()));
        // Shell has just deleted the archive it timed, so it is made once more, untimed, as the
        // input of the unpacking below.
        Require(TLSTools::RunProcess(&owner, {"sh", "-c", tar, "sh", UserHome()}) == 0, "the peer's archive");
        tarBack.push_back(Shell(owner,
                                "mkdir \"$1/peer\" && openssl enc -d -aes-256-cbc -pbkdf2 -pass pass:x -in "
                                "\"$1/peer.enc\" | tar -C \"$1/peer\" -x && sync -f \"$1/peer\"",
                                UserHome()));
    }

    Listing(owner, 1); // Loads the icons and the table of file types.
    const double fewFiles = Listing(owner, 10'000), manyFiles = Listing(owner, 40'000);

    using bench::Median;
    const double encryption = Median(encryptions), decryption = Median(decryptions), peer = Median(cms);
    // A ratio of 0.5 asks for at most half the peer's time: if openssl takes 2 s, 1 s is the
    // limit. Because `&=` does not short-circuit, the later rows are printed even after a miss.
    bool met = bench::Report("Password encryption of 512 MB", encryption, "openssl cms -encrypt -stream", peer, 0.5);
    met &= bench::Report("Password decryption of 512 MB", decryption, "openssl cms -encrypt -stream", peer, 0.5);
    met &= bench::Report("Password encryption of 512 MB", encryption, "dd with fsync", Median(copies), 1.1);
    met &= bench::Report("Password decryption of 512 MB", decryption, "dd with fsync", Median(copies), 1.1);
    met &= bench::Report("Peak memory with 512 MB", largePeak, "with 32 MB", smallPeak, 1.1, "MB");
    // The bar is escaped because Report prints a row of a table whose columns are divided by bars.
    met &= bench::Report("Password encryption of 10,000 files of 4 KB", Median(manyThere), "tar \\| openssl enc, fsync",
                         Median(tarThere), 4);
    met &= bench::Report("Password decryption of 10,000 files of 4 KB", Median(manyBack),
                         "openssl enc -d \\| tar -x, syncfs", Median(tarBack), 4);
    met &= bench::Report("Listing 10,000 files in the assistant", fewFiles, "budget", 1, 1);
    // Twice what linear growth would take, and half of what quadratic growth would.
    met &= bench::Report("Listing 40,000 files", manyFiles, "10,000 files", fewFiles, 8);
    return met ? 0 : 1;
}
