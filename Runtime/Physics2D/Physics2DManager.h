#pragma once
// The 2D physics manager: the one Box2D world of the player, stepped once per fixed step, with a
// static ground body for colliders without a rigid body and a contact filter by layer. Main thread.

#include <cstdint>
#include <vector>

#include "Runtime/Physics2D/Rigidbody2D.h"

class b2World;
class b2Body;
class b2Fixture;
class CollisionListener2D;

// The engine's 2D physics module interface (installed in the core's module slot).
class IPhysics2D {
  public:
    virtual ~IPhysics2D() = default;
    virtual void FixedUpdate() = 0;
    virtual void Interpolate() = 0;
};

class Physics2DManager final : public IPhysics2D {
  public:
    Physics2DManager();
    ~Physics2DManager() override;
    void FixedUpdate() override;
    void Interpolate() override;
    // Switches "OnTransformChanged" for every 2D collider class.
    void SetTransformMessagesEnabled(bool enabled);
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }
    uint64_t GetStepCount() const { return m_StepCount; }

    // Files the body under the depth of its transform (parents are written back before children).
    void AddRigidbody(Morva::Rigidbody2D& body);
    void RemoveRigidbody(Morva::Rigidbody2D& body);
    size_t GetInterpolatedBodyCount() const;

    static constexpr int kDepthListCount = 64;

  private:
    Morva::Rigidbody2D::ListNode m_DepthLists[kDepthListCount];
    Morva::Rigidbody2D::ListNode m_InterpolationList;
    bool m_ListsChanged = true;
    std::vector<int32_t> m_ColliderClasses;
    bool m_TransformMessagesEnabled = true;
    uint64_t m_StepCount = 0;
};

void InitializePhysics2D();
void ShutdownPhysics2D();
// After a level unload: a world holding only the empty ground body is made again with the current
// gravity.
void RecreateWorldIfEmpty();
Physics2DManager* GetPhysics2DManager();
b2World* GetPhysics2DWorld();
b2Body* GetGroundBody();
// The world's contact filter (exposed for tests): pairs without a dynamic body never collide unless
// one fixture is a sensor; a fixture's user data, when set, is its collider.
bool Physics2DShouldCollide(b2Fixture* a, b2Fixture* b);
