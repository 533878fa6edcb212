#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/gles/DriverThreadEntriesGLES.h"

namespace {

// The ES 3 entries that wait for the driver, and those that queue lengthy work for it (DriverThreadEntriesGLES.h).
#define MORVA_GLES3_WAITING_ENTRIES(X) \
    X(glClientWaitSync)                \
    X(glFenceSync)                     \
    X(glGenTransformFeedbacks)         \
    X(glGenVertexArrays)               \
    X(glGetUniformBlockIndex)          \
    X(glMapBufferRange)                \
    X(glUnmapBuffer)
#define MORVA_GLES3_LENGTHY_ENTRIES(X)  \
    X(glBlitFramebuffer)                \
    X(glCompressedTexImage3D)           \
    X(glCompressedTexSubImage2D)        \
    X(glRenderbufferStorageMultisample) \
    X(glTexImage3D)
MORVA_GLES3_WAITING_ENTRIES(MORVA_GLES_DRIVER_ENTRY_STORE)
MORVA_GLES3_LENGTHY_ENTRIES(MORVA_GLES_DRIVER_ENTRY_STORE)

void PlaceDriverThreadEntries3() {
    if (!ios::GLCallsGoThroughDriverThread()) return;
#define MORVA_GLES3_WAITING_IN_GL(name) MORVA_GLES_WAITING_ENTRY(gGL3, name)
#define MORVA_GLES3_LENGTHY_IN_GL(name) MORVA_GLES_LENGTHY_ENTRY(gGL3, name)
    MORVA_GLES3_WAITING_ENTRIES(MORVA_GLES3_WAITING_IN_GL)
    MORVA_GLES3_LENGTHY_ENTRIES(MORVA_GLES3_LENGTHY_IN_GL)
#undef MORVA_GLES3_WAITING_IN_GL
#undef MORVA_GLES3_LENGTHY_IN_GL
}

}  // namespace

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
    if (ok) PlaceDriverThreadEntries3();
    return ok;
}
