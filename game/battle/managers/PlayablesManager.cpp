#include "game/battle/managers/PlayablesManager.h"

#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "framework/core/logging/Logger.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/quest/BombStock.h"
#include "game/battle/quest/StatusEffects.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/GameConstant.h"
#include "game/common/User.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"
#include "platform/managed/json/JsonNode.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Managers {

namespace {
using Games::QuestBattle::Battle::BombStock;
using Snapshot = Games::QuestBattle::Characters::Playable::Snapshot;

System::String* Text(const std::string& s) { return System::String::New(s); }

// The snapshot is stored data: an object or nothing (logged).
bool ReadSnapshot(System::String* json, Pinwale::ILogger* logger, managed::json::JsonObject** out) {
    System::Object* value = nullptr;
    if (!managed::json::TryParse(json, value) || managed::json::KindOf(value) != managed::json::Kind::Object) {
        if (logger != nullptr) logger->Warn(Text("The party snapshot does not read: " + json->ToUTF8()));
        return false;
    }
    *out = static_cast<managed::json::JsonObject*>(value);
    return true;
}
}  // namespace

PlayablesManager* PlayablesManager::get_Instance() {
    PlayablesManager* manager = Instance.Get();
    return managed::IsAlive(manager) ? manager : nullptr;
}

void PlayablesManager::Awake() {
    logger = Pinwale::Logger::Get("PlayablesManager");
    Instance = this;
    if (!playables) playables = managed::New<PlayableList>();
    if (!friends) friends = managed::New<PlayableList>();
    BombStock = managed::New<Games::QuestBattle::Battle::BombStock>(Common::User::get_CanUseExCount(), MaxBombStock);
    Common::User::set_CanUseExCount(0);
}

System::String* PlayablesManager::ToJson() {
    auto* root = managed::New<managed::json::JsonObject>();
    root->Add(MORVA_LITERAL(KeyPlayableIndex), managed::Box(static_cast<int64_t>(playableIndex)));
    root->Add(MORVA_LITERAL(KeyBombStockNum),
              managed::Box(static_cast<int64_t>(BombStock ? BombStock->get_CurrentNum() : 0)));
    auto* party = managed::New<managed::json::JsonObject>();
    for (int32_t i = 0; playables && i < playables->Count(); ++i) {
        Playable* p = (*playables)[i];
        if (p != nullptr) party->Add(Text(std::to_string(i)), p->ToDictionary());
    }
    root->Add(MORVA_LITERAL(KeyPlayable), party);
    return managed::json::WriteString(root);
}

PlayablesManager* PlayablesManager::Resume(System::String* json) {
    ::Debug::Log(Text("json:" + (json ? json->ToUTF8() : std::string())));
    if (json == nullptr || json->Length() == 0) return this;
    managed::json::JsonObject* root = nullptr;
    if (!ReadSnapshot(json, logger.Get(), &root)) return this;
    const managed::json::Node node(root);
    const int32_t index = node[KeyPlayableIndex].AsInt();
    const int32_t party = playables ? playables->Count() : 0;
    // The party is built after the resume: an index beyond the three places reads as the first character.
    const int32_t places = party > 0 ? party : 3;
    playableIndex = index >= 0 && index < places ? index : 0;
    int32_t bombs = node[KeyBombStockNum].AsInt();
    bombs = bombs < 0 ? 0 : (bombs > MaxBombStock ? MaxBombStock : bombs);
    if (BombStock) BombStock->Resume(bombs);
    ::Debug::Log(Text("bomstock resume:" + std::to_string(BombStock ? BombStock->get_CurrentNum() : 0)));
    return this;
}

PlayablesManager* PlayablesManager::UpdatePlayableFromJson(System::String* json) {
    ::Debug::Log(Text("json:" + (json ? json->ToUTF8() : std::string())));
    if (json == nullptr || json->Length() == 0) return this;
    managed::json::JsonObject* root = nullptr;
    if (!ReadSnapshot(json, logger.Get(), &root)) return this;
    const managed::json::Node members = managed::json::Node(root)[KeyPlayable];
    if (members.GetKind() != managed::json::Kind::Object) return this;
    auto* object = static_cast<managed::json::JsonObject*>(members.Value());
    auto* keys = object->get_Keys();
    for (int32_t k = 0; k < keys->Count(); ++k) {
        System::String* key = (*keys)[k];
        const std::string text = key->ToUTF8();
        // Only a plain decimal index of the party restores anything.
        if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) continue;
        const int32_t index = std::stoi(text);
        if (!playables || index >= playables->Count() || (*playables)[index] == nullptr) continue;
        System::Object* entry = nullptr;
        object->TryGetValue(key, &entry);
        if (managed::json::KindOf(entry) != managed::json::Kind::Object) {
            if (logger) logger->Warn(Text("The party snapshot's character " + text + " does not read"));
            continue;
        }
        auto* source = static_cast<managed::json::JsonObject*>(entry);
        auto* data = managed::New<Snapshot>();
        auto* entryKeys = source->get_Keys();
        for (int32_t e = 0; e < entryKeys->Count(); ++e) {
            System::Object* v = nullptr;
            source->TryGetValue((*entryKeys)[e], &v);
            data->set_Item((*entryKeys)[e], v);
        }
        if (!(*playables)[index]->Resume(data) && logger)
            logger->Warn(Text("The party snapshot's character " + text + " was not restored"));
    }
    return this;
}

template <class F>
void PlayablesManager::EachCharacter(F&& fn) {
    for (PlayableList* list : {playables.Get(), friends.Get()})
        for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
            if ((*list)[i] != nullptr) fn((*list)[i]);
}

void PlayablesManager::SetLockPlayers(bool isLock) {
    isLockPlayers = isLock;
    auto apply = [isLock](Playable* p) {
        if (!managed::IsAlive(p)) return;
        if (isLock) {
            p->StopCharacter(MORVA_LITERAL("Idle"), 0);
        } else {
            p->UnstopCharacter();
        }
    };
    apply(playable.Get());
    for (int32_t i = 0; friends && i < friends->Count(); ++i) apply(friends->get_Item(i));
    ::Debug::LogWarning(Text(std::string("Playersロック状態 = ") + (isLock ? "True" : "False")));
}

void PlayablesManager::AllInputLock() {
    EachCharacter([](Playable* p) { p->SetInputLock(); });
    ::Debug::Log(MORVA_LITERAL("プレイヤー全てにSetInputLockを行いました。"));
}

void PlayablesManager::QuestFinishe() {
    EachCharacter([](Playable* p) {
        if (p->CharacterStatus && p->CharacterStatus->StateEffect) p->CharacterStatus->StateEffect->Finish();
    });
}

void PlayablesManager::SetPlayersHp1() {
    if (playable)
        if (EffectManager* effects = EffectManager::get_Instance())
            for (int i = 0; i < 3; ++i) effects->EmitBlackBlood(playable->get_transform()->get_position());
    EachCharacter([](Playable* p) { p->SetHp(1); });
}
void PlayablesManager::SetPlayrsUltraPowerUp(float rate) {
    EachCharacter([rate](Playable* p) { p->UltraPowerUp(rate); });
}
void PlayablesManager::SetPlayersUltraPowerDown() {
    EachCharacter([](Playable* p) { p->UltraPowerDown(); });
}
void PlayablesManager::SetPlayersUltraDefenceUp() {
    EachCharacter([](Playable* p) { p->UltraDefenceUp(); });
}
void PlayablesManager::SetPlayerWalkSpeedRate(float rate) { Common::GameConstant::PlayerWalkSpeedRate = rate; }
void PlayablesManager::SetPlayersMultiDash(int32_t number) {
    EachCharacter([number](Playable* p) { p->SetChainDashAbleNum(number); });
}
void PlayablesManager::SetPlayersExLimitBreak() {
    if (!BombStock) return;
    BombStock->SetOverlimit();
    ::Debug::LogWarning(Text("ボムストックオーバーリミット！" + BombStock->GetDebugString()->ToUTF8()));
}
void PlayablesManager::SetClearPowerUps() {
    EachCharacter([](Playable* p) { p->ClearPowerUps(); });
}

MORVA_BIND(PlayablesManager) {
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_PROPERTY(Playable);
    MORVA_GETTER(BombStock);
    MORVA_METHOD(GetFriendsPlayable);
    MORVA_METHOD(ToJson);
    MORVA_METHOD(Resume).Params("json");
    MORVA_METHOD(UpdatePlayableFromJson).Params("json");
    MORVA_METHOD(SetLockPlayers).Params("isLock");
    MORVA_METHOD(AllInputLock);
    MORVA_METHOD(QuestFinishe);
    MORVA_METHOD(SetPlayersHp1);
    MORVA_METHOD(SetPlayrsUltraPowerUp).Params("rate");
    MORVA_METHOD(SetPlayersUltraPowerDown);
    MORVA_METHOD(SetPlayersUltraDefenceUp);
    MORVA_METHOD(SetPlayerWalkSpeedRate).Params("rate");
    MORVA_METHOD(SetPlayersMultiDash).Params("num");
    MORVA_METHOD(SetPlayersExLimitBreak);
    MORVA_METHOD(SetClearPowerUps);
    MORVA_FIELD(OnPlayableChanged);
    MORVA_FIELD(OnPlayableKilled);
    MORVA_FIELD(OnAllPlayablesKilled);
    MORVA_FIELD(playables, managed::FieldAttr::Private);
    MORVA_FIELD(friends, managed::FieldAttr::Private);
    MORVA_FIELD(playableIndex, managed::FieldAttr::Private);
}

}  // namespace Vantor::Managers
