#pragma once
// A side's soul-bomb gauge on the team battle's HUD: one sprite per stock slot, lit with a short burst when
// a slot fills and shown empty otherwise.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
class UISprite;
class UIWidget;

namespace Vantor::Games::TeamBattleCore::UI {

class SoulBombsUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", SoulBombsUI, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* EmptySpriteName = "skill_empty";
    static constexpr const char* OnSpriteFormat = "skill_on{0}";
    static constexpr const char* BurstEffectPath = "Effects/Game/Common/Battle/FX_PBL/FX_PBL_003";
    static constexpr float BurstLifeTime = 2.0f;

    SoulBombsUI();
    void Setup();
    // The maximum is the side's stock size; the gauge shows as many slots as it has sprites.
    void UpdateSoulBombCount(int32_t count, int32_t maximum);
    void EnableSoulBomb(int32_t index);
    void DisableSoulBomb(int32_t index);
    bool IsEnableSoulBomb(int32_t index);

    float get_Alpha();
    void set_Alpha(float value);

    managed::Ref<UIWidget> widget;
    managed::Ptr<System::Collections::Generic::List<UISprite*>> sprites;
};

}  // namespace Vantor::Games::TeamBattleCore::UI
