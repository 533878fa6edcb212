#pragma once
// The capability record the active device fills when it is created, with the construction defaults
// of a minimal device, and the small device utilities beside it: the deferred-lighting derivation, the
// GL extension query, the float-to-half tables and the start-up queries.

#include <cstdint>
#include <string>

struct GraphicsCaps {
    std::string rendererString, vendorString, versionString, fixedVersionString, driverVersionString;
    uint64_t reservedWord = 0;
    int shaderCaps = 20;  // 20 = 2.0, 30 = 3.0
    float reservedFloat = 16.0f;
    int reservedInt = 0;
    int maxLights = 8;
    int maxAnisoLevel = 1;
    int maxTexImageUnits = 8;
    int maxTexCoords = 1;
    int maxTexUnits = 1;
    int maxTextureSize = 256;
    int maxCubeMapSize = 64;
    int maxRenderTextureSize = 128;
    int maxMRTs = 1;

    bool has3DTexture = true;
    bool hasBlendColorFactors = false;
    bool hasSeparateAlphaBlend = false;
    bool hasNativeShadowMap = false;
    // Shadows of directional lights collected into a screen-sized texture (no device of this system).
    bool hasScreenSpaceShadowCollector = false;
    bool hasComputeShaders = false;
    bool hasDrawIndirect = false;
    bool hasRenderToTexture = true;
    bool hasRenderToCubemap = true;
    bool hasStencil = true;
    bool hasRenderTargetStencil = true;
    bool hasSRGBReadWrite = false;
    bool hasNativeDepthTexture = false;
    int maxVaryings = 0;
    bool hasPrePassRenderLoop = false;  // deferred lighting, derived
    // Non-power-of-two textures: 0 none, 1 restricted (no mipmaps, clamp only), 2 full.
    int npotTextureLevel = 0;
    // The same levels for render textures (devices set it from the same test).
    int npotRenderTextureLevel = 0;
    // Under restricted support, compressed textures must still be powers of two.
    bool compressedTexturesMustBePOT = false;
    // Decoded pictures may be compressed as they load (no device of this system offers it).
    bool hasCompressionOnLoad = false;
    // What the pass support test asks beyond the blend factors: fixed-function passes (texture combiners
    // without programs), the subtract, min/max and logic blend operations, and screen grabs.
    bool hasFixedFunction = true;
    bool hasBlendSub = true;
    bool hasBlendMinMax = false;
    bool hasBlendLogicOps = false;
    bool hasGrabScreen = true;
    // Vertex channels may be half floats (ES 2 only with GL_OES_vertex_half_float); without it meshes
    // convert their half channels to floats as they load.
    bool hasVertexHalfFloat = false;
    // Vertex colours must be stored in the device's own byte order (no device of this system asks it).
    bool needsDeviceColorOrder = false;

    // What the OpenGL ES context reports and the devices derive from it (the shared GLES code fills
    // the strings, limits, vendor flags and debug flags; each device its extension flags).
    float videoMemoryMB = 0.0f;
    bool isPowerVR = false, isMali = false, isAdreno = false, isTegra = false, isIntel = false;
    bool clearRenderTargetsOnFirstUse = false;
    bool hasDebugMarkers = false;
    bool hasDebugOutput = false;
    bool hasTextureMaxLevel = false;
    bool hasMultisample = false;
    bool hasMultisampleRenderToTexture = false;
    bool hasAppleMultisampleResolve = false;
    bool hasPackedDepthStencil = false;
    bool stencilInDepthTexture = false;
    bool hasDepth24 = false;
    bool hasNonLinearDepth = false;
    bool hasDiscardFramebuffer = false;
    bool hasDrawBuffers = false;
    // By texture format number and by render-texture format number.
    bool supportsTextureFormat[60] = {};
    bool supportsRenderTextureFormat[21] = {};

    // The GLES devices' sub-record of extension-dependent answers.
    struct GLESCaps {
        bool hasDiscard = false;
        bool hasMapBuffer = false;
        bool hasBlitFramebuffer = false;
        bool hasVertexArrayObject = false;
        int maxAttributes = 0;
        int maxVaryings = 0;
        int maxVertexTextures = 0;
        uint32_t maxSamplesQuery = 0;  // the enum that asks for the sample limit
        int maxSamples = 1;
        uint32_t halfFloatType = 0x8D61;  // GL_HALF_FLOAT_OES; ES 3 uses GL_HALF_FLOAT
        bool hasProgramBinary = false;
        bool hasUniformBuffers = false;
        bool highpDefaultPrecision = false;
        bool hasAlphaTestQCOM = false;
        bool mapBuffersOnUpdate = false;
        bool orphanBufferOnUpdate = false;
    } gles;
};

GraphicsCaps& GetGraphicsCaps();
// Back to the construction defaults (between devices and test cases).
void ResetGraphicsCaps();

// Deferred lighting: shader level 30 or more, render textures, stencil, render-target stencil and
// render-to-cubemap all supported, and physical memory of at least 450 MB or unknown (0).
void DeriveDeferredLightingSupport(GraphicsCaps& caps, int physicalMemoryMB);
// Always empty: every device here can run the player.
const char* GetGPUUnsupportedReason(const GraphicsCaps& caps);

// The extension text of the current OpenGL ES context comes from the device that owns it.
void SetGLExtensionTextProvider(const char* (*provider)());
// True when the name is one blank-separated word of the extension text.
bool QueryGLExtension(const char* name);
// A new context may have other extensions: creating a device drops the cached text.
void ClearGLExtensionCache();

// Table-driven float-to-half with truncation, as the devices convert; the tables are built once,
// thread-safely. (Images convert with rounding: Runtime/Textures/HalfFloat.h.)
uint16_t FloatToHalfTruncate(float value);

// True for the build targets whose blobs use 8-byte offsets (-2, 19, 22, 24, 25).
bool Is64BitBlobTarget(int buildTarget);
