#pragma once
// The render worker: owns the real device on the thread "MorvaGfxDeviceWorker" and replays the
// client's command ring on it, one command at a time; answers synchronous commands through the reply
// semaphore, paces presents through the frame semaphore, counts CPU fences, hands the device to the
// main thread and back, and replays display lists nested up to four deep. Without a thread it holds
// the device for the calling thread and replays display lists there.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Threads/CommandStreamBuffer.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/SkinMeshInfo.h"

class Thread;
class ThreadedDisplayList;
struct GraphicsCaps;

class GfxDeviceWorker {
  public:
    enum { kMaxDisplayListDepth = 4 };

    explicit GfxDeviceWorker(CommandStreamBuffer* mainStream);
    ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    // Creates the real device for the renderer (8, 11, 16) and, when asked, starts the render thread
    // with the device handed to it. Null when no device can be made (no thread then).
    GfxDevice* StartRenderThreadDevice(int renderer, bool startThread);
    // The same with a device made elsewhere (tests, a device the caller configured).
    GfxDevice* StartWithDevice(GfxDevice* device, bool startThread);
    bool StartThread();
    bool HasThread() const { return m_Thread != nullptr; }
    // Joins the render thread after the quit command was replayed.
    void JoinThread();

    // Reads and runs one command of the stream.
    void RunCommand(CommandStreamBuffer& stream);

    void WaitForReply() { m_ReplySemaphore.WaitForSignal(); }
    void SignalReply() { m_ReplySemaphore.Signal(); }
    void WaitFrameSemaphore() { m_FrameSemaphore.WaitForSignal(); }
    void SignalFrameSemaphore() { m_FrameSemaphore.Signal(); }
    bool TryWaitFrameSemaphore() { return m_FrameSemaphore.TryWait(); }
    // Returns once the worker has passed the fence (fence numbers wrap; compared as a signed difference).
    void WaitForCPUFence(uint32_t fence);
    uint32_t GetFenceCounter() const { return m_FenceCounter.load(std::memory_order_acquire); }
    void SetFenceCounterForTests(uint32_t value) { m_FenceCounter.store(value); }
    uint32_t GetLastPresentedFrame() const { return m_LastPresentedFrame.load(std::memory_order_acquire); }
    void GetFrameStats(GfxDeviceStats& out);

    // Replays a list on the calling thread (a client without a render thread).
    void CallDisplayListDirect(ThreadedDisplayList* list);
    int GetDepth() const { return m_Depth; }
    GfxDevice* GetRealDevice() const { return m_Device; }
    bool IsQuitting() const { return m_Quit; }
    // Where the capabilities read-back takes its answer (the process's record unless set).
    void SetCapabilitiesSource(const GraphicsCaps* caps) { m_CapsSource = caps; }
    // Statistics of the worker itself.
    uint64_t GetCommandCount() const { return m_CommandCount; }

    // The opcode of the most recently read command, handled or not.
    static uint32_t GetLastCommand();

  private:
    static void* RunThread(void* worker);
    void RunCommandRecord(CommandStreamBuffer& stream, uint32_t opcode);
    void RunVBOCommand(CommandStreamBuffer& stream, uint32_t opcode);
    void RunLaterCommand(CommandStreamBuffer& stream, uint32_t opcode);
    void WriteCapabilitiesReply(CommandStreamBuffer& stream);
    const void* ReadPayload(CommandStreamBuffer& stream, uint32_t size);
    void BeginDisplayList(ThreadedDisplayList* list);
    void EndDisplayList();
    // Skinning into mapped buffers with the job scheduler (on this thread when there is none).
    void BeginSkinBatch(int maxSkinCount);
    void AddSkinRecord(const void* description, VBO* vbo);
    // Waits for the jobs, frees the records and, when asked, unmaps the buffers.
    void EndSkinBatch(bool unmap);

    int m_Depth = 0;
    std::unique_ptr<Thread> m_Thread;
    CommandStreamBuffer* m_CurrentStream;
    CommandStreamBuffer* m_MainStream;
    CommandStreamBuffer m_DisplayListStreams[kMaxDisplayListDepth];
    ThreadedDisplayList* m_DisplayLists[kMaxDisplayListDepth] = {};
    std::vector<uint8_t> m_Scratch;
    std::vector<MaterialPropertyRecord> m_PropertyRecords;
    std::vector<float> m_PropertyValues;
    std::vector<Matrix4x4f> m_BonePoses;
    // Jobs hold their records by address until the batch ends, so records must never move.
    std::deque<SkinMeshInfo> m_SkinBatch;
    std::vector<VBO*> m_SkinMappedVBOs;
    int m_SkinGroup = -1;
    int m_SkinGroupCapacity = 0;
    int m_SkinJobs = 0;
    std::vector<uint8_t> m_TexEnvRecords;
    std::vector<float> m_TexEnvColors;
    Semaphore m_FrameSemaphore;
    Semaphore m_ReplySemaphore;
    std::atomic<uint32_t> m_FenceCounter{0};
    std::atomic<uint32_t> m_LastPresentedFrame{0};
    Mutex m_StatsLock;
    GfxDeviceStats m_StatsSnapshot;
    GfxDevice* m_Device = nullptr;
    bool m_Quit = false;
    const GraphicsCaps* m_CapsSource = nullptr;
    uint64_t m_CommandCount = 0;
};
