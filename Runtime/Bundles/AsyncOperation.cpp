#include "Runtime/Bundles/AsyncOperation.h"

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/AssetBundleCreation.h"
#include "Runtime/Bundles/BundleCache.h"
#include "Runtime/Bundles/WebStream.h"
#include "Runtime/Bundles/WebStreamHeader.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/PersistentManager.h"

namespace {

std::atomic<PreloadQueueFunction> gPreloadQueue{nullptr};
std::atomic<LoadingThreadPriorityFunction> gLoadingThreadPriority{nullptr};

}  // namespace

// ---- AsyncOperation ----------------------------------------------------------------------

Morva::AsyncOperation::~AsyncOperation() = default;

void Morva::AsyncOperation::Retain() { m_ReferenceCount.fetch_add(1, std::memory_order_acq_rel); }

void Morva::AsyncOperation::Release() {
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void Morva::AsyncOperation::SetCoroutineCallback(Continuation continuation, Morva::Object* behaviour, void* userData,
                                                 Cleanup cleanup) {
    m_Continuation = continuation;
    m_BehaviourInstanceID = behaviour != nullptr ? behaviour->GetInstanceID() : 0;
    m_UserData = userData;
    m_Cleanup = cleanup;
}

void Morva::AsyncOperation::InvokeCoroutine() {
    if (m_Continuation == nullptr) return;
    Continuation continuation = m_Continuation;
    m_Continuation = nullptr;
    if (Morva::Object* behaviour = ResolveObjectReference(m_BehaviourInstanceID)) continuation(behaviour, m_UserData);
    if (m_Cleanup != nullptr) m_Cleanup(m_UserData);
}

void Morva::AsyncOperation::CleanCoroutine() {
    if (m_Continuation == nullptr) return;
    m_Continuation = nullptr;
    if (m_Cleanup != nullptr) m_Cleanup(m_UserData);
}

void SetPreloadQueueFunction(PreloadQueueFunction queue) { gPreloadQueue.store(queue); }

void SetLoadingThreadPriorityFunction(LoadingThreadPriorityFunction priority) {
    gLoadingThreadPriority.store(priority);
}

int GetLoadingThreadPriority() {
    LoadingThreadPriorityFunction priority = gLoadingThreadPriority.load();
    return priority != nullptr ? priority() : Thread::kNormalPriority;
}

bool QueuePreloadOperation(PreloadManagerOperation* operation) {
    PreloadQueueFunction queue = gPreloadQueue.load();
    if (queue == nullptr) {
        ErrorString("No preload queue is running: the operation cannot be performed.");
        return false;
    }
    operation->Retain();
    queue(operation);
    return true;
}

// ---- AssetBundleCreateRequest ------------------------------------------------------------

Morva::AssetBundleCreateRequest::AssetBundleCreateRequest(const uint8_t* data, size_t length) {
    WebStreamHeader header;
    const int parsed = ParseWebStreamHeader(header, data, data + length);
    if (parsed != kWebStreamHeaderParsed) {
        ErrorString(parsed == kWebStreamHeaderInvalid ? "Error parsing asset bundle" : "Asset bundle is incomplete");
        SetProgress(1.0f);
        MarkDone();
        return;
    }
    m_Stream = new WebStream(nullptr, 0, 0);
    m_Stream->SetWorkerPriority(GetLoadingThreadPriority());
    m_Stream->Retain();
    m_Stream->FeedData(data, length, true);
    if (!QueuePreloadOperation(this)) {
        SetProgress(1.0f);
        MarkDone();
    }
}

Morva::AssetBundleCreateRequest::~AssetBundleCreateRequest() {
    if (m_Stream != nullptr) m_Stream->Release();
}

float Morva::AssetBundleCreateRequest::GetProgress() {
    if (m_Stream == nullptr) return 1.0f;
    m_Stream->UpdateLoadedLevels();
    SetProgress(m_Stream->GetProgress());
    return PreloadManagerOperation::GetProgress();
}

void Morva::AssetBundleCreateRequest::Perform() {
    if (m_Stream != nullptr) m_Stream->WaitForCompletion();
}

void Morva::AssetBundleCreateRequest::IntegrateMainThread() {
    Morva::AssetBundle* bundle = CreateAssetBundleFromWebStream(m_Stream, "<unknown>", m_CheckCompatibility);
    m_BundleInstanceID = bundle != nullptr ? bundle->GetInstanceID() : 0;
    MarkDone();
}

Morva::AssetBundle* Morva::AssetBundleCreateRequest::GetAssetBundle() const {
    return m_BundleInstanceID == 0
               ? nullptr
               : dynamic_object_cast<Morva::AssetBundle>(FindObjectFromInstanceID(m_BundleInstanceID));
}

// ---- AsyncCachedMorvaWebStream -----------------------------------------------------------

AsyncCachedMorvaWebStream::AsyncCachedMorvaWebStream(const std::string& url, int version, uint32_t crc)
    : m_Url(url), m_Version(version), m_Crc(crc) {}

AsyncCachedMorvaWebStream::~AsyncCachedMorvaWebStream() {
    // A bundle made on the loading thread and never integrated has no instance ID to release.
    if (m_Bundle != nullptr && m_BundleNeedsInstanceID) DeleteObjectInternal(m_Bundle);
}

void AsyncCachedMorvaWebStream::Perform() {
    std::vector<std::string> names;
    if (!LoadCachedBundleFiles(m_Url, m_Version, m_Crc, &names, &m_Error, &m_NameClash) || names.empty()) {
        SetProgress(1.0f);
        return;
    }
    if (PersistentManager* manager = GetPersistentManager()) {
        const int32_t localID = manager->ClassIDForPathAndPathID(names[0], 1) == kPreloadDataClassID ? 2 : 1;
        if (manager->ClassIDForPathAndPathID(names[0], localID) == Morva::AssetBundle::kClassID)
            m_Bundle = dynamic_object_cast<Morva::AssetBundle>(
                ResolveInstanceReferenceThreaded(manager->InstanceIDForPathAndPathID(names[0], localID)));
    }
    if (m_Bundle == nullptr) {
        RTTI* record = FindClassRecord(Morva::AssetBundle::kClassID);
        if (record != nullptr && record->factory != nullptr)
            m_Bundle = static_cast<Morva::AssetBundle*>(
                record->factory(MemoryLabel::BaseObject, kCreateObjectFromNonMainThread));
        if (m_Bundle != nullptr) {
            m_Bundle->Reset();
            m_Bundle->AwakeAfterLoadThreaded();
            m_BundleNeedsInstanceID = true;
        }
    }
    if (m_Bundle != nullptr) {
        CachedBundleFiles* files = new CachedBundleFiles();
        files->version = m_Version;
        files->names = names;
        m_Bundle->SetCachedFiles(files);
    }
    SetProgress(1.0f);
}

void AsyncCachedMorvaWebStream::IntegrateMainThread() {
    if (PersistentManager* manager = GetPersistentManager()) manager->IntegrateAllThreadedObjects();
    if (m_Bundle != nullptr) {
        if (m_BundleNeedsInstanceID) {
            m_Bundle->AssignNewInstanceID();
            m_Bundle->AwakeAfterLoad(2);
            m_BundleNeedsInstanceID = false;
        }
        m_BundleInstanceID = m_Bundle->GetInstanceID();
        m_Bundle = nullptr;
    }
    MarkDone();
}

Morva::AssetBundle* AsyncCachedMorvaWebStream::GetAssetBundle() const {
    return m_BundleInstanceID == 0
               ? nullptr
               : dynamic_object_cast<Morva::AssetBundle>(FindObjectFromInstanceID(m_BundleInstanceID));
}
