/*
 * Answers which sections, levels and quests of the main quest are open, and reads the friends who
 * can follow into a quest. The guide indexes quests by section id and progress by quest id when it
 * is constructed; the later questions are answered from these two maps. Most unlock rules reduce
 * to HasClearedLevel, asked about the previous section or the level below. The friend model is
 * separate from the guide: it has two JSON forms, a long and a compact one, which fill the same
 * fields.
 */
#include "game/model/MainQuestGuideModel.h"

#include "game/api/JsonReader.h"
#include "game/common/AppTime.h"
#include "game/masterdata/records/MMainQuest.h"
#include "game/masterdata/records/MMainQuestSection.h"
#include "game/model/CharacterModel.h"
#include "game/model/QuestStateResponse.h"
#include "game/model/RequiredJson.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace Vantor::Model {
namespace guidemodel {
using Common::Api::JsonReader;
// These two numbers are passed on as Orvels::MMainQuest::Level values and to
// QuestProgressModel::HasCleared, so they must keep the numbering used there.
constexpr int32_t kNormal = 0;
constexpr int32_t kHard = 1;
// Stands in for an absent date, so a friend without one gets an instant far in the past rather
// than an unset value.
constexpr const char* kFirstInstant = "1900-01-01T00:00:00+00:00";

// Shared by both friend forms, which differ only in the key of the date. The default goes through
// the same parser as a date from the server.
managed::corlib::DateTimeOffset FollowDate(JsonReader* reader, const char* key) {
    return Common::AppTime::Parse(
        reader->GetValue<System::String*>(System::String::New(key), MORVA_LITERAL(kFirstInstant)));
}
}  // namespace guidemodel
using namespace guidemodel;

// Both lists are checked before anything is read from them, and the maps are filled completely
// here. Progress records are stored by reference, not copied.
MainQuestGuideModel::MainQuestGuideModel(SectionList* sections, ProgressList* progressList) : Sections_(sections) {
    if (sections == nullptr) managed::ThrowNew<System::ArgumentNullException>("sections");
    if (progressList == nullptr) managed::ThrowNew<System::ArgumentNullException>("progresses");
    quests = managed::New<System::Collections::Generic::Dictionary<int32_t, QuestList*>>();
    for (int32_t i = 0; i < sections->Count(); ++i) {
        Orvels::MMainQuestSection* section = sections->get_Item(i);
        // Keyed by the section's id, not its position; GetQuests turns a position into the id.
        quests->set_Item(managed::Ptr<Orvels::MMainQuestSection>(section)->get_Id(),
                         Orvels::MMainQuest::LoadFromParentSection(section));
    }
    progresses = managed::New<System::Collections::Generic::Dictionary<int32_t, QuestProgressModel*>>();
    for (int32_t i = 0; i < progressList->Count(); ++i) {
        QuestProgressModel* progress = progressList->get_Item(i);
        progresses->set_Item(managed::Ptr<QuestProgressModel>(progress)->get_QuestId(), progress);
    }
}

// Goes from list position to section id to quest list. The section list is the one passed to the
// constructor, so a section added to it afterwards has no entry in the map.
MainQuestGuideModel::QuestList* MainQuestGuideModel::GetQuests(int32_t sectionIndex) {
    return quests->get_Item(Sections_->get_Item(sectionIndex)->get_Id());
}

// The level counts as cleared when every quest of the section offers it and has it cleared. With
// three quests of which one has no Nightmare, level 2 gives false whatever the progress says. A
// section without quests gives true.
bool MainQuestGuideModel::HasClearedLevel(int32_t sectionIndex, int32_t level) {
    QuestList* list = GetQuests(sectionIndex);
    for (int32_t i = 0; i < list->Count(); ++i) {
        if (!list->get_Item(i)->HasLeveledQuest(Orvels::MMainQuest::Level(level))) return false;
    }
    for (int32_t i = 0; i < list->Count(); ++i) {
        QuestProgressModel* progress = nullptr;
        // A quest without a progress record has not been played, which counts as not cleared.
        if (!progresses->TryGetValue(list->get_Item(i)->get_Id(), &progress)) return false;
        if (!progress->HasCleared(level)) return false;
    }
    return true;
}

// Section 0 is open without any lookup; section 2 opens once all quests of section 1 are cleared
// on Normal.
bool MainQuestGuideModel::CanPlaySection(int32_t sectionIndex) {
    return sectionIndex == 0 || HasClearedLevel(sectionIndex - 1, kNormal);
}

// Two conditions: the section must be open, and the level below must be cleared in this same
// section. Nightmare in section 3 needs section 2 cleared on Normal and section 3 cleared on Hard.
bool MainQuestGuideModel::CanPlayLevel(int32_t sectionIndex, int32_t level) {
    const bool sectionOpen = sectionIndex == 0 || HasClearedLevel(sectionIndex - 1, kNormal);
    if (level == kNormal) return sectionOpen;
    if (!sectionOpen) return false;
    // Hard asks for Normal. Any level other than 0 and 1 ends up asking for Hard.
    return HasClearedLevel(sectionIndex, level == kHard ? kNormal : kHard);
}

// A progress record is enough to open a quest, cleared or not. Otherwise the quest with the id one
// lower decides: without a record of its own, quest 12 opens when quest 11 is cleared on Normal.
// The rule therefore depends on consecutive ids. With neither record the answer is false.
bool MainQuestGuideModel::CanPlayQuest(int32_t questId) {
    if (progresses->ContainsKey(questId)) return true;
    QuestProgressModel* lower = nullptr;
    if (progresses->TryGetValue(questId - 1, &lower)) return lower->HasCleared(kNormal);
    return false;
}

Orvels::MMainQuest* MainQuestGuideModel::GetNextQuest() {
    for (int32_t s = 0; s < Sections_->Count(); ++s) {
        QuestList* list = GetQuests(s);
        for (int32_t i = 0; i < list->Count(); ++i) {
            QuestProgressModel* progress = nullptr;
            // The lookup has to come first: the progress pointer is read only when a record was
            // found. A quest never played is returned like one played but not cleared.
            if (!progresses->TryGetValue(list->get_Item(i)->get_Id(), &progress) || !progress->get_HasClearedNormal())
                return list->get_Item(i);
        }
    }
    return nullptr;
}

namespace MainQuest::FriendsFollowing {

// The long form, with player and leader in nested objects. It carries no level and no selection,
// so these keep their defaults of 0 and false.
MainQuestFriendsFollowingModel* MainQuestFriendsFollowingModel::Parse(JsonReader* reader) {
    auto* model = managed::New<MainQuestFriendsFollowingModel>();
    JsonReader* playerJson = RequiredJsonReader(reader, "player");
    model->Player_ = managed::New<Player>();
    model->Player_->set_ID(playerJson->GetValue<int32_t>(MORVA_LITERAL("id"), 0));
    model->Player_->set_Name(playerJson->GetValue<System::String*>(MORVA_LITERAL("name"), System::String::Empty()));
    model->LeaderCharacter_ = CharacterModel::CreateFromJson(RequiredJsonReader(reader, "leader_character"));
    model->CanFollow_ = reader->GetValue<bool>(MORVA_LITERAL("can_follow"), false);
    model->NextFollowableDate_ = FollowDate(reader, "next_followable_date");
    return model;
}

// The compact form, with the player's values directly in the friend object under short keys. It
// leaves CanFollow at false, since no such value is read.
MainQuestFriendsFollowingModel* MainQuestFriendsFollowingModel::ParseForQuest(JsonReader* reader) {
    if (reader == nullptr) return nullptr;
    auto* model = managed::New<MainQuestFriendsFollowingModel>();
    model->Player_ = managed::New<Player>();
    model->Player_->set_ID(reader->GetValue<int32_t>(MORVA_LITERAL("fid"), 0));
    model->Player_->set_Level(reader->GetValue<int32_t>(MORVA_LITERAL("lv"), 0));
    model->Player_->set_Name(reader->GetValue<System::String*>(MORVA_LITERAL("name"), System::String::Empty()));
    model->NextFollowableDate_ = FollowDate(reader, "nfd");
    // The same reader is passed on because leader and player values share one object.
    model->LeaderCharacter_ = CharacterModel::CreateFromFriendJson(reader);
    return model;
}

// The player and the leader become new objects, so selecting or editing a friend in the copy
// leaves the source as it was. Both must be present in the source.
MainQuestFriendsFollowingModel* MainQuestFriendsFollowingModel::Clone() {
    auto* copy = managed::New<MainQuestFriendsFollowingModel>();
    managed::Ptr<Player> source(Player_);
    copy->Player_ = managed::New<Player>();
    copy->Player_->set_ID(source->get_ID());
    copy->Player_->set_Level(source->get_Level());
    System::String* name = source->get_Name();
    // The name gets a new string with the same characters; a null name stays null.
    copy->Player_->set_Name(name == nullptr ? nullptr : System::String::NewUtf16(name->View()));
    copy->LeaderCharacter_ = managed::New<CharacterModel>(managed::Ptr<CharacterModel>(LeaderCharacter_).Get());
    copy->IsSelected_ = IsSelected_;
    copy->CanFollow_ = CanFollow_;
    copy->NextFollowableDate_ = NextFollowableDate_;
    return copy;
}

// Name, level, leader and dates are not compared. A clone equals its source until the selection of
// one of them changes: player 7 selected and player 7 unselected are different.
bool MainQuestFriendsFollowingModel::Equals(MainQuestFriendsFollowingModel* other) {
    if (other == nullptr) return false;
    return managed::Ptr<Player>(Player_)->get_ID() == managed::Ptr<Player>(other->Player_)->get_ID() &&
           IsSelected_ == other->IsSelected_;
}

}  // namespace MainQuest::FriendsFollowing

MORVA_BIND(MainQuestGuideModel) {
    MORVA_METHOD(CanPlaySection).Params("sectionIndex");
    MORVA_METHOD(HasClearedLevel).Params("sectionIndex, level");
    MORVA_METHOD(CanPlayLevel).Params("sectionIndex, level");
    MORVA_METHOD(GetQuests).Params("sectionIndex");
    MORVA_METHOD(CanPlayQuest).Params("questId");
    MORVA_METHOD(GetNextQuest);
    MORVA_GETTER(Sections);
}

}  // namespace Vantor::Model

MORVA_BIND(Vantor::Model::MainQuest::FriendsFollowing::Player) {
    MORVA_PROPERTY(ID);
    MORVA_PROPERTY(Name);
    MORVA_PROPERTY(Level);
}

MORVA_BIND(Vantor::Model::MainQuest::FriendsFollowing::MainQuestFriendsFollowingModel) {
    MORVA_METHOD(Parse).Params("reader");
    MORVA_METHOD(ParseForQuest).Params("reader");
    MORVA_METHOD(Clone);
    // The signature picks out the typed overload, since the class also brings in Equals from
    // Object.
    MORVA_OVERLOAD(Equals, (bool(MorvaSelf*))).Params("other");
    MORVA_PROPERTY(Player);
    MORVA_PROPERTY(LeaderCharacter);
    MORVA_PROPERTY(IsSelected);
    MORVA_PROPERTY(CanFollow);
    MORVA_PROPERTY(NextFollowableDate);
}
