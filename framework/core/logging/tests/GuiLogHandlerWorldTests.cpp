#include <gtest/gtest.h>

#include "framework/core/logging/GuiLogHandler.h"
#include "framework/core/tests/FrameworkWorld.h"
#include "platform/managed/String.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/object/GameObject.h"

namespace {

TEST(GuiLogHandlerWorldTest, InstanceLivesOnItsOwnGameObjectAndIsMadeAgainAfterDestruction) {
    frameworktest::EnsureFrameworkWorld();
    GuiLogHandler* first = GuiLogHandler::get_Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GuiLogHandler::get_Instance(), first);
    MorvaEngine::GameObject* gameObject = first->get_gameObject();
    ASSERT_NE(gameObject, nullptr);
    EXPECT_EQ(gameObject->get_name()->ToUTF8(), "GuiLogHandler");
    // Awake ran within the add: hidden, with the default size.
    EXPECT_FALSE(first->get_IsDisplay());
    EXPECT_EQ(first->Reports()->GetLogSize(), GuiLogHandler::DefaultLogSize);

    MorvaEngine::Object::DestroyImmediate(gameObject);
    GuiLogHandler* second = GuiLogHandler::get_Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(MorvaEngine::Object::op_Implicit(second));
    MorvaEngine::Object::DestroyImmediate(second->get_gameObject());
}

}  // namespace
