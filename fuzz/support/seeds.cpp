// Without libFuzzer a target tries the inputs it starts from, whole and cut short, in a home of its own.

#include "target.h"

#include <cstdlib>
#include <iostream>

extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size);

namespace fs = std::filesystem;

int main()
{
    char scratch[] = "/tmp/qexp-seeds-XXXXXX";
    if (!mkdtemp(scratch)) {
        std::cerr << "No folder for the home\n";
        return 2;
    }
    const fs::path home = scratch;
    setenv("HOME", scratch, 1);
    setenv("QEXP_HOME", (home / "qexp").c_str(), 1);

    LLVMFuzzerInitialize(nullptr, nullptr);
    int tried = 0;
    for (const fs::directory_entry& seed : fs::directory_iterator(home / "qexp" / "seeds")) {
        const std::string input = fuzz::ContentOf(seed.path());
        // A reader must refuse an input that ends early, wherever that is.
        for (const std::size_t size : {input.size(), input.size() / 2, input.size() ? input.size() - 1 : 0}) {
            LLVMFuzzerTestOneInput(input.data(), size);
            ++tried;
        }
    }
    std::error_code ignored;
    fs::remove_all(home, ignored);
    std::cout << tried << " inputs tried\n";
    return tried > 0 ? 0 : 1;
}
