// The selected world in the preferences: the other world, the language a choice sets, the refusal of
// no world, and the header keys, sprites and names by world.
#include <gtest/gtest.h>

#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/World.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "testsupport/GameWorld.h"

namespace gametest {
namespace {
using Vantor::Common::World;
using Vantor::Common::WorldType;

// Each test has a fresh preference store and starts in English.
class WorldTest : public gametest::GameWorldTest {};

TEST_F(WorldTest, NothingChosenAtFirst) {
    // With an empty store the selection reads as NotSelected, which has neither an opposite world
    // nor a key.
    EXPECT_EQ(World::get_SelectedWorld(), WorldType::NotSelected);
    EXPECT_EQ(World::get_AnotherWorld(), WorldType::NotSelected);
    EXPECT_EQ(World::GetKey(World::get_SelectedWorld()), nullptr);
}

TEST_F(WorldTest, ChoosingAWorldSetsTheLanguageAndStoresIt) {
    struct Case {
        WorldType world;
        Vantor::I18n::LanguageCode language;
        WorldType another;
    };
    // Japan comes last on purpose for the checks after the loop, which expect the language to be
    // Ja still. As the test starts in English, it is also the row that shows the language
    // changing.
    const Case cases[] = {
        {WorldType::Global, Vantor::I18n::LanguageCode::En, WorldType::Japan},
        {WorldType::Japan, Vantor::I18n::LanguageCode::Ja, WorldType::Global},
    };
    for (const Case& c : cases) {
        World::SelectWorld(c.world);
        // Reads the preference directly, which pins both its key and that the stored number is the
        // enum's own value.
        EXPECT_EQ(Vantor::Common::PlayerPrefsManager::GetInt(S("SelectedWorld"), 0), static_cast<int32_t>(c.world));
        EXPECT_EQ(Vantor::I18n::get_CurrentLanguage(), static_cast<int32_t>(c.language));
        EXPECT_EQ(World::get_SelectedWorld(), c.world);
        EXPECT_EQ(World::get_AnotherWorld(), c.another);
    }
    // An unknown value is stored; the language stays.
    World::SelectWorld(static_cast<WorldType>(7));
    // The 7 is read back as it was stored, not replaced by NotSelected, while the other world for
    // it falls back to NotSelected.
    EXPECT_EQ(World::get_SelectedWorld(), static_cast<WorldType>(7));
    EXPECT_EQ(World::get_AnotherWorld(), WorldType::NotSelected);
    EXPECT_EQ(Vantor::I18n::get_CurrentLanguage(), static_cast<int32_t>(Vantor::I18n::LanguageCode::Ja));
}

TEST_F(WorldTest, NoWorldIsRefusedAndNothingStored) {
    // A real choice is made first, so that a refused call which still wrote to the store would be
    // seen as a changed selection below.
    World::SelectWorld(WorldType::Japan);
    System::Exception* e = managed::CatchManaged([] { World::SelectWorld(WorldType::NotSelected); });
    ASSERT_TRUE(managed::Is<System::ArgumentException*>(e));
    EXPECT_EQ(e->get_Message()->ToUTF8(), "must select");
    EXPECT_EQ(World::get_SelectedWorld(), WorldType::Japan);
}

TEST_F(WorldTest, KeysSpritesAndNames) {
    struct Case {
        WorldType world;
        const char* key;
        const char* sprite;
    };
    // The value 3 stands for a number outside the known worlds and gets null like NotSelected, not
    // an exception.
    const Case cases[] = {
        {WorldType::Japan, "jp", "bt_japan"},
        {WorldType::Global, "gl", "bt_global"},
        {WorldType::NotSelected, nullptr, nullptr},
        {static_cast<WorldType>(3), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const int32_t w = static_cast<int32_t>(c.world);
        System::String* key = World::GetKey(c.world);
        System::String* sprite = World::GetSpriteName(c.world);
        // Null is replaced by "(null)" on both sides, so no null pointer is dereferenced and the
        // comparison is by text. A null key against "jp" fails as "(null)" versus "jp".
        EXPECT_EQ(key ? key->ToUTF8() : "(null)", c.key ? c.key : "(null)") << w;
        EXPECT_EQ(sprite ? sprite->ToUTF8() : "(null)", c.sprite ? c.sprite : "(null)") << w;
        // The name's text is not compared; it must just be null exactly when the key is.
        EXPECT_EQ(World::GetName(c.world) == nullptr, c.key == nullptr) << w;
    }
}

}  // namespace
}  // namespace gametest
