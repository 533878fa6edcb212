/*
 * Turns the JSON of a character link into managed records and resolves its entries to characters
 * the user owns. The link record reads its entries and each entry its skills, both sizing their
 * array from the element count and then filling it by index. The records hold ids, not characters:
 * get_LinkedCharacters looks them up in User at each call, so its result follows the user's list
 * as it stands then. The ability values come from a separate map of keys to numbers, not from this
 * JSON.
 */
#include "game/model/CharacterLinkModel.h"

#include "game/api/JsonReader.h"
#include "game/common/User.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace Vantor::Model {
namespace {
using Common::Api::JsonReader;
}  // namespace

CharacterLinkInfoTypeValue* CharacterLinkInfoTypeValue::CreateFromJson(JsonReader* reader) {
    if (reader == nullptr) return nullptr;
    auto* skill = managed::New<CharacterLinkInfoTypeValue>();
    skill->type_ = reader->GetValue<System::String*>(MORVA_LITERAL("type"), System::String::Empty());
    skill->value_ = reader->GetValue<int32_t>(MORVA_LITERAL("value"), 0);
    return skill;
}

CharacterLinkInfoModel* CharacterLinkInfoModel::CreateFromJson(JsonReader* reader) {
    if (reader == nullptr) return nullptr;
    auto* info = managed::New<CharacterLinkInfoModel>();
    info->id_ = reader->GetValue<int32_t>(MORVA_LITERAL("id"), 0);
    info->mCharacterId_ = reader->GetValue<int32_t>(MORVA_LITERAL("m_character_id"), 0);
    // One reader aimed at each element in turn reads as GetJsonReaderList's readers would, with no reader made for
    // each.
    JsonReader::ObjectList* skills = reader->GetObjectList(MORVA_LITERAL("link_skills"));
    info->skillList_ = SkillArray::New(JsonReader::ElementCount(skills));
    // The same reader is moved on to the next element, so the callback must finish reading before
    // it returns and must not keep the pointer.
    JsonReader::ReadEach(skills, [info](JsonReader* element, int32_t i) {
        (*info->skillList_)[i] = CharacterLinkInfoTypeValue::CreateFromJson(element);
    });
    return info;
}

CharacterLinkModel::CharacterLinkModel(JsonReader* reader) {
    // The id stays 0, but an array is still made, so later code can take its length without a null
    // test.
    if (reader == nullptr || reader->IsNull()) {
        characterLinkInfoModels_ = InfoArray::New(0);
        return;
    }
    id_ = reader->GetInt(MORVA_LITERAL("id"), 0);
    // An answer without the key (the character list's) makes no list of readers for it.
    JsonReader::ObjectList* infos = reader->GetObjectList(MORVA_LITERAL("linked_character_info"));
    characterLinkInfoModels_ = InfoArray::New(JsonReader::ElementCount(infos));
    JsonReader::ReadEach(infos, [this](JsonReader* element, int32_t i) {
        (*characterLinkInfoModels_)[i] = CharacterLinkInfoModel::CreateFromJson(element);
    });
}

// Slot i of the result belongs to entry i: entries with ids 7 and 9, of which only 7 is owned,
// give character 7 and then the shared empty character. A new array is made on each call, so a
// loop should fetch it once.
CharacterLinkModel::CharacterArray* CharacterLinkModel::get_LinkedCharacters() const {
    Common::User::CharacterList* box = Common::User::get_Characters();
    if (box == nullptr || characterLinkInfoModels_ == nullptr) return CharacterArray::New(0);
    auto* out = CharacterArray::New(characterLinkInfoModels_->Length());
    for (int32_t i = 0; i < characterLinkInfoModels_->Length(); ++i) {
        // The lookup takes the entry's own id, not its master id, since several owned characters
        // can come from one master row.
        CharacterModel* owned = Common::User::FindCharacter((*characterLinkInfoModels_)[i]->get_Id());
        (*out)[i] = owned != nullptr ? owned : CharacterModel::get_EmptyCharacter();
    }
    return out;
}

// The reader itself must exist. An answer without a link is left to the CharacterLinkModel
// constructor, which accepts null.
LinkedCharacterListResponse::LinkedCharacterListResponse(JsonReader* reader)
    : characterLink_(managed::New<CharacterLinkModel>(reader->GetJsonReader(MORVA_LITERAL("character_link")))) {}

LinkSkillAbilityModel::LinkSkillAbilityModel(Values* values) {
    auto read = [values](const char* key) {
        int32_t value = 0;
        return values != nullptr && values->TryGetValue(System::String::Intern(key), &value) ? value : 0;
    };
    Hp_ = read("hp");
    Sp_ = read("sp");
    Atk_ = read("atk");
    Def_ = read("def");
    Crt_ = read("crt");
    Cnf_ = read("cnf");
    Frz_ = read("frz");
    Par_ = read("par");
    Psn_ = read("psn");
    Brn_ = read("brn");
    Spd_ = read("spd");
    Rcv_ = read("rcv");
}

MORVA_BIND(CharacterLinkInfoTypeValue) {
    MORVA_GETTER(Type);
    MORVA_GETTER(Value);
    MORVA_METHOD(CreateFromJson).Params("reader");
}

MORVA_BIND(CharacterLinkInfoModel) {
    MORVA_GETTER(Id);
    MORVA_GETTER(MCharacterId);
    MORVA_GETTER(SkillList);
    MORVA_METHOD(CreateFromJson).Params("reader");
}

MORVA_BIND(CharacterLinkModel) {
    MORVA_GETTER(Id);
    MORVA_GETTER(CharacterLinkInfoModels);
    MORVA_GETTER(LinkedCharacters);
}

MORVA_BIND(LinkedCharacterListResponse) { MORVA_GETTER(CharacterLink); }

MORVA_BIND(LinkSkillAbilityModel) {
    b.Interface<IAbility>();
// The shared list makes the fields, accessors and bindings, but a value added to it also needs its
// own read line in the constructor.
#define VANTOR_LINK_ABILITY_BIND(Name) MORVA_PROPERTY(Name);
    VANTOR_ABILITY_VALUES(VANTOR_LINK_ABILITY_BIND)
#undef VANTOR_LINK_ABILITY_BIND
}

}  // namespace Vantor::Model
