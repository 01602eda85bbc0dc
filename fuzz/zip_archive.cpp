// An input is a zip archive, as one that the user is handed and unpacks.

#include "runtime/encryption/zip_archive.h"
#include "suite/machine.h"
#include "support/target.h"

namespace fuzz {
namespace {

using namespace runtime;

// Judges the name part by part and never resolves it, so "a/../b" is refused although it would end
// up inside. A trailing slash yields an empty last part and is refused too.
bool IsInside(const fs::path& name)
{
    return !name.empty() && name.is_relative() &&
           std::ranges::none_of(name, [](const fs::path& part) { return part == "." || part == ".." || part.empty(); });
}

} // namespace

std::vector<std::string> Prepare(TLSOwner* owner)
{
    const fs::path root = SuiteFolder("packed");
    fs::create_directories(root / "letters");
    Store("packed/letters/one.txt", "Dear Bob");
    Store("packed/large.bin", std::string(100'000, 'x'));
    Store("packed/empty", "");

    std::vector<std::string> seeds;
    // Two archives: one with a single entry in a subfolder, the other with a large and an empty
    // entry side by side.
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"letters/one.txt"}, {"large.bin", "empty"}}) {
        std::vector<std::string> files;
        for (const std::string& name : names)
            files.push_back(root / name);
        const ScratchFolder scratch(owner);
        const bool written = WriteZip(owner, scratch.Create("seed.zip"), root, files, [](auto, auto) { return true; });
        Require(written, "an archive can be written");
        seeds.push_back(ContentOf(scratch.Path() / "seed.zip"));
    }
    return seeds;
}

void TryInput(TLSOwner* owner, std::string_view input)
{
    const FileDescriptor file = OpenRegularFile(owner, Store("input.zip", input));
    const auto archive = file ? ZipReader::Open(owner, file) : std::nullopt;
    if (!archive)
        return;
    for (const ZipReader::Entry& entry : archive->Entries()) {
        Require(IsInside(entry.name), "every name lies inside the folder that the archive is unpacked into");
        std::uint64_t written = 0;
        // Returning false asks the reader to stop once an entry yields more than it names. With a
        // size of 10 and pieces of 8 bytes, the first passes and the second, at 16, does not.
        const bool extracted = archive->Extract(
            entry, [&](std::string_view bytes) { return (written += bytes.size()) <= entry.size; },
            [](auto, auto) { return true; });
        // The count is compared only after success, because an extraction that fails may have
        // delivered any part of the entry.
        Require(!extracted || written == entry.size, "an entry that is unpacked has the size that it names");
    }
}

} // namespace fuzz
