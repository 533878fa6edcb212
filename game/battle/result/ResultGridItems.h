#pragma once
// The cells of the quest's result lists: an obtained thing with its amount (the record of every drop of
// a quest battle, persisted with the play records and shown as an icon), a character's experience gain,
// and a stage mission with its star.
#include <cstdint>

#include "game/model/ObtainableThings.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

class UILabel;
class UISprite;
class UITexture;
namespace Pinwale {
class ILogger;
}
namespace System {
class Action;
}
namespace Vantor::Common {
class CommonThumbnailHolder;
}
namespace Vantor::Common::UI {
class Gauge;
}
namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}
namespace Vantor::Model::Orvels {
class MStageMission;
}

namespace Vantor::Games::QuestBattle::Result::GridItem {

using Vantor::Model::ObtainableThingsKind;
using Vantor::Model::RewardContentType;
using Vantor::Model::SizeKind;
using ItemDictionary = System::Collections::Generic::Dictionary<System::String*, System::Object*>;

class ResultPresentItemModel : public System::Object, public Vantor::Model::IObtainableThings {
    MORVA_CLASS("Vantor.Games.QuestBattle.Result.GridItem", ResultPresentItemModel, System::Object)
  public:
    static constexpr const char* KeyContentId = "content_id";
    static constexpr const char* KeyContentType = "content_type";
    static constexpr const char* KeyAmount = "amount";
    static constexpr const char* KeySize = "size";

    ResultPresentItemModel();

    // The four values under their keys, the two kinds as their numbers.
    ItemDictionary* ToDictionary();
    // Reads the four keys, each value's text parsed as a whole number; FormatException for one that is not.
    void Resume(ItemDictionary* dictionary);

    System::String* get_BackgroundSpriteName() const override;
    ObtainableThingsKind get_ObtainableThingsKind() const override;
    int32_t get_Rarity() const override;
    System::String* get_ResourceId() const override;
    SizeKind get_Size() override { return Size; }
    void set_Size(SizeKind value) override { Size = value; }

    // The master character's icon id: "0047" without a row, "0014" when the lookup fails.
    System::String* GetCharacterResouce2DId(int32_t characterId) const;
    int32_t GetCharacterRarity(int32_t characterId) const;
    System::String* GetCoinResourceId(int32_t amount) const;
    System::String* GetGoldResourceId() const;
    System::String* GetApResourceId(int32_t amount) const;
    System::String* GetFriendPointResourceId() const;

    Pinwale::ILogger* log = nullptr;
    System::String* characterBackgroundSpriteName = nullptr;
    System::String* itemBackgroundSpriteName = nullptr;
    System::String* goldBackgroundSpriteName = nullptr;
    System::String* coinBackgroundSpriteName = nullptr;
    int32_t ContentId = 0;
    RewardContentType ContentType = RewardContentType::Character;
    int32_t Amount = 0;
    SizeKind Size = SizeKind::Small;
};

// A cell of the continue and pause popups' drop list: one thing with its amount.
class ResultPresentItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Result.GridItem", ResultPresentItemView, MorvaEngine::MonoBehaviour)
  public:
    void Initialize(ResultPresentItemModel* model);
    ResultPresentItemModel* GetResultPresentItemModel() { return itemModel.Get(); }
    // Shows the amount with what was added since; the model's amount stays.
    void SetForceRewriteAddAmountLabelText(int32_t added);

    System::String* amountFormat = nullptr;
    managed::Ptr<ResultPresentItemModel> itemModel;
    int32_t addAmount = 0;
    managed::Ref<Vantor::Common::CommonThumbnailHolder> thumbnail;
    managed::Ref<UILabel> amountLabel;

    ResultPresentItemView();
};

class ResultCharacterItemModel : public System::Object, public Vantor::Model::IObtainableThings {
    MORVA_CLASS("Vantor.Games.QuestBattle.Result.GridItem", ResultCharacterItemModel, System::Object)
  public:
    ResultCharacterItemModel();

    System::String* get_ResourceId() const override;
    // The name's message key: "no message" without a row, "no message (ex)" when the lookup fails.
    System::String* get_CharacterName() const;
    System::String* get_FrameSpriteName() const;
    System::String* get_BackgroundSpriteName() const override;
    ObtainableThingsKind get_ObtainableThingsKind() const override { return ObtainableThingsKind::Character; }
    // 1 without a row or when the lookup fails.
    int32_t get_Rarity() const override;
    SizeKind get_Size() override { return Size; }
    void set_Size(SizeKind value) override { Size = value; }

    Pinwale::ILogger* log = nullptr;
    int32_t CharacterId = 0;
    int32_t MCharacterId = 0;
    SizeKind Size = SizeKind::Small;
    int32_t BeforeExp = 0;
    int32_t BeforeLevel = 0;
    int32_t AfterExp = 0;
    int32_t AfterLevel = 0;
};

// A character's experience gain: the level gauge fills from before to after, the level label counts each
// level-up, and a level gain ends with the level-up picture bouncing in and fading out.
class ResultCharacterItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Result.GridItem", ResultCharacterItemView, MorvaEngine::MonoBehaviour)
  public:
    using EffectEnd = System::Action;

    void Initialize(ResultCharacterItemModel* model);
    // Completes the gauge at once; the gauge then raises its end.
    void ForceFinish();
    void OnProgressMax(float value);
    void OnProgressChangeValue(float value);
    void OnProgressEnd(bool noFurtherLevel);
    EffectEnd* get_ActionEffectEnd() const { return actionEffectEnd; }
    void set_ActionEffectEnd(EffectEnd* value) { actionEffectEnd = value; }

    managed::Ref<UILabel> levelValueLabel;
    managed::Ref<UILabel> characterNameLabel;
    managed::Ref<UILabel> expLeftValueLabel;
    managed::Ref<Vantor::Common::CommonThumbnailHolder> characterThumbnail;
    managed::Ref<Vantor::Common::UI::Gauge> expGauge;
    managed::Ref<UITexture> levelUpTexture;
    managed::Ptr<ResultCharacterItemModel> characterItem;
    int32_t levelCount = 0;

  private:
    managed::Enumerator StartGauge();
    managed::Enumerator EndEffect(bool leveledUp);

    EffectEnd* actionEffectEnd = nullptr;
};

class ResultMissionItemModel : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Result.GridItem", ResultMissionItemModel, System::Object)
  public:
    explicit ResultMissionItemModel(int32_t missionId);
    // The mission's sentence in the current language; "---" without a row.
    System::String* get_Title();

    Pinwale::ILogger* log = nullptr;
    Vantor::Model::Orvels::MStageMission* model = nullptr;
    int32_t MStageMissionId = 0;
    bool HasCleared = false;
    bool HasFirstCleared = false;
    managed::Ptr<ResultPresentItemModel> Present;
};

// A line of one stage mission; a mission cleared first in this play lights its star a moment later.
class ResultMissionItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Result.GridItem", ResultMissionItemView, MorvaEngine::MonoBehaviour)
  public:
    void Initialize(ResultMissionItemModel* model, int32_t index);
    void Update();

    managed::Ref<UISprite> starSprite;
    managed::Ref<UILabel> missionLabel;
    int32_t firstCleardItemIndex = -1;
    managed::Ptr<ResultMissionItemModel> missionItem;

  private:
    managed::Enumerator LightStar(int32_t index);
};

}  // namespace Vantor::Games::QuestBattle::Result::GridItem
