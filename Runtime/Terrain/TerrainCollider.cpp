/*
 * Builds a terrain's physics from its terrain data: one height-field shape and, on request, a
 * static capsule actor for each suitable tree. Create does the building and starts with Cleanup,
 * so it serves for first creation and for rebuilding alike. Once the shape exists, the collider's
 * node is linked into the height map's collider list, and the node's callbacks lead back to Create
 * and Cleanup. The shapes are also dropped when a message announces the data's destruction.
 */
#include "Runtime/Terrain/TerrainCollider.h"

#include <cmath>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ITerrainManager.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Terrain/TerrainData.h"
#include "platform/physics/PhysicsKit.h"

using Morva::GameObject;
using Morva::TerrainCollider;

namespace {
// The kit's default shape flags.
constexpr uint32_t kTerrainColliderShapeFlags = 0x120008;
// Floor for capsule radius and height, so that a tree scaled to zero still gives the kit positive
// dimensions.
constexpr float kTerrainColliderMinimumSize = 0.00001f;

// The cast holds because InitializeClass registers this handler under TerrainCollider's own class
// ID.
void TerrainColliderTerrainChanged(Morva::Object* receiver, int, MessageData& data) {
    // Only the asset's announced destruction matters: the shapes go before its height field does.
    if (data.data.intValue == kTerrainWillBeDestroyed) static_cast<TerrainCollider*>(receiver)->Cleanup();
}

// Stay is tested first, so an object that supports both kinds of message gets group 2.
uint16_t TerrainColliderActorGroup(uint32_t supportedMessages) {
    if ((supportedMessages & Morva::kSupportsCollisionStay) != 0) return 2;
    if ((supportedMessages & Morva::kSupportsCollisionEnterExit) != 0) return 1;
    return 0;
}
}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::TerrainCollider)

TerrainCollider::TerrainCollider(MemoryLabel label, int creationMode)
    : Morva::Collider(label, creationMode), m_CreateTreeColliders(true) {
    // The callbacks capture nothing, so they reach the collider through the node's owner field.
    // The downcast is valid because m_Node is itself a TerrainColliderNode.
    m_Node.owner = this;
    m_Node.recreate = [](Heightmap::ColliderNode* node) {
        static_cast<TerrainColliderNode*>(node)->owner->Create(nullptr);
    };
    m_Node.release = [](Heightmap::ColliderNode* node) { static_cast<TerrainColliderNode*>(node)->owner->Cleanup(); };
}

// The tree actors go too: a component destroyed without deactivation would otherwise leave capsules in
// the scene whose user data names this freed collider.
TerrainCollider::~TerrainCollider() {
    ReleaseTreeActors();
    // The node is a member of this object; left linked, the height map's list would point into
    // freed memory.
    Heightmap::UnlinkCollider(m_Node);
}

template <class TransferFunction>
void TerrainCollider::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_TerrainData, "m_TerrainData");
    transfer.Transfer(m_CreateTreeColliders, "m_CreateTreeColliders");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::TerrainCollider)

void TerrainCollider::InitializeClass() {
    GameObject::RegisterMessageHandler(kClassID, kTerrainChanged, &TerrainColliderTerrainChanged, kMessageIntParameter);
}

TerrainData* TerrainCollider::GetTerrainData() const { return m_TerrainData.Get(); }

// The new reference is stored first because Create reads it. The old shapes are still released,
// since Cleanup works from the node and the kept shapes and not from m_TerrainData.
void TerrainCollider::SetTerrainData(PPtr<TerrainData> terrainData) {
    if (terrainData == m_TerrainData) return;
    m_TerrainData = terrainData;
    Create(nullptr);
}

// Each tree shape is the only one of its actor, so the shape list also serves as the actor list.
// Releasing an actor frees its shape, which is why the pointers are cleared afterwards.
void TerrainCollider::ReleaseTreeActors() {
    for (NxShape* shape : m_TreeShapes) {
        NxActor& actor = shape->getActor();
        actor.getScene().releaseActor(actor);
    }
    m_TreeShapes.clear();
}

// Create calls this even before anything was built, so it has to work with an empty tree list and
// an unlinked node.
void TerrainCollider::Cleanup() {
    Morva::Collider::Cleanup();
    ReleaseTreeActors();
    Heightmap::UnlinkCollider(m_Node);
}

void TerrainCollider::TransformChanged(uint32_t mask) {
    Morva::Collider::TransformChanged(mask);
    if (m_Shape != nullptr) FetchPoseFromTransform();
}

void TerrainCollider::FetchPoseFromTransform() {
    if (m_Shape == nullptr) return;
    m_Shape->setGlobalPose(KitPose(GetComponentTransform().GetPosition(), Quaternionf::identity()));
}

// Each early return leaves the collider without shapes and out of the height map's list, as
// Cleanup has already run.
void TerrainCollider::Create(Morva::Rigidbody* ignore) {
    Cleanup();
    TerrainData* data = m_TerrainData.Get();
    if (data == nullptr) return;
    Heightmap& heightmap = data->GetHeightmap();
    ITerrainManager* terrain = GetITerrainManager();
    NxHeightField* field =
        terrain != nullptr ? static_cast<NxHeightField*>(terrain->GetNxHeightField(heightmap)) : nullptr;
    if (field == nullptr) return;  // no terrain or physics module, or a map without samples

    const Vector3f& scale = heightmap.GetScale();
    NxShapeDesc desc(NX_SHAPE_HEIGHTFIELD);
    desc.shapeFlags = kTerrainColliderShapeFlags;
    desc.group = 0;
    desc.materialIndex = 0;
    desc.density = 1;
    desc.mass = -1;
    desc.skinWidth = -1;
    desc.heightField = field;
    // Samples are stored as integers, so the scale is divided by the sample range: with scale.y =
    // 600, a sample of half kHeightmapSampleScale lies 300 high.
    desc.heightScale = scale.y / kHeightmapSampleScale;
    desc.rowScale = scale.x;
    desc.columnScale = scale.z;
    desc.holeMaterial = 1;
    desc.meshFlags = 1;
    // The low seven bits of the material travel in every sample.
    desc.materialIndexHighBits = uint16_t(terrain->GetMaterialIndex(heightmap) >> 7);
    FinalizeCreate(desc, true, ignore);
    if (m_Shape == nullptr) return;

    const Heightmap::ColliderNode& list = heightmap.GetColliderList();
    // Linking waits until the shape exists, so a failed creation adds no node to the list. The
    // test keeps a node already at the head from being linked twice.
    if (list.next != &m_Node) heightmap.LinkColliderFirst(m_Node);
    if (m_CreateTreeColliders) CreateTreeColliders();
}

// Appends to m_TreeShapes without clearing it, relying on Create having emptied the list through
// Cleanup.
void TerrainCollider::CreateTreeColliders() {
    TerrainData* data = m_TerrainData.Get();
    GameObject* gameObject = GetGameObjectPtr();
    NxScene* scene = GetPhysicsScene();
    ITerrainManager* terrain = GetITerrainManager();
    if (data == nullptr || gameObject == nullptr || scene == nullptr || terrain == nullptr) return;
    TreeDatabase& trees = data->GetTreeDatabase();
    const std::vector<TreePrototype>& prototypes = trees.GetTreePrototypes();
    // Tree positions are fractions of the terrain's size, added to the origin with the scaled
    // capsule centre. With origin 100, size 2000, position 0.25, centre 0.5 and width scale 2, x
    // is 100 + 500 + 1 = 601.
    const Vector3f origin = GetComponentTransform().GetPosition();
    const Vector3f size = terrain->GetHeightmapSize(data->GetHeightmap());

    // One descriptor serves all trees. The fields set here are shared, while the loop overwrites
    // radius, height, group and pose before each createActor.
    NxShapeDesc capsule(NX_SHAPE_CAPSULE);
    capsule.shapeFlags = kTerrainColliderShapeFlags;
    capsule.materialIndex = uint16_t(GetMaterialIndex());
    capsule.density = 1;
    capsule.mass = -1;
    capsule.skinWidth = -1;
    capsule.userData = this;
    NxActorDesc actorDesc;
    actorDesc.group = TerrainColliderActorGroup(gameObject->GetSupportedMessages());
    // The actor description holds a pointer to the capsule, so the loop's changes reach it without
    // adding the shape again. With no body described, the actors are static.
    actorDesc.shapes.push_back(&capsule);

    for (const TreeInstance& tree : trees.GetInstances()) {
        // Stored trees name their prototype by index: one past the list is skipped, never read.
        if (tree.index < 0 || size_t(tree.index) >= prototypes.size()) continue;
        GameObject* prefab = prototypes[size_t(tree.index)].prefab.Get();
        if (prefab == nullptr) continue;
        auto* prefabCapsule =
            static_cast<Morva::CapsuleCollider*>(prefab->FindComponentOfClass(Morva::CapsuleCollider::kClassID));
        if (prefabCapsule == nullptr) continue;
        const Vector3f& center = prefabCapsule->GetCenter();
        const float w = tree.widthScale;
        const float v = tree.heightScale;
        // The prefab's height includes both round caps while the kit's does not, so two radii come
        // off. Height 10, radius 0.5, width scale 2 and height scale 1.2 give radius 1 and height
        // 12 - 2 = 10. With a scaled height of 1 the result would be -1, so the floor applies and
        // the capsule is practically a sphere. The absolute values let mirrored trees with
        // negative scales work.
        const float radius = std::fabs(w) * prefabCapsule->GetRadius();
        capsule.radius = std::max(radius, kTerrainColliderMinimumSize);
        capsule.height =
            std::max(std::max(std::fabs(prefabCapsule->GetHeight() * v), kTerrainColliderMinimumSize) - 2.0f * radius,
                     kTerrainColliderMinimumSize);
        capsule.group = uint16_t(prefab->GetLayer());
        // Upright whatever the prefab collider's direction: the pose carries no rotation.
        actorDesc.globalPose = KitPose(Vector3f(origin.x + size.x * tree.position.x + center.x * w,
                                                origin.y + size.y * tree.position.y + center.y * v,
                                                origin.z + size.z * tree.position.z + center.z * w),
                                       Quaternionf::identity());
        NxActor* actor = scene->createActor(actorDesc);
        if (actor == nullptr) {
            ErrorStringObject("Could not create tree colliders. Maybe there are more Trees then PhysX can handle?",
                              GetInstanceID());
            // Tree colliders are all or nothing: those made so far are released, while the
            // height-field shape stays.
            ReleaseTreeActors();
            return;
        }
        m_TreeShapes.push_back(actor->getShapes()[0]);
    }
}

void RegisterTerrainColliderClass() {
    AddClassLifecycleCallbacks(Morva::Collider::kClassID, &Morva::Collider::RegisterClass,
                               &Morva::Collider::InitializeClass, nullptr, nullptr);
    AddClassLifecycleCallbacks(TerrainCollider::kClassID, &TerrainCollider::RegisterClass,
                               &TerrainCollider::InitializeClass, nullptr, nullptr);
}
