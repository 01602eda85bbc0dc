/*
 * Checks how fast three windows start. Used homes come first, because ReportStart sets QEXP_HOME
 * for fresh ones and it stays set.
 */
#include "startup.h"

int main()
{
    bool met = true;
    for (const bench::Home home : {bench::Home::Used, bench::Home::Fresh})
        for (const char* window : {"settings", "shredder", "certificates"})
            met &= bench::ReportStart({window}, 3, 80, home);
    return met ? 0 : 1;
}
