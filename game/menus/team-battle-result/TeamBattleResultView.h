#pragma once
// The team battle's result: points counted up row by row (general, successive victories, matching bonus,
// item bonus), a separator, the league total rolled from its old to its new value and the new ranking, as a
// queue of timed tasks; a tap skips the counting, a tap after it leads to the preparation screen. A lose
// advice plays its theater first and lists the presents sent for successive defeats.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace Vantor::Model {
class TeamBattleFinishResponse;
}
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}
namespace Vantor::Common {
class UpdateTaskManager;
}
class UIButton;
class UILabel;
class UIPanel;
class UITable;
class UIWidget;

namespace Vantor::Games::TeamBattleResult {

class BattleScoreDetail : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleResult", BattleScoreDetail, MorvaEngine::MonoBehaviour)
  public:
    UIWidget* get_Widget() const { return widget.Get(); }
    float get_Alpha();
    void set_Alpha(float value);
    System::String* get_CaptionText();
    void set_CaptionText(System::String* value);
    System::String* get_ValueText();
    void set_ValueText(System::String* value);
    MorvaEngine::Color get_CaptionTextColor();
    void set_CaptionTextColor(MorvaEngine::Color value);
    MorvaEngine::Color get_ValueTextColor();
    void set_ValueTextColor(MorvaEngine::Color value);

    managed::Ref<UIWidget> widget;
    managed::Ref<UILabel> captionLabel;
    managed::Ref<UILabel> valueLabel;
};

class TeamBattleResultView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleResult", TeamBattleResultView, MorvaEngine::MonoBehaviour)
  public:
    enum class State : int32_t { Initialize = 0, CharacterTheater = 1, Effect = 2, TapScreen = 3 };

    // One present for successive defeats.
    class PresentItem : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Games.TeamBattleResult", PresentItem, "TeamBattleResultView/PresentItem",
                          System::Object)
      public:
        int32_t ID = 0;
        bool hasID = false;
        System::String* Kind = nullptr;
        int32_t Amount = 0;
        bool hasAmount = false;
    };

    static constexpr const char* scoreDetailPrefabPath = "TeamBattle/Result/ScoreDetail";
    static constexpr float FadeInTime = 0.1f;
    static constexpr float ScoreRollTime = 0.5f;
    static constexpr float ScoreWaitTime = 0.1f;

    // What the result flow of the team battle does before the counting: the queue built in order, the tap
    // bound, and the counting started (after the advice theater when there is one).
    void Prepare(Model::TeamBattleFinishResponse* finished,
                 ::Vantor::Menus::CharacterTheater::CharacterTheaterController* theater);

    void RegisterPanelTask();
    void RegisterAppearGetScoreTask();
    void RegisterRegularScoreTask();
    void RegisterWinningScoreTask();
    void RegisterMatchingBonusTask();
    void RegisterItemBonusTask();
    void RegisterNotBonusTask();
    void RegisterAppearSeparatorTask();
    void RegisterTotalScoreTask();
    void RegisterAppearRankingTask();
    void StartEffect();
    void CompletedEffect();
    void OnClickScreen();
    void ShowSentToPresentBoxPopup();
    // The popup's text for the presents (numbered after the dropped ones are left out).
    static System::String* SentToPresentBoxText(managed::Array<PresentItem*>* presents);

    int32_t get_BaseGainPoint() const;
    bool get_HasWinningBonusPoint() const;
    bool get_HasMatchingBonusPoint() const;
    bool get_HasItemBonusPoint() const;
    bool get_HasBonusPoint() const;
    State get_CurrentState() const { return state; }

    managed::Ptr<Model::TeamBattleFinishResponse> response;
    managed::Ref<::Vantor::Menus::CharacterTheater::CharacterTheaterController> characterTheater;
    managed::Ref<UIPanel> centerPanel;
    managed::Ref<BattleScoreDetail> getScoreDetail;
    managed::Ref<BattleScoreDetail> totalScoreDetail;
    managed::Ref<BattleScoreDetail> rankingDetail;
    managed::Ref<UITable> scoreDetailTable;
    managed::Ref<UIWidget> separator;
    managed::Ref<UIWidget> tapScreenText;
    managed::Ref<UIButton> tapSceen;
    State state = State::Initialize;
    managed::Ref<::Vantor::Common::UpdateTaskManager> taskManager;

  private:
    BattleScoreDetail* SpawnRow(const char* order, const char* captionKey, bool bonus);
    void Enqueue(float duration, System::Object* start, System::Object* update, System::Object* completed);
    void EnqueueFadeIn(BattleScoreDetail* row);
    void EnqueueGeneralCountUp(BattleScoreDetail* row);
};

}  // namespace Vantor::Games::TeamBattleResult
