// The parameter bag: case-folded keys, typed copies of plain values, references to objects read through
// assignability, the copy without a screen and the text form.
#include <gtest/gtest.h>

#include <string>

#include "framework/bindings/BindableList.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/tests/CommonTestWorld.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NonGenericCollections.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GameWorld.h"

namespace commontest {
namespace {
using Vantor::Common::Scenes;
using Vantor::Common::UI::PopupInfo;
using Vantor::Common::UI::PopupTransitionType;
using Vantor::Model::SceneParameter;

using gametest::S;

// CatchManaged hands over the exception it caught, or null when the read went through. The null
// test comes first, so a read that wrongly succeeds counts as a failed check.
bool ThrowsInvalidCast(System::Exception* e) { return e && managed::Is<System::InvalidCastException*>(e); }

class SceneParameterTest : public CommonTest {};

TEST_F(SceneParameterTest, KeysDifferingInCaseAddressOneEntry) {
    auto* bag = SceneParameter::Of(Scenes::QuestBattle);
    bag->Set<int32_t>("Stage_ID", 1);
    // The second write goes to the entry made by the first: 1 is replaced by 2, the count stays 1,
    // and a third spelling reads the 2.
    bag->Set<int32_t>("stage_id", 2);
    EXPECT_EQ(bag->get_Count(), 1);
    EXPECT_EQ(bag->Get<int32_t>("STAGE_ID"), 2);
    EXPECT_TRUE(bag->Contains(S("Stage_Id")));
    bag->Remove(S("STAGE_id"));
    EXPECT_FALSE(bag->Contains(S("stage_id")));
    bag->Remove(S("absent"));  // nothing to remove: no effect
    EXPECT_EQ(bag->get_Count(), 0);
}

TEST_F(SceneParameterTest, AbsentAndNullValuesGiveTheDefault) {
    auto* bag = SceneParameter::Of(Scenes::Shop);
    EXPECT_EQ(bag->Get<int32_t>("quest_id", 7), 7);
    EXPECT_FALSE(bag->Contains(S("quest_id")));  // the default is not stored
    EXPECT_EQ(bag->Get<System::String*>("profile"), nullptr);

    // A stored null is still an entry, so Contains answers true although Get falls back to the
    // default exactly as for an absent key. Only Contains tells the two apart.
    bag->Set<System::String*>("profile", nullptr);
    EXPECT_TRUE(bag->Contains(S("profile")));
    EXPECT_EQ(bag->Get<int32_t>("profile", 9), 9);  // null answers the default whatever the type
    System::String* fallback = S("fallback");
    EXPECT_EQ(bag->Get<System::String*>("profile", fallback), fallback);
}

TEST_F(SceneParameterTest, PlainValuesReadOnlyAsTheirOwnType) {
    auto* bag = SceneParameter::Of(Scenes::CharacterDetail);
    // With no explicit type argument, Set takes the type from the value, so this entry is kept as
    // a Scenes and not as an int. The type recorded here decides which reads below succeed.
    bag->Set("parentScene", Scenes::MyPage);
    bag->Set<int32_t>("select_chr_model", 12);
    bag->Set<bool>("exp_up_item", true);
    bag->Set("popup", PopupInfo(PopupTransitionType::Side, true));

    // An enumeration and its underlying int read as each other.
    EXPECT_EQ(bag->Get<Scenes>("parentscene"), Scenes::MyPage);
    EXPECT_EQ(bag->Get<int32_t>("parentScene"), static_cast<int32_t>(Scenes::MyPage));
    EXPECT_EQ(bag->Get<Scenes>("select_chr_model"), static_cast<Scenes>(12));
    EXPECT_TRUE(bag->Get<bool>("exp_up_item"));

    struct Case {
        const char* what;
        System::Exception* error;
    };
    // Each lambda runs while the array is being built, so all five reads are over before the loop
    // starts. No conversion is attempted between plain types: a bool does not read as 0 or 1, and
    // an int is not formatted as a string. The enumeration and int exchange above does not stretch
    // to a second enumeration, so a Scenes is refused as a PopupTransitionType.
    const Case cases[] = {
        {"bool as int", managed::CatchManaged([&] { bag->Get<int32_t>("exp_up_item"); })},
        {"int as bool", managed::CatchManaged([&] { bag->Get<bool>("select_chr_model"); })},
        {"enumeration as another", managed::CatchManaged([&] { bag->Get<PopupTransitionType>("parentScene"); })},
        {"int as string", managed::CatchManaged([&] { bag->Get<System::String*>("select_chr_model"); })},
        {"record as int", managed::CatchManaged([&] { bag->Get<int32_t>("popup"); })},
    };
    for (const Case& c : cases) EXPECT_TRUE(ThrowsInvalidCast(c.error)) << c.what;
}

TEST_F(SceneParameterTest, RecordsAreCopiedInAndOut) {
    auto* bag = SceneParameter::Of(Scenes::QuestBattle);
    PopupInfo stored(PopupTransitionType::ScaleLarge, false);
    bag->Set("pre_dropped_boxes", stored);
    // Set has already run, so this reaches only the local record: the stored flag stays false, and
    // the read below returns false.
    stored.IsUseHeader = true;  // the bag kept its own copy
    PopupInfo read = bag->Get<PopupInfo>("pre_dropped_boxes");
    EXPECT_EQ(read.Type, PopupTransitionType::ScaleLarge);
    EXPECT_FALSE(read.IsUseHeader);
    read.Type = PopupTransitionType::None;  // changing the copy read leaves the stored value
    EXPECT_EQ(bag->Get<PopupInfo>("pre_dropped_boxes").Type, PopupTransitionType::ScaleLarge);
    // The default of a record is all zero.
    PopupInfo absent = bag->Get<PopupInfo>("absent");
    EXPECT_EQ(absent.Type, PopupTransitionType::None);
    EXPECT_FALSE(absent.IsUseHeader);
}

TEST_F(SceneParameterTest, ObjectsAreSharedAndReadThroughAssignability) {
    MorvaEngine::GameObject* go = Make("holder");
    auto* bag = SceneParameter::Of(Scenes::QuestBattlePause);
    // For objects the bag keeps the reference itself, so each read below compares equal to the
    // same pointer, unlike the records, which are copied.
    bag->Set("controller", go);
    EXPECT_EQ(bag->Get<MorvaEngine::GameObject*>("controller"), go);
    EXPECT_EQ(bag->Get<MorvaEngine::Object*>("controller"), go);  // a base class
    EXPECT_EQ(bag->Get<System::Object*>("controller"), go);

    auto* pieces = managed::New<Pinwale::BindableList<int32_t>>();
    bag->Set("soulpieceAll", pieces);
    // Implemented interfaces, the inherited one included.
    EXPECT_EQ(dynamic_cast<System::Object*>(bag->Get<System::Collections::IList*>("soulpieceall")), pieces);
    // An interface pointer can have a different address from the object that implements it, so it
    // is cast back to System::Object before identity is compared.
    EXPECT_EQ(dynamic_cast<System::Object*>(bag->Get<System::Collections::IEnumerable*>("soulpieceall")), pieces);

    struct Case {
        const char* what;
        System::Exception* error;
    };
    // A read is refused when the object's own class is not assignable to the requested type. The
    // element type counts as part of a list's class, so a BindableList of int32_t is not accepted
    // as one of bool.
    const Case cases[] = {
        {"object as a derived class", managed::CatchManaged([&] { bag->Get<MorvaEngine::Component*>("controller"); })},
        {"object as int", managed::CatchManaged([&] { bag->Get<int32_t>("controller"); })},
        {"object as an interface it lacks",
         managed::CatchManaged([&] { bag->Get<System::Collections::IEnumerable*>("controller"); })},
        {"list as another list",
         managed::CatchManaged([&] { bag->Get<Pinwale::BindableList<bool>*>("soulpieceall"); })},
    };
    for (const Case& c : cases) EXPECT_TRUE(ThrowsInvalidCast(c.error)) << c.what;

    // A value stored as an object reads back as the plain value it boxes.
    bag->Set<System::Object*>("boxed", managed::Box<int32_t>(5));
    // The entry was written as System::Object*, yet the read succeeds as int32_t: the check looks
    // at the value held, here a boxed 5, and not at the static type passed to Set.
    EXPECT_EQ(bag->Get<int32_t>("boxed"), 5);
}

TEST_F(SceneParameterTest, ReplacingRemovingAndClearing) {
    auto* bag = SceneParameter::Of(Scenes::MyPage);
    bag->Set<int32_t>("a", 1);
    bag->Set<System::String*>("b", S("two"));
    // "A" folds to "a", so the count stays 2 and the text shows the lower-case key. Pairs print in
    // slot order: freeing slot 0 and filling it again keeps a:3 ahead of b:two.
    bag->Set<int32_t>("A", 3);  // replaced: removed, then stored in the freed first slot
    EXPECT_EQ(bag->ToString()->ToUTF8(), "SceneId: MyPage\n{a:3,b:two,}\n");
    EXPECT_EQ(bag->get_Count(), 2);
    // Clearing drops the pairs only; the bag still belongs to its screen afterwards.
    bag->RemoveAll();
    EXPECT_EQ(bag->get_Count(), 0);
    EXPECT_EQ(bag->get_SceneId(), Scenes::MyPage);
}

TEST_F(SceneParameterTest, CloneCopiesThePairsButNotTheScreen) {
    auto* bag = SceneParameter::Of(Scenes::QuestBattle);
    System::String* shared = S("team");
    bag->Set("team", shared);
    bag->Set<int32_t>("quest_id", 4);
    // The clone is cast to the bag type before use, and the assertion stops the test on a null
    // result before anything dereferences it.
    auto* copy = managed::As<SceneParameter*>(bag->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->get_SceneId(), Scenes::None);
    EXPECT_EQ(copy->Get<System::String*>("team"), shared);  // the same object, not a copy
    EXPECT_EQ(copy->Get<int32_t>("quest_id"), 4);
    // Replacing an entry in the copy leaves the original at 4. Only the map is duplicated, so a
    // change made inside a shared object would show through both bags.
    copy->Set<int32_t>("quest_id", 5);  // the bags are separate maps
    EXPECT_EQ(bag->Get<int32_t>("quest_id"), 4);
}

TEST_F(SceneParameterTest, TextForm) {
    auto* flags = SceneParameter::Of(Scenes::LoginBonusBeginner);
    flags->Set<bool>("ok_clicked", true);
    flags->Set("scene_id", Scenes::CharaGachaResult);
    flags->Set<System::String*>("empty", nullptr);
    // A bool prints as True, an enumeration by its name, and a null as nothing between the colon
    // and the comma. Each pair ends with a comma, the last included, and the text closes with a
    // newline.
    EXPECT_EQ(flags->ToString()->ToUTF8(),
              "SceneId: LoginBonusBeginner\n{ok_clicked:True,scene_id:CharaGachaResult,empty:,}\n");
    // A bag without pairs still prints its screen line and an empty pair of braces, also when the
    // screen is None.
    EXPECT_EQ(SceneParameter::Of(Scenes::MyPage)->ToString()->ToUTF8(), "SceneId: MyPage\n{}\n");
    EXPECT_EQ(SceneParameter::Of(Scenes::None)->ToString()->ToUTF8(), "SceneId: None\n{}\n");
}

TEST_F(SceneParameterTest, ScreenNamesAreTheLevelNames) {
    // The names are level and prefab names: spot-check the ends and the unusual spellings.
    struct Case {
        Scenes scene;
        int32_t value;
        const char* name;
    };
    // Each row pins a number together with its spelling, so shifting the enumeration or renaming
    // one of these entries fails the test.
    const Case cases[] = {
        {Scenes::None, 0, "None"},
        {Scenes::Signup, 2, "Signup"},
        {Scenes::LoginBonusBeginner, 47, "LoginBonusBeginner"},
        {Scenes::Intro, 51, "Intro"},
        {Scenes::SoulticketPopup, 54, "SoulticketPopup"},
        {Scenes::CharaGachaResult, 80, "CharaGachaResult"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int32_t>(c.scene), c.value) << c.name;
        // The boxed enumeration gives its name at run time, so this checks the name registered
        // with the managed type and not merely the C++ identifier.
        EXPECT_EQ(managed::Box(c.scene)->ToString()->ToUTF8(), c.name);
    }
    // The managed full name joins the namespace parts with dots, where the C++ type is written
    // Vantor::Common::Scenes.
    EXPECT_EQ(managed::ClassOf<Scenes>()->GetFullName(), "Vantor.Common.Scenes");
}

}  // namespace
}  // namespace commontest
