/*
 * Implements the client side of a graphics device that may run on another thread: a call either
 * goes straight to the real device or is written as an opcode plus data into a command ring that a
 * GfxDeviceWorker executes. m_WritingCommands makes that choice, and m_CurrentStream selects the
 * ring or a growable buffer whose contents become a ThreadedDisplayList. Matrices, viewport, fog
 * and active surfaces are mirrored here so that queries about them need no round trip. Objects
 * handed out are client records whose real counterpart the worker may fill in later, so commands
 * carry record addresses. Calls that need an answer submit the ring and wait, or take over the
 * device through an ownership exchange.
 */
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <type_traits>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/gles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/threaded/GfxCommands.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/threaded/ThreadedVBO.h"
#include "Runtime/Meshes/SkinMeshInfo.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Shaders/runtime/PassState.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderProgram.h"
#include "Runtime/Shaders/runtime/TexEnv.h"

namespace {

// The identity is symmetric, so it reads the same in column-major and row-major order. It seeds
// the matrix mirrors and stands in for a null texture matrix.
const float kClientIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Gives a neutral answer when there is no device to ask. Values come back value-initialised, so
// numbers are 0 and pointers null. A reference has no neutral value to refer to, so that case logs
// and aborts instead of returning.
template <class T>
T ClientNoResult() {
    if constexpr (std::is_void_v<T>) {
        return;
    } else if constexpr (std::is_reference_v<T>) {
        ErrorString("A detached device client has no device object to answer this operation with");
        std::abort();
    } else {
        return T{};
    }
}

// Column-major product a × b.
void MultiplyClientMatrices(const float* a, const float* b, float* out) {
    // The product is built in a local array and copied out at the end, so out may be the same
    // memory as a or b. Writing into out directly would overwrite inputs that later elements still
    // need.
    float result[16];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Element (row, column) lives at column * 4 + row. For row 1 and column 2 the sum runs
            // over a[1], a[5], a[9], a[13] times b[8], b[9], b[10], b[11] and lands in result[9].
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
            result[column * 4 + row] = sum;
        }
    std::memcpy(out, result, sizeof(result));
}

// Unwraps a client buffer to the device's own one. A buffer of another type is returned unchanged,
// and null stays null because dynamic_cast of a null pointer gives null. The real buffer of a
// ThreadedVBO may itself be null, which callers check where it matters.
VBO* RealVBOOf(VBO* vbo) {
    ThreadedVBO* threaded = dynamic_cast<ThreadedVBO*>(vbo);
    return threaded != nullptr ? threaded->GetRealVBO() : vbo;
}

}  // namespace

// --- Direct calls -------------------------------------------------------------------------------

GfxDeviceClientBase::DirectCall::DirectCall(GfxDeviceClientBase& client) : m_Client(client), m_Exchanged(false) {
    // A call made directly on the device leaves no command in the recording, so a replay would
    // lack its effect. Marking the recording as failed makes EndRecording run it once and not hand
    // out a list.
    if (client.IsRecordingList()) client.m_RecordFailed = true;
    // The exchange is needed only while the worker thread owns the device. If this thread already
    // holds it and no list is recorded, m_WritingCommands is false and nothing is exchanged.
    // During a recording the flag stays true, but then the ownership depth merely nests.
    if (client.m_Threaded && client.m_WritingCommands && client.HasWorkerThread()) {
        client.AcquireThreadOwnership();
        m_Exchanged = true;
    }
}

// Ownership goes back only if this object took it, which keeps acquire and release paired when a
// DirectCall sits inside a caller's own ownership. In a return statement the result is computed
// before this destructor runs, so the device is still held during the call.
GfxDeviceClientBase::DirectCall::~DirectCall() {
    if (m_Exchanged) m_Client.ReleaseThreadOwnership();
}

// Produces a forwarding body for one operation in the base class. The DirectCall is constructed
// first so that the device belongs to this thread during the call and a running recording is
// marked as failed. Without a real device the neutral answer is returned. An operation without its
// own override thus costs a full round trip with the worker when one is running.
#define MORVA_GFX_CLIENT_BASE_DEFINE(kind, result, name, params, args) \
    result GfxDeviceClientBase::name params {                          \
        DirectCall direct(*this);                                      \
        if (m_RealDevice == nullptr) return ClientNoResult<result>();  \
        return m_RealDevice->name args;                                \
    }
MORVA_GFX_DEVICE_OPERATIONS(MORVA_GFX_CLIENT_BASE_DEFINE)
#undef MORVA_GFX_CLIENT_BASE_DEFINE

// --- Construction -------------------------------------------------------------------------------

GfxDeviceClient::GfxDeviceClient(GfxDevice* realDevice, bool ownsRealDevice, bool threaded, uint32_t ringSize,
                                 void* ringMemory, bool startThread) {
    // The real device's properties are read and its back buffer surfaces fetched before the worker
    // is started, because from then on the device may belong to the worker thread.
    m_RealDevice = realDevice;
    // Ownership without a device means nothing, so the flag is dropped for null. The destructor
    // deletes the device only when this is set.
    m_OwnsRealDevice = ownsRealDevice && realDevice != nullptr;
    const bool detached = realDevice == nullptr;
    // A client without a device has nothing to forward to, so it is forced into threaded mode.
    // With no worker its ownership depth stays 0 and m_WritingCommands stays true, which is why
    // the forwarding branches can use m_RealDevice without a null check.
    m_Threaded = threaded || detached;
    if (ringSize == 0) ringSize = kGfxClientDefaultRingSize;
    if (m_Threaded) {
        // With ringMemory the ring is laid over the caller's block of ringSize bytes, otherwise
        // the stream makes its own. A failure is reported here but does not stop construction.
        const bool made = ringMemory != nullptr ? m_Stream.CreateInMemory(ringMemory, ringSize)
                                                : m_Stream.Create(CommandStreamBuffer::kModeThreaded, ringSize);
        if (!made) ErrorString("The device client could not make its command ring");
    }
    m_CurrentStream = &m_Stream;
    std::memcpy(m_WorldMatrix, kClientIdentityMatrix, sizeof(m_WorldMatrix));
    std::memcpy(m_ViewMatrix, kClientIdentityMatrix, sizeof(m_ViewMatrix));
    std::memcpy(m_ProjectionAsSet, kClientIdentityMatrix, sizeof(m_ProjectionAsSet));
    std::memcpy(m_DeviceProjection, kClientIdentityMatrix, sizeof(m_DeviceProjection));
    std::memcpy(m_ViewProjection, kClientIdentityMatrix, sizeof(m_ViewProjection));
    std::memcpy(m_WorldViewCache, kClientIdentityMatrix, sizeof(m_WorldViewCache));

    if (detached) {
        // Fixed answers for a client without a device: renderer 0, OpenGL texture coordinates and
        // no half-texel offset. SetProjectionMatrix uses the texture coordinate convention when it
        // computes the device form of the projection.
        m_Renderer = 0;
        m_UsesOpenGLTextureCoords = true;
        m_UsesHalfTexelOffset = false;
        m_DeviceIntOption = 1;
    } else {
        m_Renderer = realDevice->GetRenderer();
        m_UsesOpenGLTextureCoords = realDevice->UsesOpenGLTextureCoords();
        m_UsesHalfTexelOffset = realDevice->UsesHalfTexelOffset();
        m_DeviceIntOption = realDevice->GetDeviceIntOption();
    }
    // The two back buffer records are members of this object, not heap objects, and
    // DestroyRenderSurface leaves them alone for that reason. They carry the real back buffer
    // surfaces, so a command may name them like any other surface.
    m_BackBufferColorSurface.isColor = 1;
    m_BackBufferColorSurface.isBackbuffer = 1;
    m_BackBufferDepthSurface.isBackbuffer = 1;
    if (!detached) {
        m_BackBufferColorSurface.realSurface = realDevice->GetBackBufferColorSurface();
        m_BackBufferDepthSurface.realSurface = realDevice->GetBackBufferDepthSurface();
    }
    // The qualified calls run the base class's version, so the client's own records are registered
    // as back buffers and no command is written.
    GfxDevice::SetBackBufferColorSurface(&m_BackBufferColorSurface);
    GfxDevice::SetBackBufferDepthSurface(&m_BackBufferDepthSurface);

    if (!detached) {
        // A worker object exists whenever there is a real device, even for an unthreaded client.
        // It gets a thread only if the client is threaded and startThread is set. Otherwise a
        // threaded client's commands stay in the ring until StartWorkerThread.
        m_Worker = std::make_unique<GfxDeviceWorker>(&m_Stream);
        m_WorkerRef = m_Worker.get();
        m_Worker->StartWithDevice(realDevice, m_Threaded && startThread);
    }
    // A threaded client needs its own dynamic buffer that works through this client. In the
    // unthreaded case GetDynamicVBO hands out the real device's buffer instead.
    if (m_Threaded && !detached) m_DynamicVBO = std::make_unique<ThreadedDynamicVBO>(*this);
    // Has to come after m_Threaded is set, since it derives m_WritingCommands from it. Until this
    // line the constructor must not use methods that branch on that flag.
    UpdateWritingCommands();
}

GfxDeviceClient::~GfxDeviceClient() {
    // The dynamic buffer was built with a reference to this client, so it is destroyed first,
    // while stream, worker and device still exist.
    m_DynamicVBO.reset();
    // Ownership still held here is unwound first, because the worker must have the device back
    // before it is told to quit. Then the order is quit, submit, wait for the reply, join. Only
    // after the join does this thread take the device, so that both threads do not hold it at once
    // and it can be deleted here.
    if (m_Worker != nullptr && m_Worker->HasThread()) {
        while (m_OwnershipDepth > 0) ReleaseThreadOwnership();
        WriteGfxOpcode(m_Stream, kGfxCmd_Quit);
        m_Stream.SubmitWriteData();
        m_Worker->WaitForReply();
        m_Worker->JoinThread();
        m_RealDevice->AcquireThreadOwnership();
        SetGfxDeviceOwnerThread();
    }
    // From here HasWorkerThread answers false, so nothing called during the rest of the
    // destruction tries to talk to the worker.
    m_WorkerRef = nullptr;
    // The worker registered the real device as the process's real device; it goes with the client.
    if (m_Worker != nullptr) SetRealGfxDevice(nullptr);
    // The worker goes before the device it was started with.
    m_Worker.reset();
    if (m_OwnsRealDevice) delete m_RealDevice;
    m_RealDevice = nullptr;
}

// True only while a worker exists and has its thread. A detached client, an unthreaded one and one
// whose thread has not started all answer false, and methods that would wait for a reply test this
// first.
bool GfxDeviceClientBase::HasWorkerThread() const { return m_WorkerRef != nullptr && m_WorkerRef->HasThread(); }

// Starts the thread that construction left out. It returns false for a detached client, which has
// no worker, and for an unthreaded one, whose calls go directly to the device.
bool GfxDeviceClient::StartWorkerThread() {
    if (m_Worker == nullptr || !m_Threaded) return false;
    return m_Worker->StartThread();
}

void GfxDeviceClient::UpdateWritingCommands() {
    // Recording takes precedence over ownership: while a list is recorded, even an unthreaded
    // client or one holding the device writes commands. Otherwise commands are written only when
    // threaded and the device is not held here. False therefore implies that m_RealDevice exists.
    // Call this after each change of m_RecordingDepth or m_OwnershipDepth, or calls go down the
    // wrong path.
    m_WritingCommands = m_RecordingDepth > 0 || (m_Threaded && m_OwnershipDepth == 0);
    m_CurrentStream = m_RecordingDepth > 0 ? &m_RecordStream : &m_Stream;
}

// InsertCPUFence sends no number with its command, so client and worker each keep a count. Both
// are set to the same value here; setting one alone would make waits refer to the wrong fence.
void GfxDeviceClient::SetFenceNumberingForTests(uint32_t lastFence) {
    m_LastFence = lastFence;
    if (m_Worker != nullptr) m_Worker->SetFenceCounterForTests(lastFence);
}

// Writes to the current stream, which is the recording buffer while a list is recorded. Code that
// must reach the worker even then writes to m_Stream directly.
void GfxDeviceClient::WriteOpcode(uint32_t opcode) { WriteGfxOpcode(*m_CurrentStream, opcode); }

void GfxDeviceClient::SubmitCommands() { m_CurrentStream->SubmitWriteData(); }

void GfxDeviceClient::WriteBulkData(const void* data, uint32_t size) { WriteGfxPayload(*m_CurrentStream, data, size); }

void GfxDeviceClient::WaitForWorker() {
    // Submits the ring itself, not the current stream, because only the ring is read by the
    // worker. Without a worker thread it returns right after submitting, so a caller that expects
    // an answer must make sure a thread exists.
    m_Stream.SubmitWriteData();
    if (HasWorkerThread()) m_Worker->WaitForReply();
}

// --- State ---------------------------------------------------------------------------------------

void GfxDeviceClient::InvalidateState() {
    std::memcpy(m_WorldMatrix, kClientIdentityMatrix, sizeof(m_WorldMatrix));
    std::memcpy(m_ViewMatrix, kClientIdentityMatrix, sizeof(m_ViewMatrix));
    std::memcpy(m_ProjectionAsSet, kClientIdentityMatrix, sizeof(m_ProjectionAsSet));
    std::memcpy(m_DeviceProjection, kClientIdentityMatrix, sizeof(m_DeviceProjection));
    std::memcpy(m_ViewProjection, kClientIdentityMatrix, sizeof(m_ViewProjection));
    std::memcpy(m_WorldViewCache, kClientIdentityMatrix, sizeof(m_WorldViewCache));
    // All three bits are set: 1 for world, 2 for view, 4 for projection. GetMatrix rebuilds its
    // cached product when bit 1 or 2 is set.
    m_MatrixDirty = 7;
    // The value -1 marks the scissor state and the fog as not yet set, as opposed to 0 for
    // switched off. SetShadersMainThread treats a negative fog mode like mode 0.
    m_ScissorState = -1;
    m_Fog.fogMode = -1;
    m_Fog.start = m_Fog.end = m_Fog.density = -1.0f;
    for (float& c : m_Fog.color) c = -1.0f;
    if (!m_WritingCommands) return m_RealDevice->InvalidateState();
    WriteOpcode(kGfxCmd_InvalidateState);
}

void GfxDeviceClient::SetDeviceIntOption(int value) {
    m_DeviceIntOption = value;
    if (!m_WritingCommands) return m_RealDevice->SetDeviceIntOption(value);
    WriteOpcode(kGfxCmd_SetDeviceValue);
    WriteGfxItem<int32_t>(*m_CurrentStream, value);
}

void GfxDeviceClient::Clear(uint32_t clearFlags, const float* color, float depth, int stencil) {
    // Bit 1 of the flags concerns the colour surfaces and bits 2 and 4 (mask 6) the depth surface.
    // With flags 5, for example, colour and depth surfaces both become cleared; with 2 only the
    // depth surface does. Slots without a surface are skipped.
    if ((clearFlags & 1) != 0)
        for (RenderSurfaceHandle surface : m_ActiveColors)
            if (surface != nullptr) AsClientSurface(surface)->state = kClientSurfaceCleared;
    if ((clearFlags & 6) != 0 && m_ActiveDepthSurface != nullptr)
        AsClientSurface(m_ActiveDepthSurface)->state = kClientSurfaceCleared;
    if (!m_WritingCommands) return m_RealDevice->Clear(clearFlags, color, depth, stencil);
    WriteOpcode(kGfxCmd_Clear);
    GfxCmdClear c{};
    c.flags = clearFlags;
    // The block starts zeroed, so a null colour travels as four zeros.
    if (color != nullptr) std::memcpy(c.color, color, sizeof(c.color));
    c.depth = depth;
    c.stencil = stencil;
    WriteGfxItem(*m_CurrentStream, c);
    SubmitCommands();
}

void GfxDeviceClient::SetInvertProjectionMatrix(bool invert) {
    // An unchanged value writes no command. The flag also enters the mirrored device projection,
    // but only when SetProjectionMatrix next runs, so it is set before the projection.
    if (invert == GetInvertProjectionMatrix()) return;
    GfxDevice::SetInvertProjectionMatrix(invert);
    if (!m_WritingCommands) return m_RealDevice->SetInvertProjectionMatrix(invert);
    WriteOpcode(kGfxCmd_SetInvertProjectionMatrix);
    WriteGfxItem<int32_t>(*m_CurrentStream, invert ? 1 : 0);
}

namespace {
// One cache lookup per create; a new entry is made by the real device at once (forwarding) or by the
// worker from the command (writing).
template <class Client, class Desc, class Map, class Make>
Client* FindOrMakeClientState(Map& map, const typename Map::key_type& key, const Desc& desc, bool& made, Make make) {
    // Equal descriptions share one client object, so the same pointer comes back for a repeated
    // request and no second device state is made.
    auto found = map.find(key);
    if (found != map.end()) {
        made = false;
        return found->second.get();
    }
    auto object = std::make_unique<Client>();
    object->desc = desc;
    // The raw pointer is taken before the unique_ptr moves into the map. The object itself stays
    // at its address when the map grows, which matters because that address is the caller's handle
    // and also travels in commands.
    Client* result = object.get();
    map.emplace(key, std::move(object));
    made = true;
    make(result);
    return result;
}
}  // namespace

// Builds the create method for one kind of state. The caller receives the address of the client
// record cast to the device type, and the matching Set method casts it back. When the worker makes
// the state, realState is still unset on return. That works because the creation is submitted to
// the ring at once, ahead of commands that use the record. The ring is used even during a
// recording, since a replay must not create the state again.
#define MORVA_GFX_CLIENT_CREATE_STATE(Kind, Opcode)                                                      \
    Device##Kind##State* GfxDeviceClient::Create##Kind##State(const Gfx##Kind##State& state) {           \
        bool made = false;                                                                               \
        Client##Kind##State* object = FindOrMakeClientState<Client##Kind##State>(                        \
            m_##Kind##States, MakeStateKey(state), state, made, [&](Client##Kind##State* created) {      \
                /* State objects outlive recordings: made at once, or by the worker through the ring. */ \
                if (m_RealDevice != nullptr && (!m_Threaded || m_OwnershipDepth > 0)) {                  \
                    created->realState = m_RealDevice->Create##Kind##State(state);                       \
                    return;                                                                              \
                }                                                                                        \
                WriteGfxOpcode(m_Stream, Opcode);                                                        \
                WriteGfxAddress(m_Stream, created);                                                      \
                m_Stream.SubmitWriteData();                                                              \
            });                                                                                          \
        (void)made;                                                                                      \
        return reinterpret_cast<Device##Kind##State*>(object);                                           \
    }
MORVA_GFX_CLIENT_CREATE_STATE(Blend, kGfxCmd_CreateBlendState)
MORVA_GFX_CLIENT_CREATE_STATE(Depth, kGfxCmd_CreateDepthState)
MORVA_GFX_CLIENT_CREATE_STATE(Stencil, kGfxCmd_CreateStencilState)
MORVA_GFX_CLIENT_CREATE_STATE(Raster, kGfxCmd_CreateRasterState)
#undef MORVA_GFX_CLIENT_CREATE_STATE

void GfxDeviceClient::SetBlendState(const DeviceBlendState* state, float alphaRef) {
    const ClientBlendState* object = reinterpret_cast<const ClientBlendState*>(state);
    // On the direct path the real state is looked up now, because a state made with the device
    // held is already there. The written command carries the client record instead, whose real
    // state may still be waiting in the ring. A null state is passed on as null in both cases.
    if (!m_WritingCommands)
        return m_RealDevice->SetBlendState(object != nullptr ? object->realState : nullptr, alphaRef);
    WriteOpcode(kGfxCmd_SetBlendState);
    WriteGfxAddress(*m_CurrentStream, object);
    WriteGfxItem<float>(*m_CurrentStream, alphaRef);
}

void GfxDeviceClient::SetRasterState(const DeviceRasterState* state) {
    const ClientRasterState* object = reinterpret_cast<const ClientRasterState*>(state);
    if (!m_WritingCommands) return m_RealDevice->SetRasterState(object != nullptr ? object->realState : nullptr);
    WriteOpcode(kGfxCmd_SetRasterState);
    WriteGfxAddress(*m_CurrentStream, object);
}

void GfxDeviceClient::SetDepthState(const DeviceDepthState* state) {
    const ClientDepthState* object = reinterpret_cast<const ClientDepthState*>(state);
    if (!m_WritingCommands) return m_RealDevice->SetDepthState(object != nullptr ? object->realState : nullptr);
    WriteOpcode(kGfxCmd_SetDepthState);
    WriteGfxAddress(*m_CurrentStream, object);
}

// The reference value travels behind the state's address, as the alpha reference does for
// blending. The reader must take the address first and then four bytes.
void GfxDeviceClient::SetStencilState(const DeviceStencilState* state, int stencilRef) {
    const ClientStencilState* object = reinterpret_cast<const ClientStencilState*>(state);
    if (!m_WritingCommands)
        return m_RealDevice->SetStencilState(object != nullptr ? object->realState : nullptr, stencilRef);
    WriteOpcode(kGfxCmd_SetStencilState);
    WriteGfxAddress(*m_CurrentStream, object);
    WriteGfxItem<int32_t>(*m_CurrentStream, stencilRef);
}

// Builds setters for on/off values. The mirror expression runs before the branch, so the client's
// copy is right on both paths. The value travels as a 32-bit 1 or 0. A setter without a mirror
// passes (void)0.
#define MORVA_GFX_CLIENT_BOOL_OP(Name, Opcode, Mirror)            \
    void GfxDeviceClient::Name(bool value) {                      \
        Mirror;                                                   \
        if (!m_WritingCommands) return m_RealDevice->Name(value); \
        WriteOpcode(Opcode);                                      \
        WriteGfxItem<int32_t>(*m_CurrentStream, value ? 1 : 0);   \
    }
MORVA_GFX_CLIENT_BOOL_OP(SetSRGBWrite, kGfxCmd_SetSRGBWrite, m_SRGBWrite = value)
MORVA_GFX_CLIENT_BOOL_OP(SetUserBackfaceMode, kGfxCmd_SetUserBackfaceMode, (void)0)
MORVA_GFX_CLIENT_BOOL_OP(SetWireframe, kGfxCmd_SetWireframe, m_Wireframe = value)
#undef MORVA_GFX_CLIENT_BOOL_OP

// --- Matrices ------------------------------------------------------------------------------------

void GfxDeviceClient::SetWorldMatrixAndType(const float* matrix, int transformType) {
    // Writes no command of its own here; the base class's version does the work.
    GfxDevice::SetWorldMatrixAndType(matrix, transformType);
}

void GfxDeviceClient::SetWorldMatrix(const float* matrix) {
    // Bit 1 marks the cached product of view and world as stale. The mirror is written before the
    // branch, so GetMatrix agrees with the device on both paths.
    m_MatrixDirty |= 1;
    std::memcpy(m_WorldMatrix, matrix, sizeof(m_WorldMatrix));
    if (!m_WritingCommands) return m_RealDevice->SetWorldMatrix(matrix);
    WriteOpcode(kGfxCmd_SetWorldMatrix);
    WriteGfxItem(*m_CurrentStream, *reinterpret_cast<const GfxCmdMatrix*>(m_WorldMatrix));
}

void GfxDeviceClient::SetViewMatrix(const float* matrix) {
    // Sets the bits of both view and world, since the world matrix is reset to identity below. A
    // caller therefore sets the view first and the world after it. In the other order the world
    // matrix is lost, and GetMatrix returns the view alone.
    m_MatrixDirty |= 3;
    std::memcpy(m_ViewMatrix, matrix, sizeof(m_ViewMatrix));
    // Uses the device projection stored by the latest SetProjectionMatrix, so the combined matrix
    // reflects the projection known at this moment.
    MultiplyClientMatrices(m_DeviceProjection, m_ViewMatrix, m_ViewProjection);
    std::memcpy(m_WorldMatrix, kClientIdentityMatrix, sizeof(m_WorldMatrix));
    if (!m_WritingCommands) return m_RealDevice->SetViewMatrix(matrix);
    WriteOpcode(kGfxCmd_SetViewMatrix);
    WriteGfxItem(*m_CurrentStream, *reinterpret_cast<const GfxCmdMatrix*>(m_ViewMatrix));
}

void GfxDeviceClient::SetProjectionMatrix(const float* matrix) {
    m_MatrixDirty |= 4;
    std::memcpy(m_ProjectionAsSet, matrix, sizeof(m_ProjectionAsSet));
    // Two forms are kept: the matrix exactly as given, which is what the command carries, and the
    // device form, adjusted for the texture coordinate convention and the invert flag. Only the
    // first may be sent on, as the direct path also passes the unadjusted matrix.
    Matrix4x4f device(matrix);
    CalculateDeviceProjectionMatrix(device, UsesOpenGLTextureCoords(), GetInvertProjectionMatrix());
    std::memcpy(m_DeviceProjection, device.GetPtr(), sizeof(m_DeviceProjection));
    if (!m_WritingCommands) return m_RealDevice->SetProjectionMatrix(matrix);
    WriteOpcode(kGfxCmd_SetProjectionMatrix);
    WriteGfxItem(*m_CurrentStream, *reinterpret_cast<const GfxCmdMatrix*>(m_ProjectionAsSet));
}

void GfxDeviceClient::GetMatrix(float* outMatrix) {
    // The answer is view × world, rebuilt only if one of the two has changed since the last query.
    // Clearing with ~3u leaves bit 4 alone, so a changed projection stays marked. Setting the
    // world matrix ten times and asking once costs one multiplication.
    if ((m_MatrixDirty & 3) != 0) {
        MultiplyClientMatrices(m_ViewMatrix, m_WorldMatrix, m_WorldViewCache);
        m_MatrixDirty &= ~3u;
    }
    std::memcpy(outMatrix, m_WorldViewCache, sizeof(m_WorldViewCache));
}

void GfxDeviceClient::SetInverseScale(float invScale) {
    GfxDevice::SetInverseScale(invScale);
    if (!m_WritingCommands) return m_RealDevice->SetInverseScale(invScale);
    WriteOpcode(kGfxCmd_SetInverseScale);
    WriteGfxItem<float>(*m_CurrentStream, invScale);
}

void GfxDeviceClient::SetNormalizationBackface(int mode, bool backface) {
    if (!m_WritingCommands) return m_RealDevice->SetNormalizationBackface(mode, backface);
    WriteOpcode(kGfxCmd_SetNormalizationBackface);
    // The flag is widened to a 32-bit 1 or 0, which gives the block a fixed layout independent of
    // the size of bool.
    WriteGfxItem(*m_CurrentStream, GfxCmdNormalizationBackface{mode, backface ? 1 : 0});
}

void GfxDeviceClient::SetFFLighting(bool on, bool separateSpecular, int colorMaterial) {
    if (!m_WritingCommands) return m_RealDevice->SetFFLighting(on, separateSpecular, colorMaterial);
    WriteOpcode(kGfxCmd_SetFFLighting);
    GfxCmdFFLighting c{};
    c.on = on ? 1 : 0;
    c.separateSpecular = separateSpecular ? 1 : 0;
    c.colorMaterial = colorMaterial;
    WriteGfxItem(*m_CurrentStream, c);
}

void GfxDeviceClient::SetMaterial(const float* ambient, const float* diffuse, const float* specular,
                                  const float* emissive, float shininess) {
    if (!m_WritingCommands) return m_RealDevice->SetMaterial(ambient, diffuse, specular, emissive, shininess);
    WriteOpcode(kGfxCmd_SetMaterial);
    GfxCmdMaterial c{};
    // The four arrays are copied into the block, so the caller may change them after the call.
    // Null is not accepted for them on this path.
    std::memcpy(c.ambient, ambient, sizeof(c.ambient));
    std::memcpy(c.diffuse, diffuse, sizeof(c.diffuse));
    std::memcpy(c.specular, specular, sizeof(c.specular));
    std::memcpy(c.emissive, emissive, sizeof(c.emissive));
    c.shininess = shininess;
    WriteGfxItem(*m_CurrentStream, c);
}

void GfxDeviceClient::SetColor(const float* color) {
    if (!m_WritingCommands) return m_RealDevice->SetColor(color);
    WriteOpcode(kGfxCmd_SetColor);
    // Reads the caller's array as a whole GfxCmdVector, so color must point to that many floats.
    WriteGfxItem(*m_CurrentStream, *reinterpret_cast<const GfxCmdVector*>(color));
}

void GfxDeviceClient::SetViewport(int x, int y, int width, int height) {
    // The rectangle is kept here because GetViewport answers from this copy, even while the
    // command that sets it is still waiting in the ring.
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    if (!m_WritingCommands) return m_RealDevice->SetViewport(x, y, width, height);
    WriteOpcode(kGfxCmd_SetViewport);
    WriteGfxItem(*m_CurrentStream, GfxCmdRect{x, y, width, height});
}

void GfxDeviceClient::GetViewport(int* outValues) { std::memcpy(outValues, m_Viewport, sizeof(m_Viewport)); }

void GfxDeviceClient::SetScissorRect(int x, int y, int width, int height) {
    m_ScissorRect[0] = x;
    m_ScissorRect[1] = y;
    m_ScissorRect[2] = width;
    m_ScissorRect[3] = height;
    // The state is 1 with a rectangle set, 0 after DisableScissor and -1 after InvalidateState.
    // DisableScissor leaves the stored rectangle as it was, so GetScissorRect still returns the
    // last one.
    m_ScissorState = 1;
    if (!m_WritingCommands) return m_RealDevice->SetScissorRect(x, y, width, height);
    WriteOpcode(kGfxCmd_SetScissorRect);
    WriteGfxItem(*m_CurrentStream, GfxCmdRect{x, y, width, height});
}

void GfxDeviceClient::DisableScissor() {
    m_ScissorState = 0;
    if (!m_WritingCommands) return m_RealDevice->DisableScissor();
    WriteOpcode(kGfxCmd_DisableScissor);
}

void GfxDeviceClient::GetScissorRect(int* outValues) { std::memcpy(outValues, m_ScissorRect, sizeof(m_ScissorRect)); }

// --- Textures ------------------------------------------------------------------------------------

void GfxDeviceClient::SetTexture(int shaderType, int unit, int samplerUnit, int textureID, int dimension,
                                 float mipBias) {
    if (!m_WritingCommands)
        return m_RealDevice->SetTexture(shaderType, unit, samplerUnit, textureID, dimension, mipBias);
    WriteOpcode(kGfxCmd_SetTexture);
    // The block is zeroed before its fields are filled, so padding and unused fields do not carry
    // leftover stack bytes into the stream.
    GfxCmdSetTexture c{};
    c.shaderType = shaderType;
    c.unit = unit;
    c.samplerUnit = samplerUnit;
    c.textureID = textureID;
    c.dimension = dimension;
    c.mipBias = mipBias;
    WriteGfxItem(*m_CurrentStream, c);
}

void GfxDeviceClient::SetTextureParams(int textureID, int dimension, int filterMode, int wrapMode, int anisoLevel,
                                       bool hasMipMap, bool flag) {
    if (!m_WritingCommands)
        return m_RealDevice->SetTextureParams(textureID, dimension, filterMode, wrapMode, anisoLevel, hasMipMap, flag);
    WriteOpcode(kGfxCmd_SetTextureParams);
    GfxCmdTextureParams c{};
    c.textureID = textureID;
    c.dimension = dimension;
    c.filterMode = filterMode;
    c.wrapMode = wrapMode;
    c.anisoLevel = anisoLevel;
    // The two booleans travel as integers. The commands are then submitted at once, without
    // waiting for a later call to do so.
    c.hasMipMap = hasMipMap ? 1 : 0;
    c.flag = flag ? 1 : 0;
    WriteGfxItem(*m_CurrentStream, c);
    SubmitCommands();
}

void GfxDeviceClient::UpdateTexGenMasks(int unit, int texGen) {
    // The masks hold one bit per unit in 32 bits, so other units are ignored; shifting by 32 or
    // more would be undefined.
    if (unit < 0 || unit >= 32) return;
    const uint32_t bit = 1u << unit;
    // Modes 2 and 3 need vertex positions and modes 1, 4 and 5 need normals. Any other mode clears
    // both bits. Unit 3 with mode 2 sets bit 8 in the position mask and clears bit 8 in the normal
    // mask, so a unit is never left in both masks by this method.
    if (texGen == 2 || texGen == 3)
        m_TexGenPositionMask |= bit;
    else
        m_TexGenPositionMask &= ~bit;
    if (texGen == 1 || texGen == 4 || texGen == 5)
        m_TexGenNormalMask |= bit;
    else
        m_TexGenNormalMask &= ~bit;
}

void GfxDeviceClient::UpdateCombinerTexGenMasks(const ClientTextureCombiners& combiners,
                                                const Tintora::PropertySheet* props) {
    // Each stage generates coordinates as the texture its property resolves to says, whatever its
    // dimension; units past the stages generate none.
    const int count = std::min({combiners.count, int(combiners.bindings.size()), 32});
    for (int unit = 0; unit < count; ++unit) {
        const Tintora::TexEnv* env = Tintora::PropertySheet::GetTextureWithFallback(
            props, combiners.bindings[size_t(unit)].textureName, kTexEnvDimAny);
        // A property that resolves to no texture counts as generation switched off, which clears
        // the unit's bits from an earlier combiner.
        UpdateTexGenMasks(unit, env != nullptr ? env->GetTexGen() : kTexGenDisabled);
    }
    // Drops the bits of units beyond the stages. With three stages kept is 8 - 1 = 7, so units 0
    // to 2 survive. With no stage it is 0. A count of 32 is left out because shifting a 32-bit one
    // by 32 is undefined, and then there is nothing to drop.
    if (count < 32) {
        const uint32_t kept = count > 0 ? (1u << count) - 1u : 0u;
        m_TexGenPositionMask &= kept;
        m_TexGenNormalMask &= kept;
    }
}

void GfxDeviceClient::SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float* matrix) {
    // The masks are updated before the branch because the tex-gen queries are answered from them
    // on both paths.
    UpdateTexGenMasks(unit, texGen);
    if (!m_WritingCommands) return m_RealDevice->SetTextureTransform(unit, dimension, texGen, identity, matrix);
    WriteOpcode(kGfxCmd_SetTextureTransform);
    GfxCmdTextureTransform c{};
    c.unit = unit;
    c.dimension = dimension;
    c.texGen = texGen;
    c.identity = identity ? 1 : 0;
    // A null matrix is sent as the identity, so the block always holds sixteen valid floats. The
    // direct path passes null on unchanged.
    std::memcpy(c.matrix, matrix != nullptr ? matrix : kClientIdentityMatrix, sizeof(c.matrix));
    WriteGfxItem(*m_CurrentStream, c);
}

void GfxDeviceClient::SetTextureName(int textureID, const char* name) {
    if (!m_WritingCommands) return m_RealDevice->SetTextureName(textureID, name);
    // Null becomes the empty string on the written path, so the length is at least 1.
    if (name == nullptr) name = "";
    // The length includes the terminating zero: "abc" travels as 4 bytes. The text is copied into
    // the stream with alignment 1, right behind the block that states its length, so the caller
    // may free the name after the call.
    const size_t length = std::strlen(name) + 1;
    WriteOpcode(kGfxCmd_SetTextureName);
    GfxCmdTextureName c{};
    c.textureID = textureID;
    c.length = uint32_t(length);
    WriteGfxItem(*m_CurrentStream, c);
    std::memcpy(m_CurrentStream->GetWriteDataPointer(uint32_t(length), 1), name, length);
}

void GfxDeviceClient::UploadTexture2D(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width,
                                      int height, int format, int mipCount, uint32_t uploadFlags, int skipMipLevels,
                                      int usageMode, int colorSpace) {
    if (!m_WritingCommands)
        return m_RealDevice->UploadTexture2D(textureID, dimension, data, dataSize, width, height, format, mipCount,
                                             uploadFlags, skipMipLevels, usageMode, colorSpace);
    // The size field of the command has 32 bits. A larger size would be cut off and the reader
    // would lose its place in the stream, so the call is refused before the opcode is written. The
    // direct path has no such limit.
    if (dataSize > 0xFFFFFFFFull) {
        ErrorString("Texture upload larger than 4 GiB refused");
        return;
    }
    // An upload is not kept in a reusable list: the recording still runs once when it ends, but
    // EndRecording then returns false.
    if (m_RecordingDepth > 0) m_RecordFailed = true;
    WriteOpcode(kGfxCmd_UploadTexture2D);
    GfxCmdUploadTexture2D c{textureID, dimension,   uint32_t(dataSize), width,     height,    format,
                            mipCount,  uploadFlags, skipMipLevels,      usageMode, colorSpace};
    WriteGfxItem(*m_CurrentStream, c);
    // The pixel data follows the block directly, and its length is the size stated there. Both
    // must agree, or the reader would take pixels for the next opcode.
    WriteBulkData(data, uint32_t(dataSize));
}

void GfxDeviceClient::UploadTextureSubData2D(int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x,
                                             int y, int width, int height, int format) {
    if (!m_WritingCommands)
        return m_RealDevice->UploadTextureSubData2D(textureID, data, dataSize, mipLevel, x, y, width, height, format);
    if (dataSize > 0xFFFFFFFFull) {
        ErrorString("Texture upload larger than 4 GiB refused");
        return;
    }
    if (m_RecordingDepth > 0) m_RecordFailed = true;
    WriteOpcode(kGfxCmd_UploadTextureSubData2D);
    // The fields are filled by position, so their order here must follow the struct's declaration.
    // The last one is a plain zero.
    GfxCmdUploadSubData2D c{textureID, uint32_t(dataSize), mipLevel, x, y, width, height, format, 0};
    WriteGfxItem(*m_CurrentStream, c);
    WriteBulkData(data, uint32_t(dataSize));
}

void GfxDeviceClient::UploadTextureCube(int textureID, const uint8_t* data, size_t dataSize, int faceDataSize, int size,
                                        int format, int mipCount, uint32_t uploadFlags, int colorSpace) {
    if (!m_WritingCommands)
        return m_RealDevice->UploadTextureCube(textureID, data, dataSize, faceDataSize, size, format, mipCount,
                                               uploadFlags, colorSpace);
    if (dataSize > 0xFFFFFFFFull) {
        ErrorString("Texture upload larger than 4 GiB refused");
        return;
    }
    if (m_RecordingDepth > 0) m_RecordFailed = true;
    WriteOpcode(kGfxCmd_UploadTextureCube);
    // Cube and 3D uploads share one block type with six numbers whose meaning depends on the
    // opcode. Here they are face size in bytes, edge size, format, mip count, flags and colour
    // space. The cast of the flags to a signed type keeps their bits.
    GfxCmdUploadTextureN c{
        textureID, uint32_t(dataSize), {faceDataSize, size, format, mipCount, int32_t(uploadFlags), colorSpace}, 0};
    WriteGfxItem(*m_CurrentStream, c);
    WriteBulkData(data, uint32_t(dataSize));
}

void GfxDeviceClient::UploadTexture3D(int textureID, const uint8_t* data, size_t dataSize, int width, int height,
                                      int depth, int format, int mipCount, uint32_t uploadFlags) {
    if (!m_WritingCommands)
        return m_RealDevice->UploadTexture3D(textureID, data, dataSize, width, height, depth, format, mipCount,
                                             uploadFlags);
    if (dataSize > 0xFFFFFFFFull) {
        ErrorString("Texture upload larger than 4 GiB refused");
        return;
    }
    if (m_RecordingDepth > 0) m_RecordFailed = true;
    WriteOpcode(kGfxCmd_UploadTexture3D);
    // The same six numbers mean width, height, depth, format, mip count and flags for this opcode.
    // Swapping two of them would still compile, so the order has to be checked against the reader
    // of this command.
    GfxCmdUploadTextureN c{
        textureID, uint32_t(dataSize), {width, height, depth, format, mipCount, int32_t(uploadFlags)}, 0};
    WriteGfxItem(*m_CurrentStream, c);
    WriteBulkData(data, uint32_t(dataSize));
}

void GfxDeviceClient::DeleteTexture(int textureID) {
    if (!m_WritingCommands) return m_RealDevice->DeleteTexture(textureID);
    WriteOpcode(kGfxCmd_DeleteTexture);
    // The ID is widened to 64 bits in the stream, as SetRandomWriteTargetTexture also does. The
    // reader must take eight bytes.
    WriteGfxItem<int64_t>(*m_CurrentStream, textureID);
}

// --- Shaders, lights, fog ------------------------------------------------------------------------

void ApplyShaderPrograms(GfxDevice& device, SubProgram* const* programs, const Tintora::PropertySheet* props) {
    // The pass code's routine takes program slots that count from 1.
    SubProgram* slots[6] = {};
    // Copies five programs into slots 1 to 5 and leaves slot 0 null, so the program for stage 0
    // ends up in slot 1. The caller's array must have at least five entries; null entries are
    // allowed.
    for (int stage = 0; stage < 5; ++stage) slots[stage + 1] = programs[stage];
    SetShadersForDevice(device, slots, props);
}

// Makes the shader parameters of one program for one fog mode and returns when they exist, so
// SetShadersMainThread can read them right away. With a running worker this goes through the ring
// and waits, even during a recording, because the recording buffer would be executed too late.
void GfxDeviceClient::RequestFogVariant(SubProgram* program, int fogMode) {
    if (m_Threaded && m_OwnershipDepth == 0 && HasWorkerThread()) {
        WriteGfxOpcode(m_Stream, kGfxCmd_CreateFogVariant);
        WriteGfxItem(m_Stream, GfxCmdFogVariant{reinterpret_cast<uintptr_t>(program), fogMode, 0});
        WaitForWorker();
        return;
    }
    // As for programs: the device is this thread's here, and a recording may go on.
    if (m_RealDevice != nullptr && m_RealDevice->IsThreadable())
        static_cast<GfxThreadableDevice*>(m_RealDevice)->CreateShaderParameters(program, fogMode);
}

void GfxDeviceClient::SetShadersMainThread(SubProgram* const* programs, const Tintora::PropertySheet* props) {
    // Only whether a stage has a program is remembered. IsShaderActive and the tex-gen queries use
    // it, and EndRecording passes it on to the list.
    for (int stage = 0; stage < kShaderTypeCount; ++stage) m_ShaderActive[stage] = programs[stage] != nullptr;
    if (!m_WritingCommands) {
        DirectCall direct(*this);
        if (m_RealDevice != nullptr) ApplyShaderPrograms(*m_RealDevice, programs, props);
        return;
    }
    // The variant follows the fog the client last set; parameters missing for it are made on the worker first.
    const int fogIndex = m_Fog.fogMode < 0 ? 0 : (m_Fog.fogMode & 3);
    GfxCmdShaders c{};
    // The block is completed before the opcode is written. RequestFogVariant may put a command of
    // its own into the same ring and wait for it. If the opcode were already there, that command
    // would land in the middle of this one.
    for (int stage = 0; stage < kShaderTypeCount; ++stage) {
        SubProgram* program = programs[stage];
        if (program == nullptr) continue;
        if (!program->HasParametersForFogMode(fogIndex)) {
            RequestFogVariant(program, fogIndex);
            // Marked after the request has been answered, so the next use of this program with the
            // same fog mode skips the round trip.
            program->MarkParametersForFogMode(fogIndex);
        }
        GpuProgramParameters& parameters = program->GetParameters(fogIndex);
        c.programs[stage] = reinterpret_cast<uintptr_t>(program->GetGpuProgram());
        c.parameters[stage] = reinterpret_cast<uintptr_t>(&parameters);
        // The same slack the direct path's buffers have.
        c.sizes[stage] = parameters.GetValuesSize() + 16;
    }
    WriteOpcode(kGfxCmd_SetShadersMainThread);
    WriteGfxItem(*m_CurrentStream, c);
    // The value blocks follow the header in stage order, and a stage without a program has size 0
    // and no block. With programs in stages 0 and 2 only, the reader finds two blocks and knows
    // from the sizes which stages they belong to.
    for (int stage = 0; stage < kShaderTypeCount; ++stage) {
        if (c.sizes[stage] <= 0) continue;
        GpuProgramParameters& parameters = *reinterpret_cast<GpuProgramParameters*>(uintptr_t(c.parameters[stage]));
        uint8_t* at = static_cast<uint8_t*>(
            m_CurrentStream->GetWriteDataPointer(uint32_t(c.sizes[stage]), kGfxShaderValuesAlignment));
        // Clears the whole block, so bytes that PrepareValues does not write, including the 16
        // extra ones, are zero instead of leftover stream contents.
        std::memset(at, 0, size_t(c.sizes[stage]));
        // In a recording the values may differ at the next replay, so their places are also noted
        // in m_Patches. The buffer's start is asked for after the block was reserved, because
        // reserving can move a growing buffer and an older address would give wrong offsets. A
        // texture that cannot be resolved makes the list unfit for keeping.
        if (m_RecordingDepth > 0) {
            bool missingTexture = false;
            PrepareValues(parameters, props, at, static_cast<const uint8_t*>(m_CurrentStream->GetBuffer()), &m_Patches,
                          &missingTexture);
            if (missingTexture) m_RecordFailed = true;
        } else {
            PrepareValues(parameters, props, at);
        }
    }
}

bool GfxDeviceClient::IsShaderActive(int shaderType) {
    // Stages outside the valid range answer false instead of reading past the array.
    return shaderType >= 0 && shaderType < kShaderTypeCount && m_ShaderActive[shaderType];
}

void GfxDeviceClient::DisableLights(int startLight) {
    if (!m_WritingCommands) return m_RealDevice->DisableLights(startLight);
    WriteOpcode(kGfxCmd_DisableLights);
    WriteGfxItem<int32_t>(*m_CurrentStream, startLight);
}

void GfxDeviceClient::SetLight(int light, const VertexLightData& data) {
    // Light indices 0 to 7 are accepted; others are dropped without a message and without a
    // command.
    if (light < 0 || light > 7) return;
    // The shader parameters for vertex lights are set through this client before the
    // fixed-function light itself is sent. It comes before the branch, so both paths get them.
    SetupVertexLightParams(*this, light, data);
    if (!m_WritingCommands) return m_RealDevice->SetLight(light, data);
    WriteOpcode(kGfxCmd_SetLight);
    WriteGfxItem<int32_t>(*m_CurrentStream, light);
    GfxCmdLight c{};
    static_assert(sizeof(VertexLightData) <= sizeof(c.bytes), "the light record fits its block");
    // The light travels as raw bytes. The assertion above keeps it within the block if
    // VertexLightData ever grows, and the rest of the block stays zero.
    std::memcpy(c.bytes, &data, sizeof(data));
    WriteGfxItem(*m_CurrentStream, c);
}

void GfxDeviceClient::SetAmbient(const float* ambient) {
    std::memcpy(m_Ambient, ambient, sizeof(m_Ambient));
    if (!m_WritingCommands) return m_RealDevice->SetAmbient(ambient);
    WriteOpcode(kGfxCmd_SetAmbient);
    WriteGfxItem(*m_CurrentStream, *reinterpret_cast<const GfxCmdVector*>(m_Ambient));
}

void GfxDeviceClient::EnableFog(const GfxFogParams& fog) {
    // The mirror is needed by SetShadersMainThread, which chooses the shader parameters by the fog
    // mode last set here. Fog therefore has to be set before the shaders that should follow it.
    m_Fog = fog;
    if (!m_WritingCommands) return m_RealDevice->EnableFog(fog);
    WriteOpcode(kGfxCmd_EnableFog);
    GfxCmdFog c{};
    c.mode = fog.fogMode;
    std::memcpy(c.color, fog.color, sizeof(c.color));
    c.start = fog.start;
    c.end = fog.end;
    c.density = fog.density;
    // Where the block lands, so that a list's call can restore the fog mirror.
    void* at = m_CurrentStream->GetWriteDataPointer(sizeof(c), GfxItemAlignment<GfxCmdFog>());
    std::memcpy(at, &c, sizeof(c));
    // The byte offset from the start of the recording is kept, not the address, because the buffer
    // may move as it grows. BeginRecording starts with -1 for no fog command and DisableFog stores
    // -2, so the last fog call in the list decides.
    if (m_RecordingDepth > 0)
        m_FogOffset = int(static_cast<uint8_t*>(at) - static_cast<uint8_t*>(m_CurrentStream->GetBuffer()));
}

void GfxDeviceClient::DisableFog() {
    // Only the mode is reset; colour, range and density keep their last values.
    m_Fog.fogMode = 0;
    if (m_RecordingDepth > 0) m_FogOffset = -2;
    if (!m_WritingCommands) return m_RealDevice->DisableFog();
    WriteOpcode(kGfxCmd_DisableFog);
}

// --- Vertex buffers, batching ---------------------------------------------------------------------

VBO* GfxDeviceClient::CreateVBO() {
    // A detached client has no device to make the buffer, so the caller gets null and must expect
    // it. Otherwise the caller owns the new buffer and returns it through DeleteVBO.
    if (m_RealDevice == nullptr) return nullptr;
    return new ThreadedVBO(*this);
}

void GfxDeviceClient::DeleteVBO(VBO* vbo) { delete vbo; }

DynamicVBO& GfxDeviceClient::GetDynamicVBO() {
    if (m_DynamicVBO != nullptr) return *m_DynamicVBO;
    // With neither a dynamic buffer nor a device there is nothing a reference could point to, so
    // this ends in the abort of ClientNoResult.
    if (m_RealDevice == nullptr) return ClientNoResult<DynamicVBO&>();
    return m_RealDevice->GetDynamicVBO();
}

void GfxDeviceClient::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int transformType, int sourceChannels) {
    ThreadedVBO* threaded = dynamic_cast<ThreadedVBO*>(&vbo);
    // A command can name only a ThreadedVBO, because it carries the buffer's cell. For another
    // type, or when this call is not to be written, the real buffer is passed to the device
    // directly, with an ownership exchange if the worker holds it.
    if (!WritesThreadedOnly() || threaded == nullptr) {
        DirectCall direct(*this);
        VBO* real = RealVBOOf(&vbo);
        if (m_RealDevice != nullptr && real != nullptr)
            m_RealDevice->EndStaticBatching(*real, matrix, transformType, sourceChannels);
        return;
    }
    WriteOpcode(kGfxCmd_EndStaticBatching);
    GfxCmdEndStaticBatching c{};
    // The cell's address travels instead of the VBO's, and the matrix is copied into the block, so
    // the caller's matrix need not outlive the call.
    c.cell = reinterpret_cast<uintptr_t>(threaded->GetCell());
    std::memcpy(c.matrix.m, matrix.GetPtr(), sizeof(c.matrix.m));
    c.transformType = transformType;
    c.sourceChannels = sourceChannels;
    WriteGfxItem(*m_CurrentStream, c);
    SubmitCommands();
}

void GfxDeviceClient::BeginSkinning(int maxSkinCount) {
    if (!WritesThreadedOnly()) {
        if (m_RealDevice != nullptr) m_RealDevice->BeginSkinning(maxSkinCount);
        return;
    }
    WriteOpcode(kGfxCmd_BeginSkinning);
    WriteGfxItem<int32_t>(*m_CurrentStream, maxSkinCount);
    // On the written path the base class's version runs as well, after the command, so its state
    // follows on this thread. EndSkinning does the same in the same order.
    GfxDevice::BeginSkinning(maxSkinCount);
}

bool GfxDeviceClient::SkinMesh(const SkinMeshInfo& skin, VBO* vbo) {
    // The direct path needs both a device and its own buffer, so the client buffer is unwrapped
    // before the call. Without a device the answer is false.
    if (!WritesThreadedOnly()) return m_RealDevice != nullptr && m_RealDevice->SkinMesh(skin, RealVBOOf(vbo));
    ThreadedVBO* threaded = dynamic_cast<ThreadedVBO*>(vbo);
    // A caller that wants the vertices in its own memory, or passes a buffer without a cell, is
    // served by the base class's version and not through a skinning command.
    if (skin.outputVertices != nullptr || threaded == nullptr) return GfxDevice::SkinMesh(skin, vbo);
    // The record's pose block goes to the render thread, which frees it: a list replayed twice would free it
    // twice.
    if (m_RecordingDepth > 0) m_RecordFailed = true;
    static_assert(sizeof(SkinMeshInfo) <= sizeof(GfxCmdSkinMesh), "a skin description fits its block");
    WriteOpcode(kGfxCmd_SkinMesh);
    GfxCmdSkinMesh c{};
    // Copied byte for byte, so pointers inside the description travel as they are and what they
    // point to is not copied.
    std::memcpy(c.bytes, static_cast<const void*>(&skin), sizeof(SkinMeshInfo));
    WriteGfxItem(*m_CurrentStream, c);
    WriteGfxAddress(*m_CurrentStream, threaded->GetCell());
    SubmitCommands();
    // Whether the buffer maps is learnt on the render thread; the record is taken either way.
    return true;
}

void GfxDeviceClient::EndSkinning() {
    if (!WritesThreadedOnly()) {
        if (m_RealDevice != nullptr) m_RealDevice->EndSkinning();
        return;
    }
    WriteOpcode(kGfxCmd_EndSkinning);
    GfxDevice::EndSkinning();
}

// --- Render surfaces ----------------------------------------------------------------------------

RenderSurfaceHandle GfxDeviceClient::RealSurface(RenderSurfaceHandle handle) const {
    // Client handles must not reach the real device, so they are translated on the direct paths.
    // Null stays null. The real surface may still be null if its creation command has not been
    // executed.
    return handle != nullptr ? AsClientSurface(handle)->realSurface : nullptr;
}

RenderSurfaceHandle GfxDeviceClient::RealColorOrBackBuffer(RenderSurfaceHandle handle) const {
    // A null handle and a record without a real surface both fall back to the real back buffer, so
    // the device always gets the back buffer where the caller named nothing.
    RenderSurfaceHandle real = RealSurface(handle);
    return real != nullptr ? real : m_BackBufferColorSurface.realSurface;
}

RenderSurfaceHandle GfxDeviceClient::RealDepthOrBackBuffer(RenderSurfaceHandle handle) const {
    RenderSurfaceHandle real = RealSurface(handle);
    return real != nullptr ? real : m_BackBufferDepthSurface.realSurface;
}

RenderSurfaceHandle GfxDeviceClient::CreateRenderColorSurface(int textureID, int width, int height, int samples,
                                                              int dimension, int format, uint32_t createFlags) {
    // The record is returned at once, even if the device surface is made later by the worker. Size
    // and format are filled in here and not copied from the device, so StoreTargets and
    // GetDefaultRenderTextureFormat can use them without waiting.
    ClientRenderSurface* surface = new ClientRenderSurface;
    surface->width = width;
    surface->height = height;
    surface->samples = 1;
    surface->isColor = 1;
    surface->format = int16_t(format);
    if (!m_WritingCommands) {
        surface->realSurface =
            m_RealDevice->CreateRenderColorSurface(textureID, width, height, samples, dimension, format, createFlags);
        return surface;
    }
    WriteOpcode(kGfxCmd_CreateRenderColorSurface);
    // The worker gets the record's address so that it can store the real surface there. Later
    // commands naming this record are behind this one in the stream and find it filled in.
    WriteGfxAddress(*m_CurrentStream, surface);
    GfxCmdColorSurface c{};
    c.textureID = textureID;
    c.width = width;
    c.height = height;
    c.samples = samples;
    c.dimension = dimension;
    c.format = format;
    c.createFlags = createFlags;
    WriteGfxItem(*m_CurrentStream, c);
    return surface;
}

RenderSurfaceHandle GfxDeviceClient::CreateRenderDepthSurface(int textureID, int width, int height, int samples,
                                                              int dimension, int depthFormat, uint32_t createFlags) {
    // Works like the colour version, except that the record notes a depth format and is not marked
    // as a colour surface.
    ClientRenderSurface* surface = new ClientRenderSurface;
    surface->width = width;
    surface->height = height;
    surface->samples = 1;
    surface->depthFormat = depthFormat;
    if (!m_WritingCommands) {
        surface->realSurface = m_RealDevice->CreateRenderDepthSurface(textureID, width, height, samples, dimension,
                                                                      depthFormat, createFlags);
        return surface;
    }
    WriteOpcode(kGfxCmd_CreateRenderDepthSurface);
    WriteGfxAddress(*m_CurrentStream, surface);
    GfxCmdDepthSurface c{};
    c.textureID = textureID;
    c.width = width;
    c.height = height;
    c.samples = samples;
    c.dimension = dimension;
    c.depthFormat = depthFormat;
    c.createFlags = createFlags;
    WriteGfxItem(*m_CurrentStream, c);
    return surface;
}

void GfxDeviceClient::DestroyRenderSurface(RenderSurfaceHandle surface) {
    if (surface == nullptr) return;
    ClientRenderSurface* client = AsClientSurface(surface);
    // The back buffer records are members of this client, so freeing them would corrupt the
    // object.
    if (client == &m_BackBufferColorSurface || client == &m_BackBufferDepthSurface) return;
    // The active targets must not keep a pointer to a record that is about to vanish:
    // TrackTargetSwitch and BeforeDrawCall write to the active records. A cleared colour slot is
    // afterwards treated as the back buffer.
    for (RenderSurfaceHandle& active : m_ActiveColors)
        if (active == surface) active = nullptr;
    if (m_ActiveDepthSurface == surface) m_ActiveDepthSurface = nullptr;
    if (!m_WritingCommands) {
        if (client->realSurface != nullptr) m_RealDevice->DestroyRenderSurface(client->realSurface);
        delete client;
        return;
    }
    // The record is not freed here, since commands still waiting in the stream may hold its
    // address. On the direct path the real surface goes first and the record right after it.
    WriteOpcode(kGfxCmd_DestroyRenderSurface);
    WriteGfxAddress(*m_CurrentStream, client);
}

void GfxDeviceClient::TrackTargetSwitch(int count, const RenderSurfaceHandle* colorSurfaces,
                                        RenderSurfaceHandle depthSurface) {
    // Compares the old targets with the new ones and must run before StoreTargets overwrites them.
    // A surface stays kept only in the same slot: one that moves from slot 0 to slot 1 is marked
    // as left. A surface whose contents were given up keeps that state, so DiscardContents is not
    // undone by the switch.
    for (int i = 0; i < 4; ++i) {
        RenderSurfaceHandle active = m_ActiveColors[i];
        if (active == nullptr) continue;
        const bool kept = i < count && colorSurfaces[i] == active;
        if (!kept && AsClientSurface(active)->state != kClientSurfaceNothingToKeep)
            AsClientSurface(active)->state = kClientSurfaceLeftWithContents;
    }
    if (m_ActiveDepthSurface != nullptr && m_ActiveDepthSurface != depthSurface &&
        AsClientSurface(m_ActiveDepthSurface)->state != kClientSurfaceNothingToKeep)
        AsClientSurface(m_ActiveDepthSurface)->state = kClientSurfaceLeftWithContents;
}

void GfxDeviceClient::StoreTargets(int count, const RenderSurfaceHandle* colorSurfaces,
                                   RenderSurfaceHandle depthSurface) {
    // Slots beyond count are cleared, so surfaces of an earlier, larger set do not stay active.
    // With count 1 after a set of three, slots 1 to 3 become null.
    for (int i = 0; i < 4; ++i) m_ActiveColors[i] = i < count ? colorSurfaces[i] : nullptr;
    m_ActiveDepthSurface = depthSurface;
    RenderSurfaceHandle first = m_ActiveColors[0];
    // The sizes are compared only if slot 0 has a surface that is not the back buffer and a depth
    // surface is given. A mismatch is logged; the targets are stored all the same.
    if (first != nullptr && first->isBackbuffer == 0 && depthSurface != nullptr &&
        (depthSurface->width != first->width || depthSurface->height != first->height))
        ErrorString("Dimensions of color surface does not match dimensions of depth surface");
}

// Reads the surfaces from the active slots, so StoreTargets has to run first. With count 2, a
// surface in slot 0 and null in slot 1, the block holds that surface, the back buffer record and
// two nulls.
void GfxDeviceClient::WriteSurfaceTargets(uint32_t opcode, int count, int mipLevel, int cubeFace) {
    WriteOpcode(opcode);
    GfxCmdRenderTargets c{};
    // A missing surface means the back buffer, whose client surface carries the real one.
    for (int i = 0; i < 4; ++i)
        c.colors[i] = reinterpret_cast<uintptr_t>(i >= count                     ? nullptr
                                                  : m_ActiveColors[i] != nullptr ? m_ActiveColors[i]
                                                                                 : &m_BackBufferColorSurface);
    c.depth =
        reinterpret_cast<uintptr_t>(m_ActiveDepthSurface != nullptr ? m_ActiveDepthSurface : &m_BackBufferDepthSurface);
    c.count = count;
    c.mipLevel = mipLevel;
    c.face = cubeFace;
    WriteGfxItem(*m_CurrentStream, c);
}

void GfxDeviceClient::SetRenderTargets(int count, const RenderSurfaceHandle* colorSurfaces,
                                       RenderSurfaceHandle depthSurface, int mipLevel, int cubeFace) {
    // Clamped to 0 to 4, because the slot arrays here and in the command have four entries.
    if (count < 0) count = 0;
    if (count > 4) count = 4;
    // The old targets are judged before they are replaced. The following write then takes the new
    // ones from the slots.
    TrackTargetSwitch(count, colorSurfaces, depthSurface);
    StoreTargets(count, colorSurfaces, depthSurface);
    if (!m_WritingCommands) {
        RenderSurfaceHandle colors[4] = {};
        // The device gets its own surfaces, with the back buffer in place of null. Since the
        // device is driven directly here, the real surfaces can be read on this thread.
        for (int i = 0; i < count; ++i) colors[i] = RealColorOrBackBuffer(colorSurfaces[i]);
        return m_RealDevice->SetRenderTargets(count, colors, RealDepthOrBackBuffer(depthSurface), mipLevel, cubeFace);
    }
    WriteSurfaceTargets(kGfxCmd_SetRenderTargets, count, mipLevel, cubeFace);
    SubmitCommands();
}

void GfxDeviceClient::SetRenderTarget(int count, const RenderSurfaceHandle* colorSurfaces,
                                      RenderSurfaceHandle depthSurface, int mipLevel, int cubeFace, uint32_t flags) {
    if (count < 0) count = 0;
    if (count > 4) count = 4;
    TrackTargetSwitch(count, colorSurfaces, depthSurface);
    StoreTargets(count, colorSurfaces, depthSurface);
    if (!m_WritingCommands) {
        RenderSurfaceHandle colors[4] = {};
        for (int i = 0; i < count; ++i) colors[i] = RealColorOrBackBuffer(colorSurfaces[i]);
        return m_RealDevice->SetRenderTarget(count, colors, RealDepthOrBackBuffer(depthSurface), mipLevel, cubeFace,
                                             flags);
    }
    WriteSurfaceTargets(kGfxCmd_SetRenderTarget, count, mipLevel, cubeFace);
    // The flags follow behind the common target block, and this is the one difference in layout
    // from SetRenderTargets. Its opcode is different for that reason.
    WriteGfxItem<uint32_t>(*m_CurrentStream, flags);
    SubmitCommands();
}

void GfxDeviceClient::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) {
    // Null is passed on as null here and is not replaced by the back buffer, unlike in the calls
    // that set targets.
    if (!m_WritingCommands) return m_RealDevice->ResolveColorSurface(RealSurface(source), RealSurface(destination));
    WriteOpcode(kGfxCmd_ResolveColorSurface);
    WriteGfxAddress(*m_CurrentStream, source);
    WriteGfxAddress(*m_CurrentStream, destination);
}

void GfxDeviceClient::DiscardContents(RenderSurfaceHandle surface) {
    // This state survives a later target switch, because TrackTargetSwitch leaves surfaces with
    // nothing to keep as they are. The next clear or draw with the surface active replaces it.
    if (surface != nullptr) AsClientSurface(surface)->state = kClientSurfaceNothingToKeep;
    if (!m_WritingCommands) return m_RealDevice->DiscardContents(RealSurface(surface));
    WriteOpcode(kGfxCmd_DiscardContents);
    WriteGfxAddress(*m_CurrentStream, surface);
}

// Changes only the client's records and writes no command.
void GfxDeviceClient::MarkActiveSurfacesRestoreExpected() {
    for (RenderSurfaceHandle surface : m_ActiveColors)
        if (surface != nullptr) AsClientSurface(surface)->state = kClientSurfaceNothingToKeep;
    if (m_ActiveDepthSurface != nullptr) AsClientSurface(m_ActiveDepthSurface)->state = kClientSurfaceNothingToKeep;
}

void GfxDeviceClient::MarkSurfaceRestoreExpected(RenderSurfaceHandle surface) {
    if (surface != nullptr) AsClientSurface(surface)->state = kClientSurfaceNothingToKeep;
}

void GfxDeviceClient::ResolveDepthIntoTexture(RenderSurfaceHandle colorSurface, RenderSurfaceHandle depthSurface) {
    if (!m_WritingCommands)
        return m_RealDevice->ResolveDepthIntoTexture(RealSurface(colorSurface), RealSurface(depthSurface));
    WriteOpcode(kGfxCmd_ResolveDepthIntoTexture);
    WriteGfxItem(*m_CurrentStream, GfxCmdSurfacePair{reinterpret_cast<uintptr_t>(colorSurface),
                                                     reinterpret_cast<uintptr_t>(depthSurface)});
}

RenderSurfaceHandle GfxDeviceClient::GetActiveRenderColorSurface(int index) {
    // Returns the client record, not the device's surface. Null means an index outside 0 to 3, an
    // unused slot, or a slot that was set to null and so stands for the back buffer.
    return index >= 0 && index < 4 ? m_ActiveColors[index] : nullptr;
}

// Answered here without waiting for the worker: only the ES 2.0 device follows the bound surface; the
// surface's format is the client's own copy, the back buffer's is the one the device read once.
int GfxDeviceClient::GetDefaultRenderTextureFormat() {
    if (m_RealDevice == nullptr || m_RealDevice->GetRenderer() != kGfxRendererGLES20) return 0;
    // A bound texture surface answers with the format given at its creation. Only the back buffer
    // case below needs the device, and with it possibly an ownership exchange.
    const RenderSurfaceHandle surface = m_ActiveColors[0];
    if (surface != nullptr && !surface->isBackbuffer) return surface->format;
    // The back buffer's format is read from the context once; that read needs the device.
    DirectCall direct(*this);
    return GetSurfaceFormatGLES(nullptr);
}

int GfxDeviceClient::GetDefaultHDRRenderTextureFormat() {
    // Format 2 is returned unless the device is an ES 2.0 one whose capabilities lack it. In that
    // case the ordinary default format is used.
    if (m_RealDevice == nullptr || m_RealDevice->GetRenderer() != kGfxRendererGLES20 ||
        GetGraphicsCaps().supportsRenderTextureFormat[2])
        return 2;
    return GetDefaultRenderTextureFormat();
}

bool GfxDeviceClient::IsRenderTextureSizeSupported(int width, int height) {
    return m_RealDevice != nullptr ? m_RealDevice->IsRenderTextureSizeSupported(width, height)
                                   : GfxDevice::IsRenderTextureSizeSupported(width, height);
}

void GfxDeviceClient::SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepFlags) {
    if (!m_WritingCommands) return m_RealDevice->SetSurfaceFlags(RealSurface(surface), flags, keepFlags);
    WriteOpcode(kGfxCmd_SetSurfaceFlags);
    // The client record's address is sent, and the reader finds the real surface in it. The direct
    // path translates the handle itself.
    WriteGfxItem(*m_CurrentStream, GfxCmdSurfaceFlags{reinterpret_cast<uintptr_t>(surface), flags, keepFlags});
}

void GfxDeviceClient::GrabIntoRenderTexture(RenderSurfaceHandle colorSurface, RenderSurfaceHandle depthSurface, int x,
                                            int y, int width, int height) {
    if (!m_WritingCommands)
        return m_RealDevice->GrabIntoRenderTexture(RealSurface(colorSurface), RealSurface(depthSurface), x, y, width,
                                                   height);
    WriteOpcode(kGfxCmd_GrabIntoRenderTexture);
    WriteGfxItem(*m_CurrentStream, GfxCmdGrab{reinterpret_cast<uintptr_t>(colorSurface),
                                              reinterpret_cast<uintptr_t>(depthSurface), x, y, width, height});
    SubmitCommands();
}

void GfxDeviceClient::BeforeDrawCall(bool) {
    // Drawing gives the active surfaces contents worth keeping, so their state is overwritten even
    // if they were discarded before. The next target switch then marks them as left with contents.
    for (RenderSurfaceHandle surface : m_ActiveColors)
        if (surface != nullptr) AsClientSurface(surface)->state = kClientSurfaceDrawn;
    if (m_ActiveDepthSurface != nullptr) AsClientSurface(m_ActiveDepthSurface)->state = kClientSurfaceDrawn;
}

// --- Frames, fences, ownership ------------------------------------------------------------------

void GfxDeviceClient::BeginFrame() {
    // Waits until the worker has posted for the present that asked for it, so the client cannot
    // run further and further ahead. There is exactly one wait for one post; clearing the flag
    // lets the next PresentFrame ask again.
    if (m_PresentPending && HasWorkerThread()) {
        m_Worker->WaitFrameSemaphore();
        m_PresentPending = false;
    }
    if (!m_WritingCommands) return m_RealDevice->BeginFrame();
    WriteOpcode(kGfxCmd_BeginFrame);
}

void GfxDeviceClient::EndFrame() {
    if (!m_WritingCommands) return m_RealDevice->EndFrame();
    WriteOpcode(kGfxCmd_EndFrame);
}

// A present without a description. It goes through PresentFrame, so surface states, counting and
// the frame semaphore are handled in one place.
void GfxDeviceClient::PresentToScreen() { PresentFrame(nullptr); }

void GfxDeviceClient::PresentFrame(const void* presentRecord) {
    // After a present the old back buffer contents are not needed, which is recorded before the
    // branch so that it holds on both paths.
    m_BackBufferColorSurface.state = kClientSurfaceNothingToKeep;
    m_BackBufferDepthSurface.state = kClientSurfaceNothingToKeep;
    if (!m_WritingCommands) {
        if (presentRecord != nullptr) return m_RealDevice->PresentFrame(presentRecord);
        return m_RealDevice->PresentToScreen();
    }
    GfxCmdPresent c{};
    // Only one post is ever outstanding, and the next BeginFrame waits for it.
    c.signal = m_PresentPending || !HasWorkerThread() || m_RecordingDepth > 0 ? 0 : 1;
    if (c.signal != 0) m_PresentPending = true;
    c.hasDescription = presentRecord != nullptr ? 1 : 0;
    // The count rises only for presents written as commands, including those recorded into a list.
    c.presentCount = ++m_PresentCount;
    WriteOpcode(kGfxCmd_PresentFrame);
    WriteGfxItem(*m_CurrentStream, c);
    // The optional description follows the block, and hasDescription tells the reader whether to
    // expect it. On this path the record must really be a GfxCmdPresentDescription, since it is
    // copied with that type's size.
    if (presentRecord != nullptr)
        WriteGfxItem(*m_CurrentStream, *static_cast<const GfxCmdPresentDescription*>(presentRecord));
    SubmitCommands();
}

bool GfxDeviceClient::IsValidState() { return m_RealDevice == nullptr || m_RealDevice->IsValidState(); }

void GfxDeviceClient::FinishRendering() {
    if (!m_WritingCommands) return m_RealDevice->FinishRendering();
    WriteOpcode(kGfxCmd_FinishRendering);
    // While recording, the command sits in the list and not in the ring, so waiting here would not
    // finish it.
    if (m_RecordingDepth == 0) WaitForWorker();
}

GfxCPUFence GfxDeviceClient::InsertCPUFence() {
    if (!m_Threaded) return m_RealDevice->InsertCPUFence();
    // Counted on this side without asking the worker, so the number can be returned at once. The
    // command goes to the ring even while a list is recorded, because a fence inside a list would
    // pass only at replay and then repeatedly. It is submitted here, so a later wait need not do
    // so.
    ++m_LastFence;
    WriteGfxOpcode(m_Stream, kGfxCmd_InsertCPUFence);
    m_Stream.SubmitWriteData();
    return m_LastFence;
}

GfxCPUFence GfxDeviceClient::GetNextCPUFence() {
    if (!m_Threaded) return m_RealDevice->GetNextCPUFence();
    // The number the next InsertCPUFence will return. The cast keeps it in 32 bits, so after
    // 0xFFFFFFFF comes 0, matching the counter.
    return uint32_t(m_LastFence + 1);
}

void GfxDeviceClient::WaitOnCPUFence(GfxCPUFence fence) {
    if (!m_Threaded) return m_RealDevice->WaitOnCPUFence(fence);
    // Without a worker thread there is no progress to wait for, so the call returns at once.
    if (HasWorkerThread()) m_Worker->WaitForCPUFence(uint32_t(fence));
}

void GfxDeviceClient::AcquireThreadOwnership() {
    if (!m_Threaded) {
        if (m_RealDevice != nullptr) m_RealDevice->AcquireThreadOwnership();
        return;
    }
    // Ownership is counted only when a worker thread exists. Without one this thread can use the
    // device anyway, and the depth stays 0.
    if (!HasWorkerThread()) return;
    // Only the outermost call does the exchange. Two nested calls raise the depth to 2 with a
    // single round trip, and it takes two releases to hand the device back.
    if (++m_OwnershipDepth != 1) return;
    // The worker must give the device up before this thread takes it, hence command, submit, wait,
    // then acquire. Waiting for the reply also means that commands written earlier have been
    // executed. The write mode changes last, and from then on calls go directly to the device
    // unless a list is being recorded.
    WriteGfxOpcode(m_Stream, kGfxCmd_ReleaseOwnership);
    m_Stream.SubmitWriteData();
    m_Worker->WaitForReply();
    m_RealDevice->AcquireThreadOwnership();
    SetGfxDeviceOwnerThread();
    UpdateWritingCommands();
}

void GfxDeviceClient::ReleaseThreadOwnership() {
    if (!m_Threaded) {
        if (m_RealDevice != nullptr) m_RealDevice->ReleaseThreadOwnership();
        return;
    }
    // A release without a matching acquire is ignored, so the depth cannot go below zero.
    if (!HasWorkerThread() || m_OwnershipDepth == 0) return;
    if (--m_OwnershipDepth != 0) return;
    // The reverse order of acquiring: this thread lets go first, and only then is the worker told
    // to take the device. The wait at the end makes sure that it has done so before this method
    // returns.
    m_RealDevice->ReleaseThreadOwnership();
    UpdateWritingCommands();
    WriteGfxOpcode(m_Stream, kGfxCmd_AcquireOwnership);
    m_Stream.SubmitWriteData();
    m_Worker->WaitForReply();
}

// --- Immediate mode -----------------------------------------------------------------------------

void GfxDeviceClient::ImmediateVertex(float x, float y, float z) {
    if (!m_WritingCommands) return m_RealDevice->ImmediateVertex(x, y, z);
    WriteOpcode(kGfxCmd_ImmediateVertex);
    WriteGfxItem(*m_CurrentStream, GfxCmdFloat3{x, y, z});
    // A vertex is submitted at once. Normals, colours and texture coordinates are not; they become
    // visible to the worker with the next call that submits.
    SubmitCommands();
}

void GfxDeviceClient::ImmediateNormal(float x, float y, float z) {
    if (!m_WritingCommands) return m_RealDevice->ImmediateNormal(x, y, z);
    WriteOpcode(kGfxCmd_ImmediateNormal);
    WriteGfxItem(*m_CurrentStream, GfxCmdFloat3{x, y, z});
}

void GfxDeviceClient::ImmediateColor(float r, float g, float b, float a) {
    if (!m_WritingCommands) return m_RealDevice->ImmediateColor(r, g, b, a);
    WriteOpcode(kGfxCmd_ImmediateColor);
    WriteGfxItem(*m_CurrentStream, GfxCmdVector{{r, g, b, a}});
}

void GfxDeviceClient::ImmediateTexCoordAll(float x, float y, float z) {
    if (!m_WritingCommands) return m_RealDevice->ImmediateTexCoordAll(x, y, z);
    WriteOpcode(kGfxCmd_ImmediateTexCoordAll);
    WriteGfxItem(*m_CurrentStream, GfxCmdFloat3{x, y, z});
}

void GfxDeviceClient::ImmediateTexCoord(int unit, float x, float y, float z) {
    if (!m_WritingCommands) return m_RealDevice->ImmediateTexCoord(unit, x, y, z);
    // The unit travels in the same block as the three coordinates, whereas ImmediateTexCoordAll
    // sends the coordinates alone under its own opcode.
    WriteOpcode(kGfxCmd_ImmediateTexCoord);
    WriteGfxItem(*m_CurrentStream, GfxCmdTexCoord{unit, x, y, z});
}

void GfxDeviceClient::ImmediateBegin(int topology) {
    if (!m_WritingCommands) return m_RealDevice->ImmediateBegin(topology);
    WriteOpcode(kGfxCmd_ImmediateBegin);
    WriteGfxItem<int32_t>(*m_CurrentStream, topology);
    SubmitCommands();
}

void GfxDeviceClient::ImmediateEnd() {
    // The end of an immediate batch counts as the draw, so the active surfaces are marked as drawn
    // before the command goes out.
    BeforeDrawCall(true);
    if (!m_WritingCommands) return m_RealDevice->ImmediateEnd();
    WriteOpcode(kGfxCmd_ImmediateEnd);
    SubmitCommands();
}

// --- Read-backs ---------------------------------------------------------------------------------

bool GfxDeviceClient::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) {
    // Pixels are wanted now, so a recording cannot serve this call. The DirectCall takes the
    // device for a moment and also marks the recording as failed.
    if (!m_WritingCommands || m_RecordingDepth > 0) {
        DirectCall direct(*this);
        return m_RealDevice != nullptr && m_RealDevice->CaptureScreenshot(left, bottom, width, height, rgba32);
    }
    // The worker writes straight into the caller's pixels and the result slot on this stack.
    bool result = false;
    WriteOpcode(kGfxCmd_CaptureScreenshot);
    GfxCmdScreenshot c{
        left, bottom, width, height, reinterpret_cast<uintptr_t>(rgba32), reinterpret_cast<uintptr_t>(&result)};
    WriteGfxItem(*m_CurrentStream, c);
    if (!HasWorkerThread()) return false;
    // The wait is essential, because the command holds the address of a local variable and of the
    // caller's pixels. Both must stay in place until the worker has written them.
    WaitForWorker();
    return result;
}

bool GfxDeviceClient::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                    int destY) {
    // When the call cannot be written and answered through the ring, the device is used directly
    // on this thread.
    if (!WritesSynchronous()) {
        DirectCall direct(*this);
        return m_RealDevice != nullptr && m_RealDevice->ReadbackImage(image, left, bottom, width, height, destX, destY);
    }
    bool result = false;
    WriteOpcode(kGfxCmd_ReadbackImage);
    GfxCmdReadbackImage c{reinterpret_cast<uintptr_t>(&image), left, bottom, width, height, destX, destY,
                          reinterpret_cast<uintptr_t>(&result)};
    WriteGfxItem(*m_CurrentStream, c);
    // The command points to the caller's image and to the result on this stack, so the method may
    // not return before the worker is done.
    WaitForWorker();
    return result;
}

// --- Tex-gen queries ----------------------------------------------------------------------------

bool GfxDeviceClient::IsPositionRequiredForTexGenUnit(int unit) {
    // With a vertex program active, fixed-function coordinate generation plays no part, so nothing
    // is required. The range check keeps the shift below 32.
    if (m_ShaderActive[kShaderVertex] || unit < 0 || unit >= 32) return false;
    return (m_TexGenPositionMask >> unit) & 1;
}

bool GfxDeviceClient::IsNormalRequiredForTexGenUnit(int unit) {
    if (m_ShaderActive[kShaderVertex] || unit < 0 || unit >= 32) return false;
    return (m_TexGenNormalMask >> unit) & 1;
}

// Asks about all units at once: one set bit in the mask is enough. With mask 8 the answer is true
// because of unit 3.
bool GfxDeviceClient::IsPositionRequiredForTexGen() {
    return !m_ShaderActive[kShaderVertex] && m_TexGenPositionMask != 0;
}

bool GfxDeviceClient::IsNormalRequiredForTexGen() { return !m_ShaderActive[kShaderVertex] && m_TexGenNormalMask != 0; }

// --- Statistics, plug-ins -----------------------------------------------------------------------

#define MORVA_GFX_CLIENT_STATS_OP(Name, Opcode, Before)      \
    void GfxDeviceClient::Name() {                           \
        Before;                                              \
        if (!m_WritingCommands) return m_RealDevice->Name(); \
        WriteOpcode(Opcode);                                 \
    }
// The second expansion wraps two actions in parentheses, because a bare comma would split them
// into separate macro arguments. It also resets the state of both back buffer records to 0 at the
// start of a frame's statistics.
MORVA_GFX_CLIENT_STATS_OP(ResetFrameStats, kGfxCmd_ResetFrameStats, m_Stats.ClearDrawStats())
MORVA_GFX_CLIENT_STATS_OP(BeginFrameStats, kGfxCmd_BeginFrameTimer,
                          (m_BackBufferColorSurface.state = m_BackBufferDepthSurface.state = 0,
                           m_Stats.BeginFrameTiming()))
MORVA_GFX_CLIENT_STATS_OP(EndFrameStats, kGfxCmd_EndFrameTimer, m_Stats.EndClientFrameTiming())
MORVA_GFX_CLIENT_STATS_OP(SaveStats, kGfxCmd_SaveStats, (void)0)
MORVA_GFX_CLIENT_STATS_OP(RestoreStats, kGfxCmd_RestoreStats, (void)0)
#undef MORVA_GFX_CLIENT_STATS_OP

void GfxDeviceClient::SynchronizeStats() {
    // An unthreaded client has current numbers at hand and copies the draw statistics right after
    // the device has synchronised them.
    if (!m_Threaded) {
        m_RealDevice->SynchronizeStats();
        m_Stats.CopyDrawStats(m_RealDevice->GetFrameStats());
        return;
    }
    WriteGfxOpcode(m_Stream, kGfxCmd_SynchronizeStats);
    m_Stream.SubmitWriteData();
    // The snapshot the worker took at the previous request: one frame behind, never a wait.
    if (m_Worker != nullptr) m_Worker->GetFrameStats(m_Stats);
}

void GfxDeviceClient::IssuePluginEvent(int eventID) {
    if (!m_WritingCommands) return m_RealDevice->IssuePluginEvent(eventID);
    WriteOpcode(kGfxCmd_RunPluginEvent);
    WriteGfxItem<int32_t>(*m_CurrentStream, eventID);
}

// --- Materials, programs ------------------------------------------------------------------------

void GfxDeviceClient::SetMaterialProperties(const MaterialPropertyBlock& block) {
    const DynamicArray<MaterialPropertyRecord>& properties = block.GetProperties();
    const DynamicArray<float>& values = block.GetValues();
    // The sizes are computed in 64 bits so that they cannot wrap before they are compared with
    // what the stream can hold.
    const uint64_t propertyBytes = uint64_t(properties.size()) * sizeof(MaterialPropertyRecord);
    const uint64_t valueBytes = uint64_t(values.size()) * sizeof(float);
    // A block too big for the ring goes to the device directly rather than never fitting.
    if (!m_WritingCommands || !GfxBlockFits(*m_CurrentStream, propertyBytes) ||
        !GfxBlockFits(*m_CurrentStream, valueBytes)) {
        DirectCall direct(*this);
        if (m_RealDevice != nullptr) m_RealDevice->SetMaterialProperties(block);
        return;
    }
    static_assert(sizeof(MaterialPropertyRecord) == 16, "property entries travel as 16 bytes");
    WriteOpcode(kGfxCmd_SetMaterialProperties);
    // Both counts come first, because the reader derives the two block lengths from them. Two
    // properties with five floats make blocks of 32 and 20 bytes. The entries refer to the values,
    // so both are sent together.
    WriteGfxItem(*m_CurrentStream, GfxCmdMaterialPropertyCounts{uint32_t(properties.size()), uint32_t(values.size())});
    void* entries = m_CurrentStream->GetWriteDataPointer(uint32_t(propertyBytes), 4);
    // An empty array may have a null pointer, which memcpy does not accept even for zero bytes.
    // The empty blocks are still requested, so the sequence of reads and writes stays the same.
    if (propertyBytes != 0) std::memcpy(entries, properties.begin(), propertyBytes);
    void* floats = m_CurrentStream->GetWriteDataPointer(uint32_t(valueBytes), 4);
    if (valueBytes != 0) std::memcpy(floats, values.begin(), valueBytes);
}

GpuProgram* GfxDeviceClient::CreateGpuProgram(const char* source, CreateGpuProgramOutput& output) {
    // Always through the ring and answered at once, also while a list is recorded. The device is this
    // thread's when the client is not threaded, holds it, or its worker thread has not started.
    if (!m_Threaded || m_OwnershipDepth > 0 || !HasWorkerThread())
        return m_RealDevice != nullptr ? m_RealDevice->CreateGpuProgram(source, output) : nullptr;
    GpuProgram* result = nullptr;
    WriteGfxOpcode(m_Stream, kGfxCmd_CreateGpuProgram);
    WriteGfxItem(m_Stream,
                 GfxCmdCreateGpuProgram{reinterpret_cast<uintptr_t>(source), reinterpret_cast<uintptr_t>(&output),
                                        reinterpret_cast<uintptr_t>(&result)});
    // Source text, output and result are passed as addresses, so this thread must stand still
    // until the worker has finished with them. The acquire fence then makes the worker's writes to
    // them visible before result is read.
    WaitForWorker();
    std::atomic_thread_fence(std::memory_order_acquire);
    return result;
}

void GfxDeviceClient::DestroySubProgram(SubProgram* subprogram) {
    if (!m_WritingCommands) return m_RealDevice->DestroySubProgram(subprogram);
    WriteOpcode(kGfxCmd_DestroySubProgram);
    // The program's address travels, so it must not be used for new commands after this call.
    WriteGfxAddress(*m_CurrentStream, subprogram);
}

void GfxDeviceClient::SetConstantBufferInfo(int bufferID, int size) {
    if (!m_WritingCommands) return m_RealDevice->SetConstantBufferInfo(bufferID, size);
    WriteOpcode(kGfxCmd_SetConstantBufferInfo);
    WriteGfxItem<int32_t>(*m_CurrentStream, bufferID);
    WriteGfxItem<int32_t>(*m_CurrentStream, size);
}

// --- Batching ------------------------------------------------------------------------------------
// The caller's vertex and index memory is read by the worker when it runs the command; batching callers
// leave it untouched until the batch ends.

void GfxDeviceClient::BeginStaticBatching(const ChannelAssigns& channels, int topology) {
    if (!WritesThreadedOnly()) return m_RealDevice->BeginStaticBatching(channels, topology);
    WriteOpcode(kGfxCmd_BeginStaticBatching);
    GfxCmdBeginStaticBatching c{};
    static_assert(sizeof(ChannelAssigns) <= sizeof(c.channels.bytes), "the channel assignment fits its 40 bytes");
    // The channel assignment is copied as raw bytes into the block, so the caller's object may go
    // after the call, in contrast to the index and vertex memory.
    std::memcpy(c.channels.bytes, static_cast<const void*>(&channels), sizeof(ChannelAssigns));
    c.topology = topology;
    WriteGfxItem(*m_CurrentStream, c);
}

void GfxDeviceClient::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices,
                                      uint32_t firstIndex, uint32_t indexCount) {
    if (!WritesThreadedOnly())
        return m_RealDevice->StaticBatchMesh(firstVertex, vertexCount, indices, firstIndex, indexCount);
    WriteOpcode(kGfxCmd_StaticBatchMesh);
    // The indices are passed as an address and not copied. The plain zero is a filler between the
    // address and the two index numbers.
    WriteGfxItem(*m_CurrentStream, GfxCmdStaticBatchMesh{firstVertex, vertexCount, reinterpret_cast<uintptr_t>(indices),
                                                         0, firstIndex, indexCount});
}

void GfxDeviceClient::BeginDynamicBatching(const ChannelAssigns& channels, uint32_t channelMask, size_t stride,
                                           size_t maxVertices, size_t maxIndices, int topology) {
    if (!WritesThreadedOnly())
        return m_RealDevice->BeginDynamicBatching(channels, channelMask, stride, maxVertices, maxIndices, topology);
    WriteOpcode(kGfxCmd_BeginDynamicBatching);
    GfxCmdBeginDynamicBatching c{};
    std::memcpy(c.channels.bytes, static_cast<const void*>(&channels), sizeof(ChannelAssigns));
    c.channelMask = channelMask;
    c.stride = stride;
    c.maxVertices = maxVertices;
    // The index limit has 32 bits in the command and is clamped instead of cut off: 0x100000000
    // becomes 0xFFFFFFFF, where a cast would give 0. Stride and vertex limit are stored without
    // clamping.
    c.maxIndices = uint32_t(maxIndices > 0xFFFFFFFFu ? 0xFFFFFFFFu : maxIndices);
    c.topology = topology;
    WriteGfxItem(*m_CurrentStream, c);
}

void GfxDeviceClient::DynamicBatchMesh(const Matrix4x4f& matrix, const void* vertices, uint32_t firstVertex,
                                       uint32_t vertexCount, const uint16_t* indices, uint32_t firstIndex,
                                       uint32_t indexCount) {
    if (!WritesThreadedOnly())
        return m_RealDevice->DynamicBatchMesh(matrix, vertices, firstVertex, vertexCount, indices, firstIndex,
                                              indexCount);
    WriteOpcode(kGfxCmd_DynamicBatchMesh);
    GfxCmdDynamicBatchMesh c{};
    // The matrix is copied, while vertices and indices travel as addresses and must remain valid
    // until the worker has read them.
    std::memcpy(c.matrix.m, matrix.GetPtr(), sizeof(c.matrix.m));
    c.vertices = reinterpret_cast<uintptr_t>(vertices);
    c.firstVertex = firstVertex;
    c.vertexCount = vertexCount;
    c.indices = reinterpret_cast<uintptr_t>(indices);
    c.firstIndex = firstIndex;
    c.indexCount = indexCount;
    WriteGfxItem(*m_CurrentStream, c);
    SubmitCommands();
}

void GfxDeviceClient::EndDynamicBatching(int transformType) {
    if (!WritesThreadedOnly()) return m_RealDevice->EndDynamicBatching(transformType);
    WriteOpcode(kGfxCmd_EndDynamicBatching);
    WriteGfxItem<int32_t>(*m_CurrentStream, transformType);
    SubmitCommands();
}

void GfxDeviceClient::DynamicBatchSprite(const Matrix4x4f* matrix, const SpriteRenderData* sprite, uint32_t vertexCount,
                                         const uint16_t* indices, uint32_t indexCount, uint32_t color) {
    if (!WritesThreadedOnly())
        return m_RealDevice->DynamicBatchSprite(matrix, sprite, vertexCount, indices, indexCount, color);
    WriteOpcode(kGfxCmd_DynamicBatchSprite);
    GfxCmdDynamicBatchSprite c{};
    // Null is a valid matrix here. The block then holds zeros and hasMatrix is 0, so the reader
    // must check that field before it uses the matrix.
    if (matrix != nullptr) std::memcpy(c.matrix.m, matrix->GetPtr(), sizeof(c.matrix.m));
    c.hasMatrix = matrix != nullptr ? 1 : 0;
    // Sprite data and indices are passed by address and have to outlive the command, as with the
    // mesh batches.
    c.sprite = reinterpret_cast<uintptr_t>(sprite);
    c.vertexCount = vertexCount;
    c.indices = reinterpret_cast<uintptr_t>(indices);
    c.indexCount = indexCount;
    c.color = color;
    WriteGfxItem(*m_CurrentStream, c);
    SubmitCommands();
}

void GfxDeviceClient::AddBatchingStats(int batchedTris, int batchedVerts, int batchedCalls) {
    if (!WritesThreadedOnly()) return m_RealDevice->AddBatchingStats(batchedTris, batchedVerts, batchedCalls);
    WriteOpcode(kGfxCmd_AddBatchingStats);
    // The three counts are sent as they are; the client's own statistics are not changed here.
    WriteGfxItem(*m_CurrentStream, GfxCmdBatchingStats{batchedTris, batchedVerts, batchedCalls});
}

// --- Reserved calls, compute ---------------------------------------------------------------------

uint64_t GfxDeviceClient::ReservedPairQuery(uint64_t handle, int a, int b, int c, int d, int e) {
    if (!WritesSynchronous()) {
        DirectCall direct(*this);
        return m_RealDevice != nullptr ? m_RealDevice->ReservedPairQuery(handle, a, b, c, d, e)
                                       : GfxDevice::ReservedPairQuery(handle, a, b, c, d, e);
    }
    // The slot starts as the pair (1, 1), the answer of a device that does not know the handle.
    uint64_t result = (uint64_t(1) << 32) | 1u;
    WriteOpcode(kGfxCmd_ReservedPairQuery);
    WriteGfxItem(*m_CurrentStream, GfxCmdPairQuery{handle, {a, b, c, d, e}, 0, reinterpret_cast<uintptr_t>(&result)});
    // The result slot is on this stack, so the wait must come before the return. The fence orders
    // the worker's write before the read of result.
    WaitForWorker();
    std::atomic_thread_fence(std::memory_order_acquire);
    return result;
}

void GfxDeviceClient::ReservedDataUpload(uint64_t handle, int a, int b, int c, const void* data, size_t dataSize,
                                         int e) {
    if (!m_WritingCommands) return m_RealDevice->ReservedDataUpload(handle, a, b, c, data, dataSize, e);
    // The size travels as a signed 32-bit number, so the limit is half that of the texture
    // uploads. It is checked before the first write, which keeps the stream consistent after a
    // refusal.
    if (dataSize > 0x7FFFFFFFu) {
        ErrorString("Device data upload larger than 2 GiB refused");
        return;
    }
    if (m_RecordingDepth > 0) m_RecordFailed = true;
    // The data travels only when there is some; the size says so to the reader.
    const uint32_t size = data != nullptr ? uint32_t(dataSize) : 0;
    WriteOpcode(kGfxCmd_ReservedDataUpload);
    WriteGfxItem(*m_CurrentStream, GfxCmdDataUpload{handle, a, b, c, size, e, 0});
    if (size != 0) WriteBulkData(data, size);
}

void GfxDeviceClient::ReservedSyncCall(uint64_t value) {
    if (!WritesSynchronous()) {
        DirectCall direct(*this);
        if (m_RealDevice != nullptr) m_RealDevice->ReservedSyncCall(value);
        return;
    }
    WriteOpcode(kGfxCmd_ReservedSyncCall);
    WriteGfxItem<uint64_t>(*m_CurrentStream, value);
    // The call returns only after the worker has executed it, which is the point of the waiting
    // path. The direct path has the same property by nature.
    WaitForWorker();
}

void GfxDeviceClient::SetComputeBufferData(ComputeBufferID id, const void* data, size_t size) {
    if (!m_WritingCommands) return m_RealDevice->SetComputeBufferData(id, data, size);
    // Null is accepted only together with size 0. The check stands before the opcode, so a refused
    // call leaves nothing behind in the stream.
    if (size > 0xFFFFFFFFu || (data == nullptr && size != 0)) {
        ErrorString("Compute buffer data refused: no data or larger than 4 GiB");
        return;
    }
    if (m_RecordingDepth > 0) m_RecordFailed = true;
    WriteOpcode(kGfxCmd_SetComputeBufferData);
    WriteGfxItem<uint64_t>(*m_CurrentStream, id);
    WriteGfxItem<uint64_t>(*m_CurrentStream, size);
    // The data is streamed with a chunk size taken from the stream, so unlike
    // SetMaterialProperties there is no check whether one block fits.
    m_CurrentStream->WriteStreamingData(data, uint32_t(size), 4, GfxStreamChunkSize(*m_CurrentStream));
}

void GfxDeviceClient::GetComputeBufferData(ComputeBufferID id, void* destination, size_t size) {
    if (!WritesSynchronous()) {
        DirectCall direct(*this);
        if (m_RealDevice != nullptr) m_RealDevice->GetComputeBufferData(id, destination, size);
        return;
    }
    WriteOpcode(kGfxCmd_GetComputeBufferData);
    WriteGfxItem<uint64_t>(*m_CurrentStream, id);
    WriteGfxItem<uint64_t>(*m_CurrentStream, size);
    // The worker writes straight into the caller's memory. The destination must have room for size
    // bytes, and its contents are valid only after the wait and the fence below.
    WriteGfxAddress(*m_CurrentStream, destination);
    WaitForWorker();
    std::atomic_thread_fence(std::memory_order_acquire);
}

void GfxDeviceClient::CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, uint32_t offset) {
    if (!m_WritingCommands) return m_RealDevice->CopyComputeBufferCount(source, destination, offset);
    WriteOpcode(kGfxCmd_CopyComputeBufferCount);
    WriteGfxItem<uint64_t>(*m_CurrentStream, source);
    WriteGfxItem<uint64_t>(*m_CurrentStream, destination);
    // Both buffer IDs take 64 bits and the offset 32, in this order. The reader has to use the
    // same widths, since nothing in the stream describes them.
    WriteGfxItem<uint32_t>(*m_CurrentStream, offset);
}

void GfxDeviceClient::SetRandomWriteTargetTexture(int index, int textureID) {
    if (!m_WritingCommands) return m_RealDevice->SetRandomWriteTargetTexture(index, textureID);
    WriteOpcode(kGfxCmd_SetRandomWriteTargetTexture);
    WriteGfxItem<int32_t>(*m_CurrentStream, index);
    WriteGfxItem<int64_t>(*m_CurrentStream, textureID);
}

void GfxDeviceClient::SetRandomWriteTargetBuffer(int index, ComputeBufferID id) {
    if (!m_WritingCommands) return m_RealDevice->SetRandomWriteTargetBuffer(index, id);
    WriteOpcode(kGfxCmd_SetRandomWriteTargetBuffer);
    WriteGfxItem<int32_t>(*m_CurrentStream, index);
    WriteGfxItem<uint64_t>(*m_CurrentStream, id);
}

void GfxDeviceClient::ClearRandomWriteTargets() {
    if (!m_WritingCommands) return m_RealDevice->ClearRandomWriteTargets();
    WriteOpcode(kGfxCmd_ClearRandomWriteTargets);
}

void GfxDeviceClient::CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags) {
    if (!m_WritingCommands) return m_RealDevice->CreateComputeBuffer(id, count, stride, flags);
    WriteOpcode(kGfxCmd_CreateComputeBuffer);
    // Size-like values are written in 64 bits whatever the width of size_t, and only the flags
    // take 32.
    WriteGfxItem<uint64_t>(*m_CurrentStream, id);
    WriteGfxItem<uint64_t>(*m_CurrentStream, count);
    WriteGfxItem<uint64_t>(*m_CurrentStream, stride);
    WriteGfxItem<uint32_t>(*m_CurrentStream, flags);
}

void GfxDeviceClient::DestroyComputeBuffer(ComputeBufferID id) {
    // ID 0 stands for no buffer and is ignored on both paths.
    if (id == 0) return;
    if (!m_WritingCommands) return m_RealDevice->DestroyComputeBuffer(id);
    WriteOpcode(kGfxCmd_DestroyComputeBuffer);
    WriteGfxItem<uint64_t>(*m_CurrentStream, id);
}

void GfxDeviceClient::DrawProcedural(int topology, int vertexCount, int instanceCount) {
    if (!m_WritingCommands) return m_RealDevice->DrawProcedural(topology, vertexCount, instanceCount);
    WriteOpcode(kGfxCmd_DrawProcedural);
    WriteGfxItem<int32_t>(*m_CurrentStream, topology);
    WriteGfxItem<int32_t>(*m_CurrentStream, vertexCount);
    // Unlike the immediate calls, this one does not submit; the command becomes visible with the
    // next submission.
    WriteGfxItem<int32_t>(*m_CurrentStream, instanceCount);
}

void GfxDeviceClient::DrawProceduralIndirect(int topology, ComputeBufferID buffer, uint32_t offset) {
    if (!m_WritingCommands) return m_RealDevice->DrawProceduralIndirect(topology, buffer, offset);
    WriteOpcode(kGfxCmd_DrawProceduralIndirect);
    WriteGfxItem<int32_t>(*m_CurrentStream, topology);
    // The vertex and instance counts are not sent here; the command names a buffer and an offset
    // into it instead.
    WriteGfxItem<uint64_t>(*m_CurrentStream, buffer);
    WriteGfxItem<uint32_t>(*m_CurrentStream, offset);
}

void GfxDeviceClient::SetStereoTarget(int eye) {
    if (!m_WritingCommands) return m_RealDevice->SetStereoTarget(eye);
    WriteOpcode(kGfxCmd_SetStereoTarget);
    WriteGfxItem<int32_t>(*m_CurrentStream, eye);
}

int GfxDeviceClient::ApplyCameraTargetHint(int value) {
    // Answered true in both paths: a client cannot wait for the device's own answer.
    if (!m_WritingCommands) {
        m_RealDevice->ApplyCameraTargetHint(value);
        return 1;
    }
    WriteOpcode(kGfxCmd_ApplyCameraTargetHint);
    WriteGfxItem<int32_t>(*m_CurrentStream, value);
    SubmitCommands();
    return 1;
}

// --- Texture combiners ---------------------------------------------------------------------------

namespace {
// What the client refuses before anything is made: more stages than texture units, or a combine mode
// the real device cannot run (asked on this thread; the answer is a fixed property of the device).
bool ClientCombinersAreUsable(GfxDevice* real, int count, const Tintora::TextureBinding* texEnvs) {
    // A count of zero with null bindings is acceptable, a positive count with null is not.
    // Negative counts are refused, because they would later be used as sizes.
    if (count < 0 || count > GetGraphicsCaps().maxTexUnits || (count > 0 && texEnvs == nullptr)) return false;
    GfxThreadableDevice* threadable = dynamic_cast<GfxThreadableDevice*>(real);
    // A device that is not of the threadable type cannot be asked, and neither can a null device,
    // as the cast gives null for both. In these cases the combiners pass here.
    if (threadable == nullptr) return true;
    for (int i = 0; i < count; ++i)
        if (!threadable->IsCombineModeSupported(texEnvs[i].colorCombiner) ||
            !threadable->IsCombineModeSupported(texEnvs[i].alphaCombiner))
            return false;
    return true;
}
}  // namespace

TextureCombinersHandle* GfxDeviceClient::CreateTextureCombiners(int count, const Tintora::TextureBinding* texEnvs,
                                                                const Tintora::PropertySheet* props) {
    if (!ClientCombinersAreUsable(m_RealDevice, count, texEnvs)) return nullptr;
    // A list cannot make device objects when it replays.
    if (m_RecordingDepth > 0) m_RecordFailed = true;
    ClientTextureCombiners* combiners = new ClientTextureCombiners;
    // The bindings are copied, because SetTextureCombiners resolves them against properties much
    // later, when the caller's array may be gone.
    combiners->bindings.assign(texEnvs, texEnvs + count);
    combiners->count = count;
    if (!WritesThreadedOnly()) {
        combiners->realCombiners =
            m_RealDevice != nullptr ? m_RealDevice->CreateTextureCombiners(count, texEnvs, props) : nullptr;
    } else {
        WriteOpcode(kGfxCmd_CreateTextureCombiners);
        WriteGfxAddress(*m_CurrentStream, combiners);
        // Eight bytes: the count in the first four and zeros in the rest. The bindings themselves
        // are not in the command; the reader reaches them through the record whose address was
        // just written.
        uint8_t* c = static_cast<uint8_t*>(m_CurrentStream->GetWriteDataPointer(8, 4));
        const uint32_t wireCount = uint32_t(count);
        std::memcpy(c, &wireCount, 4);
        c[4] = c[5] = c[6] = c[7] = 0;
        SubmitCommands();
        // The caller must learn of a refusal as it would from the device itself, so outside a recording
        // the answer is waited for (combiners are made once per pass, not per frame).
        if (m_RecordingDepth == 0 && HasWorkerThread())
            WaitOnCPUFence(InsertCPUFence());
        else
            return reinterpret_cast<TextureCombinersHandle*>(combiners);
    }
    // Reached when the answer is known, either directly or after the fence. Missing real combiners
    // with a device present mean a refusal, so the record is freed and the caller gets null.
    if (combiners->realCombiners == nullptr && m_RealDevice != nullptr) {
        delete combiners;
        return nullptr;
    }
    return reinterpret_cast<TextureCombinersHandle*>(combiners);
}

void GfxDeviceClient::DeleteTextureCombiners(TextureCombinersHandle*& combiners) {
    if (combiners == nullptr) return;
    ClientTextureCombiners* client = reinterpret_cast<ClientTextureCombiners*>(combiners);
    // The caller's handle is cleared before anything else happens, so it cannot be used or deleted
    // a second time. The local pointer carries on.
    combiners = nullptr;
    if (WritesThreadedOnly()) {
        // The worker destroys the real combiners, then frees this object.
        WriteOpcode(kGfxCmd_DeleteTextureCombiners);
        WriteGfxAddress(*m_CurrentStream, client);
        return;
    }
    // On the direct path no command can still refer to the record, so the real combiners and the
    // record are freed at once.
    if (client->realCombiners != nullptr && m_RealDevice != nullptr)
        m_RealDevice->DeleteTextureCombiners(client->realCombiners);
    delete client;
}

void GfxDeviceClient::SetTextureCombiners(TextureCombinersHandle* combiners, const Tintora::PropertySheet* props) {
    if (combiners == nullptr) return;
    ClientTextureCombiners* client = reinterpret_cast<ClientTextureCombiners*>(combiners);
    // Runs on both paths, because the client answers the tex-gen queries itself and the masks must
    // match the stages now being set.
    UpdateCombinerTexGenMasks(*client, props);
    // The stages resolve against the properties of this moment, which a list could not patch yet.
    if (m_RecordingDepth > 0) m_RecordFailed = true;
    if (!WritesThreadedOnly()) {
        if (m_RealDevice != nullptr) m_RealDevice->SetTextureCombiners(client->realCombiners, props);
        return;
    }
    const int count = client->count;
    static_assert(sizeof(Tintora::TexEnvData) <= kGfxTexEnvRecordSize, "a prepared stage fits its record");
    // The sizes are computed in 64 bits. For two stages the colours need 32 bytes, four floats
    // each, and the stage data twice the fixed record size.
    const uint64_t envBytes = uint64_t(count) * kGfxTexEnvRecordSize;
    const uint64_t colorBytes = uint64_t(count) * 16;
    // Blocks that do not fit the stream are avoided by using the device directly, where the size
    // of the ring does not matter.
    if (m_RealDevice != nullptr &&
        (!GfxBlockFits(*m_CurrentStream, envBytes) || !GfxBlockFits(*m_CurrentStream, colorBytes))) {
        DirectCall direct(*this);
        return m_RealDevice->SetTextureCombiners(client->realCombiners, props);
    }
    WriteOpcode(kGfxCmd_SetTextureCombiners);
    WriteGfxAddress(*m_CurrentStream, client);
    uint8_t* envs = static_cast<uint8_t*>(m_CurrentStream->GetWriteDataPointer(uint32_t(envBytes), 8));
    std::memset(envs, 0, size_t(envBytes));
    // The stages are resolved here, on the thread that has the property sheet, and travel as
    // finished values. Each record has a fixed size; the part behind the data keeps the zeros
    // written above. Stage 1 starts at one record size, however small the data is.
    for (int i = 0; i < count; ++i) {
        Tintora::TexEnvData data;
        PrepareTextureStageEnvData(client->bindings[size_t(i)], props, data);
        std::memcpy(envs + size_t(i) * kGfxTexEnvRecordSize, &data, sizeof(data));
    }
    float* colors = static_cast<float*>(m_CurrentStream->GetWriteDataPointer(uint32_t(colorBytes), 4));
    std::memset(colors, 0, size_t(colorBytes));  // a missing vector property leaves its colour black
    for (int i = 0; i < count; ++i)
        PrepareTextureStageConstantColor(client->bindings[size_t(i)], props, colors + 4 * i);
    SubmitCommands();
}

// --- Compute programs -----------------------------------------------------------------------------

ComputeProgramHandle GfxDeviceClient::CreateComputeProgram(const uint8_t* code, size_t codeSize) {
    // A list cannot make device objects when it replays.
    if (m_RecordingDepth > 0) m_RecordFailed = true;
    // As with surfaces, the handle is the address of a client record. The real program is stored
    // in it by the worker or by the direct branch below.
    ClientComputeProgram* program = new ClientComputeProgram;
    if (WritesThreadedOnly() && codeSize <= 0xFFFFFFFFu) {
        WriteOpcode(kGfxCmd_CreateComputeProgram);
        WriteGfxAddress(*m_CurrentStream, program);
        WriteGfxItem<uint64_t>(*m_CurrentStream, uint64_t(code != nullptr ? codeSize : 0));
        // Null code is sent as size 0 with no bytes, and the size before it says the same. Code of
        // more than 32 bits in length is not written but goes to the device directly.
        WriteBulkData(code, code != nullptr ? uint32_t(codeSize) : 0u);
        SubmitCommands();
        // A device without compute answers 0, and so must the client; outside a recording the answer is
        // waited for (programs are made at load, not per frame).
        if (m_RecordingDepth > 0 || !HasWorkerThread()) return reinterpret_cast<ComputeProgramHandle>(program);
        // The fence lies behind the creation command, so once it has passed, realProgram holds the
        // worker's answer and can be tested below.
        WaitOnCPUFence(InsertCPUFence());
    } else {
        DirectCall direct(*this);
        program->realProgram = m_RealDevice != nullptr ? m_RealDevice->CreateComputeProgram(code, codeSize) : 0;
    }
    if (program->realProgram == 0) {
        delete program;
        return 0;
    }
    return reinterpret_cast<ComputeProgramHandle>(program);
}

void GfxDeviceClient::DestroyComputeProgram(ComputeProgramHandle& program) {
    if (program == 0) return;
    ClientComputeProgram* client = reinterpret_cast<ClientComputeProgram*>(program);
    // Cleared before the record is given away, so the caller is left without a dangling handle.
    program = 0;
    if (WritesThreadedOnly()) {
        // The worker destroys the real program, then frees this object.
        WriteOpcode(kGfxCmd_DestroyComputeProgram);
        WriteGfxAddress(*m_CurrentStream, client);
        return;
    }
    if (m_RealDevice != nullptr) m_RealDevice->DestroyComputeProgram(client->realProgram);
    delete client;
}

void GfxDeviceClient::DispatchComputeProgram(ComputeProgramHandle& program, int x, int y, int z) {
    ClientComputeProgram* client = reinterpret_cast<ClientComputeProgram*>(program);
    if (!WritesThreadedOnly()) {
        if (m_RealDevice == nullptr) return;
        // A zero handle is passed on as program 0 and not dropped. In the written form the
        // record's address travels as null in that case.
        ComputeProgramHandle real = client != nullptr ? client->realProgram : 0;
        return m_RealDevice->DispatchComputeProgram(real, x, y, z);
    }
    WriteOpcode(kGfxCmd_DispatchComputeProgram);
    WriteGfxAddress(*m_CurrentStream, client);
    WriteGfxItem<int32_t>(*m_CurrentStream, x);
    WriteGfxItem<int32_t>(*m_CurrentStream, y);
    WriteGfxItem<int32_t>(*m_CurrentStream, z);
}

// --- Compute constant buffers and resources -------------------------------------------------------

namespace {
// These overloads read entry i of an optional list and give 0 if the list is null. Signed values
// keep their bits, so -1 is written as 0xFFFFFFFF. The overload also fixes how wide the value is
// in the stream.
inline uint32_t ComputeListValue(const int* values, int i) { return values != nullptr ? uint32_t(values[i]) : 0u; }
inline uint64_t ComputeListValue(const uint64_t* values, int i) { return values != nullptr ? values[i] : 0u; }
inline uint32_t ComputeListValue(const uint32_t* values, int i) { return values != nullptr ? values[i] : 0u; }
// Zero entries are valid. The upper limit is the size of the fixed arrays used below, which the
// error messages give as 16.
bool ComputeListFits(int count) { return count >= 0 && count <= kGfxMaxComputeListEntries; }
}  // namespace

void GfxDeviceClient::CreateComputeConstantBuffers(int count, const uint32_t* sizes, ConstantBufferHandle* outBuffers) {
    if (count <= 0 || outBuffers == nullptr) return;
    // A list replayed twice would make the buffers twice into the same records.
    if (m_RecordingDepth > 0) m_RecordFailed = true;
    // Long lists are split into groups that fit the fixed arrays. With a limit of 16, a count of
    // 40 gives groups of 16, 16 and 8, each with its own command.
    for (int first = 0; first < count; first += kGfxMaxComputeListEntries) {
        const int n = std::min(count - first, int(kGfxMaxComputeListEntries));
        ClientConstantBuffer* made[kGfxMaxComputeListEntries];
        for (int i = 0; i < n; ++i) {
            // The handles are ready at once, while the real buffers may follow later. The size is
            // kept in the record, because the command carries only addresses and the reader takes
            // the size from there. Null sizes mean 0.
            made[i] = new ClientConstantBuffer;
            made[i]->size = sizes != nullptr ? sizes[first + i] : 0u;
            outBuffers[first + i] = reinterpret_cast<ConstantBufferHandle>(made[i]);
        }
        if (m_WritingCommands) {
            WriteOpcode(kGfxCmd_CreateComputeConstantBuffers);
            WriteGfxItem<uint32_t>(*m_CurrentStream, uint32_t(n));
            for (int i = 0; i < n; ++i) WriteGfxAddress(*m_CurrentStream, made[i]);
            continue;
        }
        uint32_t realSizes[kGfxMaxComputeListEntries];
        ConstantBufferHandle real[kGfxMaxComputeListEntries] = {};
        // On the direct path the device fills a local array, and the results are then spread over
        // the records. Starting real at zero leaves the records with 0 if there is no device.
        for (int i = 0; i < n; ++i) realSizes[i] = made[i]->size;
        if (m_RealDevice != nullptr) m_RealDevice->CreateComputeConstantBuffers(n, realSizes, real);
        for (int i = 0; i < n; ++i) made[i]->realBuffer = real[i];
    }
}

void GfxDeviceClient::DestroyComputeConstantBuffers(int count, ConstantBufferHandle* buffers) {
    if (count <= 0 || buffers == nullptr) return;
    // The worker frees the records: a second replay would free them again.
    if (m_RecordingDepth > 0) m_RecordFailed = true;
    for (int first = 0; first < count; first += kGfxMaxComputeListEntries) {
        const int n = std::min(count - first, int(kGfxMaxComputeListEntries));
        ConstantBufferHandle* group = buffers + first;
        // When written, the records are left to the worker. On the direct path each real handle is
        // read before its record is deleted; a null entry becomes 0, and deleting null does
        // nothing.
        if (m_WritingCommands) {
            WriteOpcode(kGfxCmd_DestroyComputeConstantBuffers);
            WriteGfxItem<uint32_t>(*m_CurrentStream, uint32_t(n));
            for (int i = 0; i < n; ++i)
                WriteGfxAddress(*m_CurrentStream, reinterpret_cast<ClientConstantBuffer*>(group[i]));
        } else {
            ConstantBufferHandle real[kGfxMaxComputeListEntries];
            for (int i = 0; i < n; ++i) {
                ClientConstantBuffer* record = reinterpret_cast<ClientConstantBuffer*>(group[i]);
                real[i] = record != nullptr ? record->realBuffer : 0;
                delete record;
            }
            if (m_RealDevice != nullptr) m_RealDevice->DestroyComputeConstantBuffers(n, real);
        }
        // The caller's array is cleared on both paths, since its entries no longer belong to the
        // caller.
        for (int i = 0; i < n; ++i) group[i] = 0;
    }
}

void GfxDeviceClient::UpdateComputeConstantBuffers(int count, ConstantBufferHandle* buffers, uint32_t bindMask,
                                                   size_t dataSize, const uint8_t* data, const int* offsets,
                                                   const int* sizes, const int* bindPoints) {
    if (count == 0) return;
    // Unlike creating and destroying, an update is not split into groups, because the data and the
    // bind mask belong to the whole list. A list that is too long is refused, and nothing is
    // written.
    if (!ComputeListFits(count) || buffers == nullptr) {
        ErrorString("Compute constant buffer update refused: more than 16 buffers, or none given");
        return;
    }
    if (dataSize > 0xFFFFFFFFu || (data == nullptr && dataSize != 0)) {
        ErrorString("Compute constant buffer update refused: no data or larger than 4 GiB");
        return;
    }
    if (!m_WritingCommands) {
        ConstantBufferHandle real[kGfxMaxComputeListEntries];
        for (int i = 0; i < count; ++i) {
            const ClientConstantBuffer* record = reinterpret_cast<const ClientConstantBuffer*>(buffers[i]);
            real[i] = record != nullptr ? record->realBuffer : 0;
        }
        if (m_RealDevice != nullptr)
            m_RealDevice->UpdateComputeConstantBuffers(count, real, bindMask, dataSize, data, offsets, sizes,
                                                       bindPoints);
        return;
    }
    CommandStreamBuffer& stream = *m_CurrentStream;
    WriteOpcode(kGfxCmd_UpdateComputeConstantBuffers);
    WriteGfxItem<uint32_t>(stream, uint32_t(count));
    WriteGfxItem<uint32_t>(stream, bindMask);
    // One entry per buffer: address, then offset, size and bind point with 32 bits each. Offsets,
    // sizes or bind points that are null arrive as zeros, so the layout does not depend on which
    // lists were given.
    for (int i = 0; i < count; ++i) {
        WriteGfxAddress(stream, reinterpret_cast<ClientConstantBuffer*>(buffers[i]));
        WriteGfxItem<uint32_t>(stream, ComputeListValue(offsets, i));
        WriteGfxItem<uint32_t>(stream, ComputeListValue(sizes, i));
        WriteGfxItem<uint32_t>(stream, ComputeListValue(bindPoints, i));
    }
    // The data comes after the entries and is preceded by its length. The bytes belong to all
    // buffers of this call together, and the offsets and sizes above refer to them.
    WriteGfxItem<uint64_t>(stream, uint64_t(dataSize));
    stream.WriteStreamingData(data, uint32_t(dataSize), 4, GfxStreamChunkSize(stream));
}

void GfxDeviceClient::UpdateComputeResources(int textureCount, const uint64_t* textures, const int* textureBindPoints,
                                             int samplerCount, const uint32_t* samplers, int bufferCount,
                                             const uint64_t* buffers, const int* bufferBindPoints, int targetCount,
                                             const uint64_t* targetTextures, const uint64_t* targetBuffers,
                                             const int* targetBindPoints) {
    // All four counts are checked before the first write. A refusal halfway would leave an
    // incomplete command in the stream.
    if (!ComputeListFits(textureCount) || !ComputeListFits(samplerCount) || !ComputeListFits(bufferCount) ||
        !ComputeListFits(targetCount)) {
        ErrorString("Compute resource update refused: a list has more than 16 entries");
        return;
    }
    if (!m_WritingCommands) {
        if (m_RealDevice != nullptr)
            m_RealDevice->UpdateComputeResources(textureCount, textures, textureBindPoints, samplerCount, samplers,
                                                 bufferCount, buffers, bufferBindPoints, targetCount, targetTextures,
                                                 targetBuffers, targetBindPoints);
        return;
    }
    CommandStreamBuffer& stream = *m_CurrentStream;
    WriteOpcode(kGfxCmd_UpdateComputeResources);
    // The lists follow in the order textures, samplers, buffers, targets, each led by its count,
    // which is written even when it is 0. Samplers have no bind point of their own, and a target
    // has a texture, a buffer and a bind point.
    WriteGfxItem<uint32_t>(stream, uint32_t(textureCount));
    for (int i = 0; i < textureCount; ++i) {
        WriteGfxItem<uint64_t>(stream, ComputeListValue(textures, i));
        WriteGfxItem<uint32_t>(stream, ComputeListValue(textureBindPoints, i));
    }
    WriteGfxItem<uint32_t>(stream, uint32_t(samplerCount));
    for (int i = 0; i < samplerCount; ++i) WriteGfxItem<uint32_t>(stream, ComputeListValue(samplers, i));
    WriteGfxItem<uint32_t>(stream, uint32_t(bufferCount));
    for (int i = 0; i < bufferCount; ++i) {
        WriteGfxItem<uint64_t>(stream, ComputeListValue(buffers, i));
        WriteGfxItem<uint32_t>(stream, ComputeListValue(bufferBindPoints, i));
    }
    WriteGfxItem<uint32_t>(stream, uint32_t(targetCount));
    for (int i = 0; i < targetCount; ++i) {
        WriteGfxItem<uint64_t>(stream, ComputeListValue(targetTextures, i));
        WriteGfxItem<uint64_t>(stream, ComputeListValue(targetBuffers, i));
        WriteGfxItem<uint32_t>(stream, ComputeListValue(targetBindPoints, i));
    }
}

// --- GPU skinning --------------------------------------------------------------------------------

GPUSkinningInfo* GfxDeviceClient::CreateGPUSkinningInfo() {
    // Asked on this thread: the record is made, not used, so the worker's device work is not disturbed.
    GPUSkinningInfo* real = m_RealDevice != nullptr ? m_RealDevice->CreateGPUSkinningInfo() : nullptr;
    // The real record is wrapped so that the client can keep its own destination buffer. A device
    // that returns none makes the result null, which tells the caller that GPU skinning is
    // unavailable.
    return real != nullptr ? new ClientGPUSkinningInfo(real) : nullptr;
}

void GfxDeviceClient::DeleteGPUSkinningInfo(GPUSkinningInfo* info) {
    if (info == nullptr) return;
    ClientGPUSkinningInfo* client = static_cast<ClientGPUSkinningInfo*>(info);
    if (WritesThreadedOnly()) {
        WriteOpcode(kGfxCmd_DeleteGPUSkinningInfo);
        WriteGfxAddress(*m_CurrentStream, client->GetRealInfo());
        SubmitCommands();
    } else {
        m_RealDevice->DeleteGPUSkinningInfo(client->GetRealInfo());
    }
    // The wrapper can go at once even when the real record is deleted later by the worker, because
    // commands carry the address of the real record and never that of the wrapper.
    delete client;
}

void GfxDeviceClient::SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) {
    if (info == nullptr) return;
    ClientGPUSkinningInfo* client = static_cast<ClientGPUSkinningInfo*>(info);
    ThreadedVBO* destination = dynamic_cast<ThreadedVBO*>(client->GetDestVBO());
    if (!WritesThreadedOnly()) {
        // The destination is set on the real record just before use, unwrapped to the device's
        // buffer. On the written path the record is not touched here, as the worker may be using
        // it; the cell travels in the command instead.
        client->GetRealInfo()->SetDestVBO(RealVBOOf(client->GetDestVBO()));
        return m_RealDevice->SkinOnGPU(client->GetRealInfo(), lastThisFrame);
    }
    WriteOpcode(kGfxCmd_SkinOnGPU);
    WriteGfxAddress(*m_CurrentStream, client->GetRealInfo());
    WriteGfxAddress(*m_CurrentStream, destination != nullptr ? destination->GetCell() : nullptr);
    *static_cast<uint8_t*>(m_CurrentStream->GetWriteDataPointer(1, 1)) = lastThisFrame ? 1 : 0;
    SubmitCommands();
}

void GfxDeviceClient::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertData, const void* influences,
                                           bool meshChanged) {
    if (info == nullptr) return;
    // Commands refer to the real record, so the wrapper is opened before the branch and both paths
    // use the same pointer.
    GPUSkinningInfo* real = static_cast<ClientGPUSkinningInfo*>(info)->GetRealInfo();
    if (!WritesThreadedOnly()) return m_RealDevice->UpdateSkinSourceData(real, vertData, influences, meshChanged);
    WriteOpcode(kGfxCmd_UpdateSkinSourceData);
    WriteGfxAddress(*m_CurrentStream, real);
    WriteGfxAddress(*m_CurrentStream, vertData);
    WriteGfxAddress(*m_CurrentStream, influences);
    *static_cast<uint8_t*>(m_CurrentStream->GetWriteDataPointer(1, 1)) = meshChanged ? 1 : 0;
    SubmitCommands();
    // The caller may free its data when this returns, so the worker must have read it.
    if (m_RecordingDepth == 0) WaitOnCPUFence(InsertCPUFence());
}

void GfxDeviceClient::UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses) {
    if (info == nullptr) return;
    GPUSkinningInfo* real = static_cast<ClientGPUSkinningInfo*>(info)->GetRealInfo();
    // Each pose is 64 bytes, so 3 bones need 192. A count of zero or below gives 0 bytes, and the
    // written path also sends 0 as the count.
    const uint64_t bytes = boneCount > 0 ? uint64_t(boneCount) * 64 : 0;
    // Poses that do not fit the stream go to the device directly. This also covers the case in
    // which commands are not being written, where DirectCall has nothing to exchange.
    if (!WritesThreadedOnly() || !GfxBlockFits(*m_CurrentStream, bytes)) {
        DirectCall direct(*this);
        return m_RealDevice->UpdateSkinBonePoses(real, boneCount, poses);
    }
    static_assert(sizeof(Matrix4x4f) == 64, "bone poses travel as 64 bytes each");
    WriteOpcode(kGfxCmd_UpdateSkinBonePoses);
    WriteGfxAddress(*m_CurrentStream, real);
    WriteGfxItem<int32_t>(*m_CurrentStream, boneCount > 0 ? boneCount : 0);
    void* at = m_CurrentStream->GetWriteDataPointer(uint32_t(bytes), 4);
    // The poses are copied into the stream, so the caller may reuse its array at once, and no
    // fence is needed as in UpdateSkinSourceData.
    if (bytes != 0) std::memcpy(at, poses, bytes);
    SubmitCommands();
}

// --- Display lists ------------------------------------------------------------------------------

bool GfxDeviceClient::BeginRecording() {
    // Recordings do not nest, and a client without a device cannot record. The caller must check
    // the result, since on false its commands go where they went before.
    if (m_RecordingDepth > 0 || m_RealDevice == nullptr) return false;
    // The growable buffer is made at the first recording and afterwards only emptied, so its
    // memory can be reused.
    if (m_RecordStream.GetMode() != CommandStreamBuffer::kModeGrowable)
        m_RecordStream.Create(CommandStreamBuffer::kModeGrowable, 0);
    else
        m_RecordStream.Reset();
    // Everything collected for the previous list is cleared. A failure flag or fog offset left
    // over would spoil the new recording.
    ClearPatchLists(m_Patches);
    m_NestedLists.clear();
    m_RecordFailed = false;
    m_FogOffset = -1;
    m_RecordingDepth = 1;
    m_IsRecording = true;
    UpdateWritingCommands();
    return true;
}

bool GfxDeviceClient::EndRecording(ThreadedDisplayList** outList) {
    if (outList != nullptr) *outList = nullptr;
    if (m_RecordingDepth == 0) return false;
    // Written to the recording buffer by name, while it is still complete and before the mode
    // changes. It marks the end for whoever replays the list.
    WriteGfxOpcode(m_RecordStream, kGfxCmd_EndDisplayList);
    // Recording is switched off before the list is used. Otherwise the replay below would be
    // written back into the recording buffer instead of reaching the ring or the device.
    m_RecordingDepth = 0;
    m_IsRecording = false;
    UpdateWritingCommands();
    // The list receives buffer, patches, fog offset and active shader stages together, and this
    // must happen before the buffer and the patch lists are reset below.
    ThreadedDisplayList* list = new ThreadedDisplayList(m_RecordStream.GetBuffer(), m_RecordStream.GetCurrentSize(),
                                                        m_Patches, m_FogOffset, m_ShaderActive);
    list->SetNestedLists(std::move(m_NestedLists));
    // A moved-from container is left in an unspecified state, so it is cleared explicitly.
    m_NestedLists.clear();
    m_RecordStream.Reset();
    ClearPatchLists(m_Patches);
    if (m_RecordFailed || outList == nullptr) {
        // What was recorded still runs once; it only cannot be kept.
        list->Call(*this);
        list->Release();
        m_RecordFailed = false;
        return false;
    }
    *outList = list;
    return true;
}

void GfxDeviceClient::CallDisplayList(ThreadedDisplayList* list) {
    if (list != nullptr) list->Call(*this);
}

void GfxDeviceClient::RecordSetBlendState(const DeviceBlendState* state, const Tintora::FloatVal& alphaRef,
                                          const Tintora::PropertySheet* props) {
    // Outside a recording there is nothing to patch, so the base class's version handles the call.
    if (m_RecordingDepth == 0) return GfxDevice::RecordSetBlendState(state, alphaRef, props);
    // Uses the opcode and layout of SetBlendState, address and then one float. The difference is
    // that the place of the float is noted for patching, so the reader needs no second version of
    // the command.
    WriteOpcode(kGfxCmd_SetBlendState);
    WriteGfxAddress(*m_CurrentStream, reinterpret_cast<const ClientBlendState*>(state));
    // Patches keep offsets from the start of the recording, which stay right as the buffer grows.
    float* at = static_cast<float*>(m_CurrentStream->GetWriteDataPointer(4, 4));
    WritePatchableFloat(&m_Patches, alphaRef, at, static_cast<const uint8_t*>(m_CurrentStream->GetBuffer()), props);
}

void GfxDeviceClient::RecordSetColor(const Tintora::VectorVal& color, const Tintora::PropertySheet* props) {
    if (m_RecordingDepth == 0) return GfxDevice::RecordSetColor(color, props);
    WriteOpcode(kGfxCmd_SetColor);
    // Reserves four floats in the layout of SetColor. The buffer's start is fetched afterwards,
    // since reserving may have moved it.
    uint8_t* at = static_cast<uint8_t*>(m_CurrentStream->GetWriteDataPointer(16, 4));
    WritePatchableVector(&m_Patches, color, reinterpret_cast<float*>(at),
                         static_cast<const uint8_t*>(m_CurrentStream->GetBuffer()), props);
}

void GfxDeviceClient::RecordSetMaterial(const Tintora::VectorVal& ambient, const Tintora::VectorVal& diffuse,
                                        const Tintora::VectorVal& specular, const Tintora::VectorVal& emissive,
                                        const Tintora::FloatVal& shininess, const Tintora::PropertySheet* props) {
    if (m_RecordingDepth == 0)
        return GfxDevice::RecordSetMaterial(ambient, diffuse, specular, emissive, shininess, props);
    WriteOpcode(kGfxCmd_SetMaterial);
    // The whole block is reserved in one step, and nothing else is reserved until the values are
    // in. A further reservation could move the buffer and leave at and start pointing to old
    // memory.
    uint8_t* at = static_cast<uint8_t*>(m_CurrentStream->GetWriteDataPointer(sizeof(GfxCmdMaterial), 4));
    const uint8_t* start = static_cast<const uint8_t*>(m_CurrentStream->GetBuffer());
    float* values = reinterpret_cast<float*>(at);
    // The float positions follow the block's layout: ambient from 0, diffuse from 4, specular from
    // 8, emissive from 12 and shininess at 16. They have to change together with GfxCmdMaterial.
    WritePatchableVector(&m_Patches, ambient, values + 0, start, props);
    WritePatchableVector(&m_Patches, diffuse, values + 4, start, props);
    WritePatchableVector(&m_Patches, specular, values + 8, start, props);
    WritePatchableVector(&m_Patches, emissive, values + 12, start, props);
    WritePatchableFloat(&m_Patches, shininess, values + 16, start, props);
}

void GfxDeviceClient::RecordEnableFog(int fogMode, const Tintora::FloatVal& fogStart, const Tintora::FloatVal& fogEnd,
                                      const Tintora::FloatVal& fogDensity, const Tintora::VectorVal& fogColor,
                                      const Tintora::PropertySheet* props) {
    if (m_RecordingDepth == 0)
        return GfxDevice::RecordEnableFog(fogMode, fogStart, fogEnd, fogDensity, fogColor, props);
    WriteOpcode(kGfxCmd_EnableFog);
    uint8_t* at = static_cast<uint8_t*>(m_CurrentStream->GetWriteDataPointer(sizeof(GfxCmdFog), 4));
    const uint8_t* start = static_cast<const uint8_t*>(m_CurrentStream->GetBuffer());
    GfxCmdFog* c = reinterpret_cast<GfxCmdFog*>(at);
    // The mode is a fixed number and is not patched. Colour, start, end and density may come from
    // properties and are entered in the patch lists.
    c->mode = fogMode;
    WritePatchableVector(&m_Patches, fogColor, c->color, start, props);
    WritePatchableFloat(&m_Patches, fogStart, &c->start, start, props);
    WritePatchableFloat(&m_Patches, fogEnd, &c->end, start, props);
    WritePatchableFloat(&m_Patches, fogDensity, &c->density, start, props);
    // The offset lets the fog mirror be set from the recorded block later. The mirror is also
    // updated now, so shaders recorded after this choose their parameters for the new fog mode.
    m_FogOffset = int(at - start);
    SetFogMirror(at);
}

void GfxDeviceClient::ResetFogMode() { m_Fog.fogMode = 0; }

void GfxDeviceClient::SetFogMirror(const void* fogRecord) {
    GfxCmdFog c;
    // The block is copied into a local first, so the address given need not be aligned for the
    // struct.
    std::memcpy(&c, fogRecord, sizeof(c));
    m_Fog.fogMode = c.mode;
    std::memcpy(m_Fog.color, c.color, sizeof(m_Fog.color));
    m_Fog.start = c.start;
    m_Fog.end = c.end;
    m_Fog.density = c.density;
}

// Overwrites the flags behind IsShaderActive and the tex-gen queries without writing a command.
// The array must have kShaderTypeCount entries.
void GfxDeviceClient::SetShaderActiveFlags(const bool flags[6]) {
    for (int stage = 0; stage < kShaderTypeCount; ++stage) m_ShaderActive[stage] = flags[stage];
}

// --- Creation -----------------------------------------------------------------------------------

bool GfxDeviceClient::ReadBackCapabilities() {
    // Meant for a detached client only. With a device of its own the call returns false without
    // writing anything.
    if (m_RealDevice != nullptr || !m_Threaded) return false;
    const uint32_t capacity = GfxReadbackChunkSize(m_Stream);
    WriteGfxOpcode(m_Stream, kGfxCmd_CapabilitiesReadback);
    WriteGfxItem<uint32_t>(m_Stream, capacity);
    m_ReadbackBuffer.clear();
    for (;;) {
        // The slot holds a 4-byte length and then up to capacity bytes, rounded up to a multiple
        // of 4. A capacity of 1000 gives 1004 and one of 1001 gives 1008. The other side writes
        // its answer into this reserved piece of the stream.
        uint8_t* slot = static_cast<uint8_t*>(m_Stream.GetWriteDataPointer((capacity + 7) & ~3u, 4));
        std::atomic_ref<int32_t> length(*reinterpret_cast<int32_t*>(slot));
        // The marker -1 must be in place before the slot is submitted, or an old value could be
        // taken for the answer. The acquire load then makes the bytes behind the length visible
        // once a new value is seen.
        length.store(-1, std::memory_order_relaxed);
        m_Stream.SubmitWriteData();
        int32_t answer;
        while ((answer = length.load(std::memory_order_acquire)) == -1) Thread::Sleep(0.0001);
        // A length outside 1 to capacity contributes no bytes, so a wrong number cannot make the
        // copy run past the slot.
        if (answer > 0 && uint32_t(answer) <= capacity)
            m_ReadbackBuffer.insert(m_ReadbackBuffer.end(), slot + 4, slot + 4 + answer);
        // A full chunk means that more may follow; a shorter one, zero or a negative number ends
        // the loop. With a capacity of 1000, 2500 bytes arrive as 1000, 1000 and 500, while 2000
        // bytes need a third answer of 0.
        if (answer < 0 || uint32_t(answer) < capacity) break;
    }
    ReadGfxCapsBlock(GetGraphicsCaps(), m_ReadbackBuffer.data(), uint32_t(m_ReadbackBuffer.size()));
    return true;
}

namespace {
// Process-wide hook with its user pointer, read by CreateClientGfxDevice. It has to be set before
// a detached client is created; null means that no far side is started.
GfxDetachedFarSideStart s_GfxDetachedFarSide = nullptr;
void* s_GfxDetachedFarSideData = nullptr;
}  // namespace

void SetGfxDetachedFarSide(GfxDetachedFarSideStart start, void* userData) {
    s_GfxDetachedFarSide = start;
    s_GfxDetachedFarSideData = userData;
}

GfxDevice* CreateClientGfxDevice(int renderer, uint32_t flags, uint32_t ringSize, void* ringMemory) {
    // The direct flag wins over the detached one if both are set. The caller then gets the real
    // device without a client around it.
    if ((flags & kGfxClientDirect) != 0) return CreateRealGfxDevice(renderer);
    if ((flags & kGfxClientDetached) != 0) {
        GfxDeviceClient* client = new GfxDeviceClient(nullptr, false, true, ringSize, ringMemory);
        if (s_GfxDetachedFarSide != nullptr) {
            // The far side must be running before the capabilities are asked for, because
            // ReadBackCapabilities waits without a time limit for someone to answer. Without a
            // hook the question is left out and the client is returned as it is.
            s_GfxDetachedFarSide(client->GetCommandStream(), s_GfxDetachedFarSideData);
            client->ReadBackCapabilities();
        }
        return client;
    }
    GfxDevice* real = CreateRealGfxDevice(renderer);
    // No device means no client: passing null on would create a detached client, which the caller
    // did not ask for.
    if (real == nullptr) return nullptr;
    const bool threaded = (flags & kGfxClientThreaded) != 0;
    const bool startThread = (flags & kGfxClientWorkerNotStarted) == 0;
    // The client is told to own the device and deletes it in its destructor, so the caller has
    // just one object to delete. The not-started flag matters only for a threaded client, whose
    // thread is then started by StartWorkerThread.
    return new GfxDeviceClient(real, true, threaded, ringSize, ringMemory, startThread);
}
