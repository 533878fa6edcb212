#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"

#include <cstring>

#include "Runtime/Core/Threads/CommandStreamBuffer.h"
#include "Runtime/GfxDevice/threaded/GfxCommands.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"

namespace {
const float kDisplayListIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

float DisplayListFloatValue(const PropertyPatch& patch) {
    if (patch.source != nullptr) return *static_cast<const float*>(patch.source);
    return Tintora::PropertySheet::GetFloatWithFallback(nullptr, patch.name);
}

void DisplayListVectorValue(const PropertyPatch& patch, float* out) {
    const float* value = patch.source != nullptr ? static_cast<const float*>(patch.source)
                                                 : Tintora::PropertySheet::GetVectorWithFallback(nullptr, patch.name);
    std::memcpy(out, value, 4 * sizeof(float));
}

void DisplayListMatrixValue(const PropertyPatch& patch, float* out) {
    int count = 0;
    int source = 0;
    const float* value = Tintora::PropertySheet::GetMatrixWithFallback(nullptr, patch.name, 16, &count, &source);
    // A property holding fewer than 16 floats stands for no matrix.
    std::memcpy(out, value != nullptr && count >= 16 ? value : kDisplayListIdentity, 16 * sizeof(float));
}
}  // namespace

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

ThreadedDisplayList::~ThreadedDisplayList() {
    for (ThreadedDisplayList* nested : m_NestedLists) nested->Release();
}

void ThreadedDisplayList::SetNestedLists(std::vector<ThreadedDisplayList*> nested) {
    m_NestedLists = std::move(nested);
}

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
}

void ThreadedDisplayList::ReadParameters(CommandStreamBuffer& stream) {
    // Offsets come from the recording; a value that would land outside the bytes is read and dropped.
    auto store = [this](uint64_t offset, const void* value, size_t size) {
        if (offset <= m_Data.size() && size <= m_Data.size() - offset) std::memcpy(m_Data.data() + offset, value, size);
    };
    for (const PropertyPatch& patch : m_Patches.floats) {
        const float value = ReadGfxItem<float>(stream);
        store(patch.offset, &value, sizeof(value));
    }
    for (const PropertyPatch& patch : m_Patches.vectors) store(patch.offset, &ReadGfxItem<GfxCmdVector>(stream), 16);
    for (const PropertyPatch& patch : m_Patches.matrices) store(patch.offset, &ReadGfxItem<GfxCmdMatrix>(stream), 64);
}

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
}

void ThreadedDisplayList::UpdateClientDevice(GfxDeviceClient& client) const {
    if (m_FogOffset == -2) client.ResetFogMode();
    if (m_FogOffset >= 0) client.SetFogMirror(m_FogRecord);
    client.SetShaderActiveFlags(m_ShaderActive);
}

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
        CommandStreamBuffer& stream = client.GetCurrentStream();
        WriteGfxOpcode(stream, kGfxCmd_CallDisplayList);
        WriteGfxAddress(stream, this);
        WriteParameters(stream);
        stream.SubmitWriteData();
    } else if (GfxDeviceWorker* worker = client.GetWorker()) {
        ApplyParameters();
        worker->CallDisplayListDirect(this);
    }
    UpdateClientDevice(client);
}
