// A device that cannot keep its preferences (the store's folder cannot be written): the player is told once, in the
// common popup, however many saves fail after.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/api/tests/ApiTestWorld.h"
#include "game/common/PlayerPrefsManager.h"
#include "platform/ios/UserDefaults.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"

namespace {

using Vantor::Common::PlayerPrefsManager;

class UnsavedPreferencesTest : public apitest::ApiWorldTest {
  protected:
    void SetUp() override {
        apitest::ApiWorldTest::SetUp();
        PlayerPrefsManager::ResetUnsavedNoticeForTests();
        kept_ = ios::UserDefaults::Standard().GetPath();
    }
    void TearDown() override {
        ios::SetStandardUserDefaultsPath(kept_);
        PlayerPrefsManager::ResetUnsavedNoticeForTests();
        apitest::ApiWorldTest::TearDown();
    }
    static void SaveOne(const char* value) {
        PlayerPrefsManager::SetString(System::String::New("unsaved_test"), System::String::New(value));
        PlayerPrefsManager::Save();
    }
    std::string kept_;
};

TEST_F(UnsavedPreferencesTest, ADeviceThatCannotKeepItsPreferencesIsToldOnce) {
    // A store that writes: nothing to tell.
    SaveOne("a");
    PlayerPrefsManager::TellIfUnsaved();
    Settle(5);
    EXPECT_FALSE(Popup().shown);

    // The store's folder is a file: every save fails.
    const std::string blocker = Folder() + "/not-a-folder";
    std::ofstream(blocker) << "x";
    ios::SetStandardUserDefaultsPath(blocker + "/UserDefaults.prefs");
    for (const char* value : {"b", "c", "d"}) {
        SaveOne(value);
        PlayerPrefsManager::TellIfUnsaved();
        Settle(5);
        if (value[0] == 'b') {
            const apitest::PopupView popup = Popup();
            ASSERT_TRUE(popup.shown);
            EXPECT_EQ(popup.message, "This device cannot keep your settings");
            EXPECT_EQ(popup.middle, "OK");
            PressLeftOrMiddle();
            Settle(30);
        }
        EXPECT_FALSE(Popup().shown) << value;
    }
    TakeEngineLog();
}

}  // namespace
