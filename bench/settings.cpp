#include "startup.h"

int main()
{
    bool met = true;
    for (const char* window : {"settings", "shredder", "certificates"})
        met &= bench::ReportStart({window}, 3, 80);
    return met ? 0 : 1;
}
