#pragma once
// The main quests (table m_main_quest): a quest's place in its section (area, stage), its number on the
// stage select, and the main stage it plays at each difficulty. IQuest is what every quest kind gives.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace Vantor::Model {
class QuestStage;
}

namespace Vantor::Model::Orvels {

class MasterRecordSequence;
class MMainQuestSection;

class IQuest : public System::Object {
    MORVA_INTERFACE("Vantor.Model.Orvels", IQuest)
  public:
    virtual int32_t get_Id() = 0;
    virtual System::String* get_Title() = 0;
    virtual System::String* get_Description() = 0;
};

class MMainQuest : public IQuest {
    MORVA_CLASS("Vantor.Model.Orvels", MMainQuest, System::Object)
  public:
    // The difficulties; the quest screens number theirs alike, for every quest kind.
    enum class Level : int32_t { Normal = 0, Hard = 1, Nightmare = 2 };
    using QuestList = System::Collections::Generic::List<MMainQuest*>;
    static constexpr const char* SELECT_STMT =
        "SELECT id, m_main_quest_section_id, area_number, stage_number, story_number, m_quest_stage_id_normal, "
        "m_quest_stage_id_hard, m_quest_stage_id_nightmare, title, description FROM m_main_quest";

    MMainQuest(int32_t id, int32_t mMainQuestSectionId, int32_t areaNumber, int32_t stageNumber, int32_t storyNumber,
               int32_t mQuestStageIdNormal, int32_t mQuestStageIdHard, int32_t mQuestStageIdNightmare,
               System::String* title, System::String* description)
        : id_(id),
          mMainQuestSectionId_(mMainQuestSectionId),
          areaNumber_(areaNumber),
          stageNumber_(stageNumber),
          storyNumber_(storyNumber),
          mQuestStageIdNormal_(mQuestStageIdNormal),
          mQuestStageIdHard_(mQuestStageIdHard),
          mQuestStageIdNightmare_(mQuestStageIdNightmare),
          title_(title),
          description_(description) {}

    int32_t get_Id() override { return id_; }
    int32_t get_MMainQuestSectionId() const { return mMainQuestSectionId_; }
    int32_t get_AreaNumber() const { return areaNumber_; }
    int32_t get_StageNumber() const { return stageNumber_; }
    // The number the stage select shows on the quest's platform.
    int32_t get_StoryNumber() const { return storyNumber_; }
    // A stage id of 0 or less: no stage at that level.
    int32_t get_MQuestStageIdNormal() const { return mQuestStageIdNormal_; }
    int32_t get_MQuestStageIdHard() const { return mQuestStageIdHard_; }
    int32_t get_MQuestStageIdNightmare() const { return mQuestStageIdNightmare_; }
    System::String* get_Title() override { return title_; }
    System::String* get_Description() override { return description_; }

    bool get_HasNormalQuest() const { return mQuestStageIdNormal_ > 0; }
    bool get_HasHardQuest() const { return mQuestStageIdHard_ > 0; }
    bool get_HasNightmareQuest() const { return mQuestStageIdNightmare_ > 0; }
    // True for a level value outside the three.
    bool HasLeveledQuest(Level level) const;
    // The stage ids above 0, in level order, as a new list.
    System::Collections::Generic::List<int32_t>* GetStageIds() const;

    // Binds each level whose stage id is above 0 to the first stage of the list with that id, or to null
    // when the list has none; reads nothing. ArgumentNullException without a list unless every stage id is
    // 0 or less (then nothing happens).
    void PreLoad(System::Collections::Generic::List<Vantor::Model::QuestStage*>* questStages);
    // The bound stage of the level; null for a level value outside the three.
    Vantor::Model::QuestStage* GetStageQuestByLevel(Level level) const;
    Vantor::Model::QuestStage* get_NormalQuestStage() const { return NormalQuestStage_; }
    void set_NormalQuestStage(Vantor::Model::QuestStage* value) { NormalQuestStage_ = value; }
    Vantor::Model::QuestStage* get_HardQuestStage() const { return HardQuestStage_; }
    void set_HardQuestStage(Vantor::Model::QuestStage* value) { HardQuestStage_ = value; }
    Vantor::Model::QuestStage* get_NightmareQuestStage() const { return NightmareQuestStage_; }
    void set_NightmareQuestStage(Vantor::Model::QuestStage* value) { NightmareQuestStage_ = value; }

    static MMainQuest* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // The section's quests by area, then stage (no order among equals).
    static QuestList* LoadFromParentSectionId(int32_t sectionId);
    static QuestList* LoadFromParentSection(MMainQuestSection* section);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    int32_t mMainQuestSectionId_;
    int32_t areaNumber_;
    int32_t stageNumber_;
    int32_t storyNumber_;
    int32_t mQuestStageIdNormal_;
    int32_t mQuestStageIdHard_;
    int32_t mQuestStageIdNightmare_;
    System::String* title_;
    System::String* description_;
    Vantor::Model::QuestStage* NormalQuestStage_ = nullptr;
    Vantor::Model::QuestStage* HardQuestStage_ = nullptr;
    Vantor::Model::QuestStage* NightmareQuestStage_ = nullptr;
};
MORVA_ENUM_NAMED("Vantor.Model.Orvels", MMainQuest::Level, "MMainQuest/Level", Normal, Hard, Nightmare)

}  // namespace Vantor::Model::Orvels
