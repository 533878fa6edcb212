#pragma once
// The managed 2D physics: the queries of MorvaEngine.Physics2D with their hit record, the 2D
// rigidbody and the 2D collider family.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/Component.h"

namespace MorvaEngine {

class Collider2D;
class Rigidbody2D;
class Transform;

enum class ForceMode2D : int32_t { Force = 0, Impulse = 1 };
MORVA_ENUM("MorvaEngine", ForceMode2D, Force, Impulse)

// The hit record of the 2D queries, laid out as the engine's: the native hit is copied in and only
// the collider at 32 becomes its managed wrapper. Converts to true when it names a live collider.
struct RaycastHit2D {
    MORVA_VALUE_TYPE("MorvaEngine", RaycastHit2D)
  public:
    Vector2 m_Centroid;
    Vector2 m_Point;
    Vector2 m_Normal;
    float m_Distance;
    float m_Fraction;
    Collider2D* m_Collider;

    Vector2 get_point() const { return m_Point; }
    Vector2 get_normal() const { return m_Normal; }
    float get_fraction() const { return m_Fraction; }
    Collider2D* get_collider() const { return m_Collider; }
    // Null when the collider has no 2D rigidbody (or there is no collider).
    Rigidbody2D* get_rigidbody() const;
    // The rigidbody's transform, else the collider's; null for an empty hit.
    Transform* get_transform() const;
    static bool op_Implicit(RaycastHit2D hit);
};

class Rigidbody2D : public Component {
    MORVA_CLASS("MorvaEngine", Rigidbody2D, Component)
  public:
    Vector2 get_velocity();
    void set_velocity(Vector2 value);
    // Degrees per second.
    float get_angularVelocity();
    void set_angularVelocity(float value);
    void AddForce(Vector2 force, ForceMode2D mode);
    void AddForce(Vector2 force) { AddForce(force, ForceMode2D::Force); }
};

class Collider2D : public Behaviour {
    MORVA_CLASS("MorvaEngine", Collider2D, Behaviour)
  public:
    void set_isTrigger(bool value);
    Rigidbody2D* get_attachedRigidbody();
};

class BoxCollider2D : public Collider2D {
    MORVA_CLASS("MorvaEngine", BoxCollider2D, Collider2D)
  public:
    void set_center(Vector2 value);
    void set_size(Vector2 value);
};

// The 2D queries. Forms without a depth range search every depth (-infinity to +infinity); the
// single-hit forms return an all-zero hit when nothing is hit.
class Physics2D : public System::Object {
    MORVA_CLASS("MorvaEngine", Physics2D, System::Object)
  public:
    static constexpr float kInfinity = __builtin_huge_valf();

    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int32_t layerMask) {
        return Linecast(start, end, layerMask, -kInfinity, kInfinity);
    }
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int32_t layerMask, float minDepth, float maxDepth);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask) {
        return Raycast(origin, direction, distance, layerMask, -kInfinity, kInfinity);
    }
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth);
    static managed::Array<RaycastHit2D>* RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                    int32_t layerMask);
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int32_t layerMask) {
        return CircleCast(origin, radius, direction, distance, layerMask, -kInfinity, kInfinity);
    }
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int32_t layerMask,
                                   float minDepth, float maxDepth);
    // Writes at most results' length hits and returns how many it wrote.
    static int32_t GetRayIntersectionNonAlloc(Ray ray, managed::Array<RaycastHit2D>* results, float distance,
                                              int32_t layerMask);
    static Collider2D* OverlapPoint(Vector2 point, int32_t layerMask);
    static managed::Array<Collider2D*>* OverlapPointAll(Vector2 point, int32_t layerMask);
    static Collider2D* OverlapCircle(Vector2 point, float radius, int32_t layerMask);

    // The static list of the class, made empty on first use (and again after the engine image's
    // statics are reset).
    static managed::List<Rigidbody2D*>* LastDisabledRigidbody2D();
    static managed::StaticRoot<managed::List<Rigidbody2D*>> m_LastDisabledRigidbody2D;

  private:
    static void Internal_Linecast(Vector2 start, Vector2 end, int32_t layerMask, float minDepth, float maxDepth,
                                  RaycastHit2D* raycastHit);
    static void Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                 float maxDepth, RaycastHit2D* raycastHit);
    static void Internal_CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int32_t layerMask,
                                    float minDepth, float maxDepth, RaycastHit2D* raycastHit);
};

// The 2D physics classes of the engine image, in base-first order.
void RegisterPhysics2DApiClasses();

}  // namespace MorvaEngine
