// The ES 3 device's capabilities: the shared base set-up first, then its own table from the context.
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/gles30/TextureFormatsGLES30.h"

namespace {

GLES3DeviceCaps s_GLES3DeviceCaps;

// The fallback is stored first because glGetIntegerv leaves its output untouched when GL rejects
// the name. A failed query for GL_MAX_TEXTURE_SIZE therefore returns the 2048 passed in.
int CapsES3Integer(GLenum pname, int fallback) {
    GLint value = fallback;
    gGL.glGetIntegerv(pname, &value);
    return value;
}

bool CapsES3Has(const char* name) { return QueryGLExtension(name); }

}  // namespace

GLES3DeviceCaps& GetGLES3DeviceCaps() { return s_GLES3DeviceCaps; }

void InitGLES3Caps(GraphicsCaps& caps) {
    GLES3DeviceCaps& es3 = s_GLES3DeviceCaps;
    // Assigning a fresh object drops what an earlier run stored, so a second initialisation does
    // not inherit flags from the previous context.
    es3 = GLES3DeviceCaps();
    ClearGLExtensionCache();
    // Has to come before the assignments below, which replace what it stored in the same fields.
    // This function reads isAdreno and rendererString near its end but does not set them, so they
    // must be filled by then.
    InitGLES3BaseCaps(caps);
    es3.shaderLevel = 30;
    caps.shaderCaps = 30;
    caps.maxLights = 4;
    es3.hasAnisoFilter = CapsES3Has("GL_EXT_texture_filter_anisotropic");
    // The enum belongs to the extension, so the limit is queried only when the extension is
    // present. A limit of 1 means no anisotropic filtering.
    caps.maxAnisoLevel = es3.hasAnisoFilter ? CapsES3Integer(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 1) : 1;
    // The -1 marks a query that wrote nothing, which then counts as 32 units. Real answers are
    // clamped to 1-32: 96 becomes 32, 16 stays 16 and 0 becomes 1.
    GLint units = -1;
    gGL.glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    units = units == -1 ? 32 : std::max(1, std::min(int(units), 32));
    caps.maxTexUnits = caps.maxTexImageUnits = caps.maxTexCoords = units;
    // Capped at four targets: a context reporting 8 attachments gives 4, and a failed query gives
    // 1.
    caps.maxMRTs = std::min(CapsES3Integer(GL_MAX_COLOR_ATTACHMENTS, 1), 4);
    caps.maxTextureSize = CapsES3Integer(GL_MAX_TEXTURE_SIZE, 2048);
    caps.maxCubeMapSize = CapsES3Integer(GL_MAX_CUBE_MAP_TEXTURE_SIZE, 2048);
    caps.maxRenderTextureSize = CapsES3Integer(GL_MAX_RENDERBUFFER_SIZE, 2048);
    caps.has3DTexture = true;
    caps.npotTextureLevel = 2;
    caps.npotRenderTextureLevel = 2;
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;
    caps.hasNativeShadowMap = true;
    es3.hasTwoSidedStencil = true;
    caps.hasSRGBReadWrite = false;

    // What the ES 3 core gives every context.
    caps.hasTextureMaxLevel = true;
    caps.hasSeparateAlphaBlend = true;
    caps.hasBlendSub = true;
    caps.hasBlendMinMax = true;
    caps.hasStencil = true;
    caps.hasRenderTargetStencil = true;
    caps.hasNativeDepthTexture = true;
    caps.hasPackedDepthStencil = true;
    caps.hasDepth24 = true;
    caps.hasDiscardFramebuffer = true;
    caps.hasDrawBuffers = true;
    caps.hasVertexHalfFloat = true;
    caps.gles.hasDiscard = true;
    caps.gles.hasMapBuffer = true;
    caps.gles.hasBlitFramebuffer = true;
    caps.gles.hasVertexArrayObject = true;
    caps.hasMultisampleRenderToTexture = false;
    caps.hasAppleMultisampleResolve = false;

    bool* tex = caps.supportsTextureFormat;
    // The format table supplies the starting answer, where row kinds 1 and 2 count as supported.
    // The assignments after the loop overrule it for single formats, so they must stay behind it.
    for (int format = 0; format < 60; ++format) {
        int kind = GetTextureFormatRowGLES30(format).kind;
        tex[format] = kind == 1 || kind == 2;
    }
    const bool bgra = CapsES3Has("GL_APPLE_texture_format_BGRA8888") || CapsES3Has("GL_EXT_texture_format_BGRA8888") ||
                      CapsES3Has("GL_IMG_texture_format_BGRA8888");
    tex[14] = tex[37] = bgra;
    tex[2] = false;
    // The s3tc extension turns on formats 10, 11 and 12 together, while each of the narrower
    // extensions below adds just one of them.
    const bool s3tc = CapsES3Has("GL_EXT_texture_compression_s3tc");
    tex[10] = s3tc || CapsES3Has("GL_EXT_texture_compression_dxt1");
    tex[11] =
        s3tc || CapsES3Has("GL_CHROMIUM_texture_compression_dxt3") || CapsES3Has("GL_ANGLE_texture_compression_dxt3");
    tex[12] =
        s3tc || CapsES3Has("GL_CHROMIUM_texture_compression_dxt5") || CapsES3Has("GL_ANGLE_texture_compression_dxt5");
    const bool pvrtc = CapsES3Has("GL_IMG_texture_compression_pvrtc");
    for (int format = 30; format <= 33; ++format) tex[format] = pvrtc;
    const bool atc = CapsES3Has("GL_AMD_compressed_ATC_texture") || CapsES3Has("GL_ATI_texture_compression_atitc");
    tex[35] = tex[36] = atc;
    tex[34] = true;
    for (int format = 41; format <= 47; ++format) tex[format] = true;
    const bool astc = CapsES3Has("GL_KHR_texture_compression_astc_ldr");
    for (int format = 48; format <= 59; ++format) tex[format] = astc;

    bool* rt = caps.supportsRenderTextureFormat;
    for (int format = 0; format < 21; ++format) rt[format] = false;
    for (int format : {0, 1, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19}) rt[format] = true;
    rt[10] = false;
    // The full float extension adds seven formats and the half-float one adds three of those same
    // seven, so the second needs no test when the first is present.
    if (CapsES3Has("GL_EXT_color_buffer_float")) {
        for (int format : {2, 9, 11, 12, 13, 14, 15}) rt[format] = true;
    } else if (CapsES3Has("GL_EXT_color_buffer_half_float")) {
        for (int format : {2, 13, 15}) rt[format] = true;
    }

    caps.gles.mapBuffersOnUpdate = !caps.isAdreno;
    es3.isEmulator = caps.rendererString.find("Mali OpenGL ES Emulator") != std::string::npos;
    es3.hasTransformFeedbackSkinning = true;
    es3.boneMatricesInUniformBuffer = !caps.isAdreno;
    // Both fallbacks equal the minimum that ES 3.0 guarantees, so a failed query does not promise
    // more than a conforming context offers.
    es3.maxUniformBlockSize = CapsES3Integer(GL_MAX_UNIFORM_BLOCK_SIZE, 16384);
    es3.maxVertexUniformComponents = CapsES3Integer(GL_MAX_VERTEX_UNIFORM_COMPONENTS, 1024);
}
