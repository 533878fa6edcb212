/*
 * Turns one half of the start record into a running side and answers questions about its members
 * during the fight. SetupData reads the player's or the enemy's fields, TeamFactory::Create builds
 * the object and its characters from them, and SetUp then hands over the finished list, which the
 * battle calls rely on. Each character's death event leads back to OnCharacterDead, which raises
 * OnDead when nobody is left standing. Soul bombs come in through OnDisappearSoulBomb and go out
 * through UseSoulBomb, and both report the new stock to one listener.
 */
#include "game/battle/teambattle/Team.h"

#include <limits>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/quest/BombStock.h"
#include "game/battle/teambattle/BattleMap.h"
#include "game/battle/teambattle/SoulBombs.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "game/battle/teambattle/TeamBattleCoreController.h"
#include "game/common/I18n.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Games::TeamBattleCore::Character {
namespace {
using String = System::String;

std::string NameOf(MorvaEngine::Object* object) {
    if (object == nullptr) return "null";
    String* name = object->get_name();
    return name != nullptr ? name->ToUTF8() : std::string();
}

CameraController* Camera() {
    TeamBattleCoreController* controller = TeamBattleCoreController::get_Existing();
    return controller != nullptr ? controller->get_MainCamera() : nullptr;
}

int32_t FirstMasterId(managed::Array<Model::TeamBattleCharacterModel*>* models) {
    if (models == nullptr || models->Length() == 0 || (*models)[0] == nullptr) return 0;
    return (*models)[0]->MCharacterId;
}
}  // namespace

// The league id is common to both halves; the rest depends on isMine. A missing player or enemy
// entry gives id 0 and an empty name, but the record itself must not be null.
Team::SetupData::SetupData(Model::TeamBattlePlayResponse* record, bool isMine) : IsMine(isMine) {
    LeagueId = record->LeagueId;
    if (isMine) {
        TeamId = record->PlayerTeamId;
        CharacterModels = record->PlayerTeam;
        Tactics = record->PlayerBattleTactics;
        BattlePower = record->PlayerBattlePower;
        PlayerId = record->Player != nullptr ? record->Player->get_Id() : 0;
        PlayerName = record->Player != nullptr ? record->Player->get_Name() : String::Empty();
        LeaderCharacterId = FirstMasterId(record->PlayerTeam);
        IsNpc = false;
        return;
    }
    TeamId = record->EnemyTeamId;
    CharacterModels = record->EnemyTeam;
    Tactics = record->EnemyBattleTactics;
    BattlePower = record->EnemyBattlePower;
    Model::TeamBattleEnemyModel* enemy = record->Enemy;
    PlayerId = enemy != nullptr ? enemy->PlayerId : 0;
    IsNpc = enemy != nullptr && enemy->IsNpc;
    PlayerName = enemy != nullptr ? enemy->Name : String::Empty();
    // A computer side carries a message key as its name, so the key is exchanged here for the text
    // to display.
    if (IsNpc) PlayerName = I18n::GetMessage(PlayerName, nullptr);
    LeaderCharacterId = FirstMasterId(record->EnemyTeam);
}

Team::Team() : logger(Pinwale::Logger::Get<Team>()) { playerName = String::Empty(); }

// Each call makes a new bomb stock without raising OnUpdateSoulBomb, so a listener hears nothing
// before the first bomb is added or used.
void Team::SetUp(SetupData* data, CharacterList* list) {
    isMine = data->IsMine;
    playerName = data->PlayerName;
    teamId = data->TeamId;
    battlePower = data->BattlePower;
    // The first entry speaks for the whole team, though every character also gets its own. Without
    // entries the old value stays, which is Attack on a new team.
    if (data->Tactics != nullptr && data->Tactics->Length() > 0) {
        battleTactics = static_cast<BattleTactics>((*data->Tactics)[0]);
    }
    characters = list;
    bombStock = managed::New<QuestBattle::Battle::BombStock>(0, 3);
    ResultHpRate = 1.0f;
}

void Team::StartBattle() {
    for (Character* c : *characters) c->StartBattle();
}

void Team::EndBattle() {
    for (Character* c : *characters) c->EndBattle();
}

void Team::ForceStopCharacters() {
    for (Character* c : *characters) c->ForceStop();
}

// A new list on each call: a snapshot that does not follow later deaths. Before SetUp it is empty,
// not null.
Team::CharacterList* Team::FindAlives() {
    auto* alive = managed::New<CharacterList>();
    if (!characters) return alive;
    for (Character* c : *characters) {
        if (c != nullptr && !c->get_IsDead()) alive->Add(c);
    }
    return alive;
}

Character* Team::FindNearestFromTarget(MorvaEngine::Vector3 position) {
    Character* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Character* c : *FindAlives()) {
        // Squared lengths sort like lengths and save the root: an offset of (3, 0, 4) counts 25
        // and beats (0, 0, 6) with 36. The strict comparison keeps the earlier character on a tie.
        const float d = (c->get_transform()->get_position() - position).get_sqrMagnitude();
        if (d < best) {
            best = d;
            nearest = c;
        }
    }
    return nearest;
}

Character* Team::FindNearestFromTarget(MorvaEngine::Transform* target, bool all) {
    CharacterList* candidates = all ? characters.Get() : FindAlives();
    if (candidates == nullptr || candidates->get_Count() == 0) {
        logger->Warn(
            String::New(("[" + NameOf(get_gameObject()) + "] Team.FindNearestTarget : not find alive.").c_str()));
        return nullptr;
    }
    // A single candidate wins at any distance and the target is not read; from two on it must not
    // be null.
    if (candidates->get_Count() == 1) return candidates->get_Item(0);
    const MorvaEngine::Vector3 position = target->get_position();
    Character* nearest = candidates->get_Item(0);
    float best = (nearest->get_transform()->get_position() - position).get_sqrMagnitude();
    for (int32_t i = 1; i < candidates->get_Count(); ++i) {
        Character* c = candidates->get_Item(i);
        const float d = (c->get_transform()->get_position() - position).get_sqrMagnitude();
        if (d < best) {
            best = d;
            nearest = c;
        }
    }
    return nearest;
}

// With A dead and B and C alive, C is 2 when the dead count and 1 when they do not, while A is -1
// among the living. The positions are those of the list, which closes up where the factory left a
// character out.
int32_t Team::GetTeamOrder(Character* character, bool includeDead) {
    if (character == nullptr || character->get_IsMine() != isMine) return -1;
    CharacterList* list = includeDead ? characters.Get() : FindAlives();
    return list != nullptr ? list->IndexOf(character) : -1;
}

void Team::CalclateHpRate() {
    int64_t hp = 0;
    int64_t hpMax = 0;
    for (Character* c : *characters) {
        hp += c->get_Status()->get_Hp();
        hpMax += c->get_Status()->get_HpMax();
    }
    // Dividing the sums weighs each character by its maximum: 50 of 100 and 300 of 300 give 350 /
    // 400 = 0.875, not the mean rate 0.75. The casts come first because an integer division would
    // drop the fraction.
    ResultHpRate = static_cast<float>(hp) / static_cast<float>(hpMax);
}

bool Team::get_CanUseSoulBomb() { return bombStock->CheckEnough(1); }

void Team::AddSoulBomb() {
    bombStock->AddStock();
    RaiseUpdateSoulBomb();
    // Tested after adding, so the bomb that fills the stock is also the one that pauses new ones.
    if (bombStock->get_IsFull()) SoulBombsManager::get_Instance()->PauseAppearSoulBomb();
}

void Team::UseSoulBomb() {
    // Has to be asked before UseStock: once a bomb is taken the stock no longer counts as full,
    // and the pause set by AddSoulBomb would not be lifted here.
    if (bombStock->get_IsFull()) SoulBombsManager::get_Instance()->ResumeAppearSoulBomb();
    bombStock->UseStock(1);
    RaiseUpdateSoulBomb();
}

void Team::RaiseUpdateSoulBomb() {
    if (OnUpdateSoulBomb) OnUpdateSoulBomb->Invoke(bombStock->get_CurrentNum(), bombStock->get_MaxNum());
}

// A bomb that went to nobody or to the other side adds nothing, so both teams can be given the
// same notice.
void Team::OnDisappearSoulBomb(Item::SoulBomb*, Character* character) {
    if (character != nullptr && character->get_IsMine() == isMine) AddSoulBomb();
}

// The character just lost is still in the list, so its get_IsDead must already be true when this
// runs; otherwise the loop finds it alive and the last death does not raise OnDead.
void Team::OnCharacterDead(Character* character) {
    const std::string tag = "[" + NameOf(get_gameObject()) + "] Team.OnCharacterDead : ";
    logger->Info(
        String::New((tag + "character=[" + NameOf(character ? character->get_gameObject() : nullptr) + "]").c_str()));
    if (CameraController* camera = Camera(); camera != nullptr && character != nullptr) {
        camera->RemoveTarget(character->get_transform());
    }
    for (Character* c : *characters) {
        if (!c->get_IsDead()) return;
    }
    if (OnDead) OnDead->Invoke(this, character);
    logger->Info(String::New((tag + "all character dead.").c_str()));
}

void Team::add_OnDead(DeadEvent* handler) { OnDead = managed::Combine(OnDead.Get(), handler); }

System::String* TeamFactory::TeamObjectName(Team::SetupData* data) {
    std::string name = data->PlayerName != nullptr ? data->PlayerName->ToUTF8() : std::string();
    name += "(" + std::to_string(data->TeamId) + ")";
    if (data->IsMine) {
        name += "[P]";
    } else if (data->IsNpc) {
        name += "[NPC]";
    }
    return String::New(name.c_str());
}

// The team component is made first because every character is placed under its transform and keeps
// a pointer to it; SetUp comes last because it takes the complete list.
Team* TeamFactory::Create(Team::SetupData* data, MorvaEngine::Transform* parent) {
    auto* go = managed::New<MorvaEngine::GameObject>(TeamObjectName(data));
    go->get_transform()->SetParent(parent, false);
    auto* team = go->AddComponent<Team>();
    auto* list = managed::New<Team::CharacterList>();
    const int32_t count = data->CharacterModels != nullptr ? data->CharacterModels->Length() : 0;
    for (int32_t i = 0; i < count; ++i) {
        Model::TeamBattleCharacterModel* model = (*data->CharacterModels)[i];
        // Read by model index, not by list position, so a character left out does not shift the
        // tactics of those behind it. The array must be at least as long as the models.
        const auto tactics = static_cast<BattleTactics>((*data->Tactics)[i]);
        Character* character = CharacterFactory::Create(model, team, data->IsMine,
                                                        model->MCharacterId == data->LeaderCharacterId, tactics);
        if (character == nullptr) continue;
        character->add_OnDead(managed::NewDelegate<Character::DeadHandler>(
            [team](Common::Character::Character* c) { team->OnCharacterDead(static_cast<Character*>(c)); }));
        list->Add(character);
    }
    team->SetUp(data, list);
    return team;
}

MORVA_BIND(Team::SetupData) {
    MORVA_FIELD(LeagueId);
    MORVA_FIELD(CharacterModels);
    MORVA_FIELD(Tactics);
    MORVA_FIELD(TeamId);
    MORVA_FIELD(BattlePower);
    MORVA_FIELD(IsMine);
    MORVA_FIELD(PlayerId);
    MORVA_FIELD(PlayerName);
    MORVA_FIELD(LeaderCharacterId);
    MORVA_FIELD(IsNpc);
}

MORVA_BIND(Team) {
    MORVA_FIELD(characters);
    MORVA_FIELD(playerName);
    MORVA_FIELD(teamId);
    MORVA_FIELD(battlePower);
    MORVA_FIELD(battleTactics);
    MORVA_FIELD(isMine);
    MORVA_FIELD(bombStock);
    MORVA_FIELD(ResultHpRate);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_METHOD(SetUp);
    MORVA_METHOD(StartBattle);
    MORVA_METHOD(EndBattle);
    MORVA_METHOD(ForceStopCharacters);
    MORVA_METHOD(FindAlives);
    // The name has two overloads, so each is registered with its full signature.
    MORVA_OVERLOAD(FindNearestFromTarget, (Character * (MorvaEngine::Vector3)));
    MORVA_OVERLOAD(FindNearestFromTarget, (Character * (MorvaEngine::Transform*, bool))).Params("target, all");
    MORVA_METHOD(GetTeamOrder);
    MORVA_METHOD(CalclateHpRate);
    MORVA_GETTER(CanUseSoulBomb);
    MORVA_METHOD(AddSoulBomb);
    MORVA_METHOD(UseSoulBomb);
    MORVA_METHOD(OnDisappearSoulBomb);
    MORVA_METHOD(OnCharacterDead);
    MORVA_GETTER(Characters);
    MORVA_GETTER(PlayerName);
    MORVA_GETTER(TeamId);
    MORVA_GETTER(BattlePower);
    MORVA_GETTER(BattleTactics);
    MORVA_GETTER(IsMine);
}

MORVA_BIND(TeamFactory) {
    MORVA_METHOD(Create);
    MORVA_METHOD(TeamObjectName);
}

}  // namespace Vantor::Games::TeamBattleCore::Character
