/*
 * Drives timed explosions, tinted glow planes, a blinking material and a scrolling belt. The
 * sequencer starts one coroutine per part, gathers the longest playing time while doing so, and
 * uses it to delay its own destruction. The glow plane and the belt switch their Update on and off
 * through the visibility callbacks. The angle fade and the blink keep a number and write it to the
 * material when the object is about to be drawn.
 */
#include "game/effects/samples/Props.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/ParticleEmitter.h"
#include "scripting-api/rendering/Renderer.h"

namespace Vantor {

using MorvaEngine::Mathf;
using MorvaEngine::Time;
using MorvaEngine::Vector3;

// The lists start empty instead of null; StartParts accepts either.
EffectSequencer::EffectSequencer()
    : ambientEmitters(managed::Array<ExplosionPart*>::New(0)),
      explosionEmitters(managed::Array<ExplosionPart*>::New(0)),
      smokeEmitters(managed::Array<ExplosionPart*>::New(0)),
      miscSpecialEffects(managed::Array<ExplosionPart*>::New(0)) {}

// Takes the longest time so far and returns it, raised where a part lasts longer, so calls can be
// chained over several lists. A null list leaves it unchanged.
float EffectSequencer::StartParts(managed::Array<ExplosionPart*>* parts, float longest) {
    if (parts == nullptr) return longest;
    for (ExplosionPart* part : *parts) {
        if (part == nullptr) continue;
        StartCoroutine(InstantiateDelayed(part));
        if (!part->gameObject) continue;
        // The emitter is read from the prefab, since the instance does not exist until the delay
        // has passed. A delay of 0.4 and a maximum energy of 1.2 count as 1.6 seconds. A part
        // without an emitter does not raise the time.
        if (managed::Ref<MorvaEngine::ParticleEmitter> emitter =
                part->gameObject->GetComponent<MorvaEngine::ParticleEmitter>())
            longest = Mathf::Max(longest, part->delay + emitter->get_maxEnergy());
    }
    return longest;
}

// Starts the first three lists at once and the last one a frame later, then schedules the object's
// destruction. The coroutines run on this component and end with it, which is why the destruction
// is delayed and not immediate.
managed::Enumerator EffectSequencer::Start() {
    float maxTime = 0;
    maxTime = StartParts(ambientEmitters, maxTime);
    maxTime = StartParts(explosionEmitters, maxTime);
    maxTime = StartParts(smokeEmitters, maxTime);
    managed::Ref<MorvaEngine::AudioSource> source = get_audio();
    // The clip can be unset or already destroyed, hence both tests. Its length counts from the
    // start, with no part delay added.
    if (source && source->get_clip() != nullptr && managed::IsAlive(source->get_clip()))
        maxTime = Mathf::Max(maxTime, source->get_clip()->get_length());
    co_yield nullptr;
    // Continues with the time gathered before the yield. If the longest emitter takes 1.6 seconds
    // and the clip 2, the object goes 2.5 seconds after this point, the last half second being a
    // margin.
    maxTime = StartParts(miscSpecialEffects, maxTime);
    // Only the sequencer goes; the parts it made live on.
    MorvaEngine::Object::Destroy(get_gameObject(), maxTime + 0.5f);
}

managed::Enumerator EffectSequencer::InstantiateDelayed(ExplosionPart* go) {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(go->delay);
    // Read after the wait, so a sequencer that has moved meanwhile creates the part at its present
    // place. The offset is along the world's up, whatever the rotation.
    MorvaEngine::Transform* own = get_transform();
    MorvaEngine::Object::Instantiate(go->gameObject.Get(), own->get_position() + Vector3::get_up() * go->yOffset,
                                     own->get_rotation());
}

void GlowPlane::Start() {
    // A transform assigned beforehand wins; the search by tag is only the fallback.
    if (!playerTransform) {
        managed::Ref<MorvaEngine::GameObject> player = MorvaEngine::GameObject::FindWithTag(MORVA_LITERAL("Player"));
        if (player) playerTransform = player->get_transform();
    }
    MorvaEngine::Transform* own = get_transform();
    pos = own->get_position();
    // Update overwrites the local scale, so the full size must be saved first. The position is
    // also taken once, and a plane moved later still measures from the old place.
    scale = own->get_localScale();
    mat = get_renderer()->get_material();
    // Runs only while visible.
    set_enabled(false);
}

// These callbacks have to reach the component while it is disabled, as this is what turns it on
// again after Start.
void GlowPlane::OnBecameVisible() { set_enabled(true); }
void GlowPlane::OnBecameInvisible() { set_enabled(false); }

void GlowPlane::Update() {
    Vector3 toPlayer = pos - playerTransform->get_position();
    // Height is ignored, so a player directly above the plane counts as distance 0.
    toPlayer.y = 0;
    const float distance = toPlayer.get_magnitude();
    // Grows from minGlow to the saved scale, reached at a distance of about 2.86. With a saved
    // scale of 2 and the default minGlow, distance 2 gives a weight of 0.7 and a scale of 1.46.
    get_transform()->set_localScale(
        Vector3::Lerp(Vector3::get_one() * minGlow, scale, Mathf::Clamp01(distance * 0.35f)));
    // With the defaults the tint factor is 0.2 up to distance 2, 0.3 at distance 3, and 0.5 from
    // distance 5 on.
    mat->SetColor(MORVA_LITERAL("_TintColor"), glowColor * Mathf::Clamp(distance * 0.1f, minGlow, maxGlow));
}

namespace {
// Draws a flat 5 by 5 square in the plane's own space, so it turns and scales with the object. The
// gizmo matrix is shared state and is set back to identity, or later gizmos would be drawn in this
// space.
void DrawGlowGizmo(GlowPlane* plane, float alpha) {
    MorvaEngine::Gizmos::set_matrix(plane->get_transform()->get_localToWorldMatrix());
    MorvaEngine::Color color = plane->glowColor;
    color.a = alpha;
    MorvaEngine::Gizmos::set_color(color);
    MorvaEngine::Gizmos::DrawCube(Vector3::get_zero(), Vector3{5, 0, 5});
    MorvaEngine::Gizmos::set_matrix(MorvaEngine::Matrix4x4::get_identity());
}
}  // namespace

// Unselected planes are drawn at a quarter of the selected opacity: 0.125 against 0.5 with the
// default maxGlow.
void GlowPlane::OnDrawGizmos() { DrawGlowGizmo(this, maxGlow * 0.25f); }
void GlowPlane::OnDrawGizmosSelected() { DrawGlowGizmo(this, maxGlow); }

void GlowPlaneAngleFade::Start() {
    if (!cameraTransform) cameraTransform = MorvaEngine::Camera::get_main()->get_transform();
}

void GlowPlaneAngleFade::Update() {
    // Strongest when the camera looks straight against the plane's up direction: (1 - 0.25) * 1.5
    // = 1.125. It falls to 0 once the dot product is 0.25 or less, a view about 75 degrees or more
    // off that line.
    dot = 1.5f * Mathf::Clamp01(Vector3::Dot(cameraTransform->get_forward(), -get_transform()->get_up()) - 0.25f);
}

// Update computes the factor every frame, but the material is written only when the object is
// about to be drawn.
void GlowPlaneAngleFade::OnWillRenderObject() {
    get_renderer()->get_sharedMaterial()->SetColor(MORVA_LITERAL("_TintColor"), glowColor * dot);
}

void SelfIlluminationBlink::OnWillRenderObject() {
    // Blink() swaps the value with 1 - blink, so from the default it alternates between 0 and 1; a
    // start of 0.3 would alternate with 0.7.
    get_renderer()->get_sharedMaterial()->SetFloat(MORVA_LITERAL("_SelfIllumStrength"), blink);
}

// Off until the first visibility callback, as with GlowPlane.
void conveyorBelt::Start() { set_enabled(false); }
void conveyorBelt::OnBecameVisible() { set_enabled(true); }
void conveyorBelt::OnBecameInvisible() { set_enabled(false); }

void conveyorBelt::Update() {
    // A function of time, not accumulated: back on screen the belt shows the current offset.
    const float offset = std::fmod(Time::get_time() * scrollSpeed, 1.0f);
    // Wrapping keeps the offset small however long the game runs, and a repeating texture hides
    // the jump. At speed 0.1 and time 25, the product 2.5 wraps to 0.5 and the offset is -0.5.
    mat->SetTextureOffset(MORVA_LITERAL("_MainTex"), MorvaEngine::Vector2{0, -offset});
    // The bump map needs the same offset, or the relief would slide over the colours.
    mat->SetTextureOffset(MORVA_LITERAL("_BumpMap"), MorvaEngine::Vector2{0, -offset});
}

MORVA_BIND(ExplosionPart) {
    using namespace managed;
    // A plain object, not a component, so it needs the serializable flag for the sequencer's lists
    // of parts to be stored.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    MORVA_FIELD(gameObject);
    MORVA_FIELD(delay);
    MORVA_FIELD(hqOnly);
    MORVA_FIELD(yOffset);
}

MORVA_BIND(EffectSequencer) {
    MORVA_FIELD(ambientEmitters);
    MORVA_FIELD(explosionEmitters);
    MORVA_FIELD(smokeEmitters);
    MORVA_FIELD(miscSpecialEffects);
    MORVA_METHOD(Main);
    MORVA_METHOD(Start);
    MORVA_METHOD(InstantiateDelayed);
}

MORVA_BIND(GlowPlane) {
    using namespace managed;
    // For the values Start fills in from the scene; they are not stored.
    constexpr uint32_t kHidden = FieldAttr::Public | FieldAttr::NotSerialized;
    MORVA_FIELD(playerTransform);
    MORVA_FIELD(pos, kHidden);
    MORVA_FIELD(scale, kHidden);
    MORVA_FIELD(minGlow);
    MORVA_FIELD(maxGlow);
    MORVA_FIELD(glowColor);
    MORVA_FIELD(mat, kHidden);
    MORVA_METHOD(Main);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnBecameVisible);
    MORVA_METHOD(OnBecameInvisible);
    MORVA_METHOD(OnDrawGizmos);
    MORVA_METHOD(OnDrawGizmosSelected);
}

MORVA_BIND(GlowPlaneAngleFade) {
    using namespace managed;
    MORVA_FIELD(cameraTransform);
    MORVA_FIELD(glowColor);
    // Recomputed by Update, so there is nothing to store.
    MORVA_FIELD(dot, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_METHOD(Main);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnWillRenderObject);
}

MORVA_BIND(SelfIlluminationBlink) {
    MORVA_FIELD(blink);
    MORVA_METHOD(Main);
    MORVA_METHOD(OnWillRenderObject);
    MORVA_METHOD(Blink);
}

MORVA_BIND(conveyorBelt) {
    MORVA_FIELD(scrollSpeed);
    MORVA_FIELD(mat);
    MORVA_METHOD(Main);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnBecameVisible);
    MORVA_METHOD(OnBecameInvisible);
}

MORVA_BIND(FanRotate) {
    MORVA_FIELD(thisMesh);
    MORVA_FIELD(uvs);
    MORVA_METHOD(Main);
}

}  // namespace Vantor
