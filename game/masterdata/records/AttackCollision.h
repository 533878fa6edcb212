#pragma once
// An attack's hit area in battle units, as the battle reads it: a melee shape near the attacker or a
// projectile. Built from the attack-collision row, whose stored figures are hundredths and milliseconds.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Model::Orvels {

enum class ShapeType : int32_t { Fan = 1, Belt = 2, Circle = 3, Tail = 4 };
MORVA_ENUM("Vantor.Model.Orvels", ShapeType, Fan, Belt, Circle, Tail)

// What a projectile does when it hits.
enum class ImpactType : int32_t { Continue = 0, Stop = 1, Shave = 2 };
MORVA_ENUM("Vantor.Model.Orvels", ImpactType, Continue, Stop, Shave)

enum class AttackRangeType : int32_t { Fighting = 1, Projectile = 2 };
MORVA_ENUM("Vantor.Model.Orvels", AttackRangeType, Fighting, Projectile)

class FightingAttackCollision : public System::Object {
    MORVA_CLASS("Vantor.Model.Orvels", FightingAttackCollision, System::Object)
  public:
    FightingAttackCollision(ShapeType shapeType, float radius, int32_t angle, float width, float length, float distance)
        : shapeType_(shapeType), radius_(radius), angle_(angle), width_(width), length_(length), distance_(distance) {}

    ShapeType get_ShapeType() const { return shapeType_; }
    // Of a fan or a circle.
    float get_Radius() const { return radius_; }
    // A fan's full opening, whole degrees.
    int32_t get_Angle() const { return angle_; }
    // Of a belt or a tail.
    float get_Width() const { return width_; }
    float get_Length() const { return length_; }
    // Of a circle's centre from the attacker.
    float get_Distance() const { return distance_; }

  private:
    ShapeType shapeType_;
    float radius_;
    int32_t angle_;
    float width_;
    float length_;
    float distance_;
};

class ProjectileAttackCollision : public System::Object {
    MORVA_CLASS("Vantor.Model.Orvels", ProjectileAttackCollision, System::Object)
  public:
    ProjectileAttackCollision(float width, float length, float speed, float time, ImpactType impactType,
                              float impactRadius)
        : width_(width),
          length_(length),
          speed_(speed),
          time_(time),
          impactType_(impactType),
          impactRadius_(impactRadius) {}

    float get_Width() const { return width_; }
    float get_Length() const { return length_; }
    // Battle units per second.
    float get_Speed() const { return speed_; }
    // Lifetime in seconds.
    float get_Time() const { return time_; }
    ImpactType get_ImpactType() const { return impactType_; }
    float get_ImpactRadius() const { return impactRadius_; }

  private:
    float width_;
    float length_;
    float speed_;
    float time_;
    ImpactType impactType_;
    float impactRadius_;
};

}  // namespace Vantor::Model::Orvels
