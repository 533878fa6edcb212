/*
 * Moves a dropped item through two phases, told apart by isAbsorb. SetItem must run on each use:
 * it resets both progress counters, picks the tuning for the item type and launches the rigid
 * body. While isAbsorb is false, FixedUpdate bounces the body and Update counts boundProgress;
 * past 1 it calls StartFlight, which moves the item into the UI camera's space and stops the
 * physics. From then on Update only calls Fly, which follows the curve, credits the HUD once and
 * finally unspawns the object. itemObj is the shared marker: while it is set, the delivery is
 * still due.
 */
#include "game/battle/quest/BoundItem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "game/battle/hud/BattleNotices.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/managers/EffectManager.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/WidgetUtils.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "scripting-api/rendering/Renderer.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Games::QuestBattle::Battle {

namespace {
using MorvaEngine::Vector3;
using ParticleArray = managed::Array<MorvaEngine::ParticleSystem*>;

namespace Widgets = ::Vantor::Common::Widgets;

Managers::EffectManager* BoundEffects() { return Managers::EffectManager::get_Instance(); }

// The true argument takes in inactive children too, so caching, shrinking and restoring all work
// on the same set of systems.
ParticleArray* BoundParticlesOf(MorvaEngine::GameObject* model) {
    return model->GetComponentsInChildren<MorvaEngine::ParticleSystem>(true);
}

// The HUD's icon pops when its counter grows.
void IgniteIcon(UISprite* icon) {
    if (icon == nullptr) return;
    if (auto* tween = icon->GetComponent<IconUITween>()) tween->Ignite();
}
}  // namespace

// Holds what stays the same across uses of one object: the trail lookup and the axis the model
// tumbles around in flight. Whatever differs per drop belongs in SetItem.
void BoundItem::Awake() {
    viewTrail = GetComponentInChildren<MorvaEngine::TrailRenderer>();
    coinRotate = MorvaEngine::Random::get_onUnitSphere();
    if (!startPropertyDictionary) startPropertyDictionary = managed::New<StartProperties>();
}

// Looked up on each call and possibly null, so callers test the result before using it.
MorvaEngine::Rigidbody* BoundItem::Body() { return GetComponent<MorvaEngine::Rigidbody>(); }

// Weights the points by the Bernstein terms, which add up to 1. At t = 0.5 they are 0.125, 0.375,
// 0.375 and 0.125.
Vector3 BoundItem::GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    // Fly passes a progress that runs on to 1.5; the clamp holds the item at the end point during
    // that time.
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

// Makes the object ready for a new drop, undoing what the last flight left behind: kinematic body,
// disabled collider, UI layer, raised render queue and finished progress. A null model means the
// item uses a mesh among its own children.
void BoundItem::SetItem(ItemType type, int32_t value, MorvaEngine::Transform* absorbEnd, MorvaEngine::GameObject* model,
                        System::String* resourceId, System::String* resourceNameKey) {
    absorbStartPos = absorbEndPos = Vector3{};
    boundProgress = absorbProgress = 0;
    isAbsorb = false;
    MorvaEngine::Rigidbody* body = Body();
    // Has to precede the launch velocity set at the end, since a kinematic body is not moved by
    // its velocity.
    if (body != nullptr) body->set_isKinematic(false);
    if (auto* sphere = GetComponent<MorvaEngine::SphereCollider>()) sphere->set_enabled(true);
    itemType = type;
    itemValue = value;
    rscId = resourceId;
    rscNameKey = resourceNameKey;
    absorbEndTransform = absorbEnd;
    SetRenderQueue(-1);  // back on the field, drawn as its materials say
    ::Vantor::Utils::LayersUtils::SetLayerRecursively(get_gameObject(), MORVA_LITERAL("Evade"));
    itemObj = model;
    if (viewTrail) viewTrail->set_enabled(false);
    if (!itemObj) {
        // A coin carries its own model: the first mesh among its children, shown again on every use.
        if (auto* mesh = GetComponentInChildren<MorvaEngine::MeshRenderer>()) {
            itemObj = mesh->get_gameObject();
            mesh->set_enabled(true);
        }
    }
    if (itemObj) {
        // Must happen before StartFlight shrinks the systems, or the shrunken values would be the
        // ones restored later.
        CacheParticleSystemStartProperty();
        MorvaEngine::Transform* t = itemObj->get_transform();
        // Angle and scale are stored before the random turn below, so Fly can hand the model back
        // in the pose it came with.
        startAngle = t->get_localEulerAngles();
        startScale = t->get_localScale();
        ::Vantor::Utils::LayersUtils::SetLayerRecursively(itemObj.Get(), MORVA_LITERAL("Map"));
        t->Rotate(Vector3::get_up(), MorvaEngine::Random::Range(0.0f, 360.0f));
    }
    // A random point within radius 3 scatters the drops: up to 3 sideways, while the halved y adds
    // -1.5 to 1.5 to the upward speed. A coin therefore starts at 7.5 to 10.5 upwards, the other
    // two kinds at 5.5 to 8.5.
    const Vector3 r = MorvaEngine::Random::get_insideUnitSphere() * 3.0f;
    Vector3 launch{};
    auto* sphere = GetComponent<MorvaEngine::SphereCollider>();
    auto radius = [sphere](float value) {
        if (sphere != nullptr) sphere->set_radius(value);
    };
    switch (itemType) {
        case ItemType::COIN:
            boundTime = MorvaEngine::Random::Range(1.0f, 1.5f);
            radius(0.3f);
            absorbTime = 0.6f;
            bezierPower = 1.0f;
            launch = Vector3{r.x, r.y * 0.5f + 9, r.z};
            break;
        case ItemType::PACKAGE:
            boundTime = 2.0f;
            radius(0.3f);
            absorbTime = 0.65f;
            bezierPower = 1.0f;
            launch = Vector3{r.x, r.y * 0.5f + 7, r.z};
            break;
        case ItemType::SOULPIECE:
            boundTime = 2.0f;
            radius(0.66f);
            absorbTime = 0.8f;
            bezierPower = 0.66f;
            launch = Vector3{r.x, r.y * 0.5f + 7, r.z};
            break;
        // Any other type keeps the times and radius the object already had and gets a zero launch
        // velocity, so it just drops.
        default:
            break;
    }
    if (body != nullptr) body->set_velocity(launch);
}

// Stores start size and speed by system name, because StartFlight overwrites both on a soul piece.
// Clearing first keeps entries of a former model from being applied to this one.
void BoundItem::CacheParticleSystemStartProperty() {
    // Created here as well, so the method does not depend on Awake having run.
    if (!startPropertyDictionary) startPropertyDictionary = managed::New<StartProperties>();
    startPropertyDictionary->Clear();
    if (!itemObj) return;
    ParticleArray* systems = BoundParticlesOf(itemObj.Get());
    for (int32_t i = 0; i < systems->Length(); ++i) {
        MorvaEngine::ParticleSystem* ps = systems->Get()[i];
        // A later system of the same name replaces an earlier one.
        startPropertyDictionary->set_Item(
            ps->get_name(), managed::New<StartPropertyParticleSystem>(ps->get_startSize(), ps->get_startSpeed()));
    }
}

// Writes the cached values back to the systems of the current model. It needs itemObj, so it must
// be called before the model is let go; systems without an entry stay as they are.
void BoundItem::RestoreParticleSystemProperty() {
    if (!itemObj || !startPropertyDictionary) return;
    ParticleArray* systems = BoundParticlesOf(itemObj.Get());
    for (int32_t i = 0; i < systems->Length(); ++i) {
        MorvaEngine::ParticleSystem* ps = systems->Get()[i];
        StartPropertyParticleSystem* cached = nullptr;
        if (!startPropertyDictionary->TryGetValue(ps->get_name(), &cached) || cached == nullptr) continue;
        ps->set_startSize(cached->StartSize);
        ps->set_startSpeed(cached->StartSpeed);
    }
}

// Adds sparkles in both phases but moves the body only while the item bounces; in flight Fly sets
// the position.
void BoundItem::FixedUpdate() {
    const float dt = MorvaEngine::Time::get_deltaTime();
    if (isAbsorb) {
        // The position is in the UI camera's space by now, hence the separate UI emitter. Sparkles
        // stop at 1.1, shortly after arrival, though the object lives on until 1.5.
        if (absorbProgress < 1.1f && MorvaEngine::Random::get_value() < 0.33f)
            if (auto* effects = BoundEffects()) effects->EmitKiraShineForUI(get_transform()->get_position(), 1);
        return;
    }
    MorvaEngine::Transform* t = get_transform();
    if (MorvaEngine::Random::get_value() < 0.2f)
        if (auto* effects = BoundEffects()) effects->EmitKiraShine(t->get_position(), 1);
    MorvaEngine::Rigidbody* body = Body();
    if (body == nullptr) return;
    Vector3 v = body->get_velocity();
    auto* sphere = GetComponent<MorvaEngine::SphereCollider>();
    const float radius = sphere != nullptr ? sphere->get_radius() : 0.0f;
    const float centre = sphere != nullptr ? sphere->get_center().y : 0.0f;
    Vector3 position = t->get_position();
    // Tests the lowest point of the sphere against the ground at y = 0. With radius 0.3 and centre
    // 0, a coin touches below y = 0.3. Only a falling item bounces; without the sign test, one
    // still below the plane on its way up would lose speed again at each step.
    if (v.y < 0 && position.y + centre - radius < 0) {
        // The factor damps all three axes, so the item also slows sideways: falling at 5 it leaves
        // at 3.5, and a sideways speed of 2 becomes 1.4.
        v = Vector3{v.x, std::fabs(v.y), v.z} * 0.7f;
        position.y = radius - centre;  // resting on the ground plane
        t->set_position(position);
    }
    v = v + Vector3::get_down() * (plusGravity * dt);
    body->set_velocity(v);
}

// Switches from bouncing to flying. Update has already checked itemObj, which is used here without
// a test.
void BoundItem::StartFlight() {
    UI::UIController* hud = UI::UIController::get_Instance();
    MorvaEngine::Camera* main = MorvaEngine::Camera::get_main();
    MorvaEngine::Camera* uiCamera = hud != nullptr ? hud->CurrentUICamera.Get() : nullptr;
    if (main == nullptr || !managed::IsAlive(uiCamera)) return;  // keeps bouncing until both exist
    // Set only once both cameras are known. On an early return boundProgress stays above 1, so
    // Update tries again on the next frame.
    isAbsorb = true;
    // Going through screen coordinates keeps the item at the same spot on the screen although
    // another camera draws it from now on.
    absorbStartPos = uiCamera->ScreenToWorldPoint(main->WorldToScreenPoint(get_transform()->get_position()));
    MorvaEngine::Transform* model = itemObj->get_transform();
    model->set_localScale(model->get_localScale() * 0.3f);
    if (itemType == ItemType::SOULPIECE) {
        ParticleArray* systems = BoundParticlesOf(itemObj.Get());
        for (int32_t i = 0; i < systems->Length(); ++i) {
            MorvaEngine::ParticleSystem* ps = systems->Get()[i];
            const int32_t count = ps->get_particleCount();
            // The start values below affect only particles still to be emitted, so those already
            // alive are shrunk and slowed one by one to match.
            if (count > 0) {
                auto* particles = managed::Array<MorvaEngine::ParticleSystem::Particle>::New(count);
                const int32_t n = ps->GetParticles(particles);
                for (int32_t k = 0; k < n; ++k) {
                    auto& p = particles->Get()[k];
                    p.set_size(p.get_size() * 0.3f);
                    p.set_velocity(p.get_velocity() * 0.3f);
                }
                ps->SetParticles(particles, n);
            }
            ps->set_startSize(ps->get_startSize() * 0.3f);
            ps->set_startSpeed(ps->get_startSpeed() * 0.3f);
        }
    }
    // Without a target the end position stays at the zero that SetItem gave it.
    if (absorbEndTransform) absorbEndPos = absorbEndTransform->get_position();
    // Behind the UI's plane, where the UI camera (clearing depth) still draws it: in front of it, writing depth, the
    // item hid every widget drawn after it, the pause popup and its dimming among them. DrawOverTheCounter keeps it
    // over the HUD.
    absorbEndPos.z += 1.0f;
    // Start and end share one depth and startVec.z is zeroed below, so all control points of the
    // curve lie in one plane.
    absorbStartPos.z = absorbEndPos.z;
    // Spreads the arrivals of drops released together: a coin's 0.6 seconds becomes 0.48 to 0.72.
    // SetItem assigns absorbTime anew for the known types, so the factor does not build up for
    // them.
    absorbTime *= MorvaEngine::Random::Range(0.8f, 1.2f);
    // Offsets the second control point in a random direction, by up to 2 for coins and packages
    // and 1.32 for soul pieces, so each drop bends along its own path.
    startVec = MorvaEngine::Random::get_insideUnitSphere() * (2.0f * bezierPower);
    startVec.z = 0;
    ::Vantor::Utils::LayersUtils::SetLayerRecursively(get_gameObject(), MORVA_LITERAL("UI"));
    // Hands the movement over to Fly; otherwise physics would go on pushing the body off the
    // curve.
    if (MorvaEngine::Rigidbody* body = Body()) body->set_isKinematic(true);
    // On the UI layer the battle reads its touches from the colliders under a ray of the UI camera: the sphere (a
    // hundred pixels of the HUD) would take a thumb put down on the field where the drop flies by, and the pad would
    // never get it. The flight needs no collider; the next use's SetItem turns it on again.
    if (auto* sphere = GetComponent<MorvaEngine::SphereCollider>()) sphere->set_enabled(false);
    Widgets::PlaySe(::Vantor::Common::SeEvent::SoulAbsorb01);
}

// Without a live counter widget or draw call the queue stays at the last value set.
void BoundItem::DrawOverTheCounter() {
    UIWidget* counter = absorbEndTransform ? absorbEndTransform->GetComponent<UIWidget>() : nullptr;
    UIDrawCall* call = counter != nullptr ? counter->drawCall.Get() : nullptr;
    // Its place among the panels' draw calls moves as they are rebuilt: read each frame.
    if (managed::IsAlive(call)) SetRenderQueue(call->get_renderQueue() + 1);
}

void BoundItem::SetRenderQueue(int32_t queue) {
    // Called each frame in flight, so an unchanged queue must return before the search through the
    // children and the access to their materials.
    if (queue == renderQueue) return;
    renderQueue = queue;
    auto* renderers = GetComponentsInChildren<MorvaEngine::Renderer>(true);
    for (int32_t i = 0; renderers != nullptr && i < renderers->Length(); ++i) {
        MorvaEngine::Renderer* renderer = (*renderers)[i];
        // The renderer's own copy: the shared material also draws the items still on the field.
        if (!managed::IsAlive(renderer) || !managed::IsAlive(renderer->get_sharedMaterial())) continue;
        renderer->get_material()->set_renderQueue(queue);
    }
}

// One frame of the flight: advance, place, spin, then deliver past 1 and remove past 1.5. Progress
// is a share of absorbTime, so a coin at exactly 0.6 seconds is removed about 0.3 seconds after it
// arrives.
void BoundItem::Fly(float dt) {
    if (absorbTime > 0) absorbProgress += dt / absorbTime;
    // The last two control points coincide, so the item slows to a stop at the counter. At half
    // progress startVec still shifts it by 0.375 of its length.
    get_transform()->set_position(
        GetPoint(absorbStartPos, absorbStartPos + startVec, absorbEndPos, absorbEndPos, absorbProgress));
    DrawOverTheCounter();
    if (itemObj) {
        MorvaEngine::Transform* model = itemObj->get_transform();
        model->Rotate(coinRotate, 250.0f * dt);
        // Shrinks by a share of the remaining scale: at a dt of 0.02 each frame takes away 30
        // percent. The full size comes back from startScale on delivery.
        if (itemType == ItemType::SOULPIECE && absorbProgress > 0.75f)
            model->set_localScale(Vector3::Lerp(model->get_localScale(), Vector3{}, dt * 15.0f));
    }
    if (viewTrail) viewTrail->set_enabled(true);
    // Clearing itemObj below closes this block, which is why the value is credited once although
    // progress stays above 1 for many frames.
    if (absorbProgress > 1.0f && itemObj) {
        const bool known =
            itemType == ItemType::COIN || itemType == ItemType::PACKAGE || itemType == ItemType::SOULPIECE;
        if (!known) {
            // Repeats every frame until the item is removed: the model is not let go.
            ::Debug::LogError(System::String::New("ドロップアイテムの種類が不正です。" + get_name()->ToUTF8() +
                                                  "/type=" + managed::Box(itemType)->ToString()->ToUTF8() +
                                                  "/val=" + std::to_string(itemValue)));
        } else {
            MorvaEngine::Transform* model = itemObj->get_transform();
            model->set_localEulerAngles(startAngle);
            model->set_localScale(startScale);
            if (itemType == ItemType::COIN) {
                // A coin's mesh belongs to the coin itself, so it is hidden rather than unspawned;
                // SetItem shows it again.
                if (auto* renderer = itemObj->GetComponent<MorvaEngine::MeshRenderer>()) renderer->set_enabled(false);
            } else {
                // Comes before Unspawn and before itemObj is cleared, so the next user of the
                // model finds its particles at full size and speed.
                RestoreParticleSystemProperty();
                Pellings::ResourceManager::Unspawn(itemObj.Get());
            }
            itemObj = nullptr;
            UI::UIController* hud = UI::UIController::get_Instance();
            UI::OptionsUI* options = hud != nullptr ? hud->OptionsUI.Get() : nullptr;
            if (itemType == ItemType::COIN) {
                // With no HUD or options panel the counter and icon are skipped and only the sound
                // plays.
                if (options != nullptr) {
                    options->set_Coins(options->get_Coins() + itemValue);
                    IgniteIcon(options->get_CoinsIcon());
                }
                Widgets::PlaySe(::Vantor::Common::SeEvent::GetGold);
            } else if (itemType == ItemType::PACKAGE) {
                if (options != nullptr) {
                    options->set_PresentBox(options->get_PresentBox() + itemValue);
                    IgniteIcon(options->get_PresentBoxIcon());
                }
                Widgets::PlaySe(::Vantor::Common::SeEvent::GetItem);
            } else {
                Widgets::PlaySe(::Vantor::Common::SeEvent::SoulAbsorb02);
                // A soul piece changes no counter here; it is announced by its resource id and
                // name key, and itemValue is not read.
                if (auto* notices = GetItemInfosContainerUI::get_Instance()) notices->PushItemInfo(rscId, rscNameKey);
                ::Debug::Log(
                    System::String::New("ソウルピース取得 value " + (rscId ? rscId->ToUTF8() : std::string())));
            }
        }
    }
    if (absorbProgress > 1.5f) {
        RestoreParticleSystemProperty();
        Pellings::ResourceManager::Unspawn(get_gameObject());
    }
}

// Runs per frame and decides the phase; isAbsorb stays true until the next SetItem.
void BoundItem::Update() {
    const float dt = MorvaEngine::Time::get_deltaTime();
    if (isAbsorb) {
        Fly(dt);
        return;
    }
    // An item without a model neither ages nor takes off.
    if (!itemObj) return;
    // Counts the bounce phase as a share of boundTime: a package with 2 seconds gains 0.01 at a dt
    // of 0.02 and takes off once the sum exceeds 1.
    if (boundTime > 0) boundProgress += dt / boundTime;
    itemObj->get_transform()->Rotate(Vector3::get_up(), 150.0f * dt);
    if (boundProgress > 1.0f) StartFlight();
}

MORVA_BIND(StartPropertyParticleSystem) {
    MORVA_FIELD(StartSize);
    MORVA_FIELD(StartSpeed);
}

// The Private attribute concerns the binding only; in the C++ class these fields are public.
MORVA_BIND(BoundItem) {
    MORVA_METHOD(Awake);
    MORVA_METHOD(SetItem).Params("itemType, itemValue, absorbEndTransform, itemObj, rscId, rscNameKey");
    MORVA_METHOD(Update);
    MORVA_METHOD(FixedUpdate);
    MORVA_METHOD(GetPoint).Params("p0, p1, p2, p3, t");
    MORVA_METHOD(CacheParticleSystemStartProperty);
    MORVA_METHOD(RestoreParticleSystemProperty);
    MORVA_FIELD(boundTime);
    MORVA_FIELD(absorbTime);
    MORVA_FIELD(bezierPower);
    MORVA_FIELD(plusGravity);
    MORVA_FIELD(itemType, managed::FieldAttr::Private);
    MORVA_FIELD(itemValue, managed::FieldAttr::Private);
    MORVA_FIELD(itemObj, managed::FieldAttr::Private);
    MORVA_FIELD(viewTrail, managed::FieldAttr::Private);
    MORVA_FIELD(absorbEndTransform, managed::FieldAttr::Private);
    MORVA_FIELD(startPropertyDictionary, managed::FieldAttr::Private);
}

}  // namespace Vantor::Games::QuestBattle::Battle
