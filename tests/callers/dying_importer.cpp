// dying_importer FILE N: imports a settings file, and is killed when it changes the Nth row of the registry.
// With an N of 0 it is killed right after its first commit.

#include "controller/gui_prop.h"

#include <csignal>
#include <sqlite3.h>

namespace {

sqlite3* g_registry = nullptr;
int g_changesLeft = 0;

int NoteConnection(sqlite3* connection, char**, const sqlite3_api_routines*)
{
    g_registry = connection;
    return SQLITE_OK;
}

void OnChange(void*, int, const char*, const char*, sqlite3_int64)
{
    if (--g_changesLeft == 0)
        std::raise(SIGKILL);
}

int OnCommitted(void*, sqlite3*, const char*, int)
{
    return std::raise(SIGKILL);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(NoteConnection));
    TLSOwner owner;
    owner.bSilent = true;
    QEXPGUI::TGUIProp controller(&owner);
    suite::TKorvexReg::ZEZGetWindowsRect(&owner, ""); // Opens the registry.

    g_changesLeft = std::stoi(argv[2]);
    if (g_changesLeft == 0)
        sqlite3_wal_hook(g_registry, OnCommitted, nullptr);
    else
        sqlite3_update_hook(g_registry, OnChange, nullptr);
    return controller.DoImportSettingsXML(argv[1]) ? 0 : 1;
}
