// The message boxes' buttons: the four factories' labels and sound types, the action run by CallBack
// (with its parameter or plain, a missing one skipped) and the click sound of each sound type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/common/PopupButton.h"
#include "game/common/SoundManager.h"
#include "game/common/tests/CommonSounds.h"
#include "game/model/SoundBankInfo.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "testsupport/GameWorld.h"

namespace popupbuttontest {
namespace {

using gametest::S;
using gametest::U;
using Vantor::Common::ButtonSoundType;
using Vantor::Common::PopupButton;

// Tests PopupButton objects on their own, with no popup around them. The fixture starts the sound
// engine, writes a silent bank with the click events and registers a map from event name to bank
// file, so that PlaySound can post events which a test reads back through TakePostedEvents. Each
// test walks a table of cases. The event log and the call list carry over from one case to the
// next, so they are emptied in between.
class PopupButtonTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        commontest::StartSoundEngine();
        commontest::WriteSilentBank("SE_UI", {"Play_SE_UI_YES", "Play_SE_UI_CANCEL", "Play_SE_UI_BUY"});
        // The map as the master data gives it: the three click sounds in one bank.
        auto* map = managed::New<Vantor::Common::SoundManager::SoundBankInfoMap>();
        for (const char* event : {"Play_SE_UI_YES", "Play_SE_UI_CANCEL", "Play_SE_UI_BUY"}) {
            auto* info = managed::New<Vantor::Model::SoundBankInfo>();
            info->EventName = S(event);
            info->FileName = S("SE_UI.bnk");
            map->set_Item(S(event), info);
        }
        Vantor::Common::SoundManager::SetSoundBankInfoList(map);
        // Called only for its effect: the manager is created here, after the map is set and before
        // the log is emptied.
        Vantor::Common::SoundManager::get_Instance();
        // Reading the log also empties it, so the first case compares only its own events.
        commontest::TakePostedEvents();
    }
    void TearDown() override {
        // The map is set on the class, not on an object of this test, so it would stay for the
        // next test if it were not cleared here.
        Vantor::Common::SoundManager::SetSoundBankInfoList(nullptr);
        commontest::StopSoundEngine();
        GameWorldTest::TearDown();
    }
};

TEST_F(PopupButtonTest, FactoriesTakeTheLocalizedLabelsAndTheirSoundTypes) {
    // Each row is a key, the Japanese text and the English text, split by tabs. The labels
    // expected below are those of the last column.
    AddTextResources(
        {{"Default/I18n/common", "ui_ok\tOK\tOK\nui_yes\tはい\tYes\nui_no\tいいえ\tNo\nui_close\t閉じる\tClose\n"}});
    struct Case {
        PopupButton* (*make)(System::Action*);
        const char* label;
        ButtonSoundType sound;
    };
    // Ok shares the sound type of Yes, while Close has None.
    const Case cases[] = {{&PopupButton::Yes, "Yes", ButtonSoundType::Yes},
                          {&PopupButton::No, "No", ButtonSoundType::No},
                          {&PopupButton::Ok, "OK", ButtonSoundType::Yes},
                          {&PopupButton::Close, "Close", ButtonSoundType::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int runs = 0;
        PopupButton* button = c.make(managed::NewDelegate<System::Action>([&runs] { ++runs; }));
        EXPECT_EQ(U(button->get_Label()), c.label);
        EXPECT_EQ(button->get_SoundType(), c.sound);
        button->CallBack();
        EXPECT_EQ(runs, 1);
    }
}

TEST_F(PopupButtonTest, CallBackRunsTheActionThatFitsAndSkipsAMissingOne) {
    std::vector<std::string> calls;
    auto* plain = managed::NewDelegate<System::Action>([&calls] { calls.push_back("plain"); });
    // The parameter arrives as a plain Object and is cast unchecked, which holds because the only
    // parameter this action receives here is the string "p".
    auto* withParam = managed::NewDelegate<PopupButton::ParamAction>(
        [&calls](System::Object* param) { calls.push_back("param " + U(static_cast<System::String*>(param))); });
    struct Case {
        const char* name;
        PopupButton* button;
        std::vector<std::string> expected;
    };
    PopupButton* both = managed::New<PopupButton>(S("Both"), withParam, S("p"));
    // Both actions are now set. The expected list holds one entry, so the plain action must not
    // run after the parameterised one.
    both->callBackAction = plain;  // a parameter picks the parameterised action
    PopupButton* plainOnly = managed::New<PopupButton>(S("Plain"), withParam, nullptr);
    plainOnly->callBackAction = plain;  // no parameter: the plain one
    PopupButton* paramWithoutAction = managed::New<PopupButton>(S("Orphan"), plain, ButtonSoundType::Yes);
    // The plain action is set too, yet it must not step in: the parameter alone decides which
    // action is looked for.
    paramWithoutAction->buttonParam = S("q");  // a parameter and no parameterised action: nothing
    const Case cases[] = {
        {"parameter", both, {"param p"}},
        {"plain", plainOnly, {"plain"}},
        {"parameter without its action", paramWithoutAction, {}},
        {"no action",
         managed::New<PopupButton>(S("None"), static_cast<System::Action*>(nullptr), ButtonSoundType::No),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        c.button->CallBack();
        EXPECT_EQ(calls, c.expected);
    }
    EXPECT_EQ(both->get_SoundType(), ButtonSoundType::None);  // the parameter form has no sound type
}

TEST_F(PopupButtonTest, EachSoundTypeClicksWithItsSound) {
    struct Case {
        ButtonSoundType type;
        std::vector<std::string> posted;
    };
    // Default clicks like No, and DontPlaySeYes is as silent as None.
    const Case cases[] = {{ButtonSoundType::None, {}},
                          {ButtonSoundType::Yes, {"Play_SE_UI_YES"}},
                          {ButtonSoundType::No, {"Play_SE_UI_CANCEL"}},
                          {ButtonSoundType::Buy, {"Play_SE_UI_BUY"}},
                          {ButtonSoundType::Default, {"Play_SE_UI_CANCEL"}},
                          {ButtonSoundType::DontPlaySeYes, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // The action is null because PlaySound does not depend on it; the sound follows from the
        // type alone.
        managed::New<PopupButton>(S("b"), static_cast<System::Action*>(nullptr), c.type)->PlaySound();
        EXPECT_EQ(commontest::TakePostedEvents(), c.posted);
    }
}

}  // namespace
}  // namespace popupbuttontest
