#pragma once
// Mission banners over whatever screen is open: missions the server reports cleared and counted missions
// the client sees reach their goal during play (enemies, bosses, soul pieces by size, auto battle, the
// character book, first characters of rarity four and five). One component for the whole run, made from
// the prefab "Common/Mission". Main thread only.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
namespace Collections::Generic {
template <class T>
class List;
template <class K, class V>
class Dictionary;
}  // namespace Collections::Generic
}  // namespace System
namespace MorvaEngine {
class Animator;
}
namespace Vantor::Model {
class MissionItemModel;
}
namespace Vantor::Model::Orvels {
class MItemSoulPieceCategory;
}
namespace Vantor::Common::Api {
class JsonReader;
}
class UILabel;

namespace Vantor::Common {

enum class MissionCountType : int32_t {
    Enemy = 0,
    Boss = 1,
    SoulPieceSmall = 2,
    SoulPieceMiddle = 3,
    SoulPieceLarge = 4,
    AutoBattle = 5,
    TotalCharacterBook = 6,
    CharacterRareFourFirst = 7,
    CharacterRareFiveFirst = 8,
    None = 9,
};
MORVA_ENUM("Vantor.Common", MissionCountType, Enemy, Boss, SoulPieceSmall, SoulPieceMiddle, SoulPieceLarge, AutoBattle,
           TotalCharacterBook, CharacterRareFourFirst, CharacterRareFiveFirst, None)

class MissionCountTypeExt : public System::Object {
    MORVA_CLASS("Vantor.Common", MissionCountTypeExt, System::Object)
  public:
    // The master data's mission type of the kind; "none" for None and any value outside the kinds.
    static System::String* Text(MissionCountType type);
};

class MissionManager : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", MissionManager, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* PrefabPath = "Common/Mission";
    using ItemList = System::Collections::Generic::List<Model::MissionItemModel*>;

    // One unfinished counted mission and the progress counted so far.
    class UnachievedMission : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Common", UnachievedMission, "MissionManager/UnachievedMission", System::Object)
      public:
        UnachievedMission(Model::MissionItemModel* missionModel, int32_t parameter)
            : missionModel(missionModel), Parameter(parameter) {}
        Model::MissionItemModel* missionModel;
        int32_t Parameter;
    };
    using UnachievedList = System::Collections::Generic::List<UnachievedMission*>;
    using UnachievedTable = System::Collections::Generic::Dictionary<System::String*, UnachievedList*>;

    MissionManager();

    // Spawns the prefab on first use (kept across level loads); a destroyed component counts as none.
    static MissionManager* get_Instance();
    // The master free and period missions, replacing the cached lists.
    static void Cache();
    static ItemList* get_MissionFreeItems();
    static ItemList* get_MissionPeriodItems();

    // The "clear_missions" object of a signed answer: "free" and "period" id lists; null does nothing.
    void SetAchievedMissions(Api::JsonReader* clearMissions);
    // The quest-play answer's "mission_free" (by type) and "mission_period" (by id) progress; the table is
    // emptied first, also for null.
    void SetUnachievedMissions(Api::JsonReader* response);
    // Every unfinished mission of the kind counts the amount; each reaching its goal queues its banner.
    void UpdateUnachievedMissions(MissionCountType type, int32_t amount);
    // Unknown (null) items are ignored; a counted mission waits one event short of its goal.
    void AddAchievedMission(Model::MissionItemModel* item);
    // Progress at or past the goal adds no entry (the kind's list is still made).
    void AddUnachievedMission(Model::MissionItemModel* item, int32_t parameter);
    bool HasMissionCountType(System::String* missionType);
    // The kind of a dropped soul piece by its exact size text; None for any other.
    static MissionCountType GetMissionCountType(Model::Orvels::MItemSoulPieceCategory* category);

    // One banner at a time, oldest first.
    void Update();
    void Execute(Model::MissionItemModel* item);
    // The banner animation's end event.
    void OnFinishAnimation();

    ItemList* get_AchievedMissionItems() const { return achievedMissionItems.Get(); }
    Model::MissionItemModel* get_AchievedMissionItem() const { return achievedMissionItem.Get(); }
    UnachievedTable* get_UnachievedMissions() const { return unachievedMissions.Get(); }

    managed::Ref<UILabel> title;
    managed::Ref<UILabel> message;
    managed::Ref<MorvaEngine::Animator> animator;

  private:
    // First in, first out.
    managed::Ref<ItemList> achievedMissionItems;
    managed::Ref<Model::MissionItemModel> achievedMissionItem;
    managed::Ref<UnachievedTable> unachievedMissions;
};

}  // namespace Vantor::Common
