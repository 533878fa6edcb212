/*
 * Runs the quest party: it creates the controllable characters and the friends, keeps one party
 * member active at a time, and carries party state across a snapshot. Resume restores the index
 * and bomb count before the characters exist, InstantiatePlayables builds them from that index,
 * and UpdatePlayableFromJson then fills in their own state. HUD switch requests are held as a
 * reserve that Update retries until the switch is possible or the request expires. ChangePlayable
 * performs the switch; the remaining methods apply recovery, locks and power changes across the
 * two character lists.
 */
#include "game/battle/managers/PlayablesManager.h"

#include <cmath>
#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "framework/core/logging/Logger.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/DamageNumbers.h"
#include "game/battle/hud/StatusGauges.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/quest/BombStock.h"
#include "game/battle/quest/CoolTime.h"
#include "game/battle/quest/FollowFriendInfo.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/SoulTreeEnhancement.h"
#include "game/battle/quest/StatusEffects.h"
#include "game/battle/quest/characters/AutoModeAI.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/GameConstant.h"
#include "game/common/I18n.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/User.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"
#include "platform/managed/json/JsonNode.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"

namespace Vantor::Managers {

namespace {
using Games::QuestBattle::Battle::BombStock;
using Snapshot = Games::QuestBattle::Characters::Playable::Snapshot;

System::String* Text(const std::string& s) { return System::String::New(s); }

// The snapshot is stored data: an object or nothing (logged).
bool ReadSnapshot(System::String* json, Pinwale::ILogger* logger, managed::json::JsonObject** out) {
    System::Object* value = nullptr;
    // Unparsable text and a root that is not an object are handled alike. The out pointer is
    // written on success alone, so a caller must not use it after false. The text itself must not
    // be null; both callers test that first.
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

// The usable bomb count is taken over from User and then zeroed there, in that order, so the same
// bombs are not handed out again by a later Awake. Lists that already exist are kept.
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
    // Members are keyed by their place in the list, and a null member is left out without moving
    // the others: with an empty middle place the keys are "0" and "2". Friends are not written.
    for (int32_t i = 0; playables && i < playables->Count(); ++i) {
        Playable* p = (*playables)[i];
        if (p != nullptr) party->Add(Text(std::to_string(i)), p->ToDictionary());
    }
    root->Add(MORVA_LITERAL(KeyPlayable), party);
    return managed::json::WriteString(root);
}

// Has to run before InstantiatePlayables, which passes the restored index to ChangePlayable. The
// characters' own state is left to UpdatePlayableFromJson. Each path returns this, so calls can be
// chained even when nothing was read.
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
    // With no party yet, a stored 2 is kept while 3 or -1 becomes 0; with a party of two, a stored
    // 2 becomes 0 as well.
    playableIndex = index >= 0 && index < places ? index : 0;
    int32_t bombs = node[KeyBombStockNum].AsInt();
    // Stored data can hold any number, so it is brought into 0 to MaxBombStock before it reaches
    // the stock.
    bombs = bombs < 0 ? 0 : (bombs > MaxBombStock ? MaxBombStock : bombs);
    if (BombStock) BombStock->Resume(bombs);
    ::Debug::Log(Text("bomstock resume:" + std::to_string(BombStock ? BombStock->get_CurrentNum() : 0)));
    return this;
}

// Needs the characters to exist already: entries are matched to list places, and those without a
// character are passed over. One bad entry is logged and skipped without stopping the rest.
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
        // At most two digits get here, so stoi can neither throw nor overflow. "07" reads as 7,
        // and "12" in a party of three is dropped by the range test below.
        const int32_t index = std::stoi(text);
        if (!playables || index >= playables->Count() || (*playables)[index] == nullptr) continue;
        System::Object* entry = nullptr;
        object->TryGetValue(key, &entry);
        if (managed::json::KindOf(entry) != managed::json::Kind::Object) {
            if (logger) logger->Warn(Text("The party snapshot's character " + text + " does not read"));
            continue;
        }
        auto* source = static_cast<managed::json::JsonObject*>(entry);
        // Playable::Resume takes its own Snapshot type, so the entry is transferred key by key;
        // the values are the same objects that the parser produced.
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
    // Visits the party first, then the friends, including inactive and dead characters. A missing
    // list or a null place is skipped, so callers can run before either list is filled.
    for (PlayableList* list : {playables.Get(), friends.Get()})
        for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
            if ((*list)[i] != nullptr) fn((*list)[i]);
}

// The first call builds the party; once a character is controlled, later calls move that one alone
// and ignore the array. Both paths end with the same step back from the given position.
void PlayablesManager::InstantiatePlayables(managed::Array<Model::CharacterModel*>* characters, Vector3 position,
                                            float angleY) {
    if (!playable) {
        for (int32_t i = 0; characters != nullptr && i < characters->Length(); ++i) {
            GameObject* go = CreatePlayer((*characters)[i], get_transform());
            auto* created = go->GetComponent<Playable>();
            created->OnDead = managed::Combine(
                created->OnDead, managed::NewDelegate<System::Action>(this, &PlayablesManager::PlayableHasBeenKilled));
            // Both lists are handed over while still being filled. Characters created early can
            // see those added later, and the friends arrive only with InstantiateFriends.
            created->Playables = playables.Get();
            created->Friends = friends.Get();
            // The delegates run long after this method returns, so they hold a reference they can
            // test: a HUD that is gone by then is simply not called.
            managed::Ref<Games::QuestBattle::UI::UIController> hud = uiController;
            created->OnExAnimationStart =
                managed::Combine(created->OnExAnimationStart, managed::NewDelegate<System::Action>([hud] {
                                     if (hud) hud->LockUiEvent(true);
                                 }));
            created->OnExAnimationFinished =
                managed::Combine(created->OnExAnimationFinished, managed::NewDelegate<System::Action>([hud] {
                                     if (hud) hud->UnlockUiEvent();
                                 }));
            playables->Add(created);
        }
        // Status numbers are given out once the list is complete, and the HUD is filled from the
        // finished characters. Both must precede ChangePlayable, which reads the character
        // statuses.
        for (int32_t i = 0; i < playables->Count(); ++i) playables->get_Item(i)->SetCharacterStatus(i);
        uiController->SetCharacterUIStatus(playables.Get());
        // No character is controlled yet, so ChangePlayable puts the chosen one at the origin with
        // zero angles. Place therefore has to follow it, not precede it. The false keeps the
        // initial choice silent.
        ChangePlayable(playableIndex, false);
        Place(position, angleY);
        // A resumed index of 1 or 2 is passed on to the HUD as well; index 0 leaves it as
        // SetCharacterUIStatus set it up.
        if (playableIndex == 1) uiController->SwitchToSubCharacter1();
        if (playableIndex == 2) uiController->SwitchToSubCharacter2();
    } else {
        Place(position, angleY);
    }
    // The angle is floored before the exact comparison: 0.5 counts as 0 and takes the top offset,
    // but 179.9 becomes 179 and takes the lateral one.
    const int32_t a = int32_t(std::floor(angleY));
    float offset = Common::GameConstant::CharacterStartOffsetLateral;
    float ratio = Common::GameConstant::get_MapStartEndPointsRatioLateral();
    if (a == 180) {
        offset = Common::GameConstant::CharacterStartOffsetBottom;
        ratio = Common::GameConstant::get_MapStartEndPointsRatioVertical();
    } else if (a == 0) {
        offset = Common::GameConstant::CharacterStartOffsetTop;
        ratio = Common::GameConstant::get_MapStartEndPointsRatioVertical();
    }
    // The step back uses the facing that Place has just set. Facing 0, forward is +z, so the
    // character ends up offset times ratio further towards -z.
    MorvaEngine::Transform* t = playable->get_transform();
    t->set_position(t->get_position() + t->get_forward() * -offset * ratio);
}

// Friends are created once. Later calls ignore the infos and bring the existing friends to the
// controlled character. New friends stay inactive until ActivateFriendPlayer shows them.
void PlayablesManager::InstantiateFriends(FriendInfoList* infos) {
    if (friends->Count() > 0) {
        PlaceFriends();
        return;
    }
    using Games::QuestBattle::Characters::FriendsAI;
    for (int32_t k = 0; infos != nullptr && k < infos->Count(); ++k) {
        Games::QuestBattle::Characters::FollowFriendInfo* info = (*infos)[k];
        if (info == nullptr) managed::ThrowNullReference();
        GameObject* go = CreatePlayer(info->get_CharaModel(), get_transform());
        auto* created = go->GetComponent<Playable>();
        created->IsFriend = true;
        if (auto* tag = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(FriendNamePrefabPath))) {
            MorvaEngine::Transform* t = tag->get_transform();
            t->SetParent(friendNameParentTrans.Get());
            t->set_localScale(Vector3{1, 1, 1});
            t->set_localPosition(Vector3{0, 0, 0});
            auto* name = tag->GetComponent<Games::QuestBattle::UI::FriendName>();
            // The name tag is told how tall the model is, taken from its renderer's bounds: a mesh
            // 1.6 units high passes 1.6, and a friend without a mesh renderer passes 0.
            const float height = created->MeshRenderer ? created->MeshRenderer->get_bounds().get_size().y : 0.0f;
            if (name != nullptr) name->Init(go->get_transform(), info->get_Name(), height);
            created->FriendName = name;
        }
        // PlaceFriends looks up this component to get the friend's offset, so it must be attached
        // before the friends are placed.
        go->AddComponent<FriendsAI>()->Index = k;
        go->SetActive(false);
        friends->Add(created);
    }
    // The party's statuses count from 0, so friends start after its three places: the first friend
    // gets 3, the second 4.
    for (int32_t i = 0; i < friends->Count(); ++i) friends->get_Item(i)->SetCharacterStatus(i + 3);
}

void PlayablesManager::PlaceFriends() {
    if (!playable) return;
    MorvaEngine::Transform* lead = playable->get_transform();
    for (int32_t i = 0; i < friends->Count(); ++i) {
        Playable* f = friends->get_Item(i);
        auto* slot = f->GetComponent<Games::QuestBattle::Characters::FriendsAI>();
        // The offset is added along the world axes and is not turned with the leader, although the
        // friend copies the leader's angles. A friend without the component stands exactly on the
        // leader.
        const Vector3 offset = slot != nullptr ? slot->GetCharacterPositionOffset() : Vector3{};
        f->get_transform()->set_position(lead->get_position() + offset);
        f->get_transform()->set_eulerAngles(lead->get_eulerAngles());
    }
}

void PlayablesManager::ActivateFriendPlayer() {
    ::Debug::LogWarning(Text("フレンドキャラクターをアクティブ化します count = " + std::to_string(friends->Count())));
    // Placing comes before activation, so the friends appear beside the controlled character's
    // present position, not where they were created.
    PlaceFriends();
    for (int32_t i = 0; i < friends->Count(); ++i) {
        Playable* f = friends->get_Item(i);
        f->get_gameObject()->SetActive(true);
        if (f->FriendName) f->FriendName->set_IsVisible(true);
    }
}

// Heals at once but defers what the player sees. The health is already changed when this returns;
// sound, number, effect and notice wait for the controller's next block start.
void PlayablesManager::NextBlockInvokeSoulSkills() {
    auto* healed = managed::New<PlayableList>();
    auto* amounts = managed::New<System::Collections::Generic::List<int32_t>>();
    bool playSound = false;
    for (int32_t i = 0; playables && i < playables->Count(); ++i) {
        Playable* c = playables->get_Item(i);
        Games::QuestBattle::UI::CharacterStatus* status = c->CharacterStatus.Get();
        if (status == nullptr || !status->StEnhance) continue;
        const float rate = status->StEnhance->get_BlockStartHealingRate();
        // Written as a negation so that a rate that is not a number is skipped along with zero and
        // negative ones.
        if (!(rate > 0)) continue;
        // Rounded up, so a small rate still heals at least 1: a maximum of 1250 at 0.03 gives 37.5
        // and heals 38.
        const int32_t amount = int32_t(std::ceil(float(status->get_HPMax()) * rate));
        status->Heal(amount, true);
        playSound = true;
        healed->Add(c);
        amounts->Add(amount);
    }
    auto* controller = Games::QuestBattle::QuestBattleController::get_Instance();
    if (controller == nullptr) return;
    // The two lists run in parallel, entry i of one belonging to entry i of the other, and are
    // captured through managed handles because the delegate outlives this call. It is assigned,
    // not combined, so it replaces the previous block's notices even when nobody was healed this
    // time.
    managed::Ptr<PlayableList> who = healed;
    managed::Ptr<System::Collections::Generic::List<int32_t>> howMuch = amounts;
    managed::Ref<PlayablesManager> self = this;
    // Shown when the next block starts: the sound, the controlled one's number and effect, the notices.
    controller->OnNextBlockStart = managed::NewDelegate<System::Action>([who, howMuch, self, playSound] {
        if (playSound) Common::SoundManager::get_Instance()->PlaySe(Common::SeEvent::PlaySeAftSkil017, nullptr);
        for (int32_t i = 0; i < who->Count(); ++i) {
            Playable* c = who->get_Item(i);
            // Time passes between healing and display, so a character may have been destroyed
            // meanwhile; its entry is skipped.
            if (!managed::IsAlive(c)) continue;
            // Who is controlled is decided when the block starts, not when the healing happened.
            // The number and effect need a visible body, and the other party members are inactive;
            // their notices are still pushed below.
            if (self && c == self->playable.Get()) {
                if (auto* numbers = Games::QuestBattle::Utils::DamageUIPatterns::get_Instance())
                    numbers->EmitHealingUI(c->get_transform(), howMuch->get_Item(i));
                if (EffectManager* effects = EffectManager::get_Instance()) {
                    GameObject* effect = effects->EmitFromAB(MORVA_LITERAL(BlockStartHealingEffectPath),
                                                             c->get_transform()->get_localPosition());
                    if (effect != nullptr) effect->get_transform()->SetParent(c->get_transform(), true);
                }
            }
            if (c->CharacterStatus && c->CharacterStatus->StEnhance)
                c->PushEnhanceNotice(c->CharacterStatus->StEnhance->GetBlockStartHealingRate());
        }
    });
}

void PlayablesManager::Place(Vector3 position, float angleY) {
    MorvaEngine::Transform* t = playable->get_transform();
    t->set_position(position);
    // Sets the whole rotation, so a tilt around x or z left from before is cleared.
    t->set_eulerAngles(Vector3{0, angleY, 0});
}

// Swaps the controlled character in place. The index must be a valid place in the party; Resume
// and SwitchCharacterReserveExecute check theirs beforehand.
void PlayablesManager::ChangePlayable(int32_t index, bool playSe) {
    ::Debug::Log(Text("playable:" + std::to_string(index)));
    playableIndex = index;
    // Deactivating the whole party, the newcomer included, and then activating one keeps a single
    // member active whatever the state was before.
    for (int32_t i = 0; i < playables->Count(); ++i) playables->get_Item(i)->get_gameObject()->SetActive(false);
    Playable* next = playables->get_Item(index);
    Vector3 at{};
    Vector3 angles{};
    // The old character's position and angles must be read before set_Playable replaces it, or the
    // newcomer would not stand where the old one stood. The state effect sounds are handed over
    // here too: paused for the one leaving, resumed for the one entering.
    if (playable) {
        at = playable->get_transform()->get_position();
        angles = playable->get_transform()->get_eulerAngles();
        if (playable->CharacterStatus && playable->CharacterStatus->StateEffect)
            playable->CharacterStatus->StateEffect->PauseSe();
        if (next->CharacterStatus && next->CharacterStatus->StateEffect) next->CharacterStatus->StateEffect->ResumeSe();
    }
    set_Playable(next);
    next->get_gameObject()->SetActive(true);
    next->get_transform()->set_position(at);
    next->get_transform()->set_eulerAngles(angles);
    next->CharacterHasChanged();
    ChargeCharacterChangeCoolTime(next);
    if (auto* effect = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(PlayableChangeEffectPrefabPath))) {
        effect->get_transform()->set_position(next->get_transform()->get_position());
        MorvaEngine::Object::Destroy(effect, 1.0f);
    }
    // The enemies' stored attackers are cleared after the swap, so they are not left referring to
    // the character that has just gone inactive.
    if (EnemiesManager* enemies = EnemiesManager::get_Instance()) enemies->ClearEnemiesAttackerStock();
    if (playSe) Common::SoundManager::get_Instance()->PlaySe(Common::SeEvent::PlaySeUiCharaChange, nullptr);
    // Raised last, so listeners find the new character active, positioned and already returned as
    // the controlled one.
    if (OnPlayableChanged != nullptr) OnPlayableChanged->Invoke(next);
}

void PlayablesManager::ChargeCharacterChangeCoolTime(Playable* changed) {
    for (int32_t i = 0; i < playables->Count(); ++i) {
        Playable* p = playables->get_Item(i);
        // Applies to the whole bench, not just to the character leaving: switching from 0 to 1
        // calls it on 0 and 2.
        if (p != changed && p->CoolTime != nullptr) p->CoolTime->CharacterChange();
    }
}

// The two switch events merely record a reserve; the character changes when OnTeamChanged arrives
// with an index. The former are assigned and replace earlier handlers, while the latter is
// combined and keeps them.
void PlayablesManager::Start() {
    if (!uiController) return;
    uiController->OnSwitchToSubCharacter1 =
        managed::NewDelegate<System::Action>(this, &PlayablesManager::SwitchToSubCharacter1);
    uiController->OnSwitchToSubCharacter2 =
        managed::NewDelegate<System::Action>(this, &PlayablesManager::SwitchToSubCharacter2);
    PlayablesManager* self = this;
    uiController->OnTeamChanged = managed::Combine(
        uiController->OnTeamChanged, managed::NewDelegate<Games::QuestBattle::UI::UIController::TeamChangedHandler>(
                                         [self](int32_t index) { self->ChangePlayable(index); }));
}

void PlayablesManager::SwitchToSubCharacter1() {
    // A new request overwrites a pending one and restarts its time, so the last button pressed
    // wins.
    charaChangeReserveToIndex = 1;
    charaChangeReserveStartTime = MorvaEngine::Time::get_time();
}

void PlayablesManager::SwitchToSubCharacter2() {
    charaChangeReserveToIndex = 2;
    charaChangeReserveStartTime = MorvaEngine::Time::get_time();
}

void PlayablesManager::DeleteCharacterReserve() {
    // Zero means no request is pending; the two switch handlers store 1 or 2.
    charaChangeReserveToIndex = 0;
    charaChangeReserveStartTime = 0;
}

// Tries the pending request once per Update. Most early returns leave the reserve in place, so a
// press made during an attack takes effect as soon as the character is free. It is cleared when it
// expires or has been carried out.
void PlayablesManager::SwitchCharacterReserveExecute() {
    auto* controller = Games::QuestBattle::QuestBattleController::get_Instance();
    if (controller != nullptr && controller->IsFinishedQuest) return;
    if (charaChangeReserveToIndex == 0) return;
    // The limit itself counts as expired: with a keep time of 0.5, a press at 10.0 is dropped at
    // 10.5.
    if (MorvaEngine::Time::get_time() - charaChangeReserveStartTime >=
        Common::GameConstant::PlayerChangeReserveKeepTime) {
        charaChangeReserveToIndex = 0;
        return;
    }
    if (!playable || !playable->IsAbleToAttack) return;
    if (!uiController) return;
    // The reserve names a HUD portrait, not a party place. The portrait's status gives the party
    // index, so if the third portrait shows status 0, request 2 tests playables[0].
    Games::QuestBattle::UI::StatusUI* portrait =
        charaChangeReserveToIndex == 2 ? uiController->get_ThirdStatus() : uiController->get_SecondaryStatus();
    if (portrait == nullptr || portrait->get_CharacterStatus() == nullptr) return;
    const int32_t index = portrait->get_CharacterStatus()->Index;
    if (index < 0 || index >= playables->Count()) return;
    Playable* target = playables->get_Item(index);
    // A target that is dead or still cooling down keeps the request pending, so a cooldown ending
    // before the keep time runs out still lets the switch through.
    if (target->IsDead || (target->CoolTime != nullptr && target->CoolTime->get_IsCharging())) return;
    if (charaChangeReserveToIndex == 2) {
        uiController->SwitchToSubCharacter2();
    } else {
        uiController->SwitchToSubCharacter1();
    }
    DeleteCharacterReserve();
}

// Cooldowns advance first, so a change cooldown that ends in this frame no longer blocks the
// reserve tested at the end of the same frame.
void PlayablesManager::Update() {
    UpdateCoolTimeRoutine();
    FocusCameraOnPlayable(false);
    SwitchCharacterReserveExecute();
}

void PlayablesManager::UpdateCoolTimeRoutine() {
    const float dt = MorvaEngine::Time::get_deltaTime();
    // In the party, the heavy attack cooldown runs for the controlled character alone and stands
    // still on the bench, while the change cooldown runs for the whole party. Friends advance
    // both.
    if (playable && playable->CoolTime != nullptr) playable->CoolTime->UpdateHeavyAttackCT(dt);
    for (int32_t i = 0; playables && i < playables->Count(); ++i) {
        if (auto* cool = playables->get_Item(i)->CoolTime) cool->UpdateCharacterChangeCoolTime(dt);
    }
    for (int32_t i = 0; friends && i < friends->Count(); ++i) {
        if (auto* cool = friends->get_Item(i)->CoolTime) {
            cool->UpdateHeavyAttackCT(dt);
            cool->UpdateCharacterChangeCoolTime(dt);
        }
    }
}

// Aims the camera at the average position of the controlled character and the active friends,
// raised by 0.3. With the character at (0, 0, 0) and one friend at (2, 0, 4), it looks at (1, 0.3,
// 2). A dead friend still counts while its object is active.
void PlayablesManager::FocusCameraOnPlayable(bool ignoreLayers) {
    if (!playable || !playable->get_gameObject()->get_activeInHierarchy()) return;
    auto* follow = Games::QuestBattle::Cameras::FollowPlayable::get_Instance();
    if (follow == nullptr) return;
    // Unless told to ignore layers, a camera that does not draw the Playable layer keeps its
    // present target.
    if (!ignoreLayers &&
        !Vantor::Utils::LayersUtils::LayerCullingIncludes(follow->get_Camera(), MORVA_LITERAL("Playable")))
        return;
    Vector3 sum = playable->get_transform()->get_position();
    int32_t count = 1;
    for (int32_t i = 0; friends && i < friends->Count(); ++i) {
        Playable* f = friends->get_Item(i);
        if (!f->get_gameObject()->get_activeInHierarchy()) continue;
        sum = sum + f->get_transform()->get_position();
        ++count;
    }
    follow->PointToLookAt = sum / float(count) + Vector3{0, 0.3f, 0};
}

// Prefers the first friend that is active and alive; the controlled character is the fallback and
// is returned without a check that it lives.
PlayablesManager::Playable* PlayablesManager::GetEnablePlayable() {
    for (int32_t i = 0; friends && i < friends->Count(); ++i) {
        Playable* f = friends->get_Item(i);
        if (f->get_gameObject()->get_activeInHierarchy() && !f->IsDead) return f;
    }
    return playable.Get();
}

PlayablesManager::PlayableList* PlayablesManager::GetPlayableTargetsList() {
    // A fresh list per call, so the caller may change it freely. The controlled character comes
    // first and, unlike the friends, is added without a test for being dead.
    auto* targets = managed::New<PlayableList>();
    targets->Add(playable.Get());
    for (int32_t i = 0; friends && i < friends->Count(); ++i) {
        Playable* f = friends->get_Item(i);
        if (f->get_gameObject()->get_activeInHierarchy() && !f->IsDead) targets->Add(f);
    }
    return targets;
}

bool PlayablesManager::ContainAlivePlayable() {
    for (int32_t i = 0; playables && i < playables->Count(); ++i) {
        Playable* p = playables->get_Item(i);
        // Judged by health, not by IsDead, and a member without a status does not count as alive.
        // Friends are not considered.
        if (p->CharacterStatus && p->CharacterStatus->get_HP() > 0) return true;
    }
    return false;
}

// Hooked to OnDead of the party members, not of the friends. The dying character must have IsDead
// set before OnDead fires, or the last death would not be recognised as the end of the party.
void PlayablesManager::PlayableHasBeenKilled() {
    if (OnPlayableKilled != nullptr) OnPlayableKilled->Invoke(playable.Get());
    for (int32_t i = 0; i < playables->Count(); ++i) {
        if (!playables->get_Item(i)->IsDead) return;
    }
    if (OnAllPlayablesKilled != nullptr) OnAllPlayablesKilled->Invoke();
}

void PlayablesManager::RecoveryAllCharacters(bool friendRecover) {
    if (playable) {
        if (auto* effect = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(ResurrectionEffectPrefabPath))) {
            effect->get_transform()->set_position(playable->get_transform()->get_position());
            MorvaEngine::Object::Destroy(effect, 2.0f);
        }
    }
    // The party also has its cooldowns cleared; friends recover only on request and keep theirs.
    for (int32_t i = 0; i < playables->Count(); ++i) {
        Playable* p = playables->get_Item(i);
        p->RecoveryFull();
        p->ReviveCharacter();
        if (p->CoolTime != nullptr) p->CoolTime->AllClear();
    }
    if (friendRecover) {
        for (int32_t i = 0; friends && i < friends->Count(); ++i) {
            friends->get_Item(i)->RecoveryFull();
            friends->get_Item(i)->ReviveCharacter();
        }
    }
    // Adds once per place in the stock, which is enough to fill it even from empty.
    for (int32_t i = 0; BombStock && i < BombStock->get_MaxNum(); ++i) BombStock->AddStock();
    if (playable) playable->StartRecoveryInvincible();
    if (uiController) uiController->ClearCoolTimeAllCharacter();
}

// Acts on the controlled character and the friends. Benched party members are not touched, and a
// destroyed or unset character is passed over.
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
    // Reaches the bench too, so a character switched in afterwards has had its input locked like
    // the others.
    EachCharacter([](Playable* p) { p->SetInputLock(); });
    ::Debug::Log(MORVA_LITERAL("プレイヤー全てにSetInputLockを行いました。"));
}

void PlayablesManager::QuestFinishe() {
    EachCharacter([](Playable* p) {
        if (p->CharacterStatus && p->CharacterStatus->StateEffect) p->CharacterStatus->StateEffect->Finish();
    });
}

void PlayablesManager::SetPlayersHp1() {
    // The effect is emitted three times at the controlled character's position, whereas the health
    // change below covers the whole party and the friends.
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
// Writes a shared constant instead of touching characters, so the rate also holds for those
// created later and stays until it is set again.
void PlayablesManager::SetPlayerWalkSpeedRate(float rate) { Common::GameConstant::PlayerWalkSpeedRate = rate; }
void PlayablesManager::SetPlayersMultiDash(int32_t number) {
    EachCharacter([number](Playable* p) { p->SetChainDashAbleNum(number); });
}
void PlayablesManager::SetPlayersExLimitBreak() {
    // The stock belongs to the party as a whole and exists from Awake on; before that the call
    // does nothing.
    if (!BombStock) return;
    BombStock->SetOverlimit();
    ::Debug::LogWarning(Text("ボムストックオーバーリミット！" + BombStock->GetDebugString()->ToUTF8()));
}
void PlayablesManager::SetClearPowerUps() {
    EachCharacter([](Playable* p) { p->ClearPowerUps(); });
}

// Methods with two forms are bound with an explicit signature, since the name alone would be
// ambiguous. A renamed method or field has to be changed here as well.
MORVA_BIND(PlayablesManager) {
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_PROPERTY(Playable);
    MORVA_GETTER(BombStock);
    MORVA_METHOD(GetFriendsPlayable);
    MORVA_METHOD(ToJson);
    MORVA_METHOD(Resume).Params("json");
    MORVA_METHOD(UpdatePlayableFromJson).Params("json");
    MORVA_METHOD(InstantiatePlayables).Params("characters, position, angleY");
    MORVA_METHOD(InstantiateFriends).Params("infos");
    MORVA_METHOD(ActivateFriendPlayer);
    MORVA_METHOD(NextBlockInvokeSoulSkills);
    MORVA_FIELD(friendNameParentTrans);
    MORVA_FIELD(ToonShader);
    MORVA_FIELD(ToonShaderMovie);
    MORVA_OVERLOAD(ChangePlayable, (void(int32_t, bool))).Params("index, playSe");
    MORVA_OVERLOAD(ChangePlayable, (void(int32_t))).Params("index");
    MORVA_METHOD(SwitchToSubCharacter1);
    MORVA_METHOD(SwitchToSubCharacter2);
    MORVA_METHOD(SwitchCharacterReserveExecute);
    MORVA_METHOD(DeleteCharacterReserve);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(UpdateCoolTimeRoutine);
    MORVA_METHOD(ChargeCharacterChangeCoolTime).Params("changed");
    MORVA_OVERLOAD(FocusCameraOnPlayable, (void(bool))).Params("ignoreLayers");
    MORVA_OVERLOAD(FocusCameraOnPlayable, (void()));
    MORVA_METHOD(GetEnablePlayable);
    MORVA_METHOD(GetPlayableTargetsList);
    MORVA_METHOD(ContainAlivePlayable);
    MORVA_METHOD(PlayableHasBeenKilled);
    MORVA_OVERLOAD(RecoveryAllCharacters, (void(bool))).Params("friendRecover");
    MORVA_OVERLOAD(RecoveryAllCharacters, (void()));
    MORVA_FIELD(uiController);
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
