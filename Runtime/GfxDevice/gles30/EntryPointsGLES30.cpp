/*
 * Resolves the OpenGL ES 3.0 entry points by name into gGL3, once the shared table has loaded. If
 * every lookup succeeds and GL calls go through a driver thread, the waiting and lengthy entries
 * in the table are then passed through the driver-entry macro, so that step works on pointers
 * already filled in.
 */
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/gles/DriverThreadEntriesGLES.h"

namespace {

MORVA_GLES3_WAITING_ENTRY_POINTS(MORVA_GLES_DRIVER_ENTRY_STORE)
MORVA_GLES3_LENGTHY_ENTRY_POINTS(MORVA_GLES_DRIVER_ENTRY_STORE)

void PlaceDriverThreadEntries3() {
    if (!ios::GLCallsGoThroughDriverThread()) return;
#define MORVA_GLES3_WAITING_IN_GL(name) MORVA_GLES_DRIVER_ENTRY(gGL3, name, Waiting)
#define MORVA_GLES3_LENGTHY_IN_GL(name) MORVA_GLES_DRIVER_ENTRY(gGL3, name, Lengthy)
    MORVA_GLES3_WAITING_ENTRY_POINTS(MORVA_GLES3_WAITING_IN_GL)
    MORVA_GLES3_LENGTHY_ENTRY_POINTS(MORVA_GLES3_LENGTHY_IN_GL)
#undef MORVA_GLES3_WAITING_IN_GL
#undef MORVA_GLES3_LENGTHY_IN_GL
}

}  // namespace

GlesEntryPointsES3 gGL3;

bool LoadGles3EntryPoints() {
    if (!LoadGlesEntryPoints()) return false;
    bool ok = true;
// The lookups go on after a miss, but ok lets only the first missing name be logged.
#define MORVA_GLES3_LOAD_ENTRY(name)                                                  \
    gGL3.name = reinterpret_cast<decltype(gGL3.name)>(LookupGLESFunction(#name));     \
    if (gGL3.name == nullptr && ok) {                                                 \
        ReportLogFormat(kLogModeError, "OpenGL ES entry point %s is missing", #name); \
        ok = false;                                                                   \
    }
    MORVA_GLES3_ENTRY_POINTS(MORVA_GLES3_LOAD_ENTRY)
#undef MORVA_GLES3_LOAD_ENTRY
    if (ok) PlaceDriverThreadEntries3();
    return ok;
}
