#pragma once
// The components the scene targets read stored forms into, in the order of their record kinds: the
// targets build their scenes from these tables and the seed program writes its records by them, so a
// kind means the same component on both sides. Kinds past a table are the targets' other operations.

namespace fuzzsupport {

struct ComponentFuzzSlot {
    int object;             // index of the scene's game object that carries it
    const char* className;  // added by name, in this order
};

// fuzz_physics: body, child, floor, player, cloth, skinned. Kinds 17.. : a fixed step, the queries, an
// object switched, a controller move, a stored physic material, the stored physics settings.
inline constexpr ComponentFuzzSlot kPhysicsFuzzSlots[] = {
    {0, "Rigidbody"},        {0, "BoxCollider"},         {0, "SphereCollider"},   {0, "CapsuleCollider"},
    {0, "ConstantForce"},    {1, "Rigidbody"},           {1, "WheelCollider"},    {2, "BoxCollider"},
    {2, "MeshCollider"},     {3, "CharacterController"}, {4, "InteractiveCloth"}, {5, "SkinnedCloth"},
    {0, "HingeJoint"},       {0, "FixedJoint"},          {0, "SpringJoint"},      {0, "CharacterJoint"},
    {0, "ConfigurableJoint"}};
inline constexpr int kPhysicsFuzzOperations = 6;

// fuzz_terrain_navigation: walker, runner, block, link, terrain, tree. Kinds 6.. : a frame, destinations
// for both agents, a ray, the tree's wind, the stored navigation settings.
inline constexpr ComponentFuzzSlot kTerrainNavigationFuzzSlots[] = {{0, "NavMeshAgent"},    {1, "NavMeshAgent"},
                                                                    {2, "NavMeshObstacle"}, {3, "OffMeshLink"},
                                                                    {4, "TerrainCollider"}, {5, "Tree"}};
inline constexpr int kTerrainNavigationFuzzOperations = 5;

}  // namespace fuzzsupport
