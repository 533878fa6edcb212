/*
 * Holds a recorded run of device commands along with the places in it whose values must be
 * refreshed, and sends or replays it with the values of the moment. Call() picks one of three
 * routes: into the list being recorded, into the command stream for the render worker, or straight
 * onto the device on the calling thread. On the stream routes WriteParameters() puts the values
 * behind the call command and ReadParameters() takes them off again, so the two must walk the
 * patches in the same order. The direct route needs no stream: ApplyParameters() patches the
 * recorded bytes itself.
 */
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"

#include <cstddef>
#include <cstring>

#include "Runtime/Core/Threads/CommandStreamBuffer.h"
#include "Runtime/GfxDevice/threaded/GfxCommands.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/TexEnv.h"

namespace {
// Stands in for a matrix property that is absent or too short, so a replay never runs with
// leftover matrix bytes.
const float kDisplayListIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A patch with a source reads through that pointer at call time, so it sees the value of now and
// not of the recording; the pointer must therefore outlive the list's last call. Without a source
// the value is looked up by name, with no sheet of its own to search first.
float DisplayListFloatValue(const PropertyPatch& patch) {
    if (patch.source != nullptr) return *static_cast<const float*>(patch.source);
    return Tintora::PropertySheet::GetFloatWithFallback(nullptr, patch.name);
}

void DisplayListVectorValue(const PropertyPatch& patch, float* out) {
    const float* value = patch.source != nullptr ? static_cast<const float*>(patch.source)
                                                 : Tintora::PropertySheet::GetVectorWithFallback(nullptr, patch.name);
    std::memcpy(out, value, 4 * sizeof(float));
}

// Unlike the float and vector versions this ignores patch.source and looks the name up on each
// call, because the number of floats has to be checked too: a property with 12 floats yields the
// identity, one with 16 or more yields its first 16.
void DisplayListMatrixValue(const PropertyPatch& patch, float* out) {
    int count = 0;
    int source = 0;
    const float* value = Tintora::PropertySheet::GetMatrixWithFallback(nullptr, patch.name, 16, &count, &source);
    // A property holding fewer than 16 floats stands for no matrix.
    std::memcpy(out, value != nullptr && count >= 16 ? value : kDisplayListIdentity, 16 * sizeof(float));
}

// A buffer handle: its source when the recording found one, else the global sheet's value of the moment.
uint64_t DisplayListBufferValue(const PropertyPatch& patch) {
    // The handle is copied out bytewise, so the source needs no particular alignment or type. A
    // missing global sheet gives handle 0.
    if (patch.source != nullptr) {
        uint64_t value = 0;
        std::memcpy(&value, patch.source, sizeof(value));
        return value;
    }
    const Tintora::PropertySheet* global = Tintora::GetGlobalProperties();
    return global != nullptr ? global->FindBuffer(patch.name) : 0;
}

// The texture part of a binding travels as its first bytes (texture, name, bias, flags); the matrix
// follows at its own place in the record.
constexpr size_t kListTextureHeadSize = offsetof(Tintora::TexEnvData, matrix);
constexpr size_t kListTextureFlagsOffset = offsetof(Tintora::TexEnvData, flags);
// WriteTextureParameters() and ReadParameters() copy kListTextureHeadSize bytes in and out of the
// 24-byte block; a larger head would run past its end.
static_assert(kListTextureHeadSize <= 24, "the texture part fits its 24-byte block");
struct alignas(8) GfxCmdListTexture {
    uint8_t bytes[24];
};

// The identity result is dropped on purpose: only the 16 floats are replaced, and the flag in the
// record keeps its recorded state.
void DisplayListTextureMatrix(const TexturePatch& patch, float* out) {
    bool identity = false;
    patch.texEnv->PrepareMatrix(patch.matrixName, Tintora::GetGlobalProperties(), out, &identity);
}
}  // namespace

// Copies the recorded bytes, so the caller's buffer may go away afterwards. When the fog record
// would not fit inside the data, nothing is copied and m_FogRecord stays zero.
ThreadedDisplayList::ThreadedDisplayList(const void* data, uint32_t size, const GfxPatchLists& patches, int fogOffset,
                                         const bool shaderActive[6])
    : m_Data(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size),
      m_Patches(patches),
      m_FogOffset(fogOffset) {
    for (int stage = 0; stage < 6; ++stage) m_ShaderActive[stage] = shaderActive[stage];
    // The fog mirror after a call comes from this copy: the recorded bytes belong to the worker.
    if (m_FogOffset >= 0 && uint64_t(m_FogOffset) + sizeof(GfxCmdFog) <= m_Data.size())
        std::memcpy(m_FogRecord, m_Data.data() + m_FogOffset, sizeof(m_FogRecord));
}

// Gives back the references that Call() took, one for each nested call noted during the recording.
ThreadedDisplayList::~ThreadedDisplayList() {
    for (ThreadedDisplayList* nested : m_NestedLists) nested->Release();
}

// Takes over references that are already counted; nothing is added here, and the destructor
// releases each entry once.
void ThreadedDisplayList::SetNestedLists(std::vector<ThreadedDisplayList*> nested) {
    m_NestedLists = std::move(nested);
}

// The order is floats, vectors, matrices, textures, buffers. No names, offsets or counts travel
// with the values: the reader knows them from the same m_Patches, so a change of order or type
// here needs the same change in ReadParameters().
void ThreadedDisplayList::WriteParameters(CommandStreamBuffer& stream) const {
    for (const PropertyPatch& patch : m_Patches.floats) WriteGfxItem<float>(stream, DisplayListFloatValue(patch));
    for (const PropertyPatch& patch : m_Patches.vectors) {
        GfxCmdVector value;
        DisplayListVectorValue(patch, value.v);
        WriteGfxItem(stream, value);
    }
    for (const PropertyPatch& patch : m_Patches.matrices) {
        GfxCmdMatrix value;
        DisplayListMatrixValue(patch, value.m);
        WriteGfxItem(stream, value);
    }
    WriteTextureParameters(stream);
    for (const PropertyPatch& patch : m_Patches.buffers) WriteGfxItem<uint64_t>(stream, DisplayListBufferValue(patch));
}

// A texture patch sends its head, its matrix, both or neither, as its flags say. With both, the
// 24-byte head goes first and the 64-byte matrix second.
void ThreadedDisplayList::WriteTextureParameters(CommandStreamBuffer& stream) const {
    for (const TexturePatch& patch : m_Patches.textures) {
        if ((patch.flags & kTexturePatchTexture) != 0) {
            Tintora::TexEnvData data{};
            patch.texEnv->PrepareTextureID(patch.textureName, &data);
            GfxCmdListTexture value{};
            std::memcpy(value.bytes, &data, kListTextureHeadSize);
            WriteGfxItem(stream, value);
        }
        if ((patch.flags & kTexturePatchMatrix) != 0) {
            GfxCmdMatrix matrix;
            DisplayListTextureMatrix(patch, matrix.m);
            WriteGfxItem(stream, matrix);
        }
    }
}

// Each value is taken off the stream even when it cannot be stored; leaving one unread would shift
// all later values and make the next opcode come from the middle of this data.
void ThreadedDisplayList::ReadParameters(CommandStreamBuffer& stream) {
    // Offsets come from the recording; a value that would land outside the bytes is read and dropped.
    auto store = [this](uint64_t offset, const void* value, size_t size) {
        // Comparing against the space left avoids a sum that could wrap. With 100 bytes of data
        // and offset 96, 4 bytes are left: a float fits, a 16-byte vector is dropped.
        if (offset <= m_Data.size() && size <= m_Data.size() - offset) std::memcpy(m_Data.data() + offset, value, size);
    };
    for (const PropertyPatch& patch : m_Patches.floats) {
        const float value = ReadGfxItem<float>(stream);
        store(patch.offset, &value, sizeof(value));
    }
    for (const PropertyPatch& patch : m_Patches.vectors) store(patch.offset, &ReadGfxItem<GfxCmdVector>(stream), 16);
    for (const PropertyPatch& patch : m_Patches.matrices) store(patch.offset, &ReadGfxItem<GfxCmdMatrix>(stream), 64);
    for (const TexturePatch& patch : m_Patches.textures) {
        if ((patch.flags & kTexturePatchTexture) != 0) {
            GfxCmdListTexture value = ReadGfxItem<GfxCmdListTexture>(stream);
            // The identity bit stays as recorded: it belongs to the recorded matrix.
            if (patch.offset <= m_Data.size() && kListTextureHeadSize <= m_Data.size() - patch.offset) {
                // The sender prepared its head from an empty record, so its identity bit says
                // nothing about the recorded matrix. The bit is cut from the sent flags and taken
                // from the recorded ones: recorded set and sent clear ends up set, while all other
                // bits come from the sender. This must happen before store() overwrites the
                // recorded flags.
                uint16_t recorded = 0, sent = 0;
                std::memcpy(&recorded, m_Data.data() + patch.offset + kListTextureFlagsOffset, 2);
                std::memcpy(&sent, value.bytes + kListTextureFlagsOffset, 2);
                sent = uint16_t((sent & ~Tintora::kTexEnvDataIdentityFlag) |
                                (recorded & Tintora::kTexEnvDataIdentityFlag));
                std::memcpy(value.bytes + kListTextureFlagsOffset, &sent, 2);
            }
            store(patch.offset, value.bytes, kListTextureHeadSize);
        }
        // The matrix lies directly behind the head in the record, hence the added head size. It
        // has its own bounds check, so a head may be stored while its matrix is dropped.
        if ((patch.flags & kTexturePatchMatrix) != 0)
            store(patch.offset + kListTextureHeadSize, &ReadGfxItem<GfxCmdMatrix>(stream), 64);
    }
    for (const PropertyPatch& patch : m_Patches.buffers) {
        const uint64_t value = ReadGfxItem<uint64_t>(stream);
        store(patch.offset, &value, sizeof(value));
    }
}

// Does the work of WriteParameters() and ReadParameters() in one step for a client without a
// render thread. It writes m_Data on the calling thread, which is only right while no worker is
// replaying those bytes.
void ThreadedDisplayList::ApplyParameters() {
    auto store = [this](uint64_t offset, const void* value, size_t size) {
        if (offset <= m_Data.size() && size <= m_Data.size() - offset) std::memcpy(m_Data.data() + offset, value, size);
    };
    for (const PropertyPatch& patch : m_Patches.floats) {
        const float value = DisplayListFloatValue(patch);
        store(patch.offset, &value, sizeof(value));
    }
    for (const PropertyPatch& patch : m_Patches.vectors) {
        float value[4];
        DisplayListVectorValue(patch, value);
        store(patch.offset, value, sizeof(value));
    }
    for (const PropertyPatch& patch : m_Patches.matrices) {
        float value[16];
        DisplayListMatrixValue(patch, value);
        store(patch.offset, value, sizeof(value));
    }
    for (const TexturePatch& patch : m_Patches.textures) {
        // The record is loaded and written back whole, so it must fit whole; otherwise the patch
        // is skipped, with no stream to keep in step.
        if (patch.offset > m_Data.size() || sizeof(Tintora::TexEnvData) > m_Data.size() - patch.offset) continue;
        Tintora::TexEnvData data;
        std::memcpy(&data, m_Data.data() + patch.offset, sizeof(data));
        // Preparing in place keeps the recorded high bits of the flags (the identity bit among them).
        if ((patch.flags & kTexturePatchTexture) != 0) patch.texEnv->PrepareTextureID(patch.textureName, &data);
        if ((patch.flags & kTexturePatchMatrix) != 0) DisplayListTextureMatrix(patch, data.matrix);
        std::memcpy(m_Data.data() + patch.offset, &data, sizeof(data));
    }
    for (const PropertyPatch& patch : m_Patches.buffers) {
        const uint64_t value = DisplayListBufferValue(patch);
        store(patch.offset, &value, sizeof(value));
    }
}

// The replay changes device state without going through the client's setters, so the client is
// told the end state here. An offset of -1 means the list left fog alone, and the client's fog
// mirror stays as it is.
void ThreadedDisplayList::UpdateClientDevice(GfxDeviceClient& client) const {
    if (m_FogOffset == -2) client.ResetFogMode();
    if (m_FogOffset >= 0) client.SetFogMirror(m_FogRecord);
    client.SetShaderActiveFlags(m_ShaderActive);
}

// Recording is tested first, so a call made during a recording becomes part of the outer list and
// is not sent or replayed at once.
void ThreadedDisplayList::Call(GfxDeviceClient& client) {
    if (client.IsRecordingList()) {
        // A list inside a recording: the outer list keeps one reference for as long as it lives.
        AddRef();
        client.NoteNestedList(this);
        CommandStreamBuffer& stream = client.GetCurrentStream();
        WriteGfxOpcode(stream, kGfxCmd_CallDisplayList);
        WriteGfxAddress(stream, this);
        WriteParameters(stream);
    } else if (client.IsWritingCommands()) {
        // The reference taken here is the worker's, dropped at the end of the list's replay.
        AddRef();
        // The reference has to be taken before the command is submitted: from then on the worker
        // may finish the replay and drop it at any time.
        CommandStreamBuffer& stream = client.GetCurrentStream();
        WriteGfxOpcode(stream, kGfxCmd_CallDisplayList);
        WriteGfxAddress(stream, this);
        WriteParameters(stream);
        stream.SubmitWriteData();
    } else if (GfxDeviceWorker* worker = client.GetWorker()) {
        // The values must be in the bytes before the replay starts, since a direct call has no
        // stream to read them from.
        ApplyParameters();
        worker->CallDisplayListDirect(this);
    }
    UpdateClientDevice(client);
}
