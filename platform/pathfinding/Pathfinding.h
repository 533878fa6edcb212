#pragma once
// The pathfinding kit's calls (platform/pathfinding/README.md): the scene object holding the graphs and
// answering path requests on the main thread, the navigation-mesh graph scanned from a mesh, the
// seeker component that starts requests, the path they answer with, and the rich path whose funnel part
// hands a walker the next corners from where it stands.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/pathfinding/PathfindingClasses.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Mesh;
}
namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Pathfinding {

class NavMeshGraphData;
class Path;
class Seeker;

// Called with the answered path.
class OnPathDelegate : public managed::DelegateOf<void(Path*)> {
    MORVA_CLASS("Pathfinding", OnPathDelegate, System::MulticastDelegate)
};

// A graph of the scene object. Only the navigation-mesh graph exists.
class NavGraph : public System::Object {
    MORVA_CLASS("Pathfinding", NavGraph, System::Object)
  public:
    virtual ~NavGraph() = default;
};

// A graph built from a triangle mesh: the mesh's vertices placed by offset, rotation (Euler degrees) and
// scale, each triangle a polygon.
class NavMeshGraph : public NavGraph {
    MORVA_CLASS("Pathfinding", NavMeshGraph, NavGraph)
  public:
    managed::Ref<MorvaEngine::Mesh> sourceMesh;
    MorvaEngine::Vector3 offset{};
    MorvaEngine::Vector3 rotation{};
    float scale = 1.0f;

    // Rebuilds the graph from the source mesh. False with the reason when the mesh does not make a
    // graph; the previous graph then stays.
    bool ScanGraph(System::String** error);
    int32_t get_PolygonCount() const;
    // The built graph (shared with the paths and funnels made on it); null before a scan.
    const std::shared_ptr<NavMeshGraphData>& Data() const { return data_; }

  private:
    std::shared_ptr<NavMeshGraphData> data_;
};

// The scene object: graph 0 is the navigation-mesh graph; requests are answered in its Update on the
// frame after they were made.
class AstarPath : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Pathfinding", AstarPath, MorvaEngine::MonoBehaviour)
  public:
    static AstarPath* get_active();

    void Awake();
    void OnDestroy();
    void Update();
    // Rebuilds every graph; a graph that fails logs its reason and keeps what it had.
    void Scan();
    // Queues a request (the seeker's way in).
    void StartPath(Path* path);
    // Answers every request made before this frame at once (tests and loading screens).
    void FlushPaths();
    NavMeshGraph* get_navmesh();

    managed::Ptr<managed::Array<NavGraph*>> graphs;

  private:
    void EnsureGraphs();
    void Answer(Path* path);
    managed::Ptr<System::Collections::Generic::List<Path*>> queue_;
};

// One request and its answer.
class Path : public System::Object {
    MORVA_CLASS("Pathfinding", Path, System::Object)
  public:
    using Vector3List = System::Collections::Generic::List<MorvaEngine::Vector3>;

    // A claimed path is kept for its claimers; claiming twice or releasing what was not claimed logs an
    // error and changes nothing.
    void Claim(System::Object* owner);
    void Release(System::Object* owner);
    bool IsDone() const { return done_; }
    bool get_error() const { return error; }

    bool error = false;
    System::String* errorLog = nullptr;
    MorvaEngine::Vector3 originalStartPoint{}, originalEndPoint{};
    MorvaEngine::Vector3 startPoint{}, endPoint{};  // snapped onto the mesh
    managed::Ptr<Vector3List> vectorPath;           // the straight path's corners, the start first
    managed::Ptr<OnPathDelegate> callback;
    managed::Ref<Seeker> seeker;

    // Native answer: the polygons passed and the graph they belong to.
    std::vector<uint32_t> corridor;
    std::weak_ptr<NavMeshGraphData> graph;
    int32_t requestFrame = 0;

  private:
    void Fail(const char* why);
    friend class AstarPath;
    friend class Seeker;
    managed::Ptr<System::Collections::Generic::List<System::Object*>> claimers_;
    bool done_ = false;
};

// The component that starts requests for its game object.
class Seeker : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Pathfinding", Seeker, MorvaEngine::MonoBehaviour)
  public:
    // A request from start to end; the callback hears its answer on a later frame (at once, with the
    // error flag, when the scene has no scene object).
    Path* StartPath(MorvaEngine::Vector3 start, MorvaEngine::Vector3 end, OnPathDelegate* callback);
    Path* GetCurrentPath() { return current_.Get(); }

  private:
    managed::Ptr<Path> current_;
};

// A part of a rich path.
class RichPathPart : public System::Object {
    MORVA_CLASS("Pathfinding", RichPathPart, System::Object)
  public:
    virtual ~RichPathPart() = default;
};

// A stretch of the path over the mesh: the walker's next corners from where it stands.
class RichFunnel : public RichPathPart {
    MORVA_CLASS("Pathfinding", RichFunnel, RichPathPart)
  public:
    using Vector3List = System::Collections::Generic::List<MorvaEngine::Vector3>;

    // Adds up to numCorners corners ahead of the position to buffer and returns the position put onto the
    // corridor. lastCorner: the buffer ends with the part's end. requiresRepath: the position has left the
    // corridor or the graph was rescanned; the buffer then holds the part's end alone.
    MorvaEngine::Vector3 Update(MorvaEngine::Vector3 position, Vector3List* buffer, int32_t numCorners,
                                bool& lastCorner, bool& requiresRepath);
    MorvaEngine::Vector3 get_exactEnd() const { return exactEnd; }

    MorvaEngine::Vector3 exactStart{}, exactEnd{};
    std::vector<uint32_t> corridor;
    size_t corridorIndex = 0;
    std::weak_ptr<NavMeshGraphData> graph;
};

// The path a walker follows, cut into parts (one funnel part on a navigation mesh).
class RichPath : public System::Object {
    MORVA_CLASS("Pathfinding", RichPath, System::Object)
  public:
    // mergePartEndpoints and simplificationMode are the kit's options; with one kind of part and no
    // simplification they change nothing.
    void Initialize(Seeker* seeker, Path* path, bool mergePartEndpoints, bool simplificationMode);
    // Null once every part is done (or before Initialize).
    RichPathPart* GetCurrentPart();
    void NextPart();
    bool PartsLeft() const;
    bool get_CompletedAllParts() const { return !PartsLeft(); }

    managed::Ref<Seeker> seeker;

  private:
    managed::Ptr<System::Collections::Generic::List<RichPathPart*>> parts_;
    int32_t currentPart_ = 0;
};

}  // namespace Pathfinding
