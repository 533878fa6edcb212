/*
 * Fills GraphicsCaps and the ES 2 specific caps from the current GL context, and resolves the
 * extension entry points that go with them. InitGLES2Caps drives the work: it loads the function
 * table, adds the multisample entries, runs the shared context query, then derives each group of
 * flags from extension strings, integer limits and render probes. Later steps read results of
 * earlier ones, so their order matters. The function table is published through gGlesExtensions,
 * while the device caps and the buffer mapping entry stay in file statics behind getters.
 */
#include "Runtime/GfxDevice/gles20/CapsGLES20.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles/ProgramBinaryCache.h"
#include "platform/ios/DeviceInfo.h"

namespace {

// Reset and refilled by InitGLES2Caps; callers of GetGLES2DeviceCaps() get a reference to this one
// object, so they see the new values after another init.
GLES2DeviceCaps s_GLES2DeviceCaps;
PFNGLMAPBUFFEROESPROC s_GLES2MapBuffer = nullptr;

bool CapsES2Has(const char* name) { return QueryGLExtension(name); }

// Tries the plain name, then the suffixed ones in order, and stops at the first hit:
// "glGenQueries", "glGenQueriesKHR", "glGenQueriesOES" and so on. If no lookup succeeds, entry
// ends up null, which the capability checks rely on.
template <typename T>
void CapsES2Resolve(T& entry, const char* base, bool withSuffixes) {
    entry = reinterpret_cast<T>(LookupGLESFunction(base));
    if (entry != nullptr || !withSuffixes) return;
    for (const char* suffix : {"KHR", "OES", "EXT", "NV"}) {
        std::string name = std::string(base) + suffix;
        entry = reinterpret_cast<T>(LookupGLESFunction(name.c_str()));
        if (entry != nullptr) return;
    }
}

template <typename T>
T CapsES2Lookup(const char* name) {
    return reinterpret_cast<T>(LookupGLESFunction(name));
}

// glGetIntegerv leaves its output untouched when it rejects the name, so value starts as the
// fallback and survives an unsupported query.
int CapsES2Integer(GLenum pname, int fallback) {
    GLint value = fallback;
    gGL.glGetIntegerv(pname, &value);
    return value;
}

int CapsES2Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

GLES2DeviceCaps& GetGLES2DeviceCaps() { return s_GLES2DeviceCaps; }
void* GetGLES2MapBufferEntry() { return reinterpret_cast<void*>(s_GLES2MapBuffer); }

// Must run before LookupMultisampleFunctionsGLES, since it clears the whole table, including the
// multisample entries that function fills in.
void LookupGLES2ExtensionFunctions(GlesExtensionFunctions& table) {
    // Drops entries from an earlier context, so a function this driver lacks cannot keep an old
    // pointer.
    table = GlesExtensionFunctions();
    InitCommonGLESExtensions(table);
    CapsES2Resolve(table.genQueries, "glGenQueries", true);
    CapsES2Resolve(table.deleteQueries, "glDeleteQueries", true);
    CapsES2Resolve(table.beginQuery, "glBeginQuery", true);
    CapsES2Resolve(table.endQuery, "glEndQuery", true);
    CapsES2Resolve(table.getQueryObjectuiv, "glGetQueryObjectuiv", true);
    CapsES2Resolve(table.getProgramBinary, "glGetProgramBinaryOES", false);
    CapsES2Resolve(table.programBinary, "glProgramBinaryOES", false);
    // The uniform block entries are held at null, in step with hasUniformBuffers being false for
    // ES 2.
    table.getActiveUniformBlockiv = nullptr;
    table.getActiveUniformBlockName = nullptr;
    table.uniformBlockBinding = nullptr;
    table.getActiveUniformsiv = nullptr;
    table.bindBufferBase = nullptr;
    CapsES2Resolve(table.mapBufferRange, "glMapBufferRange", true);
    CapsES2Resolve(table.flushMappedBufferRange, "glFlushMappedBufferRange", true);
    CapsES2Resolve(table.unmapBuffer, "glUnmapBuffer", true);
    // Publishes the table by address, so the caller must keep it alive. Entries written after this
    // point are still seen through the pointer.
    gGlesExtensions = &table;
    CapsES2Resolve(table.discardFramebuffer, "glDiscardFramebufferEXT", true);
    // Kept outside the table, so other code reaches this entry through GetGLES2MapBufferEntry().
    CapsES2Resolve(s_GLES2MapBuffer, "glMapBufferOES", true);
    table.renderbufferStorageMultisample = nullptr;
    table.resolveMultisampleFramebuffer = nullptr;
    table.framebufferTexture2DMultisample = nullptr;
    CapsES2Resolve(table.drawBuffers, "glDrawBuffersNV", true);
}

// Claims a multisample group only if its extension is listed and both of its functions resolve, so
// a set flag always has its entries. Both groups share the renderbufferStorageMultisample slot; if
// both succeed, the render-to-texture group, handled second, decides that slot and the sample
// query. *maxSamplesQuery is not written when neither succeeds, so the caller must initialise it.
void LookupMultisampleFunctionsGLES(GlesExtensionFunctions& table, bool* hasAppleMSAA, bool* hasMSAARenderToTexture,
                                    uint32_t* maxSamplesQuery) {
    *hasAppleMSAA = false;
    *hasMSAARenderToTexture = false;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC appleStorage = nullptr;
    if (CapsES2Has("GL_APPLE_framebuffer_multisample")) {
        appleStorage =
            CapsES2Lookup<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC>("glRenderbufferStorageMultisampleAPPLE");
        auto resolve =
            CapsES2Lookup<PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC>("glResolveMultisampleFramebufferAPPLE");
        if (appleStorage != nullptr && resolve != nullptr) {
            table.renderbufferStorageMultisample = appleStorage;
            table.resolveMultisampleFramebuffer = resolve;
            *hasAppleMSAA = true;
            *maxSamplesQuery = 0x8D57;
        } else {
            // Cleared because the render-to-texture failure path below writes this variable back
            // to the table. With storage found but resolve missing, a kept pointer would reappear
            // there without its partner.
            appleStorage = nullptr;
            table.renderbufferStorageMultisample = nullptr;
            table.resolveMultisampleFramebuffer = nullptr;
        }
    }
    bool img = CapsES2Has("GL_IMG_multisampled_render_to_texture");
    bool ext = CapsES2Has("GL_EXT_multisampled_render_to_texture");
    // When both extensions are listed, the IMG names and query are used; the functions of one
    // group are not mixed with those of the other.
    if (img || ext) {
        auto storage = CapsES2Lookup<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC>(
            img ? "glRenderbufferStorageMultisampleIMG" : "glRenderbufferStorageMultisampleEXT");
        auto attach = CapsES2Lookup<PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC>(
            img ? "glFramebufferTexture2DMultisampleIMG" : "glFramebufferTexture2DMultisampleEXT");
        if (storage != nullptr && attach != nullptr) {
            table.renderbufferStorageMultisample = storage;
            table.framebufferTexture2DMultisample = attach;
            *hasMSAARenderToTexture = true;
            *maxSamplesQuery = img ? 0x9135 : 0x8D57;
        } else {
            // The APPLE storage function stays when that group was claimed, so its flag never
            // stands beside a null entry.
            table.renderbufferStorageMultisample = appleStorage;
            table.framebufferTexture2DMultisample = nullptr;
        }
    }
}

// Compares numerically, part by part, and returns -1, 0 or 1: "4.10" is newer than "4.3" because
// 10 > 3. Missing parts count as 0, so "5" equals "5.0", and a null string acts like an empty one.
// Comparison ends at a part that does not start with a digit, so "5.0b1" equals "5.0".
int CompareDottedVersions(const char* a, const char* b) {
    const char* pa = a != nullptr ? a : "";
    const char* pb = b != nullptr ? b : "";
    while (*pa != '\0' || *pb != '\0') {
        char* endA = nullptr;
        char* endB = nullptr;
        long na = std::strtol(pa, &endA, 10);
        long nb = std::strtol(pb, &endB, 10);
        if (na != nb) return na < nb ? -1 : 1;
        // strtol leaves the end pointer at the start when it finds no digits. Jumping to the end
        // of the string then guarantees progress; otherwise the loop could repeat on the same
        // character.
        pa = endA == pa ? pa + std::strlen(pa) : endA;
        pb = endB == pb ? pb + std::strlen(pb) : endB;
        if (*pa == '.') ++pa;
        if (*pb == '.') ++pb;
        if ((*pa != '\0' && (*pa < '0' || *pa > '9')) || (*pb != '\0' && (*pb < '0' || *pb > '9'))) break;
    }
    return 0;
}

// The range includes 4.3 and excludes 5.0: "4.3.5" matches, "5.0" does not. A null version
// compares below 4.3 and gives false.
bool IsColorMaskBuggyWithMSAA(int deviceGeneration, const char* systemVersion) {
    return deviceGeneration == kDeviceGenerationIPad2 && CompareDottedVersions(systemVersion, "4.3") >= 0 &&
           CompareDottedVersions(systemVersion, "5.0") < 0;
}

// Saves the current framebuffer and renderbuffer bindings, then leaves its own framebuffer bound
// for the object's lifetime. One 8x8 depth buffer serves every probe, so the color texture must be
// 8x8 too.
RenderFormatProbeGLES2::RenderFormatProbeGLES2() {
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_SavedFramebuffer);
    gGL.glGetIntegerv(GL_RENDERBUFFER_BINDING, &m_SavedRenderbuffer);
    gGL.glGenFramebuffers(1, &m_Framebuffer);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    gGL.glGenRenderbuffers(1, &m_Renderbuffer);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
    gGL.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
    gGL.glGenTextures(1, &m_Texture);
}

// Respecifies the one shared texture in the requested format and asks the driver whether color
// plus depth make a complete framebuffer. It attaches to whatever framebuffer is bound, so the
// constructor's binding must still be in place. On return, texture 0 is bound to GL_TEXTURE_2D on
// the active unit.
bool RenderFormatProbeGLES2::CanRenderToFormat(uint32_t internalFormat, uint32_t format, uint32_t type) {
    gGL.glBindTexture(GL_TEXTURE_2D, m_Texture);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gGL.glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), 8, 8, 0, format, type, nullptr);
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Texture, 0);
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_Renderbuffer);
    bool complete = gGL.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gGL.glBindTexture(GL_TEXTURE_2D, 0);
    return complete;
}

// Detaching acts on the bound framebuffer, so it has to precede the restore. The saved bindings
// are put back before the deletes, because deleting a bound object would reset that binding to 0.
RenderFormatProbeGLES2::~RenderFormatProbeGLES2() {
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_SavedFramebuffer));
    gGL.glDeleteFramebuffers(1, &m_Framebuffer);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, GLuint(m_SavedRenderbuffer));
    gGL.glDeleteRenderbuffers(1, &m_Renderbuffer);
    gGL.glDeleteTextures(1, &m_Texture);
}

// Needs a current GL context. The extension table comes first, because many flags below require
// both an extension string and a resolved function.
void InitGLES2Caps(GraphicsCaps& caps) {
    GLES2DeviceCaps& es2 = s_GLES2DeviceCaps;
    es2 = GLES2DeviceCaps();
    GlesExtensionFunctions& table = gGlesExtensionsES2;
    LookupGLES2ExtensionFunctions(table);

    bool appleMSAA = false, rttMSAA = false;
    // Starts at 0, which is what reaches caps when no multisample group is available.
    uint32_t samplesQuery = 0;
    LookupMultisampleFunctionsGLES(table, &appleMSAA, &rttMSAA, &samplesQuery);
    es2.hasAppleMSAA = appleMSAA;
    es2.hasMultisampledRTTExtension = rttMSAA;
    caps.hasAppleMultisampleResolve = appleMSAA;
    caps.hasMultisampleRenderToTexture = rttMSAA;
    caps.hasMultisample = appleMSAA || rttMSAA;
    caps.gles.maxSamplesQuery = samplesQuery;

    InitGLESCapsFromContext(caps);

    // The OES half float constant differs in value from the ES 3 core one. It is set before the
    // render probes, which read it back as their pixel type.
    caps.gles.halfFloatType = GL_HALF_FLOAT_OES;
    // Cleared first, so the flag does not survive from earlier caps when the extension or either
    // function is absent.
    caps.gles.hasProgramBinary = false;
    if (CapsES2Has("GL_OES_get_program_binary") && table.getProgramBinary != nullptr && table.programBinary != nullptr)
        InitProgramBinaryCache(caps);
    caps.gles.hasUniformBuffers = false;
    caps.gles.highpDefaultPrecision = caps.isTegra || caps.isAdreno;

    es2.shaderLevel = 30;
    caps.shaderCaps = 30;
    caps.maxLights = 4;
    es2.hasAnisoFilter = CapsES2Has("GL_EXT_texture_filter_anisotropic");
    caps.maxAnisoLevel = es2.hasAnisoFilter ? CapsES2Integer(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 1) : 1;
    // Held within 1 to 32: a driver reporting 80 units gives 32. The same number is then used for
    // all three texture limits.
    int units = CapsES2Clamp(CapsES2Integer(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 32), 1, 32);
    caps.maxTexUnits = caps.maxTexImageUnits = caps.maxTexCoords = units;
    // The value already in caps serves as the fallback for these size limits, so a failed query
    // keeps it.
    caps.maxTextureSize = CapsES2Integer(GL_MAX_TEXTURE_SIZE, caps.maxTextureSize);
    caps.maxCubeMapSize = CapsES2Integer(GL_MAX_CUBE_MAP_TEXTURE_SIZE, caps.maxCubeMapSize);
    caps.maxRenderTextureSize = CapsES2Integer(GL_MAX_RENDERBUFFER_SIZE, caps.maxRenderTextureSize);
    caps.hasDrawBuffers =
        CapsES2Has("GL_NV_draw_buffers") && CapsES2Has("GL_NV_fbo_color_attachments") && table.drawBuffers != nullptr;
    // Limited to 1 to 4 targets, so a driver reporting 8 yields 4. Without draw buffers, maxMRTs
    // keeps its earlier value.
    if (caps.hasDrawBuffers) caps.maxMRTs = CapsES2Clamp(CapsES2Integer(GL_MAX_DRAW_BUFFERS_NV, 1), 1, 4);
    es2.hasMipLevelBias = CapsES2Has("GL_EXT_texture_lod_bias");
    caps.hasTextureMaxLevel = CapsES2Has("GL_APPLE_texture_max_level");
    es2.hasBlendSquare = true;
    caps.hasSeparateAlphaBlend = true;
    caps.hasBlendSub = true;
    caps.hasBlendMinMax = CapsES2Has("GL_EXT_blend_minmax");
    es2.hasAutoMipMapGeneration = true;
    caps.has3DTexture = false;
    // The conditional binds looser than ||, so either extension gives level 2 and neither gives 1.
    caps.npotTextureLevel = CapsES2Has("GL_OES_texture_npot") || CapsES2Has("GL_ARB_texture_non_power_of_two") ? 2 : 1;
    caps.npotRenderTextureLevel = caps.npotTextureLevel;
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;

    bool s3tc = CapsES2Has("GL_EXT_texture_compression_s3tc");
    caps.supportsTextureFormat[14] = CapsES2Has("GL_APPLE_texture_format_BGRA8888") ||
                                     CapsES2Has("GL_EXT_texture_format_BGRA8888") ||
                                     CapsES2Has("GL_IMG_texture_format_BGRA8888");
    // The full S3TC extension enables this format and the next two; the narrower extensions enable
    // them one at a time.
    caps.supportsTextureFormat[10] = s3tc || CapsES2Has("GL_EXT_texture_compression_dxt1");
    caps.supportsTextureFormat[11] =
        s3tc || CapsES2Has("GL_CHROMIUM_texture_compression_dxt3") || CapsES2Has("GL_ANGLE_texture_compression_dxt3");
    caps.supportsTextureFormat[12] =
        s3tc || CapsES2Has("GL_CHROMIUM_texture_compression_dxt5") || CapsES2Has("GL_ANGLE_texture_compression_dxt5");
    bool pvrtc = CapsES2Has("GL_IMG_texture_compression_pvrtc");
    for (int format = 30; format <= 33; ++format) caps.supportsTextureFormat[format] = pvrtc;
    caps.supportsTextureFormat[34] = CapsES2Has("GL_OES_compressed_ETC1_RGB8_texture");
    bool atc = CapsES2Has("GL_AMD_compressed_ATC_texture") || CapsES2Has("GL_ATI_texture_compression_atitc");
    caps.supportsTextureFormat[35] = caps.supportsTextureFormat[36] = atc;
    for (int format : {2, 5, 8, 9}) caps.supportsTextureFormat[format] = false;

    caps.hasNativeDepthTexture = CapsES2Has("GL_OES_depth_texture") || CapsES2Has("GL_GOOGLE_depth_texture");
    caps.hasNativeShadowMap = CapsES2Has("GL_EXT_shadow_samplers");
    bool hasRG = CapsES2Has("GL_EXT_texture_rg");
    bool* rt = caps.supportsRenderTextureFormat;
    rt[0] = true;
    rt[1] = caps.hasNativeDepthTexture;
    rt[3] = caps.hasNativeShadowMap;
    rt[8] = rt[10] = false;
    // Defaults for formats whose probes may be skipped; without them, a missing extension would
    // leave an old value in place.
    for (int format : {2, 4, 5, 6, 11, 12, 13, 14, 15}) rt[format] = false;
    {
        // The block limits the probe's lifetime, so its destructor restores the previous
        // framebuffer before the remaining caps are worked out.
        RenderFormatProbeGLES2 probe;
        rt[4] = probe.CanRenderToFormat(GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
        rt[5] = probe.CanRenderToFormat(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
        rt[6] = probe.CanRenderToFormat(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
        // Float targets are probed only when both the texture and the color buffer extension are
        // listed; the one and two channel variants need GL_EXT_texture_rg as well.
        if (CapsES2Has("GL_OES_texture_float") && CapsES2Has("GL_EXT_color_buffer_float")) {
            rt[11] = probe.CanRenderToFormat(GL_RGBA, GL_RGBA, GL_FLOAT);
            if (hasRG) {
                rt[14] = probe.CanRenderToFormat(GL_RED_EXT, GL_RED_EXT, GL_FLOAT);
                rt[12] = probe.CanRenderToFormat(GL_RG_EXT, GL_RG_EXT, GL_FLOAT);
            }
        }
        if (CapsES2Has("GL_OES_texture_half_float") && CapsES2Has("GL_EXT_color_buffer_half_float")) {
            GLenum half = caps.gles.halfFloatType;
            rt[2] = probe.CanRenderToFormat(GL_RGBA, GL_RGBA, half);
            if (hasRG) {
                rt[15] = probe.CanRenderToFormat(GL_RED_EXT, GL_RED_EXT, half);
                rt[13] = probe.CanRenderToFormat(GL_RG_EXT, GL_RG_EXT, half);
            }
        }
    }
    rt[16] = hasRG;

    caps.hasPackedDepthStencil = CapsES2Has("GL_OES_packed_depth_stencil");
    // Packed depth stencil is enough except on Adreno, which must also list the depth cube map
    // extension. An Adreno driver with the packed format alone therefore gets false.
    caps.stencilInDepthTexture =
        caps.hasPackedDepthStencil && !(caps.isAdreno && !CapsES2Has("GL_OES_depth_texture_cube_map"));
    es2.hasTwoSidedStencil = caps.hasPackedDepthStencil;
    es2.hasDepthStencilTexture = caps.stencilInDepthTexture && caps.hasNativeDepthTexture;
    caps.hasDepth24 = CapsES2Has("GL_OES_depth24");
    caps.hasVertexHalfFloat = CapsES2Has("GL_OES_vertex_half_float");
    caps.hasSRGBReadWrite = CapsES2Has("GL_EXT_sRGB") && CapsES2Has("GL_NV_sRGB_formats");
    caps.hasNonLinearDepth = CapsES2Has("GL_NV_depth_nonlinear");
    // Mapping needs a matching unmap, so both functions must have resolved. The range variant
    // below depends on the same unmapBuffer entry.
    caps.gles.hasMapBuffer =
        CapsES2Has("GL_OES_mapbuffer") && table.unmapBuffer != nullptr && s_GLES2MapBuffer != nullptr;
    es2.hasMapBufferRange =
        CapsES2Has("GL_EXT_map_buffer_range") && table.mapBufferRange != nullptr && table.unmapBuffer != nullptr;
    caps.hasDiscardFramebuffer = CapsES2Has("GL_EXT_discard_framebuffer") && table.discardFramebuffer != nullptr;
    caps.gles.hasDiscard = caps.hasDiscardFramebuffer;
    es2.hasHalfFloatLinearFilter = CapsES2Has("GL_OES_texture_half_float_linear");
    es2.colorMaskBuggyWithMSAA = IsColorMaskBuggyWithMSAA(ios::DeviceGeneration(), ios::SystemVersion().c_str());

    const char* version = reinterpret_cast<const char*>(gGL.glGetString(GL_VERSION));
    // glGetString can return null, which strstr must not receive. The text match confines the flag
    // to Adreno contexts that report ES 2, so one reporting "OpenGL ES 3.0" gets false.
    es2.finishBeforeTextureReupload =
        caps.isAdreno && version != nullptr && std::strstr(version, "OpenGL ES 2") != nullptr;
    caps.hasCompressionOnLoad = false;
    caps.hasComputeShaders = false;
    caps.hasDrawIndirect = false;
    caps.hasBlendLogicOps = false;
    caps.hasFixedFunction = true;
}
