#pragma once
// Who learns when a mesh changes or goes: user components (told through native messages) and
// listeners without a game object (told through two virtual operations), both on intrusive lists
// whose nodes live in the registering objects; and the collision meshes that colliders of the same
// unscaled mesh share through the physics module.

#include <cstddef>
#include <cstdint>

namespace Morva {
class Mesh;
}
namespace Morva {
class Object;
}

// A list node; a list head is a node without object, linked to itself when the list is empty.
class ObjectListNode {
  public:
    explicit ObjectListNode(void* object = nullptr) : m_Object(object) {}
    ~ObjectListNode() { Unlink(); }
    ObjectListNode(const ObjectListNode&) = delete;
    ObjectListNode& operator=(const ObjectListNode&) = delete;

    // Unlinks from any list first, then appends at the tail of the list whose head is given; nothing
    // when this node is that head.
    void InsertAtTail(ObjectListNode& head);
    void InsertAfter(ObjectListNode& node);
    // Unlinks and clears both links; harmless when not linked.
    void Unlink();
    bool IsInList() const { return m_Next != nullptr; }

    void* GetObject() const { return m_Object; }
    void SetObject(void* object) { m_Object = object; }
    ObjectListNode* GetNext() const { return m_Next; }
    ObjectListNode* GetPrev() const { return m_Prev; }

  private:
    friend class IntrusiveObjectList;
    ObjectListNode* m_Prev = nullptr;
    ObjectListNode* m_Next = nullptr;
    void* m_Object;
};

class IntrusiveObjectList {
  public:
    IntrusiveObjectList() { m_Head.m_Prev = m_Head.m_Next = &m_Head; }
    ~IntrusiveObjectList() { UnlinkAll(); }
    IntrusiveObjectList(const IntrusiveObjectList&) = delete;
    IntrusiveObjectList& operator=(const IntrusiveObjectList&) = delete;

    void PushBack(ObjectListNode& node) { node.InsertAtTail(m_Head); }
    bool IsEmpty() const { return m_Head.m_Next == &m_Head; }
    size_t Count() const;
    // Unlinks every node (links cleared) and leaves the list empty.
    void UnlinkAll();
    ObjectListNode& GetHead() { return m_Head; }

    // Calls visit(object) for every node from first to last. The walk keeps its place with a cursor
    // node of its own, so a visited object may unlink itself or any other node (the cursor is never
    // visited, and nested walks skip each other's cursors).
    template <class Visit>
    void ForEach(Visit&& visit) {
        ObjectListNode cursor(nullptr);
        ObjectListNode* node = m_Head.m_Next;
        while (node != &m_Head) {
            cursor.InsertAfter(*node);
            if (node->m_Object != nullptr) visit(node->m_Object);
            node = cursor.m_Next;
            cursor.Unlink();
        }
    }

  private:
    ObjectListNode m_Head;
};

// What a listener is told.
enum ListenerNotification { kListenerNotifyDestroyed = 0, kListenerNotifyBoundsChanged = 1 };

// An object that listens to a mesh (or a sprite) without being a component.
class MeshListener {
  public:
    MeshListener() : m_ListenerNode(this) {}
    virtual ~MeshListener() = default;
    // The listened object is going away.
    virtual void OnListenedObjectDestroyed() = 0;
    // The listened object's bounds changed.
    virtual void OnListenedBoundsChanged() = 0;
    ObjectListNode& GetListenerNode() { return m_ListenerNode; }

  private:
    ObjectListNode m_ListenerNode;
};

namespace ListenerList {
// Kind 0 calls every listener's destruction operation, kind 1 its bounds-change operation; other
// kinds do nothing.
void Notify(IntrusiveObjectList& list, int kind);
}  // namespace ListenerList

// The collision meshes of one mesh. Cooked data streams (made on the loading thread) and collision
// meshes are kept in separate fields, so a stream is never released as a mesh or the other way round.
class SharedPhysicsMeshCache {
  public:
    SharedPhysicsMeshCache() = default;
    ~SharedPhysicsMeshCache() { Release(); }
    SharedPhysicsMeshCache(const SharedPhysicsMeshCache&) = delete;
    SharedPhysicsMeshCache& operator=(const SharedPhysicsMeshCache&) = delete;

    // The stored collision mesh, made on first request through the physics module with an identity
    // transform (null without the module or when it fails).
    void* GetTriangleMesh(Morva::Mesh& mesh);
    void* GetConvexMesh(Morva::Mesh& mesh);
    // Releases meshes and streams.
    void Release();
    // After the geometry changed: colliders must cook their own (when a shared mesh exists).
    void MarkStale();
    bool IsStale() const { return m_Stale; }
    // Loading thread: cooks the streams the mesh's usage flags ask for.
    void CookOnLoadingThread(Morva::Mesh& mesh);
    // Main thread: marks stale unless the awake mode has bit value 1; with bit value 2, turns the
    // cooked streams into collision meshes.
    void AwakeAfterLoad(int awakeMode);

    void* GetStoredTriangleMesh() const { return m_TriangleMesh; }
    void* GetStoredConvexMesh() const { return m_ConvexMesh; }
    void* GetTriangleStream() const { return m_TriangleStream; }
    void* GetConvexStream() const { return m_ConvexStream; }

  private:
    void* m_ConvexMesh = nullptr;
    void* m_TriangleMesh = nullptr;
    void* m_ConvexStream = nullptr;
    void* m_TriangleStream = nullptr;
    bool m_Stale = false;
};

// Mesh usage flags (m_MeshUsageFlags): cook a collision mesh while loading.
enum MeshUsageFlags { kMeshUsageCookConvex = 2, kMeshUsageCookTriangles = 4 };
