#include "suite/language.h"

#include "runtime/core/machine_file.h"
#include "suite/texts/common.h"

namespace suite {

int FLS_LANG_ID()
{
    return TextOf(std::getenv("LANG")).starts_with("de") ? kLanguageGerman : kLanguageEnglish;
}

std::string FLS_GETBUILDVER()
{
    return QEXP_VERSION;
}

std::string FLS_PRODUCT_STR()
{
    return XLS_PROGRAM_NAME;
}

int FLS_PRODUCT_NUM()
{
    return 1;
}

std::string FLS_LoadOwnerMainKey()
{
    return std::string(TextOf(std::getenv("QEXP_MAIN_KEY")));
}

std::string Address::operator()() const
{
    try {
        return runtime::ReadMachineFile().Get("addresses", name).value_or("");
    } catch (const std::runtime_error&) {
        return {}; // The launchers report a damaged file.
    }
}

} // namespace suite
