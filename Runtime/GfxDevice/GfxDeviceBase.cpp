// The base behaviour every device inherits, the base state and its reset and release steps, the
// ID counters and the native texture map.
#include <time.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstring>
#include <sparsehash/dense_hash_map>
#include <vector>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "Runtime/Textures/TextureFormat.h"

namespace {
// Shared by all devices and atomic, so IDs stay distinct whichever device or thread asks.
// CreateTextureID returns the value after the increment, which makes the first texture ID 11.
std::atomic<int> s_GfxTextureIDCounter{10};
std::atomic<uint32_t> s_GfxComputeBufferIDCounter{0};

typedef google::dense_hash_map<int, intptr_t> NativeTextureMap;
// Exists from static initialisation; keys are set by the first device's reset step.
NativeTextureMap s_NativeTextureMap;
// dense_hash_map needs its empty key before any insert or lookup and accepts it once, so this flag
// guards both the key setup and each access.
bool s_NativeTextureMapReady = false;

// Shared by the Record operations below: the base device logs the error and changes no state.
void ReportGfxNoRecording() { ErrorString("GfxDevice does not support recording"); }
}  // namespace

// --- Native texture map --------------------------------------------------------------------------

namespace TextureIdMap {
void Initialize() {
    if (!s_NativeTextureMapReady) {
        s_NativeTextureMap.set_empty_key(-1);
        s_NativeTextureMap.set_deleted_key(-2);
        s_NativeTextureMapReady = true;
    }
    // The keys survive a clear, so a repeated Initialize just empties the map.
    s_NativeTextureMap.clear();
}
bool IsInitialized() { return s_NativeTextureMapReady; }
// Registers the native texture or replaces the one already stored under the ID.
void UpdateTexture(int textureID, intptr_t nativeTexture) {
    if (!s_NativeTextureMapReady) Initialize();
    if (textureID < 0) return;  // -1 and -2 are the map's own keys
    s_NativeTextureMap[textureID] = nativeTexture;
}
void RemoveTexture(int textureID) {
    // Erasing marks the slot with the deleted key, which is why Initialize sets one; an ID that is
    // not in the map is ignored.
    if (s_NativeTextureMapReady && textureID >= 0) s_NativeTextureMap.erase(textureID);
}
// 0 stands for "not registered", so a texture stored with the value 0 looks the same as an absent
// one.
intptr_t QueryNativeTexture(int textureID) {
    if (!s_NativeTextureMapReady || textureID < 0) return 0;
    auto it = s_NativeTextureMap.find(textureID);
    return it != s_NativeTextureMap.end() ? it->second : 0;
}
size_t Size() { return s_NativeTextureMapReady ? s_NativeTextureMap.size() : 0; }
}  // namespace TextureIdMap

// Puts the process-wide tables back to their starting values. Texture IDs start again at 11 and
// compute buffer IDs at 1, so nothing may still hold an ID from before this call: it would soon
// name another resource.
void ResetGraphicsProcessTables() {
    TextureIdMap::Initialize();
    ShaderKeyword::Cleanup();
    GetGlobalKeywords() = 0;
    s_GfxTextureIDCounter.store(10);
    s_GfxComputeBufferIDCounter.store(0);
}

// --- Statistics record -----------------------------------------------------------------------------

// The shadow-caster counter takes the first slot after the batch group; the record's layout is fixed.
static_assert(offsetof(GfxDeviceStats, shadowCasters) ==
              offsetof(GfxDeviceStats, batch) + sizeof(GfxDeviceStats::BatchGroup));

int64_t GetGfxStatsTicks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The seconds are widened before the multiplication, so a 32-bit time_t cannot overflow: 2 s
    // and 5 ns give 2000000005. The clock's starting point is arbitrary, so just the difference of
    // two readings has a meaning.
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A frame's byte counters stop at the largest 32-bit count rather than wrapping.
static void AddUploadStats(int32_t GfxDeviceStats::*uploads, int32_t GfxDeviceStats::*total, size_t bytes) {
    // The member pointers choose which pair of counters to raise, so vertex and index uploads
    // share this code. GetRealGfxDevice dereferences the global device when no real one is set,
    // hence the check first.
    if (!IsGfxDevice()) return;
    GfxDeviceStats& stats = GetRealGfxDevice().GetFrameStats();
    ++(stats.*uploads);
    // The sum is formed in 64 bits and then capped: 2147483000 bytes plus 1000 stores 2147483647
    // instead of turning negative.
    stats.*total = int32_t(std::min<uint64_t>(uint64_t(uint32_t(stats.*total)) + bytes, uint64_t(INT32_MAX)));
}

void AddVertexUploadStats(size_t bytes) {
    AddUploadStats(&GfxDeviceStats::vertexUploads, &GfxDeviceStats::vertexUploadBytes, bytes);
}

void AddIndexUploadStats(size_t bytes) {
    AddUploadStats(&GfxDeviceStats::indexUploads, &GfxDeviceStats::indexUploadBytes, bytes);
}

// Frame times, screen parameters and the inside-frame flag keep their values. Clearing and copying
// go field by field, so a new counter has to be added to each function that should handle it.
void GfxDeviceStats::ClearDrawStats() {
    vertexUploads = vertexUploadBytes = indexUploads = indexUploadBytes = 0;
    draw = DrawGroup();
    batch = BatchGroup();
    shadowCasters = 0;
    drawTime = 0;
    renderTargetChanges = 0;
    gpuSkinnedMeshes = gpuSkinnedVerts = 0;
}

void GfxDeviceStats::ClearStateStats() {
    renderTargetChanges = 0;
    clientFrameTime = 0.0f;
}

// Leaves renderTargetChanges and clientFrameTime alone, although ClearDrawStats zeroes the first
// of them; CopyStateStats carries those two, so one record can be filled from two sources.
void GfxDeviceStats::CopyDrawStats(const GfxDeviceStats& other) {
    vertexUploads = other.vertexUploads;
    vertexUploadBytes = other.vertexUploadBytes;
    indexUploads = other.indexUploads;
    indexUploadBytes = other.indexUploadBytes;
    draw = other.draw;
    batch = other.batch;
    shadowCasters = other.shadowCasters;
    drawTime = other.drawTime;
    renderThreadFrameTime = other.renderThreadFrameTime;
    gpuSkinnedMeshes = other.gpuSkinnedMeshes;
    gpuSkinnedVerts = other.gpuSkinnedVerts;
}

void GfxDeviceStats::CopyStateStats(const GfxDeviceStats& other) {
    renderTargetChanges = other.renderTargetChanges;
    clientFrameTime = other.clientFrameTime;
}

// --- Construction, reset and release ---------------------------------------------------------------

GfxDevice::GfxDevice() {
    // A new device may sit on a new context with other extensions.
    ClearGLExtensionCache();
    // The parameter values and the list sentinel must exist before ResetDeviceState, which writes
    // through m_VBOList.
    m_BuiltinParamValues = new BuiltinShaderParamValues();
    m_VBOList = new VBOListNode{nullptr, nullptr};
    ResetDeviceState();
}

GfxDevice::~GfxDevice() {
    ReleaseDeviceState();
    delete m_BuiltinParamValues;
    m_BuiltinParamValues = nullptr;
}

// Needs the list sentinel, so it cannot run after ReleaseDeviceState has deleted it. It also
// clears m_IsThreadable and the other flags, so a derived device has to set its own values after
// this call.
void GfxDevice::ResetDeviceState() {
    m_Stats = GfxDeviceStats();
    m_SavedStats = GfxDeviceStats();
    m_InsideFrame = m_IsRecording = m_IsThreadable = m_InvertProjectionMatrix = false;
    for (RenderSurfaceHandle& surface : m_ActiveColorSurfaces) surface = nullptr;
    m_ActiveDepthSurface = nullptr;
    // Stages point at the device's own default record rather than null, so a reader gets valid
    // indices before any program is bound.
    for (const BuiltinShaderParamIndices*& indices : m_StageParamIndices) indices = &m_DefaultParamIndices;
    // A sentinel linked to itself is the empty circular list: a walk from next that stops at the
    // sentinel visits nothing.
    m_VBOList->prev = m_VBOList->next = m_VBOList;
    // Initialize also empties the map, so running it for a second device would drop the native
    // textures registered through the first.
    if (!TextureIdMap::IsInitialized()) TextureIdMap::Initialize();
}

void GfxDevice::ReleaseDeviceState() {
    if (m_VBOList != nullptr) {
        // Buffers still listed stay alive and working; the device only forgets them.
        VBOListNode* node = m_VBOList->next;
        while (node != nullptr && node != m_VBOList) {
            // The successor is read before the links are cleared, otherwise the walk would end at
            // the first buffer. Clearing them keeps a surviving buffer from pointing at the
            // deleted sentinel.
            VBOListNode* next = node->next;
            node->prev = node->next = nullptr;
            node = next;
        }
        delete m_VBOList;
        // The null pointer makes a second release skip the list, as when a derived device has
        // released its state before the base destructor does.
        m_VBOList = nullptr;
    }
    m_MaterialProperties.clear();
    m_MaterialPropertyValues.clear();
}

// --- Base behaviour, in slot order -----------------------------------------------------------------

void GfxDevice::BeforePluginRender() { InvalidateState(); }
// Plug-in code can change GPU state without the device knowing, so InvalidateState runs on both
// sides of the callback.
void GfxDevice::AfterPluginRender() { InvalidateState(); }
void GfxDevice::SetDeviceIntOption(int value) { m_DeviceIntOption = value; }

void GfxDevice::SetInvertProjectionMatrix(bool invert) {
    // The projection is flipped by negation in place, so repeating the same value without this
    // return would undo the flip.
    if (invert == m_InvertProjectionMatrix) return;
    m_InvertProjectionMatrix = invert;
    m_BuiltinParamValues->GetVectorParam(kShaderVecProjectionParams)[0] = invert ? -1.0f : 1.0f;
    Matrix4x4f& projection = m_BuiltinParamValues->GetMatrixParam(kShaderMatProj);
    // The stored matrix itself is changed; turning the inversion off negates the same two elements
    // again and restores it.
    projection[5] = -projection[5];
    projection[13] = -projection[13];
}

void GfxDevice::RecordSetBlendState(const DeviceBlendState*, const Tintora::FloatVal&, const Tintora::PropertySheet*) {
    ReportGfxNoRecording();
}

void GfxDevice::SetWorldMatrixAndType(const float* matrix, int transformType) {
    SetWorldMatrix(matrix);
    // Bits 0 and 1 carry the normalization mode and bit 2 the backface flag: a transformType of 5
    // gives mode 1 with backface true, 2 gives mode 2 with false.
    SetNormalizationBackface(transformType & 3, ((transformType >> 2) & 1) != 0);
}

void GfxDevice::SetInverseScale(float invScale) {
    float* scale = m_BuiltinParamValues->instanceScale;
    scale[0] = scale[1] = scale[2] = 0.0f;
    // The inverse scale travels in the fourth component, and the first three are zeroed.
    scale[3] = invScale;
}

void GfxDevice::RecordSetMaterial(const Tintora::VectorVal&, const Tintora::VectorVal&, const Tintora::VectorVal&,
                                  const Tintora::VectorVal&, const Tintora::FloatVal&, const Tintora::PropertySheet*) {
    ReportGfxNoRecording();
}

void GfxDevice::RecordSetColor(const Tintora::VectorVal&, const Tintora::PropertySheet*) { ReportGfxNoRecording(); }

GpuProgram* GfxDevice::CreateGpuProgram(const char* source, CreateGpuProgramOutput& output) {
    // The program is built for the real device's renderer, since the device called may be a client
    // standing in front of it. With no global device yet, this device's own renderer is used.
    const GfxDevice& real = IsGfxDevice() ? GetRealGfxDevice() : *this;
    return CreateGpuProgramFromText(source, output, real.GetRenderer());
}

void GfxDevice::DeleteGpuProgramObject(GpuProgram* program) { delete program; }

void GfxDevice::SetConstantBufferInfo(int, int) {}

void GfxDevice::RecordEnableFog(int, const Tintora::FloatVal&, const Tintora::FloatVal&, const Tintora::FloatVal&,
                                const Tintora::VectorVal&, const Tintora::PropertySheet*) {
    ReportGfxNoRecording();
}

void GfxDevice::SetRenderTarget(int count, const RenderSurfaceHandle* colorSurfaces, RenderSurfaceHandle depthSurface,
                                int mipLevel, int cubeFace, uint32_t) {
    // The base drops the last argument, so a device that cares about those flags has to override
    // this form.
    SetRenderTargets(count, colorSurfaces, depthSurface, mipLevel, cubeFace);
}
void GfxDevice::MarkActiveSurfacesRestoreExpected() {}
void GfxDevice::MarkSurfaceRestoreExpected(RenderSurfaceHandle) {}
void GfxDevice::ResolveDepthIntoTexture(RenderSurfaceHandle, RenderSurfaceHandle) {}
// The base just stores the two back-buffer handles: they are null until set, and its destructor
// does not destroy the surfaces.
RenderSurfaceHandle GfxDevice::GetBackBufferColorSurface() { return m_BackBufferColor; }
RenderSurfaceHandle GfxDevice::GetBackBufferDepthSurface() { return m_BackBufferDepth; }
void GfxDevice::SetBackBufferColorSurface(RenderSurfaceHandle surface) { m_BackBufferColor = surface; }
void GfxDevice::SetBackBufferDepthSurface(RenderSurfaceHandle surface) { m_BackBufferDepth = surface; }
bool GfxDevice::IsRenderTextureSizeSupported(int width, int height) {
    int limit = GetGraphicsCaps().maxRenderTextureSize;
    return width <= limit && height <= limit;
}

// Freeing an ID does nothing in the base, so IDs are not reused before the counter is reset.
int GfxDevice::CreateTextureID() { return s_GfxTextureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1; }
void GfxDevice::FreeTextureID(int) {}
intptr_t GfxDevice::WrapNativeTexture(intptr_t nativeTexture) { return nativeTexture; }
// Makes the texture visible to GetNativeTextureID; a negative ID is ignored.
void GfxDevice::RegisterNativeTexture(int textureID, intptr_t nativeTexture) {
    TextureIdMap::UpdateTexture(textureID, nativeTexture);
}

// A texture rewritten while frames may still read it (a dynamic font's glyphs): `image` is its whole
// level 0 as it now stands, `regions` the rectangles changed since the last call. Here each region is
// written in place; devices whose driver would wait for the queued frames that read the texture
// write into fresh storage instead.
void GfxDevice::UpdateStreamingTexture2D(int textureID, const uint8_t* image, size_t imageSize, int width, int height,
                                         int format, const RectInt* regions, int regionCount) {
    if (image == nullptr || regions == nullptr || regionCount <= 0 || width <= 0 || height <= 0) return;
    const TextureFormat texFormat = TextureFormat(format);
    // Compressed formats get 0 and are refused below, because the copy addresses single pixels and
    // block formats have none.
    const int pixelBytes = IsCompressedTextureFormat(texFormat) ? 0 : GetTextureFormatBytesPerPixel(texFormat);
    const int64_t needed = CalculateImageSize64(width, height, texFormat);
    // The size is worked out in 64 bits and must fit in the image, which keeps the row copies
    // inside it; a larger image is accepted.
    if (pixelBytes <= 0 || needed <= 0 || uint64_t(needed) > imageSize) {
        ErrorString("Streaming texture update refused: the image does not hold the texture's pixels");
        return;
    }
    const size_t rowBytes = size_t(width) * size_t(pixelBytes);
    // Reused for each region, so UploadTextureSubData2D must be done with the bytes when it
    // returns.
    std::vector<uint8_t> packed;
    for (int i = 0; i < regionCount; ++i) {
        const RectInt& r = regions[i];
        if (r.width <= 0 || r.height <= 0) continue;
        // Subtracting from the texture size avoids the overflow that x + width could cause. In a
        // texture 256 wide, a region 64 wide passes up to x = 192 and is skipped from 193 on,
        // while the other regions are still written.
        if (r.x < 0 || r.y < 0 || r.x > width - r.width || r.y > height - r.height) {
            ErrorString("Streaming texture region outside the texture was skipped");
            continue;
        }
        const size_t regionRow = size_t(r.width) * size_t(pixelBytes);
        // Rows are packed without gaps, since the upload takes a region's pixels alone. For a
        // texture 256 wide at 4 bytes per pixel, a 16 x 8 region at (10, 2) starts at byte 2 *
        // 1024 + 40 = 2088, copies 64 bytes per row and fills 512.
        packed.resize(regionRow * size_t(r.height));
        for (int row = 0; row < r.height; ++row)
            std::memcpy(packed.data() + size_t(row) * regionRow,
                        image + size_t(r.y + row) * rowBytes + size_t(r.x) * size_t(pixelBytes), regionRow);
        UploadTextureSubData2D(textureID, packed.data(), packed.size(), 0, r.x, r.y, r.width, r.height, format);
    }
}

// Holds 1 in both the upper and the lower 32 bits.
uint64_t GfxDevice::ReservedPairQuery(uint64_t, int, int, int, int, int) { return (uint64_t(1) << 32) | 1u; }
void GfxDevice::ReservedDataUpload(uint64_t, int, int, int, const void*, size_t, int) {}
// The base has no use for the present record and simply presents.
void GfxDevice::PresentFrame(const void*) { PresentToScreen(); }
bool GfxDevice::HandleInvalidState() { return true; }
void GfxDevice::ReservedDirectCall() {}
// Fences are all 0 here and waiting on one returns at once, so callers can use the fence calls on
// a device that does not override them.
GfxCPUFence GfxDevice::InsertCPUFence() { return 0; }
GfxCPUFence GfxDevice::GetNextCPUFence() { return 0; }
void GfxDevice::WaitOnCPUFence(GfxCPUFence) {}
void GfxDevice::AcquireThreadOwnership() {}
void GfxDevice::ReleaseThreadOwnership() {}
void GfxDevice::ReservedHook() {}
void GfxDevice::ReservedSyncCall(uint64_t) {}
void GfxDevice::SynchronizeStats() {}
int GfxDevice::GetCurrentTargetWidth() { return 0; }
int GfxDevice::GetCurrentTargetHeight() { return 0; }
void GfxDevice::ReservedHook2() {}
void GfxDevice::ReservedHook3() {}
int GfxDevice::GetDefaultRenderTextureFormat() { return 0; }
int GfxDevice::GetDefaultHDRRenderTextureFormat() { return 2; }
void* GfxDevice::GetNativeDevicePointer() { return nullptr; }
void* GfxDevice::GetNativeTexturePointer(int) { return nullptr; }
uint32_t GfxDevice::GetNativeTextureID(int textureID) {
    // Keeps the low 32 bits of the native value: 0x100000005 becomes 5, and an unregistered ID
    // gives 0.
    return uint32_t(uint64_t(TextureIdMap::QueryNativeTexture(textureID)) & 0xFFFFFFFFu);
}
// The callbacks run around the real device's hooks, which may not be the device this was called
// on.
void GfxDevice::IssuePluginEvent(int eventID) { DispatchPluginRenderEvent(eventID); }
// The first ID is 1, so a zero ID does not name a buffer until the counter wraps.
ComputeBufferID GfxDevice::CreateComputeBufferID() { return s_GfxComputeBufferIDCounter.fetch_add(1) + 1; }
void GfxDevice::FreeComputeBufferID(ComputeBufferID) {}
void GfxDevice::SetComputeBufferData(ComputeBufferID, const void*, size_t) {}
// Nothing is written to the destination, so its contents stay as the caller left them.
void GfxDevice::GetComputeBufferData(ComputeBufferID, void*, size_t) {}
void GfxDevice::CopyComputeBufferCount(ComputeBufferID, ComputeBufferID, uint32_t) {}
void GfxDevice::SetRandomWriteTargetTexture(int, int) {}
void GfxDevice::SetRandomWriteTargetBuffer(int, ComputeBufferID) {}
void GfxDevice::ClearRandomWriteTargets() {}
// Compute is optional: the base returns a zero handle, and the calls below ignore their arguments
// and leave handle arrays unwritten.
ComputeProgramHandle GfxDevice::CreateComputeProgram(const uint8_t*, size_t) { return 0; }
void GfxDevice::DestroyComputeProgram(ComputeProgramHandle&) {}
void GfxDevice::CreateComputeConstantBuffers(int, const uint32_t*, ConstantBufferHandle*) {}
void GfxDevice::DestroyComputeConstantBuffers(int, ConstantBufferHandle*) {}
void GfxDevice::CreateComputeBuffer(ComputeBufferID, size_t, size_t, uint32_t) {}
void GfxDevice::DestroyComputeBuffer(ComputeBufferID) {}
void GfxDevice::UpdateComputeConstantBuffers(int, ConstantBufferHandle*, uint32_t, const uint32_t*, const uint8_t*,
                                             uint32_t) {}
void GfxDevice::UpdateComputeConstantBuffers(int, ConstantBufferHandle*, uint32_t, size_t, const uint8_t*, const int*,
                                             const int*, const int*) {}
void GfxDevice::UpdateComputeResources(int, const int*, const int*, int, const ComputeBufferID*, const int*) {}
void GfxDevice::UpdateComputeResources(int, const uint64_t*, const int*, int, const uint32_t*, int, const uint64_t*,
                                       const int*, int, const uint64_t*, const uint64_t*, const int*) {}
void GfxDevice::DispatchComputeProgram(ComputeProgramHandle&, int, int, int) {}
void GfxDevice::DrawProcedural(int, int, int) {}
void GfxDevice::DrawProceduralIndirect(int, ComputeBufferID, uint32_t) {}
void GfxDevice::SetStereoTarget(int) {}
int GfxDevice::ReservedQuery() { return 0; }
int GfxDevice::ApplyCameraTargetHint(int) { return 0; }

// --- Threadable devices ----------------------------------------------------------------------------

void GfxThreadableDevice::SetShadersMainThread(SubProgram* const*, const Tintora::PropertySheet*) {
    // Logs the misuse and binds nothing, so the previous programs stay in place.
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}
void GfxThreadableDevice::OnDeviceCreated(bool) {}
void GfxThreadableDevice::CreateShaderParameters(SubProgram*, int) {}

// Replaces the pending properties with copies, so the block may change afterwards. Each record's
// offset points into the values array, so the two arrays must be replaced together; an empty block
// leaves both empty.
void GfxDevice::SetMaterialProperties(const MaterialPropertyBlock& block) {
    m_MaterialProperties.assign(block.GetProperties().begin(), block.GetProperties().end());
    m_MaterialPropertyValues.assign(block.GetValues().begin(), block.GetValues().end());
}
