// Typed preferences: defaulted reads, the setters' log lines (the device credential redacted),
// binary strings and their hostile stored values, quest positions and the first-start options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/accounts/AccountValues.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/World.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Array.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "testsupport/GameWorld.h"

namespace commontest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::PlayerPrefs;
using Vantor::Common::PlayerPrefsManager;
using Lines = std::vector<std::string>;

// The tests use PlayerPrefs directly to plant values and to look at what was stored, and
// PlayerPrefsManager for the behaviour under test. Planting values around the manager also keeps
// its setter lines out of the log that some tests compare in full.
class PlayerPrefsManagerTest : public gametest::GameWorldTest {};

TEST_F(PlayerPrefsManagerTest, ReadsGiveTheStoredValueOfTheirKindOrTheDefault) {
    // Flags are kept as integers, so these entries serve the bool reads as well. For the keys that
    // exist, the default passed is the opposite of the expected answer or another number, so a
    // read that wrongly returned the default would fail.
    PlayerPrefs::SetInt(S("two"), 2);
    PlayerPrefs::SetInt(S("one"), 1);
    PlayerPrefs::SetInt(S("zero"), 0);
    PlayerPrefs::SetFloat(S("half"), 0.5f);
    PlayerPrefs::SetString(S("text"), S("stored"));
    EXPECT_FALSE(PlayerPrefsManager::GetBool(S("two"), true));  // only 1 is true
    EXPECT_TRUE(PlayerPrefsManager::GetBool(S("one"), false));
    EXPECT_FALSE(PlayerPrefsManager::GetBool(S("zero"), true));
    EXPECT_TRUE(PlayerPrefsManager::GetBool(S("missing"), true));
    EXPECT_FALSE(PlayerPrefsManager::GetBool(S("missing"), false));
    EXPECT_EQ(PlayerPrefsManager::GetInt(S("two"), 9), 2);
    EXPECT_EQ(PlayerPrefsManager::GetInt(S("missing"), 9), 9);
    EXPECT_EQ(PlayerPrefsManager::GetFloat(S("half"), 3.0f), 0.5f);
    EXPECT_EQ(PlayerPrefsManager::GetFloat(S("missing"), 3.0f), 3.0f);
    EXPECT_EQ(U(PlayerPrefsManager::GetString(S("text"), S("d"))), "stored");
    EXPECT_EQ(U(PlayerPrefsManager::GetString(S("missing"), S("d"))), "d");
    // A null default comes back as null and is not turned into empty text, so callers can tell a
    // missing key from an empty value.
    EXPECT_EQ(PlayerPrefsManager::GetString(S("missing"), nullptr), nullptr);
    EXPECT_EQ(PlayerPrefsManager::GetInt(S("text"), 4), 4);  // another kind: the default
}

TEST_F(PlayerPrefsManagerTest, SettersLogTheirLinesAndHideTheDeviceCredential) {
    PlayerPrefsManager::SetString(S("FacebookID"), S("fb-1"));
    PlayerPrefsManager::SetInt(S("SelectedWorld"), 2);
    PlayerPrefsManager::SetFloat(S("option_bgm_volume"), 62.5f);
    PlayerPrefsManager::SetBool(S("apple_review"), true);
    PlayerPrefsManager::SetBool(S("age_confirm_key"), false);
    PlayerPrefsManager::SetString(S("device-id"), S("a3f9-secret-device"));
    // A null key is ignored by all four setters without an error or a log line: ten calls are
    // made, and six lines are expected.
    PlayerPrefsManager::SetString(nullptr, S("x"));
    PlayerPrefsManager::SetInt(nullptr, 1);
    PlayerPrefsManager::SetFloat(nullptr, 1.0f);
    PlayerPrefsManager::SetBool(nullptr, true);
    const std::string caller = "Vantor.Common.PlayerPrefsManager: ";
    // The list is compared whole, so an extra line fails as well. Flags are logged as True and
    // False, though they are stored as 1 and 0.
    EXPECT_EQ(TakeLoggerLines("Debug"),
              (Lines{caller + "PlayerPrefsManager::SetString key=FacebookID value=fb-1",
                     caller + "PlayerPrefsManager::SetInt key=SelectedWorld value=2",
                     caller + "PlayerPrefsManager::SetFloat key=option_bgm_volume value=62.5",
                     caller + "PlayerPrefsManager::SetBool key=apple_review value=True",
                     caller + "PlayerPrefsManager::SetBool key=age_confirm_key value=False",
                     caller + "PlayerPrefsManager::SetString key=device-id value=(redacted)"}));
    EXPECT_EQ(U(PlayerPrefs::GetString(S("device-id"))), "a3f9-secret-device");  // stored as given
    // The default of -1 is neither 1 nor 0, so a flag that was never written would show up here.
    EXPECT_EQ(PlayerPrefs::GetInt(S("apple_review"), -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(S("age_confirm_key"), -1), 0);
    // The engine's log is searched as well as the logger's lines, because the credential must not
    // get out by either way. The planted value contains the word searched for.
    for (const std::string& line : TakeEngineLog()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(PlayerPrefsManagerTest, SetValueWritesOnlyAbsentKeys) {
    // A stored 0 is the telling case: the key exists although its value reads as false. SetValue
    // must go by the presence of the key, or it would overwrite a choice the player has made.
    PlayerPrefs::SetInt(S("kept"), 0);
    PlayerPrefs::SetFloat(S("volume"), 40.0f);
    PlayerPrefsManager::SetValue(S("kept"), true);
    PlayerPrefsManager::SetValue(S("fresh"), true);
    PlayerPrefsManager::SetValue(S("volume"), 70.0f);
    PlayerPrefsManager::SetValue(S("new_volume"), 70.0f);
    EXPECT_FALSE(PlayerPrefsManager::GetBool(S("kept"), true));
    EXPECT_TRUE(PlayerPrefsManager::GetBool(S("fresh"), false));
    EXPECT_EQ(PlayerPrefsManager::GetFloat(S("volume"), 0), 40.0f);
    EXPECT_EQ(PlayerPrefsManager::GetFloat(S("new_volume"), 0), 70.0f);
    const std::string caller = "Vantor.Common.PlayerPrefsManager: ";
    // The bool overload logs its own line before it decides, so "kept" appears although nothing is
    // written. The float overload logs only through SetFloat, so the skipped "volume" leaves no
    // line at all.
    EXPECT_EQ(TakeLoggerLines("Debug"),
              (Lines{caller + "SetValue(bool) key:keptvalue:True", caller + "SetValue(bool) key:freshvalue:True",
                     caller + "PlayerPrefsManager::SetBool key=fresh value=True",
                     caller + "PlayerPrefsManager::SetFloat key=new_volume value=70"}));
}

TEST_F(PlayerPrefsManagerTest, BinaryStringsRoundTripAndAreStoredInTheFormattersForm) {
    // The texts cover the empty string, Japanese, quotes and a line break, and a character outside
    // the basic Unicode plane, which takes two UTF-16 units.
    const char* texts[] = {"abc", "", "クエスト再開 {\"stage\":3}\n二行目", "emoji 😀"};
    for (const char* text : texts) {
        PlayerPrefsManager::SetBinaryString(S("QuestSceneParam"), S(text));
        EXPECT_EQ(U(PlayerPrefsManager::GetBinaryString(S("QuestSceneParam"), S("none"))), text);
    }
    PlayerPrefsManager::SetBinaryString(S("QuestSceneParam"), S("abc"));
    // A round trip would pass with any encoding that reads back its own output. Comparing the
    // stored text itself fixes the form, so values already saved on a device stay readable.
    EXPECT_EQ(U(PlayerPrefs::GetString(S("QuestSceneParam"))), "AAEAAAD/////AQAAAAAAAAAGAQAAAANhYmML");
    PlayerPrefsManager::SetBinaryString(S("QuestPlayable"), S(""));
    // Empty text is still stored as a full record, so it can be told from a missing key.
    EXPECT_EQ(U(PlayerPrefs::GetString(S("QuestPlayable"))), "AAEAAAD/////AQAAAAAAAAAGAQAAAAAL");
    // The write goes through SetString, so it is logged.
    const Lines lines = TakeLoggerLines("Debug");
    // The check comes first because calling back() on an empty vector is undefined behaviour.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(),
              "Vantor.Common.PlayerPrefsManager: PlayerPrefsManager::SetString key=QuestPlayable "
              "value=AAEAAAD/////AQAAAAAAAAAGAQAAAAAL");

    // The default comes back as it was passed: for a missing key, and for a stored text equal to it.
    System::String* fallback = S("not base64 at all");
    // Pointers are compared here, not text, so a copy with the same content would fail.
    EXPECT_EQ(PlayerPrefsManager::GetBinaryString(S("missing"), fallback), fallback);
    PlayerPrefs::SetString(S("same"), S("not base64 at all"));
    EXPECT_EQ(PlayerPrefsManager::GetBinaryString(S("same"), fallback), fallback);
    // The fallback is no valid Base64, so an attempt to decode it would have logged an error. The
    // empty log shows that the equal text was returned without decoding.
    EXPECT_TRUE(TakeLoggerLines("Error").empty());
}

TEST_F(PlayerPrefsManagerTest, HostileStoredBinaryStringsGiveEmptyTextAndOneErrorEach) {
    // Each row spoils the stored form in a different way, and its first field names the case in
    // the failure message.
    const struct {
        const char* what;
        const char* stored;
    } cases[] = {
        {"not Base64", "@@@###"},
        {"truncated", "AAEAAAD/////AQAAAAAAAAAGAQAAAANhYg=="},                 // "ab" and no end record
        {"oversized length", "AAEAAAD/////AQAAAAAAAAAGAQAAAP////8PYWJjCw=="},  // 2^32 - 1 bytes claimed
        {"wrong record", "AAEAAAD/////AQAAAAAAAAAFAQAAAANhYmML"},              // a class record at the root
        {"bad UTF-8", "AAEAAAD/////AQAAAAAAAAAGAQAAAAP/YWIL"},
        {"trailing bytes", "AAEAAAD/////AQAAAAAAAAAGAQAAAANhYmMLAA=="},
    };
    for (const auto& c : cases) {
        PlayerPrefs::SetString(S("QuestRecordSnapshot"), S(c.stored));
        // The read must end normally and give no part of the damaged text: the truncated row must
        // not yield "ab". The default passed is empty too, so it is the error line below that
        // shows decoding was tried.
        EXPECT_EQ(U(PlayerPrefsManager::GetBinaryString(S("QuestRecordSnapshot"), S(""))), "") << c.what;
        // Taking the lines in every round empties the log, so the count of one belongs to this
        // case alone.
        const Lines errors = TakeLoggerLines("Error");
        ASSERT_EQ(errors.size(), 1u) << c.what;
        // Searching backwards from position 0 can only match at the start, so this tests the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(errors[0].rfind("Vantor.Common.PlayerPrefsManager: ", 0), 0u) << c.what;
        EXPECT_EQ(U(PlayerPrefs::GetString(S("QuestRecordSnapshot"))), c.stored) << c.what;  // left as it is
    }
}

TEST_F(PlayerPrefsManagerTest, QuestPositionsAreKeptPerSectionAndDifficulty) {
    // A section without a stored position starts at 1-1 within that section.
    EXPECT_EQ(U(PlayerPrefsManager::GetQuestLastPosition(5, 0)), "5-1-1");
    // The arguments are the section, the two numbers of the position and last the difficulty, so
    // 5, 2, 7, 0 stores 5-2-7 for difficulty 0.
    PlayerPrefsManager::SetQuestLastPositions(5, 2, 7, 0);
    EXPECT_EQ(U(PlayerPrefsManager::GetQuestLastPosition(5, 0)), "5-2-7");
    // Difficulty 1 has a key of its own and still gives the default.
    EXPECT_EQ(U(PlayerPrefsManager::GetQuestLastPosition(5, 1)), "5-1-1");
    EXPECT_EQ(U(PlayerPrefs::GetString(S("SectionId5Difficulty0"))), "5-2-7");
    EXPECT_TRUE(TakeLoggerLines().empty());  // written straight to the store
}

TEST_F(PlayerPrefsManagerTest, FirstStartOptionsKeepWhatIsThereAndThenAskForTheSettingsUpload) {
    // The upload goes to the API host, signed for the device; nothing answers on this one.
    ios::DeploymentSettings deployment;
    // A loopback host keeps the upload attempt on this machine.
    deployment.SetString("apiHost", "https://127.0.0.1:9/");
    SetDeployment(deployment);
    Vantor::Common::World::SelectWorld(Vantor::Common::WorldType::Global);
    PlayerPrefsManager::SetString(S("device-id"), S("device-1"));
    auto* key = managed::Array<uint8_t>::New(32);
    // The session key is stored for the signed request. The last statement of the test deletes it
    // again, so that later tests do not find this session.
    Pinwale::Accounts::SessionKey::Store(managed::New<Pinwale::Accounts::SessionKey>(key));
    // Storing the device id was logged as a setter line with a key. It has to be dropped here, or
    // it would head the list of written keys below.
    TakeLoggerLines();
    // This volume is set beforehand, straight into the store, to stand for a player's earlier
    // choice. It must stay at 40 while the two absent volumes get 70.
    PlayerPrefs::SetFloat(S("option_bgm_volume"), 40.0f);
    PlayerPrefsManager::InitialValueOptionSetting();
    EXPECT_EQ(PlayerPrefsManager::GetFloat(S("option_bgm_volume"), 0), 40.0f);
    EXPECT_EQ(PlayerPrefsManager::GetFloat(S("option_se_volume"), 0), 70.0f);
    EXPECT_EQ(PlayerPrefsManager::GetFloat(S("option_voice_volume"), 0), 70.0f);
    const struct {
        const char* key;
        bool value;
    } switches[] = {
        {"option_stop_sleep_mode", false}, {"option_notice_display", false},
        {"option_message_speed", true},    {"option_graphic_quality", false},
        {"option_use_of_hand", false},     {"option_show_story_cleared", false},
        {"option_ex_cut_in_skip", false},  {"option_camera_zoom", false},
        {"option_push_all", true},         {"option_push_action_point_heal", true},
        {"option_push_unei", true},        {"option_push_event_start", true},
        {"option_push_event_end", true},   {"default_auto_mode_is_true", false},
    };
    for (const auto& s : switches) {
        EXPECT_TRUE(PlayerPrefsManager::HasKey(S(s.key))) << s.key;
        // The default is the opposite of the expected value, so a key that was never written
        // cannot pass by chance.
        EXPECT_EQ(PlayerPrefsManager::GetBool(S(s.key), !s.value), s.value) << s.key;
    }
    // The writes in the options' order, the first line first.
    Lines written;
    // Only lines with " key=" count as writes. The lines that SetValue logs itself use "key:" and
    // are left out, so a skipped option does not appear.
    for (const std::string& line : TakeLoggerLines("Debug")) {
        const size_t at = line.find(" key=");
        if (line.find("exec InitialValueOptionSetting") != std::string::npos) written.push_back("exec");
        // The mark " key=" is five characters long, so the name starts at at + 5 and runs to the
        // next space: "key=option_push_all value=True" gives option_push_all.
        if (at != std::string::npos) written.push_back(line.substr(at + 5, line.find(' ', at + 5) - at - 5));
    }
    // After "exec" come 16 keys: the 14 switches and two volumes. option_bgm_volume is missing
    // because it already had a value and was not written again.
    EXPECT_EQ(
        written,
        (Lines{"exec", "option_stop_sleep_mode", "option_notice_display", "option_se_volume", "option_voice_volume",
               "option_message_speed", "option_graphic_quality", "option_use_of_hand", "option_show_story_cleared",
               "option_ex_cut_in_skip", "option_camera_zoom", "option_push_all", "option_push_action_point_heal",
               "option_push_unei", "option_push_event_start", "option_push_event_end", "default_auto_mode_is_true"}));
    // The upload itself is the option screen's suite's (against its loopback server).
    Pinwale::Accounts::SessionKey::Delete();
}

}  // namespace
}  // namespace commontest
