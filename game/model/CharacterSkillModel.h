#pragma once
// One soul skill or link skill of a character as the server reports it: a skill type word and a
// value, with the localized name and description that screens show.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common::Api {
class JsonReader;
}

namespace Vantor::Model {

class CharacterSkillModel : public System::Object {
    MORVA_CLASS("Vantor.Model", CharacterSkillModel, System::Object)
  public:
    static constexpr const char* TypeKey = "type";
    static constexpr const char* ValueKey = "value";

    CharacterSkillModel(System::String* type, int32_t value) : type_(type), value_(value) {}

    // Null for a null reader argument; otherwise "type" and "value" by the general conversion.
    static CharacterSkillModel* CreateFromJson(Common::Api::JsonReader* reader);
    // Null when the type is null or empty; a record otherwise, also for the value 0.
    static CharacterSkillModel* CreateFromTypeAndValue(System::String* type, int32_t value);

    System::String* get_Type() const { return type_; }
    int32_t get_Value() const { return value_; }
    // The message of "soullink_<type>"; empty without a type.
    System::String* get_LinkSkillName();
    // The message of "soullink_<type>_unlocked_detail" with the parameter "value"; empty without a type.
    System::String* get_LinkSkillDescription();

  private:
    System::String* type_;
    int32_t value_;
};

}  // namespace Vantor::Model
