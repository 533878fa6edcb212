#pragma once
// A recorded run of device commands, replayed as a whole by the render worker (or on the calling
// thread when there is none). Values that came from global or built-in properties are noted as
// patches; every call sends the values of its own moment, and the replay writes them into the
// recorded bytes just before running them.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/PatchLists.h"
#include "Runtime/GfxDevice/ThreadSharedObject.h"

class CommandStreamBuffer;
class GfxDeviceClient;

class ThreadedDisplayList : public ThreadSharedObject {
  public:
    // data: the recorded commands, ending with the end-of-list command. fogOffset: where the last fog
    // record lies (-1 none, -2 fog was disabled last).
    ThreadedDisplayList(const void* data, uint32_t size, const GfxPatchLists& patches, int fogOffset,
                        const bool shaderActive[6]);

    // Main thread: sends a call of the list (with its current values) through the client, or replays
    // it at once when the client has no render thread; then brings the client's mirrors up to date.
    void Call(GfxDeviceClient& client);
    // Render worker: reads the values a call carries into the recorded bytes.
    void ReadParameters(CommandStreamBuffer& stream);

    const uint8_t* GetData() const { return m_Data.data(); }
    uint32_t GetSize() const { return uint32_t(m_Data.size()); }
    const GfxPatchLists& GetPatches() const { return m_Patches; }
    int GetFogOffset() const { return m_FogOffset; }
    // Lists called inside this recording; this list holds one reference to each.
    void SetNestedLists(std::vector<ThreadedDisplayList*> nested);

  private:
    ~ThreadedDisplayList() override;
    // The values in patch order, as they travel after the call command.
    void WriteParameters(CommandStreamBuffer& stream) const;
    void WriteTextureParameters(CommandStreamBuffer& stream) const;
    // Writes the current values straight into the recorded bytes (direct calls).
    void ApplyParameters();
    void UpdateClientDevice(GfxDeviceClient& client) const;

    std::vector<uint8_t> m_Data;
    GfxPatchLists m_Patches;
    int m_FogOffset;
    uint8_t m_FogRecord[32] = {};
    bool m_ShaderActive[6];
    std::vector<ThreadedDisplayList*> m_NestedLists;
};
