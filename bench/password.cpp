/*
 * Checks that `qexp password` starts within 1.5 times a bare Qt dialog's time and within 50 MB.
 */
#include "startup.h"

int main()
{
    return bench::ReportStart({"password"}, 1.5, 50) ? 0 : 1;
}
