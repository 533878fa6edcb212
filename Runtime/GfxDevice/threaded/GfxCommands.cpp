/*
 * Classifies command codes and decides how data of variable size lies in the stream between the
 * device client and the render worker. Payloads lie inline, padded to four bytes, unless a
 * threaded ring is too small for that; then they pass through in chunks. Nothing in the stream
 * marks which form was used: writer and reader each derive it from the stream's mode, its buffer
 * size and the payload size, so the sizing functions must give both sides the same answer. The
 * capability block is a raw copy of the tail of GraphicsCaps, which ties both sides to one record
 * layout.
 */
#include "Runtime/GfxDevice/threaded/GfxCommands.h"

#include <cstdlib>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace {

// These are the numbers the enum skips between its first and last code. A new command that takes
// one has to leave this list when it joins the handled one, or the disjointness assertion fails.
constexpr uint32_t kGfxUnusedCommands[] = {10002, 10007, 10096, 10098, 10106, 10109, 10110, 10111, 10112,
                                           10120, 10121, 10122, 10123, 10124, 10125, 10128, 10129, 10130,
                                           10131, 10132, 10133, 10134, 10135, 10136, 10156, 10161};
static_assert(sizeof(kGfxUnusedCommands) / sizeof(kGfxUnusedCommands[0]) == 26, "26 codes carry no operation");

// The order is free, since an entry only marks its byte in the table. A code left out here and
// above keeps kind 0, and both queries below answer false for it, as for HandleInvalidState.
constexpr uint32_t kGfxHandledCommands[] = {
    kGfxCmd_InvalidateState,
    kGfxCmd_SetDeviceValue,
    kGfxCmd_Clear,
    kGfxCmd_SetUserBackfaceMode,
    kGfxCmd_SetInvertProjectionMatrix,
    kGfxCmd_CreateBlendState,
    kGfxCmd_CreateDepthState,
    kGfxCmd_CreateStencilState,
    kGfxCmd_CreateRasterState,
    kGfxCmd_SetBlendState,
    kGfxCmd_SetDepthState,
    kGfxCmd_SetStencilState,
    kGfxCmd_SetRasterState,
    kGfxCmd_SetSRGBWrite,
    kGfxCmd_SetWorldMatrix,
    kGfxCmd_CreateTextureCombiners,
    kGfxCmd_DeleteTextureCombiners,
    kGfxCmd_SetTextureCombiners,
    kGfxCmd_SetViewMatrix,
    kGfxCmd_SetProjectionMatrix,
    kGfxCmd_SetInverseScale,
    kGfxCmd_SetNormalizationBackface,
    kGfxCmd_SetFFLighting,
    kGfxCmd_SetMaterial,
    kGfxCmd_SetColor,
    kGfxCmd_SetViewport,
    kGfxCmd_SetScissorRect,
    kGfxCmd_DisableScissor,
    kGfxCmd_SetTexture,
    kGfxCmd_SetTextureParams,
    kGfxCmd_SetTextureTransform,
    kGfxCmd_SetTextureName,
    kGfxCmd_DisableLights,
    kGfxCmd_SetLight,
    kGfxCmd_SetAmbient,
    kGfxCmd_EnableFog,
    kGfxCmd_DisableFog,
    kGfxCmd_CreateRenderColorSurface,
    kGfxCmd_CreateRenderDepthSurface,
    kGfxCmd_DestroyRenderSurface,
    kGfxCmd_DiscardContents,
    kGfxCmd_SetRenderTargets,
    kGfxCmd_SetRenderTarget,
    kGfxCmd_ResolveColorSurface,
    kGfxCmd_ResolveDepthIntoTexture,
    kGfxCmd_SetSurfaceFlags,
    kGfxCmd_UploadTexture2D,
    kGfxCmd_UploadTextureSubData2D,
    kGfxCmd_UploadTextureCube,
    kGfxCmd_UploadTexture3D,
    kGfxCmd_DeleteTexture,
    kGfxCmd_BeginFrame,
    kGfxCmd_EndFrame,
    kGfxCmd_PresentFrame,
    kGfxCmd_FinishRendering,
    kGfxCmd_InsertCPUFence,
    kGfxCmd_ImmediateVertex,
    kGfxCmd_ImmediateNormal,
    kGfxCmd_ImmediateColor,
    kGfxCmd_ImmediateTexCoordAll,
    kGfxCmd_ImmediateTexCoord,
    kGfxCmd_ImmediateBegin,
    kGfxCmd_ImmediateEnd,
    kGfxCmd_CaptureScreenshot,
    kGfxCmd_ResetFrameStats,
    kGfxCmd_BeginFrameTimer,
    kGfxCmd_EndFrameTimer,
    kGfxCmd_SaveStats,
    kGfxCmd_RestoreStats,
    kGfxCmd_SynchronizeStats,
    kGfxCmd_SetWireframe,
    kGfxCmd_Quit,
    kGfxCmd_VBOUpdateVertexData,
    kGfxCmd_VBOUpdateIndexData,
    kGfxCmd_VBODraw,
    kGfxCmd_VBODrawCustomIndexed,
    kGfxCmd_VBORecreate,
    kGfxCmd_VBOUnmapVertexStream,
    kGfxCmd_VBOSetVertexStreamMode,
    kGfxCmd_VBOSetIndicesDynamic,
    kGfxCmd_CreateVBO,
    kGfxCmd_DeleteVBO,
    kGfxCmd_VBOUseForGPUSkinning,
    kGfxCmd_DynamicVBOReleaseChunk,
    kGfxCmd_DynamicVBODrawChunk,
    kGfxCmd_CallDisplayList,
    kGfxCmd_EndDisplayList,
    kGfxCmd_AcquireOwnership,
    kGfxCmd_ReleaseOwnership,
    kGfxCmd_RunPluginEvent,
    kGfxCmd_SetMaterialProperties,
    kGfxCmd_CreateGpuProgram,
    kGfxCmd_SetShadersMainThread,
    kGfxCmd_CreateFogVariant,
    kGfxCmd_DestroySubProgram,
    kGfxCmd_SetConstantBufferInfo,
    kGfxCmd_BeginSkinning,
    kGfxCmd_SkinMesh,
    kGfxCmd_EndSkinning,
    kGfxCmd_BeginStaticBatching,
    kGfxCmd_StaticBatchMesh,
    kGfxCmd_EndStaticBatching,
    kGfxCmd_BeginDynamicBatching,
    kGfxCmd_DynamicBatchMesh,
    kGfxCmd_DynamicBatchSprite,
    kGfxCmd_EndDynamicBatching,
    kGfxCmd_AddBatchingStats,
    kGfxCmd_ReservedPairQuery,
    kGfxCmd_ReservedDataUpload,
    kGfxCmd_ReadbackImage,
    kGfxCmd_GrabIntoRenderTexture,
    kGfxCmd_ReservedSyncCall,
    kGfxCmd_SetComputeBufferData,
    kGfxCmd_GetComputeBufferData,
    kGfxCmd_CopyComputeBufferCount,
    kGfxCmd_SetRandomWriteTargetTexture,
    kGfxCmd_SetRandomWriteTargetBuffer,
    kGfxCmd_ClearRandomWriteTargets,
    kGfxCmd_CreateComputeBuffer,
    kGfxCmd_DestroyComputeBuffer,
    kGfxCmd_CreateComputeProgram,
    kGfxCmd_DestroyComputeProgram,
    kGfxCmd_DispatchComputeProgram,
    kGfxCmd_CreateComputeConstantBuffers,
    kGfxCmd_DestroyComputeConstantBuffers,
    kGfxCmd_UpdateComputeConstantBuffers,
    kGfxCmd_UpdateComputeResources,
    kGfxCmd_DrawProcedural,
    kGfxCmd_DrawProceduralIndirect,
    kGfxCmd_CapabilitiesReadback,
    kGfxCmd_DeleteGPUSkinningInfo,
    kGfxCmd_SkinOnGPU,
    kGfxCmd_UpdateSkinSourceData,
    kGfxCmd_UpdateSkinBonePoses,
    kGfxCmd_SetStereoTarget,
    kGfxCmd_ApplyCameraTargetHint,
};

}  // namespace

namespace {
// One byte per code of the range: 1 carries no operation, 2 handled here. Built at compile time, so the
// worker's check of every opcode is one load.
struct GfxCommandTable {
    // Indexed by code minus the first code. The table is a constant expression, so a listed code
    // outside the range would index past the array and stop the build.
    uint8_t kinds[kGfxCommandCount] = {};
    constexpr GfxCommandTable() {
        for (uint32_t opcode : kGfxUnusedCommands) kinds[opcode - kGfxCmd_First] = 1;
        for (uint32_t opcode : kGfxHandledCommands) kinds[opcode - kGfxCmd_First] = 2;
    }
};
constexpr GfxCommandTable kGfxCommandTable;
// The constructor writes the handled codes last, so a code in both lists would silently count as
// handled; this check turns that into a build error.
constexpr bool GfxTablesAreDisjoint() {
    for (uint32_t unused : kGfxUnusedCommands)
        for (uint32_t handled : kGfxHandledCommands)
            if (unused == handled) return false;
    return true;
}
static_assert(GfxTablesAreDisjoint(), "no code is both unused and handled");
}  // namespace

bool IsGfxCommandUnused(uint32_t opcode) {
    // The subtraction is unsigned: a code below the first, such as 10000, wraps to a huge value
    // and fails the same range test that stops codes above the last.
    return opcode - kGfxCmd_First < uint32_t(kGfxCommandCount) && kGfxCommandTable.kinds[opcode - kGfxCmd_First] == 1;
}

bool IsGfxCommandHandled(uint32_t opcode) {
    return opcode - kGfxCmd_First < uint32_t(kGfxCommandCount) && kGfxCommandTable.kinds[opcode - kGfxCmd_First] == 2;
}

uint32_t GfxStreamChunkSize(const CommandStreamBuffer& stream) {
    if (stream.GetMode() != CommandStreamBuffer::kModeThreaded) return kGfxStreamChunkSize;
    // Rounded down to a multiple of four: a ring of 1000 bytes gives 250, then 248. A ring of
    // 65536 gives 16384, which is capped at 4096, and one under 16 bytes still gets 4.
    const uint32_t quarter = (stream.GetBufferSize() / 4) & ~3u;
    return quarter < 4 ? 4 : (quarter < uint32_t(kGfxStreamChunkSize) ? quarter : uint32_t(kGfxStreamChunkSize));
}

bool GfxBlockFits(const CommandStreamBuffer& stream, uint64_t size) {
    // The size arrives in 64 bits so that a product of counts keeps its true value; anything above
    // 32 bits is refused here, because ReadGfxBlock narrows it afterwards.
    if (size > 0xFFFFFFFFull) return false;
    // A ring takes blocks up to half its size: with 4096 bytes, 2048 fits and 2049 does not. In
    // the other modes only the 32-bit limit applies.
    return stream.GetMode() != CommandStreamBuffer::kModeThreaded || size <= stream.GetBufferSize() / 2;
}

const void* ReadGfxBlock(CommandStreamBuffer& stream, uint64_t size, uint32_t alignment) {
    if (!GfxBlockFits(stream, size)) {
        // No writer makes such a block; waiting for it would never end.
        ReportLogFormat(kLogModeError, "Gfx command block of %llu bytes cannot be in this stream",
                        static_cast<unsigned long long>(size));
        std::abort();
    }
    return stream.GetReadDataPointer(uint32_t(size), alignment);
}

bool IsGfxPayloadStreamed(const CommandStreamBuffer& stream, uint32_t size) {
    // Exactly half the ring still travels inline. Writer and reader both ask this function, so a
    // changed limit moves them together; a limit on one side only would make the reader take
    // chunks for inline bytes.
    return stream.GetMode() == CommandStreamBuffer::kModeThreaded && size > stream.GetBufferSize() / 2;
}

void WriteGfxPayload(CommandStreamBuffer& stream, const void* data, uint32_t size) {
    if (IsGfxPayloadStreamed(stream, size)) {
        stream.WriteStreamingData(data, size, 4, GfxStreamChunkSize(stream));
        return;
    }
    // Publishing first lets the reader start on the command while the bytes are copied.
    stream.SubmitWriteData();
    // Sizes round up to four, 5 to 8 for instance, and the reader asks for the same padded size.
    // Only the first size bytes are written; the padding keeps whatever the buffer held.
    const uint32_t padded = (size + 3u) & ~3u;
    void* destination = stream.GetWriteDataPointer(padded, 4);
    if (size != 0 && data != nullptr) std::memcpy(destination, data, size);
    // Missing data becomes zeros, so the reader gets defined bytes and the stream keeps its
    // layout.
    if (size != 0 && data == nullptr) std::memset(destination, 0, size);
    // The payload is published only after the copy, so the reader cannot see it half written.
    stream.SubmitWriteData();
}

const void* ReadGfxPayload(CommandStreamBuffer& stream, uint32_t size, bool replayingList,
                           std::vector<uint8_t>& scratch) {
    // A recorded list holds its payloads inline whatever their size, so replay must skip the size
    // test even where the same size would be streamed in a live ring.
    if (!replayingList && IsGfxPayloadStreamed(stream, size)) {
        // The result points into scratch, so using the same vector for another payload overwrites
        // it.
        scratch.resize(size);
        stream.ReadStreamingData(scratch.data(), size, 4, GfxStreamChunkSize(stream));
        return scratch.data();
    }
    // This ends the life of items read earlier: a reference from ReadGfxItem must be copied out
    // before the call. The size is passed by value and survives.
    stream.ReleaseReadData();
    return stream.GetReadDataPointer((size + 3u) & ~3u, 4);
}

uint32_t GfxReadbackChunkSize(const CommandStreamBuffer& stream) {
    if (stream.GetMode() != CommandStreamBuffer::kModeThreaded) return kGfxReadbackChunkSize;
    const uint32_t half = stream.GetBufferSize() / 2;
    // Keeps the slot at least four bytes below half the ring: 32768 gives 16384 - 4 = 16380, just
    // under the cap, and 1024 gives 508. When half the ring is 8 bytes or less, the slot is 4.
    const uint32_t fits = half > 8 ? ((half - 4) & ~3u) : 4;
    return fits < uint32_t(kGfxReadbackChunkSize) ? fits : uint32_t(kGfxReadbackChunkSize);
}

namespace {
// The fixed-size fields run from the first one after the texts to the end of the record.
uint32_t GfxCapsBlockOffset() {
    // The offset is measured on a real record, built once on first use. Fields from reservedWord
    // on are copied as raw bytes, so a member that owns memory must stay in front of it, and a
    // plain field placed there would not travel.
    static const GraphicsCaps probe;
    return uint32_t(reinterpret_cast<const uint8_t*>(&probe.reservedWord) - reinterpret_cast<const uint8_t*>(&probe));
}
}  // namespace

uint32_t GetGfxCapsBlockSize() { return uint32_t(sizeof(GraphicsCaps)) - GfxCapsBlockOffset(); }

// The caller provides at least GetGfxCapsBlockSize() bytes at out.
void WriteGfxCapsBlock(const GraphicsCaps& caps, uint8_t* out) {
    std::memcpy(out, reinterpret_cast<const uint8_t*>(&caps) + GfxCapsBlockOffset(), GetGfxCapsBlockSize());
}

void ReadGfxCapsBlock(GraphicsCaps& caps, const uint8_t* data, uint32_t size) {
    // A shorter block leaves the remaining fields of caps as they were, and surplus bytes of a
    // longer one are ignored. With size 0 data is not touched.
    const uint32_t count = size < GetGfxCapsBlockSize() ? size : GetGfxCapsBlockSize();
    if (count != 0) std::memcpy(reinterpret_cast<uint8_t*>(&caps) + GfxCapsBlockOffset(), data, count);
}
