// Motion-setting texts: the event line layouts and their filling, the separation of equal times per clip,
// clip paths, hostile texts refused whole; the event encodings and their decoders; the shared animator
// state hashes and the forwarding component.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/battle/common/MotionSetting.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GameWorld.h"

namespace battlemotiontest {
namespace {
using namespace Vantor::Games::QuestBattle::Animations;
using gametest::S;
using gametest::U;
using masterdatatest::Thrown;
using Vantor::Games::Common::AnimationEventUtility;
using Vantor::Games::Common::FaceType;

// Feeds motion setting texts to the parser, then follows the parsed events out to where the battle
// uses them. A text names a character, an animator controller and a number of state blocks; a
// block is a header line followed by its event lines. The parsed events are packed into single
// strings by the encoders, and the decoders must get the same values back from them. The helpers
// build well-formed texts, so a test changes just the part it is about. The last tests read the
// sample's own setting files and check the face offsets, the animator hashes and the component
// that passes clip events on.
class MotionSettingTest : public gametest::GameWorldTest {};

// Parses one comma-separated event line on its own, without the setting text around it, so the
// field layout can be checked apart from states and clips.
MotionEvent* Line(const char* text) { return MotionEvent::FromString(S(text)); }

TEST_F(MotionSettingTest, ShortEventLinesAreFilledUpToTheFullLayout) {
    // A 10-field effect line: the bank event is its tenth field.
    MotionEvent* e = Line("OnEffect,0.5,Default/Prefabs/FX/fx_01,0,1,0,0,90,0,se_hit");
    EXPECT_EQ(U(e->Function), "OnEffect");
    EXPECT_EQ(e->Time, 0.5f);
    // The getter drops the leading Default/Prefabs/ of the written path: Default/Prefabs/FX/fx_01
    // reads as FX/fx_01.
    EXPECT_EQ(U(e->get_EffectPrefabPath()), "FX/fx_01");
    EXPECT_EQ(e->EffectPosition.y, 1.0f);
    EXPECT_EQ(e->EffectRotation.y, 90.0f);
    // A line of ten fields has no room for the flags, so from here on the defaults show: not a
    // projectile, movable, not a laser, face 0, lifetime 2. Movable is the one flag that defaults
    // to true.
    EXPECT_FALSE(e->IsProjectileEffect);
    EXPECT_TRUE(e->IsMovableEffect);
    EXPECT_FALSE(e->IsLaser);
    EXPECT_EQ(U(e->BankEvent), "se_hit");
    EXPECT_EQ(e->FaceNumber, 0);
    // The default hit path is the text 0, not an empty text. A longer line with an empty hit field
    // gives null instead, as the 16-field row below shows.
    EXPECT_EQ(U(e->get_ProjectileHitEffectPrefabPath()), "0");
    EXPECT_FALSE(e->IgnoreCharacterForward);
    EXPECT_FALSE(e->IsBuffEffect);
    EXPECT_EQ(e->EffectLifeTime, 2.0f);

    // The fields each length keeps, then the defaults of the rest:
    // projectile, movable, laser, bank, face, hit path, ignore forward, buff, lifetime.
    struct Case {
        // The expected values follow the order of the layout. A null hit means that the getter
        // must return null, which the loop compares apart from the texts.
        const char* line;
        bool projectile, movable, laser;
        const char* bank;
        int face;
        const char* hit;
        bool ignore, buff;
        float lifetime;
    };
    // The rows grow from 10 to 18 fields, and the bank moves right as the flags come in: tenth
    // field at 10, eleventh at 11, twelfth at 12, thirteenth from 13 on. A nineteenth field is
    // ignored. The last row shows that a flag is true just for the exact text 1, as True, 01 and 2
    // all read as false. The face number may have blanks around it.
    const Case cases[] = {
        {"OnSound,1,,a,b,c,d,e,f,bank", false, true, false, "bank", 0, "0", false, false, 2},
        {"OnSound,1,,,,,,,,1,bank", true, true, false, "bank", 0, "0", false, false, 2},
        {"OnSound,1,,,,,,,,1,0,bank", true, false, false, "bank", 0, "0", false, false, 2},
        {"OnSound,1,,,,,,,,0,1,1,bank", false, true, true, "bank", 0, "0", false, false, 2},
        {"OnSound,1,,,,,,,,0,1,1,bank,3", false, true, true, "bank", 3, "0", false, false, 2},
        {"OnSound,1,,,,,,,,0,1,1,bank, 4 ,hit", false, true, true, "bank", 4, "hit", false, false, 2},
        {"OnSound,1,,,,,,,,0,1,1,bank,4,,1", false, true, true, "bank", 4, nullptr, true, false, 2},
        {"OnSound,1,,,,,,,,0,1,1,bank,4,,1,1", false, true, true, "bank", 4, nullptr, true, true, 2},
        {"OnSound,1,,,,,,,,0,1,1,,4,,1,1,0.75,ignored", false, true, true, "", 4, nullptr, true, true, 0.75f},
        {"OnSound,1,,,,,,,,True,01,1,bank,0,Default/Prefabs/X/hit,2,1,3", false, false, true, "bank", 0, "X/hit", false,
         true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The first row has the letters a to f where the coordinates stand. It parses because the
        // effect path is empty; with a path, a coordinate that is not a number refuses the whole
        // text, as the refusal test below checks.
        MotionEvent* m = Line(c.line);
        EXPECT_EQ(m->effectPrefabPath, nullptr);
        EXPECT_EQ(U(m->get_EffectPrefabPath()), "");
        EXPECT_EQ(m->EffectPosition.x, 0.0f);  // fields 3-8 are not read without an effect
        EXPECT_EQ(m->IsProjectileEffect, c.projectile);
        EXPECT_EQ(m->IsMovableEffect, c.movable);
        EXPECT_EQ(m->IsLaser, c.laser);
        EXPECT_EQ(U(m->BankEvent), c.bank);
        EXPECT_EQ(m->FaceNumber, c.face);
        // Null is compared on the pointer itself. Comparing a std::string with a null C string is
        // undefined, so this case can't go through U.
        if (c.hit == nullptr) {
            EXPECT_EQ(m->get_ProjectileHitEffectPrefabPath(), nullptr);
        } else {
            EXPECT_EQ(U(m->get_ProjectileHitEffectPrefabPath()), c.hit);
        }
        EXPECT_EQ(m->IgnoreCharacterForward, c.ignore);
        EXPECT_EQ(m->IsBuffEffect, c.buff);
        EXPECT_EQ(m->EffectLifeTime, c.lifetime);
    }
}

// Joins the character path, the controller path, the state count and the blocks. The count is the
// number of strings given, so a string must hold exactly one state, with its own line breaks, for
// the text to be well formed.
std::string Setting(const std::vector<std::string>& states, const char* controller = "Default/Prefabs/Chara/ch_ctrl") {
    std::string text =
        std::string("Default/Prefabs/Chara/ch001\n") + controller + "\n" + std::to_string(states.size()) + "\n";
    for (const std::string& s : states) text += s;
    return text;
}

// Makes ten-field sound lines that all have the same time, the input the separation rule works on.
// std::to_string writes six decimals, so 0.5 becomes 0.500000.
std::string Events(float time, int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "OnSound," + std::to_string(time) + ",,,,,,,,bank\n";
    return lines;
}

// The state must exist in the setting: an unknown one gives a null list, which the loop would
// dereference.
std::vector<float> Times(MotionSetting* setting, const char* state) {
    std::vector<float> times;
    for (MotionEvent* e : *setting->GetMotionEventByState(S(state))) times.push_back(e->Time);
    return times;
}

TEST_F(MotionSettingTest, EqualTimesOfOneClipAreSeparatedByMillisecondSteps) {
    // The blocks end their lines in three ways, with a line feed, with both characters and with a
    // lone carriage return, so this text also shows that the parser takes all three.
    auto* setting = managed::New<MotionSetting>(
        S(Setting({
                      "Attack,Chara/atk01,3\n" + Events(0.5f, 3),
                      "Start,start,2\n" + Events(0, 2),
                      "StartAgain,start,1\r\n" + Events(0, 1),  // the same clip continues the same times
                      "Long,long,7\r" + Events(0.5f, 7),
                  })
              .c_str()));
    // Times above zero move down: 0.5, 0.499, 0.498. The expected values subtract 0.001 one step
    // after the other, because the comparison is exact and a single subtraction of 0.002 may round
    // to another float.
    EXPECT_EQ(Times(setting, "Attack"), (std::vector<float>{0.5f, 0.5f - 0.001f, 0.5f - 0.001f - 0.001f}));
    // At time 0 the steps go up instead, since there is nothing before the clip's start: 0 and
    // 0.001. StartAgain plays the same clip, so its event at 0 meets both and lands on 0.002. The
    // separation is therefore kept per clip, not per state.
    std::vector<float> start = Times(setting, "Start");
    std::vector<float> again = Times(setting, "StartAgain");
    ASSERT_EQ(start.size(), 2u);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(start[0], 0.0f);
    EXPECT_FLOAT_EQ(start[1], 0.001f);
    EXPECT_FLOAT_EQ(again[0], 0.002f);
    // An event is moved at most five times. Seven events at 0.5 give 0.5, 0.499, 0.498, 0.497,
    // 0.496 and 0.495, and the seventh stays on 0.495 together with the sixth.
    std::vector<float> seven = Times(setting, "Long");
    ASSERT_EQ(seven.size(), 7u);
    EXPECT_NEAR(seven[5], 0.495f, 1e-6f);
    EXPECT_EQ(seven[6], seven[5]);  // no sixth step

    EXPECT_EQ(U(setting->get_CharacterPath()), "Default/Prefabs/Chara/ch001");
    EXPECT_EQ(U(setting->get_CharacterAssetBundlePath()), "Chara/ch001");
    EXPECT_EQ(U(setting->get_AnimatorControllerAssetBundlePath()), "Chara/ch_ctrl");
    // The state names keep the order of the text.
    auto* names = setting->get_StateNames();
    ASSERT_EQ(names->Count(), 4);
    EXPECT_EQ(U(names->get_Item(0)), "Attack");
    EXPECT_EQ(U(names->get_Item(3)), "Long");
    // An unknown state gives a null event list, whereas its clip path reads as empty text in the
    // next test. Callers have to treat the two differently.
    EXPECT_EQ(setting->GetMotionEventByState(S("Missing")), nullptr);
}

TEST_F(MotionSettingTest, ClipPathsResolveBareNamesInTheControllersFolder) {
    auto* setting = managed::New<MotionSetting>(
        S(Setting({"Idle,idle,0\n", "Run,Other/run,0\n", "Idle2,idle,0\n"}, "Default/Prefabs/Chara/Sub/ch_ctrl")
              .c_str()));
    // The controller Chara/Sub/ch_ctrl gives the folder Chara/Sub, and the bare clip name idle is
    // put behind it. A clip name that has a slash, such as Other/run, is taken as it stands.
    EXPECT_EQ(U(setting->GetClipPathByState(S("Idle"))), "Chara/Sub/idle");
    EXPECT_EQ(U(setting->GetClipPathByState(S("Run"))), "Other/run");
    EXPECT_EQ(U(setting->GetClipPathByState(S("Dead"))), "");
    // Idle and Idle2 share one clip, so three states give two paths, in the order of their first
    // use.
    auto* clips = setting->get_ClipPaths();
    ASSERT_EQ(clips->Count(), 2);
    EXPECT_EQ(U(clips->get_Item(0)), "Chara/Sub/idle");
    EXPECT_EQ(U(clips->get_Item(1)), "Other/run");

    // A controller path without a slash has no folder to offer. The setting itself is still built;
    // the failure comes when the path of a bare clip name is asked for.
    auto* flat = managed::New<MotionSetting>(S(Setting({"Idle,idle,0\n"}, "ctrl").c_str()));
    EXPECT_NE(Thrown([&] { flat->GetClipPathByState(S("Idle")); }), "");
}

TEST_F(MotionSettingTest, HostileTextsAreRefusedWhole) {
    // A valid block. Cases that add it to a wrong count or repeat it fail because of that one
    // change and not because of the block.
    const std::string ok = "Idle,idle,1\nOnSound,0.1,,,,,,,,bank\n";
    // The counts of 2147483647, the largest 32-bit signed integer, stand against a single block or
    // event line. The short event line has nine fields, one fewer than the shortest layout.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no count", "a\nb\n"},
        {"count not a number", "a\nb\nthree\n"},
        {"negative count", "a\nb\n-1\n"},
        {"count beyond the lines", "a\nb\n2147483647\n" + ok},
        {"second state missing", "a\nb\n2\n" + ok},
        {"short header", Setting({"Idle,idle\n"})},
        {"event count beyond the lines", Setting({"Idle,idle,2147483647\nOnSound,0.1,,,,,,,,bank\n"})},
        {"negative event count", Setting({"Idle,idle,-3\n"})},
        {"short event line", Setting({"Idle,idle,1\nOnSound,0.1,,,,,,,\n"})},
        {"time not a number", Setting({"Idle,idle,1\nOnSound,soon,,,,,,,,bank\n"})},
        {"coordinate not a number", Setting({"Idle,idle,1\nOnEffect,0.1,fx,0,up,0,0,0,0,bank\n"})},
        {"face not a number", Setting({"Idle,idle,1\nOnSound,0.1,,,,,,,,0,1,0,b,smile\n"})},
        {"lifetime not a number", Setting({"Idle,idle,1\nOnSound,0.1,,,,,,,,0,1,0,b,1,,0,0,long\n"})},
        {"repeated state", Setting({ok, ok})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer is assigned only after the constructor has returned, so it stays null when
        // the constructor throws. No half-read setting reaches the caller.
        MotionSetting* made = nullptr;
        EXPECT_NE(Thrown([&] { made = managed::New<MotionSetting>(S(c.text.c_str())); }), "");
        EXPECT_EQ(made, nullptr);
    }
    // A null text fails with the runtime's own null reference error, which is matched in full; the
    // malformed texts above only have to fail with some exception.
    EXPECT_EQ(Thrown([&] { managed::New<MotionSetting>(static_cast<System::String*>(nullptr)); }),
              "System.NullReferenceException: Object reference not set to an instance of an object");
    // A last line without a line break still counts.
    auto* setting = managed::New<MotionSetting>(S(Setting({"Idle,idle,1\nOnSound,0.1,,,,,,,,bank"}).c_str()));
    EXPECT_EQ(setting->GetMotionEventByState(S("Idle"))->Count(), 1);
}

TEST_F(MotionSettingTest, EncodedEventsDecodeBackRoundedToOneDecimal) {
    // The full layout of 18 fields. The coordinates are chosen to show the rounding: 0.123 becomes
    // 0.1, 0.26 becomes 0.3 and 90.04 becomes 90.0.
    MotionEvent* e = Line("OnEffect,0.5,Default/Prefabs/FX/fx_01,0.123,0.26,0,-45,90.04,0,1,1,1,VOX_01,2,hit,1,1,1.25");
    const std::string encoded = U(AnimationEventUtility::EncodeEffectStringParameter(e));
    // Only the coordinates are cut to one decimal; the lifetime keeps its 1.25. The text opens and
    // closes with the marker. The face number is not in it, because it travels as the event's
    // integer parameter.
    EXPECT_EQ(
        encoded,
        "_EFF_FX/fx_01_EFF_(0.1, 0.3, 0.0)_EFF_(-45.0, 90.0, 0.0)_EFF_True_EFF_True_EFF_True_EFF_hit_EFF_True_EFF_"
        "VOX_01_EFF_True_EFF_1.25_EFF_");
    auto* info = AnimationEventUtility::DecodeEffectParameter(S(encoded.c_str()));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(U(info->get_PrefabPath()), "FX/fx_01");
    EXPECT_FLOAT_EQ(info->get_Position().x, 0.1f);
    EXPECT_FLOAT_EQ(info->get_Position().y, 0.3f);
    EXPECT_FLOAT_EQ(info->get_Rotation().x, -45.0f);
    EXPECT_TRUE(info->get_IsMovable());
    EXPECT_TRUE(info->get_IsProjectile());
    EXPECT_TRUE(info->get_IsLaser());
    EXPECT_EQ(U(info->get_ProjectileHitEffectPrefabPath()), "hit");
    EXPECT_TRUE(info->get_IgnoreForward());
    EXPECT_EQ(U(info->get_SoundBankName()), "VOX_01");
    EXPECT_TRUE(info->get_IsBuffEffect());

    // The sound decoder gets nothing but the text, so the face flag has to come from it: set for
    // this event's VOX_01, clear for the plain se two checks below.
    auto* sound = AnimationEventUtility::DecodeSoundParameter(AnimationEventUtility::EncodeSoundStringParameter(e));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(U(sound->get_BunkName()), "VOX_01");
    EXPECT_TRUE(sound->get_IsChangeFace());
    EXPECT_FALSE(AnimationEventUtility::DecodeSoundParameter(S("_SND_se_SND_"))->get_IsChangeFace());
    EXPECT_EQ(AnimationEventUtility::EncodeChangeFaceNumberParamater(e), 2);
    // The encoders take a null event and answer with neutral values, 0 or an empty text.
    EXPECT_EQ(AnimationEventUtility::EncodeChangeFaceNumberParamater(nullptr), 0);
    EXPECT_EQ(U(AnimationEventUtility::EncodeEffectStringParameter(nullptr)), "");
    EXPECT_EQ(U(AnimationEventUtility::EncodeSoundStringParameter(nullptr)), "");

    // The engine event carries the parameters the installers set.
    auto* animationEvent = managed::New<MorvaEngine::AnimationEvent>();
    animationEvent->set_stringParameter(S(encoded.c_str()));
    animationEvent->set_intParameter(3);
    EXPECT_EQ(U(AnimationEventUtility::DecodeEffectEvent(animationEvent)->get_SoundBankName()), "VOX_01");
    EXPECT_EQ(AnimationEventUtility::DecodeChangeFaceEvent(animationEvent), FaceType::Angry);
    // The event holds an effect text, which the sound decoder does not recognise. It answers null,
    // the same answer as for a null event, and does not throw.
    EXPECT_EQ(AnimationEventUtility::DecodeSoundEvent(animationEvent), nullptr);
    EXPECT_EQ(AnimationEventUtility::DecodeSoundEvent(nullptr), nullptr);
    EXPECT_EQ(AnimationEventUtility::DecodeEffectEvent(nullptr), nullptr);
}

TEST_F(MotionSettingTest, MalformedParametersDecodeToNothingOrFail) {
    // A sound text holds exactly one name between its markers. Two names, or no marker at all,
    // give null.
    EXPECT_EQ(AnimationEventUtility::DecodeSoundParameter(S("_SND_a_SND_b_SND_")), nullptr);
    EXPECT_EQ(AnimationEventUtility::DecodeSoundParameter(S("plain")), nullptr);
    EXPECT_EQ(AnimationEventUtility::DecodeEffectParameter(S("_EFF_x")), nullptr);
    // Split at the marker this gives ten parts, counting the empty one in front of the first
    // marker. It ends with the bank, so the buff flag is absent. Flags are read whatever their
    // case, and the blanks inside a vector are optional.
    const std::string tenParts = "_EFF_p_EFF_(1, 2, 3)_EFF_(0,0,0)_EFF_false_EFF_TRUE_EFF_False_EFF__EFF_true_EFF_se";
    auto* old = AnimationEventUtility::DecodeEffectParameter(S(tenParts.c_str()));  // no buff flag: false
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->get_IsProjectile());
    EXPECT_FALSE(old->get_IsBuffEffect());
    EXPECT_EQ(old->get_Position().z, 3.0f);
    // These throw where the texts above gave null: too few parts, a vector of two numbers, a
    // coordinate that is no number, and a flag that is neither true nor false.
    for (const char* bad :
         {"_EFF_a_EFF_b_EFF_", "_EFF_p_EFF_(1, 2)_EFF_(0,0,0)_EFF_false_EFF_true_EFF_false_EFF__EFF_true_EFF_se",
          "_EFF_p_EFF_(1, x, 2)_EFF_(0,0,0)_EFF_false_EFF_true_EFF_false_EFF__EFF_true_EFF_se",
          "_EFF_p_EFF_(1, 1, 2)_EFF_(0,0,0)_EFF_yes_EFF_true_EFF_false_EFF__EFF_true_EFF_se"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(Thrown([&] { AnimationEventUtility::DecodeEffectParameter(S(bad)); }), "");
    }
}

// The sample's motion settings, one per model the sample's characters, enemies and bosses name.
TEST_F(MotionSettingTest, TheSampleSettingsReadWhole) {
    const std::filesystem::path folder = std::filesystem::path(MORVA_GAME_DESCRIPTIONS_DIR) / "texts" / "_Settings";
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        // Opened in binary so that the line breaks reach the parser just as the file has them.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        MotionSetting* setting = nullptr;
        EXPECT_EQ(Thrown([&] { setting = managed::New<MotionSetting>(S(text.c_str())); }), "");
        // A text that failed has already been reported. Skipping it avoids a null dereference
        // below, and it also leaves the count short for the last check.
        if (setting == nullptr) continue;
        ++read;
        // The model's prefab, also for a character's text under its master 3-D id; a text under another
        // name (a team's character id, a drawn character in another's look) names a model that has its own text.
        std::string stem = entry.path().stem().string();
        if (!stem.ends_with("_mdl")) stem += "_mdl";
        const std::string model = U(setting->get_CharacterAssetBundlePath());
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is then
        // taken as the stem.
        const std::string modelStem = model.substr(model.rfind('/') + 1);
        const std::string modelId = modelStem.ends_with("_mdl") ? modelStem.substr(0, modelStem.size() - 4) : modelStem;
        // Three ways to pass: the model is the one the file is named after, or another text exists
        // under the model's name, with or without its _mdl ending.
        EXPECT_TRUE(model.ends_with(stem) || std::filesystem::exists(folder / (modelStem + ".txt")) ||
                    std::filesystem::exists(folder / (modelId + ".txt")))
            << model;
        EXPECT_GT(setting->get_ClipPaths()->Count(), 0);
        for (System::String* state : *setting->get_StateNames()) {
            for (MotionEvent* e : *setting->GetMotionEventByState(state)) {
                // Only effect events carry the effect text, so just those are sent through the
                // encoder and back.
                if (U(e->Function) != "OnEffect") continue;
                EXPECT_NE(
                    AnimationEventUtility::DecodeEffectParameter(AnimationEventUtility::EncodeEffectStringParameter(e)),
                    nullptr);
            }
        }
    }
    // The exact count keeps an empty or half-read folder from passing. It has to change whenever a
    // setting text is added to the sample or taken out.
    EXPECT_EQ(read, 33);
}

TEST_F(MotionSettingTest, FacesStatesAndForwarding) {
    struct Face {
        int type;
        float u, v;
    };
    // The offsets step by half a texture, which lays four faces out in two columns and two rows:
    // face 2 is the right column, face 3 the second row. Face 0 gets the same offset as face 1.
    for (const Face& f : {Face{1, 0, 0}, Face{2, 0.5f, 0}, Face{3, 0, 0.5f}, Face{4, 0.5f, 0.5f}, Face{0, 0, 0}}) {
        const auto offset = AnimationEventUtility::GetChangeFaceTexcoord(FaceType(f.type));
        EXPECT_EQ(offset.x, f.u) << f.type;
        EXPECT_EQ(offset.y, f.v) << f.type;
    }

    using Vantor::Games::Common::Character::AnimationState;
    // The hashes are made from the full path with the layer name in front, but the lookup gives
    // back the short name. A hash of the bare name Dash is therefore unknown and gives null.
    EXPECT_EQ(AnimationState::get_DashHash(), MorvaEngine::Animator::StringToHash(S("Base Layer.Dash")));
    EXPECT_EQ(U(AnimationState::HashToName(AnimationState::get_DashHash())), "Dash");
    EXPECT_EQ(U(AnimationState::HashToName(AnimationState::get_Idle2Hash())), "Idle2");
    EXPECT_EQ(U(AnimationState::HashToName(AnimationState::get_RunBoolFlagHash())), "IsRunning");
    EXPECT_EQ(AnimationState::HashToName(MorvaEngine::Animator::StringToHash(S("Dash"))), nullptr);

    using Vantor::Games::Common::Character::MotionEventDelegate;
    auto* model = managed::New<MorvaEngine::GameObject>(S("ExModel"));
    auto* relay = model->AddComponent<MotionEventDelegate>();
    std::vector<std::string> heard;
    // The callbacks copy this pointer, so the vector has to outlive the messages sent below; both
    // are local to the test.
    auto* heardPtr = &heard;
    relay->OnReceiveSound = managed::NewDelegate<MotionEventDelegate::EventHandler>(
        [heardPtr](MorvaEngine::AnimationEvent* e) { heardPtr->push_back("sound " + U(e->get_stringParameter())); });
    relay->OnReceiveChangedFace = managed::NewDelegate<MotionEventDelegate::EventHandler>(
        [heardPtr](MorvaEngine::AnimationEvent*) { heardPtr->push_back("face"); });
    auto* animationEvent = managed::New<MorvaEngine::AnimationEvent>();
    animationEvent->set_stringParameter(S("_SND_se_SND_"));
    model->SendMessage(S("OnSound"), animationEvent);
    model->SendMessage(S("OnChangedFace"), animationEvent);  // not forwarded
    model->SendMessage(S("OnExFinished"), animationEvent);   // no callback set
    // One entry remains. The face callback is set and still not called, and OnExFinished, which
    // has no callback, passes without an error.
    EXPECT_EQ(heard, (std::vector<std::string>{"sound _SND_se_SND_"}));
}

}  // namespace
}  // namespace battlemotiontest
