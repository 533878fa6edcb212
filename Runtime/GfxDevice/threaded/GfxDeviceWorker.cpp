/*
 * Replays a stream of graphics commands on the real device, either on a render thread of its own
 * or on the caller's. RunThread loops over RunCommand, which reads an opcode and passes it down a
 * chain of three switches: RunCommandRecord, then RunVBOCommand, then RunLaterCommand, which
 * aborts on a code none of them serves. Records carry no length, so a case has to consume exactly
 * what the writer put in, even when it does nothing with it. Client objects travel as addresses;
 * create commands store the real handle in them and later commands look it up there. Display lists
 * are replayed by pointing m_CurrentStream at their data. Where a caller waits, results are
 * written before SignalReply.
 */
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/threaded/ClientObjects.h"
#include "Runtime/GfxDevice/threaded/GfxCommands.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Shaders/runtime/TexEnv.h"

namespace {
// Shared by the whole process rather than held per worker, so the static GetLastCommand can read
// it without an instance. It serves diagnostics alone, which is why relaxed ordering is enough:
// nothing else is published through it.
std::atomic<uint32_t> s_GfxWorkerLastCommand{0};

// Client surfaces are named in the stream by their address, widened to 64 bits. The real handle is
// looked up when the command runs, not when it is written, because the create command earlier in
// the stream is what fills realSurface. Address 0 gives a null handle, which callers pass on to
// the device.
inline RenderSurfaceHandle WorkerRealSurface(uint64_t address) {
    ClientRenderSurface* surface = reinterpret_cast<ClientRenderSurface*>(static_cast<uintptr_t>(address));
    return surface != nullptr ? surface->realSurface : nullptr;
}
// Lists longer than any writer sends: the stream is corrupt, and nothing after it can be trusted.
uint32_t WorkerComputeListCount(CommandStreamBuffer& stream) {
    const uint32_t count = ReadGfxItem<uint32_t>(stream);
    // Callers read their entries into stack arrays of kGfxMaxComputeListEntries elements without
    // checking again, so this test is what keeps those loops inside the arrays. A count equal to
    // the limit is accepted.
    if (count > uint32_t(kGfxMaxComputeListEntries)) {
        ReportLogFormat(kLogModeError, "Compute list of %u entries in the command stream (at most %d)", count,
                        int(kGfxMaxComputeListEntries));
        std::abort();
    }
    return count;
}
// A null record gives handle 0, so list cases can keep an entry's position even when the client
// had no buffer for it.
inline ConstantBufferHandle WorkerConstantBuffer(const ClientConstantBuffer* record) {
    return record != nullptr ? record->realBuffer : 0;
}
// A cell stands in for a VBO on the client side, and realVBO is filled by kGfxCmd_CreateVBO. The
// result is null both for address 0 and for a cell whose buffer was not made, so callers test it
// once, after they have consumed the rest of the record.
inline VBO* WorkerCellVBO(uint64_t address) {
    ThreadedVBOCell* cell = reinterpret_cast<ThreadedVBOCell*>(static_cast<uintptr_t>(address));
    return cell != nullptr ? cell->realVBO.load() : nullptr;
}
}  // namespace

// Reading starts on the main stream. m_MainStream keeps that pointer so EndDisplayList can return
// to it once the outermost list ends.
GfxDeviceWorker::GfxDeviceWorker(CommandStreamBuffer* mainStream)
    : m_CurrentStream(mainStream), m_MainStream(mainStream) {}

// The thread is joined first because it uses the skin batch and the display lists that are torn
// down after it. Joining waits for the command loop to end, so kGfxCmd_Quit has to be in the
// stream before the worker is destroyed.
GfxDeviceWorker::~GfxDeviceWorker() {
    JoinThread();
    // A batch left open: its buffers may be gone with the device, so only the records are freed.
    EndSkinBatch(false);
    // Lists still open at shutdown did not reach EndDisplayList, so the reference each level holds
    // is dropped here instead.
    for (ThreadedDisplayList*& list : m_DisplayLists) {
        if (list != nullptr) list->Release();
        list = nullptr;
    }
}

uint32_t GfxDeviceWorker::GetLastCommand() { return s_GfxWorkerLastCommand.load(std::memory_order_relaxed); }

// Gives null when no device could be made or when the thread would not start; otherwise the device
// returned is the one the worker will drive.
GfxDevice* GfxDeviceWorker::StartRenderThreadDevice(int renderer, bool startThread) {
    GfxDevice* device = CreateRealGfxDevice(renderer);
    if (device == nullptr) return nullptr;
    return StartWithDevice(device, startThread);
}

// Registers the device as the real one before any thread exists, so the render thread finds both
// m_Device and the global set when it starts. With startThread false no ownership changes hands
// and the calling thread keeps the device.
GfxDevice* GfxDeviceWorker::StartWithDevice(GfxDevice* device, bool startThread) {
    m_Device = device;
    SetRealGfxDevice(device);
    if (startThread && !StartThread()) return nullptr;
    return device;
}

bool GfxDeviceWorker::StartThread() {
    // Calling this twice is harmless: a running thread gives true and nothing is started. Without
    // a device there is nothing to run commands on, so the answer is false.
    if (m_Thread != nullptr || m_Device == nullptr) return m_Thread != nullptr;
    m_Thread = std::make_unique<Thread>();
    m_Thread->SetName("MorvaGfxDeviceWorker");
    // The calling thread lets the device go; the render thread takes it first thing.
    m_Device->ReleaseThreadOwnership();
    // When the thread cannot be started nobody would own the device, so the calling thread takes
    // it back before reporting failure. The Thread object is dropped too, since a non-null
    // m_Thread is how this class tells that a thread is running.
    if (!m_Thread->Run(&GfxDeviceWorker::RunThread, this)) {
        m_Thread.reset();
        m_Device->AcquireThreadOwnership();
        return false;
    }
    m_Thread->SetPriority(Thread::kNormalPriority);
    return true;
}

// Does nothing when no thread was started, so it may be called more than once. It only waits; the
// loop in RunThread ends by itself after kGfxCmd_Quit has set m_Quit.
void GfxDeviceWorker::JoinThread() {
    if (m_Thread == nullptr) return;
    m_Thread->WaitForExit(false);
    m_Thread.reset();
}

// Ownership is taken before the first command, as commands call straight into the device. The loop
// looks up m_CurrentStream again on every pass, which is how a command that opens or closes a
// display list changes where the next one is read from. m_Quit is tested between commands, so the
// quit command itself runs to its end.
void* GfxDeviceWorker::RunThread(void* userData) {
    GfxDeviceWorker& worker = *static_cast<GfxDeviceWorker*>(userData);
    worker.m_Device->AcquireThreadOwnership();
    SetGfxDeviceOwnerThread();
    // The downcast is valid only because IsThreadable was asked first. The device gets this
    // callback on the render thread, before any command reaches it.
    if (worker.m_Device->IsThreadable()) static_cast<GfxThreadableDevice*>(worker.m_Device)->OnDeviceCreated(true);
    while (!worker.m_Quit) worker.RunCommand(*worker.m_CurrentStream);
    return nullptr;
}

// Polls until the worker has passed the given fence. The difference is taken unsigned and then
// read as signed, so the test survives the counter wrapping: with fence 2 and counter 0xFFFFFFFF
// it is 3, so the caller keeps waiting, and once the counter reaches 2 it is 0 and the wait ends.
// This holds while the two are less than 2^31 apart.
void GfxDeviceWorker::WaitForCPUFence(uint32_t fence) {
    while (static_cast<int32_t>(fence - GetFenceCounter()) > 0) Thread::Sleep(0.001);
}

// Hands out the snapshot taken by the last kGfxCmd_SynchronizeStats, not live device counters, so
// the figures lag until that command runs again. The lock keeps a reader from seeing a half-copied
// snapshot.
void GfxDeviceWorker::GetFrameStats(GfxDeviceStats& out) {
    Mutex::AutoLock lock(m_StatsLock);
    out.CopyDrawStats(m_StatsSnapshot);
}

// The flag tells the reader whether the record comes from a display list or from the main stream.
// m_Scratch is lent for the data and is also resized by several other cases, so use the returned
// pointer before another payload is read.
const void* GfxDeviceWorker::ReadPayload(CommandStreamBuffer& stream, uint32_t size) {
    return ReadGfxPayload(stream, size, m_Depth > 0, m_Scratch);
}

// Runs exactly one command from the given stream. Opening a display list counts as one command:
// its contents are left for later calls.
void GfxDeviceWorker::RunCommand(CommandStreamBuffer& stream) {
    const uint32_t opcode = ReadGfxItem<uint32_t>(stream);
    // The swap records the new code and yields the one before it in a single step. The earlier
    // code is the useful one in the error below, as a command that consumed too much or too little
    // shows up as a bad opcode right after it.
    const uint32_t previous = s_GfxWorkerLastCommand.exchange(opcode, std::memory_order_relaxed);
    // Outside the range, unused, or not written by this client: all the same to the reader.
    if (!IsGfxCommandHandled(opcode)) {
        // Records carry no length, so nothing after this code can be found again: reading on would
        // run argument bytes as commands. A corrupt stream is a program fault.
        ReportLogFormat(kLogModeError, "Gfx command not handled: %d (Last command: %d)", int(opcode), int(previous));
        std::abort();
    }
    ++m_CommandCount;
    RunCommandRecord(stream, opcode);
    // The command's items were used in place; the writer may have the space back now.
    stream.ReleaseReadData();
}

// Takes over one reference to the list, whatever happens: it is released at once when the nesting
// limit is reached, or by EndDisplayList otherwise. Nothing is executed here; the list runs when
// the command loop next reads from m_CurrentStream.
void GfxDeviceWorker::BeginDisplayList(ThreadedDisplayList* list) {
    if (m_Depth >= kMaxDisplayListDepth) {
        // Deeper lists would overrun the per-level streams; the call is dropped whole.
        ErrorString("Display lists nested deeper than 4 levels are not replayed");
        list->Release();
        return;
    }
    m_DisplayLists[m_Depth] = list;
    m_DisplayListStreams[m_Depth].CreateReadOnly(list->GetData(), list->GetSize());
    // From here the next command comes from the list. The outer stream keeps its read position, so
    // replay resumes right behind the call when the list ends.
    m_CurrentStream = &m_DisplayListStreams[m_Depth];
    ++m_Depth;
}

// Undoes BeginDisplayList for the innermost level. An end without a matching begin is reported and
// ignored, which keeps m_Depth from going negative and indexing before the arrays.
void GfxDeviceWorker::EndDisplayList() {
    if (m_Depth <= 0) {
        ErrorString("End of a display list outside any list");
        return;
    }
    --m_Depth;
    ThreadedDisplayList* list = m_DisplayLists[m_Depth];
    m_DisplayLists[m_Depth] = nullptr;
    m_DisplayListStreams[m_Depth].Destroy();
    // With the depth already lowered, the enclosing list sits at m_Depth - 1. Ending a list at
    // depth 2 leaves depth 1 and goes back to stream 0; ending the last one leaves depth 0 and
    // goes back to the main stream.
    m_CurrentStream = m_Depth > 0 ? &m_DisplayListStreams[m_Depth - 1] : m_MainStream;
    // Released last, after its stream has been destroyed, because the stream reads the list's own
    // data and this may be the last reference.
    if (list != nullptr) list->Release();
}

// A batch still open is finished first, with its buffers unmapped, so records of two batches do
// not mix.
void GfxDeviceWorker::BeginSkinBatch(int maxSkinCount) {
    EndSkinBatch(true);
    JobScheduler* scheduler = GetJobScheduler();
    // The capacity is at least 1 even for a count of 0 or less. It is kept because AddSkinRecord
    // compares it with the number of jobs submitted.
    m_SkinGroupCapacity = std::max(maxSkinCount, 1);
    // Without a scheduler the group stays -1, and AddSkinRecord then skins on this thread.
    m_SkinGroup = scheduler != nullptr ? scheduler->BeginGroup(m_SkinGroupCapacity) : -1;
    m_SkinJobs = 0;
}

// Copies one mesh description into the batch, maps its output buffer and skins into it, as a job
// where possible. The buffer stays mapped until EndSkinBatch, since a job may still be writing to
// it after this returns.
void GfxDeviceWorker::AddSkinRecord(const void* description, VBO* vbo) {
    // The job is given this element's address and uses it until the group has been waited for, so
    // m_SkinBatch has to be a container that leaves earlier elements in place when it grows.
    SkinMeshInfo& record = m_SkinBatch.emplace_back();
    std::memcpy(static_cast<void*>(&record), description, sizeof(SkinMeshInfo));
    // A buffer that cannot be mapped leaves its record in the batch without a job; the record is still freed
    // when the batch ends.
    VertexStreamData mapped;
    if (vbo == nullptr || !vbo->MapVertexStream(mapped, 0)) return;
    // The address comes from the mapping just made and replaces whatever the copied description
    // held.
    record.outputVertices = mapped.buffer;
    m_SkinMappedVBOs.push_back(vbo);
    JobScheduler* scheduler = GetJobScheduler();
    // Past the count the batch was opened for, the group has no room: the job runs here.
    if (scheduler != nullptr && m_SkinGroup >= 0 && m_SkinJobs < m_SkinGroupCapacity &&
        scheduler->SubmitJob(m_SkinGroup, &SkinMeshJob, &record, nullptr)) {
        ++m_SkinJobs;
        return;
    }
    // Reached without a scheduler or group, when submitting fails, or when the group is full. In a
    // batch opened for 2 meshes, a third is skinned here, and the result is in the buffer before
    // the next command runs.
    SkinMeshJob(&record);
}

// Waiting comes first: jobs read the records and write the mapped buffers, so neither may be
// released before the group is done. With nothing open it falls through empty containers, which
// lets BeginSkinBatch and the destructor call it unconditionally. Passing false for unmap forgets
// the buffers without touching them.
void GfxDeviceWorker::EndSkinBatch(bool unmap) {
    JobScheduler* scheduler = GetJobScheduler();
    if (scheduler != nullptr && m_SkinGroup >= 0) scheduler->WaitForGroup(m_SkinGroup);
    m_SkinGroup = -1;
    m_SkinJobs = 0;
    for (SkinMeshInfo& record : m_SkinBatch) record.Release();
    m_SkinBatch.clear();
    if (unmap)
        for (VBO* vbo : m_SkinMappedVBOs) vbo->UnmapVertexStream(0);
    m_SkinMappedVBOs.clear();
}

// Runs a list to its end before returning, rather than leaving it to the command loop. It must be
// called where commands may run, as it executes them on the current thread.
void GfxDeviceWorker::CallDisplayListDirect(ThreadedDisplayList* list) {
    if (list == nullptr) return;
    // The caller keeps its own reference; this extra one is what BeginDisplayList or
    // EndDisplayList releases.
    list->AddRef();
    const int startDepth = m_Depth;
    BeginDisplayList(list);
    // An unchanged depth means the list was refused for nesting too deep. Its reference is already
    // gone, and there is nothing to run. When it was accepted at depth 1, the loop runs until the
    // depth is 1 again, so lists nested inside it are finished as well.
    if (m_Depth == startDepth) return;
    while (m_Depth > startDepth) RunCommand(*m_CurrentStream);
}

// First of the three switches. Reads the arguments of one command in the order the writer stored
// them and calls the device; codes it doesn't know go to RunVBOCommand. Switches travel as whole
// numbers and are turned into bool here by comparing with 0.
void GfxDeviceWorker::RunCommandRecord(CommandStreamBuffer& stream, uint32_t opcode) {
    GfxDevice& device = *m_Device;
    switch (opcode) {
        case kGfxCmd_InvalidateState:
            device.InvalidateState();
            break;
        case kGfxCmd_SetDeviceValue:
            device.SetDeviceIntOption(ReadGfxItem<int32_t>(stream));
            break;
        case kGfxCmd_Clear: {
            const GfxCmdClear& c = ReadGfxItem<GfxCmdClear>(stream);
            device.Clear(c.flags, c.color, c.depth, c.stencil);
            break;
        }
        case kGfxCmd_SetUserBackfaceMode:
            device.SetUserBackfaceMode(ReadGfxItem<int32_t>(stream) != 0);
            break;
        case kGfxCmd_SetInvertProjectionMatrix:
            device.SetInvertProjectionMatrix(ReadGfxItem<int32_t>(stream) != 0);
            break;
        case kGfxCmd_CreateBlendState: {
            ClientBlendState* state = ReadGfxAddress<ClientBlendState>(stream);
            // The result goes into the client's own object. A set command later in the same stream
            // finds it there, so the client can use a state before the device has made it. The
            // other three state kinds work the same way.
            state->realState = device.CreateBlendState(state->desc);
            break;
        }
        case kGfxCmd_CreateDepthState: {
            ClientDepthState* state = ReadGfxAddress<ClientDepthState>(stream);
            state->realState = device.CreateDepthState(state->desc);
            break;
        }
        case kGfxCmd_CreateStencilState: {
            ClientStencilState* state = ReadGfxAddress<ClientStencilState>(stream);
            state->realState = device.CreateStencilState(state->desc);
            break;
        }
        case kGfxCmd_CreateRasterState: {
            ClientRasterState* state = ReadGfxAddress<ClientRasterState>(stream);
            state->realState = device.CreateRasterState(state->desc);
            break;
        }
        case kGfxCmd_SetBlendState: {
            ClientBlendState* state = ReadGfxAddress<ClientBlendState>(stream);
            const float alphaRef = ReadGfxItem<float>(stream);
            // A null address stands for no state, and the device is given null. The reference
            // value is read before this call either way, to keep the stream in step.
            device.SetBlendState(state != nullptr ? state->realState : nullptr, alphaRef);
            break;
        }
        case kGfxCmd_SetDepthState: {
            ClientDepthState* state = ReadGfxAddress<ClientDepthState>(stream);
            device.SetDepthState(state != nullptr ? state->realState : nullptr);
            break;
        }
        case kGfxCmd_SetStencilState: {
            ClientStencilState* state = ReadGfxAddress<ClientStencilState>(stream);
            const int32_t stencilRef = ReadGfxItem<int32_t>(stream);
            device.SetStencilState(state != nullptr ? state->realState : nullptr, stencilRef);
            break;
        }
        case kGfxCmd_SetRasterState: {
            ClientRasterState* state = ReadGfxAddress<ClientRasterState>(stream);
            device.SetRasterState(state != nullptr ? state->realState : nullptr);
            break;
        }
        case kGfxCmd_SetSRGBWrite:
            device.SetSRGBWrite(ReadGfxItem<int32_t>(stream) != 0);
            break;
        case kGfxCmd_SetWorldMatrix:
            device.SetWorldMatrix(ReadGfxItem<GfxCmdMatrix>(stream).m);
            break;
        case kGfxCmd_SetViewMatrix:
            device.SetViewMatrix(ReadGfxItem<GfxCmdMatrix>(stream).m);
            break;
        case kGfxCmd_SetProjectionMatrix:
            device.SetProjectionMatrix(ReadGfxItem<GfxCmdMatrix>(stream).m);
            break;
        case kGfxCmd_SetInverseScale:
            device.SetInverseScale(ReadGfxItem<float>(stream));
            break;
        case kGfxCmd_SetNormalizationBackface: {
            const GfxCmdNormalizationBackface& c = ReadGfxItem<GfxCmdNormalizationBackface>(stream);
            device.SetNormalizationBackface(c.mode, c.backface != 0);
            break;
        }
        case kGfxCmd_SetFFLighting: {
            const GfxCmdFFLighting& c = ReadGfxItem<GfxCmdFFLighting>(stream);
            device.SetFFLighting(c.on != 0, c.separateSpecular != 0, c.colorMaterial);
            break;
        }
        case kGfxCmd_SetMaterial: {
            const GfxCmdMaterial& c = ReadGfxItem<GfxCmdMaterial>(stream);
            device.SetMaterial(c.ambient, c.diffuse, c.specular, c.emissive, c.shininess);
            break;
        }
        case kGfxCmd_SetColor:
            device.SetColor(ReadGfxItem<GfxCmdVector>(stream).v);
            break;
        case kGfxCmd_SetViewport: {
            const GfxCmdRect& r = ReadGfxItem<GfxCmdRect>(stream);
            device.SetViewport(r.x, r.y, r.width, r.height);
            break;
        }
        case kGfxCmd_SetScissorRect: {
            const GfxCmdRect& r = ReadGfxItem<GfxCmdRect>(stream);
            device.SetScissorRect(r.x, r.y, r.width, r.height);
            break;
        }
        case kGfxCmd_DisableScissor:
            device.DisableScissor();
            break;
        case kGfxCmd_SetTexture: {
            const GfxCmdSetTexture& c = ReadGfxItem<GfxCmdSetTexture>(stream);
            device.SetTexture(c.shaderType, c.unit, c.samplerUnit, int(c.textureID), c.dimension, c.mipBias);
            break;
        }
        case kGfxCmd_SetTextureParams: {
            const GfxCmdTextureParams& c = ReadGfxItem<GfxCmdTextureParams>(stream);
            device.SetTextureParams(int(c.textureID), c.dimension, c.filterMode, c.wrapMode, c.anisoLevel,
                                    c.hasMipMap != 0, c.flag != 0);
            break;
        }
        case kGfxCmd_SetTextureTransform: {
            const GfxCmdTextureTransform& c = ReadGfxItem<GfxCmdTextureTransform>(stream);
            device.SetTextureTransform(c.unit, c.dimension, c.texGen, c.identity != 0, c.matrix);
            break;
        }
        case kGfxCmd_SetTextureName: {
            const GfxCmdTextureName& c = ReadGfxItem<GfxCmdTextureName>(stream);
            // Identifier and length are copied out of the record before the name is read, as
            // reading on may give the record's space to something else.
            const int textureID = int(c.textureID);
            const uint32_t length = c.length;
            const char* name = static_cast<const char*>(stream.GetReadDataPointer(length, 1));
            // The name is used only when it ends inside what was read.
            device.SetTextureName(textureID, length != 0 && name[length - 1] == '\0' ? name : "");
            break;
        }
        case kGfxCmd_DisableLights:
            device.DisableLights(ReadGfxItem<int32_t>(stream));
            break;
        case kGfxCmd_SetLight: {
            const int32_t index = ReadGfxItem<int32_t>(stream);
            const GfxCmdLight& c = ReadGfxItem<GfxCmdLight>(stream);
            VertexLightData light;
            // The record holds the light as plain bytes, so a typed object is rebuilt by copying.
            // This relies on the byte array being at least as large as VertexLightData, with the
            // same layout on both sides of the stream.
            std::memcpy(&light, c.bytes, sizeof(light));
            device.SetLight(index, light);
            break;
        }
        case kGfxCmd_SetAmbient:
            device.SetAmbient(ReadGfxItem<GfxCmdVector>(stream).v);
            break;
        case kGfxCmd_EnableFog: {
            const GfxCmdFog& c = ReadGfxItem<GfxCmdFog>(stream);
            GfxFogParams fog;
            fog.fogMode = c.mode;
            std::memcpy(fog.color, c.color, sizeof(fog.color));
            fog.start = c.start;
            fog.end = c.end;
            fog.density = c.density;
            device.EnableFog(fog);
            break;
        }
        case kGfxCmd_DisableFog:
            device.DisableFog();
            break;
        case kGfxCmd_CreateRenderColorSurface: {
            ClientRenderSurface* surface = ReadGfxAddress<ClientRenderSurface>(stream);
            const GfxCmdColorSurface& c = ReadGfxItem<GfxCmdColorSurface>(stream);
            // The handle is kept in the client's surface, where WorkerRealSurface finds it for
            // target, resolve and discard commands that follow in the stream.
            surface->realSurface = device.CreateRenderColorSurface(int(c.textureID), c.width, c.height, c.samples,
                                                                   c.dimension, c.format, c.createFlags);
            break;
        }
        case kGfxCmd_CreateRenderDepthSurface: {
            ClientRenderSurface* surface = ReadGfxAddress<ClientRenderSurface>(stream);
            const GfxCmdDepthSurface& c = ReadGfxItem<GfxCmdDepthSurface>(stream);
            surface->realSurface = device.CreateRenderDepthSurface(int(c.textureID), c.width, c.height, c.samples,
                                                                   c.dimension, c.depthFormat, c.createFlags);
            break;
        }
        case kGfxCmd_DestroyRenderSurface: {
            // The client object is freed here and not by the writer. Commands written earlier may
            // still name it by address, and by the time this one runs they have been read. The
            // writer must not use the address after sending this.
            ClientRenderSurface* surface = ReadGfxAddress<ClientRenderSurface>(stream);
            if (surface == nullptr) break;
            if (surface->realSurface != nullptr) device.DestroyRenderSurface(surface->realSurface);
            delete surface;
            break;
        }
        case kGfxCmd_DiscardContents:
            device.DiscardContents(WorkerRealSurface(ReadGfxItem<uint64_t>(stream)));
            break;
        // Both codes share one record; the second has an extra flags word behind it, which must be
        // read only for that code or the next opcode would be taken from the wrong place.
        case kGfxCmd_SetRenderTargets:
        case kGfxCmd_SetRenderTarget: {
            const GfxCmdRenderTargets& c = ReadGfxItem<GfxCmdRenderTargets>(stream);
            RenderSurfaceHandle colors[4] = {};
            // The count is forced into 0 to 4, the size of the local array: -1 becomes 0 and 6
            // becomes 4. Slots past the count stay null.
            const int count = c.count < 0 ? 0 : (c.count > 4 ? 4 : c.count);
            for (int i = 0; i < count; ++i) colors[i] = WorkerRealSurface(c.colors[i]);
            RenderSurfaceHandle depth = WorkerRealSurface(c.depth);
            if (opcode == kGfxCmd_SetRenderTargets) {
                device.SetRenderTargets(count, colors, depth, c.mipLevel, c.face);
            } else {
                const uint32_t flags = ReadGfxItem<uint32_t>(stream);
                device.SetRenderTarget(count, colors, depth, c.mipLevel, c.face, flags);
            }
            break;
        }
        case kGfxCmd_ResolveColorSurface: {
            // The two addresses are read in separate statements because C++ does not fix the order
            // in which call arguments are evaluated. Reading them inside the call could swap
            // source and destination.
            const uint64_t source = ReadGfxItem<uint64_t>(stream);
            const uint64_t destination = ReadGfxItem<uint64_t>(stream);
            device.ResolveColorSurface(WorkerRealSurface(source), WorkerRealSurface(destination));
            break;
        }
        case kGfxCmd_ResolveDepthIntoTexture: {
            const GfxCmdSurfacePair& c = ReadGfxItem<GfxCmdSurfacePair>(stream);
            device.ResolveDepthIntoTexture(WorkerRealSurface(c.first), WorkerRealSurface(c.second));
            break;
        }
        case kGfxCmd_SetSurfaceFlags: {
            const GfxCmdSurfaceFlags& c = ReadGfxItem<GfxCmdSurfaceFlags>(stream);
            device.SetSurfaceFlags(WorkerRealSurface(c.surface), c.flags, c.keepFlags);
            break;
        }
        case kGfxCmd_UploadTexture2D: {
            // Copied by value, unlike the small records that are used in place: the payload is
            // read next, and that may reuse the space this record occupies. Other cases that read
            // data behind a record do the same.
            const GfxCmdUploadTexture2D c = ReadGfxItem<GfxCmdUploadTexture2D>(stream);
            const uint8_t* data = static_cast<const uint8_t*>(ReadPayload(stream, c.dataSize));
            device.UploadTexture2D(int(c.textureID), c.dimension, data, c.dataSize, c.width, c.height, c.format,
                                   c.mipCount, c.uploadFlags, c.skipMipLevels, c.usageMode, c.colorSpace);
            break;
        }
        case kGfxCmd_UploadTextureSubData2D: {
            const GfxCmdUploadSubData2D c = ReadGfxItem<GfxCmdUploadSubData2D>(stream);
            const uint8_t* data = static_cast<const uint8_t*>(ReadPayload(stream, c.dataSize));
            device.UploadTextureSubData2D(int(c.textureID), data, c.dataSize, c.mipLevel, c.x, c.y, c.width, c.height,
                                          c.format);
            break;
        }
        case kGfxCmd_UploadTextureCube:
        case kGfxCmd_UploadTexture3D: {
            const GfxCmdUploadTextureN c = ReadGfxItem<GfxCmdUploadTextureN>(stream);
            const uint8_t* data = static_cast<const uint8_t*>(ReadPayload(stream, c.dataSize));
            // Six numbers are shared by both uploads but read differently: the cube call takes
            // v[4] as unsigned, the 3D call v[5]. Changing the order on the writer's side would be
            // accepted here without any error.
            const int32_t* v = c.values;
            if (opcode == kGfxCmd_UploadTextureCube)
                device.UploadTextureCube(int(c.textureID), data, c.dataSize, v[0], v[1], v[2], v[3], uint32_t(v[4]),
                                         v[5]);
            else
                device.UploadTexture3D(int(c.textureID), data, c.dataSize, v[0], v[1], v[2], v[3], v[4],
                                       uint32_t(v[5]));
            break;
        }
        case kGfxCmd_DeleteTexture:
            device.DeleteTexture(int(ReadGfxItem<int64_t>(stream)));
            break;
        case kGfxCmd_BeginFrame:
            device.BeginFrame();
            break;
        case kGfxCmd_EndFrame:
            device.EndFrame();
            break;
        case kGfxCmd_PresentFrame: {
            const GfxCmdPresent c = ReadGfxItem<GfxCmdPresent>(stream);
            // The description is in the stream only when this flag is set, so it is read under the
            // same condition.
            if (c.hasDescription != 0) {
                const GfxCmdPresentDescription description = ReadGfxItem<GfxCmdPresentDescription>(stream);
                device.PresentFrame(description.bytes);
            } else {
                device.PresentToScreen();
            }
            // Only bit 0 matters here: a value of 3 signals the semaphore, a value of 2 does not.
            // It comes after the present call, so a thread waiting for the frame is let go once
            // the device has been told to present.
            if ((c.signal & 1) != 0) SignalFrameSemaphore();
            // Stored after presenting, with release order, so a thread that reads the new number
            // with acquire order also sees the work done before it.
            m_LastPresentedFrame.store(c.presentCount, std::memory_order_release);
            break;
        }
        case kGfxCmd_FinishRendering:
            device.FinishRendering();
            // The space is handed back before the reply, so the waiting writer wakes up to a
            // stream with this command already consumed. The other commands with a reply follow
            // the same order.
            stream.ReleaseReadData();
            SignalReply();
            break;
        case kGfxCmd_InsertCPUFence:
            stream.ReleaseReadData();
            // Raising the counter is what lets WaitForCPUFence return. Everything written before
            // the fence has been run by then, since commands are taken strictly in order; whether
            // the GPU has finished is a different matter.
            m_FenceCounter.fetch_add(1, std::memory_order_acq_rel);
            break;
        case kGfxCmd_ImmediateVertex: {
            const GfxCmdFloat3& c = ReadGfxItem<GfxCmdFloat3>(stream);
            device.ImmediateVertex(c.x, c.y, c.z);
            break;
        }
        case kGfxCmd_ImmediateNormal: {
            const GfxCmdFloat3& c = ReadGfxItem<GfxCmdFloat3>(stream);
            device.ImmediateNormal(c.x, c.y, c.z);
            break;
        }
        case kGfxCmd_ImmediateColor: {
            const GfxCmdVector& c = ReadGfxItem<GfxCmdVector>(stream);
            device.ImmediateColor(c.v[0], c.v[1], c.v[2], c.v[3]);
            break;
        }
        case kGfxCmd_ImmediateTexCoordAll: {
            const GfxCmdFloat3& c = ReadGfxItem<GfxCmdFloat3>(stream);
            device.ImmediateTexCoordAll(c.x, c.y, c.z);
            break;
        }
        case kGfxCmd_ImmediateTexCoord: {
            const GfxCmdTexCoord& c = ReadGfxItem<GfxCmdTexCoord>(stream);
            device.ImmediateTexCoord(c.unit, c.x, c.y, c.z);
            break;
        }
        case kGfxCmd_ImmediateBegin:
            device.ImmediateBegin(ReadGfxItem<int32_t>(stream));
            break;
        case kGfxCmd_ImmediateEnd:
            device.ImmediateEnd();
            break;
        case kGfxCmd_CaptureScreenshot: {
            const GfxCmdScreenshot& c = ReadGfxItem<GfxCmdScreenshot>(stream);
            // Both addresses are taken out now because the record is read in place, and its space
            // is given back before the result is stored.
            uint8_t* destination = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(c.destination));
            bool* result = reinterpret_cast<bool*>(static_cast<uintptr_t>(c.result));
            const bool ok = device.CaptureScreenshot(c.left, c.bottom, c.width, c.height, destination);
            stream.ReleaseReadData();
            // Written before the reply, as the caller reads it as soon as it wakes. The result
            // points to memory of the waiting caller, which has to stay valid until then.
            if (result != nullptr) *result = ok;
            SignalReply();
            break;
        }
        case kGfxCmd_ResetFrameStats:
            device.ResetFrameStats();
            break;
        case kGfxCmd_BeginFrameTimer:
            device.BeginFrameStats();
            break;
        case kGfxCmd_EndFrameTimer:
            device.EndFrameStats();
            break;
        case kGfxCmd_SaveStats:
            device.SaveStats();
            break;
        case kGfxCmd_RestoreStats:
            device.RestoreStats();
            break;
        case kGfxCmd_SynchronizeStats: {
            // This lock pairs with the one in GetFrameStats, which other threads may call while
            // the snapshot is being replaced.
            Mutex::AutoLock lock(m_StatsLock);
            m_StatsSnapshot.CopyDrawStats(device.GetFrameStats());
            break;
        }
        case kGfxCmd_SetWireframe:
            device.SetWireframe(ReadGfxItem<int32_t>(stream) != 0);
            break;
        case kGfxCmd_Quit:
            stream.ReleaseReadData();
            // Seen by RunThread after this command returns, so nothing behind the quit command is
            // read. Ownership is released before the reply so that the other side can take the
            // device as soon as it wakes.
            m_Quit = true;
            // The device goes back to whoever joins this thread.
            device.ReleaseThreadOwnership();
            SignalReply();
            break;
        case kGfxCmd_CallDisplayList: {
            ThreadedDisplayList* list = ReadGfxAddress<ThreadedDisplayList>(stream);
            // From the ring the writer's reference becomes the worker's; inside a list the reference
            // belongs to the outer list, so the worker takes one of its own.
            if (m_Depth > 0) list->AddRef();
            // The parameters belong to the calling stream and are read before switching to the
            // list. A call that is then refused for its depth has consumed its arguments all the
            // same.
            list->ReadParameters(stream);
            BeginDisplayList(list);
            break;
        }
        case kGfxCmd_EndDisplayList:
            EndDisplayList();
            break;
        case kGfxCmd_AcquireOwnership:
            stream.ReleaseReadData();
            device.AcquireThreadOwnership();
            SetGfxDeviceOwnerThread();
            SignalReply();
            break;
        case kGfxCmd_ReleaseOwnership:
            stream.ReleaseReadData();
            // The device is let go before the reply, because the waiting thread may claim it at
            // once. Until kGfxCmd_AcquireOwnership comes through, commands that touch the device
            // should not be sent.
            device.ReleaseThreadOwnership();
            SignalReply();
            break;
        case kGfxCmd_RunPluginEvent:
            device.IssuePluginEvent(ReadGfxItem<int32_t>(stream));
            break;
        default:
            RunVBOCommand(stream, opcode);
            break;
    }
}

// Sends the capability block back through the command stream itself: the writer reserves slots,
// and this side writes into the space it would normally only read. A slot is a 4-byte count
// followed by up to capacity bytes of data.
void GfxDeviceWorker::WriteCapabilitiesReply(CommandStreamBuffer& stream) {
    const uint32_t capacity = ReadGfxItem<uint32_t>(stream);
    // The writer sizes its slots from the same rule, so a capacity off that rule is a corrupt stream.
    if (capacity == 0 || capacity != GfxReadbackChunkSize(stream)) {
        ReportLogFormat(kLogModeError, "Gfx capabilities read-back with a slot of %u bytes", capacity);
        std::abort();
    }
    // The block is built whole in local memory and then cut into pieces, so it may be larger than
    // a single slot.
    std::vector<uint8_t> block(GetGfxCapsBlockSize());
    WriteGfxCapsBlock(m_CapsSource != nullptr ? *m_CapsSource : GetGraphicsCaps(), block.data());
    // One chunk per slot; a chunk shorter than the slot (possibly empty) ends the reply.
    for (size_t sent = 0;;) {
        // Adding 7 and clearing the low two bits gives 4 bytes for the count plus the capacity
        // rounded up to a multiple of 4. A capacity of 10 gives 17 and then 16, which is 4 + 12.
        uint8_t* slot = static_cast<uint8_t*>(const_cast<void*>(stream.GetReadDataPointer((capacity + 7) & ~3u, 4)));
        const size_t count = std::min<size_t>(capacity, block.size() - sent);
        if (count != 0) std::memcpy(slot + 4, block.data() + sent, count);
        sent += count;
        // The count is stored last and with release order: once the writer sees it, the bytes
        // behind it are complete.
        std::atomic_ref<int32_t>(*reinterpret_cast<int32_t*>(slot)).store(int32_t(count), std::memory_order_release);
        stream.ReleaseReadData();
        // A full slot says that more follows. With slots of 40 bytes, a block of 100 goes out as
        // 40, 40 and 20, and a block of 80 as 40, 40 and 0, since the empty one is needed to mark
        // the end.
        if (count < capacity) break;
    }
}

// Last of the three switches, reached through the default case of RunVBOCommand. Having no further
// table to hand on to, it treats an unknown code as fatal.
void GfxDeviceWorker::RunLaterCommand(CommandStreamBuffer& stream, uint32_t opcode) {
    GfxDevice& device = *m_Device;
    switch (opcode) {
        case kGfxCmd_SetMaterialProperties: {
            const GfxCmdMaterialPropertyCounts counts = ReadGfxItem<GfxCmdMaterialPropertyCounts>(stream);
            // The sizes are worked out in 64 bits, so a large 32-bit count cannot wrap to a small
            // size and leave the stream out of step.
            const uint64_t propertyBytes = uint64_t(counts.propertyCount) * sizeof(MaterialPropertyRecord);
            const uint64_t valueBytes = uint64_t(counts.floatCount) * sizeof(float);
            // The block works on copies: the ring's space goes back to the writer before the device call.
            m_PropertyRecords.resize(counts.propertyCount);
            m_PropertyValues.resize(counts.floatCount);
            const void* entries = ReadGfxBlock(stream, propertyBytes, 4);
            // The test for 0 is needed because an empty vector may give a null data pointer, and
            // memcpy requires valid pointers even for a length of 0.
            if (propertyBytes != 0) std::memcpy(m_PropertyRecords.data(), entries, propertyBytes);
            const void* floats = ReadGfxBlock(stream, valueBytes, 4);
            if (valueBytes != 0) std::memcpy(m_PropertyValues.data(), floats, valueBytes);
            // Entries point into the values by offset; one pointing outside them is dropped here.
            size_t kept = 0;
            // Filters the records in place. The write position kept cannot pass the element being
            // read, so no record is overwritten before it has been looked at, and those that
            // remain keep their order.
            for (const MaterialPropertyRecord& record : m_PropertyRecords) {
                // An array size below 1 counts as 1, meaning a single value. A 4 by 4 record with
                // array size 0 needs 16 floats; at offset 8 it ends at 24, so it is kept only if
                // at least 24 floats were sent.
                const uint64_t count =
                    uint64_t(record.rows) * record.cols * uint64_t(record.arraySize < 1 ? 1 : record.arraySize);
                if (record.offset >= 0 && uint64_t(record.offset) + count <= m_PropertyValues.size())
                    m_PropertyRecords[kept++] = record;
            }
            m_PropertyRecords.resize(kept);
            // Built from pointers into the two member vectors, so they must not be resized until
            // the device call has returned.
            MaterialPropertyBlock block(m_PropertyRecords.data(), m_PropertyRecords.size(), m_PropertyValues.data(),
                                        m_PropertyValues.size());
            device.SetMaterialProperties(block);
            break;
        }
        case kGfxCmd_CreateGpuProgram: {
            const GfxCmdCreateGpuProgram c = ReadGfxItem<GfxCmdCreateGpuProgram>(stream);
            // The caller waits, so its text and output record stay put; the text is copied all the same
            // because the device may keep what it is handed.
            const std::string source(c.source != 0 ? reinterpret_cast<const char*>(uintptr_t(c.source)) : "");
            CreateGpuProgramOutput* output = reinterpret_cast<CreateGpuProgramOutput*>(uintptr_t(c.output));
            GpuProgram** result = reinterpret_cast<GpuProgram**>(uintptr_t(c.result));
            // Without an output record the device is not called, and the caller gets a null
            // program. The reply is still sent, otherwise the caller would wait forever.
            GpuProgram* program = output != nullptr ? device.CreateGpuProgram(source.c_str(), *output) : nullptr;
            stream.ReleaseReadData();
            if (result != nullptr) *result = program;
            // Makes the stored program and the filled output record visible to the caller before
            // the signal that wakes it. The other commands that write into the caller's memory use
            // the same fence.
            std::atomic_thread_fence(std::memory_order_release);
            SignalReply();
            break;
        }
        case kGfxCmd_SetShadersMainThread: {
            const GfxCmdShaders c = ReadGfxItem<GfxCmdShaders>(stream);
            GpuProgram* programs[6] = {};
            const GpuProgramParameters* parameters[6] = {};
            const uint8_t* buffers[6] = {};
            // The value blocks follow the record in stage order, and only stages with a size above
            // 0 have one. The others keep a null buffer, and trying to read a block for them would
            // eat into the next command.
            for (int stage = 0; stage < 6; ++stage) {
                programs[stage] = reinterpret_cast<GpuProgram*>(uintptr_t(c.programs[stage]));
                parameters[stage] = reinterpret_cast<const GpuProgramParameters*>(uintptr_t(c.parameters[stage]));
                if (c.sizes[stage] > 0)
                    buffers[stage] = static_cast<const uint8_t*>(
                        ReadGfxBlock(stream, uint64_t(c.sizes[stage]), kGfxShaderValuesAlignment));
            }
            // Tested after the blocks have been read, so a device without threaded support skips
            // the call but leaves the stream at the next opcode.
            if (device.IsThreadable())
                static_cast<GfxThreadableDevice&>(device).SetShadersThreadable(nullptr, programs, parameters, buffers);
            break;
        }
        case kGfxCmd_CreateFogVariant: {
            const GfxCmdFogVariant c = ReadGfxItem<GfxCmdFogVariant>(stream);
            // Nothing is created when the device is not threadable or no sub-program was named,
            // yet the reply below goes out in every case because the caller is waiting for it.
            if (device.IsThreadable() && c.subProgram != 0)
                static_cast<GfxThreadableDevice&>(device).CreateShaderParameters(
                    reinterpret_cast<SubProgram*>(uintptr_t(c.subProgram)), c.fogMode);
            stream.ReleaseReadData();
            SignalReply();
            break;
        }
        case kGfxCmd_DestroySubProgram:
            device.DestroySubProgram(ReadGfxAddress<SubProgram>(stream));
            break;
        case kGfxCmd_SetConstantBufferInfo: {
            const int32_t bufferID = ReadGfxItem<int32_t>(stream);
            const int32_t size = ReadGfxItem<int32_t>(stream);
            device.SetConstantBufferInfo(bufferID, size);
            break;
        }
        case kGfxCmd_BeginStaticBatching: {
            const GfxCmdBeginStaticBatching& c = ReadGfxItem<GfxCmdBeginStaticBatching>(stream);
            // Channel assignments travel as raw bytes and are rebuilt by copying into a real
            // object. The draw and batching cases repeat this, so the byte array has to keep
            // matching the size of ChannelAssigns.
            ChannelAssigns channels;
            std::memcpy(static_cast<void*>(&channels), c.channels.bytes, sizeof(channels));
            device.BeginStaticBatching(channels, c.topology);
            break;
        }
        case kGfxCmd_StaticBatchMesh: {
            // The record holds the address of the indices, not the indices themselves. The client
            // has to keep that memory alive and unchanged until this command has run.
            const GfxCmdStaticBatchMesh& c = ReadGfxItem<GfxCmdStaticBatchMesh>(stream);
            device.StaticBatchMesh(c.firstVertex, c.vertexCount,
                                   reinterpret_cast<const uint16_t*>(uintptr_t(c.indices)), c.firstIndex, c.indexCount);
            break;
        }
        case kGfxCmd_EndStaticBatching: {
            const GfxCmdEndStaticBatching& c = ReadGfxItem<GfxCmdEndStaticBatching>(stream);
            VBO* vbo = WorkerCellVBO(c.cell);
            if (vbo != nullptr)
                device.EndStaticBatching(*vbo, Matrix4x4f(c.matrix.m), c.transformType, c.sourceChannels);
            break;
        }
        case kGfxCmd_BeginDynamicBatching: {
            const GfxCmdBeginDynamicBatching& c = ReadGfxItem<GfxCmdBeginDynamicBatching>(stream);
            ChannelAssigns channels;
            std::memcpy(static_cast<void*>(&channels), c.channels.bytes, sizeof(channels));
            device.BeginDynamicBatching(channels, c.channelMask, size_t(c.stride), size_t(c.maxVertices), c.maxIndices,
                                        c.topology);
            break;
        }
        case kGfxCmd_DynamicBatchMesh: {
            // Vertices and indices are both passed by address, so the mesh data must stay in place
            // until the worker gets here. Only the matrix is carried in the record.
            const GfxCmdDynamicBatchMesh& c = ReadGfxItem<GfxCmdDynamicBatchMesh>(stream);
            device.DynamicBatchMesh(
                Matrix4x4f(c.matrix.m), reinterpret_cast<const void*>(uintptr_t(c.vertices)), c.firstVertex,
                c.vertexCount, reinterpret_cast<const uint16_t*>(uintptr_t(c.indices)), c.firstIndex, c.indexCount);
            break;
        }
        case kGfxCmd_DynamicBatchSprite: {
            const GfxCmdDynamicBatchSprite& c = ReadGfxItem<GfxCmdDynamicBatchSprite>(stream);
            const Matrix4x4f matrix(c.matrix.m);
            // The matrix object is built regardless, but its address is passed only when the
            // writer supplied one. Null tells the device there is no transform to apply.
            device.DynamicBatchSprite(c.hasMatrix != 0 ? &matrix : nullptr,
                                      reinterpret_cast<const SpriteRenderData*>(uintptr_t(c.sprite)), c.vertexCount,
                                      reinterpret_cast<const uint16_t*>(uintptr_t(c.indices)), c.indexCount, c.color);
            break;
        }
        case kGfxCmd_EndDynamicBatching:
            device.EndDynamicBatching(ReadGfxItem<int32_t>(stream));
            break;
        case kGfxCmd_AddBatchingStats: {
            const GfxCmdBatchingStats& c = ReadGfxItem<GfxCmdBatchingStats>(stream);
            device.AddBatchingStats(c.tris, c.verts, c.calls);
            break;
        }
        case kGfxCmd_ReservedPairQuery: {
            // Taken by value because the result address is still needed after the record's space
            // has been released.
            const GfxCmdPairQuery c = ReadGfxItem<GfxCmdPairQuery>(stream);
            const uint64_t answer =
                device.ReservedPairQuery(c.handle, c.values[0], c.values[1], c.values[2], c.values[3], c.values[4]);
            stream.ReleaseReadData();
            if (c.result != 0) *reinterpret_cast<uint64_t*>(uintptr_t(c.result)) = answer;
            std::atomic_thread_fence(std::memory_order_release);
            SignalReply();
            break;
        }
        case kGfxCmd_ReservedDataUpload: {
            const GfxCmdDataUpload c = ReadGfxItem<GfxCmdDataUpload>(stream);
            // With a size of 0 no payload is read and the device gets null, so the writer must not
            // put an empty payload in the stream either.
            const void* data = c.dataSize != 0 ? ReadPayload(stream, c.dataSize) : nullptr;
            device.ReservedDataUpload(c.handle, c.a, c.b, c.c, data, c.dataSize, c.e);
            break;
        }
        case kGfxCmd_ReadbackImage: {
            const GfxCmdReadbackImage c = ReadGfxItem<GfxCmdReadbackImage>(stream);
            ImageReference* image = reinterpret_cast<ImageReference*>(uintptr_t(c.image));
            // A null image is reported to the caller as a failed read-back; the device is not
            // asked.
            const bool ok =
                image != nullptr && device.ReadbackImage(*image, c.left, c.bottom, c.width, c.height, c.destX, c.destY);
            stream.ReleaseReadData();
            if (c.result != 0) *reinterpret_cast<bool*>(uintptr_t(c.result)) = ok;
            std::atomic_thread_fence(std::memory_order_release);
            SignalReply();
            break;
        }
        case kGfxCmd_GrabIntoRenderTexture: {
            const GfxCmdGrab& c = ReadGfxItem<GfxCmdGrab>(stream);
            device.GrabIntoRenderTexture(WorkerRealSurface(c.colorSurface), WorkerRealSurface(c.depthSurface), c.x, c.y,
                                         c.width, c.height);
            break;
        }
        case kGfxCmd_ReservedSyncCall:
            device.ReservedSyncCall(ReadGfxItem<uint64_t>(stream));
            stream.ReleaseReadData();
            SignalReply();
            break;
        case kGfxCmd_SetComputeBufferData: {
            const uint64_t id = ReadGfxItem<uint64_t>(stream);
            const uint64_t size = ReadGfxItem<uint64_t>(stream);
            // The streaming read takes a 32-bit size. Without this test 0x100000010 would be cut
            // to 16, and the remaining bytes would then be read as commands.
            if (size > 0xFFFFFFFFull) {
                ErrorString("Compute buffer data larger than 4 GiB in the command stream");
                std::abort();
            }
            m_Scratch.resize(size_t(size));
            // The bytes arrive in pieces whose size comes from GfxStreamChunkSize, and the writer
            // has to cut them by the same rule. Collecting them in m_Scratch gives the device one
            // contiguous block.
            stream.ReadStreamingData(m_Scratch.data(), uint32_t(size), 4, GfxStreamChunkSize(stream));
            device.SetComputeBufferData(ComputeBufferID(id), m_Scratch.data(), size_t(size));
            break;
        }
        case kGfxCmd_GetComputeBufferData: {
            const uint64_t id = ReadGfxItem<uint64_t>(stream);
            const uint64_t size = ReadGfxItem<uint64_t>(stream);
            void* destination = ReadGfxAddress<void>(stream);
            // The device writes straight into the caller's memory. That is why the caller waits,
            // and why the reply comes only after this call has returned.
            device.GetComputeBufferData(ComputeBufferID(id), destination, size_t(size));
            stream.ReleaseReadData();
            std::atomic_thread_fence(std::memory_order_release);
            SignalReply();
            break;
        }
        case kGfxCmd_CopyComputeBufferCount: {
            const uint64_t source = ReadGfxItem<uint64_t>(stream);
            const uint64_t destination = ReadGfxItem<uint64_t>(stream);
            const uint32_t offset = ReadGfxItem<uint32_t>(stream);
            device.CopyComputeBufferCount(ComputeBufferID(source), ComputeBufferID(destination), offset);
            break;
        }
        case kGfxCmd_SetRandomWriteTargetTexture: {
            const int32_t index = ReadGfxItem<int32_t>(stream);
            const int64_t textureID = ReadGfxItem<int64_t>(stream);
            device.SetRandomWriteTargetTexture(index, int(textureID));
            break;
        }
        case kGfxCmd_SetRandomWriteTargetBuffer: {
            const int32_t index = ReadGfxItem<int32_t>(stream);
            const uint64_t id = ReadGfxItem<uint64_t>(stream);
            device.SetRandomWriteTargetBuffer(index, ComputeBufferID(id));
            break;
        }
        case kGfxCmd_ClearRandomWriteTargets:
            device.ClearRandomWriteTargets();
            break;
        case kGfxCmd_CreateComputeBuffer: {
            const uint64_t id = ReadGfxItem<uint64_t>(stream);
            const uint64_t count = ReadGfxItem<uint64_t>(stream);
            const uint64_t stride = ReadGfxItem<uint64_t>(stream);
            const uint32_t flags = ReadGfxItem<uint32_t>(stream);
            device.CreateComputeBuffer(ComputeBufferID(id), size_t(count), size_t(stride), flags);
            break;
        }
        case kGfxCmd_DestroyComputeBuffer:
            device.DestroyComputeBuffer(ComputeBufferID(ReadGfxItem<uint64_t>(stream)));
            break;
        case kGfxCmd_DrawProcedural: {
            const int32_t topology = ReadGfxItem<int32_t>(stream);
            const int32_t vertexCount = ReadGfxItem<int32_t>(stream);
            const int32_t instanceCount = ReadGfxItem<int32_t>(stream);
            device.DrawProcedural(topology, vertexCount, instanceCount);
            break;
        }
        case kGfxCmd_DrawProceduralIndirect: {
            const int32_t topology = ReadGfxItem<int32_t>(stream);
            const uint64_t buffer = ReadGfxItem<uint64_t>(stream);
            const uint32_t offset = ReadGfxItem<uint32_t>(stream);
            device.DrawProceduralIndirect(topology, ComputeBufferID(buffer), offset);
            break;
        }
        case kGfxCmd_CreateComputeProgram: {
            ClientComputeProgram* program = ReadGfxAddress<ClientComputeProgram>(stream);
            const uint64_t size = ReadGfxItem<uint64_t>(stream);
            // The writer never sends more than 32 bits of code; a larger size is a corrupt stream.
            const uint32_t bytes = size <= 0xFFFFFFFFu ? uint32_t(size) : 0u;
            const uint8_t* code = static_cast<const uint8_t*>(ReadPayload(stream, bytes));
            // The handle is stored in the client's record, where the dispatch and destroy commands
            // look for it.
            const ComputeProgramHandle made = device.CreateComputeProgram(code, bytes);
            if (program != nullptr) program->realProgram = made;
            break;
        }
        case kGfxCmd_DestroyComputeProgram: {
            ClientComputeProgram* program = ReadGfxAddress<ClientComputeProgram>(stream);
            if (program == nullptr) break;
            device.DestroyComputeProgram(program->realProgram);
            delete program;
            break;
        }
        case kGfxCmd_DispatchComputeProgram: {
            ClientComputeProgram* program = ReadGfxAddress<ClientComputeProgram>(stream);
            const int32_t x = ReadGfxItem<int32_t>(stream);
            const int32_t y = ReadGfxItem<int32_t>(stream);
            const int32_t z = ReadGfxItem<int32_t>(stream);
            // A missing program becomes handle 0 and the call is still made, which leaves it to
            // the device to decide what to do with it.
            ComputeProgramHandle real = program != nullptr ? program->realProgram : 0;
            device.DispatchComputeProgram(real, x, y, z);
            break;
        }
        case kGfxCmd_BeginSkinning:
            BeginSkinBatch(ReadGfxItem<int32_t>(stream));
            break;
        case kGfxCmd_SkinMesh: {
            // The description is copied out and the space released before the buffer is mapped.
            const GfxCmdSkinMesh& c = ReadGfxItem<GfxCmdSkinMesh>(stream);
            GfxCmdSkinMesh description;
            std::memcpy(&description, &c, sizeof(description));
            VBO* vbo = WorkerCellVBO(ReadGfxItem<uint64_t>(stream));
            stream.ReleaseReadData();
            // The description can live on this stack frame because AddSkinRecord copies it into
            // the batch before any job sees it.
            AddSkinRecord(description.bytes, vbo);
            break;
        }
        case kGfxCmd_EndSkinning:
            EndSkinBatch(true);
            break;
        case kGfxCmd_CreateComputeConstantBuffers: {
            const uint32_t count = WorkerComputeListCount(stream);
            ClientConstantBuffer* records[kGfxMaxComputeListEntries];
            uint32_t sizes[kGfxMaxComputeListEntries];
            ConstantBufferHandle made[kGfxMaxComputeListEntries] = {};
            // The arrays are matched by index, so a null record keeps its place with size 0 rather
            // than being skipped. Skipping it would shift the handles that are written back below.
            for (uint32_t i = 0; i < count; ++i) {
                records[i] = ReadGfxAddress<ClientConstantBuffer>(stream);
                sizes[i] = records[i] != nullptr ? records[i]->size : 0u;
            }
            device.CreateComputeConstantBuffers(int(count), sizes, made);
            for (uint32_t i = 0; i < count; ++i)
                if (records[i] != nullptr) records[i]->realBuffer = made[i];
            stream.ReleaseReadData();
            break;
        }
        case kGfxCmd_DestroyComputeConstantBuffers: {
            const uint32_t count = WorkerComputeListCount(stream);
            ConstantBufferHandle handles[kGfxMaxComputeListEntries];
            for (uint32_t i = 0; i < count; ++i) {
                ClientConstantBuffer* record = ReadGfxAddress<ClientConstantBuffer>(stream);
                // The real handle is saved before the client record is deleted, because the device
                // call needs it afterwards. The device then gets the whole list in one call.
                handles[i] = WorkerConstantBuffer(record);
                delete record;
            }
            device.DestroyComputeConstantBuffers(int(count), handles);
            stream.ReleaseReadData();
            break;
        }
        case kGfxCmd_UpdateComputeConstantBuffers: {
            const uint32_t count = WorkerComputeListCount(stream);
            const uint32_t bindMask = ReadGfxItem<uint32_t>(stream);
            ConstantBufferHandle handles[kGfxMaxComputeListEntries];
            int offsets[kGfxMaxComputeListEntries], sizes[kGfxMaxComputeListEntries];
            int bindPoints[kGfxMaxComputeListEntries];
            // The entries are interleaved in the stream, with record address, offset, size and
            // bind point for the first buffer, then the same for the next. The device wants four
            // separate arrays, so they are split up here.
            for (uint32_t i = 0; i < count; ++i) {
                handles[i] = WorkerConstantBuffer(ReadGfxAddress<ClientConstantBuffer>(stream));
                offsets[i] = ReadGfxItem<int32_t>(stream);
                sizes[i] = ReadGfxItem<int32_t>(stream);
                bindPoints[i] = ReadGfxItem<int32_t>(stream);
            }
            const uint64_t size = ReadGfxItem<uint64_t>(stream);
            if (size > 0xFFFFFFFFull) {
                ErrorString("Compute constant data larger than 4 GiB in the command stream");
                std::abort();
            }
            m_Scratch.resize(size_t(size));
            stream.ReadStreamingData(m_Scratch.data(), uint32_t(size), 4, GfxStreamChunkSize(stream));
            // One block of data serves all the buffers, and the offsets and sizes come from the
            // entries read above. When no bytes were sent, the device gets null in place of a
            // scratch pointer.
            device.UpdateComputeConstantBuffers(int(count), handles, bindMask, size_t(size),
                                                size != 0 ? m_Scratch.data() : nullptr, offsets, sizes, bindPoints);
            stream.ReleaseReadData();
            break;
        }
        case kGfxCmd_UpdateComputeResources: {
            // Each list is copied out before the next is read.
            uint64_t textures[kGfxMaxComputeListEntries], buffers[kGfxMaxComputeListEntries];
            uint64_t targetTextures[kGfxMaxComputeListEntries], targetBuffers[kGfxMaxComputeListEntries];
            int textureBindPoints[kGfxMaxComputeListEntries], bufferBindPoints[kGfxMaxComputeListEntries];
            int targetBindPoints[kGfxMaxComputeListEntries];
            uint32_t samplers[kGfxMaxComputeListEntries];
            // Four lists follow one another, each with its own count in front: textures, samplers,
            // buffers, then write targets. The order is fixed by the writer, and each count is
            // checked separately against the array limit.
            const uint32_t textureCount = WorkerComputeListCount(stream);
            for (uint32_t i = 0; i < textureCount; ++i) {
                textures[i] = ReadGfxItem<uint64_t>(stream);
                textureBindPoints[i] = ReadGfxItem<int32_t>(stream);
            }
            const uint32_t samplerCount = WorkerComputeListCount(stream);
            for (uint32_t i = 0; i < samplerCount; ++i) samplers[i] = ReadGfxItem<uint32_t>(stream);
            const uint32_t bufferCount = WorkerComputeListCount(stream);
            for (uint32_t i = 0; i < bufferCount; ++i) {
                buffers[i] = ReadGfxItem<uint64_t>(stream);
                bufferBindPoints[i] = ReadGfxItem<int32_t>(stream);
            }
            const uint32_t targetCount = WorkerComputeListCount(stream);
            for (uint32_t i = 0; i < targetCount; ++i) {
                targetTextures[i] = ReadGfxItem<uint64_t>(stream);
                targetBuffers[i] = ReadGfxItem<uint64_t>(stream);
                targetBindPoints[i] = ReadGfxItem<int32_t>(stream);
            }
            device.UpdateComputeResources(int(textureCount), textures, textureBindPoints, int(samplerCount), samplers,
                                          int(bufferCount), buffers, bufferBindPoints, int(targetCount), targetTextures,
                                          targetBuffers, targetBindPoints);
            stream.ReleaseReadData();
            break;
        }
        case kGfxCmd_CreateTextureCombiners: {
            ClientTextureCombiners* combiners = ReadGfxAddress<ClientTextureCombiners>(stream);
            // These 8 bytes are not used, but they have to be consumed or the next read would take
            // them for an opcode.
            stream.GetReadDataPointer(8, 4);  // the count (the object's own is used) and two flag bytes
            if (combiners != nullptr)
                combiners->realCombiners =
                    device.CreateTextureCombiners(combiners->count, combiners->bindings.data(), nullptr);
            break;
        }
        case kGfxCmd_DeleteTextureCombiners: {
            ClientTextureCombiners* combiners = ReadGfxAddress<ClientTextureCombiners>(stream);
            // The client object is deleted along with the device's combiners, whose handle may be
            // null if creation was refused. In that case only the client object is freed.
            if (combiners == nullptr) break;
            if (combiners->realCombiners != nullptr) device.DeleteTextureCombiners(combiners->realCombiners);
            delete combiners;
            break;
        }
        case kGfxCmd_SetTextureCombiners: {
            ClientTextureCombiners* combiners = ReadGfxAddress<ClientTextureCombiners>(stream);
            // The stage count comes from the client object and not from the stream, so the writer
            // must have sized both blocks from the same field. It must also stay unchanged between
            // writing and running the command.
            const uint64_t count = combiners != nullptr && combiners->count > 0 ? uint64_t(combiners->count) : 0;
            // The stages are copied out before the colours are read, as the second read may reuse the space.
            const uint64_t envBytes = count * kGfxTexEnvRecordSize;
            const void* envs = ReadGfxBlock(stream, envBytes, 8);
            m_TexEnvRecords.resize(size_t(envBytes));
            if (envBytes != 0) std::memcpy(m_TexEnvRecords.data(), envs, size_t(envBytes));
            // A stage has one colour of 16 bytes, that is four floats: 3 stages take 48 bytes and
            // fill 12 entries of m_TexEnvColors.
            const void* colors = ReadGfxBlock(stream, count * 16, 4);
            m_TexEnvColors.resize(size_t(count * 4));
            if (count != 0) std::memcpy(m_TexEnvColors.data(), colors, size_t(count * 16));
            // The dynamic cast gives null for a device without the threaded interface, which the
            // test below handles together with missing combiners.
            GfxThreadableDevice* threadable = dynamic_cast<GfxThreadableDevice*>(&device);
            // Combiners the device refused consume their data and set nothing.
            if (combiners == nullptr || combiners->realCombiners == nullptr || threadable == nullptr) break;
            // The stages lie kGfxTexEnvRecordSize bytes apart in the byte buffer and are copied
            // one by one into properly typed objects. The record size therefore must not be
            // smaller than TexEnvData.
            std::vector<Tintora::TexEnvData> prepared(static_cast<size_t>(count));
            for (size_t i = 0; i < size_t(count); ++i)
                std::memcpy(static_cast<void*>(&prepared[i]), m_TexEnvRecords.data() + i * kGfxTexEnvRecordSize,
                            sizeof(Tintora::TexEnvData));
            threadable->SetTextureCombinersThreadable(combiners->realCombiners, prepared.data(), m_TexEnvColors.data());
            break;
        }
        case kGfxCmd_DeleteGPUSkinningInfo:
            device.DeleteGPUSkinningInfo(ReadGfxAddress<GPUSkinningInfo>(stream));
            break;
        case kGfxCmd_SkinOnGPU: {
            GPUSkinningInfo* info = ReadGfxAddress<GPUSkinningInfo>(stream);
            VBO* destination = WorkerCellVBO(ReadGfxItem<uint64_t>(stream));
            // The flag is a single byte with alignment 1, read before the null test below so that
            // the whole record is consumed even when there is nothing to skin.
            const bool last = *static_cast<const uint8_t*>(stream.GetReadDataPointer(1, 1)) != 0;
            if (info == nullptr) break;
            // The destination is set on the worker's side because the real VBO behind the cell is
            // known only here, after its create command has run.
            info->SetDestVBO(destination);
            device.SkinOnGPU(info, last);
            break;
        }
        case kGfxCmd_UpdateSkinSourceData: {
            GPUSkinningInfo* info = ReadGfxAddress<GPUSkinningInfo>(stream);
            // Vertices and influences are passed by address and are not copied in this case, so
            // the client's arrays have to remain in place until the command has run.
            const void* vertices = ReadGfxAddress<const void>(stream);
            const void* influences = ReadGfxAddress<const void>(stream);
            const bool changed = *static_cast<const uint8_t*>(stream.GetReadDataPointer(1, 1)) != 0;
            if (info != nullptr) device.UpdateSkinSourceData(info, vertices, influences, changed);
            break;
        }
        case kGfxCmd_UpdateSkinBonePoses: {
            GPUSkinningInfo* info = ReadGfxAddress<GPUSkinningInfo>(stream);
            const int32_t count = ReadGfxItem<int32_t>(stream);
            // A matrix takes 64 bytes, so 3 bones are 192 bytes. A count of 0 or less reads
            // nothing and leaves m_BonePoses empty.
            const uint64_t bytes = count > 0 ? uint64_t(count) * 64 : 0;
            // The matrices are read in place (4-aligned in the stream) into a copy the device can take.
            const void* poses = ReadGfxBlock(stream, bytes, 4);
            m_BonePoses.resize(size_t(count > 0 ? count : 0));
            if (bytes != 0) std::memcpy(static_cast<void*>(m_BonePoses.data()), poses, bytes);
            if (info != nullptr) device.UpdateSkinBonePoses(info, count, m_BonePoses.data());
            break;
        }
        case kGfxCmd_CapabilitiesReadback:
            WriteCapabilitiesReply(stream);
            break;
        case kGfxCmd_SetStereoTarget:
            device.SetStereoTarget(ReadGfxItem<int32_t>(stream));
            break;
        case kGfxCmd_ApplyCameraTargetHint:
            device.ApplyCameraTargetHint(ReadGfxItem<int32_t>(stream));
            break;
        default:
            // IsGfxCommandHandled lists exactly the codes the three tables serve; reaching here is a table fault.
            ReportLogFormat(kLogModeError, "Gfx command not handled: %d (Last command: %d)", int(opcode), int(opcode));
            std::abort();
    }
}

// Second of the three switches, for vertex buffers and the dynamic buffer. Cells without a real
// VBO are tolerated by the update and draw cases: their data is read first, and only the final
// call is skipped.
void GfxDeviceWorker::RunVBOCommand(CommandStreamBuffer& stream, uint32_t opcode) {
    GfxDevice& device = *m_Device;
    switch (opcode) {
        case kGfxCmd_CreateVBO: {
            ThreadedVBOCell* cell = ReadGfxAddress<ThreadedVBOCell>(stream);
            // Stored in the cell so that WorkerCellVBO can find it for the commands that follow.
            // The cell was made by the client and is already named by address in those commands.
            cell->realVBO = device.CreateVBO();
            break;
        }
        case kGfxCmd_DeleteVBO: {
            ThreadedVBOCell* cell = ReadGfxAddress<ThreadedVBOCell>(stream);
            if (cell == nullptr) break;
            // The device's buffer goes first, then the cell, which is owned by this command. The
            // client must send nothing more that names the cell.
            if (cell->realVBO != nullptr) device.DeleteVBO(cell->realVBO);
            delete cell;
            break;
        }
        case kGfxCmd_VBOUpdateVertexData: {
            VBO* vbo = WorkerCellVBO(ReadGfxItem<uint64_t>(stream));
            VertexBufferData data = ReadGfxItem<VertexBufferData>(stream);
            // The address in the record belongs to the client and serves only as a flag here: when
            // it is not null a payload follows. It is replaced by the address of the bytes just
            // read, so the VBO does not see the client's pointer.
            if (data.buffer != nullptr)
                data.buffer = const_cast<uint8_t*>(static_cast<const uint8_t*>(ReadPayload(stream, data.bufferSize)));
            if (vbo != nullptr) vbo->UpdateVertexData(data);
            break;
        }
        case kGfxCmd_VBOUpdateIndexData: {
            VBO* vbo = WorkerCellVBO(ReadGfxItem<uint64_t>(stream));
            IndexBufferData data;
            data.count = ReadGfxItem<uint32_t>(stream);
            data.hasTopologies = ReadGfxItem<uint32_t>(stream);
            // Indices are 2 bytes each, so 300 of them are 600 bytes. Multiplying in 64 bits keeps
            // a large count from wrapping before the limit is tested.
            const uint64_t bytes = uint64_t(data.count) * 2;
            if (bytes > 0xFFFFFFFFull) {
                ErrorString("Index upload larger than 4 GiB in the command stream");
                std::abort();
            }
            data.indices = const_cast<void*>(ReadPayload(stream, uint32_t(bytes)));
            // An empty upload is given a null pointer explicitly, whatever ReadPayload returned
            // for 0 bytes.
            if (data.count == 0) data.indices = nullptr;
            if (vbo != nullptr) vbo->UpdateIndexData(data);
            break;
        }
        case kGfxCmd_VBODraw: {
            const GfxCmdDrawVBO& c = ReadGfxItem<GfxCmdDrawVBO>(stream);
            ChannelAssigns channels;
            std::memcpy(static_cast<void*>(&channels), c.channels.bytes, sizeof(channels));
            VBO* vbo = WorkerCellVBO(c.cell);
            if (vbo != nullptr)
                vbo->DrawVBO(channels, c.firstIndexByte, c.indexCount, GfxPrimitiveType(c.topology), c.firstVertex,
                             c.vertexCount);
            break;
        }
        case kGfxCmd_VBODrawCustomIndexed: {
            const GfxCmdDrawCustomIndexed c = ReadGfxItem<GfxCmdDrawCustomIndexed>(stream);
            ChannelAssigns channels;
            std::memcpy(static_cast<void*>(&channels), c.channels.bytes, sizeof(channels));
            const uint64_t bytes = uint64_t(c.indexCount) * 2;
            if (bytes > 0xFFFFFFFFull) {
                ErrorString("Index draw larger than 4 GiB in the command stream");
                std::abort();
            }
            m_Scratch.resize(size_t(bytes));
            // The indices are read before the cell is looked up, so the stream stays in step even
            // when there is no buffer to draw from.
            stream.ReadStreamingData(m_Scratch.data(), uint32_t(bytes), 4, GfxStreamChunkSize(stream));
            VBO* vbo = WorkerCellVBO(c.cell);
            if (vbo != nullptr)
                vbo->DrawCustomIndexed(channels, m_Scratch.data(), c.indexCount, GfxPrimitiveType(c.topology),
                                       c.vertexRangeBegin, c.vertexRangeEnd, c.drawVertexCount);
            break;
        }
        case kGfxCmd_VBORecreate: {
            VBO* vbo = WorkerCellVBO(ReadGfxItem<uint64_t>(stream));
            if (vbo != nullptr) vbo->Recreate();
            break;
        }
        case kGfxCmd_VBOUnmapVertexStream: {
            // The space of the opcode is given back before the record and its possibly long data
            // are read. The record is then copied by value, as it is needed until the stream has
            // been unmapped.
            stream.ReleaseReadData();
            const GfxCmdVBOStream c = ReadGfxItem<GfxCmdVBOStream>(stream);
            VBO* vbo = WorkerCellVBO(c.cell);
            VertexStreamData mapped;
            bool map = false;
            // With the device in an invalid state the data is dropped quietly; it is consumed either way
            // so the stream stays in step.
            if (device.IsValidState()) {
                map = vbo != nullptr && c.stream < kMaxVertexStreams && vbo->MapVertexStream(mapped, c.stream);
                if (!map) ErrorString("Failed to map vertex stream!");
            }
            // The real stream takes the bytes straight from the ring, never more than it holds.
            const bool fits =
                map && mapped.buffer != nullptr && uint64_t(mapped.stride) * mapped.vertexCount >= c.value;
            // In this command value is the number of bytes sent. A mapping of 100 vertices with
            // stride 32 holds 3200 bytes: 3200 are read straight into it, while 3300 are consumed
            // without being stored, because the target passed is null.
            stream.ReadStreamingData(fits ? mapped.buffer : nullptr, c.value, 4, GfxStreamChunkSize(stream));
            if (map && mapped.buffer != nullptr) vbo->UnmapVertexStream(c.stream);
            break;
        }
        case kGfxCmd_VBOSetVertexStreamMode: {
            const GfxCmdVBOStream& c = ReadGfxItem<GfxCmdVBOStream>(stream);
            VBO* vbo = WorkerCellVBO(c.cell);
            // The same record type as in the unmap command, but here value is the mode and not a
            // byte count. Streams beyond kMaxVertexStreams are ignored.
            if (vbo != nullptr && c.stream < kMaxVertexStreams) vbo->SetVertexStreamMode(c.stream, int(c.value));
            break;
        }
        case kGfxCmd_VBOSetIndicesDynamic: {
            const GfxCmdVBOValue& c = ReadGfxItem<GfxCmdVBOValue>(stream);
            VBO* vbo = WorkerCellVBO(c.cell);
            if (vbo != nullptr) vbo->SetIndicesDynamic(c.value != 0);
            break;
        }
        case kGfxCmd_VBOUseForGPUSkinning: {
            VBO* vbo = WorkerCellVBO(ReadGfxItem<uint64_t>(stream));
            if (vbo != nullptr) vbo->UseForGPUSkinning();
            break;
        }
        case kGfxCmd_DynamicVBOReleaseChunk: {
            // The client filled a chunk of its own, and here its contents are moved into a chunk
            // of the real dynamic buffer. Vertices come first in the stream, then the indices if
            // there are any.
            const GfxCmdReleaseChunk c = ReadGfxItem<GfxCmdReleaseChunk>(stream);
            DynamicVBO& dynamic = device.GetDynamicVBO();
            void* vertices = nullptr;
            void* indices = nullptr;
            const bool got = dynamic.GetChunk(c.channelMask, c.vertexCount, c.indexCount, int(c.renderMode), &vertices,
                                              c.indexCount > 0 ? &indices : nullptr);
            // The size is computed from the same counts and stride the writer used, in 64 bits.
            // 1000 vertices with stride 24 give 24000 bytes, and the index block adds 2 bytes for
            // each index.
            const uint64_t vertexBytes = uint64_t(c.vertexCount) * c.stride;
            if (vertexBytes > 0xFFFFFFFFull || uint64_t(c.indexCount) * 2 > 0xFFFFFFFFull) {
                ErrorString("Dynamic chunk larger than 4 GiB in the command stream");
                std::abort();
            }
            // When no chunk could be had, the target is null and the bytes are merely consumed, so
            // the next command is still found.
            stream.ReadStreamingData(got ? vertices : nullptr, uint32_t(vertexBytes), 4, GfxStreamChunkSize(stream));
            if (c.indexCount > 0)
                stream.ReadStreamingData(got ? indices : nullptr, c.indexCount * 2, 4, GfxStreamChunkSize(stream));
            // Only a chunk that was really obtained is released, to keep GetChunk and ReleaseChunk
            // in pairs.
            if (got) dynamic.ReleaseChunk(c.vertexCount, c.indexCount);
            break;
        }
        case kGfxCmd_DynamicVBODrawChunk: {
            const GfxCmdChannels& c = ReadGfxItem<GfxCmdChannels>(stream);
            ChannelAssigns channels;
            std::memcpy(static_cast<void*>(&channels), c.bytes, sizeof(channels));
            // The command brings only the channels; the geometry is what an earlier
            // kGfxCmd_DynamicVBOReleaseChunk put into the dynamic buffer, so the two must be sent
            // in that order.
            device.GetDynamicVBO().DrawChunk(channels);
            break;
        }
        default:
            // Codes unknown here may still belong to the last table, so this is not an error yet.
            RunLaterCommand(stream, opcode);
            break;
    }
}
