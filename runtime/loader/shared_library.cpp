#include "suite/shared_library.h"

#include <dlfcn.h>

namespace suite {

SharedLibrary::SharedLibrary(const fs::path& name) : m_handle(dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (!m_handle)
        m_error = Format("A library that this needs could not be loaded: %s", dlerror());
}

void* SharedLibrary::Import(const char* function)
{
    void* address = m_handle ? dlsym(m_handle, function) : nullptr;
    if (!address && m_error.empty())
        m_error = Format("A library that this needs has no function %s.", function);
    return address;
}

fs::path SharedLibrary::OwnModule(std::string_view fileName)
{
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&OwnModule), &self) == 0)
        return fileName;
    // This code lies in the library folder, whatever its name, or, linked into a program, in bin/ beside lib/.
    std::error_code error;
    const bool inLibrary = TextOf(self.dli_fname).ends_with(".so");
    const fs::path file = fs::canonical(inLibrary ? self.dli_fname : "/proc/self/exe", error);
    if (error)
        return fileName;
    return (inLibrary ? file.parent_path() : file.parent_path().parent_path() / "lib") / fileName;
}

} // namespace suite
