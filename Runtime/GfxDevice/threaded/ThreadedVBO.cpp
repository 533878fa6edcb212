/*
 * Gives the main thread vertex, index and dynamic buffers whose work is either written as commands
 * for the render worker or passed at once to the real buffer. CommandStream() makes that choice
 * for most operations: a stream means write, null means call the real buffer. Commands name a
 * buffer by the address of its cell, which holds the real buffer once that has been made. Dynamic
 * data goes through three steps in order: GetChunk() lends memory, ReleaseChunk() passes the
 * filled part on, and DrawChunk() draws it.
 */
#include "Runtime/GfxDevice/threaded/ThreadedVBO.h"

#include <cstring>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/threaded/GfxCommands.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

namespace {
static_assert(sizeof(ChannelAssigns) <= sizeof(GfxCmdChannels), "a channel assignment fits its 40-byte block");

// The block is zeroed first, so bytes beyond a smaller ChannelAssigns have a fixed value in the
// stream.
GfxCmdChannels ThreadedChannelsBlock(const ChannelAssigns& channels) {
    GfxCmdChannels block{};
    std::memcpy(block.bytes, static_cast<const void*>(&channels), sizeof(channels));
    return block;
}
}  // namespace

// Chooses who makes the real buffer: this thread at once for an unthreaded client, the replaying
// side when commands are being written or no worker thread runs, and this thread again when it
// holds the device of a running worker. Only the first case sets m_DirectBuffer, which later
// methods use to tell the unthreaded client apart.
ThreadedVBO::ThreadedVBO(GfxDeviceClient& client) : m_Client(client) {
    // The cell is allocated apart from this object because commands that carry its address may be
    // replayed after this object is gone.
    m_Cell = new ThreadedVBOCell;
    GfxDevice* real = client.GetRealDevice();
    if (!client.IsThreaded()) {
        m_DirectBuffer = real->CreateVBO();
        m_Cell->realVBO = m_DirectBuffer;
        return;
    }
    if (!client.HasWorkerThread() || client.IsWritingCommands()) {
        // Made by the worker; the buffer exists for every later command because the ring keeps order.
        WriteGfxOpcode(client.m_Stream, kGfxCmd_CreateVBO);
        // Creation and deletion use m_Stream itself, not GetCurrentStream() as the draw calls do.
        WriteGfxAddress(client.m_Stream, m_Cell);
        client.m_Stream.SubmitWriteData();
        return;
    }
    // The main thread holds the device: it makes the buffer itself, and the worker uses it later.
    m_Cell->realVBO = real->CreateVBO();
}

// Must free the cell on the same side that can reach the real buffer, and exactly once. The test
// is the reverse of the constructor's: a direct buffer, or a worker whose device this thread
// holds, is deleted here; otherwise the cell passes to the worker with the command.
ThreadedVBO::~ThreadedVBO() {
    GfxDevice* real = m_Client.GetRealDevice();
    if (m_DirectBuffer != nullptr || (m_Client.HasWorkerThread() && !m_Client.IsWritingCommands())) {
        // The cell can still be empty here, so the real buffer is checked before it is deleted;
        // the cell itself is freed either way.
        if (m_Cell->realVBO != nullptr && real != nullptr) real->DeleteVBO(m_Cell->realVBO);
        delete m_Cell;
    } else {
        // The worker deletes the real buffer and frees the cell.
        WriteGfxOpcode(m_Client.m_Stream, kGfxCmd_DeleteVBO);
        // From this command on the cell belongs to the worker and must not be touched here.
        // Earlier commands that name it are replayed first, as the ring keeps order.
        WriteGfxAddress(m_Client.m_Stream, m_Cell);
        m_Client.m_Stream.SubmitWriteData();
    }
    m_Cell = nullptr;
}

// Recording comes before the test for a direct buffer, so even an unthreaded client's operations
// go into the list while one is being recorded. Outside a recording, null covers both the
// unthreaded client and a main thread that holds the device.
CommandStreamBuffer* ThreadedVBO::CommandStream() const {
    if (m_Client.IsRecordingList()) return &m_Client.GetCurrentStream();
    if (m_DirectBuffer != nullptr) return nullptr;
    return m_Client.IsWritingCommands() ? &m_Client.GetCurrentStream() : nullptr;
}

// Besides passing the data on, keeps the stream layout and, unless m_NoCPUCopy is set, a copy of
// the vertices on this side. UnmapVertexStream() later sends its data from that copy when commands
// are written.
void ThreadedVBO::UpdateVertexData(const VertexBufferData& buffer) {
    if (CommandStreamBuffer* stream = CommandStream()) {
        WriteGfxOpcode(*stream, kGfxCmd_VBOUpdateVertexData);
        WriteGfxAddress(*stream, m_Cell);
        // The struct travels as it is, pointer included. The bytes follow only for a non-null
        // pointer, so the reading side can tell from the struct whether a payload comes next.
        WriteGfxItem(*stream, buffer);
        if (buffer.buffer != nullptr) WriteGfxPayload(*stream, buffer.buffer, buffer.bufferSize);
    } else if (VBO* real = GetRealVBO()) {
        real->UpdateVertexData(buffer);
    }
    for (unsigned stream = 0; stream < kMaxVertexStreams; ++stream) m_Streams[stream] = buffer.streams[stream];
    if (m_NoCPUCopy)
        FreeVertexData();
    else
        BufferAccessibleVertexData(buffer);
    m_VertexDataSize = int32_t(buffer.bufferSize);
    m_VertexBufferLost = false;
}

// Indices take two bytes each: a count of 6 gives a payload of 12 bytes and an m_IndexDataSize of
// 12.
void ThreadedVBO::UpdateIndexData(const IndexBufferData& buffer) {
    if (CommandStreamBuffer* stream = CommandStream()) {
        WriteGfxOpcode(*stream, kGfxCmd_VBOUpdateIndexData);
        WriteGfxAddress(*stream, m_Cell);
        WriteGfxItem<uint32_t>(*stream, buffer.count);
        WriteGfxItem<uint32_t>(*stream, buffer.hasTopologies);
        // Without index data the count still travels with as many zero bytes, so both sides stay in step.
        WriteGfxPayload(*stream, buffer.indices, buffer.count * 2);
    } else if (VBO* real = GetRealVBO()) {
        real->UpdateIndexData(buffer);
    }
    m_IndexDataSize = int32_t(buffer.count * 2);
    m_IndexBufferLost = false;
}

void ThreadedVBO::DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
                          GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) {
    // Runs before the opcode is written, so whatever commands it adds land ahead of the draw and
    // not between the opcode and its data.
    m_Client.BeforeDrawCall(false);
    if (CommandStreamBuffer* stream = CommandStream()) {
        WriteGfxOpcode(*stream, kGfxCmd_VBODraw);
        GfxCmdDrawVBO c{};
        c.cell = reinterpret_cast<uintptr_t>(m_Cell);
        c.channels = ThreadedChannelsBlock(channels);
        c.firstIndexByte = firstIndexByte;
        c.indexCount = indexCount;
        c.topology = uint32_t(topology);
        c.firstVertex = firstVertex;
        c.vertexCount = vertexCount;
        WriteGfxItem(*stream, c);
        // Submitting here also makes the commands written earlier in this stream available to the
        // reader.
        stream->SubmitWriteData();
    } else if (VBO* real = GetRealVBO()) {
        real->DrawVBO(channels, firstIndexByte, indexCount, topology, firstVertex, vertexCount);
    }
}

// The indices belong to the caller and are sent along with the draw, streamed in chunks behind the
// fixed block; no index buffer of this object is used.
void ThreadedVBO::DrawCustomIndexed(const ChannelAssigns& channels, void* indices, uint32_t indexCount,
                                    GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                                    uint32_t drawVertexCount) {
    m_Client.BeforeDrawCall(false);
    if (CommandStreamBuffer* stream = CommandStream()) {
        // Without indices the count becomes 0 before it goes into the block, so block and data
        // agree on an empty draw: 0 indices, 0 bytes.
        if (indices == nullptr) indexCount = 0;
        WriteGfxOpcode(*stream, kGfxCmd_VBODrawCustomIndexed);
        GfxCmdDrawCustomIndexed c{};
        c.cell = reinterpret_cast<uintptr_t>(m_Cell);
        c.channels = ThreadedChannelsBlock(channels);
        c.indexCount = indexCount;
        c.topology = uint32_t(topology);
        c.vertexRangeBegin = vertexRangeBegin;
        c.vertexRangeEnd = vertexRangeEnd;
        c.drawVertexCount = drawVertexCount;
        WriteGfxItem(*stream, c);
        stream->WriteStreamingData(indices, indexCount * 2, 4, GfxStreamChunkSize(*stream));
    } else if (VBO* real = GetRealVBO()) {
        real->DrawCustomIndexed(channels, indices, indexCount, topology, vertexRangeBegin, vertexRangeEnd,
                                drawVertexCount);
    }
}

void ThreadedVBO::Recreate() {
    if (CommandStreamBuffer* stream = CommandStream()) {
        WriteGfxOpcode(*stream, kGfxCmd_VBORecreate);
        WriteGfxAddress(*stream, m_Cell);
    } else if (VBO* real = GetRealVBO()) {
        real->Recreate();
    }
}

// With commands being written, the caller gets the CPU copy kept by BufferedVBO, and the real
// buffer is not touched until the unmap. Otherwise the real buffer is mapped directly. In both
// cases m_IsStreamMapped carries the result, and a stream number out of range fails.
bool ThreadedVBO::MapVertexStream(VertexStreamData& outData, unsigned stream) {
    if (stream >= kMaxVertexStreams) return false;
    if (CommandStream() == nullptr) {
        VBO* real = GetRealVBO();
        m_IsStreamMapped[stream] = real != nullptr && real->MapVertexStream(outData, stream);
        return m_IsStreamMapped[stream];
    }
    BufferedVBO::MapVertexStream(outData, stream);
    return m_IsStreamMapped[stream];
}

// Ends a mapping by sending the whole stream, not just the changed part. The route is chosen anew
// here, so map and unmap need to happen in the same client state.
void ThreadedVBO::UnmapVertexStream(unsigned stream) {
    if (stream >= kMaxVertexStreams) return;
    CommandStreamBuffer* commands = CommandStream();
    if (commands == nullptr) {
        if (VBO* real = GetRealVBO()) real->UnmapVertexStream(stream);
        m_IsStreamMapped[stream] = false;
        return;
    }
    BufferedVBO::UnmapVertexStream(stream);
    const uint8_t* data = GetStreamDataPointer(stream);
    // The size covers all vertices: a stride of 32 with 100 vertices sends 3200 bytes. Without a
    // CPU copy the size is 0, and the command still goes out with no data behind it.
    const uint32_t size = data != nullptr ? m_BufferedStreams[stream].stride * m_VertexCount : 0;
    WriteGfxOpcode(*commands, kGfxCmd_VBOUnmapVertexStream);
    WriteGfxItem(*commands, GfxCmdVBOStream{reinterpret_cast<uintptr_t>(m_Cell), stream, size});
    commands->WriteStreamingData(data, size, 4, GfxStreamChunkSize(*commands));
}

// A direct buffer is asked itself. In the other cases the answer is the flag on this side, set by
// ReleaseDeviceBuffers() and cleared by the next UpdateVertexData(), so no wait for the worker is
// needed.
bool ThreadedVBO::IsVertexBufferLost() const {
    return m_DirectBuffer != nullptr ? m_DirectBuffer->IsVertexBufferLost() : m_VertexBufferLost;
}

bool ThreadedVBO::IsIndexBufferLost() const {
    return m_DirectBuffer != nullptr ? m_DirectBuffer->IsIndexBufferLost() : m_IndexBufferLost;
}

// The last mode is remembered per stream and an unchanged one sends nothing. The remembered mode
// also decides in ReleaseDeviceBuffers() whether the vertex data counts as lost.
void ThreadedVBO::SetVertexStreamMode(unsigned stream, int mode) {
    if (stream >= kMaxVertexStreams || m_StreamModes[stream] == uint8_t(mode)) return;
    m_StreamModes[stream] = uint8_t(mode);
    if (CommandStreamBuffer* commands = CommandStream()) {
        WriteGfxOpcode(*commands, kGfxCmd_VBOSetVertexStreamMode);
        WriteGfxItem(*commands, GfxCmdVBOStream{reinterpret_cast<uintptr_t>(m_Cell), stream, uint32_t(mode)});
    } else if (VBO* real = GetRealVBO()) {
        real->SetVertexStreamMode(stream, mode);
    }
}

void ThreadedVBO::SetIndicesDynamic(bool dynamic) {
    if (m_IndicesDynamic == dynamic) return;
    m_IndicesDynamic = dynamic;
    if (CommandStreamBuffer* commands = CommandStream()) {
        WriteGfxOpcode(*commands, kGfxCmd_VBOSetIndicesDynamic);
        // The flag travels as 1 or 0 in a 32-bit field, next to the cell that names the buffer.
        WriteGfxItem(*commands, GfxCmdVBOValue{reinterpret_cast<uintptr_t>(m_Cell), dynamic ? 1u : 0u, 0});
    } else if (VBO* real = GetRealVBO()) {
        real->SetIndicesDynamic(dynamic);
    }
}

int ThreadedVBO::GetRuntimeMemorySize() const {
    // Read without a lock: an empty cell (the worker has not made the buffer yet) counts as 0.
    const VBO* real = GetRealVBO();
    return real != nullptr ? real->GetRuntimeMemorySize() : 0;
}

void ThreadedVBO::UseForGPUSkinning() {
    if (CommandStreamBuffer* commands = CommandStream()) {
        WriteGfxOpcode(*commands, kGfxCmd_VBOUseForGPUSkinning);
        WriteGfxAddress(*commands, m_Cell);
    } else if (VBO* real = GetRealVBO()) {
        real->UseForGPUSkinning();
    }
}

// One dynamic stream is enough to mark the vertex data of the whole buffer as lost; a buffer with
// no dynamic stream keeps its state. Nothing is freed here, and the index flag is left alone.
void ThreadedVBO::ReleaseDeviceBuffers() {
    for (unsigned stream = 0; stream < kMaxVertexStreams; ++stream)
        if (m_StreamModes[stream] == kStreamModeDynamic) m_VertexBufferLost = true;
}

// --- Dynamic buffer -----------------------------------------------------------------------------

bool ThreadedDynamicVBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int chunkMode,
                                  void** outVertices, void** outIndices) {
    // Always succeeds, because the memory comes from this object's own vectors and not from the
    // device. The pointers handed out hold until the next GetChunk(), whose resize may move the
    // memory.
    m_LendedChunk = true;
    m_LastChunkShaderChannelMask = channelMask;
    m_LastRenderMode = chunkMode;
    uint32_t stride = 0;
    // Each set bit adds its channel's size. With mask 5, channels 0 and 2 count; if they took 12
    // and 4 bytes, the stride would be 16 and 100 vertices would need 1600 bytes.
    for (int channel = 0; channel < 6; ++channel)
        if ((channelMask >> channel) & 1) stride += uint32_t(GetDefaultChannelByteSize(channel));
    m_LastChunkStride = stride;
    m_MaxVertices = maxVertices;
    m_MaxIndices = maxIndices;
    // The count is widened before the multiplication, so on a 64-bit platform a large request does
    // not wrap at 32 bits.
    m_VertexBytes.resize(size_t(maxVertices) * stride);
    m_Indices.resize(maxIndices);
    if (outVertices != nullptr) *outVertices = m_VertexBytes.data();
    if (outIndices != nullptr) *outIndices = m_Indices.data();
    return true;
}

// Settles what was really filled in. Counts above those asked for in GetChunk() are cut back to
// them, which keeps the copies below inside the vectors.
void ThreadedDynamicVBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) {
    m_LendedChunk = false;
    if (actualVertices > m_MaxVertices) actualVertices = m_MaxVertices;
    if (actualIndices > m_MaxIndices) actualIndices = m_MaxIndices;
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    // A chunk lent with index space but returned without indices has nothing to draw. If no index
    // space was asked for, zero indices are normal and only the vertices count.
    if (actualVertices == 0 || (m_MaxIndices != 0 && actualIndices == 0)) {
        m_HasChunk = false;
        return;
    }
    m_HasChunk = true;
    const uint32_t vertexBytes = actualVertices * m_LastChunkStride;
    if (!m_Client.IsWritingCommands()) {
        // The main thread holds the device: the real buffer takes the chunk here.
        DynamicVBO& real = m_Client.GetRealDevice()->GetDynamicVBO();
        void* vertices = nullptr;
        void* indices = nullptr;
        // The real buffer is asked for the filled counts, not the maximum. If it refuses,
        // m_HasChunk is cleared, so a following DrawChunk() does nothing.
        if (!real.GetChunk(m_LastChunkShaderChannelMask, actualVertices, actualIndices, m_LastRenderMode, &vertices,
                           actualIndices > 0 ? &indices : nullptr)) {
            m_HasChunk = false;
            return;
        }
        std::memcpy(vertices, m_VertexBytes.data(), vertexBytes);
        if (actualIndices > 0) std::memcpy(indices, m_Indices.data(), actualIndices * 2);
        real.ReleaseChunk(actualVertices, actualIndices);
        return;
    }
    CommandStreamBuffer& stream = m_Client.GetCurrentStream();
    WriteGfxOpcode(stream, kGfxCmd_DynamicVBOReleaseChunk);
    // Mask, stride and counts go first, as they give the sizes of the data behind them: vertices
    // first, then indices if there are some. The reader has to take them in that order.
    WriteGfxItem(stream, GfxCmdReleaseChunk{m_LastChunkShaderChannelMask, m_LastChunkStride, actualVertices,
                                            actualIndices, uint32_t(m_LastRenderMode)});
    stream.WriteStreamingData(m_VertexBytes.data(), vertexBytes, 4, GfxStreamChunkSize(stream));
    if (actualIndices > 0)
        stream.WriteStreamingData(m_Indices.data(), actualIndices * 2, 4, GfxStreamChunkSize(stream));
    stream.SubmitWriteData();
}

// Draws the chunk released last. m_HasChunk stays set, so the same chunk can be drawn again with
// other channels; after an empty or refused release the call returns before BeforeDrawCall() has
// done anything.
void ThreadedDynamicVBO::DrawChunk(const ChannelAssigns& channels) {
    if (!m_HasChunk) return;
    m_Client.BeforeDrawCall(false);
    if (!m_Client.IsWritingCommands()) {
        m_Client.GetRealDevice()->GetDynamicVBO().DrawChunk(channels);
        return;
    }
    CommandStreamBuffer& stream = m_Client.GetCurrentStream();
    WriteGfxOpcode(stream, kGfxCmd_DynamicVBODrawChunk);
    WriteGfxItem(stream, ThreadedChannelsBlock(channels));
    stream.SubmitWriteData();
}
