/*
 * Builds skill records from JSON or from a given type and value, and turns the type word into
 * localized texts by composing message keys from it. Both factories end in the same constructor
 * and differ in what they refuse. The text getters look the message up on each call and keep
 * nothing, so a record holds only its type and value.
 */
#include "game/model/CharacterSkillModel.h"

#include "game/api/JsonReader.h"
#include "game/common/I18n.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberFormat.h"

namespace Vantor::Model {

CharacterSkillModel* CharacterSkillModel::CreateFromJson(Common::Api::JsonReader* reader) {
    if (!reader) return nullptr;
    // An empty type is not refused here, unlike in CreateFromTypeAndValue; the text getters then
    // answer empty strings.
    System::String* type = reader->GetValue<System::String*>(MORVA_LITERAL(TypeKey), System::String::Empty());
    int32_t value = reader->GetValue<int32_t>(MORVA_LITERAL(ValueKey), 0);
    return managed::New<CharacterSkillModel>(type, value);
}

CharacterSkillModel* CharacterSkillModel::CreateFromTypeAndValue(System::String* type, int32_t value) {
    if (System::String::IsNullOrEmpty(type)) return nullptr;
    return managed::New<CharacterSkillModel>(type, value);
}

System::String* CharacterSkillModel::get_LinkSkillName() {
    if (System::String::IsNullOrEmpty(type_)) return System::String::Empty();
    return I18n::GetMessage(System::String::Concat(MORVA_LITERAL("soullink_"), type_), nullptr);
}

System::String* CharacterSkillModel::get_LinkSkillDescription() {
    if (System::String::IsNullOrEmpty(type_)) return System::String::Empty();
    System::String* key = System::String::Concat(System::String::Concat(MORVA_LITERAL("soullink_"), type_),
                                                 MORVA_LITERAL("_unlocked_detail"));
    // For type "abc" and value 5 the key is "soullink_abc_unlocked_detail" and the parameter is
    // the text "5".
    auto* args = managed::New<managed::Dictionary<System::String*, System::String*>>();
    args->set_Item(MORVA_LITERAL("value"), System::String::NewUtf16(managed::corlib::ToString(value_)));
    return I18n::GetMessage(key, args);
}

MORVA_BIND(CharacterSkillModel) {
    MORVA_METHOD(CreateFromJson);
    MORVA_METHOD(CreateFromTypeAndValue);
    MORVA_GETTER(Type);
    MORVA_GETTER(Value);
    MORVA_GETTER(LinkSkillName);
    MORVA_GETTER(LinkSkillDescription);
}

}  // namespace Vantor::Model
