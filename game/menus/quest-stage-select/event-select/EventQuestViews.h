/*
 * Declares the views as passive components: their owner hands each a model and a delegate through
 * Initialize, and they report clicks through that delegate without deciding what follows. The
 * detail pane creates the difficulty boxes itself and relays their clicks, while banners are
 * created elsewhere and told when they are selected or deselected.
 */
#pragma once
// The event-quest item's three views: one banner of the list with its remaining time and closed look, the detail
// pane of the selected quest with its difficulty boxes, and one difficulty box with its mission stars.
#include <cstdint>

#include "game/menus/quest-stage-select/event-select/EventQuestItemModel.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Pinwale {
template <class... A>
class Action;
}
namespace MorvaEngine {
class GameObject;
}
// Named here only as type arguments of Ref, so declarations are enough; the source file includes
// the full widget headers.
class UIGrid;
class UILabel;
class UISprite;
class UITexture;

namespace Vantor::Menus::QuestStageSelect::EventSelect {

// Initialize must run before UpdateTimeLabel or BannerTextureLoad, which read Model without a null
// test.
class EventQuestItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.EventSelect", EventQuestItemView, MorvaEngine::MonoBehaviour)
  public:
    using Clicked = Pinwale::Action<EventQuestItemModel*>;
    static constexpr const char* selectedSpriteName = "bnframe_on";
    static constexpr const char* notSelectedSpriteName = "bnframe_off";
    // Used for coming soon items as well as closed ones.
    static constexpr const char* closeSpriteName = "bnframe_close";

    void Initialize(EventQuestItemModel* item, Clicked* onClicked);
    void Select();
    void Deselect();
    void OnClicked();
    // Run by the repeating timer that Initialize starts; it stops that timer itself once the time
    // is up.
    void UpdateTimeLabel();
    void ClosedEvent();
    void BannerTextureLoad();
    void OnDestroy();
    // The remaining-time text of the largest part that is at least 1; null when less than a second is left.
    static System::String* RemainingText(const managed::corlib::TimeSpan& remaining);

    managed::Ref<UITexture> bannerTexture;
    managed::Ref<UISprite> bannerFrameSprite;
    managed::Ref<UISprite> newNotificationSprite;
    managed::Ref<UISprite> comingSoonSprite;
    managed::Ref<UILabel> timeLabel;
    managed::Ref<UILabel> closedLabel;
    // May be null, in which case a click does nothing.
    managed::Ptr<Clicked> clicked;
    // Also the argument of the click callback, so the receiver learns which quest was chosen
    // without knowing the view.
    managed::Ptr<EventQuestItemModel> Model;
};

// One box stands for one level of one quest, and UpdateDifficultyList makes new boxes rather than
// reusing old ones.
class EventQuestDifficultyBoxView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.EventSelect", EventQuestDifficultyBoxView, MorvaEngine::MonoBehaviour)
  public:
    using Level = EventQuestItemModel::Level;
    using Clicked = Pinwale::Action<Level>;
    static constexpr const char* starPrefabPath = "Menus/QuestStageSelect/EventSelect/MissionStar";

    void Initialize(Level level, bool playable, Model::QuestProgressModel* progress,
                    EventQuestItemModel::BoolList* missions, Clicked* onClicked);
    void CreateMissionStarList(EventQuestItemModel::BoolList* missions);
    // Takes both states as arguments and does not read isEnabled or isCleared; Initialize passes
    // those fields in.
    void SpriteChanges(bool enabled, bool cleared);
    void OnButtonClicked();

    managed::Ref<UISprite> bgSprite;
    managed::Ref<UILabel> difficultyLabel;
    managed::Ref<UIGrid> missionsGrid;
    managed::Ref<UISprite> lockSprite;
    managed::Ref<UISprite> clearedSprite;
    Level difficulty = Level::Normal;
    // Drives the look only: OnButtonClicked does not test it.
    bool isEnabled = false;
    bool isCleared = false;
    managed::Ptr<Clicked> onClicked;
};

// Shows either the prompt from Hide or one quest's details, and can be initialized again for each
// new selection.
class EventQuestSelectDetailView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.EventSelect", EventQuestSelectDetailView, MorvaEngine::MonoBehaviour)
  public:
    using Level = EventQuestItemModel::Level;
    using Chosen = Pinwale::Action<Level>;
    static constexpr const char* difficultyItemPrefabPath =
        "Menus/QuestStageSelect/EventSelect/EventQuestDifficultyButton";

    void Initialize(EventQuestItemModel* item, Chosen* onChosen);
    void Hide();
    // Expects callback to be set by Initialize, since clicks on the boxes it makes end there.
    void UpdateDifficultyList(EventQuestItemModel* item);
    void DifficultyButtonClicked(Level level);
    void InformationButtonClicked();
    void RankingButtonClicked();
    EventQuestDifficultyBoxView* CreateDifficultyBoxView();

    managed::Ref<MorvaEngine::GameObject> infoButton;
    managed::Ref<MorvaEngine::GameObject> limitedObjs;
    managed::Ref<MorvaEngine::GameObject> descriptionObjs;
    managed::Ref<UILabel> holdingPeriodlabel;
    managed::Ref<UIGrid> difficultyGrid;
    managed::Ref<UITexture> eventDetailTexture;
    managed::Ref<UILabel> descpriptionLabel;
    managed::Ref<UILabel> rankingLabel;
    managed::Ref<UILabel> rankingTimeLabel;
    managed::Ref<UILabel> rankingPointLabel;
    managed::Ref<UITexture> rankingTextTexture;
    managed::Ref<UILabel> notificationLabel;
    // Null until the first event quest is shown; the button handlers test it for that reason.
    managed::Ptr<EventQuestItemModel> itemModel;
    // Receives the chosen level only, so its owner has to know which quest is current.
    managed::Ptr<Chosen> callback;
};

}  // namespace Vantor::Menus::QuestStageSelect::EventSelect
