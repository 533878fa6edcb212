#pragma once
// The hit area of one attack (table m_attack_collision): a melee shape (fan, belt, circle, tail) or a
// projectile. Lengths are stored in hundredths of a world unit, times in milliseconds; the battle reads
// them converted, through Fighting or Projectile.
#include "game/masterdata/records/AttackCollision.h"
#include "game/masterdata/store/MasterRecord.h"

namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Model::Orvels {

class MAttackCollision : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MAttackCollision, BaseMasterData)

  public:
    using Nullable = managed::Nullable<int32_t>;
    static constexpr const char* SELECT_STMT =
        "SELECT id, memo, range_type, shape_type, collision_radius, collision_angle, belt_shape_width, "
        "belt_shape_length, circle_shape_distance, projectile_type, projectile_width, projectile_length, "
        "projectile_speed, projectile_time, projectile_impact_radius FROM m_attack_collision";

    MAttackCollision(int32_t id, System::String* memo, int32_t rangeType, Nullable shapeType, Nullable collisionRadius,
                     Nullable collisionAngle, Nullable beltShapeWidth, Nullable beltShapeLength,
                     Nullable circleShapeDistance, Nullable projectileType, Nullable projectileWidth,
                     Nullable projectileLength, Nullable projectileSpeed, Nullable projectileTime,
                     Nullable projectileImpactRadius)
        : id_(id),
          memo_(memo),
          rangeType_(rangeType),
          shapeType_(shapeType),
          collisionRadius_(collisionRadius),
          collisionAngle_(collisionAngle),
          beltShapeWidth_(beltShapeWidth),
          beltShapeLength_(beltShapeLength),
          circleShapeDistance_(circleShapeDistance),
          projectileType_(projectileType),
          projectileWidth_(projectileWidth),
          projectileLength_(projectileLength),
          projectileSpeed_(projectileSpeed),
          projectileTime_(projectileTime),
          projectileImpactRadius_(projectileImpactRadius) {}

    int32_t get_Id() const { return id_; }
    System::String* get_Memo() const { return memo_; }
    int32_t get_RangeType() const { return rangeType_; }
    Nullable get_ShapeType() const { return shapeType_; }
    Nullable get_CollisionRadius() const { return collisionRadius_; }
    Nullable get_CollisionAngle() const { return collisionAngle_; }
    Nullable get_BeltShapeWidth() const { return beltShapeWidth_; }
    Nullable get_BeltShapeLength() const { return beltShapeLength_; }
    Nullable get_CircleShapeDistance() const { return circleShapeDistance_; }
    Nullable get_ProjectileType() const { return projectileType_; }
    Nullable get_ProjectileWidth() const { return projectileWidth_; }
    Nullable get_ProjectileLength() const { return projectileLength_; }
    Nullable get_ProjectileSpeed() const { return projectileSpeed_; }
    Nullable get_ProjectileTime() const { return projectileTime_; }
    Nullable get_ProjectileImpactRadius() const { return projectileImpactRadius_; }

    AttackRangeType get_AttackRangeType() const { return AttackRangeType(rangeType_); }
    // A new description on every call for a fighting row; null otherwise.
    FightingAttackCollision* get_Fighting();
    // A new description on every call for a projectile row; null otherwise.
    ProjectileAttackCollision* get_Projectile();

    static MAttackCollision* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // Every row whose id is listed (a repeated id gives its row once), in database order.
    static System::Collections::Generic::List<MAttackCollision*>* LoadFromIds(
        System::Collections::Generic::List<int32_t>* ids);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* memo_;
    int32_t rangeType_;
    Nullable shapeType_;
    Nullable collisionRadius_;
    Nullable collisionAngle_;
    Nullable beltShapeWidth_;
    Nullable beltShapeLength_;
    Nullable circleShapeDistance_;
    Nullable projectileType_;
    Nullable projectileWidth_;
    Nullable projectileLength_;
    Nullable projectileSpeed_;
    Nullable projectileTime_;
    Nullable projectileImpactRadius_;
};

}  // namespace Vantor::Model::Orvels
