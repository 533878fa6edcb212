#pragma once
// The generation system: between procedural materials and the side that links packages and renders
// their outputs. Materials hand it materials to link, input changes and requests to generate again;
// the main thread's pump takes finished jobs back and uploads their images into the textures. The
// loading thread uses it to hold a level load open until every material of that load was generated.
//
// The player creates no generation system: GetProceduralSystem answers null and every caller (the
// player loop, the preload step, level loading, the materials) skips its procedural work. A build
// with the kit, and the tests, create one with CreateProceduralSystem; its generation side runs either
// on a worker thread woken by the pump or step by step (RunGenerationStep).

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/ProceduralTexture.h"

struct LoadProgressCounter;
namespace GraphKit {
struct Context;
}

struct ProceduralJob {
    ProceduralMaterial* material = nullptr;
    std::map<std::string, SubstanceValue> values;
    std::map<ProceduralTexture*, ProceduralImage> images;
};

// The progress record of a level load: where to publish, and the scale, total and done counts.
struct ProceduralProgress {
    float* output = nullptr;
    float scale = 1.0f;
    float total = 0.0f;
    float done = 0.0f;
};

class ProceduralSystem {
  public:
    ProceduralSystem();
    ~ProceduralSystem();

    bool IsIdle() const;
    bool IsEpochIdle();
    void WaitForEpoch(ProceduralProgress* progress);
    void StageInputChange(ProceduralMaterial* material, const std::string& name, const SubstanceValue& value);
    void SubmitForGeneration(ProceduralMaterial* material);
    void QueueForLink(ProceduralMaterial* material);
    void RegisterAnimated(ProceduralMaterial* material);
    void RemoveMaterial(ProceduralMaterial* material);
    void RemoveTexture(ProceduralTexture* texture);

    int GetLoadEpoch() const { return m_LoadEpoch.load(); }
    void IncrementLoadEpoch() { m_LoadEpoch.fetch_add(1); }
    GraphKit::Context* GetSubstanceContext() const { return m_SubstanceContext; }

    // The generation side. One step links every material of the link queue (one batch), generates
    // their first images, then works through the submitted jobs one at a time; true when it did work.
    bool RunGenerationStep();
    // A worker thread that waits on the wake semaphore and runs steps until it is idle.
    bool StartWorker();
    void StopWorker();

    // For the pump and tests.
    size_t GetLinkQueueSize();
    size_t GetStagedJobCount();
    size_t GetSubmittedJobCount();
    size_t GetFinishedJobCount();
    bool IsWaiting() const { return m_Waiting.load(); }
    // A finished job made by the caller (tests of the pump): appended to the finished list.
    void AddFinishedJob(ProceduralJob* job);
    const std::vector<ProceduralMaterial*>& GetAnimatedMaterials() const { return m_Animated; }

  private:
    friend void UpdateProceduralMaterialQueue(ProceduralSystem* system, bool flush);
    static void* WorkerEntry(void* self);
    void GenerateJob(ProceduralJob* job, bool everyTexture);
    static void DestroyJob(ProceduralJob* job, bool freeImages);
    ProceduralJob* FindJob(std::list<ProceduralJob*>& list, ProceduralMaterial* material);
    bool EpochOwns(ProceduralMaterial* material) const;

    GraphKit::Context* m_SubstanceContext = nullptr;
    std::atomic<int> m_LoadEpoch{0};
    std::list<ProceduralJob*> m_Staged;
    std::list<ProceduralJob*> m_Submitted;
    std::list<ProceduralJob*> m_Finished;
    std::vector<ProceduralMaterial*> m_LinkQueue;
    mutable Mutex m_SubmittedMutex, m_FinishedMutex, m_CurrentJobMutex, m_LinkQueueMutex, m_StagedMutex;
    ProceduralJob* m_CurrentJob = nullptr;
    ProceduralMaterial* m_MaterialInWork = nullptr;
    Mutex m_WorkMutex;
    std::vector<ProceduralMaterial*> m_Animated;
    Mutex m_RemovalMutex;
    Mutex m_AnimatedMutex;
    std::atomic<bool> m_Waiting{false};
    Semaphore m_WakeSemaphore;
    std::atomic<int32_t> m_WakePending{0};
    Thread m_Worker;
    std::atomic<bool> m_WorkerQuit{false};
    Mutex m_GenerationMutex;  // one generation step at a time (worker and direct steps)
};

ProceduralSystem* GetProceduralSystem();
// Creates the global instance (once; later calls return it) / destroys it.
ProceduralSystem* CreateProceduralSystem();
void DestroyProceduralSystem();

// The pump, main thread only.
void UpdateProceduralMaterialQueue(ProceduralSystem* system, bool flush);

// Installs the player's procedural seams (the loop's pump, the preload step's pump, the level load's
// epoch and wait); each does nothing while no generation system exists.
void InstallProceduralSeams();
