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

constexpr int kMegabytes = 512;

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

fs::path MakeFile(const fs::path& path, int megabytes)
{
    std::ofstream file(path, std::ios::binary);
    for (int piece = 0; piece < megabytes; ++piece)
        file << RandomBytes(1 << 20).View();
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
double Crypt(TLSOwner& owner, CryptOperation operation, const fs::path& file, const fs::path& target)
{
    Timer user(2ms, [] {
        QWidget* form = QApplication::activeModalWidget();
        if (!form)
            return;
        auto* ok = form->findChild<QPushButton*>("btnOk");
        Require(ok, "an unexpected message");
        for (QLineEdit* box : form->findChildren<QLineEdit*>())
            box->setText("tq8vmz4 kwx7rj");
        ok->click();
    });
    user.Start();
    return Settled([&] {
        Require(TKorvexDyn::DYN_DoCryptOperation(&owner, operation, {file}, {}, target, {}, nullptr),
                "the crypt operation");
    });
}

double OpenSslEncryption(TLSOwner& owner, const fs::path& file)
{
    const fs::path certificate = UserHome() / "peer.der", output = UserHome() / "peer.p7m";
    const auto made = TLSSec::CreateCertificate(&owner, {.subject = "Peer"});
    Require(made && SaveCertContextToFile(&owner, *made, certificate), "the peer's certificate");
    return Settled([&] {
        Require(TLSTools::RunProcess(&owner, {"openssl", "cms", "-encrypt", "-stream", "-binary", "-aes256", "-outform",
                                              "DER", "-in", file, "-out", output, certificate}) == 0,
                "openssl cms");
    });
}

/// From the call of the assistant until it lists the files of a new folder.
double Listing(TLSOwner& owner, int files)
{
    const fs::path folder = UserHome() / Format("list%d", files);
    fs::create_directory(folder);
    for (int number = 0; number < files; ++number)
        std::ofstream(folder / Format("file%d.x%d", number, number % 100));
    tag_TLSLngFil entry;
    Require(CopyWhole(entry.szText, folder.native()), "the folder's name");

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

    const auto thereAndBack = [&](const fs::path& file) {
        const double there = Crypt(owner, CryptOperation::EncryptSymmetric, file, UserHome());
        const double back = Crypt(owner, CryptOperation::Decrypt, file.native() + ".cr2", out);
        Require(TLSFile::CompareFile(&owner, file, out / file.filename()), "the decrypted file differs");
        return std::pair(there, back);
    };
    thereAndBack(MakeFile(UserHome() / "small", kMegabytes / 16));
    const double smallPeak = PeakMegabytes();
    const fs::path large = MakeFile(UserHome() / "large", kMegabytes);
    const auto [encryption, decryption] = thereAndBack(large);
    const double largePeak = PeakMegabytes();
    const double peer = OpenSslEncryption(owner, large);
    Listing(owner, 1); // Loads the icons and the table of file types.
    const double fewFiles = Listing(owner, 10'000), manyFiles = Listing(owner, 40'000);

    bool met = bench::Report("Password encryption of 512 MB", encryption, "openssl cms -encrypt -stream", peer, 1);
    met &= bench::Report("Password decryption of 512 MB", decryption, "openssl cms -encrypt -stream", peer, 1);
    met &= bench::Report("Peak memory with 512 MB", largePeak, "with 32 MB", smallPeak, 1.1, "MB");
    met &= bench::Report("Listing 10,000 files in the assistant", fewFiles, "budget", 1, 1);
    // Twice what linear growth would take, and half of what quadratic growth would.
    met &= bench::Report("Listing 40,000 files", manyFiles, "10,000 files", fewFiles, 8);
    return met ? 0 : 1;
}
