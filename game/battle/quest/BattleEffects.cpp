/*
 * Holds a character within the follow camera's margins and drives small visual components of the
 * quest battle. The constraint is static and keeps nothing between calls: it corrects the
 * position, passes touched edges to the events manager and gives the remaining velocity to the
 * rigid body. The dash, spark, line and slash effects move or redraw a line from the frame time
 * and remove their own game object, by a timed destroy set in Awake or once progress passes 1. The
 * mirror builds its camera and texture on demand while being drawn and lets go of them when
 * disabled. The target guide stays idle until a delayed callback makes it ready, then follows the
 * playable's auto-attack target.
 */
#include "game/battle/quest/BattleEffects.h"

#include <algorithm>

#include "framework/async/ReadyOperations.h"
#include "game/battle/managers/EventsManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/GameConstant.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/math/Gradient.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/LineRenderer.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Games::QuestBattle::Utils {
namespace {
using MorvaEngine::Vector3;
}  // namespace

void CharacterInsideCamera::ReportEdge(MapJumpDirection direction) {
    // Outside a quest map (no events manager) an edge leads nowhere.
    Managers::EventsManager* events = Managers::EventsManager::get_Instance();
    if (events == nullptr) return;
    using Edge = Managers::EndPointDirection;
    // Translates by name instead of casting, so the two enums need not share numeric values. A
    // direction outside the four cases does nothing.
    switch (direction) {
        case MapJumpDirection::Left:
            events->CheckMapJump(Edge::Left);
            break;
        case MapJumpDirection::Right:
            events->CheckMapJump(Edge::Right);
            break;
        case MapJumpDirection::Bottom:
            events->CheckMapJump(Edge::Bottom);
            break;
        case MapJumpDirection::Top:
            events->CheckMapJump(Edge::Top);
            break;
    }
}

void CharacterInsideCamera::ConstraintInsideCamera(MorvaEngine::Transform* t, Vector3 velocity) {
    if (t == nullptr) managed::ThrowNullReference();
    Cameras::FollowPlayable* follow = Cameras::FollowPlayable::get_Instance();
    if (follow == nullptr) managed::ThrowNullReference();
    MorvaEngine::Camera* camera = follow->get_Camera();
    if (camera == nullptr) managed::ThrowNullReference();
    // The viewport point is taken once, before any move.
    const Vector3 v = camera->WorldToViewportPoint(t->get_position());
    // The y read here is written back by each clamp below, so the constraint never changes the
    // character's height.
    const Vector3 p = t->get_position();
    float px = p.x;
    const float py = p.y;
    const float pz = p.z;
    // With a margin of 0.05, a viewport x of 0.03 is pulled back to the world x seen at 0.05. The
    // depth v.z goes into the conversion because the same viewport x lies at a different world x
    // at another distance from the camera.
    if (v.x <= WidthMargin) {
        px = camera->ViewportToWorldPoint(Vector3{WidthMargin, v.y, v.z}).x;
        // World x counts as growing toward the left of the view here, hence the sign. Zero passes
        // too, so a character standing still on the edge is also clamped and reported. A character
        // already heading back inward is left to walk out by itself.
        if (velocity.x >= 0) {
            t->set_position(Vector3{px, py, pz});
            ReportEdge(MapJumpDirection::Left);
            velocity.x = 0;
        }
    }
    // Mirrors the left edge at 0.95. The sign test is reversed, and a velocity zeroed by the left
    // edge would pass it.
    if (v.x >= 1 - WidthMargin) {
        px = camera->ViewportToWorldPoint(Vector3{1 - WidthMargin, v.y, v.z}).x;
        if (velocity.x <= 0) {
            t->set_position(Vector3{px, py, pz});
            ReportEdge(MapJumpDirection::Right);
            velocity.x = 0;
        }
    }
    // The x clamped above is carried into the lower and upper edges even when its own move was refused.
    if (v.y <= BottomMargin && velocity.z >= 0) {
        t->set_position(Vector3{px, py, camera->ViewportToWorldPoint(Vector3{v.x, BottomMargin, v.z}).z});
        ReportEdge(MapJumpDirection::Bottom);
        velocity.z = 0;
    }
    // The top margin is wider than the other three: the clamp starts at 0.9 of the view height.
    if (v.y >= 1 - TopMargin && velocity.z <= 0) {
        t->set_position(Vector3{px, py, camera->ViewportToWorldPoint(Vector3{v.x, 1 - TopMargin, v.z}).z});
        ReportEdge(MapJumpDirection::Top);
        velocity.z = 0;
    }
    // Only the components that pushed into an edge were zeroed, so the character still slides
    // along that edge. The body gets its velocity on each call, whether or not an edge was
    // touched, and must exist.
    auto* body = t->get_gameObject()->GetComponent<MorvaEngine::Rigidbody>();
    if (body == nullptr) managed::ThrowNullReference();
    body->set_velocity(velocity);
}

// An assigned shader wins over the name lookup. If neither gives a shader, the material stays as
// it is.
void ResetShader::Awake() {
    if (!shader) {
        shader = MorvaEngine::Shader::Find(shaderName);
        if (!shader) return;
    }
    MorvaEngine::Renderer* target = nullptr;
    // The skinned renderer takes precedence when both references are set; with neither, nothing is
    // changed.
    if (skinnedMeshRenderer) {
        target = skinnedMeshRenderer.Get();
    } else if (renderer) {
        target = renderer.Get();
    }
    if (target == nullptr) return;
    target->get_material()->set_shader(shader.Get());
}

// Leaves the progress counters and isVisible alone, so calling it on a running blink changes the
// timing without restarting it.
void Twinkle::Set(MorvaEngine::Transform* object, float delay, float length, float rate) {
    Object = object;
    Delay = delay;
    Length = length;
    Rate = rate;
}

void Twinkle::Update() {
    const float dt = MorvaEngine::Time::get_deltaTime();
    // The comparison includes equality, so even a Delay of 0 spends the first update here. Time
    // spent in the delay counts toward neither the blink nor the total length.
    if (delayProgress <= Delay) {
        delayProgress += dt;
        return;
    }
    twinkleProgress += dt;
    totalProgress += dt;
    // There is no return after the destroy request: a toggle that falls due in this same update
    // still runs, after the listener has been called.
    if (totalProgress >= Length) {
        if (OnComplete != nullptr) OnComplete->Invoke();
        MorvaEngine::Object::Destroy(this);
    }
    // Subtracting Rate keeps the remainder, so the blink does not drift: at a Rate of 0.2, a
    // progress of 0.21 toggles and carries 0.01 on. At most one toggle happens per update, however
    // long the frame was.
    if (twinkleProgress >= Rate) {
        twinkleProgress -= Rate;
        isVisible = !isVisible;
        auto* r = Object->get_gameObject()->GetComponent<MorvaEngine::Renderer>();
        if (r == nullptr) managed::ThrowNullReference();
        r->set_enabled(isVisible);
    }
}

}  // namespace Vantor::Games::QuestBattle::Utils

namespace Vantor::Games::QuestBattle {
namespace {
using MorvaEngine::Time;
using MorvaEngine::Vector3;
}  // namespace

void DashLineEffect::Awake() { MorvaEngine::Object::Destroy(get_gameObject(), lifeTime); }

void DashLineEffect::Update() {
    MorvaEngine::Material* material = lr->get_material();
    // Flips the sign of the texture scale on each update, so the dash texture alternates between
    // mirrored and normal, and every second update restores the original scale.
    material->set_mainTextureScale(material->get_mainTextureScale() * -1.0f);
    MorvaEngine::Transform* t = get_transform();
    // With the default values the dash covers about 1.5 units: 10 units per second for 0.15
    // seconds.
    t->set_position(t->get_position() + t->get_forward() * (moveSpeed * Time::get_deltaTime()));
}

void SparkLineEffect::Awake() { MorvaEngine::Object::Destroy(get_gameObject(), LifeTime); }

void SparkLineEffect::Update() {
    const float dt = Time::get_deltaTime();
    // Closes a fraction of the gap to 0.1 each frame: at 0.02 s the fraction is 0.4, so a width of
    // 1.0 becomes 0.64. The clamp keeps frames longer than 0.05 s from overshooting the target
    // width.
    width = width + (0.1f - width) * std::clamp(dt * 20.0f, 0.0f, 1.0f);
    length += LengthSpeed * dt;
    lr->SetWidth(width, width);
    // The segment keeps a fixed length of 2 and travels along z; the field length is the offset of
    // its near end. By default it goes from 1 to about 5.5 within the 0.3 s lifetime.
    lr->SetPosition(0, Vector3{0, 0, length});
    lr->SetPosition(1, Vector3{0, 0, length + 2});
}

// Varies the effects so that several started together do not look identical. The direct Update
// call gives the line its shape at once and also advances progress by one frame.
void LineFxController::OnEnable() {
    lifeTime *= MorvaEngine::Random::Range(0.7f, 1.3f);
    widthRate *= MorvaEngine::Random::Range(0.5f, 1.2f);
    Update();
}

void LineFxController::Update() {
    // The curves and the gradient are sampled before progress advances, so the first draw uses the
    // starting value, and no draw uses a value above 1 because passing 1 requests the destroy.
    const float p = progress;
    const float w = widthCurve->Evaluate(p) * widthRate;
    lr->SetWidth(w, w);
    const float l = lengthCurve->Evaluate(p);
    lr->SetPosition(0, Vector3{0, 0, l});
    lr->SetPosition(1, Vector3{0, 0, l + baseLength});
    const MorvaEngine::Color c = gcolor->Evaluate(p);
    lr->SetColors(c, c);
    // Progress is a share of the lifetime, not seconds: 0.02 s of a 0.5 s lifetime adds 0.04. The
    // lifetime must therefore not be zero.
    progress += Time::get_deltaTime() / lifeTime;
    if (progress > 1) MorvaEngine::Object::Destroy(get_gameObject());
}

void SlashFxController::OnEnable() {
    // Scales the current duration, so enabling the component again compounds the random factor.
    duration *= MorvaEngine::Random::Range(0.9f, 1.1f);
    Update();
}

void SlashFxController::Update() {
    const float p = progress;
    const float w = widthCurve->Evaluate(p);
    lr->SetWidth(w, w);
    const float l = lengthCurve->Evaluate(p);
    // Centres the line on the origin, so it grows to both sides: a curve value of 4 spans x from
    // -2 to 2.
    lr->SetPosition(0, Vector3{-l * 0.5f, 0, 0});
    lr->SetPosition(1, Vector3{l * 0.5f, 0, 0});
    const MorvaEngine::Color c = gcolor->Evaluate(p);
    lr->SetColors(c, c);
    progress += Time::get_deltaTime() / duration;
    if (progress > 1) MorvaEngine::Object::Destroy(get_gameObject());
}

void MirrorReflection::Awake() {
    auto* r = get_gameObject()->GetComponent<MorvaEngine::Renderer>();
    if (r == nullptr) return;
    r->set_enabled(true);
    MorvaEngine::Material* material = r->get_sharedMaterial();
    if (material == nullptr || material->get_shader() == nullptr) return;
    // Looks the material's current shader up again by its own name and assigns the result.
    material->set_shader(MorvaEngine::Shader::Find(material->get_shader()->get_name()));
}

// The texture and the camera are checked separately, so whichever is missing is made again, for
// instance on the first draw after OnDisable.
void MirrorReflection::CreateMirrorObjects(MorvaEngine::Camera*) {
    if (!reflectionTexture) {
        auto* texture = managed::New<MorvaEngine::RenderTexture>(TextureSize, TextureSize, 16);
        texture->set_isPowerOfTwo(true);
        texture->set_hideFlags(MorvaEngine::HideFlags::DontSave);
        texture->set_filterMode(MorvaEngine::FilterMode::Bilinear);
        reflectionTexture = texture;
    }
    if (!reflectionCamera) {
        // The sky box component of the reflection object is left out: the engine's scripting layer has none.
        auto* go = managed::New<MorvaEngine::GameObject>(System::String::Empty());
        auto* camera = go->AddComponent<MorvaEngine::Camera>();
        // Kept disabled so that it renders only through the explicit Render call in
        // OnWillRenderObject.
        camera->set_enabled(false);
        reflectionCamera = camera;
        // The position is set only here; later draws just turn the camera.
        go->get_transform()->set_position(get_transform()->get_position());
        go->set_hideFlags(MorvaEngine::HideFlags::HideAndDontSave);
    }
}

// Clip planes and field of view are fixed, while projection type, aspect and orthographic size
// follow the source camera. It runs before each reflection render, so changes to the source are
// picked up.
void MirrorReflection::UpdateCameraModes(MorvaEngine::Camera* src, MorvaEngine::Camera* dest) {
    if (dest == nullptr) return;
    if (src == nullptr) managed::ThrowNullReference();
    dest->set_nearClipPlane(1.2f);
    dest->set_farClipPlane(1000.0f);
    dest->set_orthographic(src->get_orthographic());
    dest->set_fieldOfView(70.0f);
    dest->set_aspect(src->get_aspect());
    const int32_t navi = MorvaEngine::LayerMask::NameToLayer(MORVA_LITERAL("Navi"));
    // Clears only the Navi layer's bit: layer 8 would give ~(1 << 8), everything except bit 8. A
    // negative index means there is no such layer; it must not be used as a shift count, so all
    // layers are drawn instead.
    dest->set_cullingMask(navi >= 0 ? ~(1 << navi) : -1);
    dest->set_orthographicSize(src->get_orthographicSize());
}

void MirrorReflection::OnWillRenderObject() {
    if (!get_enabled()) return;
    auto* r = get_gameObject()->GetComponent<MorvaEngine::Renderer>();
    if (r == nullptr || !r->get_enabled()) return;
    MorvaEngine::Material* material = r->get_sharedMaterial();
    MorvaEngine::Camera* current = MorvaEngine::Camera::get_current();
    if (material == nullptr || current == nullptr) return;
    // Must come first, since the lines below use both references without checking them.
    CreateMirrorObjects(current);
    // The mirror faces against its own forward axis, so the plane's normal is the negated forward.
    const Vector3 n = -get_transform()->get_forward();
    UpdateCameraModes(current, reflectionCamera.Get());
    const Vector3 f = current->get_transform()->get_forward();
    // Reflects the view direction in the plane. For f = (0, -0.6, 0.8) and n = (0, 1, 0), the dot
    // product is 0.6, the added part is (0, 1.2, 0) and the result is (0, 0.6, 0.8).
    const Vector3 reflected = f + n * (2.0f * Vector3::Dot(-f, n));
    reflectionCamera->set_targetTexture(reflectionTexture.Get());
    // LookAt takes a point, so the direction is added to the mirror's position, where the camera
    // was placed when created.
    reflectionCamera->get_transform()->LookAt(get_transform()->get_position() + reflected);
    reflectionCamera->Render();
    material->SetTexture(MORVA_LITERAL("_MainTex"), reflectionTexture.Get());
}

void MirrorReflection::OnDisable() {
    if (reflectionTexture) MorvaEngine::Object::DestroyImmediate(reflectionTexture.Get());
    // Clearing the references lets CreateMirrorObjects build new ones if the mirror is drawn
    // again.
    reflectionTexture = nullptr;
    if (reflectionCamera) MorvaEngine::Object::DestroyImmediate(reflectionCamera.Get());
    reflectionCamera = nullptr;
}

void PlayerTargetGuideController::Start() {
    PlayerTargetGuideController* self = this;
    MorvaOps::MorvaAsync::InvokeAfterDelay::Call(managed::NewDelegate<System::Action>([self] {
                                                     // The component may be destroyed before the delay
                                                     // ends, so the captured pointer is checked before
                                                     // use.
                                                     if (managed::IsAlive(self)) self->Ready();
                                                 }),
                                                 2.0f);
}

void PlayerTargetGuideController::Update() {
    // Until Ready has run, neither renderer is touched, and both keep the state they started with.
    if (!ready) return;
    QuestBattleController* controller = QuestBattleController::get_Instance();
    if (!::Vantor::Common::GameConstant::IsPlayerTargetGuideView || controller == nullptr ||
        !controller->get_IsControllableOnQuest()) {
        set_active(false);
        return;
    }
    Managers::PlayablesManager* manager = Managers::PlayablesManager::get_Instance();
    Characters::Playable* playable = manager != nullptr ? manager->get_Playable() : nullptr;
    // The target is asked for again on each update, so the guide switches or hides as soon as the
    // playable's answer changes. A missing manager or playable counts as no target.
    MorvaEngine::GameObject* target = playable != nullptr ? playable->AutoAttackTuraningTarget() : nullptr;
    if (target == nullptr) {
        set_active(false);
        return;
    }
    Place(target->get_transform()->get_position());
}

void PlayerTargetGuideController::Place(Vector3 target) {
    set_active(true);
    MorvaEngine::Transform* c = circle->get_transform();
    c->set_position(target + Vector3{0, 0.2f, 0});
    const Vector3 angles = c->get_localEulerAngles();
    // Spins the circle by 100 degrees per second around its z axis, 2 degrees in a 0.02 s frame.
    c->set_localEulerAngles(Vector3{angles.x, angles.y, angles.z - 100.0f * Time::get_deltaTime()});
    arrow->SetPosition(1, target + Vector3{0, 1.3f, 0});
    // Point 1 stays 1.3 above the target while this end moves, so the arrow's length swings
    // between 1.0 and 1.5. The bob repeats once a second: at time 0.7, PingPong gives 0.3 and the
    // end sits 2.6 above the target.
    arrow->SetPosition(0, target + Vector3{0, 2.3f + MorvaEngine::Mathf::PingPong(Time::get_time(), 0.5f), 0});
}

void PlayerTargetGuideController::set_active(bool on) {
    // The arrow's state stands for both renderers, so the circle's renderer must not be switched
    // separately, or this early return would leave the two out of step.
    if (arrow->get_enabled() == on) return;
    arrow->set_enabled(on);
    auto* circleRenderer = circle->get_gameObject()->GetComponent<MorvaEngine::Renderer>();
    if (circleRenderer == nullptr) managed::ThrowNullReference();
    circleRenderer->set_enabled(on);
}

}  // namespace Vantor::Games::QuestBattle

namespace qu = Vantor::Games::QuestBattle::Utils;
namespace qb = Vantor::Games::QuestBattle;

MORVA_BIND(qu::CharacterInsideCamera) {
    MORVA_METHOD(ConstraintInsideCamera);
    MORVA_METHOD(ReportEdge);
}

MORVA_BIND(qu::ResetShader) {
    MORVA_FIELD(shaderName);
    MORVA_FIELD(shader);
    MORVA_FIELD(skinnedMeshRenderer);
    MORVA_FIELD(renderer);
    MORVA_METHOD(Awake);
}

MORVA_BIND(qu::Twinkle) {
    MORVA_FIELD(OnComplete);
    MORVA_FIELD(Length);
    MORVA_FIELD(Rate);
    MORVA_FIELD(Delay);
    MORVA_FIELD(Object);
    MORVA_FIELD(isVisible, managed::FieldAttr::Private);
    MORVA_FIELD(twinkleProgress, managed::FieldAttr::Private);
    MORVA_FIELD(delayProgress, managed::FieldAttr::Private);
    MORVA_FIELD(totalProgress, managed::FieldAttr::Private);
    MORVA_METHOD(Set);
    MORVA_METHOD(Update);
}

MORVA_BIND(qb::DashLineEffect) {
    MORVA_FIELD(lifeTime);
    MORVA_FIELD(moveSpeed);
    MORVA_FIELD(lr);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
}

MORVA_BIND(qb::SparkLineEffect) {
    MORVA_FIELD(width);
    MORVA_FIELD(length);
    MORVA_FIELD(LifeTime);
    MORVA_FIELD(LengthSpeed);
    MORVA_FIELD(lr);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
}

MORVA_BIND(qb::LineFxController) {
    MORVA_FIELD(lr);
    MORVA_FIELD(lifeTime);
    MORVA_FIELD(progress);
    MORVA_FIELD(baseLength);
    MORVA_FIELD(widthRate);
    MORVA_FIELD(widthCurve);
    MORVA_FIELD(lengthCurve);
    MORVA_FIELD(gcolor);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(Update);
}

MORVA_BIND(qb::SlashFxController) {
    MORVA_FIELD(lr);
    MORVA_FIELD(duration);
    MORVA_FIELD(progress);
    MORVA_FIELD(widthCurve);
    MORVA_FIELD(lengthCurve);
    MORVA_FIELD(gcolor);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(Update);
}

MORVA_BIND(qb::MirrorReflection) {
    MORVA_FIELD(TextureSize);
    MORVA_FIELD(reflectionCamera, managed::FieldAttr::Private);
    MORVA_FIELD(reflectionTexture, managed::FieldAttr::Private);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnWillRenderObject);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(CreateMirrorObjects);
    MORVA_METHOD(UpdateCameraModes);
}

// Ready is not bound; only the delegate made in Start calls it.
MORVA_BIND(qb::PlayerTargetGuideController) {
    MORVA_FIELD(arrow);
    MORVA_FIELD(circle);
    MORVA_FIELD(ready, managed::FieldAttr::Private);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(set_active);
    MORVA_METHOD(Place);
}
