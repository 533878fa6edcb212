/*
 * Shows a pooled particle effect at the point of a tap and switches the toolkit's multi-touch by
 * scene. Create loads the rig and calls Init, which finds the effect camera and fills the pool;
 * from then on Update does the work each frame. The instance and the camera are static, so Init
 * has to run before an effect can be loaded or placed.
 */
#include "game/common/TapEffect.h"

#include "game/battle/quest/EffectLifeTime.h"
#include "game/common/I18n.h"
#include "game/common/SceneManager.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/input/UICamera.h"

namespace Vantor::Common {
namespace {
using SceneList = System::Collections::Generic::List<Scenes>;

SceneList* ListOf(std::initializer_list<Scenes> scenes) {
    auto* list = managed::New<SceneList>();
    for (Scenes s : scenes) list->Add(s);
    return list;
}
}  // namespace

// QuestBattle is in both lists: several touches count there, but a tap shows no effect.
TapEffect::TapEffect()
    : ignoreScenes(ListOf({Scenes::QuestBattle, Scenes::TeamBattleCore, Scenes::CharacterDetail,
                           Scenes::QuestBattleResult, Scenes::QuestBattlePause, Scenes::OtherMenuOption})),
      multiTouchScenes(ListOf({Scenes::QuestBattle})) {}

TapEffect* TapEffect::get_instance() { return instance.Get(); }
MorvaEngine::Camera* TapEffect::get_currentCamera() { return currentCamera.Get(); }

void TapEffect::Create() {
    // A rig destroyed from outside counts as none, so a new one can take its place.
    if (managed::IsAlive(instance.Get())) return;
    auto* rig =
        I18n::ResourcesLoad<MorvaEngine::GameObject>(System::String::New(tapEffectControlPath), nullptr,
                                                     Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Never);
    if (rig == nullptr) return;  // the load has logged why
    instance = rig->AddComponent<TapEffect>();
    // Init is called directly, not left to an engine callback, so the camera and the pool are
    // ready when Create returns.
    instance.Get()->Init();
    MorvaEngine::Object::DontDestroyOnLoad(rig);
}

void TapEffect::ResetForTests() {
    if (TapEffect* effect = instance.Get(); managed::IsAlive(effect))
        MorvaEngine::Object::DestroyImmediate(effect->get_gameObject());
    instance = nullptr;
    currentCamera = nullptr;
}

void TapEffect::Init() {
    // The camera sits on the rig's first child, so the order of children in the prefab matters. It
    // must be set before the loop below, because LoadEffect parents each effect to it.
    currentCamera = get_transform()->GetChild(0)->GetComponent<MorvaEngine::Camera>();
    // Spawned all at once and then given back, so the pool holds ten and a tap never loads the prefab.
    MorvaEngine::GameObject* warm[kPooledEffects] = {};
    for (MorvaEngine::GameObject*& effect : warm) effect = LoadEffect();
    for (MorvaEngine::GameObject* effect : warm) {
        // A failed load leaves a null slot and just makes the pool smaller: two failures leave
        // eight spare effects.
        if (effect == nullptr) continue;
        // Added before the effect goes back, so Update normally finds the component already there.
        effect->AddComponent<Games::QuestBattle::EffectLifeTime>();
        Pellings::ResourceManager::Unspawn(effect);
    }
}

MorvaEngine::GameObject* TapEffect::LoadEffect() {
    return I18n::ResourcesLoad<MorvaEngine::GameObject>(System::String::New(tapEffectPath),
                                                        currentCamera.Get()->get_transform(),
                                                        Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Never);
}

void TapEffect::UpdateTouchType() {
    const bool multiTouch = multiTouchScenes->Contains(SceneManager::get_Instance()->get_CurrentScene());
    // No toolkit camera yet (the first screens): nothing to switch.
    UICamera* handler = UICamera::get_eventHandler();
    // Written only on a difference, since this runs every frame.
    if (handler != nullptr && handler->allowMultiTouch != multiTouch) handler->allowMultiTouch = multiTouch;
}

void TapEffect::Update() {
    // Has to come before the ignored-scene return: QuestBattle is ignored for effects, and behind
    // that return its multi-touch would not be switched on.
    UpdateTouchType();
    if (ignoreScenes->Contains(SceneManager::get_Instance()->get_CurrentScene())) return;
    // Reacts to the frame in which the press begins, so holding a finger down does not spawn more
    // effects.
    if (!MorvaEngine::Input::GetMouseButtonDown(0)) return;
    MorvaEngine::GameObject* effect = LoadEffect();
    if (effect == nullptr) return;  // the load has logged why
    auto* lifetime = effect->GetComponent<Games::QuestBattle::EffectLifeTime>();
    // Covers an effect that did not come from the ones Init prepared, or whose component has been
    // destroyed.
    if (!managed::IsAlive(lifetime)) lifetime = effect->AddComponent<Games::QuestBattle::EffectLifeTime>();
    // Back in the pool a second later.
    lifetime->lifeTime = 1.0f;
    MorvaEngine::Vector3 screen = MorvaEngine::Input::get_mousePosition();
    // With a finger on the screen the first touch gives the position; the mouse position serves
    // when there is no touch.
    if (MorvaEngine::Input::get_touchCount() > 0) {
        const MorvaEngine::Vector2 touch = MorvaEngine::Input::GetTouch(0).get_position();
        screen = MorvaEngine::Vector3{touch.x, touch.y, 0.0f};
    }
    // Set after the spawn, because a reused effect would otherwise show where it last played. The
    // conversion uses the effect camera, the one the effect hangs under, so it appears at the
    // tapped point in that camera's view.
    effect->get_transform()->set_position(currentCamera.Get()->ScreenToWorldPoint(screen));
}

}  // namespace Vantor::Common

// The two scene lists are bound as instance fields, while the rig and camera references are bound
// as statics.
MORVA_BIND(Vantor::Common::TapEffect) {
    using namespace managed;
    MORVA_STATIC_FIELD(instance);
    MORVA_STATIC_FIELD(currentCamera);
    MORVA_FIELD(ignoreScenes);
    MORVA_FIELD(multiTouchScenes);
    MORVA_METHOD(Create, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(Init);
    MORVA_METHOD(LoadEffect);
    MORVA_METHOD(Update);
    MORVA_METHOD(UpdateTouchType, MethodAttr::Private);
}

MORVA_BIND(UICameraController) { MORVA_METHOD(Awake); }
