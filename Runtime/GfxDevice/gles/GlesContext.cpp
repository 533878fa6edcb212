/*
 * Fills the process-wide tables the GLES code works through: core entry points, optional entry
 * points and the capability record of the current context. LoadGlesEntryPoints has to succeed
 * first, since the capability queries call GL through gGL, and gGlesExtensions has to point at a
 * filled table before InitGLESCapsFromContext derives feature flags from its pointers. From then
 * on GetGLESCaps answers with that record. The remaining functions keep a device state's program
 * and texture-unit records in step with what was set.
 */
#include "Runtime/GfxDevice/gles/GlesContext.h"

#include <EGL/egl.h>
#include <dlfcn.h>

#include <cstring>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/DriverWarmUp.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/DriverThreadEntriesGLES.h"
#include "platform/ios/DeviceInfo.h"

GlesEntryPoints gGL;
GlesExtensionFunctions gGlesExtensionsES2;
GlesExtensionFunctions gGlesExtensionsES3;
// Null at start, so InitGLESCapsFromContext tests it before reading an entry.
GlesExtensionFunctions* gGlesExtensions = nullptr;
GlesDeviceState* gGlesState = nullptr;

namespace {
bool s_ExtensionListPrinted = true;
GLESFunctionLookup s_GlesLookupOverride = nullptr;
// Points at the caller's record without owning it: the caps given to InitGLESCapsFromContext must
// outlive every later GetGLESCaps call.
GraphicsCaps* s_GlesCaps = nullptr;

// Asks the process first and EGL second, so a linked core function is found even where
// eglGetProcAddress answers only for extensions. Null when neither knows the name.
void* LookupRealGLESFunction(const char* name) {
    // The process's own namespace holds the core names of the libraries it links.
    static void* const self = dlopen(nullptr, RTLD_LAZY | RTLD_LOCAL);
    void* found = self != nullptr ? dlsym(self, name) : nullptr;
    if (found == nullptr) found = reinterpret_cast<void*>(eglGetProcAddress(name));
    return found;
}

template <class T>
void LookupGlesInto(T& out, const char* name) {
    // An absent function stores null over whatever the entry held, so filling a table again leaves
    // no pointer from an earlier lookup.
    out = reinterpret_cast<T>(LookupGLESFunction(name));
}

const char* GlesStringOrUnknown(GLenum name) {
    const GLubyte* text = gGL.glGetString != nullptr ? gGL.glGetString(name) : nullptr;
    return text != nullptr ? reinterpret_cast<const char*>(text) : "<unknown>";
}

MORVA_GLES_WAITING_ENTRY_POINTS(MORVA_GLES_DRIVER_ENTRY_STORE)
MORVA_GLES_LENGTHY_ENTRY_POINTS(MORVA_GLES_DRIVER_ENTRY_STORE)

void PlaceDriverThreadEntries() {
    // Without a driver thread gGL keeps the driver's own pointers. The table must already be full
    // here, as these entries stand in front of the ones just resolved.
    if (!ios::GLCallsGoThroughDriverThread()) return;
#define MORVA_GLES_WAITING_IN_GL(name) MORVA_GLES_DRIVER_ENTRY(gGL, name, Waiting)
#define MORVA_GLES_LENGTHY_IN_GL(name) MORVA_GLES_DRIVER_ENTRY(gGL, name, Lengthy)
    MORVA_GLES_WAITING_ENTRY_POINTS(MORVA_GLES_WAITING_IN_GL)
    MORVA_GLES_LENGTHY_ENTRY_POINTS(MORVA_GLES_LENGTHY_IN_GL)
#undef MORVA_GLES_WAITING_IN_GL
#undef MORVA_GLES_LENGTHY_IN_GL
}

GLint GlesInteger(GLenum name) {
    // A query the context rejects leaves the variable untouched, so an unknown limit reads as
    // zero.
    GLint value = 0;
    gGL.glGetIntegerv(name, &value);
    return value;
}
}  // namespace

void* LookupGLESFunction(const char* name) {
    if (name == nullptr) return nullptr;
    return s_GlesLookupOverride != nullptr ? s_GlesLookupOverride(name) : LookupRealGLESFunction(name);
}

void SetGLESFunctionLookup(GLESFunctionLookup lookup) { s_GlesLookupOverride = lookup; }

bool LoadGlesEntryPoints() {
    bool ok = true;
// Uses the real lookup, so a replacement set by SetGLESFunctionLookup does not reach the core
// table. The first missing name clears ok, which silences further messages while the remaining
// entries are still resolved.
#define MORVA_GLES_LOAD_ENTRY(name)                                                   \
    gGL.name = reinterpret_cast<decltype(gGL.name)>(LookupRealGLESFunction(#name));   \
    if (gGL.name == nullptr && ok) {                                                  \
        ReportLogFormat(kLogModeError, "OpenGL ES entry point %s is missing", #name); \
        ok = false;                                                                   \
    }
    MORVA_GLES_ENTRY_POINTS(MORVA_GLES_LOAD_ENTRY)
#undef MORVA_GLES_LOAD_ENTRY
    if (ok) PlaceDriverThreadEntries();
    return ok;
}

void SetGLESExtensionListPrinted(bool printed) { s_ExtensionListPrinted = printed; }

void InitCommonGLESExtensions(GlesExtensionFunctions& table) {
    LookupGlesInto(table.pushGroupMarker, "glPushGroupMarkerEXT");
    LookupGlesInto(table.popGroupMarker, "glPopGroupMarkerEXT");
    LookupGlesInto(table.alphaFuncQCOM, "glAlphaFuncQCOM");
    LookupGlesInto(table.queryCounter, "glQueryCounterEXT");
    if (table.queryCounter == nullptr) LookupGlesInto(table.queryCounter, "glQueryCounterNV");
    LookupGlesInto(table.getQueryObjectui64v, "glGetQueryObjectui64vEXT");
    if (table.getQueryObjectui64v == nullptr) LookupGlesInto(table.getQueryObjectui64v, "glGetQueryObjectui64vNV");
    LookupGlesInto(table.debugMessageControl, "glDebugMessageControlKHR");
    LookupGlesInto(table.debugMessageCallback, "glDebugMessageCallbackKHR");
    // The unsuffixed names are tried only when both KHR ones are missing, so control and callback
    // come from the same family.
    if (table.debugMessageControl == nullptr && table.debugMessageCallback == nullptr) {
        LookupGlesInto(table.debugMessageControl, "glDebugMessageControl");
        LookupGlesInto(table.debugMessageCallback, "glDebugMessageCallback");
    }
}

std::string ParseGLESDriverVersion(const char* version) {
    if (version == nullptr) return "n/a";
    const char* at = version;
    // Skips blanks, then runs to the next blank; false means the text has ended. After three
    // tokens the position stands before the driver's part: "OpenGL ES 3.0 build 7" gives "build
    // 7", while "OpenGL ES 3.0" gives "n/a".
    auto nextToken = [&at](const char** start) {
        while (*at == ' ') ++at;
        *start = at;
        while (*at != '\0' && *at != ' ') ++at;
        return at > *start;
    };
    const char* token = nullptr;
    if (!nextToken(&token) || std::strncmp(token, "OpenGL", 6) != 0) return "n/a";
    if (!nextToken(&token) || std::strncmp(token, "ES", 2) != 0) return "n/a";
    if (!nextToken(&token) || token[0] < '0' || token[0] > '9') return "n/a";
    while (*at == ' ') ++at;
    if (*at == '\0') return "n/a";
    return std::string(at);
}

float EstimateGLESVideoMemoryMB(int physicalMemoryMB) {
    if (physicalMemoryMB <= 1) return 0.0f;
    // Subtracting one first keeps an exact power of two as it is: 1024 becomes 1023, which has 22
    // leading zeros and rounds to 1024, giving 256; 1025 rounds to 2048, giving 512. The early
    // return keeps zero out of __builtin_clz, which is undefined for it.
    uint32_t m = uint32_t(physicalMemoryMB) - 1;
    uint32_t rounded = 1u << (32 - __builtin_clz(m));
    return float(rounded >> 2);
}

GraphicsCaps& GetGLESCaps() { return s_GlesCaps != nullptr ? *s_GlesCaps : GetGraphicsCaps(); }

void InitGLESCapsFromContext(GraphicsCaps& caps) {
    caps.reservedWord = 0;
    caps.rendererString = GlesStringOrUnknown(GL_RENDERER);
    caps.vendorString = GlesStringOrUnknown(GL_VENDOR);
    caps.versionString = GlesStringOrUnknown(GL_VERSION);
    caps.driverVersionString = ParseGLESDriverVersion(caps.versionString.c_str());
    caps.fixedVersionString = caps.versionString;
    caps.videoMemoryMB = EstimateGLESVideoMemoryMB(ios::PhysicalMemoryMB());
    caps.gles.maxAttributes = GlesInteger(GL_MAX_VERTEX_ATTRIBS);
    caps.gles.maxVaryings = GlesInteger(GL_MAX_VARYING_VECTORS);
    caps.gles.maxVertexTextures = GlesInteger(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS);
    // A query set beforehand wins over this default; hasMultisample must likewise be settled
    // before the call.
    if (caps.gles.maxSamplesQuery == 0) caps.gles.maxSamplesQuery = GL_MAX_SAMPLES;  // 0x8D57
    if (caps.hasMultisample) caps.gles.maxSamples = GlesInteger(caps.gles.maxSamplesQuery);
    const std::string& renderer = caps.rendererString;
    caps.isPowerVR = renderer.find("PowerVR") != std::string::npos;
    caps.isMali = renderer.find("Mali") != std::string::npos;
    caps.isAdreno = renderer.find("Adreno") != std::string::npos;
    caps.isTegra = renderer.find("Tegra") != std::string::npos;
    caps.isIntel = renderer.find("Intel") != std::string::npos;
    // The platform's GPUs are all of one family; its flag stands whatever the renderer says.
    caps.isPowerVR = true;
    caps.clearRenderTargetsOnFirstUse = true;
    const GlesExtensionFunctions* ext = gGlesExtensions;
    // Both the listed extension and the pointers are required, as a lookup may return a pointer
    // for a function the context does not support.
    caps.hasDebugMarkers = QueryGLExtension("GL_EXT_debug_marker") && ext != nullptr &&
                           ext->pushGroupMarker != nullptr && ext->popGroupMarker != nullptr;
    caps.gles.hasAlphaTestQCOM =
        QueryGLExtension("GL_QCOM_alpha_test") && ext != nullptr && ext->alphaFuncQCOM != nullptr;
    caps.hasDebugOutput = QueryGLExtension("GL_KHR_debug") && ext != nullptr && ext->debugMessageControl != nullptr &&
                          ext->debugMessageCallback != nullptr;
    caps.gles.mapBuffersOnUpdate = false;
    caps.gles.orphanBufferOnUpdate = false;

    PrintToConsole("Renderer: %s\n", caps.rendererString.c_str());
    PrintToConsole("Vendor:   %s\n", caps.vendorString.c_str());
    PrintToConsole("Version:  %s\n", caps.versionString.c_str());
    const GLubyte* extensions = gGL.glGetString(GL_EXTENSIONS);
    if (extensions == nullptr)
        PrintToConsole("glGetString(GL_EXTENSIONS) - failure\n");
    else if (s_ExtensionListPrinted)
        PrintLongTextByLines(reinterpret_cast<const char*>(extensions));
    s_GlesCaps = &caps;
}

GlesDeviceState::GlesDeviceState() {
    // The unit record has no initialisers of its own, so its fields are undefined until this
    // reset.
    for (TextureUnitRecordGLES& unit : textures) ResetTextureUnitRecordGLES(unit);
}

void ActivateProgramGLES(GlesDeviceState& state, GLuint program) {
    // Even when it is current already: its uniforms are written next, which a warm-up draw must not be reading.
    DriverWarmUpWillUseProgram(program);
    // Holds only while currentProgram follows each glUseProgram; code that deletes the current
    // program must clear the field, or a new program given the same name would be skipped here.
    if (state.currentProgram == program) return;
    gGL.glUseProgram(program);
    state.currentProgram = program;
}

void SetFFPrimitiveTypeGLES(GlesDeviceState& state, int type) { state.ffPrimitiveType = type; }

void ResetTextureUnitRecordGLES(TextureUnitRecordGLES& unit) {
    // Elements 0, 5, 10 and 15 are the diagonal, so the matrix agrees with the identityMatrix flag
    // set below.
    for (int i = 0; i < 16; ++i) unit.matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    for (float& c : unit.envColor) c = -1.0f;
    unit.lodBias = 1000000.0f;
    unit.boundTexture = -1;
    unit.colorCombiner = 0xFFFFFFFFu;
    unit.alphaCombiner = 0xFFFFFFFFu;
    unit.dimension = 0;
    unit.texGen = -1;
    unit.identityMatrix = 1;
    unit.projected = 0;
    unit.usesPosition = 0;
    unit.usesNormal = 0;
}

void SetTextureUnitTexGenGLES(TextureUnitRecordGLES& unit, int mode) {
    unit.texGen = mode;
    // Both flags follow from the mode and must not be set apart from it: object and eye-linear
    // read the position, sphere map and the two cube modes the normal, and any other value clears
    // both.
    unit.usesPosition = (mode == kGlesTexGenObject || mode == kGlesTexGenEyeLinear) ? 1 : 0;
    unit.usesNormal =
        (mode == kGlesTexGenSphereMap || mode == kGlesTexGenCubeReflect || mode == kGlesTexGenCubeNormal) ? 1 : 0;
}
