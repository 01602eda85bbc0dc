#include "suite/folders.h"
#include "suite/machine.h"
#include "suite/modules.h"

#include <elf.h>
#include <unistd.h>

#include <set>

// A driver is recognised by reading it. Loading a library to look at it would run its code.

namespace suite {
namespace {

constexpr std::uint64_t kLargestTable = 16 << 20;

/// Empty when the file does not hold that many bytes there.
template <class Record>
std::vector<Record> ReadTable(const FileDescriptor& file, std::uint64_t offset, std::uint64_t bytes)
{
    std::vector<Record> table(bytes <= kLargestTable ? bytes / sizeof(Record) : 0);
    const auto size = static_cast<ssize_t>(table.size() * sizeof(Record));
    return pread(file.Get(), table.data(), size, static_cast<off_t>(offset)) == size ? table : std::vector<Record>();
}

std::vector<Elf64_Shdr> SectionsOfLibrary(const FileDescriptor& file)
{
    for (const Elf64_Ehdr& header : ReadTable<Elf64_Ehdr>(file, 0, sizeof(Elf64_Ehdr)))
        if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64 &&
            header.e_type == ET_DYN)
            return ReadTable<Elf64_Shdr>(file, header.e_shoff, header.e_shnum * sizeof(Elf64_Shdr));
    return {};
}

} // namespace

bool TKorvexTools::IsCT32DLL(const fs::path& library)
{
    TLSOwner quiet;
    const FileDescriptor file = OpenRegularFile(&quiet, library);
    const std::vector<Elf64_Shdr> sections = SectionsOfLibrary(file);
    const auto symbols = std::ranges::find(sections, Elf64_Word{SHT_DYNSYM}, &Elf64_Shdr::sh_type);
    if (symbols == sections.end() || symbols->sh_link >= sections.size())
        return false;
    const Elf64_Shdr& nameTable = sections[symbols->sh_link];
    std::vector<char> names = ReadTable<char>(file, nameTable.sh_offset, nameTable.sh_size);
    names.push_back('\0');

    std::set<std::string_view> missing{"CT_init", "CT_data", "CT_close"};
    for (const Elf64_Sym& symbol : ReadTable<Elf64_Sym>(file, symbols->sh_offset, symbols->sh_size))
        if (symbol.st_shndx != SHN_UNDEF && symbol.st_name < names.size())
            missing.erase(&names[symbol.st_name]);
    return missing.empty();
}

std::optional<fs::path> TKorvexTools::FindCT32DLL()
{
    std::optional<fs::path> found;
    TLSOwner quiet;
    TLSDirFile walker(&quiet, [&](const FileInfo& entry) {
        if (entry.kind == FileInfo::Kind::File && ContainsNoCase(entry.Name(), ".so") && IsCT32DLL(entry.path))
            found = entry.path;
        return !found;
    });
    for (const fs::path& folder :
         {TKorvexReg::ZEZGetKorvexRootPath(), fs::path("/usr/local/lib"), fs::path("/usr/lib")})
        if (!found)
            walker.CountFiles(folder);
    return found;
}

} // namespace suite
