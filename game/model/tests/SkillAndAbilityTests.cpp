// Skills read from answers with their texts, the ability holders, combined abilities and attack
// behaviours.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/api/JsonReader.h"
#include "game/common/I18n.h"
#include "game/model/Abilities.h"
#include "game/model/AttackBehaviorModel.h"
#include "game/model/CharacterSkillModel.h"
#include "game/model/CombineAbilityModel.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "testsupport/GameWorld.h"
#include "testsupport/ManagedText.h"

namespace {
using managedtest::S;
using managedtest::U;
using namespace Vantor::Model;
using Vantor::Common::Api::JsonReader;

// The local dictionary of these tests: a name and a description with the value for each type.
class SkillTest : public gametest::GameWorldTest {
  protected:
    // The base class sets up first, since the text resources are added to the world it prepares.
    // Each of the five types gets a name line and a detail line, with tab-separated columns: the
    // key, the text for language 0, then the English text that the tests see unless they switch
    // language. The type crt is left out, so a test can use it as a type without texts.
    void SetUp() override {
        gametest::GameWorldTest::SetUp();
        std::string lines;
        for (const char* type : {"hp", "atk", "def", "5", "sp"}) {
            lines += std::string("soullink_") + type + "\t" + type + "連結\t" + type + " link\n";
            // The {value} part is filled in by the skill when its description is read: hp with 12
            // gives "hp +12".
            lines +=
                std::string("soullink_") + type + "_unlocked_detail\t" + type + "+{value}\t" + type + " +{value}\n";
        }
        AddTextResources({{"Default/I18n/skills", lines}});
    }
};

// Reading is lenient, so odd values are converted instead of refused: 2.5 is cut to 2, the string
// "-4" becomes -4, true becomes 1, and null or "x" becomes 0. A numeric type 5 turns into the key
// part "5". The plus sign belongs to the text, which is why -4 reads "+-4".
TEST_F(SkillTest, SkillsReadFromAnswersWithTheirNamesAndDescriptions) {
    struct Case {
        const char* json;
        const char* type;
        int32_t value;
        const char* name;
        const char* description;
    } cases[] = {
        {R"({"type":"hp","value":12})", "hp", 12, "hp link", "hp +12"},
        {R"({"value":3})", "", 3, "", ""},  // no type: no texts
        {R"({"type":null,"value":null})", "", 0, "", ""},
        {R"({"type":"atk","value":2.5})", "atk", 2, "atk link", "atk +2"},
        {R"({"type":"def","value":"-4"})", "def", -4, "def link", "def +-4"},
        {R"({"type":5,"value":true})", "5", 1, "5 link", "5 +1"},
        {R"({"type":"sp","value":"x"})", "sp", 0, "sp link", "sp +0"},
    };
    for (const Case& c : cases) {
        CharacterSkillModel* skill = CharacterSkillModel::CreateFromJson(managed::New<JsonReader>(S(c.json)));
        ASSERT_NE(skill, nullptr) << c.json;
        EXPECT_EQ(U(skill->get_Type()), c.type) << c.json;
        EXPECT_EQ(skill->get_Value(), c.value) << c.json;
        EXPECT_EQ(U(skill->get_LinkSkillName()), c.name) << c.json;
        EXPECT_EQ(U(skill->get_LinkSkillDescription()), c.description) << c.json;
    }
    // A null reader gives a null skill, not an exception.
    EXPECT_EQ(CharacterSkillModel::CreateFromJson(nullptr), nullptr);
}

// Unlike the JSON path, which still builds a skill when the type is missing, this factory returns
// null for an empty or null type. The value is no reason to refuse: 0 is kept as it is.
TEST_F(SkillTest, SkillsFromTypeAndValueNeedAType) {
    EXPECT_EQ(CharacterSkillModel::CreateFromTypeAndValue(S(""), 3), nullptr);
    EXPECT_EQ(CharacterSkillModel::CreateFromTypeAndValue(nullptr, 3), nullptr);
    CharacterSkillModel* skill = CharacterSkillModel::CreateFromTypeAndValue(S("crt"), 0);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(U(skill->get_Type()), "crt");
    EXPECT_EQ(skill->get_Value(), 0);
}

TEST_F(SkillTest, TextsFollowTheLanguageAndAreEmptyForAKeyNoDictionaryHolds) {
    CharacterSkillModel* skill = CharacterSkillModel::CreateFromTypeAndValue(S("hp"), 12);
    // The skill was made before the language changes, yet it shows the new language's texts, so
    // they must be looked up when the getter is called and not fixed at creation.
    Vantor::I18n::set_CurrentLanguage(0);
    EXPECT_EQ(U(skill->get_LinkSkillName()), "hp連結");
    EXPECT_EQ(U(skill->get_LinkSkillDescription()), "hp+12");
    CharacterSkillModel* unknown = CharacterSkillModel::CreateFromTypeAndValue(S("crt"), 3);
    EXPECT_EQ(U(unknown->get_LinkSkillName()), "");
    EXPECT_EQ(U(unknown->get_LinkSkillDescription()), "");
}

// A source whose twelve values are base + 1 .. base + 12 in the interface's order.
AbilityModel* Numbered(int32_t base) {
    auto* a = managed::New<AbilityModel>();
    int32_t v = base;
// The list macro calls this once for each value name. The increment comes before the set, so the
// first value is base + 1, not base.
#define VANTOR_TEST_SET(Name) a->set_##Name(++v);
    VANTOR_ABILITY_VALUES(VANTOR_TEST_SET)
#undef VANTOR_TEST_SET
    return a;
}
// Takes the interface, so a single source and a combination are printed in the same way and can be
// compared as one string. Every value is followed by a comma, the last one too.
std::string Totals(IAbility* a) {
    std::string out;
#define VANTOR_TEST_GET(Name) out += std::to_string(a->get_##Name()) + ",";
    VANTOR_ABILITY_VALUES(VANTOR_TEST_GET)
#undef VANTOR_TEST_GET
    return out;
}
// The other values keep the zero that a new model starts with.
AbilityModel* WithHp(int32_t hp) {
    auto* a = managed::New<AbilityModel>();
    a->set_Hp(hp);
    return a;
}

using AbilityTest = SkillTest;

TEST_F(AbilityTest, TotalsFollowAddsAndRemovesOfEveryValue) {
    auto* none = managed::New<CombineAbilityModel>();
    EXPECT_EQ(Totals(none), "0,0,0,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(Totals(managed::New<AbilityModel>()), "0,0,0,0,0,0,0,0,0,0,0,0,");

    // The sources hold 1 to 12 and 101 to 112, and no two values within a source are equal, so a
    // total that adds the wrong field shows up. The first total is 1 + 101 = 102, the last 12 +
    // 112 = 124.
    AbilityModel* first = Numbered(0);
    AbilityModel* second = Numbered(100);
    none->Add(first);
    none->Add(second);
    EXPECT_EQ(Totals(none), "102,104,106,108,110,112,114,116,118,120,122,124,");
    none->Remove(first);
    EXPECT_EQ(Totals(none), "101,102,103,104,105,106,107,108,109,110,111,112,");
    EXPECT_EQ(none->get_Abilities()->Count(), 1);

    auto* hp = managed::New<CombineAbilityModel>();
    AbilityModel* hundred = WithHp(100);
    hp->Add(hundred);
    hp->Add(WithHp(50));
    EXPECT_EQ(hp->get_Hp(), 150);
    hp->Remove(hundred);
    EXPECT_EQ(hp->get_Hp(), 50);

    // Totals are 32-bit and wrap around: INT32_MAX + 1 gives INT32_MIN, with no exception and no
    // clamping.
    auto* wrapping = managed::New<CombineAbilityModel>();
    wrapping->Add(WithHp(INT32_MAX));
    wrapping->Add(WithHp(1));
    EXPECT_EQ(wrapping->get_Hp(), INT32_MIN);

    // Adding null raises the managed null reference exception; the check compares the exact class.
    System::Exception* error = managed::CatchManaged([&] { wrapping->Add(nullptr); });
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(managed::GetObjectClass(error), managed::ClassOf<System::NullReferenceException>());
}

// The constructor sums the list it is given, 10 + 20 = 30, and keeps that same list object.
// RemoveAll therefore also shortens the caller's list, which is down to one entry after the source
// with 10 goes.
TEST_F(AbilityTest, RemoveAllRecombinesAndAListIsHeldNotCopied) {
    auto* list = managed::New<CombineAbilityModel::AbilityList>();
    list->Add(WithHp(10));
    list->Add(WithHp(20));
    auto* combined = managed::New<CombineAbilityModel>(list);
    EXPECT_EQ(combined->get_Hp(), 30);
    EXPECT_EQ(combined->get_Abilities(), list);

    combined->RemoveAll([](IAbility*) { return false; });
    EXPECT_EQ(combined->get_Hp(), 30);
    combined->RemoveAll([](IAbility* a) { return a->get_Hp() == 10; });
    EXPECT_EQ(combined->get_Hp(), 20);
    EXPECT_EQ(list->Count(), 1);
    combined->RemoveAll([](IAbility*) { return true; });
    EXPECT_EQ(Totals(combined), "0,0,0,0,0,0,0,0,0,0,0,0,");

    // Assigning a list keeps the totals until the next change.
    auto* other = managed::New<CombineAbilityModel::AbilityList>();
    other->Add(WithHp(5));
    combined->set_Abilities(other);
    EXPECT_EQ(combined->get_Hp(), 0);
    // Nothing matches, but RemoveAll sums the sources again anyway, which brings the stale 0 up to
    // 5.
    combined->RemoveAll([](IAbility*) { return false; });
    EXPECT_EQ(combined->get_Hp(), 5);
}

// A combination is itself a source and can sit inside another. The outer one stores totals and
// does not follow later changes of the inner one: 1 + 7 + 3 stays 11 after the inner total grows
// to 107, until a fresh sum gives 1 + 107 + 3 = 111.
TEST_F(AbilityTest, FindGetAndGetListByKindAndNestedCombinations) {
    auto* outer = managed::New<CombineAbilityModel>();
    EXPECT_EQ(outer->Get<CombineAbilityModel>(), nullptr);
    EXPECT_EQ(outer->GetList<AbilityModel>()->Count(), 0);

    auto* inner = managed::New<CombineAbilityModel>();
    AbilityModel* innerHp = WithHp(7);
    inner->Add(innerHp);
    AbilityModel* plain = WithHp(1);
    outer->Add(plain);
    outer->Add(inner);  // its totals as they are now
    outer->Add(WithHp(3));
    EXPECT_EQ(outer->get_Hp(), 11);
    inner->Add(WithHp(100));
    EXPECT_EQ(outer->get_Hp(), 11);
    outer->RemoveAll([](IAbility*) { return false; });  // sums the sources again
    EXPECT_EQ(outer->get_Hp(), 111);

    EXPECT_EQ(outer->Get<AbilityModel>(), plain);
    EXPECT_EQ(outer->Get<CombineAbilityModel>(), inner);
    // Only direct sources are searched. The model with 7 inside the nested combination is not
    // listed, so two remain, in the order they were added.
    auto* models = outer->GetList<AbilityModel>();
    ASSERT_EQ(models->Count(), 2);
    EXPECT_EQ((*models)[0], plain);
    EXPECT_EQ((*models)[1]->get_Hp(), 3);
    // The first match in order wins: plain has 1 and fails, inner has 107 and is returned before
    // the source with 3 is reached.
    EXPECT_EQ(outer->Find([](IAbility* a) { return a->get_Hp() > 2; }), inner);
    EXPECT_EQ(outer->Find([](IAbility* a) { return a->get_Hp() > 1000; }), nullptr);
}

// This test has no fixture, so it must prepare the game world itself before it creates managed
// objects.
TEST(AttackBehaviorTest, EachConstructorSetsItsValuesAndLeavesTheRest) {
    gametest::EnsureGameWorld();
    // Puts all ten values in one string, so a constructor that touches a value it should leave
    // alone fails the comparison. Floats print with six decimals, booleans as 0 or 1, and the heal
    // type as its number: 0 when not given, 1 for MySelf, 2 for AllCharacters.
    auto describe = [](AttackBehaviorModel* m) {
        return std::to_string(m->get_Magnification()) + " " + std::to_string(m->get_DoDown()) + " " +
               std::to_string(m->get_CanChase()) + " " + std::to_string(m->get_Weight()) + " " +
               std::to_string(static_cast<int32_t>(m->get_HealType())) + " " + std::to_string(m->get_HealValue()) +
               " " + std::to_string(m->get_BuffAtkVal()) + " " + std::to_string(m->get_BuffDefVal()) + " " +
               std::to_string(m->get_BuffCrtVal()) + " " + std::to_string(m->get_BuffTimeVal());
    };
    EXPECT_EQ(describe(managed::New<AttackBehaviorModel>(1.5f, 2, true, 0.25f)),
              "1.500000 2 1 0.250000 0 0.000000 0 0 0 0");
    EXPECT_EQ(describe(managed::New<AttackBehaviorModel>(1.5f, 2, false, 0.25f, HealType::AllCharacters, 0.3f)),
              "1.500000 2 0 0.250000 2 0.300000 0 0 0 0");
    EXPECT_EQ(describe(managed::New<AttackBehaviorModel>(1.5f, 2, true, 0.25f, HealType::MySelf, 0.3f, 10, 20, 30, 5)),
              "1.500000 2 1 0.250000 1 0.300000 10 20 30 5");
}

}  // namespace
