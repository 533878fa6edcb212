/*
 * Turns input changes on procedural materials into texture pixels, with rendering on a worker
 * thread and uploads in a pump. A change is staged as a job and moved to the submitted list by
 * SubmitForGeneration; a generation step then makes it the current job, renders its outputs into
 * memory and puts it on the finished list, from which the pump uploads it. Materials without a
 * handle go through the link queue instead, where one step links them in a batch and renders their
 * outputs for the first time. Each list has its own mutex, so the order in which lists are
 * examined, purged and locked together matters throughout.
 */
#include "Runtime/Textures/ProceduralSystem.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Textures/SubstanceArchive.h"
#include "Runtime/Textures/TextureFormat.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/graphkit/GraphKit.h"

namespace {

ProceduralSystem* s_ProceduralSystem = nullptr;

// The pump integrates the first finished job and then at most this many more per call.
const int kProceduralUploadBudget = 40;
// Output sizes the generation side renders, as base-2 logarithms.
const int kProceduralMaxSizeLog2 = 11;

// Removes every occurrence and keeps the order of the rest; an absent material changes nothing.
// The caller holds the mutex that guards the list.
void ProceduralEraseMaterial(std::vector<ProceduralMaterial*>& list, ProceduralMaterial* material) {
    list.erase(std::remove(list.begin(), list.end(), material), list.end());
}

bool ProceduralListHasMaterial(const std::vector<ProceduralMaterial*>& list, ProceduralMaterial* material) {
    return std::find(list.begin(), list.end(), material) != list.end();
}

}  // namespace

ProceduralSystem* GetProceduralSystem() { return s_ProceduralSystem; }

ProceduralSystem* CreateProceduralSystem() {
    if (s_ProceduralSystem == nullptr) s_ProceduralSystem = new ProceduralSystem();
    return s_ProceduralSystem;
}

void DestroyProceduralSystem() {
    ProceduralSystem* system = s_ProceduralSystem;
    if (system == nullptr) return;
    // The worker is joined while the global pointer is still set, so its last step runs against a
    // complete system.
    system->StopWorker();
    s_ProceduralSystem = nullptr;
    delete system;
}

ProceduralSystem::ProceduralSystem() { GraphKit::CreateContext(&m_SubstanceContext); }

// The lists are walked without locks because the worker has ended by then. A job that was current
// needs no separate release: the worker finishes its step before it exits, and that step moves the
// job to the finished list.
ProceduralSystem::~ProceduralSystem() {
    StopWorker();
    for (ProceduralJob* job : m_Staged) DestroyJob(job, true);
    for (ProceduralJob* job : m_Submitted) DestroyJob(job, true);
    for (ProceduralJob* job : m_Finished) DestroyJob(job, true);
    GraphKit::ReleaseContext(m_SubstanceContext);
}

// The job owns its pixel buffers. Passing false leaves them allocated, so the caller must have
// taken them over first.
void ProceduralSystem::DestroyJob(ProceduralJob* job, bool freeImages) {
    if (job == nullptr) return;
    if (freeImages)
        for (auto& entry : job->images) MORVA_FREE(MemoryLabel::Substance, entry.second.data);
    delete job;
}

// The caller holds the list's mutex and keeps it while using the result, unless it takes the job
// off the list; otherwise another thread could destroy the job.
ProceduralJob* ProceduralSystem::FindJob(std::list<ProceduralJob*>& list, ProceduralMaterial* material) {
    for (ProceduralJob* job : list)
        if (job->material == material) return job;
    return nullptr;
}

// --- Queries --------------------------------------------------------------------------------------------

// Only decides whether to wake the generation side; each structure is read under its own mutex, as
// the generation side changes them on its thread.
bool ProceduralSystem::IsIdle() const {
    // Each lock ends with its own check, so the combined answer is no snapshot. A job passing from
    // current to finished between two checks can be missed, which does no harm when the answer
    // only decides about a wake-up: the worker is awake already.
    auto empty = [](Mutex& mutex, const auto& container) {
        Mutex::AutoLock lock(mutex);
        return container.empty();
    };
    if (!empty(m_StagedMutex, m_Staged) || !empty(m_SubmittedMutex, m_Submitted) ||
        !empty(m_FinishedMutex, m_Finished) || !empty(m_LinkQueueMutex, m_LinkQueue))
        return false;
    Mutex::AutoLock lock(m_CurrentJobMutex);
    return m_CurrentJob == nullptr;
}

// Ties a material to the load in progress by its epoch number. Once the system's counter moves on,
// materials still carrying the old number no longer hold up a wait.
bool ProceduralSystem::EpochOwns(ProceduralMaterial* material) const {
    return material != nullptr && material->GetLoadEpoch() == m_LoadEpoch.load();
}

bool ProceduralSystem::IsEpochIdle() {
    {
        // The link queue comes first because its materials skip the staged and submitted lists. A
        // generation step takes them off the queue only after their jobs are on the finished list,
        // so they are met in one place or the other.
        Mutex::AutoLock lock(m_LinkQueueMutex);
        for (ProceduralMaterial* material : m_LinkQueue)
            if (EpochOwns(material)) return false;
    }
    auto listBusy = [&](Mutex& mutex, std::list<ProceduralJob*>& list) {
        Mutex::AutoLock lock(mutex);
        for (ProceduralJob* job : list)
            if (EpochOwns(job->material)) return true;
        return false;
    };
    // In the order jobs move (staged, submitted, current, finished): a job moving on while the
    // structures are examined one after the other is met again further on, never missed.
    if (listBusy(m_StagedMutex, m_Staged) || listBusy(m_SubmittedMutex, m_Submitted)) return false;
    {
        Mutex::AutoLock lock(m_CurrentJobMutex);
        if (m_CurrentJob != nullptr && EpochOwns(m_CurrentJob->material)) return false;
    }
    // Finished jobs still count as busy: the load's textures have no new pixels until the pump has
    // uploaded them.
    return !listBusy(m_FinishedMutex, m_Finished);
}

size_t ProceduralSystem::GetLinkQueueSize() {
    Mutex::AutoLock lock(m_LinkQueueMutex);
    return m_LinkQueue.size();
}
size_t ProceduralSystem::GetStagedJobCount() {
    Mutex::AutoLock lock(m_StagedMutex);
    return m_Staged.size();
}
size_t ProceduralSystem::GetSubmittedJobCount() {
    Mutex::AutoLock lock(m_SubmittedMutex);
    return m_Submitted.size();
}
size_t ProceduralSystem::GetFinishedJobCount() {
    Mutex::AutoLock lock(m_FinishedMutex);
    return m_Finished.size();
}

// Ownership passes to the finished list; the pump destroys the job after uploading, or
// RemoveMaterial and the destructor do so earlier.
void ProceduralSystem::AddFinishedJob(ProceduralJob* job) {
    Mutex::AutoLock lock(m_FinishedMutex);
    m_Finished.push_back(job);
}

// --- Waiting for a load's materials ---------------------------------------------------------------------

void ProceduralSystem::WaitForEpoch(ProceduralProgress* progress) {
    // While this is set the pump leaves animated materials alone.
    m_Waiting.store(true);
    size_t n = GetLinkQueueSize();
    if (progress != nullptr) progress->total += float(n);
    while (!IsEpochIdle()) {
        // Finished jobs leave their list through the pump, so a wait on the main thread has to run
        // it here. On another thread the loop only sleeps and relies on the pump being run
        // elsewhere. Passing false keeps submitted jobs, which a flush would discard.
        if (Thread::CurrentThreadIsMainThread()) UpdateProceduralMaterialQueue(this, false);
        if (progress != nullptr) {
            const size_t current = GetLinkQueueSize();
            // Progress is the shrinkage of the whole link queue, whatever the epoch. With 10
            // queued at the start and 6 now, done rises by 4; if the queue then grows to 8, done
            // falls by 2. The cap keeps it from passing the total.
            progress->done = std::min(progress->done + (float(n) - float(current)), progress->total);
            // With done 4, total 10 and scale 0.5 the output is 0.2. A total of zero reports 1
            // instead of dividing by zero.
            if (progress->output != nullptr)
                *progress->output = progress->total == 0.0f ? 1.0f : progress->done * progress->scale / progress->total;
            n = current;
        }
        Thread::Sleep(0.001);
    }
    m_Waiting.store(false);
}

// --- Work from materials --------------------------------------------------------------------------------

void ProceduralSystem::StageInputChange(ProceduralMaterial* material, const std::string& name,
                                        const SubstanceValue& value) {
    if (material->IsBroken()) return;
    // Without a handle there is nothing to render with yet, so the value goes straight into the
    // material, where linking and the first generation will read it.
    if (material->GetSubstanceHandle() == nullptr) {
        material->SetInputValue(name, value);
        return;
    }
    {
        // A job still waiting in the submitted list takes the value along, so one generation
        // covers both changes. A later value for the same input replaces the earlier one.
        Mutex::AutoLock lock(m_SubmittedMutex);
        if (ProceduralJob* job = FindJob(m_Submitted, material)) {
            job->values[name] = value;
            return;
        }
    }
    {
        Mutex::AutoLock lock(m_StagedMutex);
        if (ProceduralJob* job = FindJob(m_Staged, material)) {
            job->values[name] = value;
            return;
        }
    }
    // The mutex stays locked through the write for a queued material, so the material cannot leave
    // the queue between the check and the write. On the other path it is released before the
    // staged mutex is taken, so the two are not nested.
    m_LinkQueueMutex.Lock();
    if (!ProceduralListHasMaterial(m_LinkQueue, material)) {
        m_LinkQueueMutex.Unlock();
        ProceduralJob* job = new ProceduralJob();
        job->material = material;
        job->values[name] = value;
        Mutex::AutoLock lock(m_StagedMutex);
        m_Staged.push_back(job);
        return;
    }
    material->SetInputValue(name, value);
    m_LinkQueueMutex.Unlock();
}

void ProceduralSystem::SubmitForGeneration(ProceduralMaterial* material) {
    if (material->IsBroken()) return;
    if (material->GetSubstanceHandle() != nullptr) {
        {
            // One submitted job per material is enough: values set from now on are added to it by
            // StageInputChange.
            Mutex::AutoLock lock(m_SubmittedMutex);
            if (FindJob(m_Submitted, material) != nullptr) return;
        }
        // The staged mutex is held while the submitted one is taken, so the job is not lost to a
        // pump clearing the staged list midway. Code that needs both must lock them in this order.
        Mutex::AutoLock staged(m_StagedMutex);
        if (ProceduralJob* job = FindJob(m_Staged, material)) {
            m_Staged.remove(job);
            Mutex::AutoLock submitted(m_SubmittedMutex);
            m_Submitted.push_back(job);
            return;
        }
        // Nothing was staged, so the job carries no values, which the generation step takes as a
        // request to render every output.
        ProceduralJob* job = new ProceduralJob();
        job->material = material;
        Mutex::AutoLock submitted(m_SubmittedMutex);
        m_Submitted.push_back(job);
        return;
    }
    // Without a handle the request becomes a place in the link queue, and the batch pass renders
    // all outputs once linking succeeds. Only behaviours 0 and 5 also record in the flags that the
    // material was queued unlinked.
    const int behavior = material->GetLoadingBehavior();
    if (behavior == 0 || behavior == 5) material->SetFlag(kProceduralQueuedUnlinked, true);
    QueueForLink(material);
}

void ProceduralSystem::QueueForLink(ProceduralMaterial* material) {
    if (material->IsBroken() || material->GetSubstanceHandle() != nullptr) return;
    ProceduralJob* staged = nullptr;
    {
        // The staged job is taken off its list under the lock and emptied afterwards, so the input
        // writes run without the staged mutex. Its values must reach the material because linking
        // and first generation read inputs from there, not from a job.
        Mutex::AutoLock lock(m_StagedMutex);
        staged = FindJob(m_Staged, material);
        if (staged != nullptr) m_Staged.remove(staged);
    }
    if (staged != nullptr) {
        for (auto& entry : staged->values) material->SetInputValue(entry.first, entry.second);
        DestroyJob(staged, true);
    }
    Mutex::AutoLock lock(m_LinkQueueMutex);
    // A second entry would make the batch render the same material twice.
    if (!ProceduralListHasMaterial(m_LinkQueue, material)) m_LinkQueue.push_back(material);
}

void ProceduralSystem::RegisterAnimated(ProceduralMaterial* material) {
    if ((material->GetFlags() & kProceduralAnimated) == 0) return;
    Mutex::AutoLock lock(m_AnimatedMutex);
    // A duplicate would be updated twice in each pump.
    if (!ProceduralListHasMaterial(m_Animated, material)) m_Animated.push_back(material);
}

void ProceduralSystem::RemoveMaterial(ProceduralMaterial* material) {
    // The removed flag set at the end makes repeated calls return at once, for instance when
    // RemoveTexture runs for several textures of one material.
    if (material == nullptr || (material->GetFlags() & kProceduralRemoved) != 0) return;
    if ((material->GetFlags() & kProceduralAnimated) != 0) {
        Mutex::AutoLock lock(m_AnimatedMutex);
        ProceduralEraseMaterial(m_Animated, material);
    }
    {
        // Taking the removal mutex waits for a batch that is being linked and first generated.
        // That batch works from a copy of the queue, so erasing the queue entry alone would not
        // keep the worker off this material.
        Mutex::AutoLock animated(m_AnimatedMutex);
        Mutex::AutoLock removal(m_RemovalMutex);
        Mutex::AutoLock queue(m_LinkQueueMutex);
        ProceduralEraseMaterial(m_LinkQueue, material);
    }
    {
        Mutex::AutoLock lock(m_SubmittedMutex);
        for (auto it = m_Submitted.begin(); it != m_Submitted.end();) {
            if ((*it)->material == material) {
                DestroyJob(*it, true);
                it = m_Submitted.erase(it);
            } else {
                ++it;
            }
        }
    }
    // A staged change of this material must not outlive it either (the next pump would drop it, but
    // linking may read the list before that).
    {
        Mutex::AutoLock lock(m_StagedMutex);
        for (auto it = m_Staged.begin(); it != m_Staged.end();) {
            if ((*it)->material == material) {
                DestroyJob(*it, true);
                it = m_Staged.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The submitted list was purged before this wait, so the worker cannot pick up another job of
    // this material, and the finished list is purged after it because the current job ends up
    // there. The comparison is by linked data, so a current job of another material with the same
    // data is waited for too.
    for (;;) {
        m_CurrentJobMutex.Lock();
        const bool busy =
            m_CurrentJob != nullptr && m_CurrentJob->material->GetLinkedData() == material->GetLinkedData();
        m_CurrentJobMutex.Unlock();
        if (!busy) break;
        Thread::Sleep(0.001);
    }
    {
        // Every finished job of the material goes: the pump would otherwise upload into its freed textures.
        Mutex::AutoLock lock(m_FinishedMutex);
        for (auto it = m_Finished.begin(); it != m_Finished.end();) {
            if ((*it)->material == material) {
                DestroyJob(*it, true);
                it = m_Finished.erase(it);
            } else {
                ++it;
            }
        }
    }
    {
        Mutex::AutoLock lock(m_WorkMutex);
        if (m_MaterialInWork == material) m_MaterialInWork = nullptr;
    }
    material->SetFlag(kProceduralRemoved, true);
}

void ProceduralSystem::RemoveTexture(ProceduralTexture* texture) {
    // The whole material goes, not just the texture: its jobs hold images keyed by texture
    // pointer, and a later upload would use that pointer.
    if (texture->GetMaterial() != nullptr) RemoveMaterial(texture->GetMaterial());
}

// --- The pump -------------------------------------------------------------------------------------------

void UpdateProceduralMaterialQueue(ProceduralSystem* system, bool flush) {
    if (system == nullptr) return;
    if (!system->IsIdle()) {
        int32_t expected = 0;
        // Only the change from 0 to 1 signals, so repeated pumps do not pile up signals before the
        // worker has woken and reset the value.
        if (system->m_WakePending.compare_exchange_strong(expected, 1, std::memory_order_seq_cst))
            system->m_WakeSemaphore.Signal();
    }
    {
        // A staged change lasts only until the next pump. Whatever SubmitForGeneration has not
        // moved on by now is discarded together with its values.
        Mutex::AutoLock lock(system->m_StagedMutex);
        for (ProceduralJob* job : system->m_Staged) ProceduralSystem::DestroyJob(job, true);
        system->m_Staged.clear();
    }
    if (!system->m_Waiting.load() && !flush) {
        Mutex::AutoLock lock(system->m_AnimatedMutex);
        TimeManager* time = GetTimeManagerPtr();
        const float now = time != nullptr ? time->GetCurTime() : 0.0f;
        // The loop runs over a copy, so a change to the registered list during an update cannot
        // invalidate the iteration.
        const std::vector<ProceduralMaterial*> animated = system->m_Animated;
        for (ProceduralMaterial* material : animated) material->UpdateAnimation(now);
    }
    int budget = kProceduralUploadBudget;
    for (bool firstJob = true;; firstJob = false) {
        // The first job does not touch the budget and the next forty bring it from 40 to 0, so one
        // call handles at most 41. With 50 finished jobs, nine stay for the next call.
        if (!firstJob && budget-- <= 0) break;
        ProceduralJob* job = nullptr;
        {
            // The lock covers only the removal from the list, so the worker can add finished jobs
            // while an upload runs.
            Mutex::AutoLock lock(system->m_FinishedMutex);
            if (system->m_Finished.empty()) break;
            job = system->m_Finished.front();
            system->m_Finished.pop_front();
        }
        // The pixels are released with the job right after this loop, so an upload has the buffer
        // only for the duration of the call.
        for (auto& entry : job->images) entry.first->UploadGeneratedImage(entry.second);
        ProceduralSystem::DestroyJob(job, true);
    }
    // A flush drops requests that have not started. A job already being rendered is left to
    // complete and reaches the finished list later.
    if (flush) {
        Mutex::AutoLock lock(system->m_SubmittedMutex);
        for (ProceduralJob* job : system->m_Submitted) ProceduralSystem::DestroyJob(job, true);
        system->m_Submitted.clear();
    }
}

// --- The generation side --------------------------------------------------------------------------------

void ProceduralSystem::GenerateJob(ProceduralJob* job, bool everyTexture) {
    // Sends the pending inputs to the handle, then renders the outputs they affect into buffers
    // owned by the job. The input mutex is held from the handle lookup to the last render, so
    // values and flags cannot change in between. Without a handle the job stays without images,
    // and the pump then has nothing to upload for it.
    ProceduralMaterial* material = job->material;
    ProceduralMaterial::LockInputs();
    GraphKit::Handle* handle = material->GetSubstanceHandle();
    if (handle == nullptr) {
        ProceduralMaterial::UnlockInputs();
        return;
    }
    std::set<uint32_t> altered;
    float sizeLog2[2] = {float(material->GetWidthLog2()), float(material->GetHeightLog2())};
    for (SubstanceInput& input : material->GetInputs()) {
        // Read before the flag test below, so this input overrides the material's own size even
        // when it has not changed since the last generation.
        if (input.name == "$outputsize") {
            sizeLog2[0] = input.value.scalar[0];
            sizeLog2[1] = input.value.scalar[1];
        }
        if ((input.flags & (kSubstanceInputChanged | kSubstanceInputResend)) == 0) continue;
        // A new handle knows none of the values: everything it outputs is generated again.
        if ((input.flags & kSubstanceInputResend) != 0) everyTexture = true;
        // An index of all ones means the input has no place in the handle, so no value is sent;
        // its affected textures are still collected and its flags cleared.
        if (input.internalIndex != uint32_t(-1))
            GraphKit::SetInputValue(handle, input.internalIndex, input.value.scalar);
        altered.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
        input.flags &= ~(kSubstanceInputChanged | kSubstanceInputResend);
    }
    // The range is tested before the conversion because converting an out-of-range float to int is
    // undefined. 9.7 becomes 9, 12 becomes 11 and -1 becomes 0; a NaN fails both comparisons and
    // also gives 0.
    int log2[2];
    for (int i = 0; i < 2; ++i)
        log2[i] = sizeLog2[i] >= 0.0f && sizeLog2[i] <= float(kProceduralMaxSizeLog2)
                      ? int(sizeLog2[i])
                      : (sizeLog2[i] > float(kProceduralMaxSizeLog2) ? kProceduralMaxSizeLog2 : 0);
    // A logarithm of 9 gives 512 pixels, and the limit of 11 gives 2048, which fits the 16-bit
    // sizes stored with the image.
    const int width = 1 << log2[0], height = 1 << log2[1];
    const bool mipmaps = material->GetGenerateMipmaps();
    const int mipCount = mipmaps ? CalculateMipLevelCount(width, height, 1) : 1;
    for (ProceduralTexture* texture : material->GetResolvedTextures()) {
        if (texture == nullptr) continue;
        // The upper half of the 64-bit identifier is matched against the altered set, while the
        // lower half names the output to render. For 0x0000000700000002, 7 is looked up here and 2
        // is passed to RenderOutput.
        if (!everyTexture && altered.count(uint32_t(texture->GetSubstanceTextureUID() >> 32)) == 0) continue;
        const TextureFormat format = texture->GetResolvedFormat();
        // The kit renders raw four-byte pixels only.
        if (format != kTexFormatRGBA32 && format != kTexFormatARGB32) continue;
        const size_t bytes = size_t(CalculateMipMapOffset(width, height, format, mipCount));
        uint8_t* data = static_cast<uint8_t*>(MORVA_MALLOC_ALIGNED(MemoryLabel::Substance, bytes, 16));
        // A failed allocation or render skips this texture only: the job gets no new image for it,
        // and the loop goes on with the others.
        if (data == nullptr) continue;
        if (GraphKit::RenderOutput(handle, uint32_t(texture->GetSubstanceTextureUID()), width, height, mipCount, data,
                                   bytes) != 0) {
            MORVA_FREE(MemoryLabel::Substance, data);
            continue;
        }
        // If the job already holds an image for this texture, its buffer is freed first, since
        // overwriting the entry would lose the only pointer to it.
        auto existing = job->images.find(texture);
        if (existing != job->images.end()) MORVA_FREE(MemoryLabel::Substance, existing->second.data);
        job->images[texture] = ProceduralImage{data, uint16_t(width), uint16_t(height), uint8_t(mipmaps ? 0 : 1)};
    }
    ProceduralMaterial::UnlockInputs();
}

// Handles the link queue first, then submitted jobs until none are left. The result says whether
// anything was done, and the worker repeats the step until it is false.
bool ProceduralSystem::RunGenerationStep() {
    Mutex::AutoLock generation(m_GenerationMutex);
    bool worked = false;
    {
        // Removal waits while the batch is linked and first generated.
        Mutex::AutoLock removal(m_RemovalMutex);
        std::vector<ProceduralMaterial*> batch;
        {
            // Working from a copy lets other threads queue materials during linking. Those that
            // arrive after the copy stay queued for the next step.
            Mutex::AutoLock lock(m_LinkQueueMutex);
            batch = m_LinkQueue;
        }
        if (!batch.empty()) {
            worked = true;
            // Only materials without a handle are packed. One that is already linked stays in the
            // batch and is still generated below.
            std::vector<ProceduralMaterial*> unlinked;
            for (ProceduralMaterial* material : batch)
                if (!material->IsBroken() && material->GetSubstanceHandle() == nullptr) unlinked.push_back(material);
            ProceduralMaterial::LockInputs();
            PackSubstances(unlinked);
            ProceduralMaterial::UnlockInputs();
            for (ProceduralMaterial* material : batch) {
                // A material that linking left without a handle is not rendered, yet it leaves the
                // queue with the rest of the batch, so it is not retried until queued again.
                if (material->IsBroken() || material->GetSubstanceHandle() == nullptr) continue;
                {
                    Mutex::AutoLock work(m_WorkMutex);
                    m_MaterialInWork = material;
                }
                ProceduralJob* job = new ProceduralJob();
                job->material = material;
                GenerateJob(job, true);
                AddFinishedJob(job);
                Mutex::AutoLock work(m_WorkMutex);
                m_MaterialInWork = nullptr;
            }
            // Done only after the finished jobs are listed, so IsEpochIdle cannot find a material
            // in neither place.
            Mutex::AutoLock lock(m_LinkQueueMutex);
            for (ProceduralMaterial* material : batch) ProceduralEraseMaterial(m_LinkQueue, material);
        }
    }
    for (;;) {
        ProceduralJob* job = nullptr;
        {
            // Both mutexes are held while the job changes place, so a removal that purges the
            // submitted list and then looks at the current job cannot slip through between the
            // two.
            Mutex::AutoLock current(m_CurrentJobMutex);
            Mutex::AutoLock submitted(m_SubmittedMutex);
            if (m_Submitted.empty()) break;
            job = m_Submitted.front();
            m_Submitted.pop_front();
            m_CurrentJob = job;
        }
        worked = true;
        // GenerateJob reads inputs from the material, not from the job, so the values have to be
        // handed over first.
        for (auto& entry : job->values) job->material->SetInputValue(entry.first, entry.second);
        // A request without changes (a rebuild after a reload) generates every output again.
        GenerateJob(job, job->values.empty());
        AddFinishedJob(job);
        Mutex::AutoLock current(m_CurrentJobMutex);
        m_CurrentJob = nullptr;
    }
    return worked;
}

void* ProceduralSystem::WorkerEntry(void* self) {
    ProceduralSystem* system = static_cast<ProceduralSystem*>(self);
    while (!system->m_WorkerQuit.load()) {
        system->m_WakeSemaphore.WaitForSignal();
        // Reset before the work starts, so a pump that finds new work during a step can signal
        // again. Resetting it afterwards could swallow that request.
        system->m_WakePending.store(0);
        // The quit flag is read between steps only, so a stop waits until the running step has
        // emptied the submitted list.
        while (!system->m_WorkerQuit.load() && system->RunGenerationStep()) {
        }
    }
    return nullptr;
}

bool ProceduralSystem::StartWorker() {
    if (m_Worker.IsRunning()) return true;
    // Cleared so that a worker can be started again after StopWorker; otherwise the new thread
    // would leave its loop at once.
    m_WorkerQuit.store(false);
    m_Worker.SetName("Procedural generation");
    return m_Worker.Run(&ProceduralSystem::WorkerEntry, this);
}

void ProceduralSystem::StopWorker() {
    if (!m_Worker.IsRunning()) return;
    // The flag is set before the signal. In the other order the worker could wake, still read
    // false and go back to waiting, and the join would not return.
    m_WorkerQuit.store(true);
    m_WakeSemaphore.Signal();
    m_Worker.WaitForExit(false);
}

// --- Player seams ---------------------------------------------------------------------------------------

namespace {

void ProceduralSeamUpdateQueue(bool flush) {
    if (ProceduralSystem* system = GetProceduralSystem()) UpdateProceduralMaterialQueue(system, flush);
}

bool ProceduralSeamBatchBusy() {
    ProceduralSystem* system = GetProceduralSystem();
    // Without a system nothing can be pending, so the answer is not busy.
    return system != nullptr && !system->IsEpochIdle();
}

void ProceduralSeamBeginBatch() {
    if (ProceduralSystem* system = GetProceduralSystem()) system->IncrementLoadEpoch();
}

void ProceduralSeamWaitForBatch(LoadProgressCounter* counter) {
    ProceduralSystem* system = GetProceduralSystem();
    if (system == nullptr) return;
    if (counter == nullptr) {
        system->WaitForEpoch(nullptr);
        return;
    }
    // The counter's total and processed amounts are carried in and written back after the wait, so
    // progress continues from earlier stages of the load. The output value is updated through its
    // pointer while the wait runs.
    ProceduralProgress progress;
    progress.output = counter->output;
    progress.scale = counter->scale;
    progress.total = counter->total;
    progress.done = counter->processed;
    system->WaitForEpoch(&progress);
    counter->total = progress.total;
    counter->processed = progress.done;
}

}  // namespace

// The installed functions look the system up on each call and do nothing without one, so they can
// be installed before it is created and stay in place after it is destroyed.
void InstallProceduralSeams() {
    PlayerSeams& seams = GetPlayerSeams();
    seams.updateProceduralQueue = &ProceduralSeamUpdateQueue;
    seams.proceduralBatchBusy = &ProceduralSeamBatchBusy;
    seams.beginProceduralBatch = &ProceduralSeamBeginBatch;
    seams.waitForProceduralBatch = &ProceduralSeamWaitForBatch;
}
