#include "game/common/UI/FadeManager.h"

#include "game/common/ScenePrefabs.h"
#include "game/common/TransitionUtils.h"
#include "game/menus/loading-tips/LoadingTipsView.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/EventDelegate.h"

namespace Vantor::Common::UI {

namespace {
managed::StaticRoot<FadeManager> s_fadeManager{managed::StaticImage::Game};
managed::StaticRoot<MorvaEngine::GameObject> s_fadeObject{managed::StaticImage::Game};

constexpr float kFlashTime = 0.01f;
constexpr float kSlidePanelWidth = 640.0f;

void RunIfSet(System::Action* action) {
    if (action != nullptr) action->Invoke();
}
}  // namespace

// --- the curtain's animations -------------------------------------------------------------------------

float FadeController::SlideHalfWidth() {
    const float height = static_cast<float>(MorvaEngine::Screen::get_height());
    if (height <= 0.0f) return kSlidePanelWidth * 0.5f;
    return static_cast<float>(MorvaEngine::Screen::get_width()) / height * 640.0f * 0.5f;
}

void FadeController::FadeOut(System::Action* action) {
    fadePanel->SetActive(true);
    onComplete = action;
    Utils::TransitionUtils::AlphaIn(fadePanel.Get(), fadeOutSpeed, CompletionOf(&FadeController::OnCompleteOut));
}

void FadeController::FlashOut(System::Action* action) {
    fadePanel->SetActive(true);
    onComplete = action;
    Utils::TransitionUtils::AlphaIn(fadePanel.Get(), kFlashTime, CompletionOf(&FadeController::OnCompleteOut));
}

void FadeController::FadeIn(System::Action* action) {
    SetLoadingTipsActive(false);
    fadePanel->SetActive(true);
    onComplete = action;
    Utils::TransitionUtils::AlphaOut(fadePanel.Get(), fadeInSpeed, CompletionOf(&FadeController::OnCompleteIn));
}

// The panel's alpha tween keeps its completion list between animations, and restarting it may call the list
// once more: only the animation begun last completes.
EventDelegateCallback* FadeController::CompletionOf(void (FadeController::*handler)()) {
    const int32_t animation = ++animation_;
    FadeController* self = this;
    return managed::NewDelegate<EventDelegateCallback>([self, animation, handler] {
        if (self->animation_ == animation) (self->*handler)();
    });
}

void FadeController::SlideOut(System::Action* action) {
    ++animation_;
    const float w = SlideHalfWidth();
    MorvaEngine::Transform* panel = slidePanel->get_transform();
    panel->set_localEulerAngles(MorvaEngine::Vector3{0.0f, 0.0f, 0.0f});
    panel->set_localPosition(MorvaEngine::Vector3{-w, 0.0f, 0.0f});
    slidePanel->SetActive(true);
    onComplete = action;
    Utils::TransitionUtils::Move(slidePanel.Get(), MorvaEngine::Vector3{w + kSlidePanelWidth, 0.0f, 0.0f}, slideSpeed,
                                 MORVA_LITERAL("OnCompleteOut"), get_gameObject());
}

void FadeController::SlideIn(System::Action* action) {
    ++animation_;
    SetLoadingTipsActive(false);
    const float w = SlideHalfWidth();
    MorvaEngine::Transform* panel = slidePanel->get_transform();
    // Turned half a turn about the view axis, so the panel leaves by the edge it came in at.
    panel->set_localEulerAngles(MorvaEngine::Vector3{0.0f, 0.0f, 180.0f});
    panel->set_localPosition(MorvaEngine::Vector3{-(w + kSlidePanelWidth), 0.0f, 0.0f});
    slidePanel->SetActive(true);
    onComplete = action;
    Utils::TransitionUtils::Move(slidePanel.Get(), MorvaEngine::Vector3{w, 0.0f, 0.0f}, slideSpeed,
                                 MORVA_LITERAL("OnCompleteIn"), get_gameObject());
}

void FadeController::OnCompleteOut() {
    SetLoadingTipsActive(true);
    OnComplete();
}

void FadeController::OnCompleteIn() {
    // Hidden before the action runs: an action that covers again may be handed this same curtain back from
    // the pool, and its new cover must keep its panel.
    if (slidePanel) slidePanel->SetActive(false);
    if (fadePanel) fadePanel->SetActive(false);
    OnComplete();
}

void FadeController::OnComplete() {
    if (System::Action* action = onComplete.Get()) {
        // Cleared after the run: an action that starts the next animation keeps that one's action.
        action->Invoke();
        if (onComplete.Get() == action) onComplete = nullptr;
    }
}

void FadeController::OnLevelWasLoaded(int32_t) {
    // The curtain outlives the load: it hears the next level come in.
    FadeManager::get_Instance()->OnLevelLoaded();
}

void FadeController::SetLoadingTipsActive(bool active) {
    // A curtain without the tips panel simply covers.
    if (!loadingTipsView) return;
    if (active) {
        loadingTipsView->Show();
    } else {
        loadingTipsView->Hide();
    }
}

// --- the manager --------------------------------------------------------------------------------------

FadeManager* FadeManager::get_Instance() {
    if (s_fadeManager.Get() == nullptr) s_fadeManager = managed::New<FadeManager>();
    return s_fadeManager.Get();
}

bool FadeManager::get_HasFadeObject() { return managed::IsAlive(s_fadeObject.Get()); }
MorvaEngine::GameObject* FadeManager::get_FadeObject() { return s_fadeObject.Get(); }

void FadeManager::ResetForTests() {
    if (MorvaEngine::GameObject* curtain = s_fadeObject.Get(); managed::IsAlive(curtain))
        MorvaEngine::Object::DestroyImmediate(curtain);
    s_fadeObject = nullptr;
    s_fadeManager = nullptr;
}

bool FadeManager::LoadFadeObject() {
    if (s_fadeObject.Get() == nullptr || !managed::IsAlive(s_fadeObject.Get())) {
        MorvaEngine::GameObject* curtain =
            SpawnScenePrefab(MORVA_LITERAL(FadePrefabPath), nullptr, Pellings::LifeTimeEnum::Never);
        s_fadeObject = curtain;
        fade = nullptr;
        if (curtain == nullptr) return false;
        MorvaEngine::Object::DontDestroyOnLoad(curtain);
        MorvaEngine::Transform* t = curtain->get_transform();
        t->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
        t->set_localPosition(MorvaEngine::Vector3{0.0f, 0.0f, 0.0f});
        t->set_localRotation(MorvaEngine::Quaternion::get_identity());
        // A prefab without the controller there fails here, at its first operation.
        fade = managed::Ref<MorvaEngine::Transform>(t->Find(MORVA_LITERAL("Camera/Panel")))
                   ->get_gameObject()
                   ->GetComponent<FadeController>();
    }
    return true;
}

// Without a curtain (its prefab could not be made) a cover or lift completes at once, so a screen change
// still happens.
void FadeManager::FadeOut(System::Action* action) {
    if (!isFadeOutIn) onCompleteFadeOut = action;
    if (!LoadFadeObject()) return OnCompleteViewFadeOut();
    FadeManager* self = this;
    fade->FadeOut(managed::NewDelegate<System::Action>([self] { self->OnCompleteViewFadeOut(); }));
}

void FadeManager::SlideOut(System::Action* action) {
    if (!isFadeOutIn) onCompleteFadeOut = action;
    if (!LoadFadeObject()) return OnCompleteViewFadeOut();
    FadeManager* self = this;
    fade->SlideOut(managed::NewDelegate<System::Action>([self] { self->OnCompleteViewFadeOut(); }));
}

void FadeManager::ShowImmediatedly(System::Action* action) {
    if (!isFadeOutIn) onCompleteFadeOut = action;
    if (!LoadFadeObject()) return OnCompleteViewFadeOut();
    FadeManager* self = this;
    fade->FlashOut(managed::NewDelegate<System::Action>([self] { self->OnCompleteViewFadeOut(); }));
}

void FadeManager::CoverForScreenChange(bool slide, System::Action* action) {
    // Without a curtain the cover and a lift complete at once: there is nothing a lift could cancel.
    if (LoadFadeObject()) screenChange = ScreenChange::Covering;
    if (slide) {
        SlideOut(action);
    } else {
        FadeOut(action);
    }
}

bool FadeManager::DropsLateLift() {
    if (screenChange == ScreenChange::None) return false;
    MorvaEngine::Debug::Log(MORVA_LITERAL("The curtain: a lift during a screen change is the old screen's; dropped"));
    return true;
}

void FadeManager::OnLevelLoaded() {
    // The change's level is in: what lifts from now on is the new screen.
    if (screenChange == ScreenChange::Loading) screenChange = ScreenChange::None;
}

void FadeManager::FadeIn(System::Action* action) {
    if (DropsLateLift()) return;
    if (!isFadeOutIn) onCompleteFadeIn = action;
    if (!LoadFadeObject()) return OnCompleteViewFadeIn();
    FadeManager* self = this;
    fade->FadeIn(managed::NewDelegate<System::Action>([self] { self->OnCompleteViewFadeIn(); }));
}

void FadeManager::SlideIn(System::Action* action) {
    if (DropsLateLift()) return;
    if (!isFadeOutIn) onCompleteFadeIn = action;
    if (!LoadFadeObject()) return OnCompleteViewFadeIn();
    FadeManager* self = this;
    fade->SlideIn(managed::NewDelegate<System::Action>([self] { self->OnCompleteViewFadeIn(); }));
}

void FadeManager::FadeOutIn(System::Action* out, System::Action* in) {
    onCompleteFadeIn = in;
    onCompleteFadeOut = out;
    isFadeOutIn = true;
    if (!LoadFadeObject()) return OnCompleteViewFadeOut();
    FadeManager* self = this;
    fade->FadeOut(managed::NewDelegate<System::Action>([self] { self->OnCompleteViewFadeOut(); }));
}

void FadeManager::Hide() {
    if (get_HasFadeObject()) DestroyFadeObject();
}

void FadeManager::OnCompleteViewFadeOut() {
    hasFadeOut = true;
    const bool change = screenChange == ScreenChange::Covering;
    if (change) screenChange = ScreenChange::Loading;
    RunIfSet(onCompleteFadeOut.Get());
    // The change's action loaded nothing (a level of no such name): the screen under the curtain stays, and lifts it.
    if (change && screenChange == ScreenChange::Loading && !MorvaEngine::Application::get_isLoadingLevel())
        screenChange = ScreenChange::None;
    if (isFadeOutIn) FadeIn(nullptr);
}

void FadeManager::OnCompleteViewFadeIn() {
    hasFadeOut = false;
    // Released before the action runs: an action that starts the next screen change covers with a curtain
    // of its own instead of losing it to this release half-way through its cover.
    System::Action* action = onCompleteFadeIn.Get();
    DestroyFadeObject();
    RunIfSet(action);
}

void FadeManager::DestroyFadeObject() {
    MorvaEngine::GameObject* curtain = s_fadeObject.Get();
    if (managed::IsAlive(curtain)) {
        // Back to the pool it came from; a curtain the pool does not know is destroyed.
        if (Pellings::ResourceManager::IsPoolManaged(curtain)) {
            Pellings::ResourceManager::Unspawn(curtain);
        } else {
            MorvaEngine::Object::Destroy(curtain);
        }
    }
    s_fadeObject = nullptr;
    fade = nullptr;
    isFadeOutIn = false;
    hasFadeOut = false;
    screenChange = ScreenChange::None;
}

MORVA_BIND(FadeController) {
    using namespace managed;
    MORVA_FIELD(fadePanel);
    MORVA_FIELD(slidePanel);
    MORVA_FIELD(loadingTipsView);
    MORVA_METHOD(FadeIn).Params("onComplete");
    MORVA_METHOD(FadeOut).Params("onComplete");
    MORVA_METHOD(FlashOut).Params("onComplete");
    MORVA_METHOD(SlideIn).Params("onComplete");
    MORVA_METHOD(SlideOut).Params("onComplete");
    // Reached by name as the slide's completion message.
    MORVA_METHOD(OnCompleteOut, MethodAttr::Private);
    MORVA_METHOD(OnCompleteIn, MethodAttr::Private);
    MORVA_METHOD(OnLevelWasLoaded, MethodAttr::Private).Params("level");
}

MORVA_BIND(FadeManager) {
    using namespace managed;
    MORVA_GETTER(Instance, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(FadeOut).Params("onCompleteFadeOut");
    MORVA_METHOD(SlideOut).Params("onCompleteSlideOut");
    MORVA_METHOD(ShowImmediatedly).Params("onCompleteFadeOut");
    MORVA_METHOD(FadeIn).Params("onCompleteFadeIn");
    MORVA_METHOD(SlideIn).Params("onCompleteSlideIn");
    MORVA_METHOD(FadeOutIn).Params("onCompleteFadeOut, onCompleteFadeIn");
    MORVA_METHOD(CoverForScreenChange).Params("slide, onCovered");
    MORVA_METHOD(Hide);
    MORVA_GETTER(HasFadeOut);
    MORVA_GETTER(HasFadeObject, MethodAttr::Public | MethodAttr::Static);
}

}  // namespace Vantor::Common::UI
