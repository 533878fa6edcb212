/*
 * Builds character records from a full JSON object, a friend's compact object or a master row. The
 * base class fills the common fields, and the CharacterModel factories then add team place and
 * visibility. The master row and the motion setting are fetched later, on first use, and kept in
 * the model. Motion settings are also held in a short list common to all models, which is searched
 * before a bundle is asked for the text.
 */
#include "game/model/CharacterModel.h"

#include <string>
#include <unordered_map>

#include "game/api/JsonReader.h"
#include "game/battle/common/MotionSetting.h"
#include "game/common/I18n.h"
#include "game/common/User.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/model/CharacterLinkModel.h"
#include "game/model/CharacterSkillModel.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"

namespace Vantor::Model {
namespace {
using Common::Api::JsonReader;

managed::StaticRoot<CharacterModel> s_emptyCharacter{managed::StaticImage::Game};
// The settings read last and their resources, the latest first.
constexpr int32_t kSettingsKeptByResource = 8;
// Two parallel lists: the setting at index i belongs to the resource at index i, so every
// insertion and removal must be made in both at the same index. Both are null until the first
// setting is remembered.
managed::StaticRoot<System::Collections::Generic::List<System::String*>> s_settingResources{managed::StaticImage::Game};
managed::StaticRoot<System::Collections::Generic::List<CharacterModel::MotionSetting*>> s_settings{
    managed::StaticImage::Game};

// Puts the pair at the front, taking out an older entry for the same resource first. With eight
// resources held, remembering the third again moves it to index 0 and the count stays eight; a new
// ninth pushes the last one to index 8, where it is dropped.
void RememberSetting(System::String* resource, CharacterModel::MotionSetting* setting) {
    // A null on either side changes nothing, so a resource already held keeps its setting.
    if (resource == nullptr || setting == nullptr) return;
    // The two lists are made together, so testing one is enough.
    if (s_settingResources.Get() == nullptr) {
        s_settingResources = managed::New<System::Collections::Generic::List<System::String*>>();
        s_settings = managed::New<System::Collections::Generic::List<CharacterModel::MotionSetting*>>();
    }
    auto* resources = s_settingResources.Get();
    auto* settings = s_settings.Get();
    // Each resource is in the list at most once, because its old entry goes before the new one is
    // inserted; the search can stop at the first match.
    for (int32_t i = 0; i < resources->get_Count(); ++i) {
        if (!resources->get_Item(i)->Equals(resource)) continue;
        resources->RemoveAt(i);
        settings->RemoveAt(i);
        break;
    }
    resources->Insert(0, resource);
    settings->Insert(0, setting);
    // One insertion adds at most one entry, so a single removal restores the limit. Models that
    // already hold the dropped setting keep it through their own pointer.
    if (resources->get_Count() > kSettingsKeptByResource) {
        resources->RemoveAt(kSettingsKeptByResource);
        settings->RemoveAt(kSettingsKeptByResource);
    }
}

// The array is sized before the elements are read, and each skill is written at its element's
// index, so the order is that of the JSON.
BaseCharacterModel::SkillArray* ReadSkills(JsonReader* reader, System::String* key) {
    JsonReader::ObjectList* items = reader->GetObjectList(key);
    auto* skills = BaseCharacterModel::SkillArray::New(JsonReader::ElementCount(items));
    JsonReader::ReadEach(
        items, [&](JsonReader* item, int32_t i) { (*skills)[i] = CharacterSkillModel::CreateFromJson(item); });
    return skills;
}

// The keys are made once (interning a text on every read would cost more than the read).
#define VANTOR_INT(reader, key) (reader)->GetInt(MORVA_LITERAL(key), 0)
#define VANTOR_TEXT(reader, key) (reader)->GetString(MORVA_LITERAL(key), System::String::Empty())
}  // namespace

// Only the skill arrays get an object here; the team-id list and the link record stay null until a
// reader or setter supplies them.
BaseCharacterModel::BaseCharacterModel() : UnlockedSkills_(SkillArray::New(0)), ActivatedSkills_(SkillArray::New(0)) {}

// The macro writes one initializer with a trailing comma for each listed field, so a field added
// to the int or text list is copied without a change here. Members outside those lists need a line
// of their own below. The copy is shallow: setting a list on the copy leaves the source alone,
// while adding to the shared list shows in both.
BaseCharacterModel::BaseCharacterModel(BaseCharacterModel* source)
    :
#define VANTOR_CHARACTER_COPY(Name) Name##_(source->Name##_),
      VANTOR_CHARACTER_INT_FIELDS(VANTOR_CHARACTER_COPY) VANTOR_CHARACTER_TEXT_FIELDS(VANTOR_CHARACTER_COPY)
#undef VANTOR_CHARACTER_COPY
          LinkedTeamIds_(source->LinkedTeamIds_),
      IsInTeam_(source->IsInTeam_),
      IsLevelMaxInSpec_(source->IsLevelMaxInSpec_),
      UnlockedSkills_(source->UnlockedSkills_),
      ActivatedSkills_(source->ActivatedSkills_),
      CharacterLink_(source->CharacterLink_) {
}

// Starts from the default constructor so that the skill arrays are not null. The level, the
// maximum level and the correction values stay 0.
BaseCharacterModel::BaseCharacterModel(Orvels::MCharacter* master) : BaseCharacterModel() {
    MCharacterId_ = master->get_Id();
    Name_ = master->get_Name();
    CharaIdentityId_ = master->get_CharaIdentityId();
    Resource2dId_ = master->get_Resource2DId();
    Resource3dId_ = master->get_Resource3DId();
    Rarity_ = master->get_Rarity();
    CharacterElement_ = master->get_CharacterElement();
    Profile_ = master->get_Profile();
    Hp_ = master->get_InitHp();
    Sp_ = master->get_InitSp();
    Atk_ = master->get_InitAtk();
    Def_ = master->get_InitDef();
    Crt_ = master->get_InitCrt();
}

CharacterModel* BaseCharacterModel::get_LinkedParentCharacter() const {
    // BaseSetFromJson stores -1 when the object names no parent, and the test ends the lookup
    // there.
    if (LinkedParentCharacterId_ < 0) return nullptr;
    return Common::User::FindCharacter(LinkedParentCharacterId_);
}

// Overwrites rather than merges: a number missing from the object becomes 0 even if the model held
// a value, so a partial object must not be read into a filled model. Speed and Profile are not
// touched.
void BaseCharacterModel::BaseSetFromJson(JsonReader* reader) {
    Id_ = VANTOR_INT(reader, "id");
    Name_ = VANTOR_TEXT(reader, "name");
    MCharacterId_ = VANTOR_INT(reader, "m_character_id");
    CharaIdentityId_ = VANTOR_TEXT(reader, "chara_identity_id");
    Resource2dId_ = VANTOR_TEXT(reader, "resource_2d_id");
    Resource3dId_ = VANTOR_TEXT(reader, "resource_3d_id");
    Rarity_ = VANTOR_INT(reader, "rarity");
    CharacterElement_ = VANTOR_INT(reader, "character_element");
    Hp_ = VANTOR_INT(reader, "hp");
    Sp_ = VANTOR_INT(reader, "sp");
    Atk_ = VANTOR_INT(reader, "atk");
    Def_ = VANTOR_INT(reader, "def");
    Crt_ = VANTOR_INT(reader, "crt");
    Level_ = VANTOR_INT(reader, "level");
    MaxLevel_ = reader->GetValue<int32_t>(MORVA_LITERAL("max_level"), 0);
    Exp_ = VANTOR_INT(reader, "exp");
    SellPrice_ = VANTOR_INT(reader, "sell_price");
    LimitBreakLevel_ = VANTOR_INT(reader, "limit_break_level");
    LimitBreakExp_ = VANTOR_INT(reader, "limit_break_exp");
    LinkedTeamIds_ = reader->GetIntList(MORVA_LITERAL("linked_team_ids"));
    LinkSlotCount_ = VANTOR_INT(reader, "link_slot_count");
    IsInTeam_ = reader->GetBool(MORVA_LITERAL("is_in_team"), false);
    IsLevelMaxInSpec_ = reader->GetValue<bool>(MORVA_LITERAL("is_max_level_in_spec"), false);
    CorrectionHp_ = VANTOR_INT(reader, "correction_hp");
    CorrectionSp_ = VANTOR_INT(reader, "correction_sp");
    CorrectionAtk_ = VANTOR_INT(reader, "correction_atk");
    CorrectionDef_ = VANTOR_INT(reader, "correction_def");
    CorrectionCrt_ = VANTOR_INT(reader, "correction_crt");
    CharacterLinkHp_ = VANTOR_INT(reader, "character_link_hp");
    CharacterLinkSp_ = VANTOR_INT(reader, "character_link_sp");
    CharacterLinkAtk_ = VANTOR_INT(reader, "character_link_atk");
    CharacterLinkDef_ = VANTOR_INT(reader, "character_link_def");
    CharacterLinkCrt_ = VANTOR_INT(reader, "character_link_crt");
    UnlockedSkills_ = ReadSkills(reader, MORVA_LITERAL("unlocked_soul_skills"));
    ActivatedSkills_ = ReadSkills(reader, MORVA_LITERAL("activated_link_skills"));
    // The link record is made even when the key is absent, so get_CharacterLink is not null after
    // this read.
    CharacterLink_ = managed::New<CharacterLinkModel>(reader->GetJsonReader(MORVA_LITERAL("character_link")));
    // The default must be negative: 0 would pass the test in get_LinkedParentCharacter and be
    // looked up as an id.
    LinkedParentCharacterId_ = reader->GetValue<int32_t>(MORVA_LITERAL("linked_character_id"), -1);
}

// Identity and resources come from the master row, the stats from the friend's object. Id, Name,
// MaxLevel, the skills and the link record are not written and keep what the model had.
void BaseCharacterModel::BaseSetFromFriendJson(JsonReader* reader) {
    const int32_t mid = VANTOR_INT(reader, MidKey);
    // A leader whose row is missing keeps the master fields empty.
    if (Orvels::MCharacter* master = Orvels::MCharacter::LoadFromPK(mid)) {
        // The id is taken from the row, not from the value read above, so without a row it stays
        // unset along with the other master fields.
        MCharacterId_ = master->get_Id();
        CharaIdentityId_ = master->get_CharaIdentityId();
        Resource2dId_ = master->get_Resource2DId();
        Resource3dId_ = master->get_Resource3DId();
        Rarity_ = master->get_Rarity();
        CharacterElement_ = master->get_CharacterElement();
    }
    Hp_ = VANTOR_INT(reader, "hp");
    Sp_ = VANTOR_INT(reader, "sp");
    Atk_ = VANTOR_INT(reader, "atk");
    Def_ = VANTOR_INT(reader, "def");
    Crt_ = VANTOR_INT(reader, "crt");
    Level_ = VANTOR_INT(reader, LvKey);
    Exp_ = VANTOR_INT(reader, "exp");
    // These copies must follow the reading of the stats. A leader with hp 1200 gets CorrectionHp
    // 1200 and, below, CharacterLinkHp 0.
    CorrectionHp_ = Hp_;
    CorrectionSp_ = Sp_;
    CorrectionAtk_ = Atk_;
    CorrectionDef_ = Def_;
    CorrectionCrt_ = Crt_;
    LimitBreakLevel_ = 0;
    LimitBreakExp_ = 0;
    SellPrice_ = 0;
    CharacterLinkHp_ = 0;
    CharacterLinkSp_ = 0;
    CharacterLinkAtk_ = 0;
    CharacterLinkDef_ = 0;
    CharacterLinkCrt_ = 0;
}

// Keeping the row spares get_Master a query. The list is made here because the base constructor
// leaves it null.
CharacterModel::CharacterModel(Orvels::MCharacter* master) : BaseCharacterModel(master), master_(master) {
    set_LinkedTeamIds(managed::New<IntList>());
}

// Only the level number changes; the stats remain the master row's initial ones.
CharacterModel::CharacterModel(Orvels::MCharacter* master, int32_t level) : CharacterModel(master) { set_Level(level); }

CharacterModel* CharacterModel::CreateFromJson(JsonReader* reader) { return CreateFromJson(reader, 0, 0); }

// The indexes are stored as given. A characterIndex of 0 is what get_IsLeader tests for, so of a
// team numbered 0 to 3 only the first counts as leader.
CharacterModel* CharacterModel::CreateFromJson(JsonReader* reader, int32_t teamIndex, int32_t characterIndex) {
    auto* character = managed::New<CharacterModel>();
    character->BaseSetFromJson(reader);
    character->TeamIndex_ = teamIndex;
    character->CharacterIndex_ = characterIndex;
    character->Visible_ = true;
    return character;
}

CharacterModel* CharacterModel::CreateFromFriendJson(JsonReader* reader) {
    auto* character = managed::New<CharacterModel>();
    character->BaseSetFromFriendJson(reader);
    character->Visible_ = false;
    return character;
}

// Made on the first call and then handed to every caller, so a write to it would show in each slot
// that holds it, those from get_LinkedCharacters included.
CharacterModel* CharacterModel::get_EmptyCharacter() {
    if (s_emptyCharacter.Get() == nullptr) s_emptyCharacter = managed::New<CharacterModel>();
    return s_emptyCharacter.Get();
}

CharacterModel* CharacterModel::Clone() {
    // The base constructor copies only the base fields. The four below are carried over by hand,
    // and a field added to CharacterModel needs a line here if clones are to have it.
    auto* copy = managed::New<CharacterModel>(static_cast<BaseCharacterModel*>(this));
    copy->TeamIndex_ = TeamIndex_;
    copy->CharacterIndex_ = CharacterIndex_;
    copy->IsMainTeam_ = IsMainTeam_;
    copy->Visible_ = Visible_;
    return copy;
}

// A refused row leaves the present one in place; an accepted row replaces it.
void CharacterModel::UseMaster(Orvels::MCharacter* master) {
    if (master != nullptr && master->get_Id() == get_MCharacterId()) master_ = master;
}

Orvels::MCharacter* CharacterModel::get_Master() {
    // The row is kept once found, and set_MCharacterId does not clear it, so the id should be
    // settled before the first call.
    if (master_ == nullptr) master_ = Orvels::MCharacter::LoadFromPK(get_MCharacterId());
    return master_;
}

// Works in two passes: collect the ids of characters without a row, then hand out the rows found.
// Characters with master ids 5, 5 and 8 put all three ids in the query, and both with id 5 receive
// the same row. A character whose row is not found stays without one, and get_Master tries again
// for it alone.
void CharacterModel::LoadMasters(System::Collections::Generic::List<CharacterModel*>* characters) {
    if (characters == nullptr) return;
    auto* ids = managed::New<System::Collections::Generic::List<int32_t>>();
    for (CharacterModel* c : *characters) {
        if (c != nullptr && c->master_ == nullptr) ids->Add(c->get_MCharacterId());
    }
    // When every character already has its row, no query is made.
    if (ids->Count() == 0) return;
    Orvels::MCharacter::CharacterList* rows = Orvels::MCharacter::LoadByIds(ids);
    if (rows == nullptr) return;
    // Each character finds its row by the row's position for its id (a walk over the rows for each was square in
    // the list); the list itself holds the rows until they are taken.
    std::unordered_map<int32_t, int32_t> positionOf;
    for (int32_t i = 0; i < rows->Count(); ++i) {
        // Null rows are skipped, and emplace keeps the first position if an id occurs twice.
        if (Orvels::MCharacter* row = rows->get_Item(i)) positionOf.emplace(row->get_Id(), i);
    }
    for (CharacterModel* c : *characters) {
        if (c == nullptr || c->master_ != nullptr) continue;
        const auto found = positionOf.find(c->get_MCharacterId());
        if (found != positionOf.end()) c->UseMaster(rows->get_Item(found->second));
    }
}

// Tries the model's own setting, then the list common to all models, and only then the bundle. A
// failed load leaves the field null, so the next call tries again.
CharacterModel::MotionSetting* CharacterModel::get_MotionSetting() {
    if (motionSetting_ != nullptr) return motionSetting_;
    // A setting is read-only once parsed: a model made again for the same resource (each answer that lists the
    // account's characters makes new ones) shares the one read last, so the copies the screens' bags and views
    // keep hold one setting between them, and the text is neither loaded nor parsed again.
    if (MotionSetting* read = ReadMotionSettingOf(get_Resource3dId())) {
        motionSetting_ = read;
        // Remembering it again moves the resource to the front, so one still being asked for is
        // not the next to be dropped.
        RememberSetting(get_Resource3dId(), read);
        return read;
    }
    System::String* text = Vantor::Common::AssetBundleLoader::LoadText(
        System::String::Concat(MORVA_LITERAL("_Settings/"), get_Resource3dId()), Pellings::CategoryEnum::Default,
        Pellings::LifeTimeEnum::OnLevelChange);
    // A text the bundles do not hold: the loader has logged it, and nothing is cached.
    if (text == nullptr) return nullptr;
    motionSetting_ = managed::New<MotionSetting>(text);
    RememberSetting(get_Resource3dId(), motionSetting_);
    return motionSetting_;
}

// Only searches: the order of the list is left alone, so a lookup here does not keep a resource
// from being dropped later. A null id, or lists not yet made, ends the loop before its first step.
CharacterModel::MotionSetting* CharacterModel::ReadMotionSettingOf(System::String* resource3dId) {
    auto* resources = s_settingResources.Get();
    for (int32_t i = 0; resource3dId != nullptr && resources != nullptr && i < resources->get_Count(); ++i)
        if (resources->get_Item(i)->Equals(resource3dId)) return s_settings.Get()->get_Item(i);
    return nullptr;
}

// A null clears this model's field but not the remembered entry, so get_MotionSetting may still
// find a setting for the resource.
void CharacterModel::set_MotionSettingForTests(MotionSetting* setting) {
    motionSetting_ = setting;
    RememberSetting(get_Resource3dId(), setting);
}

// Gives a text such as "ID: 12, CharacterName: ..., Ident: ..., Rarity: 4, Level: 30/50". The name
// is passed through I18n::GetMessage first, so the message it returns is shown, not the stored
// text.
System::String* CharacterModel::ToString() {
    std::string text = "ID: " + std::to_string(get_Id()) + ", CharacterName: ";
    text += managed::ToUTF8(I18n::GetMessage(get_Name(), nullptr));
    text += ", Ident: " + managed::ToUTF8(get_CharaIdentityId());
    text += ", Rarity: " + std::to_string(get_Rarity()) + ", Level: " + std::to_string(get_Level()) + "/" +
            std::to_string(get_MaxLevel());
    return System::String::New(text);
}

CharacterListResponse* CharacterListResponse::CreateFromJson(JsonReader* reader) {
    auto* response = managed::New<CharacterListResponse>();
    response->maxCharacter_ = VANTOR_INT(reader, "max_character");
    JsonReader::ObjectList* items = reader->GetObjectList(MORVA_LITERAL("characters"));
    // The count only reserves room; the list starts empty and grows by Add, in the order of the
    // JSON.
    response->characters_ = managed::New<CharacterList>(JsonReader::ElementCount(items));
    JsonReader::ReadEach(items, [&](JsonReader* item, int32_t i) {
        // The list position is passed as characterIndex with team 0, so it is a place in the
        // answer, not in a team.
        response->characters_->Add(CharacterModel::CreateFromJson(item, 0, i));
    });
    return response;
}

MORVA_BIND(BaseCharacterModel) {
// Uses the same field lists as the members and accessors, so a field added there is bound as well.
#define VANTOR_CHARACTER_BIND(Name) MORVA_PROPERTY(Name);
    VANTOR_CHARACTER_INT_FIELDS(VANTOR_CHARACTER_BIND)
    VANTOR_CHARACTER_TEXT_FIELDS(VANTOR_CHARACTER_BIND)
#undef VANTOR_CHARACTER_BIND
    MORVA_PROPERTY(LinkedTeamIds);
    MORVA_PROPERTY(IsInTeam);
    MORVA_PROPERTY(IsLevelMaxInSpec);
    MORVA_PROPERTY(UnlockedSkills);
    MORVA_PROPERTY(ActivatedSkills);
    MORVA_PROPERTY(CharacterLink);
    // Getters only, since both results are worked out from other fields.
    MORVA_GETTER(IsLevelMax);
    MORVA_GETTER(LinkedParentCharacter);
    MORVA_METHOD(BaseSetFromJson).Params("reader");
    MORVA_METHOD(BaseSetFromFriendJson).Params("reader");
}

MORVA_BIND(CharacterModel) {
    // Two methods have this name, so each binding spells out its signature to select one.
    MORVA_OVERLOAD(CreateFromJson, (CharacterModel * (JsonReader*))).Params("reader");
    MORVA_OVERLOAD(CreateFromJson, (CharacterModel * (JsonReader*, int32_t, int32_t)))
        .Params("reader, teamIndex, characterIndex");
    MORVA_METHOD(CreateFromFriendJson).Params("reader");
    MORVA_GETTER(EmptyCharacter);
    MORVA_METHOD(Clone);
    MORVA_GETTER(Master);
    MORVA_GETTER(IsLeader);
    // Marked virtual because it overrides the method of System::Object.
    MORVA_METHOD(ToString, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
    MORVA_PROPERTY(TeamIndex);
    MORVA_PROPERTY(CharacterIndex);
    MORVA_PROPERTY(IsMainTeam);
    MORVA_PROPERTY(Visible);
}

MORVA_BIND(CharacterListResponse) {
    MORVA_GETTER(MaxCharacter);
    MORVA_GETTER(Characters);
    MORVA_METHOD(CreateFromJson).Params("reader");
}

#undef VANTOR_INT
#undef VANTOR_TEXT

}  // namespace Vantor::Model
