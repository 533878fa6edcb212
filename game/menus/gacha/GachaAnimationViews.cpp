/*
 * Takes a draw from the set-up task to the scene change. GachaAnimationScreen owns the order of
 * steps and reaches its player through virtual hooks, which the two views forward to their own
 * controllers. Initialize loads the draw and starts a coroutine that waits first for the
 * controller's cache and then for the ready flag. Taps, and for several draws the controller's
 * last-character callback, end in SkipClicked, where isNextScene lets a single scene change
 * through. The debug view replaces the task, the start and the tap handling so that one typed
 * character can be played again and again.
 */
#include "game/menus/gacha/GachaAnimationViews.h"

#include <string>

#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "game/common/CommonPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SoundManager.h"
#include "game/common/TutorialManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/menus/gacha/CharaGachaController.h"
#include "game/menus/gacha/GachaAnimationPlayer.h"
#include "game/model/GachaModels.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/interaction/UIInput.h"

namespace Vantor::Menus::Gacha {

using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::SoundManager;

// --- shared screen ---

void GachaAnimationScreen::RegisteringTaskPhase() {
    // The task is not over when Initialize returns: AnimationStart reports it complete later, once
    // the controller is cached. The completed action is what sets ready, and until then taps and
    // skips are ignored.
    GachaAnimationScreen* self = this;
    RegisterCompletedAction(managed::NewDelegate<System::Action>([self] { self->ready = true; }));
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

// No track is started here; the home music is muted and the sound manager is told to unload banks.
void GachaAnimationScreen::PlayBGM() {
    if (SoundManager* sound = SoundManager::get_Instance()) {
        sound->MuteHomeBGM();
        sound->UnloadExceptGachaBGMBank();
    }
}

void GachaAnimationScreen::Initialize() {
    // The order matters: the controller must exist before InitializeController uses it, and
    // gachaDrawInfos must be filled before it is handed over. The base version does nothing, which
    // suits a view whose controller is already assigned as a reference.
    CreateController();
    Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::CharaGachaAnimation);
    InfoArray* infos =
        parameter != nullptr ? parameter->Get<InfoArray*>(Model::GachaDrawInfo::DrawnGachaInfos, nullptr) : nullptr;
    // A missing parameter or entry becomes an empty array, so the Length calls that follow have an
    // object to work on.
    gachaDrawInfos = infos != nullptr ? infos : InfoArray::New(0);
    InitializeController();
    // A single draw gets no skip button and no last-character hook, so the screen waits for a tap
    // to leave. An empty array takes the other branch, like several draws.
    if (gachaDrawInfos->Length() == 1) {
        if (skipButton) skipButton->SetActive(false);
    } else {
        SetLastCharacterHook();
    }
    StartCoroutine(AnimationStart());
}

managed::Enumerator GachaAnimationScreen::AnimationStart() {
    while (!ControllerWasCached()) co_yield nullptr;
    // CompleteTask has to come between the two waits. Waiting for ready first would never end,
    // because ready is set by the action that runs on completion.
    CompleteTask();
    while (!ready) co_yield nullptr;
    ControllerStart();
}

// fallThrough is one static slot for events that no widget takes. Pointing it at this object
// brings such taps to OnClick, and OnDisable clears it so that it does not keep referring to a
// disabled screen.
void GachaAnimationScreen::OnEnable() { UICamera::fallThrough = get_gameObject(); }

void GachaAnimationScreen::OnDisable() { UICamera::fallThrough = nullptr; }

void GachaAnimationScreen::OnClick() {
    if (!ready || !ControllerWasCached()) return;
    // A tap that the controller uses for a skip ends here, so the same tap cannot also leave the
    // screen.
    if (ControllerTapSkip()) return;
    // Before the first cut has started a tap neither skips nor leaves.
    if (!ControllerHasStarted()) return;
    SkipClicked(true);
}

void GachaAnimationScreen::SkipClicked(bool playSe) {
    // The last-character hook and a tap can both arrive here, so the second call has to stop
    // before it plays a sound or requests another scene.
    if (!ready || isNextScene) return;
    if (playSe) {
        if (SoundManager* sound = SoundManager::get_Instance()) sound->PlaySe(Vantor::Common::SeEvent::Skip, nullptr);
    }
    // Exactly one draw leads to the detail scene; zero or several lead to the result scene.
    const bool single = gachaDrawInfos && gachaDrawInfos->Length() == 1;
    const Scenes next = single ? Scenes::CharacterDetail : Scenes::CharaGachaResult;
    Vantor::Managers::TutorialManager* tutorial = Vantor::Managers::TutorialManager::get_Instance();
    const bool inTutorial = tutorial != nullptr && tutorial->get_IsTutorial();
    // Called for any number of draws while the tutorial runs, whereas the extra parameter below
    // also requires a single draw.
    if (inTutorial) tutorial->EndShopToCharacterDetail();
    Model::SceneParameter* parameter = Model::SceneParameter::Of(next);
    // The whole array is passed on, even for a single draw, so both target scenes find the same
    // type under the same key.
    parameter->Set<System::Object*>(Model::GachaDrawInfo::DrawnGachaInfos, gachaDrawInfos.Get());
    if (single && inTutorial) parameter->Set<int32_t>("theater_id", 9250);
    SceneManager::get_Instance()->NextScene(next, parameter, nullptr, false);
    // Nothing in this class sets the flag back, so one instance leaves once.
    isNextScene = true;
}

// --- the view over the scene's path managers ---

void GachaAnimationView::InitializeController() { charaGachaController->Initialize(gachaDrawInfos.Get()); }

// The hook passes the controller's playSe on unchanged, so the controller decides whether leaving
// is heard. charaGachaController must be assigned before Initialize, since these forwards use it
// without a check.
void GachaAnimationView::SetLastCharacterHook() {
    GachaAnimationView* self = this;
    charaGachaController->OnPlayedLastCharacterAnimation =
        managed::NewDelegate<CharaGachaController::LastAction>([self](bool playSe) { self->SkipClicked(playSe); });
}

bool GachaAnimationView::ControllerWasCached() { return charaGachaController->get_WasCached(); }
bool GachaAnimationView::ControllerHasStarted() { return charaGachaController->get_HasStarted(); }
bool GachaAnimationView::ControllerTapSkip() { return charaGachaController->TapSkip(); }
// This player is entered through PreStartAnimation, while the anchored one starts with
// StartAnimation.
void GachaAnimationView::ControllerStart() { charaGachaController->PreStartAnimation(); }

// --- the view over the anchored layout ---

void CharaGachaAnimationView::CreateController() {
    // All five arguments are transforms, so a swapped pair is easy to overlook. The debug view's
    // Initialize builds its controller with the same order.
    animationController = managed::New<CharaGachaAnimationController>(
        animationRoot.Get(), anchorCenter.Get(), anchorBottom.Get(), anchorCenterObi.Get(), anchorLeftBottom.Get());
}

void CharaGachaAnimationView::InitializeController() { animationController->Initialize(gachaDrawInfos.Get()); }

void CharaGachaAnimationView::SetLastCharacterHook() {
    CharaGachaAnimationView* self = this;
    animationController->OnPlayedLastCharacterAnimation =
        managed::NewDelegate<CharaGachaAnimationController::LastAction>(
            [self](bool playSe) { self->SkipClicked(playSe); });
}

bool CharaGachaAnimationView::ControllerWasCached() { return animationController->get_WasCached(); }
bool CharaGachaAnimationView::ControllerHasStarted() { return animationController->get_HasStarted(); }
bool CharaGachaAnimationView::ControllerTapSkip() { return animationController->TapSkip(); }
void CharaGachaAnimationView::ControllerStart() { animationController->StartAnimation(); }

// --- debug ---

namespace Debug {

// Stops all sound instead of muting the home music as the base class does.
void DebugCharacterGachaView::PlayBGM() {
    if (SoundManager* sound = SoundManager::get_Instance()) sound->StopAll();
}

void DebugCharacterGachaView::PlayGachaClicked() {
    System::String* typed = input ? input->get_value() : nullptr;
    std::string text = typed != nullptr ? typed->ToUTF8() : std::string();
    // Only a whole decimal number in the integer range is an id; anything else is reported as typed.
    int32_t value = 0;
    // The null test comes first, so a missing input field or value never reaches the parser and
    // counts as not a number.
    const bool number = typed != nullptr && managed::corlib::TryParseInt32(typed, value);
    Model::Orvels::MCharacter* master = number ? Model::Orvels::MCharacter::LoadFromPK(value) : nullptr;
    if (master == nullptr) {
        // A parsed id without a record is shown as the number, other text as it was typed: "12x"
        // gives "ID:12x", and empty input gives "ID:" with nothing after it.
        const std::string shown = number ? std::to_string(value) : text;
        Vantor::Common::CommonPopup::get_Instance()->Open(System::String::New("ID:" + shown + " のキャラはいません"),
                                                          Vantor::Common::ButtonSoundType::Default);
        return;
    }
    // An array of one gives the controller the same input shape as a real single draw. It replaces
    // the array of the previous play.
    gachaDrawInfos = InfoArray::New(1);
    (*gachaDrawInfos)[0] = managed::New<Model::GachaDrawInfo>(0, master, false);
    Initialize();
}

void DebugCharacterGachaView::Initialize() {
    // Hiding comes before the new controller is built, so leftovers of the previous play disappear
    // and nothing the new controller shows is switched off again.
    DisableAllObject();
    animationController = managed::New<CharaGachaAnimationController>(
        animationRoot.Get(), anchorCenter.Get(), anchorBottom.Get(), anchorCenterObi.Get(), anchorLeftBottom.Get());
    // Neither the last-character hook nor the skip button is touched here, so the end of a play
    // does not change the scene.
    animationController->Initialize(gachaDrawInfos.Get());
    StartCoroutine(AnimationStart());
}

void DebugCharacterGachaView::DisableAllObject() {
    DisableChildren(animationRoot.Get());
    DisableChildren(anchorCenter.Get());
    DisableChildren(anchorLeftBottom.Get());
    DisableChildren(anchorCenterObi.Get());
    DisableChildren(anchorBottom.Get());
}

// Only direct children are switched off and the anchor itself stays active. They are not
// destroyed, so the child count holds still during the loop.
void DebugCharacterGachaView::DisableChildren(MorvaEngine::Transform* transform) {
    if (!managed::IsAlive(transform)) return;
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        transform->GetChild(i)->get_gameObject()->SetActive(false);
}

managed::Enumerator DebugCharacterGachaView::AnimationStart() {
    // Taken once when the body first runs, so a later play that replaces animationController does
    // not redirect this coroutine. There is no wait for ready, because the empty
    // RegisteringTaskPhase of this view registers no action to set it.
    CharaGachaAnimationController* controller = animationController.Get();
    while (!controller->get_WasCached()) co_yield nullptr;
    controller->StartAnimation();
}

// The base version would ignore every tap while ready is false. This one lets a tap skip and never
// leaves, and it does nothing before the first play.
void DebugCharacterGachaView::OnClick() {
    if (animationController) animationController->TapSkip();
}

void DebugCharacterGachaView::BackClicked() { SceneManager::get_Instance()->BackScene(); }

}  // namespace Debug

}  // namespace Vantor::Menus::Gacha

MORVA_BIND(Vantor::Menus::Gacha::GachaAnimationScreen) {
    // Methods that are protected in C++ are registered with the Private flag.
    constexpr uint32_t kProtectedVirtual = managed::MethodAttr::Private | managed::MethodAttr::Virtual;
    // Matches the pure virtual hooks in the header: the class is used through its views.
    b.ClassFlags(managed::kAbstractClass);
    MORVA_FIELD(skipButton);
    MORVA_FIELD(isNextScene, managed::FieldAttr::Private);
    MORVA_FIELD(ready, managed::FieldAttr::Private);
    MORVA_FIELD(gachaDrawInfos, managed::FieldAttr::Private);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(PlayBGM, kProtectedVirtual);
    MORVA_METHOD(Initialize, managed::MethodAttr::Virtual);
    MORVA_METHOD(AnimationStart, managed::MethodAttr::Virtual);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(OnClick, managed::MethodAttr::Virtual);
    // SkipClicked has two overloads, so each entry spells out its signature to pick one.
    MORVA_OVERLOAD(SkipClicked, (void()));
    MORVA_OVERLOAD(SkipClicked, (void(bool))).Params("playSe");
}

MORVA_BIND(Vantor::Menus::Gacha::GachaAnimationView) { MORVA_FIELD(charaGachaController); }

MORVA_BIND(Vantor::Menus::Gacha::CharaGachaAnimationView) {
    MORVA_FIELD(animationRoot);
    MORVA_FIELD(anchorCenter);
    MORVA_FIELD(anchorBottom);
    MORVA_FIELD(anchorCenterObi);
    MORVA_FIELD(anchorLeftBottom);
    MORVA_FIELD(animationController, managed::FieldAttr::Private);
}

MORVA_BIND(Vantor::Menus::Gacha::Debug::DebugCharacterGachaView) {
    MORVA_FIELD(input);
    MORVA_METHOD(PlayGachaClicked);
    MORVA_METHOD(Initialize, managed::MethodAttr::Virtual);
    MORVA_METHOD(DisableAllObject);
    MORVA_METHOD(DisableChildren).Params("transform");
    MORVA_METHOD(AnimationStart, managed::MethodAttr::Virtual);
    MORVA_METHOD(OnClick, managed::MethodAttr::Virtual);
    MORVA_METHOD(BackClicked);
    MORVA_METHOD(PlayBGM, managed::MethodAttr::Private | managed::MethodAttr::Virtual);
    MORVA_METHOD(RegisteringTaskPhase, managed::MethodAttr::Private | managed::MethodAttr::Virtual);
}
