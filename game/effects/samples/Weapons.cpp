/*
 * Runs a weapon whose hits are decided by a ray, while the bullets only show the shot.
 * PerFrameRaycast stores one hit per frame, which AutoFire reads for damage and force and
 * LaserScope for the length of its line and its pointer. AutoFire takes bullets from Spawner and
 * sets how far each may fly; SimpleBullet hands itself back when its distance or time runs out.
 * AutoFire and LaserScope fetch PerFrameRaycast from their own object, so it must sit beside them.
 */
#include "game/effects/samples/Weapons.h"

#include "game/effects/samples/Health.h"
#include "game/effects/samples/Signals.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/LineRenderer.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"

namespace Vantor {

using MorvaEngine::Mathf;
using MorvaEngine::Quaternion;
using MorvaEngine::Random;
using MorvaEngine::Time;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;

void PerFrameRaycast::Awake() { tr = get_transform(); }

void PerFrameRaycast::Update() {
    // Cleared first so that a miss reads as no transform and not as the previous frame's hit. A
    // component whose Update runs earlier in the frame still reads the previous ray.
    hitInfo = MorvaEngine::RaycastHit{};
    MorvaEngine::Physics::Raycast(tr->get_position(), tr->get_forward(), &hitInfo);
}

// Runs on each activation, so a pooled bullet restarts its lifetime every time it is handed out.
// dist is not reset here; AutoFire sets it for each shot.
void SimpleBullet::OnEnable() {
    tr = get_transform();
    spawnTime = Time::get_time();
}

void SimpleBullet::Update() {
    // Distance for this frame: speed 10 and a 0.02 s frame give 0.2 units, taken off dist below.
    // At the default lifetime of 0.5 s a bullet covers about 5 units.
    const float step = speed * Time::get_deltaTime();
    tr->set_position(tr->get_position() + tr->get_forward() * step);
    dist -= step;
    // Whichever limit is reached first ends the flight. Going through Spawner returns a pooled
    // bullet for reuse.
    if (Time::get_time() > spawnTime + lifeTime || dist < 0) Spawner::Destroy(get_gameObject());
}

void AutoFire::Awake() {
    if (muzzleFlashFront) muzzleFlashFront->SetActive(false);
    raycast = GetComponent<PerFrameRaycast>();
    // Without an assigned spawn point, bullets leave from the weapon's own transform.
    if (!spawnPoint) spawnPoint = get_transform();
}

// Fires once the interval 1 / frequency has passed. The per-second amounts are divided by
// frequency: at the defaults a shot comes every 0.1 s at the earliest, with 20 / 10 = 2 damage and
// an impulse of 2. lastFireTime starts at -1, so at that rate the first shot need not wait.
void AutoFire::Update() {
    if (!firing) return;
    // At most one shot per frame: the frame rate caps the rate of fire.
    if (!(Time::get_time() > lastFireTime + 1.0f / frequency)) return;
    // Tilts only the visible bullet, by up to coneAngle either way on two axes. The hit below
    // comes from the straight ray, so spread does not affect accuracy.
    const Quaternion spread =
        Quaternion::Euler(Random::Range(-coneAngle, coneAngle), Random::Range(-coneAngle, coneAngle), 0);
    managed::Ref<MorvaEngine::GameObject> go =
        Spawner::Spawn(bulletPrefab.Get(), spawnPoint->get_position(), spawnPoint->get_rotation() * spread);
    // The bullet prefab must carry a SimpleBullet, as its dist is set on every shot.
    managed::Ref<SimpleBullet> bullet = go->GetComponent<SimpleBullet>();
    lastFireTime = Time::get_time();

    const MorvaEngine::RaycastHit hit = raycast->GetHitInfo();
    managed::Ref<MorvaEngine::Transform> hitTransform = hit.get_transform();
    if (!hitTransform) {
        // Overwrites whatever distance a reused bullet had left; at the default speed its lifetime
        // ends it long before 1000 units.
        bullet->dist = 1000;
        return;
    }
    // Health is looked up on the hit transform itself, so a target's collider and its Health must
    // share an object. The negated forward axis points from the target back to the weapon.
    if (managed::Ref<Health> target = hitTransform->GetComponent<Health>())
        target->OnDamage(damagePerSecond / frequency, -spawnPoint->get_forward());
    if (managed::Ref<MorvaEngine::Rigidbody> body = hit.get_rigidbody())
        body->AddForceAtPosition(get_transform()->get_forward() * (forcePerSecond / frequency), hit.get_point(),
                                 MorvaEngine::ForceMode::Impulse);
    // Limits the flight to the hit distance, so the bullet disappears about where the ray struck.
    bullet->dist = hit.get_distance();
}

void AutoFire::OnStartFire() {
    if (Time::get_timeScale() == 0) return;
    firing = true;
    if (muzzleFlashFront) muzzleFlashFront->SetActive(true);
    if (managed::Ref<MorvaEngine::AudioSource> source = get_audio()) source->Play();
}

// Has no pause check, unlike OnStartFire, so releasing the trigger while paused still ends the
// fire.
void AutoFire::OnStopFire() {
    firing = false;
    if (muzzleFlashFront) muzzleFlashFront->SetActive(false);
    if (managed::Ref<MorvaEngine::AudioSource> source = get_audio()) source->Stop();
}

void LaserScope::Start() {
    lRenderer = GetComponent<MorvaEngine::LineRenderer>();
    aniTime = 0;
    StartCoroutine(ChoseNewAnimationTargetCoroutine());
    raycast = GetComponent<PerFrameRaycast>();
}

managed::Enumerator LaserScope::ChoseNewAnimationTargetCoroutine() {
    for (;;) {
        // Keeps nine tenths of the old value and adds a tenth of a random one, so starting from 1
        // aniDir drifts slowly and stays between 0.5 and 1.5.
        aniDir = aniDir * 0.9f + Random::Range(0.5f, 1.5f) * 0.1f;
        co_yield nullptr;
        // The same smoothing with a larger share of the new value: from 0.2 one step lands between
        // 0.18 and 0.36.
        minWidth = minWidth * 0.8f + Random::Range(0.1f, 1.0f) * 0.2f;
        // The sum comes to a wait of 0 to 2 seconds.
        co_yield managed::New<MorvaEngine::WaitForSeconds>(1.0f + Random::get_value() * 2.0f - 1.0f);
    }
}

void LaserScope::Update() {
    MorvaEngine::Material* material = get_renderer()->get_material();
    const float time = Time::get_time();
    Vector2 offset = material->get_mainTextureOffset();
    offset.x += Time::get_deltaTime() * aniDir * scrollSpeed;
    material->set_mainTextureOffset(offset);
    // The minus sign moves the noise against the main texture's scroll.
    material->SetTextureOffset(MORVA_LITERAL("_NoiseTex"), Vector2{-time * aniDir * scrollSpeed, 0});

    // minWidth is a fraction of maxWidth, not a width. With the defaults and minWidth still 0.2,
    // time 0 gives 0.2 * 0.5 = 0.1, and time 1 gives PingPong 0.5, so 0.25.
    const float width = Mathf::Max(minWidth, Mathf::PingPong(time * pulseSpeed, 1.0f)) * maxWidth;
    lRenderer->SetWidth(width, width);

    const MorvaEngine::RaycastHit hit = raycast->GetHitInfo();
    float length = 200;
    // Tests that the hit object is still alive, not just that something was hit.
    if (managed::IsAlive(hit.get_transform())) {
        length = hit.get_distance();
        if (pointer) {
            pointer->get_renderer()->set_enabled(true);
            MorvaEngine::Transform* marker = pointer->get_transform();
            const Vector3 own = get_transform()->get_position();
            // Pulled 1 % back toward the weapon so it sits in front of the surface.
            marker->set_position(hit.get_point() + (own - hit.get_point()) * 0.01f);
            marker->set_rotation(Quaternion::LookRotation(hit.get_normal(), get_transform()->get_up()));
            Vector3 euler = marker->get_eulerAngles();
            // Replaces the pitch taken from the surface normal with a fixed 90 and keeps the other
            // two angles.
            euler.x = 90;
            marker->set_eulerAngles(euler);
        }
    } else if (pointer) {
        pointer->get_renderer()->set_enabled(false);
    }
    // Moves only the far end; point 0 is not touched here.
    lRenderer->SetPosition(1, Vector3{0, 0, length});
    // Without a hit the 200-unit line is scaled as 20.
    const float tiling = managed::IsAlive(hit.get_transform()) ? 0.1f * length : 20.0f;
    // Tiling follows length so the pattern is not stretched: a hit at 50 units gives 5 repeats.
    // The y scale is kept.
    Vector2 scale = material->get_mainTextureScale();
    scale.x = tiling;
    material->set_mainTextureScale(scale);
    material->SetTextureScale(MORVA_LITERAL("_NoiseTex"), Vector2{tiling * noiseSize, noiseSize});
}

void MuzzleFlashAnimate::Update() {
    MorvaEngine::Transform* own = get_transform();
    // A new uniform scale and roll every frame make the flash flicker.
    own->set_localScale(Vector3::get_one() * Random::Range(0.5f, 1.5f));
    Vector3 euler = own->get_localEulerAngles();
    euler.z = Random::Range(0.0f, 90.0f);
    own->set_localEulerAngles(euler);
}

MORVA_BIND(PerFrameRaycast) {
    using namespace managed;
    MORVA_FIELD(hitInfo, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_FIELD(tr, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_METHOD(Main);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_METHOD(GetHitInfo);
}

MORVA_BIND(SimpleBullet) {
    using namespace managed;
    MORVA_FIELD(speed);
    MORVA_FIELD(lifeTime);
    MORVA_FIELD(dist);
    MORVA_FIELD(spawnTime, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_FIELD(tr, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_METHOD(Main);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(Update);
}

MORVA_BIND(AutoFire) {
    using namespace managed;
    MORVA_FIELD(bulletPrefab);
    MORVA_FIELD(spawnPoint);
    MORVA_FIELD(frequency);
    MORVA_FIELD(coneAngle);
    // Serialized, so a scene can start the weapon firing, though the flash and sound begin only in
    // OnStartFire.
    MORVA_FIELD(firing);
    MORVA_FIELD(damagePerSecond);
    MORVA_FIELD(forcePerSecond);
    MORVA_FIELD(hitSoundVolume);
    MORVA_FIELD(muzzleFlashFront);
    MORVA_FIELD(lastFireTime, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_FIELD(raycast, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_METHOD(Main);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnStartFire);
    MORVA_METHOD(OnStopFire);
}

MORVA_BIND(LaserScope) {
    using namespace managed;
    // For run state that Start and the coroutine set up. minWidth is serialized instead, as the
    // value its drift starts from.
    constexpr uint32_t kHidden = FieldAttr::Public | FieldAttr::NotSerialized;
    MORVA_FIELD(scrollSpeed);
    MORVA_FIELD(pulseSpeed);
    MORVA_FIELD(noiseSize);
    MORVA_FIELD(maxWidth);
    MORVA_FIELD(minWidth);
    MORVA_FIELD(pointer);
    MORVA_FIELD(lRenderer, kHidden);
    MORVA_FIELD(aniTime, kHidden);
    MORVA_FIELD(aniDir, kHidden);
    MORVA_FIELD(raycast, kHidden);
    MORVA_METHOD(Main);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(ChoseNewAnimationTargetCoroutine);
}

MORVA_BIND(MuzzleFlashAnimate) {
    MORVA_METHOD(Main);
    MORVA_METHOD(Update);
}

}  // namespace Vantor
