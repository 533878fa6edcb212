/*
 * Binds getters and no setters for the melee and projectile hit areas, whose values are set in
 * their constructors.
 */
#include "game/masterdata/records/AttackCollision.h"

#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {

// Each entry names a get_ accessor without its prefix, so Radius stands for get_Radius.
MORVA_BIND(FightingAttackCollision) {
    MORVA_GETTER(ShapeType);
    MORVA_GETTER(Radius);
    MORVA_GETTER(Angle);
    MORVA_GETTER(Width);
    MORVA_GETTER(Length);
    MORVA_GETTER(Distance);
}

MORVA_BIND(ProjectileAttackCollision) {
    MORVA_GETTER(Width);
    MORVA_GETTER(Length);
    MORVA_GETTER(Speed);
    MORVA_GETTER(Time);
    MORVA_GETTER(ImpactType);
    MORVA_GETTER(ImpactRadius);
}

}  // namespace Vantor::Model::Orvels
