#pragma once
// The main-quest stage select's non-visual half: the view model (the quest-state request, the section's
// stages with their stage models, thin master readers, the present badge's count) and the command (which
// difficulties of a section are playable, their mission completion rates, and the two moves out of the
// screen that carry data: the stage detail popup and the direct start of a theater-only stage).
#include <cstdint>

#include "game/masterdata/records/MMainQuest.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace System {
class String;
namespace Collections::Generic {
template <class T>
class List;
template <class K, class V>
class Dictionary;
}  // namespace Collections::Generic
}  // namespace System
namespace Pinwale {
class ILogger;
template <class... A>
class Action;
template <class T>
class BindableObject;
}  // namespace Pinwale
namespace Vantor::Model {
class AllQuestStateResponse;
class MainQuestCurrentStateResponse;
class QuestProgressModel;
class QuestStage;
class UsedTimeBuffItemModel;
}  // namespace Vantor::Model
namespace Vantor::Model::Orvels {
class MMainQuestSection;
class MQuestStage;
class MStageMission;
}  // namespace Vantor::Model::Orvels

namespace Vantor::Menus::QuestStageSelect {

using Level = Model::Orvels::MMainQuest::Level;
using PlayableMap = System::Collections::Generic::Dictionary<Level, bool>;
using RateMap = System::Collections::Generic::Dictionary<Level, int32_t>;

// Built by a second constructor of the command; the screen itself never fills one.
class QuestStageSelectModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect", QuestStageSelectModel, System::Object)
  public:
    managed::Ptr<Model::Orvels::MMainQuest> QuestData;
    managed::Ptr<Model::MainQuestCurrentStateResponse> QuestState;
    Level Difficulty = Level::Normal;
    managed::Ptr<Model::UsedTimeBuffItemModel> CurrentTimeBuffItem;
};

class QuestStageSelectViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect", QuestStageSelectViewModel, System::Object)
  public:
    using StateCallback = Pinwale::Action<Model::AllQuestStateResponse*>;
    using ErrorCallback = Pinwale::Action<System::String*>;
    using QuestList = Model::Orvels::MMainQuest::QuestList;

    static constexpr const char* MainVisualTexturePath = "QuestDetail/";

    QuestStageSelectViewModel();

    // error receives the response's error code in decimal.
    void GetQuestAsync(StateCallback* success, ErrorCallback* error);
    // The section's stages by area and stage, each with its stage models of the quest type attached; the
    // raw-image rows of their detail pictures are read into the cache on the way.
    QuestList* GetMainQuestByParentSectionId(int32_t sectionId, System::String* questType);
    Model::Orvels::MMainQuestSection* GetMainQuestSectionById(int32_t id);
    Model::Orvels::MQuestStage* GetQuestStageByDifficultyId(int32_t id);
    Model::Orvels::MStageMission* GetStageMissionByMissionId(int32_t id);
    // "QuestDetail/" + the story number in at least three digits + ".pb".
    static System::String* MainVisualPath(int32_t storyNumber);

    managed::Ptr<Pinwale::BindableObject<int32_t>> PresentCount;
};

class QuestStageSelectCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect", QuestStageSelectCommand, System::Object)
  public:
    using ProgressList = System::Collections::Generic::List<Model::QuestProgressModel*>;

    explicit QuestStageSelectCommand(QuestStageSelectViewModel* viewModel);
    QuestStageSelectCommand(QuestStageSelectViewModel* viewModel, QuestStageSelectModel* model);
    explicit QuestStageSelectCommand(managed::NoConstructorTag) {}

    // A difficulty the section's first stage lacks has no entry (absent differs from false).
    PlayableMap* GetPlayableDifficulty(ProgressList* progresses, int32_t sectionId);
    // Only the difficulties whose playable value is true; a section without a rate entry has rate 0.
    RateMap* GetPlayableDifficultyMissionCompleteRate(Model::MainQuestCurrentStateResponse* mainState,
                                                      int32_t sectionId, PlayableMap* playable);
    void GotoQuestDetail(Model::AllQuestStateResponse* questState, Model::Orvels::MMainQuest* currentQuest,
                         Model::QuestStage* questStage, Model::Orvels::MStageMission* mission1,
                         Model::Orvels::MStageMission* mission2, Model::Orvels::MStageMission* mission3);
    void GotoTheaterOnlyQuest(Model::AllQuestStateResponse* questState, Model::Orvels::MMainQuest* currentQuest,
                              Model::QuestStage* questStage);

    // "mm:ss" with the minutes counting the hours (62:05), or the not-cleared text for no time.
    static System::String* ClearTimeText(int32_t clearTimeMilliseconds);

    managed::Ptr<Pinwale::ILogger> logger;
    managed::Ptr<QuestStageSelectViewModel> viewModel;
    managed::Ptr<QuestStageSelectModel> model;
};

}  // namespace Vantor::Menus::QuestStageSelect
