/*
 * Fades whole panels and the row of thumbnails as steps of a scene. The panel fade counts its own
 * alpha frame by frame and writes it to each living panel, while the thumbnail commands set up the
 * shared ThumbnailView and wait for its animations. The commands raise isCompleted only after the
 * last wait, so whoever watches that flag sees the finished picture.
 */
#include "game/menus/character-theater/commands/PanelCommands.h"

#include <algorithm>

#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/views/ThumbnailView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "game/model/CharacterTheaterResourceManagerModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "ui-toolkit/core/panels/UIPanel.h"

namespace Vantor::Menus::CharacterTheater {

using MorvaEngine::Time;
using MorvaEngine::WaitForSeconds;

void PanelTransparentEffect::SetAlpha(float value) {
    // A fade runs over many frames and a panel can be destroyed in the meantime, so each one is
    // checked at every write.
    for (UIPanel* panel : *panels)
        if (managed::IsAlive(panel)) panel->set_alpha(value);
}

managed::Enumerator PanelTransparentEffect::Execute(Resource* resource) {
    isExecuting = true;
    // Panels are looked up at run time, when the controller is known. If the theater is of another
    // class, the empty array keeps SetAlpha valid and the fade still takes its full time.
    if (panels == nullptr || panels->Length() == 0) {
        auto* player = managed::As<CharacterTheaterController*>(resource->get_Theater());
        panels = player != nullptr ? player->get_Panels() : PanelArray::New(0);
    }
    if (fadeIn) {
        float v = 0.0f;
        SetAlpha(v);
        while (true) {
            if (v >= 1.0f) {
                SetAlpha(1.0f);
                break;
            }
            // Each frame adds its share of the whole time: with time 0.5 and a frame of 0.1
            // seconds, alpha grows by 0.2 and is full after five steps. The min stops a long frame
            // from overshooting 1.
            v = std::min(v + Time::get_deltaTime() / time, 1.0f);
            SetAlpha(v);
            co_yield nullptr;
        }
    } else {
        float v = 1.0f;
        SetAlpha(v);
        while (true) {
            // A faded-out panel stays at 0.01, not 0.
            if (v <= 0.01f) {
                SetAlpha(0.01f);
                // The talk window is hidden only once the panels have faded, so it doesn't vanish
                // in mid-fade.
                WindowView::get_Instance()->Hide();
                break;
            }
            v -= Time::get_deltaTime() / time;
            // A step below zero is lifted to the final value, so no negative alpha reaches a
            // panel, and the test at the top of the loop then ends the fade.
            if (v < 0.0f) v = 0.01f;
            SetAlpha(v);
            co_yield nullptr;
        }
    }
    isCompleted = true;
}

managed::Enumerator ThumbnailEffect::Execute(Resource*) {
    isExecuting = true;
    ThumbnailView* view = ThumbnailView::get_Instance();
    // The layout is set before FadeIn, so the thumbnails come in at their final place and size.
    view->set_Expand(expand);
    view->set_Padding(padding);
    view->set_PositionNumber(position);
    if (y != -1) view->set_Y(y);
    if (twinkling) {
        // The sound starts 0.07 seconds ahead of the pictures.
        Common::SoundManager::get_Instance()->PlaySe(Common::SeEvent::StarLong, nullptr);
        co_yield managed::New<WaitForSeconds>(0.07f);
    }
    co_yield view->FadeIn(things);
    // The twinkling waits for the fade to finish; the pause after it keeps the row on show for a
    // moment before the scene goes on.
    if (twinkling) view->TwinklingAll();
    co_yield managed::New<WaitForSeconds>(0.3f);
    isCompleted = true;
}

managed::Enumerator ThumbnailDisposeEffect::Execute(Resource*) {
    isExecuting = true;
    co_yield ThumbnailView::get_Instance()->FadeOut();
    isCompleted = true;
}

}  // namespace Vantor::Menus::CharacterTheater

using namespace Vantor::Menus::CharacterTheater;

// Binds the constructor's values as private fields, although the C++ members are public.
MORVA_BIND(PanelTransparentEffect) {
    MORVA_FIELD(order, managed::FieldAttr::Private);
    MORVA_FIELD(fadeIn, managed::FieldAttr::Private);
    MORVA_FIELD(panels, managed::FieldAttr::Private);
    MORVA_FIELD(time, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(ThumbnailEffect) {
    MORVA_FIELD(timing, managed::FieldAttr::Private);
    MORVA_FIELD(expand, managed::FieldAttr::Private);
    MORVA_FIELD(padding, managed::FieldAttr::Private);
    MORVA_FIELD(position, managed::FieldAttr::Private);
    MORVA_FIELD(things, managed::FieldAttr::Private);
    MORVA_FIELD(twinkling, managed::FieldAttr::Private);
    MORVA_FIELD(y, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

MORVA_BIND(ThumbnailDisposeEffect) {
    MORVA_FIELD(timing, managed::FieldAttr::Private);
    MORVA_METHOD(GetExecutionOrder, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}
