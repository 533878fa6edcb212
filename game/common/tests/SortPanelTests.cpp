// Sort conditions (their own switches, the default text made once, the attribute text both ways and its
// three failures) and the two sort panels over a button layout: switches, keys and directions with their
// marks, the team-edit bag's popup flag, and OK handing the condition back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/common/ButtonController.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/SortConditions.h"
#include "game/common/SortPanels.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"

namespace sorttest {
namespace {

using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::SortAttr;
using Vantor::Common::SortAttrMap;
using Vantor::Common::SortCharacterCondition;
using Vantor::Common::SortCharacterPanel;
using Vantor::Common::SortFriendCondition;
using Vantor::Common::SortFriendType;
using Vantor::Common::SortOrder;
using Vantor::Common::SortQuestFriendPanel;
using Vantor::Common::SortType;

// Used both as the expected output of the default text and as input to the parser, so the key
// order and the lack of spaces matter: the output is compared character by character.
constexpr const char* kDefaults = R"({"Attr1":true,"Attr2":true,"Attr3":true,"Attr4":true,"Attr5":true})";

// Reads keys 1 to 5 by casting the number to SortAttr, so slot 0 is Attr1 and slot 4 is Attr5. The
// map must hold all five keys; a lookup of an absent one throws instead of reading as false.
std::vector<bool> Switches(SortAttrMap* attrs) {
    std::vector<bool> out;
    for (int n = 1; n <= 5; ++n) out.push_back(attrs->get_Item(static_cast<SortAttr>(n)));
    return out;
}

// A null parent leaves the new object at the root. The new object is returned so that calls can be
// nested, as Layout does to get from root to group to grid.
GameObject* Child(GameObject* parent, const std::string& name) {
    auto* go = managed::New<GameObject>(S(name.c_str()));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

class SortTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The manager is shared by the tests of a process. The friend panel's test expects a
        // TeamEdit bag without isSortPopupOn, a key that the character panel's test writes.
        SceneManager::ResetForTests();
    }
    // The three groups under `root`, `count` buttons each (with a check mark).
    void Layout(GameObject* root, int count) {
        // Builds paths such as Attr/Grid/Attr2Btn. Button() looks up the same paths, so a change
        // to a name here must be made there too.
        for (const char* prefix : {"Attr", "Other", "Order"}) {
            GameObject* grid = Child(Child(root, prefix), "Grid");
            for (int n = 1; n <= count; ++n) {
                GameObject* button = Child(grid, prefix + std::to_string(n) + "Btn");
                // The check mark is attached before the controller is added, so it is there
                // whenever the controller first looks for it.
                Child(button, "Check");
                button->AddComponent<Vantor::Common::ButtonController>();
            }
        }
    }
    // For ("Order", 1) the path is Order/Grid/Order1Btn. The result of Find is used without a null
    // check, so n must not exceed the count given to Layout.
    static GameObject* Button(GameObject* root, const std::string& prefix, int n) {
        return root->get_transform()
            ->Find(S((prefix + "/Grid/" + prefix + std::to_string(n) + "Btn").c_str()))
            ->get_gameObject();
    }
    // Slot 0 is button 1. A layout with fewer than five buttons needs its own count, since each
    // button is dereferenced.
    static std::vector<bool> Marks(GameObject* root, const std::string& prefix, int count = 5) {
        std::vector<bool> out;
        for (int n = 1; n <= count; ++n)
            out.push_back(Button(root, prefix, n)->GetComponent<Vantor::Common::ButtonController>()->get_CheckEnable());
        return out;
    }
};

TEST_F(SortTest, NewConditionsHaveTheirOwnSwitchesAndTheDefaultTextIsMadeOnce) {
    auto* first = managed::New<SortCharacterCondition>();
    EXPECT_EQ(first->get_SortType(), SortType::Id);
    EXPECT_EQ(first->get_SortOrder(), SortOrder::Ascent);
    EXPECT_EQ(Switches(first->get_SortAttrs()), std::vector<bool>(5, true));
    // Changing the first condition before making a second shows that the switches are not one map
    // shared by all conditions.
    first->get_SortAttrs()->set_Item(SortAttr::Attr2, false);
    EXPECT_EQ(Switches(managed::New<SortCharacterCondition>()->get_SortAttrs()), std::vector<bool>(5, true));

    // The pointer is kept because the second call is compared by address, which equal text in a
    // new string would not satisfy.
    System::String* text = SortCharacterCondition::get_DefaultSortAttributesJson();
    EXPECT_EQ(U(text), kDefaults);
    EXPECT_EQ(SortCharacterCondition::get_DefaultSortAttributesJson(), text);  // kept, not remade

    auto* friends = managed::New<SortFriendCondition>();
    EXPECT_EQ(friends->get_SortType(), SortFriendType::FriendPoint);
    EXPECT_EQ(friends->get_SortOrder(), SortOrder::Descent);
    // Switches reads every key, so this also shows that all five are present and false, not merely
    // absent.
    EXPECT_EQ(Switches(friends->get_SortAttrs()), std::vector<bool>(5, false));
}

TEST_F(SortTest, AttributeTextsReadWithoutCaseRoundTripAndFailClearly) {
    EXPECT_EQ(Switches(SortCharacterCondition::GetAttributesFromJsonString(S(kDefaults))), std::vector<bool>(5, true));
    // Only the named keys enter the map; the other three are not filled in. That is why the two
    // entries are read one by one and not through Switches.
    SortAttrMap* lower = SortCharacterCondition::GetAttributesFromJsonString(S(R"({"attr1":false,"ATTR3":true})"));
    EXPECT_EQ(lower->get_Count(), 2);
    EXPECT_FALSE(lower->get_Item(SortAttr::Attr1));
    EXPECT_TRUE(lower->get_Item(SortAttr::Attr3));

    auto* condition = managed::New<SortCharacterCondition>();
    condition->get_SortAttrs()->set_Item(SortAttr::Attr3, false);
    // The switched-off key keeps its place in the text. This string is used again at the end as a
    // valid stored text.
    System::String* written = SortCharacterCondition::ConvertAttributesToJsonString(condition->get_SortAttrs());
    EXPECT_EQ(U(written), R"({"Attr1":true,"Attr2":true,"Attr3":false,"Attr4":true,"Attr5":true})");
    EXPECT_EQ(Switches(SortCharacterCondition::GetAttributesFromJsonString(written)),
              (std::vector<bool>{true, true, false, true, true}));

    struct Failure {
        const char* text;
        bool argument;  // ArgumentException, else InvalidCastException
    };
    // A known name with a value that is not a boolean is a cast failure, and neither "true" nor 1
    // is converted. An unknown name or a text that is not a JSON object is an argument failure.
    const Failure failures[] = {
        {R"({"Attr9x":true})", true},    // no attribute of that name
        {R"({"Attr1":"true"})", false},  // a text, not a boolean
        {R"({"Attr1":1})", false},
        {R"({"Attr1":null})", false},
        {"[true]", true},  // not an object
        {"{", true},       // not JSON at all
        {"", true},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.text);
        System::Exception* e =
            managed::CatchManaged([&] { SortCharacterCondition::GetAttributesFromJsonString(S(f.text)); });
        ASSERT_NE(e, nullptr);
        if (f.argument) {
            EXPECT_TRUE(managed::Is<System::ArgumentException*>(e)) << U(e->ToString());
        } else {
            EXPECT_TRUE(managed::Is<System::InvalidCastException*>(e)) << U(e->ToString());
        }
        // What a screen reads from the preferences gives the defaults instead, so the screen opens.
        SortAttrMap* stored = nullptr;
        // A null result from CatchManaged means that nothing was thrown, so the same text that
        // failed above must be absorbed here.
        EXPECT_EQ(managed::CatchManaged([&] { stored = SortCharacterCondition::ReadStoredAttributes(S(f.text)); }),
                  nullptr);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(Switches(stored), std::vector<bool>(5, true));
    }
    // A valid text is returned as stored, with Attr3 off, so the defaults replace only a text that
    // cannot be read.
    EXPECT_EQ(Switches(SortCharacterCondition::ReadStoredAttributes(written)),
              (std::vector<bool>{true, true, false, true, true}));
    // Said once, however many screens read a damaged text.
    EXPECT_LE(TakeLoggerLines("Warn").size(), 1u);
}

TEST_F(SortTest, TheCharacterPanelEditsItsConditionAndMarksTheTeamEditBag) {
    GameObject* panelObject = Child(nullptr, "SortPanel");
    GameObject* content = Child(panelObject, "Content");
    Layout(content, 5);
    // This button has neither a check mark nor a controller, so a click on it can rely on nothing
    // but its name.
    GameObject* extra = Child(content->get_transform()->Find(S("Other/Grid"))->get_gameObject(), "Other6Btn");
    auto* panel = panelObject->AddComponent<SortCharacterPanel>();
    panel->content = content;
    Frame();

    auto* condition = managed::New<SortCharacterCondition>();
    // One switch is off so that the marks checked below must come from this condition and not from
    // an all-on default.
    condition->get_SortAttrs()->set_Item(SortAttr::Attr4, false);
    std::vector<SortCharacterCondition*> handed;
    panel->Initialize(
        managed::NewDelegate<SortCharacterPanel::SortAction>([&](SortCharacterCondition* c) { handed.push_back(c); }),
        condition);
    Vantor::Model::SceneParameter* bag = SceneManager::get_Instance()->GetParameter(Scenes::TeamEdit);
    EXPECT_TRUE(bag->Get<bool>("isSortPopupOn"));
    EXPECT_EQ(bag->Get<System::Object*>("controller"), panel);
    EXPECT_EQ(Marks(content, "Attr"), (std::vector<bool>{true, true, true, false, true}));
    // The button number picks the key: Other1 is Rarity, Other5 is Id and Other6 is
    // CharacterElement.
    EXPECT_EQ(Marks(content, "Other"), (std::vector<bool>{false, false, false, false, true}));  // Id
    EXPECT_EQ(Marks(content, "Order"), (std::vector<bool>{false, true, false, false, false}));  // Ascent

    // A click flips the switch in the caller's own condition at once, before OK, and a second
    // click restores it.
    panel->OnClickSort(Button(content, "Attr", 2));
    EXPECT_FALSE(condition->get_SortAttrs()->get_Item(SortAttr::Attr2));
    EXPECT_FALSE(Marks(content, "Attr")[1]);
    panel->OnClickSort(Button(content, "Attr", 2));
    EXPECT_TRUE(condition->get_SortAttrs()->get_Item(SortAttr::Attr2));
    EXPECT_TRUE(Marks(content, "Attr")[1]);

    // Unlike the attributes, directions exclude each other: choosing Order1 (Descent) also clears
    // the mark on Order2 (Ascent).
    panel->OnClickSort(Button(content, "Order", 1));
    EXPECT_EQ(condition->get_SortOrder(), SortOrder::Descent);
    EXPECT_EQ(Marks(content, "Order"), (std::vector<bool>{true, false, false, false, false}));
    panel->OnClickSort(Button(content, "Other", 1));
    EXPECT_EQ(condition->get_SortType(), SortType::Rarity);
    panel->OnClickSort(extra);  // a sixth key: set, but no button of the five marked
    EXPECT_EQ(condition->get_SortType(), SortType::CharacterElement);
    EXPECT_EQ(Marks(content, "Other"), std::vector<bool>(5, false));
    panel->OnClickSort(content);  // any other name changes nothing
    EXPECT_EQ(condition->get_SortType(), SortType::CharacterElement);

    panel->OnClickOk();
    // The fallback is true, so a removed key would fail here; the check passes only if false was
    // really stored.
    EXPECT_FALSE(bag->Get<bool>("isSortPopupOn", true));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], condition);
    EXPECT_TRUE(panelObject->get_activeSelf());  // until the shrink ends
    // Stops as soon as the panel is inactive. The limit of 60 frames makes a panel that never
    // hides fail the next check instead of looping forever.
    for (int i = 0; i < 60 && panelObject->get_activeSelf(); ++i) Frame();
    EXPECT_FALSE(panelObject->get_activeSelf());
    // The content is what shrinks, while the panel object above it is what gets deactivated.
    EXPECT_EQ(content->get_transform()->get_localScale().x, 0.0f);
}

TEST_F(SortTest, BadButtonNamesFailAsTheirNumbersDo) {
    GameObject* panelObject = Child(nullptr, "SortPanel");
    Layout(panelObject, 5);
    auto* panel = panelObject->AddComponent<SortQuestFriendPanel>();
    // A null handler is enough because OK is never clicked in this test.
    panel->Initialize(nullptr, managed::New<SortFriendCondition>());
    struct Case {
        const char* name;
        const char* exception;
    };
    // The X in AttrXBtn cannot be parsed as a number. Attr7Btn parses to 7, but the condition's
    // map has no such key, so the failure comes from the lookup.
    const Case cases[] = {{"AttrXBtn", "FormatException"}, {"Attr7Btn", "KeyNotFoundException"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* button = Child(nullptr, c.name);
        System::Exception* e = managed::CatchManaged([&] { panel->OnClickSort(button); });
        ASSERT_NE(e, nullptr);
        // Compares the exact class name, so a subclass of the expected exception would not pass.
        EXPECT_EQ(e->GetClass()->GetName(), c.exception);
    }
}

TEST_F(SortTest, TheFriendPanelMarksItsOwnGroupsAndHidesAtOnceOnOk) {
    GameObject* panelObject = Child(nullptr, "FriendSort");
    Layout(panelObject, 3);  // the attribute refresh stops at the first missing button
    auto* panel = panelObject->AddComponent<SortQuestFriendPanel>();
    Frame();
    auto* condition = managed::New<SortFriendCondition>();
    int handed = 0;
    // The counter rises only when the very condition given to Initialize comes back; a call with a
    // copy would leave it at 0.
    panel->Initialize(managed::NewDelegate<SortQuestFriendPanel::SortAction>(
                          [&](SortFriendCondition* c) { handed += c == condition; }),
                      condition);
    EXPECT_EQ(Marks(panelObject, "Attr", 3), std::vector<bool>(3, false));
    EXPECT_EQ(Marks(panelObject, "Other", 3), (std::vector<bool>{true, false, false}));  // FriendPoint
    // The switches start off here, so one click turns Attr3 on. The order buttons are numbered as
    // in the character panel: Order2 is Ascent.
    panel->OnClickSort(Button(panelObject, "Attr", 3));
    panel->OnClickSort(Button(panelObject, "Other", 2));
    panel->OnClickSort(Button(panelObject, "Order", 2));
    EXPECT_TRUE(condition->get_SortAttrs()->get_Item(SortAttr::Attr3));
    EXPECT_EQ(Marks(panelObject, "Attr", 3), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(condition->get_SortType(), SortFriendType::Level);
    EXPECT_EQ(condition->get_SortOrder(), SortOrder::Ascent);
    // Only the character panel announces itself in the TeamEdit bag; this one must not even create
    // the key.
    EXPECT_FALSE(SceneManager::get_Instance()->GetParameter(Scenes::TeamEdit)->Contains(S("isSortPopupOn")));

    panel->OnClickOk();
    EXPECT_EQ(handed, 1);
    // No frame runs between the click and this check, so the panel must hide within OnClickOk
    // itself, with no shrink to wait for.
    EXPECT_FALSE(panelObject->get_activeSelf());
}

}  // namespace
}  // namespace sorttest
