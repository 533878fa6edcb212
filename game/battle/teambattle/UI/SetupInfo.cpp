/*
 * Turns a battle's play response into the data that the team panels display. TeamSetupInfo::Create
 * picks the side, the matching setup method reads that side's half of the response, and ids are
 * resolved to master rows on the way, with one CharacterSetupInfo built per team member. Absent
 * arrays leave their lists empty, and an unknown id is logged without stopping the rest. The side
 * flag has to be set before the setup method runs, because it is handed on to each character.
 */
#include "game/battle/teambattle/UI/SetupInfo.h"

#include "framework/core/logging/Logger.h"
#include "game/common/I18n.h"
#include "game/masterdata/records/MTeamBattleOrder.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareCommand.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace Vantor::Games::TeamBattleCore::UI {

namespace setupinfo {
// Readers tell the two values apart by position only, so the argument order matters. Each call
// makes a new list, so no two stats share one.
managed::List<int32_t>* Pair(int32_t first, int32_t second) {
    auto* list = managed::New<managed::List<int32_t>>();
    list->Add(first);
    list->Add(second);
    return list;
}
// Messages from CharacterSetupInfo also go out under TeamSetupInfo's logger, which is why the
// texts name their source.
void Warn(System::String* text) { Pinwale::Logger::Get<TeamSetupInfo>()->Warn(text); }
}  // namespace setupinfo
using namespace setupinfo;

CharacterSetupInfo* CharacterSetupInfo::Create(::Vantor::Model::TeamBattleCharacterModel* characterModel, bool isMine,
                                               int32_t tacticsId) {
    auto* info = managed::New<CharacterSetupInfo>();
    info->Setup(characterModel, isMine, tacticsId);
    return info;
}

// The model must not be null, as it is read at once. An unknown tactics id leaves Tactics null,
// and the stats are still filled in.
void CharacterSetupInfo::Setup(::Vantor::Model::TeamBattleCharacterModel* m, bool isMine, int32_t tacticsId) {
    IsMine = isMine;
    Model = m->get_Character();
    Tactics = ::Vantor::Model::Orvels::MTeamBattleOrder::LoadFromPK(tacticsId);
    if (!Tactics) {
        // The tactics panel of this side then shows nothing.
        Warn(managed::corlib::FormatString(u"CharacterSetupInfo.Setup : no m_team_battle_order row {0}.", tacticsId));
    }
    // Each stat is kept in three stages: the base from the first effect value, then a pair holding
    // the second effect value and the final stat. With HpEffect1 100, HpEffect2 120 and Hp 150,
    // HpBase becomes 100 and HpEffect becomes [120, 150].
    HpBase = m->HpEffect1;
    AttackBase = m->AttackEffect1;
    DefenceBase = m->DefenceEffect1;
    CriticalBase = m->CrtEffect1;
    SpBase = m->SpEffect1;
    HpEffect = Pair(m->HpEffect2, m->Hp);
    AttackEffect = Pair(m->AttackEffect2, m->Attack);
    DefenceEffect = Pair(m->DefenceEffect2, m->Defence);
    CriticalEffect = Pair(m->CrtEffect2, m->Crt);
    SpEffect = Pair(m->SpEffect2, m->Sp);
}

// The lists start empty rather than null, so the methods that add to them and get_Tactics can use
// them unchecked. The name stays empty when the response has no player or enemy.
TeamSetupInfo::TeamSetupInfo()
    : PlayerName(System::String::Empty()),
      Characters(managed::New<CharacterList>()),
      TeamEffects(managed::New<TeamEffectList>()),
      BuffItems(managed::New<BuffItemList>()) {}

TeamSetupInfo* TeamSetupInfo::Create(::Vantor::Model::TeamBattlePlayResponse* response, bool isMine) {
    auto* info = managed::New<TeamSetupInfo>();
    // Must come before the setup calls: AddCharacters passes this flag to every CharacterSetupInfo
    // it creates.
    info->IsMine = isMine;
    if (isMine) {
        info->SetupMine(response);
    } else {
        info->SetupOpponent(response);
    }
    return info;
}

// Keeps the order of the ids and does not remove duplicates. Because unknown ids are dropped, the
// list can be shorter than the input: of three ids with one unknown, two effects remain.
void TeamSetupInfo::AddTeamEffects(managed::Array<int32_t>* ids) {
    if (ids == nullptr) return;
    for (int32_t i = 0; i < ids->Length(); ++i) {
        ::Vantor::Model::Orvels::MTeamEffect* effect = ::Vantor::Model::Orvels::MTeamEffect::LoadFromPK((*ids)[i]);
        if (effect == nullptr) {
            // An effect the master does not know is dropped from the display.
            Warn(managed::corlib::FormatString(u"TeamSetupInfo : no m_team_effect row {0}.", (*ids)[i]));
            continue;
        }
        TeamEffects->Add(effect);
    }
}

void TeamSetupInfo::AddCharacters(managed::Array<::Vantor::Model::TeamBattleCharacterModel*>* team,
                                  managed::Array<int32_t>* tactics) {
    if (team == nullptr) return;
    for (int32_t i = 0; i < team->Length(); ++i) {
        // The arrays are parallel; a missing tactic reads as id 0, which has no order row.
        const int32_t tacticsId = tactics != nullptr && i < tactics->Length() ? (*tactics)[i] : 0;
        // A character without a usable tactic is still added, so Characters keeps the length and
        // order of the team. With three characters and two tactics, the third gets id 0, a warning
        // and a null Tactics.
        Characters->Add(CharacterSetupInfo::Create((*team)[i], IsMine, tacticsId));
    }
}

void TeamSetupInfo::SetupMine(::Vantor::Model::TeamBattlePlayResponse* response) {
    if (response->Player != nullptr) PlayerName = response->Player->get_Name();
    AddTeamEffects(response->PlayerTeamEffects);
    // Buff items are read for the player's side alone; SetupOpponent leaves that list empty.
    if (response->UseBuffItems != nullptr) {
        for (int32_t i = 0; i < response->UseBuffItems->Length(); ++i) {
            auto* item = managed::New<::Vantor::Menus::QuestStageSelect::Prepare::QuestItemItemModel>();
            // Only the content id comes from the response; nothing else is set on the item here.
            item->set_ContentId((*response->UseBuffItems)[i]);
            BuffItems->Add(item);
        }
    }
    AddCharacters(response->PlayerTeam, response->PlayerBattleTactics);
}

void TeamSetupInfo::SetupOpponent(::Vantor::Model::TeamBattlePlayResponse* response) {
    // Only a computer opponent's name goes through the message lookup. A real player's name is
    // used as it stands, so it is never taken for a key.
    if (::Vantor::Model::TeamBattleEnemyModel* enemy = response->Enemy; enemy != nullptr) {
        // A computer opponent's name is a message key.
        PlayerName = enemy->IsNpc ? I18n::GetMessage(enemy->Name, nullptr) : enemy->Name;
    }
    AddTeamEffects(response->EnemyTeamEffects);
    AddCharacters(response->EnemyTeam, response->EnemyBattleTactics);
}

::Vantor::Model::Orvels::MTeamBattleOrder* TeamSetupInfo::get_Tactics() {
    // An empty team has no first character to ask, and reading item 0 of an empty list would fail.
    if (Characters->get_Count() == 0) return nullptr;
    // The first character's tactic stands for the whole team. It can be null as well, when its id
    // had no row, even if later characters have one, so callers must handle null for a team that
    // is not empty.
    return Characters->get_Item(0)->Tactics.Get();
}

}  // namespace Vantor::Games::TeamBattleCore::UI

using namespace Vantor::Games::TeamBattleCore::UI;

MORVA_BIND(CharacterSetupInfo) {
    MORVA_FIELD(IsMine);
    MORVA_FIELD(Model);
    MORVA_FIELD(Tactics);
    MORVA_FIELD(HpBase);
    MORVA_FIELD(AttackBase);
    MORVA_FIELD(DefenceBase);
    MORVA_FIELD(CriticalBase);
    MORVA_FIELD(SpBase);
    MORVA_FIELD(HpEffect);
    MORVA_FIELD(AttackEffect);
    MORVA_FIELD(DefenceEffect);
    MORVA_FIELD(CriticalEffect);
    MORVA_FIELD(SpEffect);
    MORVA_METHOD(Create);
    MORVA_METHOD(Setup);
}

// AddTeamEffects and AddCharacters are not registered here; they are steps of the two setup
// methods.
MORVA_BIND(TeamSetupInfo) {
    MORVA_FIELD(IsMine);
    MORVA_FIELD(PlayerName);
    MORVA_FIELD(Characters);
    MORVA_FIELD(TeamEffects);
    MORVA_FIELD(BuffItems);
    MORVA_METHOD(Create);
    MORVA_METHOD(SetupMine);
    MORVA_METHOD(SetupOpponent);
    // Registered as a getter only, since the value is looked up from the characters on each call
    // and has no field behind it.
    MORVA_GETTER(Tactics);
}
