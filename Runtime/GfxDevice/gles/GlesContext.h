#pragma once
// Services both OpenGL ES levels share: the table of optional entry points, the capability strings
// and limits, the vendor flags, the per-device state record the shared code reaches through one
// process-wide pointer, and its program and texture-unit caches. GL thread only, except the lookup.

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/gles/GlesEntryPoints.h"
#include "Runtime/GfxDevice/gles/UniformBufferSet.h"

struct GraphicsCaps;
class GfxDevice;

// Optional entry points resolved at run time; null when absent. Entries 1, 2 and 19-23 are filled by
// InitCommonGLESExtensions, the others by each level's device set-up; the last four are the
// framebuffer entries the surfaces use.
struct GlesExtensionFunctions {
    PFNGLPUSHGROUPMARKEREXTPROC pushGroupMarker = nullptr;
    PFNGLPOPGROUPMARKEREXTPROC popGroupMarker = nullptr;
    PFNGLGENQUERIESEXTPROC genQueries = nullptr;
    PFNGLDELETEQUERIESEXTPROC deleteQueries = nullptr;
    PFNGLBEGINQUERYEXTPROC beginQuery = nullptr;
    PFNGLENDQUERYEXTPROC endQuery = nullptr;
    PFNGLGETQUERYOBJECTUIVEXTPROC getQueryObjectuiv = nullptr;
    PFNGLGETPROGRAMBINARYOESPROC getProgramBinary = nullptr;
    PFNGLPROGRAMBINARYOESPROC programBinary = nullptr;
    PFNGLGETACTIVEUNIFORMBLOCKIVPROC getActiveUniformBlockiv = nullptr;
    PFNGLGETACTIVEUNIFORMBLOCKNAMEPROC getActiveUniformBlockName = nullptr;
    PFNGLUNIFORMBLOCKBINDINGPROC uniformBlockBinding = nullptr;
    PFNGLGETACTIVEUNIFORMSIVPROC getActiveUniformsiv = nullptr;
    PFNGLBINDBUFFERBASEPROC bindBufferBase = nullptr;
    PFNGLMAPBUFFERRANGEEXTPROC mapBufferRange = nullptr;
    PFNGLUNMAPBUFFEROESPROC unmapBuffer = nullptr;
    PFNGLFLUSHMAPPEDBUFFERRANGEEXTPROC flushMappedBufferRange = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC renderbufferStorageMultisample = nullptr;
    PFNGLALPHAFUNCQCOMPROC alphaFuncQCOM = nullptr;
    PFNGLDEBUGMESSAGECONTROLKHRPROC debugMessageControl = nullptr;
    PFNGLDEBUGMESSAGECALLBACKKHRPROC debugMessageCallback = nullptr;
    PFNGLQUERYCOUNTEREXTPROC queryCounter = nullptr;
    PFNGLGETQUERYOBJECTUI64VEXTPROC getQueryObjectui64v = nullptr;
    // Framebuffer extensions of the surfaces.
    PFNGLDISCARDFRAMEBUFFEREXTPROC discardFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC framebufferTexture2DMultisample = nullptr;
    PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC resolveMultisampleFramebuffer = nullptr;
    PFNGLDRAWBUFFERSNVPROC drawBuffers = nullptr;
};

// The level tables and the active one, which every GLES Part calls optional functions through.
extern GlesExtensionFunctions gGlesExtensionsES2;
extern GlesExtensionFunctions gGlesExtensionsES3;
extern GlesExtensionFunctions* gGlesExtensions;

// Texgen modes of a unit.
enum GlesTexGen {
    kGlesTexGenNone = 0,
    kGlesTexGenSphereMap = 1,
    kGlesTexGenObject = 2,
    kGlesTexGenEyeLinear = 3,
    kGlesTexGenCubeReflect = 4,
    kGlesTexGenCubeNormal = 5,
};

struct TextureUnitRecordGLES {
    float matrix[16];
    float envColor[4];
    float lodBias;
    int32_t boundTexture;
    uint32_t colorCombiner;
    uint32_t alphaCombiner;
    int32_t dimension;  // 0 none, 2 2D, 4 cube
    int32_t texGen;
    uint8_t identityMatrix;
    uint8_t projected;
    uint8_t usesPosition;
    uint8_t usesNormal;
};

// The per-device GLES state the shared code reads and writes. Each level's device owns one (its
// own fields follow in the device's record); gGlesState names the active one.
struct GlesDeviceState {
    GlesDeviceState();
    GfxDevice* device = nullptr;  // the real device the shared code calls back (textures, clears)
    GLuint currentProgram = 0;
    int32_t ffPrimitiveType = 0;  // 0 triangles, 1 strip, 2 quads, 3 lines, 4 line strip, 5 points
    TextureUnitRecordGLES textures[8];
    // Fixed-function sources of the program key.
    bool lighting = false;
    bool separateSpecular = false;
    int32_t colorMaterial = 0;  // 0 none, 1 emission, 2 ambient and diffuse
    bool vertexColorPresent = true;
    int32_t lightCount = 0;
    int32_t lightTypes[8] = {};
    int32_t ffTextureUnitCount = 0;
    int32_t alphaFunc = -1;  // compare function, -1 none
    GfxFogParams fog;        // fog mode first (-1 counts as none)
    UniformBufferSet uniformBuffers;
};
extern GlesDeviceState* gGlesState;

// Fills entries 1, 2 and 19-23 (markers, QCOM alpha test, query counter, 64-bit query object,
// debug control and callback).
void InitCommonGLESExtensions(GlesExtensionFunctions& table);
// Strings, limits, vendor and debug flags from the current context into caps; prints them; and
// makes caps the record the program code reads.
void InitGLESCapsFromContext(GraphicsCaps& caps);
// Whether the caps' start-up lines list the context's extensions after its renderer, vendor and version (on by
// default; a player asked for a quiet log lists them only when asked to be verbose).
void SetGLESExtensionListPrinted(bool printed);
// The caps the GLES code reads (set by InitGLESCapsFromContext; the global caps until then).
GraphicsCaps& GetGLESCaps();

// The text after the third blank of "OpenGL ES <digit>... <driver>"; "n/a" otherwise.
std::string ParseGLESDriverVersion(const char* version);
// Physical memory in MB rounded up to a power of two, a quarter of it (1000 MB gives 256).
float EstimateGLESVideoMemoryMB(int physicalMemoryMB);

void ActivateProgramGLES(GlesDeviceState& state, GLuint program);
void SetFFPrimitiveTypeGLES(GlesDeviceState& state, int type);
void ResetTextureUnitRecordGLES(TextureUnitRecordGLES& unit);
void SetTextureUnitTexGenGLES(TextureUnitRecordGLES& unit, int mode);
