/*
 * Plays what a row asks of its characters, one coroutine per command. A slot command finds its
 * view through View(), acts on it, waits for the animation it started and then sets isCompleted.
 * The commands build on each other's results: the disposer first empties a slot that holds a
 * different character, and the appearance then reads "not shown" as "needs an entrance" and
 * "shown" as "may need a slide". Shakes, marks and exits skip a slot that shows nobody.
 * FaceChangingEffect works on the whole row's looks instead of one slot.
 */
#include "game/menus/character-theater/commands/CharacterCommands.h"

#include "game/masterdata/records/MCharacterVisual.h"
#include "game/menus/character-theater/views/CharacterViews.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/model/CharacterTheaterLooksModel.h"
#include "game/model/CharacterTheaterResourceManagerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Menus::CharacterTheater {

using Model::CharacterTheaterAppearanceType;
using Model::CharacterTheaterExitType;

// Looks the slot up again on each call instead of keeping the view, because a tackle puts a new
// view behind the same position and destroys the old one.
CharacterPositionView* CharacterLooksEffect::View() const {
    return CharacterPositionContainerView::get_Instance()->GetPositionView(looks->get_Position());
}

// Fades out the character in the slot when the row brings a different one. With visual 12 on show,
// a row asking for 15 sends 12 away, while a row asking for 12, or for no visual, leaves it
// standing.
managed::Enumerator CharacterVisualDisposeEffect::Execute(Resource* resource) {
    isExecuting = true;
    CharacterPositionView* view = View();
    // A tackle knocks the old character out itself.
    if (view->get_IsShown() && looks->get_HasVisualId() && view->get_CurrentVisual() != nullptr &&
        view->get_CurrentVisual()->get_Id() != looks->get_VisualId() && !looks->get_IsTackleAppearance()) {
        co_yield view->Exit(CharacterTheaterExitType::FadeOut);
        view->SetEmotion(EmotionIcon::Default);
        // Asked again because the exit spans frames and the slot may hold no visual afterwards.
        // The texture is released only after the fade, while nothing on show needs it.
        if (view->get_CurrentVisual() != nullptr) resource->RemoveStandingTextureCache(view->get_CurrentVisual());
    }
    isCompleted = true;
}

// Brings the row's character in, or moves the one already there. The position picks the slot,
// while the position number is the place on screen that the slot stands at.
managed::Enumerator CharacterAppearanceEffect::Execute(Resource* resource) {
    isExecuting = true;
    CharacterPositionContainerView* container = CharacterPositionContainerView::get_Instance();
    const int32_t number = looks->get_PositionNumber();
    if (looks->get_IsTackleAppearance()) {
        // Replace has to come before the lookup: it hands back the old view, and GetPositionView
        // then finds the new one.
        CharacterPositionView* oldView = container->Replace(looks->get_Position());
        CharacterPositionView* newView = container->GetPositionView(looks->get_Position());
        if (looks->get_HasVisualId()) newView->SetCharacter(resource->GetVisual(looks->get_VisualId()));
        co_yield newView->Appear(looks->get_Appearance(), oldView);
        // The old view takes part in the tackle, so it can go only once Appear has finished.
        MorvaEngine::Object::Destroy(oldView->get_gameObject());
    } else {
        CharacterPositionView* view = View();
        bool slide = false;
        if (looks->get_HasVisualId()) {
            view->SetCharacter(resource->GetVisual(looks->get_VisualId()));
            if (view->get_IsShown()) {
                // A character still on show gets no second entrance, only a move. Standing at 2,
                // it slides for number 3 and stays for 2 or 0.
                slide = number >= 1 && number != view->get_PositionNumber();
            } else {
                view->Highlight(looks->get_ForceHighlight());
                // Set before the entrance, so the character comes in at its place and needs no
                // slide afterwards.
                view->set_PositionNumber(number);
                // A row that names a character but no entrance gets a fade-in.
                const CharacterTheaterAppearanceType type =
                    looks->get_Appearance() == CharacterTheaterAppearanceType::None
                        ? CharacterTheaterAppearanceType::FadeIn
                        : looks->get_Appearance();
                co_yield view->Appear(type, nullptr);
                co_yield managed::New<MorvaEngine::WaitForSeconds>(0.2f);
            }
        } else {
            // Without a visual the row can still move whoever stands in the slot; number 0 asks
            // for no move.
            slide = view->get_IsShown() && number != 0 && number != view->get_PositionNumber();
        }
        if (slide) {
            co_yield view->SlideTo(FullScreenSizeView::get_Instance()->GetXByPositionNumber(number));
            // Stored after the slide, so the number names a place the slot has reached. The next
            // row compares against it.
            view->set_PositionNumber(number);
        }
    }
    isCompleted = true;
}

managed::Enumerator EmotionChangingEffect::Execute(Resource*) {
    isExecuting = true;
    CharacterPositionView* view = View();
    if (view->get_IsShown()) view->SetEmotion(looks->get_Emotion());
    isCompleted = true;
    // Nothing is awaited here, and the co_return is what makes the function a coroutine.
    co_return;
}

// The order follows the row's timing. BeforeTalk and any value without a case of its own run
// before the talk.
int32_t CharacterShakeEffect::GetExecutionOrder() {
    switch (looks->get_ShakeTiming()) {
        case CharacterShakeTiming::WithTalk:
            return int32_t(ExecutionOrder::TextWindowEffector);
        case CharacterShakeTiming::AfterTalk:
            return int32_t(ExecutionOrder::ShakeCameraAfterTalk);
        default:
            return int32_t(ExecutionOrder::ShakeCameraBeforeTalk);
    }
}

// Waits for the shake to end before completing. A WithTalk shake, a hidden slot or type None
// completes at once.
managed::Enumerator CharacterShakeEffect::Execute(Resource*) {
    isExecuting = true;
    // The talk window shakes these characters while its text runs.
    if (looks->get_ShakeTiming() != CharacterShakeTiming::WithTalk) {
        CharacterPositionView* view = View();
        if (view->get_IsShown()) {
            if (looks->get_ShakeType() == CharacterShakeType::HorizontalAndVertical) {
                co_yield view->ShakeHorizontalAndVertical();
            } else if (looks->get_ShakeType() == CharacterShakeType::Horizontal) {
                co_yield view->ShakeHorizontal();
            }
        }
    }
    isCompleted = true;
}

// Mark and highlight are reset after the exit animation, so the character leaves looking as it did
// and the slot starts plain for the next one.
managed::Enumerator CharacterExitEffect::Execute(Resource*) {
    isExecuting = true;
    CharacterPositionView* view = View();
    if (looks->get_Exit() != CharacterTheaterExitType::None && view->get_IsShown()) {
        co_yield view->Exit(looks->get_Exit());
        view->SetEmotion(EmotionIcon::Default);
        view->Highlight(false);
    }
    isCompleted = true;
}

managed::Enumerator FaceChangingEffect::Execute(Resource*) {
    isExecuting = true;
    CharacterPositionContainerView* container = CharacterPositionContainerView::get_Instance();
    for (Model::CharacterTheaterLooksModel* look : *looks) {
        // Unknown means the row leaves this face alone, so the slot keeps the one it has.
        if (look->get_Face() == Model::CharacterFaceType::Unknown) continue;
        container->GetPositionView(look->get_Position())->SetFace(look->get_Face());
    }
    isCompleted = true;
    co_return;
}

}  // namespace Vantor::Menus::CharacterTheater

using namespace Vantor::Menus::CharacterTheater;

// The looks field is bound once here for the slot commands, so their own blocks list only the
// method. The class is flagged abstract because it has no Execute of its own.
MORVA_BIND(CharacterLooksEffect) {
    b.ClassFlags(managed::kAbstractClass);
    MORVA_FIELD(looks, managed::FieldAttr::Private);
}

MORVA_BIND(CharacterVisualDisposeEffect) {
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(CharacterAppearanceEffect) {
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(EmotionChangingEffect) {
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(CharacterShakeEffect) {
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(CharacterExitEffect) {
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

// This class derives from TheaterEffect directly and therefore binds its own looks.
MORVA_BIND(FaceChangingEffect) {
    MORVA_FIELD(looks, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}
