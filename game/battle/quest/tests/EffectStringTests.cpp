// The quest characters' event texts: effect strings by field count (under 3 nothing, 3 to 8 an index error,
// 9 to 12 fields with the buff and lifetime defaults), unreadable vectors, flags and figures refused before
// anything is taken; the attack's unique hit effect and sound (first one wins, by range type); sound strings of
// exactly three fields.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/quest/Attack.h"
#include "game/battle/quest/characters/EffectStrings.h"
#include "game/masterdata/records/AttackCollision.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/String.h"
#include "testsupport/GameWorld.h"

namespace battleeffectstringtest {
namespace {
using gametest::S;
using gametest::U;
using masterdatatest::Thrown;
using namespace Vantor::Games::QuestBattle::Characters::EffectStrings;
using Vantor::Games::QuestBattle::Battle::Attack;
using Vantor::Model::Orvels::AttackRangeType;

// Event texts are split at a fixed marker and each field is known by its position alone, so an
// empty field still counts. The helper joins fields with the effect marker, and the tests pass the
// result to the reader that fills a whole record or to the one that takes just an attack's hit
// effect and sound. The first is strict and refuses a bad text before it changes the record; the
// second looks only at the fields it needs. Sound texts have a marker and a field count of their
// own.
std::string Fields(std::initializer_list<const char*> fields) {
    std::string text;
    // A flag is used instead of asking whether the text is empty, because an empty first field
    // must still be followed by a marker: "" and "FX" give "_EFF_FX".
    bool first = true;
    for (const char* f : fields) {
        if (!first) text += "_EFF_";
        text += f;
        first = false;
    }
    return text;
}

// The shortest text that reads in full. It mixes a vector with and without brackets and flags in
// different letter case, since both forms are accepted. Field 7 is the hit effect and field 8 the
// camera flag.
const std::string kNine = Fields({"", "FX/slash", "(0, 1.5, 0)", "0,0,90", "True", "false", "FALSE", "FX/hit", "true"});

TEST(EffectStringTest, FieldsByCountWithTheirDefaults) {
    gametest::EnsureGameWorld();
    EffectStringFields f;
    ASSERT_TRUE(ReadEffectString(S(kNine.c_str()), f));
    EXPECT_EQ(U(f.prefabPath), "FX/slash");
    EXPECT_EQ(f.offset.y, 1.5f);
    EXPECT_EQ(f.rotation.z, 90.0f);
    EXPECT_TRUE(f.attach);
    EXPECT_FALSE(f.bullet);
    EXPECT_FALSE(f.bulletOption);
    EXPECT_TRUE(f.atCamera);
    EXPECT_FALSE(f.buff);
    // Nine fields carry neither a buff flag nor a lifetime, so the defaults apply: no buff and 2
    // seconds.
    EXPECT_EQ(f.lifeTime, 2.0f);

    // Eleven fields: number 9 is the sound and number 10 the buff flag. The lifetime would be
    // number 11, so it stays at 2.
    ASSERT_TRUE(ReadEffectString(S((kNine + "_EFF_se_EFF_true").c_str()), f));
    EXPECT_TRUE(f.buff);
    EXPECT_EQ(f.lifeTime, 2.0f);
    ASSERT_TRUE(ReadEffectString(S((kNine + "_EFF_se_EFF_false_EFF_0.5").c_str()), f));
    // The same record is filled again, so the true left by the previous text must be overwritten.
    EXPECT_FALSE(f.buff);
    EXPECT_EQ(f.lifeTime, 0.5f);

    // A fresh record, so a null path afterwards proves that the refused texts wrote nothing into
    // it.
    EffectStringFields untouched;
    EXPECT_FALSE(ReadEffectString(S("only_EFF_two"), untouched));
    EXPECT_FALSE(ReadEffectString(S("no separator"), untouched));
    EXPECT_EQ(untouched.prefabPath, nullptr);
}

TEST(EffectStringTest, MalformedStringsAreRefusedBeforeAnythingIsTaken) {
    gametest::EnsureGameWorld();
    const std::string index = "System.IndexOutOfRangeException: Index was outside the bounds of the array.";
    struct Case {
        const char* name;
        std::string text;
        // Only the class is compared, because the wording after the colon may differ between the
        // cases.
        const char* error;  // the exception's class
    };
    // Too few fields or vector parts give an index error, while a part that is present but
    // unreadable gives a format error. An empty flag is not taken as false, and NaN is refused
    // although it can be parsed as a number.
    const Case cases[] = {
        {"three fields", "a_EFF_b_EFF_c", "System.IndexOutOfRangeException"},
        {"eight fields", Fields({"", "FX", "0,0,0", "0,0,0", "true", "true", "true", "hit"}),
         "System.IndexOutOfRangeException"},
        {"short vector", Fields({"", "FX", "1,2", "0,0,0", "true", "true", "true", "hit", "true"}),
         "System.IndexOutOfRangeException"},
        {"bad number", Fields({"", "FX", "1,x,2", "0,0,0", "true", "true", "true", "hit", "true"}),
         "System.FormatException"},
        {"bad flag", Fields({"", "FX", "0,0,0", "0,0,0", "yes", "true", "true", "hit", "true"}),
         "System.FormatException"},
        {"bad camera flag", Fields({"", "FX", "0,0,0", "0,0,0", "true", "true", "true", "hit", ""}),
         "System.FormatException"},
        {"endless lifetime", kNine + "_EFF_se_EFF_true_EFF_NaN", "System.FormatException"},
        {"bad buff", kNine + "_EFF_se_EFF_maybe", "System.FormatException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectStringFields kept;
        // Differs from the default of 2, so even writing the defaults before the failure would be
        // noticed.
        kept.lifeTime = 7;
        const std::string thrown = Thrown([&] { ReadEffectString(S(c.text.c_str()), kept); });
        EXPECT_EQ(thrown.substr(0, thrown.find(':')), c.error);
        EXPECT_EQ(kept.lifeTime, 7.0f);
        EXPECT_EQ(kept.prefabPath, nullptr);
    }
    // The brackets are removed first; two parts then remain where three are needed.
    EXPECT_EQ(Thrown([] { StringToVector3(S("(1,2)")); }), index);
    EXPECT_EQ(StringToVector3(S("(1,2,3,4)")).z, 3.0f);  // only three parts are read
}

TEST(EffectStringTest, UniqueHitEffectAndSoundFirstEventWins) {
    gametest::EnsureGameWorld();
    // The tenth field, number 9, is the sound.
    const std::string ten = kNine + "_EFF_se_hit";
    Attack melee{};
    melee.RangeType = AttackRangeType::Fighting;
    FillUniqueHitFromEffectString(melee, S(ten.c_str()));
    EXPECT_EQ(U(melee.UniqueHitFxPath), "FX/slash");
    EXPECT_EQ(U(melee.UniqueHitSound), "se_hit");
    // The attack already has both values, and only empty ones are filled. The empty vectors and
    // flags in this text cause no error, because this reader does not look at them.
    FillUniqueHitFromEffectString(melee, S(Fields({"", "FX/other", "", "", "", "", "", "", "", "se_other"}).c_str()));
    EXPECT_EQ(U(melee.UniqueHitFxPath), "FX/slash");
    EXPECT_EQ(U(melee.UniqueHitSound), "se_hit");

    Attack shot{};
    shot.RangeType = AttackRangeType::Projectile;
    // A projectile takes field 7, and seven fields end at number 6. Nothing is taken and nothing
    // is thrown, so the next text can still fill the effect.
    FillUniqueHitFromEffectString(shot, S(Fields({"", "FX/bolt", "", "", "", "", ""}).c_str()));  // 7 fields
    EXPECT_TRUE(System::String::IsNullOrEmpty(shot.UniqueHitFxPath));
    FillUniqueHitFromEffectString(shot, S(kNine.c_str()));
    EXPECT_EQ(U(shot.UniqueHitFxPath), "FX/hit");
    EXPECT_TRUE(System::String::IsNullOrEmpty(shot.UniqueHitSound));  // 9 fields: no sound field

    Attack plain{};
    plain.RangeType = AttackRangeType::Fighting;
    FillUniqueHitFromEffectString(plain, S("no separator"));
    FillUniqueHitFromEffectString(plain, S("x_EFF_"));  // two fields: the empty path is taken as it stands
    EXPECT_TRUE(System::String::IsNullOrEmpty(plain.UniqueHitFxPath));
}

TEST(EffectStringTest, SoundStringsOfExactlyThreeFields) {
    gametest::EnsureGameWorld();
    // The text splits into an empty field, VOX_01 and an empty field, and the middle one is the
    // sound. The single underscore in the name does not split it.
    EXPECT_EQ(U(ReadSoundString(S("_SND_VOX_01_SND_"))), "VOX_01");
    EXPECT_EQ(U(ReadSoundString(S("a_SND_se_SND_b"))), "se");
    // Splitting gives one, two or four fields here, never three, and the answer is null. The
    // caller has to check for that before playing a sound.
    for (const char* text : {"se", "_SND_se", "_SND_a_SND_b_SND_", ""}) EXPECT_EQ(ReadSoundString(S(text)), nullptr);
}

}  // namespace
}  // namespace battleeffectstringtest
