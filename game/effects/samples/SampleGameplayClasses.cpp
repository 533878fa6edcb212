#include "game/effects/samples/SampleGameplayClasses.h"

#include "game/effects/samples/CharacterAnimation.h"
#include "game/effects/samples/Enemies.h"
#include "game/effects/samples/Health.h"
#include "game/effects/samples/Joystick.h"
#include "game/effects/samples/Movement.h"
#include "game/effects/samples/Props.h"
#include "game/effects/samples/Signals.h"
#include "game/effects/samples/Weapons.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using SampleGameplayClassesList = managed::ClassList<
    // Signals and spawning.
    ReceiverItem, SignalSender, ObjectCache, Spawner, SpawnObject, DestroyObject, PlaySound,
    // Health and respawn.
    Health, HealthFlash, SpawnAtCheckpoint,
    // Touch joystick and tap trigger.
    Boundary, Joystick, TriggerOnMouseOrJoystick,
    // Motors and the player's controller.
    MovementMotor, FreeMovementMotor, PlayerMoveController,
    // Weapons.
    PerFrameRaycast, SimpleBullet, AutoFire, LaserScope, MuzzleFlashAnimate,
    // Animation blending, footsteps and harnesses.
    MoveAnimation, PlayerAnimation, FootType, FootstepHandler, MechAnimation, MechAnimationTest, SpiderAnimation,
    SpiderAnimationTest,
    // Enemies.
    AI, PatrolPoint, DisableOutsideRadius, SpiderAttackMoveController, SpiderReturnMoveController,
    // Effects and props.
    ExplosionPart, EffectSequencer, GlowPlane, GlowPlaneAngleFade, SelfIlluminationBlink, conveyorBelt, FanRotate>;
static_assert(SampleGameplayClassesList::kCount == SampleGameplayClasses::kClassCount,
              "SampleGameplayClasses.h counts the folder's list");
}  // namespace

void SampleGameplayClasses::Register(managed::Image* image) { SampleGameplayClassesList::Register(image); }
}  // namespace Vantor
