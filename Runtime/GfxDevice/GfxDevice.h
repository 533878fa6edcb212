#pragma once
// GfxDevice: the one interface through which the engine reaches the GPU. The operations, in the
// order of the device's virtual table, come from the list in GfxDeviceOperations.h. Back ends derive
// from GfxThreadableDevice; NullGfxDevice (GfxDeviceNull.h) is the headless one.
//
// This header, the accessors (GfxDevice.cpp) and the property-name table belong to the player, which
// reaches the device only through virtual calls; the base behaviour and every device live in the
// graphics library (GfxDeviceBase.cpp and the back ends), so the player links no device code.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDeviceOperations.h"

// One descriptor of a material property block (16 bytes): shape and where its values start.
struct MaterialPropertyRecord {
    int32_t name;
    uint8_t rows;
    uint8_t cols;
    uint8_t texDim;
    int32_t arraySize;
    int32_t offset;
};

// Where a program reads its per-draw (instance) parameters; location -1 = not used.
struct BuiltinShaderParamIndices {
    struct MatrixParamData {
        int32_t gpuIndex = -1;
        uint16_t rows = 0;
        uint16_t cols = 0;
        int32_t cbID = -1;
    };
    struct VectorParamData {
        int32_t gpuIndex = -1;
        uint16_t dim = 0;
        int32_t cbID = -1;
    };
    static constexpr int kMatrixCount = 15;
    MatrixParamData mat[kMatrixCount];
    VectorParamData vec[1];
};

// The per-frame counters the devices and batching increase. Draw counters (uploads, the draw and
// batch groups, shadow casters, draw time) are what a frame drew; state counters what it switched.
struct GfxDeviceStats {
    struct DrawGroup {
        int32_t calls = 0, tris = 0, trisSent = 0, verts = 0;
    };
    struct BatchGroup {
        int32_t batches = 0, batchedCalls = 0, batchedTris = 0, batchedVerts = 0;
    };
    // Whole vertex and index buffers sent to the GPU, and their bytes.
    int32_t vertexUploads = 0, vertexUploadBytes = 0;
    int32_t indexUploads = 0, indexUploadBytes = 0;
    DrawGroup draw;
    BatchGroup batch;
    // Shadow-caster parts the shadow maps drew this frame (one per sorted caster item).
    int32_t shadowCasters = 0;
    // Ticks (GetGfxStatsTicks) spent in timed draw calls and in batching operations.
    int64_t drawTime = 0;
    // Render-target sets made current (an unchanged set is not counted).
    int32_t renderTargetChanges = 0;
    int32_t screenWidth = 64, screenHeight = 64;
    int32_t screenBytesPerPixel[3] = {4, 4, 4};
    int32_t sampleCount = 0;
    int32_t screenBytes = 64 * 64 * (4 + 1 * (4 + 4));
    int64_t reserved = 0;
    double frameStartTime = 0.0;
    float clientFrameTime = 0.0f;
    float renderThreadFrameTime = 0.0f;
    bool insideFrame = false;
    // Meshes the GPU skinned this frame and their vertices (the CPU's skinning draws nothing itself).
    int32_t gpuSkinnedMeshes = 0, gpuSkinnedVerts = 0;

    // Zeroes the draw counters and groups, the batch time and the state counters.
    void ClearDrawStats();
    // Zeroes the state counters and the client frame time.
    void ClearStateStats();
    // Draw counters and groups, batch time and render-thread frame time.
    void CopyDrawStats(const GfxDeviceStats& other);
    // State counters and client frame time.
    void CopyStateStats(const GfxDeviceStats& other);
    // Screen size, bytes per pixel (c the first field, b the second, d the third; each kept when
    // negative), samples (kept when negative) and the screen bytes they make.
    void SetScreenParams(int width, int height, int b, int c, int d, int samples);
    // Frame timing: the start time, then the time since added to the client or render-thread time.
    void BeginFrameTiming();
    void EndClientFrameTiming();
    void EndRenderThreadFrameTiming();
};

// The clock of the draw time: monotonic nanoseconds.
int64_t GetGfxStatsTicks();
// Counts one upload of a whole vertex or index buffer in the real device's statistics (nothing
// without a device).
void AddVertexUploadStats(size_t bytes);
void AddIndexUploadStats(size_t bytes);

// Primitives that indexCount indices make in the topology (0 triangles, 1 strip, 2 quads, 3 lines,
// 4 line strip, 5 points; 0 for any other).
int GetBatchPrimitiveCount(int topology, uint32_t indexCount);

class GfxDevice {
  public:
    GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;
    virtual ~GfxDevice();

#define MORVA_GFX_DECLARE_PURE(result, name, params) virtual result name params = 0;
#define MORVA_GFX_DECLARE_PURE_T(result, name, params) virtual result name params = 0;
#define MORVA_GFX_DECLARE_BASE(result, name, params) virtual result name params;
#define MORVA_GFX_DECLARE(kind, result, name, params, args) MORVA_GFX_DECLARE_##kind(result, name, params)
    MORVA_GFX_DEVICE_OPERATIONS(MORVA_GFX_DECLARE)

    // Convenience form of PresentFrame without the shell's present record.
    void PresentFrame() { PresentFrame(nullptr); }
    bool GetInvertProjectionMatrix() const { return m_InvertProjectionMatrix; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    void SetInsideFrame(bool inside) { m_InsideFrame = inside; }
    bool IsRecording() const { return m_IsRecording; }
    bool IsThreadable() const { return m_IsThreadable; }
    // Indices one static batch holds.
    static int GetMaxStaticBatchIndices() { return 49152; }
    int GetRenderer() const { return m_Renderer; }
    bool UsesOpenGLTextureCoords() const { return m_UsesOpenGLTextureCoords; }
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }
    int GetDeviceIntOption() const { return m_DeviceIntOption; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetSavedStats() const { return m_SavedStats; }
    BuiltinShaderParamValues& GetBuiltinParamValues() { return *m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return *m_BuiltinParamValues; }
    const BuiltinShaderParamIndices& GetDefaultParamIndices() const { return m_DefaultParamIndices; }
    const BuiltinShaderParamIndices* GetStageParamIndices(int stage) const { return m_StageParamIndices[stage]; }
    const DynamicArray<MaterialPropertyRecord>& GetPendingMaterialProperties() const { return m_MaterialProperties; }
    const DynamicArray<float>& GetPendingMaterialPropertyValues() const { return m_MaterialPropertyValues; }
    RenderSurfaceHandle GetActiveColorSurfaceRecord(int index) const { return m_ActiveColorSurfaces[index]; }
    RenderSurfaceHandle GetActiveDepthSurfaceRecord() const { return m_ActiveDepthSurface; }
    // The sentinel of the intrusive list of every live vertex buffer (LinkVBO, UnlinkVBO).
    struct VBOListNode {
        VBOListNode* prev;
        VBOListNode* next;
    };
    VBOListNode* GetVBOList() { return m_VBOList; }

  protected:
    // Clears statistics, flags, active surfaces and stage indices and starts an empty vertex buffer
    // list; the native texture map gets its keys the first time any device runs it.
    void ResetDeviceState();
    // Forgets the vertex buffers still listed, frees the batching index buffer and the pending arrays.
    void ReleaseDeviceState();

    BuiltinShaderParamValues* m_BuiltinParamValues = nullptr;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_IsRecording = false;
    bool m_IsThreadable = false;
    RenderSurfaceHandle m_ActiveColorSurfaces[4] = {};
    RenderSurfaceHandle m_ActiveDepthSurface = nullptr;
    const BuiltinShaderParamIndices* m_StageParamIndices[kShaderTypeCount] = {};
    BuiltinShaderParamIndices m_DefaultParamIndices;
    DynamicArray<MaterialPropertyRecord> m_MaterialProperties{MemoryLabel::DynamicArray};
    DynamicArray<float> m_MaterialPropertyValues{MemoryLabel::DynamicArray};
    bool m_InvertProjectionMatrix = false;
    int m_Renderer = 0;
    bool m_UsesOpenGLTextureCoords = false;
    bool m_UsesHalfTexelOffset = false;
    int m_DeviceIntOption = 0;
    RenderSurfaceHandle m_BackBufferColor = nullptr;
    RenderSurfaceHandle m_BackBufferDepth = nullptr;
    VBOListNode* m_VBOList = nullptr;
};

class GfxThreadableDevice : public GfxDevice {
  public:
    // Real devices bind programs through SetShadersThreadable; this reports the misuse.
    void SetShadersMainThread(SubProgram* const* programs, const Tintora::PropertySheet* props) override;
    MORVA_GFX_THREADABLE_OPERATIONS(MORVA_GFX_DECLARE)
};

#undef MORVA_GFX_DECLARE
#undef MORVA_GFX_DECLARE_BASE
#undef MORVA_GFX_DECLARE_PURE_T
#undef MORVA_GFX_DECLARE_PURE

// --- Process-wide accessors (the player's) -------------------------------------------------------

// The global device, read inline: immediate-mode drawing asks for it per vertex.
extern GfxDevice* g_GlobalGfxDevice;
inline bool IsGfxDevice() { return g_GlobalGfxDevice != nullptr; }
// The global device; callers check IsGfxDevice first where none may exist.
inline GfxDevice& GetGfxDevice() { return *g_GlobalGfxDevice; }
inline GfxDevice* GetUncheckedGfxDevice() { return g_GlobalGfxDevice; }
void SetGfxDevice(GfxDevice* device);
// The real device when one is set, else the global device.
GfxDevice& GetRealGfxDevice();
// Stores the real device and records the calling thread as the owner thread.
void SetRealGfxDevice(GfxDevice* device);
void SetGfxDeviceOwnerThread();
// Destroys the real device when one is set.
void DestroyRealGfxDevice();
// Destroys the global device (and a separate real device) and clears both; the process's teardown.
void DestroyGfxDevice();

// 1 threaded client, 2 client without a render thread, 0 none.
enum GfxThreadingMode { kGfxThreadingModeDirect = 0, kGfxThreadingModeThreaded = 1, kGfxThreadingModeNonThreaded = 2 };
void SetGfxThreadingMode(int mode);
int GetGfxThreadingMode();

// Plug-in render events: for each registered callback, the real device's BeforePluginRender, the
// callback, its AfterPluginRender. Nothing when no device exists.
typedef void (*PluginRenderEventFunction)(int eventID);
void RegisterPluginRenderEvent(PluginRenderEventFunction callback);
void DispatchPluginRenderEvent(int eventID);
