/*
 * Connects libFuzzer's two hooks to a target's Prepare and TryInput. The first hook insists on a
 * new home and stores what Prepare returns as seeds; the second hands over one input per call.
 * Both work with a silent owner that g_owner points to meanwhile, so that Require can print its
 * last error before it aborts.
 */
#include "suite/machine.h"
#include "target.h"

#include <fstream>
#include <iostream>

namespace fuzz {
namespace {

const TLSOwner* g_owner = nullptr;

template <class Work>
void WithSilentOwner(Work work)
{
    TLSOwner owner;
    owner.bSilent = true;
    g_owner = &owner;
    work(&owner);
    // The owner ends with this function, so a later Require must not find its address here.
    g_owner = nullptr;
}

} // namespace

void Require(bool kept, const char* promise)
{
    if (kept)
        return;
    std::cerr << "Broken: " << promise << "\nLast error: " << (g_owner ? ErrorText(g_owner) : "") << '\n';
    std::abort();
}

fs::path Store(std::string_view name, std::string_view bytes)
{
    const fs::path file = SuiteHome() / name;
    // Without the flush, a write that fails only when the buffer is emptied would go unnoticed.
    Require(!(std::ofstream(file, std::ios::binary) << bytes << std::flush).fail(), "the home can be written");
    return file;
}

std::string ContentOf(const fs::path& file)
{
    TLSOwner quiet;
    return std::string(TLSFile::ReadFile(&quiet, file).value().View());
}

std::pair<std::string_view, std::string_view> SplitAtZero(std::string_view input)
{
    const std::size_t zero = input.find('\0');
    // Without a zero byte the first part is the whole input and the second is empty.
    return {input.substr(0, zero), zero == input.npos ? "" : input.substr(zero + 1)};
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The targets overwrite settings and keys.
    if (const char* home = std::getenv("QEXP_HOME"); TextOf(home).empty() || fs::exists(home)) {
        std::cerr << "QEXP_HOME must name a folder that does not exist yet. Use fuzz/run.\n";
        std::exit(2);
    }
    SuiteFolder("seeds");
    WithSilentOwner([](TLSOwner* owner) {
        for (int number = 0; const std::string& seed : Prepare(owner))
            Store(Format("seeds/%d", number++), seed);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    WithSilentOwner([&](TLSOwner* owner) { TryInput(owner, {data, size}); });
    return 0;
}

} // namespace fuzz
