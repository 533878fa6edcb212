/*
 * Links the users of a mesh into lists and keeps the collision meshes made from it. The lists are
 * circular and doubly linked around a head node, with the links stored in the users' own nodes;
 * ListenerList::Notify walks such a list to pass on a change. Collision data can be cooked into
 * streams first, which AwakeAfterLoad turns into physics meshes. What is still missing is created
 * on first request and then shared until Release.
 */
#include "Runtime/Meshes/MeshUsers.h"

#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Player/PlayerModules.h"

// --- Lists -----------------------------------------------------------------------------------------

void ObjectListNode::InsertAtTail(ObjectListNode& head) {
    // The head cannot join its own list. In an empty list head.m_Prev is the head itself, so the
    // same steps cover that case.
    if (&head == this) return;
    Unlink();
    m_Prev = head.m_Prev;
    m_Next = &head;
    head.m_Prev->m_Next = this;
    head.m_Prev = this;
}

void ObjectListNode::InsertAfter(ObjectListNode& node) {
    // Leaves its current list first, so this also moves a node. The target must already be linked,
    // as its m_Next is followed.
    Unlink();
    m_Prev = &node;
    m_Next = node.m_Next;
    node.m_Next->m_Prev = this;
    node.m_Next = this;
}

void ObjectListNode::Unlink() {
    // A null m_Next marks a node in no list, which makes unlinking twice harmless.
    if (m_Next == nullptr) return;
    m_Prev->m_Next = m_Next;
    m_Next->m_Prev = m_Prev;
    m_Prev = m_Next = nullptr;
}

size_t IntrusiveObjectList::Count() const {
    size_t n = 0;
    for (const ObjectListNode* node = m_Head.m_Next; node != &m_Head; node = node->m_Next)
        if (node->m_Object != nullptr) ++n;
    return n;
}

void IntrusiveObjectList::UnlinkAll() {
    ObjectListNode* node = m_Head.m_Next;
    while (node != &m_Head) {
        // The next node is read before the links are cleared. Nulling them lets a later Unlink
        // return early.
        ObjectListNode* next = node->m_Next;
        node->m_Prev = node->m_Next = nullptr;
        node = next;
    }
    m_Head.m_Prev = m_Head.m_Next = &m_Head;
}

void ListenerList::Notify(IntrusiveObjectList& list, int kind) {
    if (kind != kListenerNotifyDestroyed && kind != kListenerNotifyBoundsChanged) return;
    list.ForEach([kind](void* object) {
        MeshListener* listener = static_cast<MeshListener*>(object);
        if (kind == kListenerNotifyDestroyed)
            listener->OnListenedObjectDestroyed();
        else
            listener->OnListenedBoundsChanged();
    });
}

// --- Shared collision meshes -----------------------------------------------------------------------

namespace {
const float kIdentityMatrixForCooking[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

void* SharedPhysicsMeshCache::GetTriangleMesh(Morva::Mesh& mesh) {
    // A failed creation leaves the pointer null, so the next call tries again.
    if (m_TriangleMesh == nullptr) {
        IPhysics* physics = GetIPhysics();
        if (physics != nullptr)
            m_TriangleMesh = physics->CreateNxMeshFromMesh(&mesh, false, kIdentityMatrixForCooking, 0);
    }
    return m_TriangleMesh;
}

void* SharedPhysicsMeshCache::GetConvexMesh(Morva::Mesh& mesh) {
    if (m_ConvexMesh == nullptr) {
        IPhysics* physics = GetIPhysics();
        if (physics != nullptr) m_ConvexMesh = physics->CreateNxMeshFromMesh(&mesh, true, kIdentityMatrixForCooking, 0);
    }
    return m_ConvexMesh;
}

void SharedPhysicsMeshCache::Release() {
    IPhysics* physics = GetIPhysics();
    if (physics != nullptr) {
        if (m_TriangleMesh != nullptr) physics->ReleaseNxTriangleMesh(m_TriangleMesh);
        if (m_ConvexMesh != nullptr) physics->ReleaseNxConvexMesh(m_ConvexMesh);
        if (m_TriangleStream != nullptr) physics->DeleteNxStream(m_TriangleStream);
        if (m_ConvexStream != nullptr) physics->DeleteNxStream(m_ConvexStream);
    }
    m_TriangleMesh = m_ConvexMesh = m_TriangleStream = m_ConvexStream = nullptr;
}

void SharedPhysicsMeshCache::MarkStale() {
    // Only sets a flag; the existing meshes are kept.
    if (m_TriangleMesh != nullptr || m_ConvexMesh != nullptr) m_Stale = true;
}

void SharedPhysicsMeshCache::CookOnLoadingThread(Morva::Mesh& mesh) {
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr) return;
    // A stream that already exists is not cooked again.
    if ((mesh.GetMeshUsageFlags() & kMeshUsageCookTriangles) != 0 && m_TriangleStream == nullptr)
        m_TriangleStream = physics->CookMeshToNewStream(&mesh, false);
    if ((mesh.GetMeshUsageFlags() & kMeshUsageCookConvex) != 0 && m_ConvexStream == nullptr)
        m_ConvexStream = physics->CookMeshToNewStream(&mesh, true);
}

void SharedPhysicsMeshCache::AwakeAfterLoad(int awakeMode) {
    const bool anySet = m_TriangleMesh != nullptr || m_ConvexMesh != nullptr || m_TriangleStream != nullptr ||
                        m_ConvexStream != nullptr;
    if (anySet && (awakeMode & 1) == 0) m_Stale = true;
    if ((awakeMode & 2) == 0) return;
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr) return;
    if (m_TriangleStream != nullptr) {
        void* created = physics->CreateNxMeshFromNxStream(false, m_TriangleStream);
        // The stream is used up whether or not creation worked. The old mesh is released only once
        // its replacement exists, so a failure keeps the old one.
        physics->DeleteNxStream(m_TriangleStream);
        m_TriangleStream = nullptr;
        if (created != nullptr) {
            if (m_TriangleMesh != nullptr) physics->ReleaseNxTriangleMesh(m_TriangleMesh);
            m_TriangleMesh = created;
        }
    }
    if (m_ConvexStream != nullptr) {
        void* created = physics->CreateNxMeshFromNxStream(true, m_ConvexStream);
        physics->DeleteNxStream(m_ConvexStream);
        m_ConvexStream = nullptr;
        if (created != nullptr) {
            if (m_ConvexMesh != nullptr) physics->ReleaseNxConvexMesh(m_ConvexMesh);
            m_ConvexMesh = created;
        }
    }
}
