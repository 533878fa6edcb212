#pragma once
// A character link: the owned characters joined to one base character, each with its link skills, and
// the twelve ability values of a link-skill table.
#include <cstdint>

#include "game/model/Abilities.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common::Api {
class JsonReader;
}
namespace managed {
template <class T>
class Array;
}
namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}

namespace Vantor::Model {

class CharacterModel;

// One link skill of a linked character.
class CharacterLinkInfoTypeValue : public System::Object {
    MORVA_CLASS("Vantor.Model", CharacterLinkInfoTypeValue, System::Object)
  public:
    System::String* get_Type() const { return type_; }
    int32_t get_Value() const { return value_; }
    // None for no reader; "type" (empty text) and "value" (0).
    static CharacterLinkInfoTypeValue* CreateFromJson(Common::Api::JsonReader* reader);

  private:
    System::String* type_ = nullptr;
    int32_t value_ = 0;
};

// One linked character.
class CharacterLinkInfoModel : public System::Object {
    MORVA_CLASS("Vantor.Model", CharacterLinkInfoModel, System::Object)
  public:
    using SkillArray = managed::Array<CharacterLinkInfoTypeValue*>;

    int32_t get_Id() const { return id_; }
    int32_t get_MCharacterId() const { return mCharacterId_; }
    SkillArray* get_SkillList() const { return skillList_; }
    // None for no reader; "id", "m_character_id" and the "link_skills" list.
    static CharacterLinkInfoModel* CreateFromJson(Common::Api::JsonReader* reader);

  private:
    int32_t id_ = 0;
    int32_t mCharacterId_ = 0;
    SkillArray* skillList_ = nullptr;
};

class CharacterLinkModel : public System::Object {
    MORVA_CLASS("Vantor.Model", CharacterLinkModel, System::Object)
  public:
    using InfoArray = managed::Array<CharacterLinkInfoModel*>;
    using CharacterArray = managed::Array<CharacterModel*>;

    // "id" and "linked_character_info"; no reader (an object without a link) gives id 0 and no entries.
    explicit CharacterLinkModel(Common::Api::JsonReader* reader);

    int32_t get_Id() const { return id_; }
    InfoArray* get_CharacterLinkInfoModels() const { return characterLinkInfoModels_; }
    // The user's character of each entry in entry order, the empty character where none has that id;
    // empty before the user's character list exists.
    CharacterArray* get_LinkedCharacters() const;

  private:
    int32_t id_ = 0;
    InfoArray* characterLinkInfoModels_ = nullptr;
};

class LinkedCharacterListResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", LinkedCharacterListResponse, System::Object)
  public:
    explicit LinkedCharacterListResponse(Common::Api::JsonReader* reader);
    CharacterLinkModel* get_CharacterLink() const { return characterLink_; }

  private:
    CharacterLinkModel* characterLink_ = nullptr;
};

class LinkSkillAbilityModel : public IAbility {
    MORVA_CLASS("Vantor.Model", LinkSkillAbilityModel, System::Object)
  public:
    using Values = System::Collections::Generic::Dictionary<System::String*, int32_t>;

    // Each of "hp" … "rcv" from the map, 0 where absent.
    explicit LinkSkillAbilityModel(Values* values);

#define VANTOR_LINK_ABILITY_PROPERTY(Name)            \
    int32_t get_##Name() override { return Name##_; } \
    void set_##Name(int32_t value) { Name##_ = value; }
    VANTOR_ABILITY_VALUES(VANTOR_LINK_ABILITY_PROPERTY)
#undef VANTOR_LINK_ABILITY_PROPERTY

  private:
#define VANTOR_LINK_ABILITY_FIELD(Name) int32_t Name##_ = 0;
    VANTOR_ABILITY_VALUES(VANTOR_LINK_ABILITY_FIELD)
#undef VANTOR_LINK_ABILITY_FIELD
};

}  // namespace Vantor::Model
