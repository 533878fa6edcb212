#pragma once
// The command stream between the device client and the render worker: the opcodes and the records
// that follow them. The writers (client, threaded buffers, display lists) and the reader (the worker)
// both place every record through the helpers below, with the alignment the record type carries, so
// the two sides cannot disagree on where an item lies.

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Threads/CommandStreamBuffer.h"

enum GfxCommand : uint32_t {
    kGfxCmd_First = 10001,
    kGfxCmd_InvalidateState = 10001,
    kGfxCmd_SetDeviceValue = 10003,
    kGfxCmd_Clear = 10004,
    kGfxCmd_SetUserBackfaceMode = 10005,
    kGfxCmd_SetInvertProjectionMatrix = 10006,
    kGfxCmd_CreateBlendState = 10008,
    kGfxCmd_CreateDepthState = 10009,
    kGfxCmd_CreateStencilState = 10010,
    kGfxCmd_CreateRasterState = 10011,
    kGfxCmd_SetBlendState = 10012,
    kGfxCmd_SetDepthState = 10013,
    kGfxCmd_SetStencilState = 10014,
    kGfxCmd_SetRasterState = 10015,
    kGfxCmd_SetSRGBWrite = 10016,
    kGfxCmd_SetWorldMatrix = 10017,
    kGfxCmd_SetViewMatrix = 10018,
    kGfxCmd_SetProjectionMatrix = 10019,
    kGfxCmd_SetInverseScale = 10020,
    kGfxCmd_SetNormalizationBackface = 10021,
    kGfxCmd_SetFFLighting = 10022,
    kGfxCmd_SetMaterial = 10023,
    kGfxCmd_SetColor = 10024,
    kGfxCmd_SetViewport = 10025,
    kGfxCmd_SetScissorRect = 10026,
    kGfxCmd_DisableScissor = 10027,
    kGfxCmd_CreateTextureCombiners = 10028,
    kGfxCmd_DeleteTextureCombiners = 10029,
    kGfxCmd_SetTextureCombiners = 10030,
    kGfxCmd_SetTexture = 10031,
    kGfxCmd_SetTextureParams = 10032,
    kGfxCmd_SetTextureTransform = 10033,
    kGfxCmd_SetTextureName = 10034,
    kGfxCmd_SetMaterialProperties = 10035,
    kGfxCmd_CreateGpuProgram = 10036,
    kGfxCmd_SetShadersMainThread = 10037,
    kGfxCmd_CreateFogVariant = 10038,  // the worker makes a program's parameters for a fog mode
    kGfxCmd_DestroySubProgram = 10039,
    kGfxCmd_SetConstantBufferInfo = 10040,
    kGfxCmd_DisableLights = 10041,
    kGfxCmd_SetLight = 10042,
    kGfxCmd_SetAmbient = 10043,
    kGfxCmd_EnableFog = 10044,
    kGfxCmd_DisableFog = 10045,
    kGfxCmd_BeginSkinning = 10046,
    kGfxCmd_SkinMesh = 10047,
    kGfxCmd_EndSkinning = 10048,
    kGfxCmd_BeginStaticBatching = 10049,
    kGfxCmd_StaticBatchMesh = 10050,
    kGfxCmd_EndStaticBatching = 10051,
    kGfxCmd_BeginDynamicBatching = 10052,
    kGfxCmd_DynamicBatchMesh = 10053,
    kGfxCmd_DynamicBatchSprite = 10054,
    kGfxCmd_EndDynamicBatching = 10055,
    kGfxCmd_AddBatchingStats = 10056,
    kGfxCmd_CreateRenderColorSurface = 10057,
    kGfxCmd_CreateRenderDepthSurface = 10058,
    kGfxCmd_DestroyRenderSurface = 10059,
    kGfxCmd_DiscardContents = 10060,
    kGfxCmd_SetRenderTargets = 10061,
    kGfxCmd_SetRenderTarget = 10062,
    kGfxCmd_ResolveColorSurface = 10063,
    kGfxCmd_ResolveDepthIntoTexture = 10064,
    kGfxCmd_SetSurfaceFlags = 10065,
    kGfxCmd_UploadTexture2D = 10066,
    kGfxCmd_UploadTextureSubData2D = 10067,
    kGfxCmd_UploadTextureCube = 10068,
    kGfxCmd_UploadTexture3D = 10069,
    kGfxCmd_DeleteTexture = 10070,
    kGfxCmd_ReservedPairQuery = 10071,
    kGfxCmd_ReservedDataUpload = 10072,
    kGfxCmd_BeginFrame = 10073,
    kGfxCmd_EndFrame = 10074,
    kGfxCmd_PresentFrame = 10075,
    kGfxCmd_HandleInvalidState = 10076,
    kGfxCmd_FinishRendering = 10077,
    kGfxCmd_InsertCPUFence = 10078,
    kGfxCmd_ImmediateVertex = 10079,
    kGfxCmd_ImmediateNormal = 10080,
    kGfxCmd_ImmediateColor = 10081,
    kGfxCmd_ImmediateTexCoordAll = 10082,
    kGfxCmd_ImmediateTexCoord = 10083,
    kGfxCmd_ImmediateBegin = 10084,
    kGfxCmd_ImmediateEnd = 10085,
    kGfxCmd_CaptureScreenshot = 10086,
    kGfxCmd_ReadbackImage = 10087,
    kGfxCmd_GrabIntoRenderTexture = 10088,
    kGfxCmd_ReservedSyncCall = 10089,
    kGfxCmd_ResetFrameStats = 10090,
    kGfxCmd_BeginFrameTimer = 10091,
    kGfxCmd_EndFrameTimer = 10092,
    kGfxCmd_SaveStats = 10093,
    kGfxCmd_RestoreStats = 10094,
    kGfxCmd_SynchronizeStats = 10095,
    kGfxCmd_SetWireframe = 10097,
    kGfxCmd_Quit = 10099,
    kGfxCmd_VBOUpdateVertexData = 10100,
    kGfxCmd_VBOUpdateIndexData = 10101,
    kGfxCmd_VBODraw = 10102,
    kGfxCmd_VBODrawCustomIndexed = 10103,
    kGfxCmd_VBORecreate = 10104,
    kGfxCmd_VBOUnmapVertexStream = 10105,
    kGfxCmd_VBOSetVertexStreamMode = 10107,
    kGfxCmd_VBOSetIndicesDynamic = 10108,
    kGfxCmd_CreateVBO = 10113,
    kGfxCmd_DeleteVBO = 10114,
    kGfxCmd_VBOUseForGPUSkinning = 10115,
    kGfxCmd_DynamicVBOReleaseChunk = 10116,
    kGfxCmd_DynamicVBODrawChunk = 10117,
    kGfxCmd_CallDisplayList = 10118,
    kGfxCmd_EndDisplayList = 10119,
    kGfxCmd_AcquireOwnership = 10126,  // the worker takes the device back
    kGfxCmd_ReleaseOwnership = 10127,  // the worker gives the device up
    kGfxCmd_RunPluginEvent = 10137,
    kGfxCmd_SetComputeBufferData = 10138,
    kGfxCmd_GetComputeBufferData = 10139,
    kGfxCmd_CopyComputeBufferCount = 10140,
    kGfxCmd_SetRandomWriteTargetTexture = 10141,
    kGfxCmd_SetRandomWriteTargetBuffer = 10142,
    kGfxCmd_ClearRandomWriteTargets = 10143,
    kGfxCmd_CreateComputeProgram = 10144,
    kGfxCmd_DestroyComputeProgram = 10145,
    kGfxCmd_CreateComputeConstantBuffers = 10146,
    kGfxCmd_DestroyComputeConstantBuffers = 10147,
    kGfxCmd_CreateComputeBuffer = 10148,
    kGfxCmd_DestroyComputeBuffer = 10149,
    kGfxCmd_UpdateComputeConstantBuffers = 10150,
    kGfxCmd_UpdateComputeResources = 10151,
    kGfxCmd_DispatchComputeProgram = 10152,
    kGfxCmd_DrawProcedural = 10153,
    kGfxCmd_DrawProceduralIndirect = 10154,
    kGfxCmd_CapabilitiesReadback = 10155,
    kGfxCmd_DeleteGPUSkinningInfo = 10157,
    kGfxCmd_SkinOnGPU = 10158,
    kGfxCmd_UpdateSkinSourceData = 10159,
    kGfxCmd_UpdateSkinBonePoses = 10160,
    kGfxCmd_SetStereoTarget = 10162,
    kGfxCmd_ApplyCameraTargetHint = 10163,
    kGfxCmd_Last = 10163,
};
enum { kGfxCommandCount = kGfxCmd_Last - kGfxCmd_First + 1 };

// The 26 codes inside the range that carry no operation. Nothing writes them; the reader stops on
// them because records carry no length, so nothing after an unknown code can be found again.
bool IsGfxCommandUnused(uint32_t opcode);
// Codes this client writes and this worker replays; the others of the range are sent as
// ownership exchanges around a direct call (see GfxDeviceClient) and are never written.
bool IsGfxCommandHandled(uint32_t opcode);

// Streamed payloads travel in chunks of this size; payloads up to half the ring travel inline.
enum { kGfxStreamChunkSize = 4096, kGfxReadbackChunkSize = 16384 };
// Compute constant-buffer and resource lists travel with at most this many entries each; the reader keeps
// them in arrays of this size.
enum { kGfxMaxComputeListEntries = 16 };
// A prepared texture stage travels in a record of this size.
enum { kGfxTexEnvRecordSize = 88 };

// --- Item placement, shared by both sides -----------------------------------------------------------

template <class T>
constexpr uint32_t GfxItemAlignment() {
    return alignof(T) < 4 ? 4 : alignof(T);
}

template <class T>
inline void WriteGfxItem(CommandStreamBuffer& stream, const T& value) {
    std::memcpy(stream.GetWriteDataPointer(sizeof(T), GfxItemAlignment<T>()), &value, sizeof(T));
}
// The item stays valid in the stream until the reader releases what it has read.
template <class T>
inline const T& ReadGfxItem(CommandStreamBuffer& stream) {
    return *static_cast<const T*>(stream.GetReadDataPointer(sizeof(T), GfxItemAlignment<T>()));
}
inline void WriteGfxOpcode(CommandStreamBuffer& stream, uint32_t opcode) { WriteGfxItem<uint32_t>(stream, opcode); }
template <class T>
inline void WriteGfxAddress(CommandStreamBuffer& stream, T* pointer) {
    WriteGfxItem<uint64_t>(stream, reinterpret_cast<uintptr_t>(pointer));
}
template <class T>
inline T* ReadGfxAddress(CommandStreamBuffer& stream) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(ReadGfxItem<uint64_t>(stream)));
}

// --- Records ------------------------------------------------------------------------------------

struct alignas(4) GfxCmdMatrix {
    float m[16];
};
struct alignas(4) GfxCmdVector {
    float v[4];
};
struct alignas(4) GfxCmdRect {
    int32_t x, y, width, height;
};
struct alignas(4) GfxCmdClear {
    uint32_t flags;
    float color[4];
    float depth;
    int32_t stencil;
};
struct alignas(4) GfxCmdNormalizationBackface {
    int32_t mode;
    int32_t backface;
};
struct alignas(4) GfxCmdFFLighting {
    uint8_t on, separateSpecular, pad[2];
    int32_t colorMaterial;
};
struct alignas(4) GfxCmdMaterial {
    float ambient[4], diffuse[4], specular[4], emissive[4];
    float shininess;
};
struct alignas(8) GfxCmdSetTexture {
    int32_t shaderType, unit, samplerUnit, pad;
    int64_t textureID;
    int32_t dimension;
    float mipBias;
};
struct alignas(8) GfxCmdTextureParams {
    int64_t textureID;
    int32_t dimension, filterMode, wrapMode, anisoLevel;
    uint8_t hasMipMap, pad[3];
    int32_t flag;
};
struct alignas(4) GfxCmdTextureTransform {
    int32_t unit, dimension, texGen;
    uint8_t identity, pad[3];
    float matrix[16];
};
struct alignas(8) GfxCmdTextureName {
    int64_t textureID;
    uint32_t length;  // with the terminating zero
    uint32_t pad;
};
struct alignas(4) GfxCmdLight {
    uint8_t bytes[64];  // the light record, zero-padded
};
// The fog record as it travels: mode, colour, then start, end and density.
struct alignas(4) GfxCmdFog {
    int32_t mode;
    float color[4];
    float start, end, density;
};
struct alignas(8) GfxCmdColorSurface {
    int64_t textureID;
    int32_t width, height, samples, dimension, format;
    uint32_t createFlags;
    uint32_t pad[2];
};
struct alignas(8) GfxCmdDepthSurface {
    int64_t textureID;
    int32_t width, height, samples, dimension, depthFormat;
    uint32_t createFlags;
};
struct alignas(8) GfxCmdRenderTargets {
    uint64_t colors[4];
    uint64_t depth;
    int32_t count, mipLevel, face, pad;
};
struct alignas(8) GfxCmdSurfacePair {
    uint64_t first, second;
};
struct alignas(8) GfxCmdSurfaceFlags {
    uint64_t surface;
    uint32_t flags, keepFlags;
};
struct alignas(8) GfxCmdUploadTexture2D {
    int64_t textureID;
    int32_t dimension;
    uint32_t dataSize;
    int32_t width, height, format, mipCount;
    uint32_t uploadFlags;
    int32_t skipMipLevels, usageMode, colorSpace;
};
struct alignas(8) GfxCmdUploadSubData2D {
    int64_t textureID;
    uint32_t dataSize;
    int32_t mipLevel, x, y, width, height, format;
    uint32_t pad;
};
// Cube and volume uploads: after the size, the operation's remaining parameters in order.
struct alignas(8) GfxCmdUploadTextureN {
    int64_t textureID;
    uint32_t dataSize;
    int32_t values[6];
    uint32_t pad;
};
struct alignas(4) GfxCmdPresent {
    uint8_t signal, hasDescription, pad[2];
    uint32_t presentCount;
};
enum { kGfxPresentDescriptionSize = 40 };
struct alignas(4) GfxCmdPresentDescription {
    uint8_t bytes[kGfxPresentDescriptionSize];
};
struct alignas(4) GfxCmdFloat3 {
    float x, y, z;
};
struct alignas(4) GfxCmdTexCoord {
    int32_t unit;
    float x, y, z;
};
struct alignas(8) GfxCmdScreenshot {
    int32_t left, bottom, width, height;
    uint64_t destination;
    uint64_t result;
};
struct alignas(8) GfxCmdVBOStream {
    uint64_t cell;
    uint32_t stream, value;
};
struct alignas(8) GfxCmdVBOValue {
    uint64_t cell;
    uint32_t value, pad;
};
struct alignas(4) GfxCmdChannels {
    uint8_t bytes[40];  // the channel assignment
};
struct alignas(8) GfxCmdDrawVBO {
    uint64_t cell;
    GfxCmdChannels channels;
    uint32_t firstIndexByte, indexCount, topology, firstVertex, vertexCount, pad;
};
struct alignas(8) GfxCmdDrawCustomIndexed {
    uint64_t cell;
    GfxCmdChannels channels;
    uint32_t indexCount, topology, vertexRangeBegin, vertexRangeEnd, drawVertexCount, pad;
};
struct alignas(4) GfxCmdReleaseChunk {
    uint32_t channelMask, stride, vertexCount, indexCount, renderMode;
};
// Six stages: program, parameter list and the size of the prepared values that follow the block.
struct alignas(8) GfxCmdShaders {
    uint64_t programs[6];
    uint64_t parameters[6];
    int32_t sizes[6];
};
// Prepared values of a stage start 16-aligned, so the device reads them as the direct path's buffers.
enum { kGfxShaderValuesAlignment = 16 };
struct alignas(8) GfxCmdFogVariant {
    uint64_t subProgram;
    int32_t fogMode, pad;
};
struct alignas(4) GfxCmdMaterialPropertyCounts {
    uint32_t propertyCount, floatCount;
};
struct alignas(8) GfxCmdCreateGpuProgram {
    uint64_t source, output, result;
};
struct alignas(8) GfxCmdPairQuery {
    uint64_t handle;
    int32_t values[5];
    uint32_t pad;
    uint64_t result;
};
struct alignas(8) GfxCmdDataUpload {
    uint64_t handle;
    int32_t a, b, c;
    uint32_t dataSize;
    int32_t e;
    uint32_t pad;
};
struct alignas(8) GfxCmdReadbackImage {
    uint64_t image;
    int32_t left, bottom, width, height, destX, destY;
    uint64_t result;
};
struct alignas(8) GfxCmdGrab {
    uint64_t colorSurface, depthSurface;
    int32_t x, y, width, height;
};
struct alignas(4) GfxCmdBeginStaticBatching {
    GfxCmdChannels channels;
    int32_t topology;
};
// Index references carry the caller's index pointer in their first 8 bytes.
struct alignas(8) GfxCmdStaticBatchMesh {
    uint32_t firstVertex, vertexCount;
    uint64_t indices, indexPad;
    uint32_t firstIndex, indexCount;
};
struct alignas(8) GfxCmdEndStaticBatching {
    uint64_t cell;
    GfxCmdMatrix matrix;
    int32_t transformType, sourceChannels;
};
struct alignas(8) GfxCmdBeginDynamicBatching {
    GfxCmdChannels channels;
    uint32_t channelMask, pad;
    uint64_t stride, maxVertices;
    uint32_t maxIndices;
    int32_t topology;  // in the block's last four bytes, which carry nothing else
};
// The vertex-data record's place carries the caller's vertex pointer in its first 8 bytes.
struct alignas(8) GfxCmdDynamicBatchMesh {
    GfxCmdMatrix matrix;
    uint64_t vertices;
    uint8_t vertexRecordRest[80];
    uint32_t firstVertex, vertexCount;
    uint64_t indices, indexPad;
    uint32_t firstIndex, indexCount;
};
struct alignas(8) GfxCmdDynamicBatchSprite {
    GfxCmdMatrix matrix;
    uint64_t sprite;
    uint32_t vertexCount;
    uint32_t hasMatrix;  // unnamed bytes of the block: a null matrix adds nothing on the device
    uint64_t indices;
    uint32_t indexCount, color;
};
// A skin description travels as a 120-byte block, zero past the record.
struct alignas(8) GfxCmdSkinMesh {
    uint8_t bytes[120];
};
struct alignas(4) GfxCmdBatchingStats {
    int32_t tris, verts, calls;
};

static_assert(sizeof(GfxCmdClear) == 28 && sizeof(GfxCmdMaterial) == 68 && sizeof(GfxCmdSetTexture) == 32 &&
                  sizeof(GfxCmdTextureParams) == 32 && sizeof(GfxCmdTextureTransform) == 80 &&
                  sizeof(GfxCmdTextureName) == 16 && sizeof(GfxCmdFog) == 32 && sizeof(GfxCmdColorSurface) == 40 &&
                  sizeof(GfxCmdDepthSurface) == 32 && sizeof(GfxCmdRenderTargets) == 56 &&
                  sizeof(GfxCmdUploadTexture2D) == 48 && sizeof(GfxCmdUploadSubData2D) == 40 &&
                  sizeof(GfxCmdUploadTextureN) == 40 && sizeof(GfxCmdDrawVBO) == 72 &&
                  sizeof(GfxCmdDrawCustomIndexed) == 72 && sizeof(GfxCmdScreenshot) == 32 &&
                  sizeof(GfxCmdReleaseChunk) == 20 && sizeof(GfxCmdCreateGpuProgram) == 24 &&
                  sizeof(GfxCmdPairQuery) == 40 && sizeof(GfxCmdDataUpload) == 32 &&
                  sizeof(GfxCmdReadbackImage) == 40 && sizeof(GfxCmdGrab) == 32 &&
                  sizeof(GfxCmdBeginStaticBatching) == 44 && sizeof(GfxCmdStaticBatchMesh) == 32 &&
                  sizeof(GfxCmdEndStaticBatching) == 80 && sizeof(GfxCmdBeginDynamicBatching) == 72 &&
                  sizeof(GfxCmdDynamicBatchMesh) == 184 && sizeof(GfxCmdDynamicBatchSprite) == 96 &&
                  sizeof(GfxCmdBatchingStats) == 12 && sizeof(GfxCmdSkinMesh) == 120 && sizeof(GfxCmdShaders) == 120 &&
                  sizeof(GfxCmdFogVariant) == 16,
              "command records keep their wire sizes");

// --- Payloads ------------------------------------------------------------------------------------

// Data behind a command: inline when it fits in half the ring or a display list is recorded (the
// stream grows then), else streamed in chunks so that a block larger than the ring passes through it.
void WriteGfxPayload(CommandStreamBuffer& stream, const void* data, uint32_t size);
// The same choice on the reading side; scratch receives streamed data. The answer stays valid until
// the next release of the stream.
const void* ReadGfxPayload(CommandStreamBuffer& stream, uint32_t size, bool replayingList,
                           std::vector<uint8_t>& scratch);
// The chunk size of streamed data in that stream: 4096 bytes, or a quarter of a smaller ring so that a
// chunk always fits. Writer and reader see the same buffer size, so they agree.
uint32_t GfxStreamChunkSize(const CommandStreamBuffer& stream);
// A block of items whose size comes from counts: the space in the stream, or a fatal error when it could
// never have been written (larger than the ring). A read past a finished buffer's end is served zeroed.
const void* ReadGfxBlock(CommandStreamBuffer& stream, uint64_t size, uint32_t alignment);
// Whether a block of that size fits the stream at all (rings cannot hold more than their size).
bool GfxBlockFits(const CommandStreamBuffer& stream, uint64_t size);
// The capabilities read-back: replies come in slots of a chunk size both sides read from the stream, at
// most 16384 bytes and small enough that a slot fits in half the ring.
uint32_t GfxReadbackChunkSize(const CommandStreamBuffer& stream);
// The capabilities block: every fixed-size field of the capability record (its texts stay behind).
struct GraphicsCaps;
uint32_t GetGfxCapsBlockSize();
void WriteGfxCapsBlock(const GraphicsCaps& caps, uint8_t* out);
// Copies min(size, block size) bytes of a received block into the record.
void ReadGfxCapsBlock(GraphicsCaps& caps, const uint8_t* data, uint32_t size);
// Whether a writer sends a payload of that size in chunks.
bool IsGfxPayloadStreamed(const CommandStreamBuffer& stream, uint32_t size);
