#pragma once

#include "suite/filesystem.h"
#include "suite/owner.h"

namespace suite {

/// A library that is loaded at its first use, so that the dialogs which do not need it start without it.
/// Compile against its headers, do not link it, and list the functions that are needed:
///
///     struct Curl : SharedLibrary {
///         Curl() : SharedLibrary("libcurl.so.4") {}
///         QEXP_IMPORT(curl_easy_init);
///     };
///
///     if (const Curl* curl = Load<Curl>(owner))
///         curl->curl_easy_init();
class SharedLibrary {
public:
    /// Why the library or one of its functions is missing; empty when all is there.
    const std::string& Error() const { return m_error; }

    /// The path of a module that is built with the suite. C++ libraries are reached through one of these.
    static fs::path OwnModule(std::string_view fileName);

protected:
    /// The library stays loaded until the process ends.
    explicit SharedLibrary(const fs::path& name);

    void* Import(const char* function);

private:
    void* m_handle;
    std::string m_error;
};

#define QEXP_IMPORT(function)                                                                                          \
    decltype(&::function) function = reinterpret_cast<decltype(&::function)>(Import(#function))

/// Null, with the reason recorded, when the library cannot be used. Any thread may call it.
template <std::derived_from<SharedLibrary> Library>
const Library* Load(TLSOwner* owner)
{
    static const Library library;
    if (library.Error().empty())
        return &library;
    Fail(owner, library.Error());
    return nullptr;
}

} // namespace suite
