/*
 * Keeps a pair of arrows at the current playable character and makes the second one pulse. Update
 * decides visibility anew each frame from isShow and whether a character exists, so showing the
 * arrow before there is one takes effect once it appears.
 */
#include "game/battle/hud/NavigatorArrow.h"

#include <cmath>

#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/characters/Playable.h"
#include "platform/managed/Binding.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"

void NavigatorArrow::set_Show(bool value) {
    isShow = value;
    SetActive(value);
}

void NavigatorArrow::SetActive(bool active) {
    // Only the arrow objects are switched, not the one this behaviour sits on, so Update keeps
    // running and can show them again.
    if (Arrow) Arrow->SetActive(active);
    if (Arrow2) Arrow2->SetActive(active);
}

MorvaEngine::Vector3 NavigatorArrow::get_Direction() { return get_transform()->get_eulerAngles(); }

void NavigatorArrow::set_Direction(MorvaEngine::Vector3 value) { get_transform()->set_eulerAngles(value); }

void NavigatorArrow::Update() {
    auto* playable = PlayablesManager ? PlayablesManager->get_Playable() : nullptr;
    const bool visible = isShow && playable != nullptr;
    if (visible) {
        get_transform()->set_position(playable->get_transform()->get_position());
        float whole = 0;
        // The fraction repeats from 0 up to 1 once per pulse: a product of 3.25 gives 0.25.
        const float x = std::modf(MorvaEngine::Time::get_time() * PulsesPerSecond, &whole);
        const float b = TwinklePattern ? TwinklePattern->Evaluate(x) : 0.0f;
        if (Arrow2) {
            // As b goes from 0 to 1 the arrow grows from 1 to 1.75 and, below, fades from opaque
            // to clear. Without a pattern it stays at 1 and opaque.
            const float scale = b * 0.75f + 1;
            Arrow2->get_transform()->set_localScale(MorvaEngine::Vector3{scale, scale, scale});
        }
        if (Arrow2Renderer) {
            if (MorvaEngine::Material* material = Arrow2Renderer->get_material())
                material->SetColor(MORVA_LITERAL("_TintColor"), MorvaEngine::Color{1, 1, 1, 1 - b});
        }
    }
    SetActive(visible);
}

MORVA_BIND(NavigatorArrow) {
    MORVA_FIELD(PlayablesManager);
    MORVA_FIELD(Arrow);
    MORVA_FIELD(Arrow2);
    MORVA_FIELD(Arrow2Renderer);
    MORVA_FIELD(TwinklePattern);
    MORVA_FIELD(isShow);
    MORVA_PROPERTY(Show);
    MORVA_PROPERTY(Direction);
    MORVA_METHOD(Update);
}
