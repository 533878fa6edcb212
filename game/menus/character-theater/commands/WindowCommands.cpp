#include "game/menus/character-theater/commands/WindowCommands.h"

#include <algorithm>

#include "game/masterdata/records/MCharacterTheater.h"
#include "game/masterdata/records/MCharacterVisual.h"
#include "game/menus/character-theater/views/BackgroundView.h"
#include "game/menus/character-theater/views/CameraShakeView.h"
#include "game/menus/character-theater/views/CharacterViews.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "game/model/CharacterTheaterLooksModel.h"
#include "game/model/CharacterTheaterResourceManagerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/YieldInstructions.h"

namespace Vantor::Menus::CharacterTheater {

using MorvaEngine::WaitForSeconds;

managed::Enumerator SystemWindowEffect::Execute(Resource*) {
    isExecuting = true;
    SystemWindowView* window = SystemWindowView::get_Instance();
    window->SetText(text, textSize);
    if (!window->get_IsShown()) co_yield window->FadeIn();
    while (!window->get_IsPushedNext()) co_yield nullptr;
    isCompleted = true;
}

managed::Enumerator WaitForTapEffect::Execute(Resource*) {
    isExecuting = true;
    co_yield managed::New<WaitForSeconds>(0.1f);
    EndPageButtonView* ring = BackgroundView::get_Instance()->get_EndPageButton();
    ring->Show();
    tapped_ = false;
    TapDispatcherView::get_Instance()->WaitForTap(
        managed::NewDelegate<System::Action>([self = this] { self->tapped_ = true; }));
    while (!tapped_) co_yield nullptr;
    ring->Hide();
    isCompleted = true;
}

managed::Enumerator SystemWindowDisposeEffect::Execute(Resource*) {
    isExecuting = true;
    SystemWindowView* window = SystemWindowView::get_Instance();
    if (window->get_IsShown()) co_yield window->FadeOut();
    isCompleted = true;
}

MORVA_BIND(SystemWindowEffect) {
    MORVA_FIELD(text, managed::FieldAttr::Private);
    MORVA_FIELD(textSize, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(WaitForTapEffect) {
    MORVA_FIELD(order, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(SystemWindowDisposeEffect) {
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

TalkWindowEffect::TalkWindowEffect(Model::Orvels::MCharacterTheater* theater)
    : theater(theater), speed(SpeedOf(theater->get_WindowTextSpeedType())) {}

float TalkWindowEffect::SpeedOf(TextSpeed value) {
    switch (value) {
        case TextSpeed::Default:
            return 0.016f;
        case TextSpeed::Fast:
            return 0.01f;
        case TextSpeed::Slow:
            return 0.05f;
        case TextSpeed::VerySlow:
            return 0.09f;
        default:
            return 0.0f;
    }
}

managed::Enumerator TalkWindowEffect::Execute(Resource* resource) {
    using Model::TheaterPosition;
    isExecuting = true;
    WindowView* window = WindowView::get_Instance();
    if (!window->get_IsShown()) {
        co_yield window->FadeIn();
        co_yield managed::New<WaitForSeconds>(0.2f);
    }
    window->SetText(resource->GetVisuals(theater->get_WindowNarrators()), theater->get_TranslatedWindowText(),
                    theater->get_WindowTextSizeType());

    bouncing = 0;
    highlightAnimating = 0;
    totalHighlighted = 0;
    const BounceType bounce = theater->get_TalkWithBounceType();
    auto* highlightDone = managed::NewDelegate<System::Action>([self = this] { --self->highlightAnimating; });
    auto* bounceDone = managed::NewDelegate<System::Action>([self = this] { --self->bouncing; });
    CharacterPositionContainerView::ViewList* positions =
        CharacterPositionContainerView::get_Instance()->get_Positions();
    for (CharacterPositionView* view : *positions) {
        if (!view->get_IsShown()) continue;
        Model::CharacterTheaterLooksModel* look = theater->GetLooks(view->get_Position());
        if (look != nullptr && look->get_ForceHighlight()) {
            ++totalHighlighted;
            ++highlightAnimating;
            view->AnimatedHighlight(true, highlightDone);
        } else if (window->IsCurrentNarrator(view->get_CurrentVisual())) {
            ++totalHighlighted;
            view->set_Depth(DepthLevel::Top);
            if (bounce == BounceType::Bounce) {
                ++bouncing;
                view->Bounce(bounceDone);
                view->Highlight(true);
            } else {
                ++highlightAnimating;
                view->AnimatedHighlight(true, highlightDone);
            }
        } else {
            view->set_Depth(view->get_IsHighlighted() ? DepthLevel::Middle : DepthLevel::Bottom);
            ++highlightAnimating;
            view->AnimatedHighlight(false, highlightDone);
        }
    }
    if (bounce == BounceType::Shout) Shout();

    auto* depths = managed::New<System::Collections::Generic::List<DepthLevel>>();
    if (totalHighlighted > 1) {
        depths->Add(DepthLevel::Top);
        depths->Add(DepthLevel::Middle);
        if (totalHighlighted == 3) depths->Insert(0, DepthLevel::Bottom);
    }
    int32_t next = 0;
    for (CharacterPositionView* view : *positions) {
        if (!view->get_IsShown() || !view->get_IsHighlighted()) continue;
        if (depths->Count() == 0) {
            view->set_Depth(DepthLevel::Top);
        } else {
            // More highlighted views than speakers (a dimming one is still white on its first step) share the last.
            view->set_Depth((*depths)[std::min(next++, depths->Count() - 1)]);
        }
    }
    while (highlightAnimating >= 1) co_yield nullptr;

    for (Model::CharacterTheaterLooksModel* look : *theater->GetAllLooks()) {
        CharacterPositionView* view =
            CharacterPositionContainerView::get_Instance()->GetPositionView(look->get_Position());
        if (view->get_IsShown()) view->SetEmotion(look->get_Emotion());
    }
    auto* shakes = managed::New<System::Collections::Generic::List<MorvaEngine::Coroutine*>>();
    for (Model::CharacterTheaterLooksModel* look : *theater->GetAllLooks()) {
        CharacterPositionView* view =
            CharacterPositionContainerView::get_Instance()->GetPositionView(look->get_Position());
        if (!view->get_IsShown() || look->get_ShakeTiming() != CharacterShakeTiming::WithTalk) continue;
        if (look->get_ShakeType() == CharacterShakeType::HorizontalAndVertical) {
            shakes->Add(view->ShakeHorizontalAndVertical());
        } else if (look->get_ShakeType() == CharacterShakeType::Horizontal) {
            shakes->Add(view->ShakeHorizontal());
        }
    }

    // One wait serves every character of the text: the engine reads its seconds when it is yielded and keeps
    // nothing of it, so a character costs no new object.
    WaitForSeconds* perCharacter = nullptr;
    while (true) {
        // A text without a single page has nothing to wait for: it ends at once rather than spinning here.
        while (!window->get_IsWaitingTap() && !window->get_Done() && !window->get_HasShownAll()) {
            window->Next();
            if (resource->get_IsEnabledTextSpeed()) {
                if (perCharacter == nullptr) perCharacter = managed::New<WaitForSeconds>(speed);
                perCharacter->m_Seconds = speed;
                co_yield perCharacter;
            }
        }
        while (window->get_IsWaitingTap()) co_yield nullptr;
        if (window->get_HasShownAll()) break;
    }
    if (bounce == BounceType::Bounce) {
        while (bouncing > 0) co_yield nullptr;
    } else if (bounce == BounceType::Shout) {
        while (CameraShakeView::get_Instance()->get_IsShaking()) co_yield nullptr;
    }
    for (MorvaEngine::Coroutine* shake : *shakes) co_yield shake;
    isCompleted = true;
}

void TalkWindowEffect::Shout() {
    BackgroundView* background = BackgroundView::get_Instance();
    const float backgroundZoom = background->get_Zoom();
    background->set_Zoom(1.1f);
    auto* zooms = managed::New<System::Collections::Generic::Dictionary<int32_t, float>>();
    for (CharacterPositionView* view : *CharacterPositionContainerView::get_Instance()->get_Positions()) {
        if (!view->get_IsShown() || !view->get_IsHighlighted()) continue;
        zooms->set_Item(int32_t(view->get_Position()), view->get_Zoom());
        view->set_Zoom(1.1f);
    }
    ConcentratedLineworkView::get_Instance()->Show(ConcentratedLineworkType::ForShock);
    CameraShakeView::get_Instance()->Shake(
        ShakeType::ForShout, managed::NewDelegate<System::Action>([backgroundZoom, zooms] {
            BackgroundView::get_Instance()->set_Zoom(backgroundZoom);
            for (CharacterPositionView* view : *CharacterPositionContainerView::get_Instance()->get_Positions()) {
                float zoom = 1.0f;
                if (view->get_IsShown() && zooms->TryGetValue(int32_t(view->get_Position()), &zoom))
                    view->set_Zoom(zoom);
            }
            ConcentratedLineworkView::get_Instance()->Hide();
        }));
}

managed::Enumerator PreWindowDisposeEffect::Execute(Resource*) {
    isExecuting = true;
    WindowView* window = WindowView::get_Instance();
    if (window->get_IsShown()) {
        CharacterPositionContainerView* container = CharacterPositionContainerView::get_Instance();
        bool decided = false;
        bool dispose = false;
        for (Model::CharacterTheaterLooksModel* look : *theater->GetAllLooks()) {
            if (!look->get_HasVisualId()) continue;
            CharacterPositionView* view = container->GetPositionView(look->get_Position());
            if (!view->get_IsShown() || view->get_CurrentVisual() == nullptr ||
                view->get_CurrentVisual()->get_Id() != look->get_VisualId()) {
                decided = dispose = true;
                break;
            }
        }
        if (!decided) dispose = System::String::IsNullOrEmpty(theater->get_TranslatedWindowText());
        if (dispose) co_yield window->FadeOut();
    }
    isCompleted = true;
}

managed::Enumerator PostWindowDisposeEffect::Execute(Resource*) {
    isExecuting = true;
    CharacterPositionContainerView* container = CharacterPositionContainerView::get_Instance();
    bool exits = false;
    for (Model::CharacterTheaterLooksModel* look : *looks) {
        CharacterPositionView* view = container->GetPositionView(look->get_Position());
        if (view->get_IsShown() && look->get_Exit() != Model::CharacterTheaterExitType::None) exits = true;
    }
    WindowView* window = WindowView::get_Instance();
    if (exits && window->get_IsShown()) co_yield window->FadeOut();
    isCompleted = true;
}

MORVA_BIND(TalkWindowEffect) {
    MORVA_FIELD(theater, managed::FieldAttr::Private);
    MORVA_FIELD(speed, managed::FieldAttr::Private);
    MORVA_METHOD(SpeedOf).Params("speed");
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(PreWindowDisposeEffect) {
    MORVA_FIELD(theater, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(PostWindowDisposeEffect) {
    MORVA_FIELD(looks, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

}  // namespace Vantor::Menus::CharacterTheater
