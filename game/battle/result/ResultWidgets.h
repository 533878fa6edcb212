#pragma once
// The small behaviours that animate the quest result screen: slides, scale changes, a sprite fade, number
// and clear-time count-ups, a party character's experience gauge and the record of one grid cell. The screen
// only shows objects and sends them messages by name; each of these reacts to its own.
#include <cstdint>

#include "game/model/QuestBattleResponses.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

class UILabel;
class UISprite;
class UITable;
namespace MorvaEngine {
class AnimationCurve;
class GameObject;
class SpriteRenderer;
}  // namespace MorvaEngine
namespace System {
class Action;
}
namespace Vantor::Common {
class CharacterThumbnailHolder;
class CommonThumbnailHolder;
}  // namespace Vantor::Common
namespace Vantor::Model {
class CharacterModel;
}
namespace Vantor::Model::Orvels {
class MCharacterLevelTable;
}
namespace Vantor::Games::QuestBattle::Result::GridItem {
class ResultPresentItemModel;
}

namespace Vantor::Games::QuestBattle::Result {

// The full-width colon of the clear time.
inline constexpr const char* kInvalidClearTime = "--\xEF\xBC\x9A--";

class UiFrameOut : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Result", UiFrameOut, MorvaEngine::MonoBehaviour)
  public:
    void StartFrameOut();
    void Update();

    float duration = 1.0f;
    float progress = 0.0f;
    managed::Ref<MorvaEngine::AnimationCurve> curve;
    MorvaEngine::Vector3 startPoint{};
    MorvaEngine::Vector3 RelativePoint{};
    bool isActive = false;
    bool isReverse = false;
};

class UiScaleShift : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Result", UiScaleShift, MorvaEngine::MonoBehaviour)
  public:
    void StartFrameOut();
    void Update();

    float duration = 1.0f;
    float progress = 0.0f;
    managed::Ref<MorvaEngine::AnimationCurve> curve;
    MorvaEngine::Vector3 startLocalScale{};
    MorvaEngine::Vector3 endLocalScale{};
    bool isActive = false;
};

class UiSpriteFade : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Result", UiSpriteFade, MorvaEngine::MonoBehaviour)
  public:
    void Awake();
    void Update();

    managed::Ref<MorvaEngine::SpriteRenderer> sr;
    MorvaEngine::Color startColor{};
    MorvaEngine::Color endColor{};
    float duration = 1.0f;
    float progress = 0.0f;
};

class UiNumberCountup : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Result", UiNumberCountup, MorvaEngine::MonoBehaviour)
  public:
    void SetStart(int32_t value);
    void Update();

    managed::Ref<UILabel> label;
    float duratioin = 1.0f;
    float progress = 0.0f;
    int32_t startNum = 0;
    int32_t endNum = 1000;
    bool isActive = false;
};

class UiTimeCountup : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Result", UiTimeCountup, MorvaEngine::MonoBehaviour)
  public:
    void Awake();
    void SetStart(int32_t seconds);
    void SetInvalidTime();
    void Update();
    // Minutes (hours folded in, days dropped) and seconds, "mm：ss".
    static System::String* FormatClearTime(int32_t seconds);

    managed::Ref<UILabel> label;
    float duratioin = 1.0f;
    float progress = 0.0f;
    int32_t startTime = 0;
    int32_t finishTime = 1000;
    bool isActive = false;
    bool isInvalidTime = false;
};

class UiLevelUpGauge : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Result", UiLevelUpGauge, MorvaEngine::MonoBehaviour)
  public:
    using CharacterResult = Vantor::Model::QuestBattleFinishResponse::CharacterResult;
    using LevelRows = System::Collections::Generic::List<Vantor::Model::Orvels::MCharacterLevelTable*>;

    UiLevelUpGauge();
    void Set(Vantor::Model::CharacterModel* character, CharacterResult result, System::Action* endAction);
    void Start();
    void FixedUpdate();
    void Update();

    managed::Ref<UISprite> gaugeBar;
    managed::Ref<UITable> labelTable;
    managed::Ref<UILabel> levelLabel;
    managed::Ref<UILabel> maxLevelLabel;
    managed::Ref<UILabel> nextExpLabel;
    managed::Ref<Vantor::Common::CharacterThumbnailHolder> thumb;
    managed::Ref<MorvaEngine::GameObject> levelUpAnim;
    int32_t charaId = 0;
    int32_t startExp = 100;
    int32_t endExp = 1000;
    bool isFinish = false;
    int32_t maxLv = 999;
    float currentCountExp = 1000.0f;
    int32_t beforeLv = 9999;
    int32_t beforeExp = -1;
    // The level the quest's end names for the character, shown on its thumbnail (the master row has none).
    int32_t thumbLevel = 0;
    float duration = 5.0f;
    float progress = 0.0f;
    managed::Ptr<System::Action> EndCallback;
    managed::Ptr<LevelRows> characterLevelTables;
};

// One cell of the result's grid of obtained things; the screen fills and drives it.
class UiResultItemInfo : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Result", UiResultItemInfo, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<Vantor::Common::CommonThumbnailHolder> thumbnail;
    managed::Ref<MorvaEngine::GameObject> itemGetFx;
    managed::Ref<MorvaEngine::GameObject> boxOpenFx;
    managed::Ref<UILabel> numberLabel;
    managed::Ref<UiFrameOut> slider;
    managed::Ptr<GridItem::ResultPresentItemModel> model;
};

}  // namespace Vantor::Games::QuestBattle::Result
