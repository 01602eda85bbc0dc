#pragma once

#include "suite/owner.h"

namespace suite {

inline constexpr int kLanguageEnglish = 1;
inline constexpr int kLanguageGerman = 2;

int FLS_LANG_ID();
std::string FLS_GETBUILDVER();
std::string FLS_PRODUCT_STR();
int FLS_PRODUCT_NUM();
/// The main key that this edition prescribes; empty when it prescribes none.
std::string FLS_LoadOwnerMainKey();

inline constexpr char DLS_GLOBAL_COMPANY[] = "Korvex";
inline constexpr char DLS_GLOBAL_AUTHOR[] = "The QEXP developers";
inline constexpr char DLS_GLOBAL_COPYRIGHT[] = "Copyright © Korvex. All rights reserved.";

/// A web or mail address. None is built in: each is an entry of the [addresses] section of machine.ini.
struct Address {
    const char* name;

    /// Empty when the installation names none.
    std::string operator()() const;
};

inline constexpr Address DLS_GLOBAL_URL_Korvex{"homepage"};
inline constexpr Address XLS_GLOBAL_SPENDENLINK{"donate"};
inline constexpr Address XLS_HTTP_ANBIETER{"homepage"};
inline constexpr Address XLS_MAIL_Korvex{"mail"};
inline constexpr Address XLS_MAIL_Support{"support"};
inline constexpr Address XLS_PROGRAM_INFO_URL{"info"};
inline constexpr Address XLS_TXT_FACEBOOKLINK{"facebook"};
inline constexpr Address XLS_TXT_NEWSLETTERLINK{"newsletter"};
inline constexpr Address XLS_TXT_TWITTERLINK{"twitter"};

/// A record as text, two characters for a byte.
template <class Record>
std::string BinToINI(const Record& record)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    return ToHex({reinterpret_cast<const char*>(&record), sizeof record});
}

/// Empty unless the text has exactly the record's size. The record's fields are still unchecked outside data.
template <class Record>
std::optional<Record> INIToBin(std::string_view text)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    const auto bytes = FromHex(Trimmed(text));
    if (!bytes || bytes->size() != sizeof(Record))
        return std::nullopt;
    Record record;
    bytes->copy(reinterpret_cast<char*>(&record), sizeof record);
    return record;
}

} // namespace suite
