/*
 * Describes the wipe levels for display and picks the text that belongs to a level's number.
 */
#pragma once

#include <iterator>

namespace suite {

inline constexpr char XLS_ERR_NO_SUCH_WIPE_LEVEL[] = "There is no wipe level %d.";
inline constexpr char XLS_TXT_SCHREDDERLEVEL0[] = "Level 0: delete only. The data can be recovered.";
inline constexpr char XLS_TXT_SCHREDDERLEVEL1[] = "Level 1: overwrite once with random data.";
inline constexpr char XLS_TXT_SCHREDDERLEVEL2[] = "Level 2: overwrite twice, with zeros and with random data.";
inline constexpr char XLS_TXT_SCHREDDERLEVEL3[] = "Level 3: overwrite three times, with ones, zeros and random data.";
inline constexpr char XLS_TXT_SCHREDDERLEVEL4[] = "Level 4: overwrite five times, with four patterns and random data.";
inline constexpr char XLS_TXT_SCHREDDERLEVEL5[] = "Level 5: overwrite seven times, with six patterns and random data.";

// The result is never null, but a number outside 0 to 5 reads like a plain delete. A caller that
// must refuse such a level has to check it first.
constexpr const char* WipeLevelText(int level)
{
    // The position is the level, so the order matters.
    constexpr const char* texts[] = {XLS_TXT_SCHREDDERLEVEL0, XLS_TXT_SCHREDDERLEVEL1, XLS_TXT_SCHREDDERLEVEL2,
                                     XLS_TXT_SCHREDDERLEVEL3, XLS_TXT_SCHREDDERLEVEL4, XLS_TXT_SCHREDDERLEVEL5};
    // With six texts, 5 picks the last one, while 6 and -1 both fall back to index 0.
    return texts[level >= 0 && level < std::ssize(texts) ? level : 0];
}

} // namespace suite
