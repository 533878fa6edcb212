// Attack and status sounds against the sound-event engine's record (hit events by effect type with the
// heavy variant, an attack's own sound, box sounds, a bad status's looping sound started, paused, resumed
// and stopped through the status), and the animation-event relay of a separately animated model.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/battle/common/MotionSetting.h"
#include "game/battle/quest/AnimationEventReceiver.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/AttackSoundManager.h"
#include "game/battle/quest/StatusEffects.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/model/SoundBankInfo.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundEngine.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GameWorld.h"

namespace battleattacksoundtest {
namespace {

using gametest::S;
using gametest::U;
using SoundKit::SoundEngine;
using Vantor::Common::SeEvent;
using Vantor::Common::SoundManager;
using Vantor::Games::QuestBattle::AnimationEventReceiver;
using Vantor::Games::QuestBattle::AttackSoundManager;
using Vantor::Games::QuestBattle::Battle::Attack;
using Vantor::Games::QuestBattle::Battle::AttackButtonType;
using Vantor::Games::QuestBattle::Battle::AttackEffectType;
using Vantor::Games::QuestBattle::Battle::StateEffectType;
using Vantor::Games::QuestBattle::UI::StateEffectSingle;

// The bank and the expectations both take the name from SoundManager's own table, so the tests pin
// which event is posted, not how its name is spelled.
std::string SeName(SeEvent se) { return U(SoundManager::GetSeEventName(se)); }

// One bank holding every event the battle sounds here may post (each plays nothing and ends at the next
// render), mapped as the master data would map it.
class AttackSoundTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // Nothing in this file asks for a render, so a posted event stays alive until a test stops
        // it. The status test depends on that: pause and resume must find the sound still playing.
        SoundEngine::SetManualRenderForTests(true);
        ASSERT_EQ(SoundEngine::Init(), SoundKit::SoundResult::Success);
        // Only the punch and ZELT heavy variants are listed. The sword has its plain event alone,
        // and the heavy sword case below relies on that gap, so adding the event here would break
        // it.
        std::vector<std::string> events = {"Play_SE_DMG_EFF_PUNCH",    "Play_SE_DMG_EFF_PUNCH_BIG",
                                           "Play_SE_DMG_EFF_SWORD",    "Play_SE_DMG_EFF_BOW",
                                           "Play_SE_DMG_EFF_ZELT_BIG", "Play_SE_OWN_HIT"};
        // 89 to 94 and 100 are the status sounds that the table test expects by number; 55 to 60
        // serve the six distinct box sounds.
        for (int32_t se : {55, 56, 57, 58, 59, 60, 89, 90, 91, 92, 93, 94, 100}) events.push_back(SeName(SeEvent(se)));
        soundengine::SoundBankData bank;
        bank.name = "SE_BATTLE";
        auto* map = managed::New<SoundManager::SoundBankInfoMap>();
        for (const std::string& event : events) {
            bank.events.push_back(soundengine::BankEvent{event, {}});
            auto* info = managed::New<Vantor::Model::SoundBankInfo>();
            info->EventName = S(event.c_str());
            info->FileName = S("SE_BATTLE.bnk");
            // The key is the upper-cased event name while the info keeps the mixed-case spelling,
            // which is the one the posted records show. A key left in mixed case would not be
            // found by an upper-cased lookup.
            map->set_Item(managed::StringOps::ToUpperInvariant(S(event.c_str())), info);
        }
        const std::vector<uint8_t> bytes = soundengine::WriteSoundBank(bank);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any sound can ask for the bank. The folder path is joined without a
        // separator and has to end in one.
        std::ofstream(U(SoundEngine::GetBankFolderPath()) + "SE_BATTLE.bnk", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        SoundManager::SetSoundBankInfoList(map);
        // Taking the records also empties them, so whatever the set-up logged is dropped here and
        // each test starts from a clean record.
        soundengine::TakeCallRecords();
    }
    // The reverse of SetUp: the sound engine ends while the game world it was started in still
    // exists.
    void TearDown() override {
        SoundEngine::Term();
        GameWorldTest::TearDown();
    }
    // The records of one kind, from "Kind Name ..." lines, without the kind.
    static std::vector<std::string> Records(const std::string& kind) {
        // One call drains the records of every kind, not just the one asked for. Asking for
        // PostEvent also discards the ExecuteActionOnEvent lines gathered so far, so a step can be
        // checked for one kind only.
        std::vector<std::string> kept;
        for (const std::string& line : soundengine::TakeCallRecords())
            if (line.rfind(kind + " ", 0) == 0) kept.push_back(line.substr(kind.size() + 1));
        return kept;
    }
    // A record without a space comes back whole, since find then gives npos and substr runs to the
    // end.
    static std::string EventOf(const std::string& record) { return record.substr(0, record.find(' ')); }
    AttackSoundManager* Sounds() { return AttackSoundManager::get_Instance(); }
};

TEST_F(AttackSoundTest, HitSoundByEffectTypeWithTheHeavyVariantOrTheAttacksOwn) {
    auto* emitter = managed::New<MorvaEngine::GameObject>(S("target"));
    // The record is matched against the id as an unsigned number, so a negative instance id has to
    // be converted the same way: -2 would read 4294967294.
    const std::string onEmitter = "obj=" + std::to_string(uint32_t(emitter->GetInstanceID()));
    struct Case {
        AttackEffectType type;
        AttackButtonType button;
        const char* own;
        const char* posted;  // nothing posted when empty
        bool played;
    };
    const Case cases[] = {
        {AttackEffectType::Punch, AttackButtonType::Normal, nullptr, "Play_SE_DMG_EFF_PUNCH", true},
        {AttackEffectType::Punch, AttackButtonType::SP2, nullptr, "Play_SE_DMG_EFF_PUNCH_BIG", true},
        {AttackEffectType::Spell, AttackButtonType::SP3, nullptr, "Play_SE_DMG_EFF_ZELT_BIG", true},
        {AttackEffectType::Bow, AttackButtonType::Ex, nullptr, "Play_SE_DMG_EFF_BOW", true},  // EX is not heavy
        {AttackEffectType::Heal, AttackButtonType::SP1, nullptr, "", false},
        {AttackEffectType(0), AttackButtonType::Normal, nullptr, "", false},
        // The heavy sword event is not in the map: nothing starts and the call says so.
        {AttackEffectType::Sword, AttackButtonType::SP1, nullptr, "", false},
        // An attack's own sound plays instead, heavy or not, and never counts as the hit sound.
        {AttackEffectType::Punch, AttackButtonType::SP1, "Play_SE_OWN_HIT", "Play_SE_OWN_HIT", false},
        {AttackEffectType::Heal, AttackButtonType::Normal, "Play_SE_OWN_HIT", "Play_SE_OWN_HIT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.type)) + "/" + std::to_string(int(c.button)) + "/" + (c.own ? c.own : ""));
        Attack attack{};
        attack.EffectType = c.type;
        attack.AttackButtonType = c.button;
        // Null, not an empty string, stands for an attack without a sound of its own.
        attack.UniqueHitSound = c.own ? S(c.own) : nullptr;
        // The result tells whether the sound chosen by effect type started, not whether anything
        // was posted: the two cases with their own sound post an event and still return false.
        EXPECT_EQ(Sounds()->PlayAttackSE(attack, emitter), c.played);
        const std::vector<std::string> posts = Records("PostEvent");
        // The records were already drained above, so leaving early carries nothing over into the
        // next case.
        if (*c.posted == '\0') {
            EXPECT_TRUE(posts.empty());
            continue;
        }
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(EventOf(posts[0]), c.posted);
        // The sound must be posted on the object handed to PlayAttackSE, here the target that was
        // hit.
        EXPECT_NE(posts[0].find(onEmitter), std::string::npos) << posts[0];
    }
}

TEST_F(AttackSoundTest, BoxAndStatusSoundTables) {
    // Models 1 to 6 have a sound each. Numbers outside that range, above or below, fall back to
    // the wooden box, as 7 and -3 show.
    const std::pair<int32_t, SeEvent> boxes[] = {
        {1, SeEvent::PlaySeBreakWoodbox}, {2, SeEvent::PlaySeBreakTrashbox}, {3, SeEvent::PlaySeBreakAlumibox},
        {4, SeEvent::PlaySeBreakTaru},    {5, SeEvent::PlaySeBreakKame},     {6, SeEvent::PlaySeBreakOildrum},
        {7, SeEvent::PlaySeBreakWoodbox}, {-3, SeEvent::PlaySeBreakWoodbox},
    };
    for (const auto& [model, se] : boxes) {
        Sounds()->PlayBreakBox(model);
        const std::vector<std::string> posts = Records("PostEvent");
        ASSERT_EQ(posts.size(), 1u) << model;
        EXPECT_EQ(EventOf(posts[0]), SeName(se)) << model;
    }
    // The expected sounds are plain numbers, so a shifted SeEvent value fails here even if its
    // name stays the same. A status number without a sound, such as 8, gives 0 just as none does.
    const std::pair<StateEffectType, int32_t> statuses[] = {
        {StateEffectType::none, 0}, {StateEffectType::Cnf, 92},  {StateEffectType::Frz, 94},
        {StateEffectType::Par, 90}, {StateEffectType::Brn, 91},  {StateEffectType::Psn, 89},
        {StateEffectType::Spd, 93}, {StateEffectType::Rcv, 100}, {StateEffectType(8), 0},
    };
    for (const auto& [type, se] : statuses)
        EXPECT_EQ(int32_t(AttackSoundManager::GetStatusEffectSeEvet(type)), se) << int(type);
    // No status, no sound.
    EXPECT_EQ(Sounds()->PlayStatusEffectSe(StateEffectType::none, nullptr), 0u);
    EXPECT_TRUE(Records("PostEvent").empty());
}

TEST_F(AttackSoundTest, StatusSoundFollowsTheStatusThroughPauseResumeAndFinish) {
    auto* state = managed::New<StateEffectSingle>();
    state->PauseSe();  // nothing runs: nothing is addressed
    // The type has to be set before SetStateEffect, which picks the sound to start from it.
    state->StateType = StateEffectType::Brn;
    state->SetStateEffect();
    // soundId holds the playing id of the running sound, and 0 means none. The steps below would
    // be meaningless without a running sound, hence the assert.
    ASSERT_NE(state->soundId, 0u);
    const std::vector<std::string> posts = Records("PostEvent");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(EventOf(posts[0]), SeName(SeEvent::PlayConditionBurn));

    // Pause and resume must name this one playing instance; the event name alone could also reach
    // the same burn sound started by another status.
    const std::string id = "id=" + std::to_string(state->soundId);
    state->PauseSe();
    state->ResumeSe();
    // Both actions are read in one go because reading empties the record; their order in the list
    // is the order of the calls.
    const std::vector<std::string> actions = Records("ExecuteActionOnEvent");
    ASSERT_EQ(actions.size(), 2u);
    const std::string pause = std::to_string(int(SoundKit::ActionOnEventType::Pause));
    const std::string resume = std::to_string(int(SoundKit::ActionOnEventType::Resume));
    EXPECT_EQ(actions[0].rfind(SeName(SeEvent::PlayConditionBurn) + " action=" + pause, 0), 0u) << actions[0];
    // The id directly followed by the arrow matches the whole number: with id 1, a record of id=12
    // would not pass.
    EXPECT_NE(actions[0].find(id + " -> Success"), std::string::npos) << actions[0];
    EXPECT_EQ(actions[1].rfind(SeName(SeEvent::PlayConditionBurn) + " action=" + resume, 0), 0u) << actions[1];
    EXPECT_NE(actions[1].find(id + " -> Success"), std::string::npos) << actions[1];

    // Finish sets soundId back to 0, so the id is kept here to compare with the stop record.
    const uint32_t playing = state->soundId;
    state->Finish();
    EXPECT_EQ(state->soundId, 0u);
    // Comparing the whole list also proves that there was exactly one stop, and transition=0 means
    // it cuts off without a fade.
    EXPECT_EQ(Records("StopPlayingID"), std::vector<std::string>{std::to_string(playing) + " transition=0"});
    // With the id back at 0, neither a late resume nor a stop of id 0 may reach the engine. The
    // check takes the records of all kinds, so any call at all would show.
    state->ResumeSe();
    Sounds()->StopStatusEffectSeById(0);
    EXPECT_TRUE(soundengine::TakeCallRecords().empty());
}

TEST_F(AttackSoundTest, ReceiverRelaysEventsToItsTarget) {
    using Vantor::Games::Common::Character::MotionEventDelegate;
    auto* character = managed::New<MorvaEngine::GameObject>(S("Character"));
    auto* handler = character->AddComponent<MotionEventDelegate>();
    std::vector<std::string> heard;
    // Each handler adds its own label and the event's string parameter to heard, so one list shows
    // which handler ran, in what order and with which event.
    auto hear = [&heard](const char* what) {
        return managed::NewDelegate<MotionEventDelegate::EventHandler>(
            [&heard, what](MorvaEngine::AnimationEvent* e) { heard.push_back(what + U(e->get_stringParameter())); });
    };
    handler->OnReceiveStartedHitJudge = hear("start ");
    handler->OnReceiveFinishedHitJudge = hear("finish ");
    handler->OnReceiveFinishedInput = hear("input ");
    handler->OnReceiveEffect = hear("effect ");

    auto* model = managed::New<MorvaEngine::GameObject>(S("ExModel"));
    auto* receiver = model->AddComponent<AnimationEventReceiver>();
    // Drops the log lines of the set-up, so that the check after Start sees only what Start wrote.
    TakeEngineLog();
    receiver->Start();
    // The battle's "No Send Target" line goes to the game's quiet debug facade, not the engine log.
    EXPECT_TRUE(TakeEngineLog().empty());

    receiver->SetSendTarget(character);
    receiver->Start();
    EXPECT_TRUE(TakeEngineLog().empty());
    auto* e = managed::New<MorvaEngine::AnimationEvent>();
    e->set_stringParameter(S("p"));
    // As a clip calls them: by name on the model.
    for (const char* name : {"OnStartedHitJudge", "OnFinishedHitJudge", "OnFinishedInput", "OnEffect"})
        model->SendMessage(S(name), e);
    // The handlers sit on the character and the messages went to the model, so each entry can only
    // have come through the receiver. A renamed receiver method would leave its entry out.
    EXPECT_EQ(heard, (std::vector<std::string>{"start p", "finish p", "input p", "effect p"}));
    EXPECT_TRUE(TakeEngineLog().empty());
    // The character has no handler for this one: the message is dropped.
    receiver->OnShootingTime(e);
    // Still the four entries from before: a missing handler is tolerated, unlike the missing
    // target below, which throws.
    EXPECT_EQ(heard.size(), 4u);
    // Without a target nothing can be relayed.
    receiver->SetSendTarget(nullptr);
    System::Exception* error = managed::CatchManaged([&] { receiver->OnEffect(e); });
    ASSERT_NE(error, nullptr);
    // Compares the exact class, so a different managed exception would fail the test too.
    EXPECT_EQ(managed::GetObjectClass(error), managed::ClassOf<System::NullReferenceException>());
}

}  // namespace
}  // namespace battleattacksoundtest
