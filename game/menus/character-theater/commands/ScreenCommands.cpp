/*
 * Plays a row's full-screen steps: uncovering the screen, changing the background, flashes, camera
 * shakes and the large transitions. The views are shared single instances, so each command leaves
 * them in a state the next can start from: covers down or deliberately up, zoom back at 1, helper
 * views hidden. The two transition commands also switch the skip button off at the start and
 * restore it at the end. Where one cover replaces another, the new one is drawn before the old one
 * goes, so the bare scene doesn't show in between.
 */
#include "game/menus/character-theater/commands/ScreenCommands.h"

#include "framework/core/lang/Callables.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/masterdata/records/MCharacterTheater.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/views/BackgroundView.h"
#include "game/menus/character-theater/views/CameraShakeView.h"
#include "game/menus/character-theater/views/CharacterViews.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/FullScreenSlidableView.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/menus/character-theater/views/SpecialEffectViews.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "game/model/CharacterTheaterResourceManagerModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/tween/TweenEasing.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace Vantor::Menus::CharacterTheater {

using MorvaEngine::WaitForEndOfFrame;
using MorvaEngine::WaitForSeconds;

// Uncovers the screen when the row has neither a pre effect nor a special one. The commands for
// those call UnFill themselves, at the moment that suits their own picture.
managed::Enumerator FullScreenFillEffect::Execute(Resource*) {
    isExecuting = true;
    // A pre or special effect replaces the fill itself.
    const bool keepFill = theater->get_PreFullScreenEffectType() != Model::FullScreenEffectType::None ||
                          theater->get_SpecialFullScreenEffectType() != SpecialEffectType::None;
    if (!keepFill) FullScreenFillView::get_Instance()->UnFill();
    isCompleted = true;
    co_return;
}

// The effect is applied for each row, the picture only for a positive id. Id 0 keeps the current
// background, and ids from 4 on are fetched from the resource model.
managed::Enumerator BackgroundVisualEffect::Execute(Resource* resource) {
    isExecuting = true;
    BackgroundView* background = BackgroundView::get_Instance();
    background->UseEffect(effect);
    if (backgroundId > 3) {
        background->SetTexture(resource->GetBackground(backgroundId));
    } else if (backgroundId > 0) {
        // The reserved plain backgrounds: transparent without margin, black and white with it.
        background->FillTexture(resource, backgroundId, backgroundId != 1);
    }
    isCompleted = true;
    co_return;
}

// Called while the white cover is up, so the emotion marks vanish unseen.
void FlashEffect::OnFlashed() {
    CharacterPositionContainerView::get_Instance()->ForShown(
        managed::NewDelegate<Pinwale::Action<CharacterPositionView*>>(
            [](CharacterPositionView* view) { view->SetEmotion(EmotionIcon::Default); }));
}

// Each kind of flash has the same three steps: white up, marks cleared, white away. The kinds
// differ in speed and in how long the white stays. Type None still fades the window and waits the
// delay, but shows no white.
managed::Enumerator FlashEffect::Execute(Resource*) {
    isExecuting = true;
    WindowView* window = WindowView::get_Instance();
    if (timing == FlashTiming::AfterTalking && window->get_IsShown()) co_yield window->FadeOut();
    if (delay > 0.0f) co_yield managed::New<WaitForSeconds>(delay);
    FullScreenFadableView* cover = FullScreenFadableView::get_Instance();
    switch (type) {
        case FlashType::Simple:
            co_yield cover->FadeIn(FadeSpeed::Fast, FullScreenColor::White);
            co_yield managed::New<WaitForSeconds>(0.1f);
            OnFlashed();
            co_yield cover->FadeOut(FadeSpeed::Normal);
            break;
        case FlashType::Simple2:
            co_yield cover->FadeIn(FadeSpeed::Slow, FullScreenColor::White);
            co_yield managed::New<WaitForSeconds>(0.8f);
            OnFlashed();
            co_yield cover->FadeOut(FadeSpeed::Slow);
            break;
        case FlashType::ForRankUp:
            // Show puts the white up at once, without a fade, and the wait lets that frame be
            // drawn before the marks are cleared behind it.
            cover->Show(FullScreenColor::White);
            co_yield managed::New<WaitForEndOfFrame>();
            OnFlashed();
            co_yield cover->FadeOut(FadeSpeed::Slow);
            break;
        default:
            break;
    }
    isCompleted = true;
}

// Unless the shake belongs to the talk, a shown talk window is faded out first.
managed::Enumerator CameraShakeEffect::Execute(Resource*) {
    isExecuting = true;
    WindowView* window = WindowView::get_Instance();
    if (timing != ShakeTiming::WithTalking && window->get_IsShown()) co_yield window->FadeOut();
    CameraShakeView* shake = CameraShakeView::get_Instance();
    // No callback is passed; the loop below asks the view once per frame whether it is still
    // shaking.
    shake->Shake(type, nullptr);
    while (shake->get_IsShaking()) co_yield nullptr;
    isCompleted = true;
}

namespace {
constexpr TweenKit::EaseType kLinear = TweenKit::EaseType::linear;

// After an effect the skip button comes back only when the play offers skipping; that flag is the player's.
void RestoreSkipButton(Model::CharacterTheaterResourceManagerModel* resource) {
    // A null resource or a theater of another class gives a null player, and the button then stays
    // disabled.
    auto* player = resource != nullptr ? managed::As<CharacterTheaterController*>(resource->get_Theater()) : nullptr;
    if (player != nullptr && player->get_EnableSkip()) SkipButtonView::get_Instance()->Enable();
}
}  // namespace

// Starts the animations for a simple transition and returns them for Execute to wait on. Types
// without a case give an empty list, so nothing is awaited. Departure and Shock never come here,
// since Execute plays them itself.
FullScreenEffect::CoroutineList* FullScreenEffect::ProcessEffect(Model::FullScreenEffectType type) {
    using Type = Model::FullScreenEffectType;
    using SlideSpeed = FullScreenSlidableView::SlideSpeed;
    auto* list = managed::New<CoroutineList>();
    FullScreenFadableView* fade = FullScreenFadableView::get_Instance();
    FullScreenSlidableView* slide = FullScreenSlidableView::get_Instance();
    BackgroundView* background = BackgroundView::get_Instance();
    switch (type) {
        // The type names what happens to the scene, the call what happens to the cover: the scene
        // fades in as the cover fades out, and the other way round.
        case Type::FadeIn:
            list->Add(fade->FadeOut(FadeSpeed::Slow));
            break;
        case Type::FadeOut:
            list->Add(fade->FadeIn(FadeSpeed::Slow, FullScreenColor::Black));
            break;
        case Type::SlideInFromRight:
            list->Add(slide->SlideInFromRight(SlideSpeed::Fast));
            break;
        case Type::SlideInFromLeft:
            list->Add(slide->SlideInFromLeft(SlideSpeed::Fast));
            break;
        case Type::SlideOutToRight:
            list->Add(slide->SlideOutToRight(SlideSpeed::Fast));
            break;
        case Type::SlideOutToLeft:
            list->Add(slide->SlideOutToLeft(SlideSpeed::Fast));
            break;
        case Type::WhiteFadeOut:
            list->Add(fade->FadeIn(FadeSpeed::Slow, FullScreenColor::White));
            break;
        case Type::LongFadeOut:
            list->Add(fade->FadeIn(FadeSpeed::VerySlow, FullScreenColor::Black));
            break;
        case Type::LongWhiteFadeOut:
            list->Add(fade->FadeIn(FadeSpeed::VerySlow, FullScreenColor::White));
            break;
        case Type::DuelStart:
            // Zoom and white fade are both started before either is awaited, so they play
            // together. Waiting for them in turn ends when the longer one is done.
            background->set_Zoom(1.0f);
            list->Add(background->get_Adjuster()->ZoomAnimation(kLinear, nullptr, 1.0f, 2.0f, 0.6f));
            list->Add(fade->FadeIn(FadeSpeed::MoreSlow, FullScreenColor::White));
            break;
        case Type::DuelEnd:
            // Starts at the zoom where DuelStart ended, since Execute has put the background back
            // to 1 in between.
            background->set_Zoom(2.0f);
            list->Add(background->get_Adjuster()->ZoomAnimation(kLinear, nullptr, 2.0f, 1.0f, 0.6f));
            list->Add(fade->FadeOut(FadeSpeed::MoreSlow));
            break;
        default:
            break;
    }
    return list;
}

// True for the transitions after which Execute also clears the windows and resets the characters
// behind the cover.
bool FullScreenEffect::IsHidingTypeEffect(Model::FullScreenEffectType type) {
    using Type = Model::FullScreenEffectType;
    return type == Type::FadeOut || type == Type::SlideInFromRight || type == Type::SlideInFromLeft;
}

// Runs a transition from start to end: skip off, old covers away, the animation, zoom reset,
// clean-up behind a hiding cover, skip back. Departure and Shock are timed step by step here; the
// other types go through ProcessEffect.
managed::Enumerator FullScreenEffect::Execute(Resource* resource) {
    using Type = Model::FullScreenEffectType;
    isExecuting = true;
    // Off for the whole transition, so the scene can't be skipped while zoom and covers are
    // half-way.
    SkipButtonView::get_Instance()->Disable();
    FullScreenFillView* fill = FullScreenFillView::get_Instance();
    if (fill->get_IsFilled()) fill->UnFill();
    FullScreenFadableView* fade = FullScreenFadableView::get_Instance();
    fade->Hide();
    FullScreenSlidableView::get_Instance()->Hide();
    BackgroundView* background = BackgroundView::get_Instance();
    AdjusterAsBackground* adjuster = background->get_Adjuster();
    if (type == Type::Departure) {
        // Started but not awaited yet: the lines appear after 0.3 seconds, during the last tenth
        // of this 0.4 second zoom, and the later co_yield waits for the rest.
        MorvaEngine::Coroutine* zoom = adjuster->ZoomAnimation(kLinear, nullptr, 1.0f, 1.1f, 0.4f);
        co_yield managed::New<WaitForSeconds>(0.3f);
        ConcentratedLineworkView::get_Instance()->Show(ConcentratedLineworkType::ForDeparture);
        co_yield zoom;
        // Each zoom begins at the value where the last one ended (1.1, then 2.0), so the picture
        // doesn't jump.
        co_yield adjuster->ZoomAnimation(kLinear, nullptr, 1.1f, 2.0f, 0.2f);
        co_yield adjuster->ZoomAnimation(kLinear, nullptr, 2.0f, 2.15f, 0.4f);
        // The white has to be drawn once before the lines are hidden and the zoom goes back from
        // 2.15 to 1; otherwise both changes would be seen.
        fade->Show(FullScreenColor::White);
        co_yield managed::New<WaitForEndOfFrame>();
        ConcentratedLineworkView::get_Instance()->Hide();
    } else if (type == Type::Shock) {
        // The background and its four copies start at double size, and each then shrinks to normal
        // size while the copies also fade.
        background->set_Zoom(2.0f);
        BackgroundView::AdjusterList* povs = background->CreatePOV(4);
        int32_t depthStep = 4;
        for (AdjusterAsBackground* pov : *povs) {
            UITexture* picture = pov->get_Texture();
            picture->set_alpha(0.8f);
            // The post-decrement adds 4, 3, 2 and 1 in turn, so of copies that begin at equal
            // depth the first gets the highest.
            picture->set_depth(picture->get_depth() + depthStep--);
            pov->set_Zoom(2.0f);
        }
        for (int32_t i = 0; i < povs->Count(); ++i) {
            (*povs)[i]->AlphaAndZoomAnimation(2.0f, 1.0f, kLinear, 0.8f, 0.0f, kLinear, 0.5f, nullptr);
            // The copies start at 0, 0.2, 0.4 and 0.6 seconds and take 0.5 each, so the last ends
            // at 1.1. The background's own zoom runs from 0.8 to 1.3, which means no copy is still
            // moving when its animator is destroyed.
            co_yield managed::New<WaitForSeconds>(0.2f);
        }
        co_yield adjuster->ZoomAnimation(kLinear, nullptr, 2.0f, 1.0f, 0.5f);
        // The faded copies' pictures stay under the background; only their animators go.
        for (int32_t i = 0; i < povs->Count(); ++i) MorvaEngine::Object::Destroy((*povs)[i]);
        co_yield managed::New<WaitForSeconds>(0.4f);
    } else {
        // These animations are already running; the loop only waits until each has ended.
        CoroutineList* covers = ProcessEffect(type);
        for (int32_t i = 0; i < covers->Count(); ++i) co_yield (*covers)[i];
    }
    // Done for each type, because DuelStart and Departure leave the background enlarged and the
    // next scene expects 1.
    background->set_Zoom(1.0f);
    if (IsHidingTypeEffect(type)) {
        WindowView::get_Instance()->Hide();
        SystemWindowView::get_Instance()->Hide();
        // What is behind the cover is reset for the next scene.
        CharacterPositionContainerView::get_Instance()->ForShown(
            managed::NewDelegate<Pinwale::Action<CharacterPositionView*>>([](CharacterPositionView* view) {
                view->Highlight(true);
                view->SetEmotion(EmotionIcon::Default);
            }));
    }
    // Comes last, when covers and zoom are settled, so skipping becomes possible only in a
    // finished state.
    RestoreSkipButton(resource);
    isCompleted = true;
}

// Takes down whichever cover is up. It is called one frame after a special effect has been shown,
// when that effect already hides the scene.
void SpecialFullScreenEffect::HideFullScreenEffect() {
    FullScreenFadableView* fade = FullScreenFadableView::get_Instance();
    if (fade->get_IsShown()) fade->Hide();
    FullScreenFillView* fill = FullScreenFillView::get_Instance();
    if (fill->get_IsFilled()) fill->UnFill();
    FullScreenSlidableView* slide = FullScreenSlidableView::get_Instance();
    if (slide->get_IsShown()) slide->Hide();
}

// Plays a slash, an awakening or the rival scene. Slashes and awakenings show a ready-made effect
// and wait a fixed time for it, while the rival scene is put together here from copies of the
// background and of a character.
managed::Enumerator SpecialFullScreenEffect::Execute(Resource* resource) {
    isExecuting = true;
    SkipButtonView::get_Instance()->Disable();
    FullScreenSpecialEffectView* special = FullScreenSpecialEffectView::get_Instance();
    switch (type) {
        case SpecialEffectType::Slashing1:
        case SpecialEffectType::Slashing2:
        case SpecialEffectType::Slashing3: {
            // The cast holds for the slashes only, as their numbers 1 to 3 are the same in both
            // enums.
            special->Show(FullScreenSpecialEffectType(int32_t(type)));
            // Lets the effect be drawn once before the covers under it go, so the scene doesn't
            // flash up between them.
            co_yield managed::New<WaitForEndOfFrame>();
            HideFullScreenEffect();
            // The wait stands for the effect's running time: nothing reports its end, and
            // special->Hide() below would cut it off. Slashing3 gets more than twice as long as
            // the other two.
            co_yield managed::New<WaitForSeconds>(type == SpecialEffectType::Slashing3 ? 1.2f : 0.55f);
            break;
        }
        case SpecialEffectType::Arousal:
        case SpecialEffectType::ArousalYellow:
        case SpecialEffectType::ArousalPurple: {
            // The awakenings are numbered 4 to 6 in the view, after the slashes.
            const FullScreenSpecialEffectType shown =
                type == SpecialEffectType::Arousal         ? FullScreenSpecialEffectType::Arousal
                : type == SpecialEffectType::ArousalYellow ? FullScreenSpecialEffectType::ArousalYellow
                                                           : FullScreenSpecialEffectType::ArousalPurple;
            special->Show(shown);
            Common::SoundManager::get_Instance()->PlaySe(Common::SeEvent::SceneKakusei, nullptr);
            co_yield managed::New<WaitForEndOfFrame>();
            HideFullScreenEffect();
            co_yield managed::New<WaitForSeconds>(5.0f);
            break;
        }
        case SpecialEffectType::Rival: {
            FullScreenFadableView* fade = FullScreenFadableView::get_Instance();
            // The black goes up first and takes over from the fill and the slide cover, so
            // removing those two reveals nothing. The scene then appears through the fade.
            fade->Show(FullScreenColor::Black);
            FullScreenFillView::get_Instance()->UnFill();
            FullScreenSlidableView::get_Instance()->Hide();
            co_yield fade->FadeOut(FadeSpeed::Normal);
            BackgroundView::AdjusterList* povs = BackgroundView::get_Instance()->CreatePOV(2);
            int32_t depthStep = 2;
            for (AdjusterAsBackground* pov : *povs) {
                UITexture* picture = pov->get_Texture();
                picture->set_alpha(0.7f);
                // The first copy is raised by 2 and the second by 1, which puts both above the
                // background they were made from.
                picture->set_depth(picture->get_depth() + depthStep--);
                pov->set_Zoom(1.1f);
            }
            (*povs)[0]->AlphaAndZoomAnimation(1.1f, 2.0f, kLinear, 0.7f, 0.0f, kLinear, 0.4f, nullptr);
            // The second copy starts 0.1 seconds after the first but runs 0.3 instead of 0.4, so
            // both end together.
            co_yield managed::New<WaitForSeconds>(0.1f);
            ConcentratedLineworkView::get_Instance()->Show(ConcentratedLineworkType::ForRival);
            (*povs)[1]->AlphaAndZoomAnimation(1.1f, 2.0f, kLinear, 0.7f, 0.0f, kLinear, 0.3f, nullptr);
            // The last shown character's copies fly out with the background's.
            auto* last = managed::Array<CharacterPositionView*>::New(1);
            CharacterPositionContainerView::get_Instance()->ForShown(
                managed::NewDelegate<Pinwale::Action<CharacterPositionView*>>(
                    [last](CharacterPositionView* view) { (*last)[0] = view; }));
            // Stays null when no character is shown; the character part and its clean-up are then
            // skipped.
            CharacterPositionView::POVList* characterPovs = nullptr;
            if ((*last)[0] != nullptr) {
                // These arguments come in another order than for the background copies: alpha 0.7
                // to 0 first, then zoom 1.0 to 2.7, then the time.
                characterPovs = (*last)[0]->CreatePOV(2);
                (*characterPovs)[0]->AlphaAndZoomAnimation(0.7f, 0.0f, 1.0f, 2.7f, 0.3f);
                // The second copy starts a little later, grows further (3.0) and takes longer, so
                // the two drift apart.
                co_yield managed::New<WaitForSeconds>(0.04f);
                (*characterPovs)[1]->AlphaAndZoomAnimation(0.7f, 0.0f, 1.0f, 3.0f, 0.4f);
            }
            // Longer than the slowest animation still running, the 0.4 seconds of the second
            // character copy, so the copies have faded before they are destroyed.
            co_yield managed::New<WaitForSeconds>(0.55f);
            for (int32_t i = 0; i < povs->Count(); ++i) MorvaEngine::Object::Destroy((*povs)[i]);
            if (characterPovs != nullptr)
                for (CharacterPOVView* pov : *characterPovs) MorvaEngine::Object::Destroy(pov);
            ConcentratedLineworkView::get_Instance()->Hide();
            break;
        }
        default:
            break;
    }
    // Runs for each type. After a slash or an awakening it ends the effect; after the rival scene,
    // which never shows this view, it only confirms the hidden state.
    special->Hide();
    RestoreSkipButton(resource);
    isCompleted = true;
}

// From here on the binding blocks list each command's stored values as private fields, along with
// its order method.
MORVA_BIND(FullScreenFillEffect) {
    MORVA_FIELD(theater, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(BackgroundVisualEffect) {
    MORVA_FIELD(backgroundId, managed::FieldAttr::Private);
    MORVA_FIELD(effect, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(FlashEffect) {
    MORVA_FIELD(type, managed::FieldAttr::Private);
    MORVA_FIELD(timing, managed::FieldAttr::Private);
    MORVA_FIELD(delay, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
    // Bound without attributes, unlike the public virtual order method above.
    MORVA_METHOD(OnFlashed);
}

MORVA_BIND(CameraShakeEffect) {
    MORVA_FIELD(type, managed::FieldAttr::Private);
    MORVA_FIELD(timing, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(FullScreenEffect) {
    MORVA_FIELD(type, managed::FieldAttr::Private);
    MORVA_FIELD(timing, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
    // The helpers that take an argument also register its name, which has to follow the C++
    // signature.
    MORVA_METHOD(ProcessEffect).Params("type");
    MORVA_METHOD(IsHidingTypeEffect).Params("type");
}

MORVA_BIND(SpecialFullScreenEffect) {
    MORVA_FIELD(type, managed::FieldAttr::Private);
    MORVA_FIELD(timing, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
    MORVA_METHOD(HideFullScreenEffect);
}

}  // namespace Vantor::Menus::CharacterTheater
