/*
 * Carries a path request from a seeker to its answer and on to a walker. A seeker stamps the
 * request with the current frame and queues it on the active scene object, which answers it on a
 * later frame against the last successful scan and then invokes the callback. Paths and funnels
 * hold the scanned data weakly, so a rescan makes the older ones expire. A rich path copies a
 * finished answer into one funnel, which hands out corners as the walker moves. Without a
 * successful scan, requests are answered with the error flag.
 */
#include "platform/pathfinding/Pathfinding.h"

#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/pathfinding/NavMeshGraphBuilder.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/rendering/Mesh.h"

namespace Pathfinding {

namespace {
using MorvaEngine::Vector3;
using Vector3List = System::Collections::Generic::List<Vector3>;

// Set by the latest Awake and cleared by OnDestroy of that same object.
managed::StaticRoot<AstarPath> s_active{managed::StaticImage::Game};

Float3 ToFloat3(Vector3 v) { return Float3{v.x, v.y, v.z}; }
Vector3 ToVector3(Float3 v) { return Vector3{v.x, v.y, v.z}; }

void LogError(const std::string& text) { MorvaEngine::Debug::LogError(System::String::New(text.c_str())); }
}  // namespace

// --- NavMeshGraph ---

bool NavMeshGraph::ScanGraph(System::String** error) {
    // The reason is written only if the caller gave a place for it; the fixed false lets a check
    // return the call directly.
    auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = System::String::New(why.c_str());
        return false;
    };
    if (!sourceMesh) return fail("the navigation-mesh graph has no source mesh");
    managed::Array<Vector3>* vertices = sourceMesh->get_vertices();
    managed::Array<int32_t>* triangles = sourceMesh->get_triangles();
    const int32_t vertexCount = vertices ? vertices->Length() : 0;
    // Tested before the points are allocated and placed, so an oversized mesh stops here.
    if (vertexCount > kMaxGraphVertices)
        return fail("the source mesh has " + std::to_string(vertexCount) + " vertices, more than " +
                    std::to_string(kMaxGraphVertices));
    const MorvaEngine::Quaternion turn = MorvaEngine::Quaternion::Euler(rotation);
    std::vector<Float3> points(static_cast<size_t>(vertexCount));
    // Scale comes first, then the turn, then the offset. With scale 2, no rotation and offset (5,
    // 0, 0), the vertex (1, 0, 0) lands at (7, 0, 0).
    for (int32_t i = 0; i < vertexCount; ++i)
        points[static_cast<size_t>(i)] = ToFloat3(offset + turn * (vertices->Get()[i] * scale));
    std::vector<int32_t> indices;
    if (triangles != nullptr) indices.assign(triangles->Get(), triangles->Get() + triangles->Length());
    // Built in a separate object, so a failed Build leaves data_ as it was.
    auto built = std::make_shared<NavMeshGraphData>();
    std::string why;
    if (!built->Build(points, indices, &why)) return fail(why);
    // Dropping the old data here is what expires the weak pointers in earlier paths and funnels,
    // once no running answer still holds it.
    data_ = std::move(built);
    return true;
}

int32_t NavMeshGraph::get_PolygonCount() const { return data_ ? data_->PolygonCount() : 0; }

// --- AstarPath ---

AstarPath* AstarPath::get_active() {
    AstarPath* active = s_active.Get();
    return managed::IsAlive(active) ? active : nullptr;
}

// Callers may index slot 0 afterwards without a check. A missing array, an empty one or one with a
// null first slot is replaced by a new array of one graph.
void AstarPath::EnsureGraphs() {
    if (graphs && graphs->Length() > 0 && graphs->Get()[0] != nullptr) return;
    graphs = managed::Array<NavGraph*>::New(1);
    graphs->Get()[0] = managed::New<NavMeshGraph>();
}

void AstarPath::Awake() {
    EnsureGraphs();
    // StartPath also creates the queue on demand, so one that already holds requests is kept.
    if (!queue_) queue_ = managed::New<System::Collections::Generic::List<Path*>>();
    s_active = this;
}

void AstarPath::OnDestroy() {
    // A later Awake may have made another object active, and that one must stay. Clearing comes
    // before the callbacks, so a seeker asked for a path from inside one no longer finds this
    // object.
    if (s_active.Get() == this) s_active = nullptr;
    // Requests still waiting are answered with the error flag, so no walker waits for ever.
    if (!queue_) return;
    auto* waiting = queue_.Get();
    // Swapped out first, so a callback that queues a request cannot change the list being walked.
    queue_ = managed::New<System::Collections::Generic::List<Path*>>();
    for (int32_t i = 0; i < waiting->Count(); ++i) {
        Path* path = (*waiting)[i];
        path->Fail("the pathfinding object was destroyed");
        if (path->callback) path->callback->Invoke(path);
    }
}

NavMeshGraph* AstarPath::get_navmesh() {
    EnsureGraphs();
    return managed::As<NavMeshGraph*>(graphs->Get()[0]);
}

void AstarPath::Scan() {
    EnsureGraphs();
    for (int32_t i = 0; i < graphs->Length(); ++i) {
        auto* graph = managed::As<NavMeshGraph*>(graphs->Get()[i]);
        if (graph == nullptr) continue;
        System::String* error = nullptr;
        // ScanGraph sets error on its false returns when given a pointer, so it can be read here.
        // The loop goes on to the next graph after a failure.
        if (!graph->ScanGraph(&error)) LogError("Scan of graph " + std::to_string(i) + " failed: " + error->ToUTF8());
    }
}

// The path must not be null and must already carry its requestFrame, which FlushPaths compares
// with the current frame.
void AstarPath::StartPath(Path* path) {
    if (!queue_) queue_ = managed::New<System::Collections::Generic::List<Path*>>();
    queue_->Add(path);
}

void AstarPath::Answer(Path* path) {
    NavMeshGraph* graph = get_navmesh();
    // This copy keeps the data alive through the search and the callback, even if the callback
    // rescans.
    const std::shared_ptr<NavMeshGraphData> data = graph ? graph->Data() : nullptr;
    if (!data) {
        path->Fail("the graph has not been scanned");
    } else {
        GraphPath answer;
        std::string why;
        if (!data->FindPath(ToFloat3(path->originalStartPoint), ToFloat3(path->originalEndPoint), &answer, &why)) {
            path->Fail(why.c_str());
        } else {
            // The snapped ends replace the requested ones; the original points stay as asked.
            path->startPoint = ToVector3(answer.start);
            path->endPoint = ToVector3(answer.end);
            path->vectorPath = managed::New<Vector3List>();
            for (const Float3& corner : answer.corners) path->vectorPath->Add(ToVector3(corner));
            // The corridor's polygons belong to this one build of the graph, so both are stored
            // together.
            path->corridor = std::move(answer.corridor);
            path->graph = data;
            path->done_ = true;
        }
    }
    // Reached on success and failure alike, after done_ is set.
    if (path->callback) path->callback->Invoke(path);
}

void AstarPath::FlushPaths() {
    if (!queue_) return;
    const int32_t frame = MorvaEngine::Time::get_frameCount();
    // Answers may start new requests: those wait for the next frame.
    auto* waiting = queue_.Get();
    queue_ = managed::New<System::Collections::Generic::List<Path*>>();
    for (int32_t i = 0; i < waiting->Count(); ++i) {
        Path* path = (*waiting)[i];
        // A request made on frame 7 goes back into the queue when flushed on frame 7 and is
        // answered on frame 8, where 7 >= 8 is false.
        if (path->requestFrame >= frame) {
            queue_->Add(path);
            continue;
        }
        // One walker's failing callback must not keep the others waiting.
        if (System::Exception* ex = managed::CatchManaged([&] { Answer(path); }))
            MorvaEngine::Debug::LogException(ex, this);
    }
}

void AstarPath::Update() { FlushPaths(); }

// --- Path ---

void Path::Fail(const char* why) {
    error = true;
    errorLog = System::String::New(why);
    // Gives callbacks an empty list instead of null on a failed path.
    if (!vectorPath) vectorPath = managed::New<Vector3List>();
    done_ = true;
}

void Path::Claim(System::Object* owner) {
    if (owner == nullptr) managed::ThrowArgumentNull("owner");
    if (!claimers_) claimers_ = managed::New<System::Collections::Generic::List<System::Object*>>();
    // One entry per owner means a single Release undoes the claim, however often Claim was called.
    if (claimers_->Contains(owner)) {
        LogError("The path is already claimed by this owner");
        return;
    }
    claimers_->Add(owner);
}

void Path::Release(System::Object* owner) {
    if (!claimers_ || !claimers_->Remove(owner)) LogError("The path was released by an owner that had not claimed it");
}

// --- Seeker ---

Path* Seeker::StartPath(Vector3 start, Vector3 end, OnPathDelegate* callback) {
    auto* path = managed::New<Path>();
    // Until an answer snaps them, and after a failure, startPoint and endPoint equal the requested
    // points.
    path->originalStartPoint = path->startPoint = start;
    path->originalEndPoint = path->endPoint = end;
    path->callback = callback;
    path->seeker = this;
    path->requestFrame = MorvaEngine::Time::get_frameCount();
    // Replaces only the seeker's own reference; an earlier request stays queued and still gets its
    // answer.
    current_ = path;
    AstarPath* active = AstarPath::get_active();
    if (active == nullptr) {
        path->Fail("no pathfinding object in the scene");
        LogError("A path was requested with no pathfinding object in the scene");
        // Runs before StartPath returns, so the caller does not have the returned path yet.
        if (callback != nullptr) callback->Invoke(path);
        return path;
    }
    active->StartPath(path);
    return path;
}

// --- Rich path ---

void RichPath::Initialize(Seeker* owner, Path* path, bool, bool) {
    if (path == nullptr) managed::ThrowArgumentNull("path");
    seeker = owner;
    parts_ = managed::New<System::Collections::Generic::List<RichPathPart*>>();
    currentPart_ = 0;
    // A failed path leaves the part list empty, so PartsLeft is false from the start. A path still
    // waiting passes this test, but its funnel has no graph and asks for a repath.
    if (path->error) return;
    auto* funnel = managed::New<RichFunnel>();
    funnel->exactStart = path->startPoint;
    funnel->exactEnd = path->endPoint;
    funnel->corridor = path->corridor;
    funnel->graph = path->graph;
    parts_->Add(funnel);
}

RichPathPart* RichPath::GetCurrentPart() {
    if (!parts_ || currentPart_ >= parts_->Count()) return nullptr;
    return (*parts_)[currentPart_];
}

void RichPath::NextPart() {
    // Stops at the part count, so extra calls change nothing.
    if (parts_ && currentPart_ < parts_->Count()) ++currentPart_;
}

bool RichPath::PartsLeft() const { return parts_ && currentPart_ < parts_->Count(); }

Vector3 RichFunnel::Update(Vector3 position, Vector3List* buffer, int32_t numCorners, bool& lastCorner,
                           bool& requiresRepath) {
    if (buffer == nullptr) managed::ThrowArgumentNull("buffer");
    lastCorner = false;
    requiresRepath = false;
    // Null after a rescan; otherwise it holds the graph for the length of this call.
    const std::shared_ptr<NavMeshGraphData> data = graph.lock();
    std::vector<Float3> corners;
    Float3 onMesh;
    if (!data || numCorners <= 0 ||
        !data->CornersFrom(ToFloat3(position), corridor, &corridorIndex, ToFloat3(exactEnd), &corners, &onMesh)) {
        // Off the corridor or on a replaced graph: head for the end and ask for a new path.
        requiresRepath = true;
        lastCorner = true;
        buffer->Add(exactEnd);
        return position;
    }
    const size_t n = std::min(corners.size(), static_cast<size_t>(numCorners));
    // Corners are appended, so the caller clears the buffer between calls.
    for (size_t i = 0; i < n; ++i) buffer->Add(ToVector3(corners[i]));
    // With three corners left and numCorners 2, n is 2 and this is false; with one left, n is 1
    // and it is true.
    lastCorner = n == corners.size();
    // The walker keeps its own height; the corridor only places it across the ground.
    return Vector3{onMesh.x, position.y, onMesh.z};
}

// --- Registration ---

MORVA_BIND(OnPathDelegate) {}
MORVA_BIND(NavGraph) {}
MORVA_BIND(NavMeshGraph) {
    MORVA_FIELD(sourceMesh);
    MORVA_FIELD(offset);
    MORVA_FIELD(rotation);
    MORVA_FIELD(scale);
    MORVA_GETTER(PolygonCount);
}
MORVA_BIND(AstarPath) {
    MORVA_GETTER(active);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(Update);
    MORVA_METHOD(Scan);
    MORVA_METHOD(FlushPaths);
    MORVA_GETTER(navmesh);
    MORVA_FIELD(graphs);
}
MORVA_BIND(Path) {
    MORVA_METHOD(Claim).Params("o");
    MORVA_METHOD(Release).Params("o");
    MORVA_METHOD(IsDone);
    MORVA_FIELD(error);
    MORVA_FIELD(errorLog);
    MORVA_FIELD(originalStartPoint);
    MORVA_FIELD(originalEndPoint);
    MORVA_FIELD(startPoint);
    MORVA_FIELD(endPoint);
    MORVA_FIELD(vectorPath);
    MORVA_FIELD(callback);
}
MORVA_BIND(Seeker) {
    MORVA_METHOD(StartPath).Params("start, end, callback");
    MORVA_METHOD(GetCurrentPath);
}
MORVA_BIND(RichPathPart) {}
MORVA_BIND(RichFunnel) { MORVA_GETTER(exactEnd); }
MORVA_BIND(RichPath) {
    // Publishes names for the two flags that the definition leaves unnamed.
    MORVA_METHOD(Initialize).Params("seeker, path, mergePartEndpoints, simplificationMode");
    MORVA_METHOD(GetCurrentPart);
    MORVA_METHOD(NextPart);
    MORVA_METHOD(PartsLeft);
    MORVA_GETTER(CompletedAllParts);
}

void PathfindingClasses::Register(managed::Image* image) {
    using List = managed::ClassList<OnPathDelegate, NavGraph, NavMeshGraph, AstarPath, Path, Seeker, RichPathPart,
                                    RichFunnel, RichPath>;
    // Adding a class to the list without raising kClassCount stops the build here.
    static_assert(List::kCount == kClassCount);
    List::Register(image);
}

}  // namespace Pathfinding
