#pragma once
// A character the player owns, as the server sends it (identity, stats, level, limit break, link
// bonuses, skills, its character link), with its place in a team and its lazily loaded master row. The
// base record is filled from a full character object, from a friend's compact leader object or from a
// master row alone.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common::Api {
class JsonReader;
}
namespace Vantor::Model::Orvels {
class MCharacter;
}
namespace Vantor::Games::QuestBattle::Animations {
class MotionSetting;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace managed {
template <class T>
class Array;
}

namespace Vantor::Model {

class CharacterSkillModel;
class CharacterLinkModel;
class CharacterModel;

// X(Name) for each 32-bit field, in table order (Speed is never read; LinkedParentCharacterId last).
// clang-format off
#define VANTOR_CHARACTER_INT_FIELDS(X)                                                               \
    X(Id) X(MCharacterId) X(Rarity) X(CharacterElement) X(Hp) X(Sp) X(Atk) X(Def) X(Crt) X(Level)     \
    X(MaxLevel) X(Exp) X(SellPrice) X(Speed) X(LimitBreakLevel) X(LimitBreakExp) X(LinkSlotCount)    \
    X(CorrectionHp) X(CorrectionSp) X(CorrectionAtk) X(CorrectionDef) X(CorrectionCrt)                \
    X(CharacterLinkHp) X(CharacterLinkSp) X(CharacterLinkAtk) X(CharacterLinkDef) X(CharacterLinkCrt) \
    X(LinkedParentCharacterId)
#define VANTOR_CHARACTER_TEXT_FIELDS(X) X(Name) X(CharaIdentityId) X(Resource2dId) X(Resource3dId) X(Profile)
// clang-format on

class BaseCharacterModel : public System::Object {
    MORVA_CLASS("Vantor.Model", BaseCharacterModel, System::Object)
  public:
    using IntList = System::Collections::Generic::List<int32_t>;
    using SkillArray = managed::Array<CharacterSkillModel*>;

    static constexpr const char* SpeedKey = "speed";
    static constexpr const char* ProfileKey = "profile";
    static constexpr const char* LvKey = "lv";
    static constexpr const char* MidKey = "mid";

    // Empty skill sequences; everything else zero or absent.
    BaseCharacterModel();
    // Every field copied; the lists, skills and link record are shared with the source.
    explicit BaseCharacterModel(BaseCharacterModel* source);
    // From a master row alone: identity, texts, rarity, element and the initial stats.
    explicit BaseCharacterModel(Orvels::MCharacter* master);

#define VANTOR_CHARACTER_INT_ACCESSORS(Name)       \
    int32_t get_##Name() const { return Name##_; } \
    void set_##Name(int32_t value) { Name##_ = value; }
    VANTOR_CHARACTER_INT_FIELDS(VANTOR_CHARACTER_INT_ACCESSORS)
#undef VANTOR_CHARACTER_INT_ACCESSORS
#define VANTOR_CHARACTER_TEXT_ACCESSORS(Name)              \
    System::String* get_##Name() const { return Name##_; } \
    void set_##Name(System::String* value) { Name##_ = value; }
    VANTOR_CHARACTER_TEXT_FIELDS(VANTOR_CHARACTER_TEXT_ACCESSORS)
#undef VANTOR_CHARACTER_TEXT_ACCESSORS

    IntList* get_LinkedTeamIds() const { return LinkedTeamIds_; }
    void set_LinkedTeamIds(IntList* value) { LinkedTeamIds_ = value; }
    bool get_IsInTeam() const { return IsInTeam_; }
    void set_IsInTeam(bool value) { IsInTeam_ = value; }
    bool get_IsLevelMaxInSpec() const { return IsLevelMaxInSpec_; }
    void set_IsLevelMaxInSpec(bool value) { IsLevelMaxInSpec_ = value; }
    SkillArray* get_UnlockedSkills() const { return UnlockedSkills_; }
    void set_UnlockedSkills(SkillArray* value) { UnlockedSkills_ = value; }
    SkillArray* get_ActivatedSkills() const { return ActivatedSkills_; }
    void set_ActivatedSkills(SkillArray* value) { ActivatedSkills_ = value; }
    CharacterLinkModel* get_CharacterLink() const { return CharacterLink_; }
    void set_CharacterLink(CharacterLinkModel* value) { CharacterLink_ = value; }

    bool get_IsLevelMax() const { return Level_ == MaxLevel_; }
    // The owned character this one is linked to; none for a negative id or before the user's list exists.
    CharacterModel* get_LinkedParentCharacter() const;

    // A full character object, every key in table order ("linked_character_id" -1 when absent; an
    // object without "character_link" gets an empty link).
    void BaseSetFromJson(Common::Api::JsonReader* reader);
    // A friend's leader: the master row of "mid", its stats, "lv" and "exp"; corrections equal the stats.
    void BaseSetFromFriendJson(Common::Api::JsonReader* reader);

  private:
#define VANTOR_CHARACTER_INT_MEMBER(Name) int32_t Name##_ = 0;
    VANTOR_CHARACTER_INT_FIELDS(VANTOR_CHARACTER_INT_MEMBER)
#undef VANTOR_CHARACTER_INT_MEMBER
#define VANTOR_CHARACTER_TEXT_MEMBER(Name) System::String* Name##_ = nullptr;
    VANTOR_CHARACTER_TEXT_FIELDS(VANTOR_CHARACTER_TEXT_MEMBER)
#undef VANTOR_CHARACTER_TEXT_MEMBER
    IntList* LinkedTeamIds_ = nullptr;
    bool IsInTeam_ = false;
    bool IsLevelMaxInSpec_ = false;
    SkillArray* UnlockedSkills_ = nullptr;
    SkillArray* ActivatedSkills_ = nullptr;
    CharacterLinkModel* CharacterLink_ = nullptr;
};

class CharacterModel : public BaseCharacterModel {
    MORVA_CLASS("Vantor.Model", CharacterModel, BaseCharacterModel)
  public:
    using MotionSetting = Games::QuestBattle::Animations::MotionSetting;

    CharacterModel() = default;
    explicit CharacterModel(BaseCharacterModel* source) : BaseCharacterModel(source) {}
    // A character the player does not own: the master row kept, a new empty team-id list.
    explicit CharacterModel(Orvels::MCharacter* master);
    CharacterModel(Orvels::MCharacter* master, int32_t level);

    static CharacterModel* CreateFromJson(Common::Api::JsonReader* reader);
    static CharacterModel* CreateFromJson(Common::Api::JsonReader* reader, int32_t teamIndex, int32_t characterIndex);
    static CharacterModel* CreateFromFriendJson(Common::Api::JsonReader* reader);
    // The shared record for a slot without a character.
    static CharacterModel* get_EmptyCharacter();

    // A copy with the team place and visibility; the master row and motion setting load again.
    CharacterModel* Clone();
    // Loaded on first use; a missing row is looked up again next time.
    Orvels::MCharacter* get_Master();
    // The master row a reader of many characters looked up for all of them at once; a row of another id is
    // not taken.
    void UseMaster(Orvels::MCharacter* master);
    // The master rows of those characters that have none yet, read in one query: each row read on first use opens
    // the database once, which for a list screen's hundreds of rows costs more than the screen's own work.
    static void LoadMasters(System::Collections::Generic::List<CharacterModel*>* characters);
    // Loaded on first use from "_Settings/<Resource3dId>".
    MotionSetting* get_MotionSetting();
    // The setting once read, or null: never loads it.
    MotionSetting* get_ReadMotionSetting() const { return motionSetting_; }
    // The setting last read for a model of that resource, of the few resources read last, or null: never loads it. A
    // model made again for a character (a list the server sent afresh) has read none of its own, while its bundle's
    // setting is the same.
    static MotionSetting* ReadMotionSettingOf(System::String* resource3dId);
    // Tests: the setting as if read from its bundle.
    void set_MotionSettingForTests(MotionSetting* setting);
    bool get_IsLeader() const { return CharacterIndex_ == 0; }
    System::String* ToString() override;

    int32_t get_TeamIndex() const { return TeamIndex_; }
    void set_TeamIndex(int32_t value) { TeamIndex_ = value; }
    int32_t get_CharacterIndex() const { return CharacterIndex_; }
    void set_CharacterIndex(int32_t value) { CharacterIndex_ = value; }
    bool get_IsMainTeam() const { return IsMainTeam_; }
    void set_IsMainTeam(bool value) { IsMainTeam_ = value; }
    bool get_Visible() const { return Visible_; }
    void set_Visible(bool value) { Visible_ = value; }

  private:
    Orvels::MCharacter* master_ = nullptr;
    MotionSetting* motionSetting_ = nullptr;
    int32_t TeamIndex_ = 0;
    int32_t CharacterIndex_ = 0;
    bool IsMainTeam_ = false;
    bool Visible_ = false;
};

// The character-list answer: the box size and the characters in the server's order.
class CharacterListResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", CharacterListResponse, System::Object)
  public:
    using CharacterList = System::Collections::Generic::List<CharacterModel*>;

    int32_t get_MaxCharacter() const { return maxCharacter_; }
    CharacterList* get_Characters() const { return characters_; }
    static CharacterListResponse* CreateFromJson(Common::Api::JsonReader* reader);

  private:
    int32_t maxCharacter_ = 0;
    CharacterList* characters_ = nullptr;
};

}  // namespace Vantor::Model
