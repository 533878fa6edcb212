// Operations every device inherits on top of its vertex buffers: static and dynamic batching, CPU
// skinning as jobs writing into mapped vertex streams, the immediate-mode cube and sphere, and the
// frame statistics. One static batch, one dynamic batch and one skinning group are open at a time.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/SkinMeshInfo.h"
#include "Runtime/Meshes/Sprites/Sprite.h"

namespace {

// Counted in 16-bit indices, so the buffer allocated from it takes 98304 bytes.
constexpr uint32_t kBatchingStaticIndexCapacity = 49152;

// The single instance sits in a function-local static, so every device shares it. The first batch
// allocates the index buffer, later batches reuse it, and the destructor frees it when the static
// goes away.
struct StaticBatchState {
    bool active = false;
    int64_t startTime = 0;
    ChannelAssigns channels;
    int topology = 0;
    uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
    // Starts at the largest value so that the first mesh's std::min replaces it.
    uint32_t smallestFirstVertex = 0xFFFFFFFFu;
    uint32_t largestVertexEnd = 0;
    // The sum of the meshes' vertex counts, not the width of the range. Meshes covering vertices
    // 100 to 149 and 300 to 319 give a smallest first vertex of 100, an end of 320 and a total of
    // 70.
    uint32_t vertexTotal = 0;
    uint32_t meshCount = 0;
    ~StaticBatchState() { MORVA_FREE(MemoryLabel::ImmediateGeometry, indices); }
};

// Holds write cursors into a chunk that belongs to the dynamic VBO, so nothing is freed here.
// Cursors and counts must advance together: the counts decide whether the next mesh fits and where
// its indices start.
struct DynamicBatchState {
    // Also serves as the "batch is open" flag: while it is false, the mesh, sprite and end calls
    // return without doing anything.
    bool chunkAcquired = false;
    int64_t startTime = 0;
    ChannelAssigns channels;
    uint32_t channelMask = 0;
    uint32_t vertexCapacity = 0;
    uint32_t indexCapacity = 0;
    uint8_t* vertexWrite = nullptr;
    uint16_t* indexWrite = nullptr;
    uint32_t stride = 0;
    int topology = 0;
    uint32_t indexCount = 0;
    uint32_t vertexCount = 0;
    uint32_t meshCount = 0;
};

struct SkinningRecord {
    SkinMeshInfo info;
    // Non-null means that stream 0 of this VBO is mapped and must be unmapped once the job is
    // done. Null means the job uses the output already set in info.
    VBO* vbo = nullptr;
};

struct SkinningJobs {
    std::vector<SkinningRecord> records;
    // Minus one means there is no job group, and skins then run on the calling thread.
    int group = -1;
};

StaticBatchState& GetStaticBatch() {
    static StaticBatchState state;
    return state;
}
DynamicBatchState& GetDynamicBatch() {
    static DynamicBatchState state;
    return state;
}
SkinningJobs& GetSkinningJobs() {
    static SkinningJobs jobs;
    return jobs;
}

}  // namespace

// Used for statistics only. Unknown topologies count as zero primitives.
int GetBatchPrimitiveCount(int topology, uint32_t indexCount) {
    const int n = int(indexCount);
    switch (topology) {
        case 0:
            return n / 3;
        case 1:
            // Degenerate triangles that join strips are included in this count. The clamp keeps an
            // empty batch from counting as -2.
            return std::max(n - 2, 0);
        case 2:
            // Dividing first drops an incomplete quad: 10 indices are 2 whole quads, hence 4
            // triangles.
            return n / 4 * 2;
        case 3:
            return n / 2;
        case 4:
            return std::max(n - 1, 0);
        case 5:
            return n;
        default:
            return 0;
    }
}

// --- Skinning --------------------------------------------------------------------------------------

void GfxDevice::BeginSkinning(int maxSkinCount) {
    SkinningJobs& jobs = GetSkinningJobs();
    JobScheduler* scheduler = GetJobScheduler();
    // A request for zero or fewer skins still opens a group of one. Without a scheduler the group
    // stays -1 and SkinMesh does the work itself.
    jobs.group = scheduler != nullptr ? scheduler->BeginGroup(std::max(maxSkinCount, 1)) : -1;
    // Clearing neither unmaps nor releases anything, so EndSkinning must have closed the previous
    // group before this point.
    jobs.records.clear();
    // Jobs keep pointers into this vector, so its capacity is settled before the first submission.
    // Clearing keeps earlier capacity: after a group of 50, a group of 10 still has room for at
    // least 50 records.
    jobs.records.reserve(size_t(std::max(maxSkinCount, 0)));
}

// Works on its own copy of the skin info and calls Release on it exactly once: here if mapping
// fails or the record is not stored, otherwise in EndSkinning. A false result means nothing was
// skinned.
bool GfxDevice::SkinMesh(const SkinMeshInfo& skin, VBO* vbo) {
    SkinningJobs& jobs = GetSkinningJobs();
    SkinningRecord record;
    record.info = skin;
    if (vbo != nullptr) {
        VertexStreamData mapped;
        if (!vbo->MapVertexStream(mapped, 0)) {
            record.info.Release();
            return false;
        }
        // The job writes straight into the mapped stream, so the mapping has to outlive the job.
        record.info.outputVertices = mapped.buffer;
        record.vbo = vbo;
    }
    // The records must not move while jobs read them: the list was reserved for the expected count,
    // and past it the job runs here before the record is stored.
    JobScheduler* scheduler = GetJobScheduler();
    if (scheduler != nullptr && jobs.group >= 0 && jobs.records.size() < jobs.records.capacity()) {
        jobs.records.push_back(record);
        SkinningRecord& stored = jobs.records.back();
        // The job gets the address of the stored record, not of the local one, which is gone when
        // this method returns. If the scheduler refuses the job, it runs here and the record still
        // waits for EndSkinning.
        if (!scheduler->SubmitJob(jobs.group, &SkinMeshJob, &stored.info, nullptr)) SkinMeshJob(&stored.info);
    } else {
        SkinMeshJob(&record.info);
        if (jobs.records.size() < jobs.records.capacity()) {
            jobs.records.push_back(record);
        } else {
            // The job has already finished on this thread and no record will reach EndSkinning, so
            // the stream is unmapped and the info released at once.
            if (record.vbo != nullptr) record.vbo->UnmapVertexStream(0);
            record.info.Release();
        }
    }
    return true;
}

void GfxDevice::EndSkinning() {
    SkinningJobs& jobs = GetSkinningJobs();
    JobScheduler* scheduler = GetJobScheduler();
    // Waiting must come first: until the group is done, jobs may still be reading the records and
    // writing to the mapped streams released below.
    if (scheduler != nullptr && jobs.group >= 0) scheduler->WaitForGroup(jobs.group);
    jobs.group = -1;
    for (SkinningRecord& record : jobs.records) {
        if (record.vbo != nullptr) record.vbo->UnmapVertexStream(0);
        record.info.Release();
    }
    jobs.records.clear();
}

// --- Static batching -------------------------------------------------------------------------------

void GfxDevice::BeginStaticBatching(const ChannelAssigns& channels, int topology) {
    // Channels and topology are fixed here for the whole batch; the meshes added later supply only
    // vertex ranges and indices.
    StaticBatchState& batch = GetStaticBatch();
    if (batch.indices == nullptr)
        batch.indices = static_cast<uint16_t*>(
            MORVA_MALLOC_ALIGNED(MemoryLabel::ImmediateGeometry, kBatchingStaticIndexCapacity * 2, 32));
    batch.startTime = GetGfxStatsTicks();
    batch.channels = channels;
    batch.indexCount = batch.vertexTotal = batch.meshCount = 0;
    batch.smallestFirstVertex = 0xFFFFFFFFu;
    batch.largestVertexEnd = 0;
    batch.topology = topology;
    batch.active = true;
}

// Collects indices without touching vertices: all meshes must already lie in the one VBO that is
// handed to EndStaticBatching. A mesh that does not fit is left out before any total changes, so
// the batch stays usable.
void GfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices,
                                uint32_t firstIndex, uint32_t indexCount) {
    StaticBatchState& batch = GetStaticBatch();
    if (!batch.active || indices == nullptr) return;
    // Room for the indices and the two or three a strip join adds.
    if (batch.indexCount + indexCount + 3 > kBatchingStaticIndexCapacity) {
        ErrorString("Static batch exceeds its index buffer; mesh left out");
        return;
    }
    batch.vertexTotal += vertexCount;
    batch.smallestFirstVertex = std::min(batch.smallestFirstVertex, firstVertex);
    // The end is exclusive, one past the mesh's last vertex.
    batch.largestVertexEnd = std::max(batch.largestVertexEnd, firstVertex + vertexCount);
    // firstIndex is a byte offset, so halving it gives the element: 12 means index 6. The index
    // values still refer to the shared VBO. This call is also the only place where indexCount can
    // grow while the batch is open.
    CopyStripIndicesStitched(batch.indices, batch.indexCount, indices + firstIndex / 2, indexCount,
                             batch.topology == 1);
    batch.meshCount += 1;
}

// Draws everything collected with one matrix, so only meshes sharing a transform belong in the
// same batch. The index buffer is kept for the next batch.
void GfxDevice::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int transformType, int) {
    StaticBatchState& batch = GetStaticBatch();
    if (!batch.active) return;
    batch.active = false;
    SetWorldMatrixAndType(matrix.GetPtr(), transformType);
    if (batch.indexCount > 0)
        vbo.DrawCustomIndexed(batch.channels, batch.indices, batch.indexCount, GfxPrimitiveType(batch.topology),
                              batch.smallestFirstVertex, batch.largestVertexEnd, batch.vertexTotal);
    // The time runs from BeginStaticBatching, so it includes whatever the caller did between
    // adding meshes. An empty batch skips the draw but is still added to the statistics.
    m_Stats.drawTime += GetGfxStatsTicks() - batch.startTime;
    AddBatchingStats(GetBatchPrimitiveCount(batch.topology, batch.indexCount), int(batch.vertexTotal),
                     int(batch.meshCount));
}

// --- Dynamic batching ------------------------------------------------------------------------------

void GfxDevice::BeginDynamicBatching(const ChannelAssigns& channels, uint32_t channelMask, size_t stride,
                                     size_t maxVertices, size_t maxIndices, int topology) {
    DynamicBatchState& batch = GetDynamicBatch();
    batch.startTime = GetGfxStatsTicks();
    batch.channels = channels;
    batch.channelMask = channelMask;
    batch.vertexCapacity = uint32_t(maxVertices);
    // Each quad of 4 indices is written as 6 triangle indices, so room for 8 quad indices becomes
    // room for 12.
    batch.indexCapacity = uint32_t(topology == 2 ? maxIndices / 4 * 6 : maxIndices);
    batch.indexCount = batch.vertexCount = batch.meshCount = 0;
    batch.topology = topology;
    // Sums the default sizes of the channels set in the mask; only bits 0 to 5 are looked at.
    uint32_t packed = 0;
    for (int channel = 0; channel < 6; ++channel)
        if (channelMask & (1u << channel)) packed += uint32_t(GetDefaultChannelByteSize(channel));
    // The caller's stride wins when it packs differently (sprites carry their own layout).
    batch.stride = stride != 0 ? uint32_t(stride) : packed;
    static const int kChunkModes[6] = {kDrawIndexedTriangles, kDrawIndexedTriangleStrip, kDrawIndexedTriangles,
                                       kDrawIndexedLines,     kDrawIndexedTriangles,     kDrawIndexedPoints};
    int chunkMode = topology >= 0 && topology < 6 ? kChunkModes[topology] : kDrawIndexedTriangles;
    void* vertices = nullptr;
    void* indices = nullptr;
    // If no chunk is available, both cursors become null and the rest of the batch is silently
    // skipped, including its draw and statistics.
    batch.chunkAcquired = GetDynamicVBO().GetChunk(channelMask, batch.vertexCapacity, batch.indexCapacity, chunkMode,
                                                   &vertices, &indices);
    batch.vertexWrite = batch.chunkAcquired ? static_cast<uint8_t*>(vertices) : nullptr;
    batch.indexWrite = batch.chunkAcquired ? static_cast<uint16_t*>(indices) : nullptr;
}

// Transforms the mesh on the CPU and appends it to the chunk, so meshes with different matrices
// can share one draw. The untyped vertices pointer must point to a VertexBufferData, not to raw
// vertex bytes.
void GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const void* vertices, uint32_t firstVertex,
                                 uint32_t vertexCount, const uint16_t* indices, uint32_t firstIndex,
                                 uint32_t indexCount) {
    DynamicBatchState& batch = GetDynamicBatch();
    if (!batch.chunkAcquired || vertices == nullptr || indices == nullptr) return;
    // firstIndex is in bytes here too, hence the division by the size of an index.
    const uint16_t* source = indices + firstIndex / 2;
    const bool strip = batch.topology == 1;
    uint32_t appended = indexCount;
    std::vector<uint16_t> quadTriangles;
    if (batch.topology == 2) {
        // Quads (a, b, c, d) become triangles (a, b, c), (a, c, d).
        uint32_t quads = indexCount / 4;
        quadTriangles.resize(size_t(quads) * 6);
        for (uint32_t q = 0; q < quads; ++q) {
            const uint16_t* in = source + q * 4;
            uint16_t* out = quadTriangles.data() + q * 6;
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = in[0];
            out[4] = in[2];
            out[5] = in[3];
        }
        source = quadTriangles.data();
        appended = quads * 6;
    }
    // Strips may add up to three joining indices.
    if (batch.indexCount + appended + (strip ? 3 : 0) > batch.indexCapacity ||
        batch.vertexCount + vertexCount > batch.vertexCapacity) {
        // Nothing has been written yet, so the cursors remain valid and a smaller mesh may still
        // fit afterwards.
        ErrorString("Dynamic batch exceeds its chunk; mesh left out");
        return;
    }
    // Indices must be shifted from the mesh's range to its place in the chunk: with firstVertex
    // 100 and 24 vertices already batched, index 103 becomes 27. This needs vertexCount from
    // before this mesh is added. Joined strips can return more indices than were passed in.
    uint32_t written = CopyIndicesRebased(batch.indexWrite, source, appended, firstVertex, batch.vertexCount, strip,
                                          batch.indexCount != 0);
    TransformVerticesForBatch(batch.vertexWrite, *static_cast<const VertexBufferData*>(vertices), firstVertex,
                              vertexCount, batch.channelMask, matrix);
    // The step is the batch stride, so it has to match the size of the vertices written for this
    // channel mask.
    batch.vertexWrite += size_t(vertexCount) * batch.stride;
    batch.indexWrite += written;
    batch.indexCount += written;
    batch.vertexCount += vertexCount;
    batch.meshCount += 1;
}

// Sprites bring their own vertex data and one color for the whole sprite. Their indices are
// neither expanded from quads nor joined as strips, so exactly indexCount indices are added.
void GfxDevice::DynamicBatchSprite(const Matrix4x4f* matrix, const SpriteRenderData* sprite, uint32_t vertexCount,
                                   const uint16_t* indices, uint32_t indexCount, uint32_t color) {
    DynamicBatchState& batch = GetDynamicBatch();
    if (!batch.chunkAcquired || matrix == nullptr || sprite == nullptr || indices == nullptr) return;
    // The first test keeps the copy from reading past the end of the sprite's own vertex list.
    if (vertexCount > sprite->vertices.size() || batch.indexCount + indexCount > batch.indexCapacity ||
        batch.vertexCount + vertexCount > batch.vertexCapacity) {
        ErrorString("Dynamic batch exceeds its chunk; sprite left out");
        return;
    }
    // The last argument is the number of vertices already in the chunk, the base for this sprite's
    // indices.
    CopySpriteVerticesAndIndices(batch.vertexWrite, batch.indexWrite, batch.channelMask, *matrix,
                                 reinterpret_cast<const uint8_t*>(sprite->vertices.data()), vertexCount, indices,
                                 indexCount, color, batch.vertexCount);
    batch.vertexWrite += size_t(vertexCount) * batch.stride;
    batch.indexWrite += indexCount;
    batch.indexCount += indexCount;
    batch.vertexCount += vertexCount;
    batch.meshCount += 1;
}

void GfxDevice::EndDynamicBatching(int transformType) {
    DynamicBatchState& batch = GetDynamicBatch();
    if (!batch.chunkAcquired) return;
    batch.chunkAcquired = false;
    DynamicVBO& chunk = GetDynamicVBO();
    // The chunk is released with the counts actually written, which may be below the requested
    // capacity, and this happens before it is drawn.
    chunk.ReleaseChunk(batch.vertexCount, batch.indexCount);
    // Each mesh's matrix was applied when its vertices were written, so the draw must not
    // transform them again.
    Matrix4x4f identity;
    SetWorldMatrixAndType(identity.GetPtr(), transformType);
    if (batch.vertexCount > 0 && batch.indexCount > 0) chunk.DrawChunk(batch.channels);
    m_Stats.drawTime += GetGfxStatsTicks() - batch.startTime;
    // Quads were written as triangle indices: they count as triangles.
    int countedTopology = batch.topology == kPrimitiveQuads ? kPrimitiveTriangles : batch.topology;
    AddBatchingStats(GetBatchPrimitiveCount(countedTopology, batch.indexCount), int(batch.vertexCount),
                     int(batch.meshCount));
}

// Called once per finished batch: three meshes merged into one draw add 1 to batches and 3 to
// batchedCalls.
void GfxDevice::AddBatchingStats(int batchedTris, int batchedVerts, int batchedCalls) {
    m_Stats.batch.batches += 1;
    m_Stats.batch.batchedCalls += batchedCalls;
    m_Stats.batch.batchedTris += batchedTris;
    m_Stats.batch.batchedVerts += batchedVerts;
}

// --- Immediate shapes ------------------------------------------------------------------------------

namespace {

// A unit sphere of 36 triangles: six segments around, four bands from pole to pole (the caps one
// triangle per segment, the two middle bands two).
void BatchingSphereTriangles(std::vector<float>& out) {
    // Emits three floats per corner: 6 segments times 1 + 2 + 2 + 1 triangles is 36 triangles, or
    // 324 floats.
    constexpr int kSegments = 6, kBands = 4;
    auto point = [](int band, int segment, float* p) {
        const float pi = 3.14159265f;
        // The poles lie on the y axis: band 0 gives y = 1 and band 4 gives y = -1. Segment 6 comes
        // back round to segment 0 and closes the ring.
        float theta = pi * float(band) / float(kBands), phi = 2.0f * pi * float(segment) / float(kSegments);
        p[0] = std::sin(theta) * std::cos(phi);
        p[1] = std::cos(theta);
        p[2] = std::sin(theta) * std::sin(phi);
    };
    auto emit = [&out](const float* p) { out.insert(out.end(), p, p + 3); };
    out.clear();
    for (int band = 0; band < kBands; ++band)
        for (int segment = 0; segment < kSegments; ++segment) {
            float a[3], b[3], c[3], d[3];
            point(band, segment, a);
            point(band, segment + 1, b);
            point(band + 1, segment, c);
            point(band + 1, segment + 1, d);
            // In the first band a and b are both the pole, so this triangle would have no area.
            if (band != 0) {
                emit(a);
                emit(b);
                emit(d);
            }
            // In the last band c and d meet at the other pole, so here the second triangle is the
            // one to skip.
            if (band != kBands - 1) {
                emit(a);
                emit(d);
                emit(c);
            }
        }
}

}  // namespace

// Shape 0 is a cube and shape 1 a sphere, both centered on x, y, z; other values log an error and
// draw nothing.
void GfxDevice::ImmediateShape(int shape, float x, float y, float z, float size) {
    if (shape == 0) {
        // size is half an edge: a size of 2 at the origin spans -2 to 2.
        const float lo[3] = {x - size, y - size, z - size}, hi[3] = {x + size, y + size, z + size};
        // Per vertex: 0 picks lo, 1 hi, for x, y, z.
        static const uint8_t kCube[24][3] = {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1},
                                             {1, 1, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1},
                                             {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {0, 0, 0}, {1, 0, 0},
                                             {1, 0, 1}, {0, 0, 1}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}};
        ImmediateBegin(kPrimitiveQuads);
        ImmediateNormal(0, 0, 0);
        for (const auto& c : kCube) ImmediateVertex(c[0] ? hi[0] : lo[0], c[1] ? hi[1] : lo[1], c[2] ? hi[2] : lo[2]);
        ImmediateEnd();
        return;
    }
    if (shape == 1) {
        std::vector<float> unit;
        BatchingSphereTriangles(unit);
        // The radius is larger than size, so a sphere reaches beyond the faces of a cube drawn
        // with the same size: size 2 gives a radius of about 2.52.
        const float scale = size * 1.258408f;
        ImmediateBegin(kPrimitiveTriangles);
        ImmediateNormal(0, 0, 0);
        for (size_t i = 0; i + 2 < unit.size(); i += 3)
            ImmediateVertex(x + unit[i] * scale, y + unit[i + 1] * scale, z + unit[i + 2] * scale);
        ImmediateEnd();
        return;
    }
    ErrorString("Unknown ImmediateShape");
}

// --- Statistics ------------------------------------------------------------------------------------

void GfxDeviceStats::SetScreenParams(int width, int height, int b, int c, int d, int samples) {
    screenWidth = width;
    screenHeight = height;
    // A negative argument keeps the earlier value. The slots do not follow the argument order: c
    // goes to slot 0 and b to slot 1.
    if (c >= 0) screenBytesPerPixel[0] = c;
    if (b >= 0) screenBytesPerPixel[1] = b;
    if (d >= 0) screenBytesPerPixel[2] = d;
    if (samples >= 0) sampleCount = samples;
    // Only slots 1 and 2 are multiplied by the sample count, and a count of 0 is treated as 1. At
    // 1280x720 with 4 bytes in each slot and 4 samples, that is 4 + 4 * 8 = 36 bytes per pixel,
    // 33177600 in all.
    screenBytes =
        width * height *
        (screenBytesPerPixel[0] + std::max(sampleCount, 1) * (screenBytesPerPixel[1] + screenBytesPerPixel[2]));
}

// Both end methods measure from this start time and add to their totals, so this has to run before
// either of them.
void GfxDeviceStats::BeginFrameTiming() {
    insideFrame = true;
    frameStartTime = GetTimeSinceStartup();
}

void GfxDeviceStats::EndClientFrameTiming() {
    insideFrame = false;
    clientFrameTime += float(GetTimeSinceStartup() - frameStartTime);
}

void GfxDeviceStats::EndRenderThreadFrameTiming() {
    insideFrame = false;
    renderThreadFrameTime += float(GetTimeSinceStartup() - frameStartTime);
}

void GfxDevice::ResetFrameStats() { m_Stats.ClearDrawStats(); }
void GfxDevice::BeginFrameStats() { m_Stats.BeginFrameTiming(); }
void GfxDevice::EndFrameStats() { m_Stats.EndClientFrameTiming(); }
// There is a single saved copy: a second save overwrites the first, so save and restore pairs
// cannot be nested.
void GfxDevice::SaveStats() {
    m_SavedStats.CopyDrawStats(m_Stats);
    m_SavedStats.CopyStateStats(m_Stats);
}
void GfxDevice::RestoreStats() {
    m_Stats.CopyDrawStats(m_SavedStats);
    m_Stats.CopyStateStats(m_SavedStats);
}
