// The screens' shared widget steps: each acts on a live widget and skips a missing or destroyed one.
#include <gtest/gtest.h>

#include <string>

#include "game/common/WidgetUtils.h"
#include "platform/managed/String.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace widgetutilstest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
namespace Widgets = Vantor::Common::Widgets;

class WidgetUtilsTest : public gametest::GameWorldTest {};

TEST_F(WidgetUtilsTest, EachStepActsOnALiveWidgetAndSkipsAGoneOne) {
    auto* object = managed::New<GameObject>(S("Sprite"));
    auto* sprite = object->AddComponent<UISprite>();
    // The alpha differs from the 1 passed to Tint below, so a Tint that copied all four channels
    // would show up as 1 instead of 0.5.
    sprite->set_color(MorvaEngine::Color{1, 1, 1, 0.5f});
    Widgets::Tint(sprite, MorvaEngine::Color{0.25f, 0.5f, 0.75f, 1});
    const MorvaEngine::Color tinted = sprite->get_color();
    EXPECT_FLOAT_EQ(tinted.r, 0.25f);
    EXPECT_FLOAT_EQ(tinted.b, 0.75f);
    EXPECT_FLOAT_EQ(tinted.a, 0.5f) << "the widget keeps its own alpha";
    Widgets::Alpha(sprite, 0.25f);
    EXPECT_FLOAT_EQ(sprite->get_alpha(), 0.25f);
    Widgets::SpriteName(sprite, std::string("icon_on"));
    EXPECT_EQ(U(sprite->get_spriteName()), "icon_on");
    Widgets::Show(object, false);
    EXPECT_FALSE(object->get_activeSelf());
    // The value does not fit in 32 bits, so a narrowing on the way would change the digits; the
    // sign is covered too.
    EXPECT_EQ(U(Widgets::Decimal(-1234567890123)), "-1234567890123");

    // Destroys the object at once, and its sprite with it. Both C++ pointers stay non-null, so the
    // steps below must recognise a destroyed widget and not just a null one.
    MorvaEngine::Object::DestroyImmediate(object);
    Widgets::Show(object, true);
    Widgets::Alpha(sprite, 1);
    Widgets::Tint(sprite, MorvaEngine::Color{0, 0, 0, 1});
    Widgets::SpriteName(sprite, S("gone"));
    // Null pointers are the other way to be gone. No expectations follow: the test passes if these
    // calls return without failing.
    Widgets::Show(nullptr, true);
    Widgets::Alpha(nullptr, 1);
    Widgets::SpriteName(nullptr, std::string("none"));
}

}  // namespace
}  // namespace widgetutilstest
