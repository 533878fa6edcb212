// What the screen walk reads of a texture's picture: one plain colour is a fill with no picture a player reads (a
// button showing only that is blank), anything else a picture, and a picture the scripts cannot read a picture too;
// how it names the objects it finds, as a play names them; which objects a layout marks as lying over it; and which
// scroll views a drag on an object reaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Textures/Texture2D.h"
#include "game/common/ButtonController.h"
#include "platform/managed/Array.h"
#include "platform/managed/GCHandle.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "tools/sample-behaviours/ScreenWalk.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIScrollView.h"
#include "ui-toolkit/interaction/UIToggle.h"

namespace screenwalktest {
namespace {
using gametest::S;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Texture2D;

GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

class ScreenWalkTest : public gametest::GameWorldTest {
  protected:
    // An 8x8 picture, `corner` in its upper right quarter and `fill` elsewhere.
    Texture2D* Picture(Color fill, Color corner) {
        auto* texture = managed::New<Texture2D>(8, 8, MorvaEngine::TextureFormat::RGBA32, false);
        auto* colors = managed::Array<Color>::New(64);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) (*colors)[y * 8 + x] = x >= 4 && y >= 4 ? corner : fill;
        texture->SetPixels(colors);
        texture->Apply(false, false);
        kept_.push_back(managed::Handle<Texture2D>(texture));
        return texture;
    }
    void TearDown() override {
        kept_.clear();
        GameWorldTest::TearDown();
    }
    std::vector<managed::Handle<Texture2D>> kept_;
};

TEST_F(ScreenWalkTest, OnePlainColourIsNoPicture) {
    const Color white{1, 1, 1, 1}, red{0.9f, 0.2f, 0.2f, 1};
    EXPECT_TRUE(Sample::PlainPicture(Picture(white, white)));
    EXPECT_TRUE(Sample::PlainPicture(nullptr));
    EXPECT_FALSE(Sample::PlainPicture(Picture(white, red)));
    // A picture the scripts cannot read is taken for a picture.
    Texture2D* sealed = Picture(red, red);
    Texture2DFromScriptingWrapper(sealed)->SetIsReadable(false);
    EXPECT_FALSE(Sample::PlainPicture(sealed));
}

// A frame is a sliced sprite with borders: the same sprite drawn simple, or a borderless icon drawn sliced (an
// attack's icon swapped into a framed button), draws a picture, which a button may show in place of a caption.
TEST_F(ScreenWalkTest, ASlicedSpriteIsAFrameOnlyWithBorders) {
    auto* atlas = Child(nullptr, "Atlas")->AddComponent<UIAtlas>();
    auto* plate = managed::New<UISpriteData>();
    plate->name = S("plate");
    plate->SetRect(0, 0, 32, 32);
    plate->borderLeft = plate->borderRight = plate->borderTop = plate->borderBottom = 8;
    auto* icon = managed::New<UISpriteData>();
    icon->name = S("icon");
    icon->SetRect(32, 0, 32, 32);
    atlas->get_spriteList()->Add(plate);
    atlas->get_spriteList()->Add(icon);
    const struct {
        const char* sprite;
        UIBasicSpriteType type;
        bool frame;
    } cases[] = {{"plate", UIBasicSpriteType::Sliced, true},
                 {"plate", UIBasicSpriteType::Simple, false},
                 {"icon", UIBasicSpriteType::Sliced, false},
                 {"icon", UIBasicSpriteType::Simple, false}};
    for (const auto& c : cases) {
        auto* sprite = Child(nullptr, c.sprite)->AddComponent<UISprite>();
        sprite->set_atlas(atlas);
        sprite->set_spriteName(S(c.sprite));
        sprite->set_type(c.type);
        EXPECT_EQ(Sample::SpriteIsFrame(sprite), c.frame) << c.sprite << " " << int(c.type);
    }
    EXPECT_FALSE(Sample::SpriteIsFrame(nullptr));
}

// One namer for a whole look names every object as a play does, whatever order they are asked in: a row among shown
// rows of its name is numbered, switched-off rows are not counted, a switched-off row itself counts at its place,
// and a name no sibling shares keeps no number.
TEST_F(ScreenWalkTest, ObjectsAreNamedAsAPlayNamesThem) {
    GameObject* root = Child(nullptr, "Root");
    GameObject* grid = Child(root, "Grid");
    GameObject* rows[4];
    for (GameObject*& row : rows) row = Child(grid, "Row");
    GameObject* lone = Child(grid, "Title");
    rows[1]->SetActive(false);
    GameObject* label[4];
    for (int i = 0; i < 4; ++i) label[i] = Child(rows[i], "Label");
    const std::vector<std::pair<GameObject*, std::string>> cases = {
        {label[3], "Root/Grid/Row[3]/Label"},
        {label[0], "Root/Grid/Row[1]/Label"},
        {rows[2], "Root/Grid/Row[2]"},
        {rows[1], "Root/Grid/Row[2]"},
        {lone, "Root/Grid/Title"},
        {root, "Root"},
        {label[2], "Root/Grid/Row[2]/Label"},
    };
    Sample::PathNames names;
    for (const auto& [object, path] : cases) {
        EXPECT_EQ(names.Of(object->get_transform()), path);
        EXPECT_EQ(Sample::PathOf(object->get_transform()), path);
    }
    EXPECT_EQ(names.Of(nullptr), "");
}

// "Overlay" marks an object with all it holds, "OverlayAlone" the object alone: the labels on an interlocking plate
// are held to the rules, and a plate under an overlay is still the overlay's.
TEST_F(ScreenWalkTest, AnOverlayMarksWhatItHoldsAndAnOverlayAloneOnlyItself) {
    if (StringToTag("Untagged") < 0) RegisterTag(kUntagged, "Untagged");
    for (const char* tag : {Sample::kOverlayTag, Sample::kOverlayAloneTag})
        if (StringToTag(tag) < 0) RegisterTag(kFirstUserTag + 60 + (tag == Sample::kOverlayTag ? 0 : 1), tag);
    // Root / Box / Plate / Label, with the tags given to Box and Plate.
    const struct {
        const char* box;
        const char* plate;
        bool boxMarked, plateMarked, labelMarked;
    } cases[] = {
        {"", "", false, false, false},
        {"Overlay", "", true, true, true},
        {"OverlayAlone", "", true, false, false},
        {"", "OverlayAlone", false, true, false},
        {"Overlay", "OverlayAlone", true, true, true},
        {"OverlayAlone", "Overlay", true, true, true},
    };
    for (const auto& c : cases) {
        GameObject* root = Child(nullptr, "Root");
        GameObject* box = Child(root, "Box");
        GameObject* plate = Child(box, "Plate");
        GameObject* label = Child(plate, "Label");
        if (*c.box) box->set_tag(S(c.box));
        if (*c.plate) plate->set_tag(S(c.plate));
        const std::string name = std::string("box \"") + c.box + "\", plate \"" + c.plate + "\"";
        EXPECT_FALSE(Sample::MarkedOverlay(root->get_transform())) << name;
        EXPECT_EQ(Sample::MarkedOverlay(box->get_transform()), c.boxMarked) << name;
        EXPECT_EQ(Sample::MarkedOverlay(plate->get_transform()), c.plateMarked) << name;
        EXPECT_EQ(Sample::MarkedOverlay(label->get_transform()), c.labelMarked) << name;
    }
    EXPECT_FALSE(Sample::MarkedOverlay(nullptr));
}

// A shake running on an object or one above it marks what it holds as shaken (judged at rest, as an overlay is) for as
// long as it runs: a value tween moves nothing, and a stopped shake no longer counts.
TEST_F(ScreenWalkTest, AShakeRunningAboveAnObjectMarksItShakenUntilItStops) {
    GameObject* root = Child(nullptr, "Root");
    GameObject* box = Child(root, "Box");
    GameObject* label = Child(box, "Label");
    TweenKit::Tween::ValueTo(box, TweenKit::MakeHash("from", 0.0f, "to", 1.0f, "time", 1.0f));
    EXPECT_FALSE(Sample::Shaken(label->get_transform())) << "a value tween";
    TweenKit::Tween::ShakePosition(box, TweenKit::MakeHash("x", 0.05f, "y", 0.05f, "time", 0.2f));
    EXPECT_FALSE(Sample::Shaken(root->get_transform()));
    EXPECT_TRUE(Sample::Shaken(box->get_transform()));
    EXPECT_TRUE(Sample::Shaken(label->get_transform()));
    TweenKit::Tween::Stop(box);
    EXPECT_FALSE(Sample::Shaken(label->get_transform())) << "stopped";
    EXPECT_FALSE(Sample::Shaken(nullptr));
}

// A drag reaches the view each enabled UIDragScrollView on the pressed object finds (the one it was given, else the
// nearest above it) and the generic event handler's; a switched-off one passes nothing on.
TEST_F(ScreenWalkTest, ADragReachesTheViewsItsDragComponentsFind) {
    auto view = [](GameObject* parent, const char* name) {
        GameObject* go = Child(parent, name);
        go->AddComponent<UIPanel>();
        return go->AddComponent<UIScrollView>();
    };
    GameObject* root = Child(nullptr, "Root");
    UIScrollView* pages = view(root, "Pages");
    UIScrollView* list = view(pages->get_gameObject(), "List");
    GameObject* row = Child(list->get_gameObject(), "Row");
    GameObject* plain = Child(list->get_gameObject(), "Plain");
    GameObject* off = Child(list->get_gameObject(), "Off");
    row->AddComponent<UIDragScrollView>();
    row->AddComponent<UIDragScrollView>()->scrollView = pages;
    off->AddComponent<UIDragScrollView>()->set_enabled(false);
    Sample::PathNames names;
    auto reaches = [&](GameObject* go) {
        std::vector<std::string> views;
        Sample::DragReaches(go, names, views);
        return views;
    };
    using Paths = std::vector<std::string>;
    EXPECT_EQ(reaches(row), (Paths{"Root/Pages/List", "Root/Pages"}));
    EXPECT_EQ(reaches(plain), Paths{});
    EXPECT_EQ(reaches(off), Paths{});
    GameObject* handler = Child(pages->get_gameObject(), "Handler");
    handler->AddComponent<UIDragScrollView>();
    UICamera::set_genericEventHandler(handler);
    EXPECT_EQ(reaches(plain), Paths{"Root/Pages"});
    UICamera::set_genericEventHandler(nullptr);
}

// What an object is to a player as a button: its UIButtons, else its button controllers, else its toggle (the news
// page's check box, a plain frame with its tick hidden, had been no button, so no rule saw it blank).
TEST_F(ScreenWalkTest, ButtonsControllersAndTogglesAreButtons) {
    GameObject* root = Child(nullptr, "Root");
    GameObject* button = Child(root, "Button");
    UIButton* press = button->AddComponent<UIButton>();
    button->AddComponent<UIToggle>();
    GameObject* controlled = Child(root, "Controlled");
    auto* controller = controlled->AddComponent<Vantor::Common::ButtonController>();
    GameObject* box = Child(root, "Box");
    UIToggle* tick = box->AddComponent<UIToggle>();
    GameObject* plain = Child(root, "Plain");
    plain->AddComponent<UISprite>();
    const std::vector<std::pair<GameObject*, MorvaEngine::Component*>> cases = {
        {button, press}, {controlled, controller}, {box, tick}, {plain, nullptr}};
    for (const auto& [go, expected] : cases) {
        SCOPED_TRACE(gametest::U(go->get_name()));
        std::vector<MorvaEngine::Component*> found;
        Sample::ButtonsOn(go, found);
        EXPECT_EQ(found, expected != nullptr ? std::vector<MorvaEngine::Component*>{expected}
                                             : std::vector<MorvaEngine::Component*>{});
    }
}

}  // namespace
}  // namespace screenwalktest
