#pragma once
// GfxDeviceClient: the device the engine calls on the main thread when a real device stands behind
// it. Forwarding, it calls the real device at once; threaded, it writes each operation into the
// command ring that the render worker ("MorvaGfxDeviceWorker") replays on the real device; detached,
// it writes into a ring in caller memory with no device behind it. Whatever the engine reads back
// (matrices, viewport, scissor, fog, active surfaces, state objects) is mirrored here, so getters
// never wait for the worker.
//
// Operations that do not travel as commands yet (the six-value forms of
// the compute constant-buffer and resource updates, native texture queries) run on the calling thread
// while the client holds the device: the worker hands it over (an ownership exchange), the call runs, the worker takes
// it back.

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/Core/Threads/CommandStreamBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/PatchLists.h"
#include "Runtime/GfxDevice/threaded/ClientObjects.h"

class GfxDeviceWorker;
class ThreadedDisplayList;
class ThreadedDynamicVBO;

// Creation flags of CreateClientGfxDevice.
enum {
    kGfxClientThreaded = 1 << 0,
    kGfxClientFactoryFlag = 1 << 1,
    kGfxClientDirect = 1 << 2,
    kGfxClientDetached = 1 << 3,
    kGfxClientWorkerNotStarted = 1 << 4,
};
enum { kGfxClientDefaultRingSize = 8 * 1024 * 1024 };

// Every operation a real device answers, run on the calling thread (under an ownership exchange
// while a worker owns the device). The client overrides the operations that it mirrors or writes.
class GfxDeviceClientBase : public GfxDevice {
  public:
#define MORVA_GFX_CLIENT_BASE_DECLARE(kind, result, name, params, args) result name params override;
    MORVA_GFX_DEVICE_OPERATIONS(MORVA_GFX_CLIENT_BASE_DECLARE)
#undef MORVA_GFX_CLIENT_BASE_DECLARE
    using GfxDevice::PresentFrame;

    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    bool IsThreaded() const { return m_Threaded; }
    bool IsWritingCommands() const { return m_WritingCommands; }
    bool IsRecordingList() const { return m_RecordingDepth > 0; }
    // A worker thread owns the real device (between ownership exchanges).
    bool HasWorkerThread() const;

  protected:
    // Holds the device on the calling thread for one direct call while a worker owns it.
    class DirectCall {
      public:
        explicit DirectCall(GfxDeviceClientBase& client);
        ~DirectCall();

      private:
        GfxDeviceClientBase& m_Client;
        bool m_Exchanged;
    };

    GfxDevice* m_RealDevice = nullptr;
    GfxDeviceWorker* m_WorkerRef = nullptr;
    int m_RecordingDepth = 0;
    bool m_Threaded = false;
    bool m_WritingCommands = false;
    bool m_RecordFailed = false;
};

class GfxDeviceClient : public GfxDeviceClientBase {
  public:
    // realDevice: the device to stand in front of (null: detached). With a worker, the client starts it
    // on its thread unless told not to; ringMemory (16-byte aligned) holds the ring when given.
    GfxDeviceClient(GfxDevice* realDevice, bool ownsRealDevice, bool threaded, uint32_t ringSize,
                    void* ringMemory = nullptr, bool startThread = true);
    ~GfxDeviceClient() override;

    GfxDeviceWorker* GetWorker() const { return m_Worker.get(); }
    CommandStreamBuffer& GetCommandStream() { return m_Stream; }
    // Where commands go now: the ring, or the recording's buffer.
    CommandStreamBuffer& GetCurrentStream() { return *m_CurrentStream; }
    // Detached: asks the far side of the ring for its capabilities and copies them into the process's
    // capability record. False (nothing copied) when the client is not detached.
    bool ReadBackCapabilities();
    // Starts the worker's thread when it was made without one.
    bool StartWorkerThread();

    // Data behind a command (inline or streamed by its size).
    void WriteBulkData(const void* data, uint32_t size);
    // Publishes what was written to the worker.
    void SubmitCommands();
    bool IsPresentPending() const { return m_PresentPending; }
    uint32_t GetLastFence() const { return m_LastFence; }
    // Tests start fence numbering anywhere (on both sides) to cover wrap-around.
    void SetFenceNumberingForTests(uint32_t lastFence);

    void InvalidateState() override;
    void SetDeviceIntOption(int value) override;
    void Clear(uint32_t clearFlags, const float* color, float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool invert) override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override { return m_SRGBWrite; }
    void SetUserBackfaceMode(bool enable) override;
    void SetWireframe(bool wire) override;
    bool GetWireframe() override { return m_Wireframe; }
    void SetWorldMatrixAndType(const float* matrix, int transformType) override;
    void SetWorldMatrix(const float* matrix) override;
    void SetViewMatrix(const float* matrix) override;
    void SetProjectionMatrix(const float* matrix) override;
    void GetMatrix(float* outMatrix) override;
    const float* GetWorldMatrix() override { return m_WorldMatrix; }
    const float* GetViewMatrix() override { return m_ViewMatrix; }
    const float* GetProjectionMatrix() override { return m_ProjectionAsSet; }
    const float* GetDeviceProjectionMatrix() override { return m_DeviceProjection; }
    void SetInverseScale(float invScale) override;
    void SetNormalizationBackface(int mode, bool backface) override;
    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const float* ambient, const float* diffuse, const float* specular, const float* emissive,
                     float shininess) override;
    void SetColor(const float* color) override;
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int* outValues) override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() override { return m_ScissorState == 1; }
    void GetScissorRect(int* outValues) override;
    void SetTexture(int shaderType, int unit, int samplerUnit, int textureID, int dimension, float mipBias) override;
    void SetTextureParams(int textureID, int dimension, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap,
                          bool flag) override;
    void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float* matrix) override;
    void SetTextureName(int textureID, const char* name) override;
    void SetShadersMainThread(SubProgram* const* programs, const Tintora::PropertySheet* props) override;
    bool IsShaderActive(int shaderType) override;
    void DeleteGpuProgramObject(GpuProgram* program) override { GfxDevice::DeleteGpuProgramObject(program); }
    void DisableLights(int startLight) override;
    void SetLight(int light, const VertexLightData& data) override;
    void SetAmbient(const float* ambient) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    void EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int transformType, int sourceChannels) override;
    // Threaded, buffers are skinned on the render thread; records that name their own output are skinned
    // here by the shared code.
    void BeginSkinning(int maxSkinCount) override;
    bool SkinMesh(const SkinMeshInfo& skin, VBO* vbo) override;
    void EndSkinning() override;
    RenderSurfaceHandle CreateRenderColorSurface(int textureID, int width, int height, int samples, int dimension,
                                                 int format, uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(int textureID, int width, int height, int samples, int dimension,
                                                 int depthFormat, uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle surface) override;
    void SetRenderTargets(int count, const RenderSurfaceHandle* colorSurfaces, RenderSurfaceHandle depthSurface,
                          int mipLevel, int cubeFace) override;
    void SetRenderTarget(int count, const RenderSurfaceHandle* colorSurfaces, RenderSurfaceHandle depthSurface,
                         int mipLevel, int cubeFace, uint32_t flags) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle surface) override;
    void MarkActiveSurfacesRestoreExpected() override;
    void MarkSurfaceRestoreExpected(RenderSurfaceHandle surface) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle colorSurface, RenderSurfaceHandle depthSurface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return m_ActiveDepthSurface; }
    int GetDefaultRenderTextureFormat() override;
    int GetDefaultHDRRenderTextureFormat() override;
    RenderSurfaceHandle GetBackBufferColorSurface() override { return GfxDevice::GetBackBufferColorSurface(); }
    RenderSurfaceHandle GetBackBufferDepthSurface() override { return GfxDevice::GetBackBufferDepthSurface(); }
    void SetBackBufferColorSurface(RenderSurfaceHandle surface) override {
        GfxDevice::SetBackBufferColorSurface(surface);
    }
    void SetBackBufferDepthSurface(RenderSurfaceHandle surface) override {
        GfxDevice::SetBackBufferDepthSurface(surface);
    }
    bool IsRenderTextureSizeSupported(int width, int height) override;
    void SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepFlags) override;
    int CreateTextureID() override { return GfxDevice::CreateTextureID(); }
    void FreeTextureID(int textureID) override { GfxDevice::FreeTextureID(textureID); }
    void UploadTexture2D(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width, int height,
                         int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode,
                         int colorSpace) override;
    void UploadTextureSubData2D(int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y,
                                int width, int height, int format) override;
    void UploadTextureCube(int textureID, const uint8_t* data, size_t dataSize, int faceDataSize, int size, int format,
                           int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(int textureID, const uint8_t* data, size_t dataSize, int width, int height, int depth,
                         int format, int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(int textureID) override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentToScreen() override;
    void PresentFrame(const void* presentRecord) override;
    bool IsValidState() override;
    void FinishRendering() override;
    GfxCPUFence InsertCPUFence() override;
    GfxCPUFence GetNextCPUFence() override;
    void WaitOnCPUFence(GfxCPUFence fence) override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    void ImmediateShape(int shape, float x, float y, float z, float size) override {
        GfxDevice::ImmediateShape(shape, x, y, z, size);
    }
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(int topology) override;
    void ImmediateEnd() override;
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle colorSurface, RenderSurfaceHandle depthSurface, int x, int y,
                               int width, int height) override;
    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGenUnit(int unit) override;
    bool IsNormalRequiredForTexGenUnit(int unit) override;
    bool IsPositionRequiredForTexGen() override;
    bool IsNormalRequiredForTexGen() override;
    void ResetFrameStats() override;
    void BeginFrameStats() override;
    void EndFrameStats() override;
    void SaveStats() override;
    void RestoreStats() override;
    void SynchronizeStats() override;
    void ReloadResources() override {}
    void IssuePluginEvent(int eventID) override;
    void SetMaterialProperties(const MaterialPropertyBlock& block) override;
    GpuProgram* CreateGpuProgram(const char* source, CreateGpuProgramOutput& output) override;
    void DestroySubProgram(SubProgram* subprogram) override;
    void SetConstantBufferInfo(int bufferID, int size) override;
    void BeginStaticBatching(const ChannelAssigns& channels, int topology) override;
    void StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices, uint32_t firstIndex,
                         uint32_t indexCount) override;
    void BeginDynamicBatching(const ChannelAssigns& channels, uint32_t channelMask, size_t stride, size_t maxVertices,
                              size_t maxIndices, int topology) override;
    void DynamicBatchMesh(const Matrix4x4f& matrix, const void* vertices, uint32_t firstVertex, uint32_t vertexCount,
                          const uint16_t* indices, uint32_t firstIndex, uint32_t indexCount) override;
    void EndDynamicBatching(int transformType) override;
    void DynamicBatchSprite(const Matrix4x4f* matrix, const SpriteRenderData* sprite, uint32_t vertexCount,
                            const uint16_t* indices, uint32_t indexCount, uint32_t color) override;
    void AddBatchingStats(int batchedTris, int batchedVerts, int batchedCalls) override;
    uint64_t ReservedPairQuery(uint64_t handle, int a, int b, int c, int d, int e) override;
    void ReservedDataUpload(uint64_t handle, int a, int b, int c, const void* data, size_t dataSize, int e) override;
    void ReservedSyncCall(uint64_t value) override;
    void SetComputeBufferData(ComputeBufferID id, const void* data, size_t size) override;
    void GetComputeBufferData(ComputeBufferID id, void* destination, size_t size) override;
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, uint32_t offset) override;
    void SetRandomWriteTargetTexture(int index, int textureID) override;
    void SetRandomWriteTargetBuffer(int index, ComputeBufferID id) override;
    void ClearRandomWriteTargets() override;
    void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags) override;
    void DestroyComputeBuffer(ComputeBufferID id) override;
    void DrawProcedural(int topology, int vertexCount, int instanceCount) override;
    void DrawProceduralIndirect(int topology, ComputeBufferID buffer, uint32_t offset) override;
    void SetStereoTarget(int eye) override;
    int ApplyCameraTargetHint(int value) override;
    TextureCombinersHandle* CreateTextureCombiners(int count, const Tintora::TextureBinding* texEnvs,
                                                   const Tintora::PropertySheet* props) override;
    void DeleteTextureCombiners(TextureCombinersHandle*& combiners) override;
    void SetTextureCombiners(TextureCombinersHandle* combiners, const Tintora::PropertySheet* props) override;
    ComputeProgramHandle CreateComputeProgram(const uint8_t* code, size_t codeSize) override;
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    void DispatchComputeProgram(ComputeProgramHandle& program, int x, int y, int z) override;
    // Constant buffers are the client's records (lists of any length go in groups of 16); updates and
    // resources take lists of at most 16 entries each.
    void CreateComputeConstantBuffers(int count, const uint32_t* sizes, ConstantBufferHandle* outBuffers) override;
    void DestroyComputeConstantBuffers(int count, ConstantBufferHandle* buffers) override;
    using GfxDeviceClientBase::UpdateComputeConstantBuffers;
    void UpdateComputeConstantBuffers(int count, ConstantBufferHandle* buffers, uint32_t bindMask, size_t dataSize,
                                      const uint8_t* data, const int* offsets, const int* sizes,
                                      const int* bindPoints) override;
    using GfxDeviceClientBase::UpdateComputeResources;
    void UpdateComputeResources(int textureCount, const uint64_t* textures, const int* textureBindPoints,
                                int samplerCount, const uint32_t* samplers, int bufferCount, const uint64_t* buffers,
                                const int* bufferBindPoints, int targetCount, const uint64_t* targetTextures,
                                const uint64_t* targetBuffers, const int* targetBindPoints) override;
    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertData, const void* influences,
                              bool meshChanged) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses) override;

    // Display lists: between these, operations are recorded into a list replayed later as a whole.
    // EndRecording yields no list (false) when something recorded cannot be replayed from one; what
    // was recorded then runs once.
    virtual bool BeginRecording();
    virtual bool EndRecording(ThreadedDisplayList** outList);
    void CallDisplayList(ThreadedDisplayList* list);
    void RecordSetBlendState(const DeviceBlendState* state, const Tintora::FloatVal& alphaRef,
                             const Tintora::PropertySheet* props) override;
    void RecordSetMaterial(const Tintora::VectorVal& ambient, const Tintora::VectorVal& diffuse,
                           const Tintora::VectorVal& specular, const Tintora::VectorVal& emissive,
                           const Tintora::FloatVal& shininess, const Tintora::PropertySheet* props) override;
    void RecordSetColor(const Tintora::VectorVal& color, const Tintora::PropertySheet* props) override;
    void RecordEnableFog(int fogMode, const Tintora::FloatVal& fogStart, const Tintora::FloatVal& fogEnd,
                         const Tintora::FloatVal& fogDensity, const Tintora::VectorVal& fogColor,
                         const Tintora::PropertySheet* props) override;
    // After a list was called: the mirrors take what the list left behind.
    void ResetFogMode();
    void SetFogMirror(const void* fogRecord);
    void SetShaderActiveFlags(const bool flags[6]);
    const GfxFogParams& GetFogMirror() const { return m_Fog; }
    void NoteNestedList(ThreadedDisplayList* list) { m_NestedLists.push_back(list); }

  private:
    friend class ThreadedVBO;
    friend class ThreadedDynamicVBO;
    friend class ThreadedDisplayList;
    template <size_t N>
    using StateKey = std::array<uint8_t, N>;
    template <class T>
    static StateKey<sizeof(T)> MakeStateKey(const T& desc) {
        StateKey<sizeof(T)> key;
        std::memcpy(key.data(), &desc, sizeof(T));
        return key;
    }

    void UpdateWritingCommands();
    void WriteOpcode(uint32_t opcode);
    void WriteSurfaceTargets(uint32_t opcode, int count, int mipLevel, int cubeFace);
    void TrackTargetSwitch(int count, const RenderSurfaceHandle* colorSurfaces, RenderSurfaceHandle depthSurface);
    void StoreTargets(int count, const RenderSurfaceHandle* colorSurfaces, RenderSurfaceHandle depthSurface);
    RenderSurfaceHandle RealSurface(RenderSurfaceHandle handle) const;
    RenderSurfaceHandle RealColorOrBackBuffer(RenderSurfaceHandle handle) const;
    RenderSurfaceHandle RealDepthOrBackBuffer(RenderSurfaceHandle handle) const;
    void WaitForWorker();
    // Makes a program's parameters for a fog mode: on the worker (waiting for it) or on the device here.
    void RequestFogVariant(SubProgram* program, int fogMode);
    // Batching and skinning travel only on a threaded client whose worker holds the device.
    bool WritesThreadedOnly() const { return m_Threaded && m_WritingCommands; }
    // A command whose caller waits for its answer: written only when a worker thread will answer it
    // (never into a recording, whose replay comes later).
    bool WritesSynchronous() const { return m_WritingCommands && m_RecordingDepth == 0 && HasWorkerThread(); }
    void UpdateTexGenMasks(int unit, int texGen);
    void UpdateCombinerTexGenMasks(const ClientTextureCombiners& combiners, const Tintora::PropertySheet* props);

    std::unique_ptr<GfxDeviceWorker> m_Worker;
    bool m_OwnsRealDevice = false;
    CommandStreamBuffer m_Stream;
    CommandStreamBuffer m_RecordStream;
    CommandStreamBuffer* m_CurrentStream = nullptr;
    GfxPatchLists m_Patches;
    int m_FogOffset = -1;
    std::vector<ThreadedDisplayList*> m_NestedLists;
    std::unique_ptr<ThreadedDynamicVBO> m_DynamicVBO;

    std::map<StateKey<sizeof(GfxBlendState)>, std::unique_ptr<ClientBlendState>> m_BlendStates;
    std::map<StateKey<sizeof(GfxDepthState)>, std::unique_ptr<ClientDepthState>> m_DepthStates;
    std::map<StateKey<sizeof(GfxStencilState)>, std::unique_ptr<ClientStencilState>> m_StencilStates;
    std::map<StateKey<sizeof(GfxRasterState)>, std::unique_ptr<ClientRasterState>> m_RasterStates;

    float m_WorldMatrix[16];
    float m_ViewMatrix[16];
    float m_ProjectionAsSet[16];
    float m_DeviceProjection[16];
    float m_ViewProjection[16];
    float m_WorldViewCache[16];
    uint32_t m_MatrixDirty = 7;
    int m_Viewport[4] = {0, 0, 0, 0};
    int m_ScissorRect[4] = {0, 0, 0, 0};
    int m_ScissorState = -1;
    GfxFogParams m_Fog;
    float m_Ambient[4] = {0, 0, 0, 0};
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    uint32_t m_TexGenPositionMask = 0;
    uint32_t m_TexGenNormalMask = 0;
    bool m_ShaderActive[kShaderTypeCount] = {};
    RenderSurfaceHandle m_ActiveColors[4] = {};
    RenderSurfaceHandle m_ActiveDepthSurface = nullptr;
    ClientRenderSurface m_BackBufferColorSurface;
    ClientRenderSurface m_BackBufferDepthSurface;

    std::vector<uint8_t> m_ReadbackBuffer;
    uint32_t m_LastFence = 0;
    int m_OwnershipDepth = 0;
    bool m_PresentPending = false;
    uint32_t m_PresentCount = 0;
};

// Applies stage programs (vertex first) to a device without a client: the pass code's routine.
void ApplyShaderPrograms(GfxDevice& device, SubProgram* const* programs, const Tintora::PropertySheet* props);

// The reader on the far side of a detached client's ring (another process's mapping, a test's thread).
// Creation hands it the ring before the capabilities are read back; without one nobody could answer, so
// a detached client then keeps the capabilities it has.
typedef void (*GfxDetachedFarSideStart)(CommandStreamBuffer& ring, void* userData);
void SetGfxDetachedFarSide(GfxDetachedFarSideStart start, void* userData);

// The device start-up's client: renderer 8, 11 or 16 behind it (none when detached), flags as above,
// ring size 0 for 8 MiB. Null when the real device cannot be made.
GfxDevice* CreateClientGfxDevice(int renderer, uint32_t flags, uint32_t ringSize, void* ringMemory);
