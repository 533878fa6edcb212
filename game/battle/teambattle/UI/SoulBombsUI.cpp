/*
 * Lights and clears a row of slot sprites to match a stock count. No separate state is kept: a
 * sprite's current name is the record of whether its slot is lit, and both the burst check and
 * IsEnableSoulBomb read it back. Setup should run first, because a slot holding any name other
 * than the empty one counts as lit.
 */
#include "game/battle/teambattle/UI/SoulBombsUI.h"

#include "game/battle/managers/EffectManager.h"
#include "game/battle/quest/EffectLifeTime.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Games::TeamBattleCore::UI {

SoulBombsUI::SoulBombsUI() : sprites(managed::New<managed::List<UISprite*>>()) {}

void SoulBombsUI::Setup() {
    for (int32_t i = 0; i < sprites->get_Count(); ++i) DisableSoulBomb(i);
}

void SoulBombsUI::UpdateSoulBombCount(int32_t count, int32_t) {
    // Walks the sprites, not the count: with 3 sprites a count of 5 lights all three, and a count
    // of 0 or less clears them.
    for (int32_t i = 0; i < sprites->get_Count(); ++i) {
        if (i < count) {
            EnableSoulBomb(i);
        } else {
            DisableSoulBomb(i);
        }
    }
}

void SoulBombsUI::EnableSoulBomb(int32_t index) {
    UISprite* sprite = sprites->get_Item(index);
    // Sprite names count from 1, so index 0 shows skill_on1.
    System::String* name = managed::corlib::FormatString(u"skill_on{0}", index + 1);
    // Only a slot turning on bursts.
    if (System::String::Equals(sprite->get_spriteName(), name)) return;
    if (MorvaEngine::GameObject* burst = Managers::EffectManager::LoadGameObject(System::String::New(BurstEffectPath));
        burst != nullptr) {
        auto* life = burst->GetComponent<QuestBattle::EffectLifeTime>();
        if (life == nullptr) life = burst->AddComponent<QuestBattle::EffectLifeTime>();
        life->lifeTime = BurstLifeTime;
        MorvaEngine::Transform* t = burst->get_transform();
        // Parent first, then zero the local position, which is relative to that parent.
        t->set_parent(sprite->get_transform());
        t->set_localPosition(MorvaEngine::Vector3{0, 0, 0});
    }
    // Outside the burst block, so the slot lights even when the effect did not load.
    sprite->set_spriteName(name);
}

void SoulBombsUI::DisableSoulBomb(int32_t index) {
    sprites->get_Item(index)->set_spriteName(System::String::New(EmptySpriteName));
}

bool SoulBombsUI::IsEnableSoulBomb(int32_t index) {
    if (index < 0 || index >= sprites->get_Count()) return false;
    return !System::String::Equals(sprites->get_Item(index)->get_spriteName(), System::String::New(EmptySpriteName));
}

float SoulBombsUI::get_Alpha() { return widget->get_alpha(); }
void SoulBombsUI::set_Alpha(float value) { widget->set_alpha(value); }

}  // namespace Vantor::Games::TeamBattleCore::UI

using namespace Vantor::Games::TeamBattleCore::UI;

MORVA_BIND(SoulBombsUI) {
    MORVA_FIELD(widget);
    MORVA_FIELD(sprites);
    MORVA_METHOD(Setup);
    MORVA_METHOD(UpdateSoulBombCount);
    MORVA_METHOD(EnableSoulBomb);
    MORVA_METHOD(DisableSoulBomb);
    MORVA_METHOD(IsEnableSoulBomb);
    MORVA_PROPERTY(Alpha);
}
