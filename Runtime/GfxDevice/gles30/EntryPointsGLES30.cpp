#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"

#include "Runtime/Core/Utilities/LogReporter.h"

GlesEntryPointsES3 gGL3;

bool LoadGles3EntryPoints() {
    if (!LoadGlesEntryPoints()) return false;
    bool ok = true;
#define MORVA_GLES3_LOAD_ENTRY(name)                                                  \
    gGL3.name = reinterpret_cast<decltype(gGL3.name)>(LookupGLESFunction(#name));     \
    if (gGL3.name == nullptr && ok) {                                                 \
        ReportLogFormat(kLogModeError, "OpenGL ES entry point %s is missing", #name); \
        ok = false;                                                                   \
    }
    MORVA_GLES3_ENTRY_POINTS(MORVA_GLES3_LOAD_ENTRY)
#undef MORVA_GLES3_LOAD_ENTRY
    return ok;
}
