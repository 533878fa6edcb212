#pragma once
// The main quest's unlock rules over the quest state (which sections, levels and quests are open, which
// quest comes next) and the friends who can follow the player into a quest.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "platform/managed/corlib/DateTime.h"

namespace System {
class String;
namespace Collections::Generic {
template <class T>
class List;
template <class K, class V>
class Dictionary;
}  // namespace Collections::Generic
}  // namespace System
namespace Vantor::Common::Api {
class JsonReader;
}
namespace Vantor::Model::Orvels {
class MMainQuest;
class MMainQuestSection;
}  // namespace Vantor::Model::Orvels

namespace Vantor::Model {

class CharacterModel;
class QuestProgressModel;

// A snapshot: the quest and progress maps are built once; the section list is held as given.
class MainQuestGuideModel : public System::Object {
    MORVA_CLASS("Vantor.Model", MainQuestGuideModel, System::Object)
  public:
    template <class T>
    using List = System::Collections::Generic::List<T>;
    using SectionList = List<Orvels::MMainQuestSection*>;
    using QuestList = List<Orvels::MMainQuest*>;
    using ProgressList = List<QuestProgressModel*>;

    // Both lists are required (ArgumentNullException). A later section or progress record with the same id
    // replaces the earlier one.
    MainQuestGuideModel(SectionList* sections, ProgressList* progresses);

    // Levels: 0 Normal, 1 Hard, 2 Nightmare. A section index outside the list fails the call.
    bool CanPlaySection(int32_t sectionIndex);
    bool HasClearedLevel(int32_t sectionIndex, int32_t level);
    bool CanPlayLevel(int32_t sectionIndex, int32_t level);
    QuestList* GetQuests(int32_t sectionIndex);
    bool CanPlayQuest(int32_t questId);
    // The first quest, section by section, not cleared on Normal; null when all are.
    Orvels::MMainQuest* GetNextQuest();

    SectionList* get_Sections() const { return Sections_; }

  private:
    SectionList* Sections_;
    System::Collections::Generic::Dictionary<int32_t, QuestList*>* quests;
    System::Collections::Generic::Dictionary<int32_t, QuestProgressModel*>* progresses;
};

namespace MainQuest::FriendsFollowing {

class Player : public System::Object {
    MORVA_CLASS("Vantor.Model.MainQuest.FriendsFollowing", Player, System::Object)
  public:
    int32_t get_ID() const { return ID_; }
    void set_ID(int32_t value) { ID_ = value; }
    System::String* get_Name() const { return Name_; }
    void set_Name(System::String* value) { Name_ = value; }
    int32_t get_Level() const { return Level_; }
    void set_Level(int32_t value) { Level_ = value; }

  private:
    int32_t ID_ = 0;
    System::String* Name_ = nullptr;
    int32_t Level_ = 0;
};

class MainQuestFriendsFollowingModel : public System::Object {
    MORVA_CLASS("Vantor.Model.MainQuest.FriendsFollowing", MainQuestFriendsFollowingModel, System::Object)
  public:
    using DateTimeOffset = managed::corlib::DateTimeOffset;

    // A friend object of the quest state: "player" and "leader_character" required (FormatException).
    static MainQuestFriendsFollowingModel* Parse(Common::Api::JsonReader* reader);
    // The compact friend of the play answer, which is also the leader's friend character object; null for
    // no reader.
    static MainQuestFriendsFollowingModel* ParseForQuest(Common::Api::JsonReader* reader);
    // A new player and a copied leader; the rest copied.
    MainQuestFriendsFollowingModel* Clone();
    // The same friend in the same selection state.
    using System::Object::Equals;
    bool Equals(MainQuestFriendsFollowingModel* other);

    Player* get_Player() const { return Player_; }
    void set_Player(Player* value) { Player_ = value; }
    CharacterModel* get_LeaderCharacter() const { return LeaderCharacter_; }
    void set_LeaderCharacter(CharacterModel* value) { LeaderCharacter_ = value; }
    bool get_IsSelected() const { return IsSelected_; }
    void set_IsSelected(bool value) { IsSelected_ = value; }
    bool get_CanFollow() const { return CanFollow_; }
    void set_CanFollow(bool value) { CanFollow_ = value; }
    DateTimeOffset get_NextFollowableDate() const { return NextFollowableDate_; }
    void set_NextFollowableDate(DateTimeOffset value) { NextFollowableDate_ = value; }

  private:
    Player* Player_ = nullptr;
    CharacterModel* LeaderCharacter_ = nullptr;
    bool IsSelected_ = false;
    bool CanFollow_ = false;
    DateTimeOffset NextFollowableDate_;
};

}  // namespace MainQuest::FriendsFollowing
}  // namespace Vantor::Model
