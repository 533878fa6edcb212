// The theater's views drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel: the
// full-screen fade half way in white; the slide half way in from the left and from the right, its edge (red on its
// left half, green on its right) mirrored when it comes from the right, over a white backdrop; the talk window in
// the sample bitmap font with a red span, stopped at its (green) arrow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/masterdata/records/MCharacterVisual.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/commands/ScreenCommands.h"
#include "game/menus/character-theater/views/BackgroundView.h"
#include "game/menus/character-theater/views/CharacterViews.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/FullScreenSlidableView.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "game/model/CharacterTheaterResourceManagerModel.h"
#include "game/model/CharacterTheaterTypes.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"
#include "ui-toolkit/tests/TestFonts.h"

namespace theaterpixeltest {
namespace {

using liropixeltest::kBlack;
using liropixeltest::kWhite;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using namespace Vantor::Menus::CharacterTheater;

const std::vector<int> kRed{255, 0, 0}, kGreen{0, 255, 0};

// The world with the game's classes (this unit links before the toolkit's own world environment).
[[maybe_unused]] const bool g_theaterWorldAdded = testsupport::AddGamePixelWorld();

class TheaterPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        // The screen: a 64 x 64 widget on the root, measured by the size view.
        screen = scene.Child(root, "Screen");
        auto* widget = screen->AddComponent<UIWidget>();
        widget->SetDimensions(64, 64);
        screen->AddComponent<FullScreenSizeView>();
        Draw();
    }
    // The background as its prefab has it: margin, the picture with its adjuster (sides about the screen's
    // centre, top and bottom from its bottom edge), the tint sheet, at depths 1 to 3, and the copies' template
    // anchored as the picture is.
    BackgroundView* MakeBackground() {
        GameObject* go = scene.Child(root, "Background");
        go->AddComponent<UIWidget>()->SetDimensions(64, 64);
        go->AddComponent<FadableView>();
        auto* margin = scene.Child(go, "Margin")->AddComponent<UITexture>();
        margin->SetDimensions(64, 64);
        margin->set_depth(1);
        GameObject* imageGo = scene.Child(go, "Image");
        auto* image = imageGo->AddComponent<UITexture>();
        image->set_depth(2);
        auto anchorAsBackground = [this](UITexture* texture) {
            texture->SetAnchor(screen);
            texture->leftAnchor->relative = 0.5f;
            texture->rightAnchor->relative = 0.5f;
            texture->topAnchor->relative = 0.0f;
            texture->bottomAnchor->relative = 0.0f;
        };
        anchorAsBackground(image);
        auto* effect = scene.Child(go, "Effect")->AddComponent<UITexture>();
        effect->SetDimensions(64, 64);
        effect->set_depth(3);
        auto* view = go->AddComponent<BackgroundView>();
        view->margin = margin;
        view->image = imageGo->AddComponent<AdjusterAsBackground>();
        view->transparentEffect = effect;
        // The copies' template, as the prefab authors it: active, a picture of its own only once copied.
        GameObject* source = scene.Child(go, "PovSource");
        auto* sourceTexture = source->AddComponent<UITexture>();
        sourceTexture->set_depth(2);
        anchorAsBackground(sourceTexture);  // so each copy's adjuster sizes it as the picture's
        view->povSource = source;
        Draw();  // Start initialises
        return view;
    }
    GameObject* screen = nullptr;
    bool Near(const std::vector<int>& at, const std::vector<int>& want, int tolerance = 2) {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(at[i] - want[i]) > tolerance) return false;
        return true;
    }
};

TEST_F(TheaterPixelTest, AWhiteFadeHalfWayIn) {
    GameObject* go = scene.Child(root, "FadeSheet");
    auto* sheet = go->AddComponent<UITexture>();
    sheet->SetDimensions(64, 64);
    sheet->set_depth(5);
    go->AddComponent<FadableView>();
    auto* fade = go->AddComponent<FullScreenFadableView>();
    Draw();                                                 // Start makes the sheets' textures
    fade->FadeIn(FadeSpeed::Slow, FullScreenColor::White);  // 0.4 s: 24 frames of 1/60
    for (int i = 0; i < 10; ++i) frames.Frame();
    Draw();  // the twelfth step: half way
    EXPECT_NEAR(sheet->get_alpha(), 0.5f, 1e-4f);
    const std::vector<int> grey{128, 128, 128};
    EXPECT_TRUE(Near(At(5, 5), grey)) << At(5, 5)[0];
    EXPECT_TRUE(Near(At(32, 32), grey)) << At(32, 32)[0];
    EXPECT_TRUE(Near(At(60, 58), grey)) << At(60, 58)[0];
}

TEST_F(TheaterPixelTest, ASepiaTintedBackgroundCoversTheScreen) {
    BackgroundView* view = MakeBackground();

    // A blue square picture: four times its width covers the 64-pixel screen both ways.
    view->SetTexture(Texture(16, 16, std::vector<Color>(16 * 16, Color{0, 0, 1, 1})));
    view->UseEffect(BackgroundEffectType::Sepia);
    Draw();
    // (249, 203, 134) at 0.6 over blue.
    const std::vector<int> tinted{149, 122, 182};
    for (auto [x, y] : {std::pair{1, 1}, std::pair{32, 32}, std::pair{62, 62}, std::pair{1, 62}})
        EXPECT_TRUE(Near(At(x, y), tinted, 3))
            << x << "," << y << ": " << At(x, y)[0] << " " << At(x, y)[1] << " " << At(x, y)[2];
    view->UseEffect(BackgroundEffectType::Default);
    Draw();
    EXPECT_TRUE(Near(At(32, 32), {0, 0, 255}));
}

// A slot at position 6 over the sepia background, showing a white standing picture made in code and held by a
// resource made current without a play: highlighted it stands 32 x 64 from the screen's bottom, the picture's
// 640 rows at the 64-pixel screen's height; dimmed it shrinks to 95 % about its bottom centre, grey at half.
class SlotPixelTest : public TheaterPixelTest {
  protected:
    void SetUp() override {
        TheaterPixelTest::SetUp();
        if (HasFatalFailure()) return;
        BackgroundView* background = MakeBackground();
        background->SetTexture(Texture(16, 16, std::vector<Color>(16 * 16, Color{0, 0, 1, 1})));
        background->UseEffect(BackgroundEffectType::Sepia);

        // The slots' container has its origin at the screen's bottom centre, as the character panel has.
        characters = scene.Child(root, "Characters");
        characters->get_transform()->set_localPosition(MorvaEngine::Vector3{0, -32, 0});
        // Its own panel above the background's, the container measuring slides in it; the container's Start
        // (which would load the slot prefab) never runs.
        auto* characterPanel = characters->AddComponent<UIPanel>();
        characterPanel->set_depth(10);
        auto* container = characters->AddComponent<CharacterPositionContainerView>();
        container->set_enabled(false);
        container->parentPanel = characterPanel;

        resource = managed::New<Vantor::Model::CharacterTheaterResourceManagerModel>(
            nullptr, static_cast<Vantor::Model::CharacterTheaterResourceManagerModel::IntList*>(nullptr));
        CharacterTheaterController::set_CurrentResource(resource.Get());
        visual = managed::New<Vantor::Model::Orvels::MCharacterVisual>(
            1001, System::String::New("Sora"), System::String::New("1001"), System::String::New("M1"), 0, 0, 0, 0, 0, 0,
            0, 0, 0);
        resource->HoldStandingTexture(visual.Get(),
                                      Texture(320, 640, std::vector<Color>(320 * 640, Color{1, 1, 1, 1})));
        view = MakeSlot("CharacterPositionView", 6);
    }
    // A slot as its prefab has it (the standing picture filling the root widget, the face anchored to it, the
    // emotion point), placed at the position number with the visual set; shown unless asked not to be.
    CharacterPositionView* MakeSlot(const char* name, int32_t position, bool shown = true) {
        GameObject* slot = scene.Child(characters, name);
        auto* slotWidget = slot->AddComponent<UIWidget>();
        slotWidget->SetDimensions(100, 100);
        auto* twoStep = slot->AddComponent<TwoStepFadableView>();
        auto* slidable = slot->AddComponent<CharacterSlidableView>();
        GameObject* stand = scene.Child(slot, "Stand");
        auto* standing = stand->AddComponent<UITexture>();
        standing->SetAnchor(slot, 0, 0, 0, 0);
        GameObject* faceObject = scene.Child(stand, "Face");
        auto* face = faceObject->AddComponent<UITexture>();
        face->SetDimensions(10, 10);
        face->SetAnchor(stand);
        GameObject* emotionObject = scene.Child(slot, "Emotion");
        auto* emotionWidget = emotionObject->AddComponent<UIWidget>();
        emotionWidget->SetDimensions(2, 2);
        emotionWidget->SetAnchor(stand);
        auto* emotion = emotionObject->AddComponent<EmotionView>();
        auto* slotView = slot->AddComponent<CharacterPositionView>();
        emotion->character = slotView;
        emotion->widget = emotionWidget;
        twoStep->widget = slotWidget;
        twoStep->textures = managed::Array<UITexture*>::New(2);
        (*twoStep->textures)[0] = standing;
        (*twoStep->textures)[1] = face;
        slidable->widget = slotWidget;
        slidable->view = slotView;
        slidable->fade = twoStep;
        slotView->mainCharacterTexture = standing;
        slotView->faceTexture = face;
        slotView->emotion = emotion;
        Draw();
        slotView->set_Depth(DepthLevel::Top);
        slotView->set_PositionNumber(position);
        slotView->SetCharacter(visual.Get());
        if (shown) twoStep->Show();
        Draw();
        return slotView;
    }
    std::string Describe(int x, int y) {
        const std::vector<int> at = At(x, y);
        return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(at[0]) + " " +
               std::to_string(at[1]) + " " + std::to_string(at[2]);
    }
    const std::vector<int> tinted{149, 122, 182}, grey{128, 128, 128};
    void TearDown() override {
        CharacterTheaterController::set_CurrentResource(nullptr);
        if (resource.Get() != nullptr) resource->RemoveStandingTextureCache(visual.Get());
        TheaterPixelTest::TearDown();
    }
    managed::Ref<Vantor::Model::CharacterTheaterResourceManagerModel> resource;
    managed::Ref<Vantor::Model::Orvels::MCharacterVisual> visual;
    GameObject* characters = nullptr;
    CharacterPositionView* view = nullptr;
};

TEST_F(SlotPixelTest, HighlightedThenDimmedOverTheSepiaBackground) {
    auto near = [&](int x, int y, const std::vector<int>& want) {
        EXPECT_TRUE(Near(At(x, y), want, 3)) << Describe(x, y);
    };
    ASSERT_TRUE(view->get_IsHighlighted());
    // 16..48 across, the whole height; the tint either side.
    for (auto [x, y] : {std::pair{17, 1}, std::pair{32, 32}, std::pair{46, 62}}) near(x, y, kWhite);
    for (auto [x, y] : {std::pair{14, 32}, std::pair{50, 32}, std::pair{2, 62}}) near(x, y, tinted);

    bool dimmed = false;
    view->AnimatedHighlight(false, managed::NewDelegate<System::Action>([&dimmed] { dimmed = true; }));
    for (int i = 0; i < 10 && !dimmed; ++i) frames.Frame();
    ASSERT_TRUE(dimmed);
    Draw();
    EXPECT_FALSE(view->get_IsHighlighted());
    EXPECT_NEAR(view->get_Zoom(), 0.95f, 1e-4f);
    // 30.4 x 60.8 from the bottom centre: 16.8..47.2 across, up to 60.8; the picture grey at half.
    for (auto [x, y] : {std::pair{18, 1}, std::pair{32, 32}, std::pair{45, 59}}) near(x, y, grey);
    for (auto [x, y] : {std::pair{16, 32}, std::pair{47, 32}, std::pair{32, 62}, std::pair{2, 62}}) near(x, y, tinted);
}

// The story's talk rows: the speaker at position 3 lit, the other character at 9 dimmed beside it.
TEST_F(SlotPixelTest, TheSpeakerHighlightedAndTheOtherDimmed) {
    MorvaEngine::Object::DestroyImmediate(view->get_gameObject());
    CharacterPositionView* speaker = MakeSlot("Speaker", 3);
    CharacterPositionView* other = MakeSlot("Other", 9);
    speaker->Highlight(true);
    other->Highlight(false);
    Draw();
    auto near = [&](int x, int y, const std::vector<int>& want) {
        EXPECT_TRUE(Near(At(x, y), want, 3)) << Describe(x, y);
    };
    // The speaker 0..32 the whole height, the other 32.8..63.2 up to 60.8.
    for (auto [x, y] : {std::pair{1, 1}, std::pair{16, 32}, std::pair{30, 62}}) near(x, y, kWhite);
    for (auto [x, y] : {std::pair{34, 1}, std::pair{48, 32}, std::pair{62, 59}}) near(x, y, grey);
    near(48, 62, tinted);
}

// A character brought in by the story's slide: 0.3 s (eased) from off the left edge (its centre at -48, half its
// 32-pixel width beyond the edge) to position 6, fading in over the first 0.2 s. Three frames in it has come
// a third of the way, its right edge near x 21, still see-through; at the end it stands at 16..48, opaque.
TEST_F(SlotPixelTest, ACharacterSlidingInFromTheLeft) {
    MorvaEngine::Object::DestroyImmediate(view->get_gameObject());
    CharacterPositionView* slot = MakeSlot("Arriving", 6, false);
    for (int x : {2, 30, 60}) EXPECT_TRUE(Near(At(x, 32), tinted, 3)) << Describe(x, 32);  // hidden
    slot->Appear(Vantor::Model::CharacterTheaterAppearanceType::SlideInFromLeft, nullptr);
    for (int i = 0; i < 3; ++i) Draw();
    for (int x : {2, 10, 18}) {
        const std::vector<int> at = At(x, 32);
        EXPECT_TRUE(at[0] > tinted[0] + 20 && at[0] < 250 && at[2] > tinted[2] && at[2] < 250) << Describe(x, 32);
    }
    for (int x : {26, 40}) EXPECT_TRUE(Near(At(x, 32), tinted, 3)) << Describe(x, 32);
    for (int i = 0; i < 20; ++i) frames.Frame();
    Draw();
    EXPECT_TRUE(slot->get_IsShown());
    for (auto [x, y] : {std::pair{17, 1}, std::pair{32, 32}, std::pair{46, 62}})
        EXPECT_TRUE(Near(At(x, y), kWhite, 3)) << Describe(x, y);
    for (auto [x, y] : {std::pair{14, 32}, std::pair{50, 32}}) EXPECT_TRUE(Near(At(x, y), tinted, 3)) << Describe(x, y);
}

// The story's Shock row through its own command: the background at twice its size with four copies over it,
// each shrinking back to the picture while it fades out, started 0.2 s apart. The picture is blue with a red
// square in its middle half, so at twice the size the screen is red; a quarter second in, the first copy (on
// top) is at 1.5 times and 0.4 opaque, its blue border over the screen's edge, the centre still red. At the end
// the picture is back at its size and the copies are gone from sight.
TEST_F(TheaterPixelTest, TheShockCopiesShrinkOverTheZoomedPicture) {
    BackgroundView* background = MakeBackground();
    // At the screen's own size, so the zoom's fixed point (half the screen height over the texture's height)
    // is the screen's centre.
    std::vector<Color> texels;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            texels.push_back(x >= 16 && x < 48 && y >= 16 && y < 48 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
    background->SetTexture(Texture(64, 64, texels));
    // The other full-screen views the command clears first; the slide's Start (its edge sprite) never runs.
    GameObject* fillObject = scene.Child(root, "Fill");
    fillObject->AddComponent<UITexture>()->SetDimensions(64, 64);
    fillObject->AddComponent<FullScreenFillView>();
    GameObject* fadeObject = scene.Child(root, "FadeSheet");
    fadeObject->AddComponent<UITexture>()->SetDimensions(64, 64);
    fadeObject->AddComponent<FadableView>();
    fadeObject->AddComponent<FullScreenFadableView>();
    GameObject* slideObject = scene.Child(root, "Slide");
    slideObject->AddComponent<UIWidget>();
    slideObject->AddComponent<FullScreenSlidableView>()->set_enabled(false);
    scene.Child(root, "Skip")->AddComponent<SkipButtonView>();
    Draw();
    const std::vector<int> red{255, 0, 0}, blue{0, 0, 255};
    auto near = [&](int x, int y, const std::vector<int>& want) {
        const std::vector<int> at = At(x, y);
        EXPECT_TRUE(Near(at, want, 3)) << x << "," << y << ": " << at[0] << " " << at[1] << " " << at[2];
    };
    near(4, 32, blue);
    near(32, 32, red);

    auto* shock =
        managed::New<FullScreenEffect>(Vantor::Model::FullScreenEffectType::Shock, FullScreenEffect::Timing::Post);
    background->StartCoroutine(shock->Execute(nullptr));
    for (int i = 0; i < 14; ++i) frames.Frame();
    Draw();  // 0.25 s
    const std::vector<int> edge = At(4, 32);
    EXPECT_TRUE(edge[0] > 110 && edge[0] < 200 && edge[1] < 4 && edge[2] > 60 && edge[2] < 145)
        << edge[0] << " " << edge[1] << " " << edge[2];
    near(32, 32, red);
    near(12, 32, red);  // inside every copy's red square

    for (int i = 0; i < 120 && !shock->get_IsCompleted(); ++i) frames.Frame();
    ASSERT_TRUE(shock->get_IsCompleted());
    Draw();
    near(4, 32, blue);
    near(12, 32, blue);
    near(32, 32, red);
}

class SlidePixelTest : public TheaterPixelTest {
  protected:
    void SetUp() override {
        TheaterPixelTest::SetUp();
        if (HasFatalFailure()) return;
        // A white backdrop under the sheet, so its black body shows.
        auto* backdrop = scene.Child(root, "Backdrop")->AddComponent<UITexture>();
        backdrop->set_mainTexture(MakeSolidTexture(Color{1, 1, 1, 1}));
        backdrop->SetDimensions(64, 64);
        backdrop->set_depth(1);
        // The edge's picture: 4 x 64 texels, its left half red and its right half green.
        std::vector<Color> texels;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 4; ++x) texels.push_back(x < 2 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
        auto* edgeMaterial = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
        edgeMaterial->set_mainTexture(Texture(4, 64, texels));
        scene.TrackObject(edgeMaterial);
        auto* atlas = scene.Child(root, "Atlas")->AddComponent<UIAtlas>();
        auto* data = managed::New<UISpriteData>();
        data->name = System::String::New("edge");
        data->SetRect(0, 0, 4, 64);
        atlas->get_spriteList()->Add(data);
        atlas->set_spriteMaterial(edgeMaterial);

        GameObject* container = scene.Child(root, "Slide");
        auto* widget = container->AddComponent<UIWidget>();
        widget->set_depth(10);
        auto* edge = scene.Child(container, "Edge")->AddComponent<UISprite>();
        edge->set_atlas(atlas);
        edge->set_spriteName(System::String::New("edge"));
        edge->set_depth(11);
        auto* body = scene.Child(container, "Body")->AddComponent<UITexture>();
        body->set_depth(11);
        view = container->AddComponent<FullScreenSlidableView>();
        view->sprite = edge;
        view->texture = body;
        Draw();
    }
    // A fast slide (0.4 s: 24 frames of 1/60) at its twelfth frame, drawn after a frame that takes no time (the
    // widgets' anchors follow the tween's last step there).
    void HalfWay(MorvaEngine::Coroutine* (FullScreenSlidableView::*start)(FullScreenSlidableView::SlideSpeed)) {
        (view->*start)(FullScreenSlidableView::SlideSpeed::Fast);
        for (int i = 0; i < 12; ++i) frames.Frame();
        ASSERT_EQ(view->GetTotalWidth(), 68);
        ASSERT_EQ(std::abs(view->widget->leftAnchor->absolute), 34);
        frames.Frame(0.0);
        DrawStill();
    }
    void DrawStill() {
        frames.Frame(0.0);
        auto* native = static_cast<Morva::Camera*>(ScriptingWrapperToObject(camera, Morva::Camera::kClassID));
        ASSERT_NE(native, nullptr);
        testsupport::RenderCameraFrame(*native);
    }
    FullScreenSlidableView* view = nullptr;
};

TEST_F(SlidePixelTest, HalfWayInFromTheLeftTheEdgeTrails) {
    HalfWay(&FullScreenSlidableView::SlideInFromLeft);
    // The container covers -34..34 of the screen's 0..64: body 0..30, edge 30..34 (red, then green), white after.
    EXPECT_EQ(At(2, 32), kBlack);
    EXPECT_EQ(At(27, 10), kBlack);
    EXPECT_EQ(At(30, 32), kRed);
    EXPECT_EQ(At(33, 32), kGreen);
    EXPECT_EQ(At(37, 32), kWhite);
    EXPECT_EQ(At(62, 50), kWhite);
}

TEST_F(SlidePixelTest, HalfWayInFromTheRightTheEdgeLeadsMirrored) {
    HalfWay(&FullScreenSlidableView::SlideInFromRight);
    // The container covers 30..98: the edge 30..34 mirrored (green, then red), the body from 34 on.
    EXPECT_EQ(At(2, 32), kWhite);
    EXPECT_EQ(At(27, 10), kWhite);
    EXPECT_EQ(At(30, 32), kGreen);
    EXPECT_EQ(At(33, 32), kRed);
    EXPECT_EQ(At(37, 32), kBlack);
    EXPECT_EQ(At(62, 50), kBlack);
}

class WindowPixelTest : public TheaterPixelTest {
  protected:
    void SetUp() override {
        TheaterPixelTest::SetUp();
        if (HasFatalFailure()) return;
        liroTest::ResetTextSettings();
        liroTest::BuildSampleAtlas(scene, shaders, sample);
        UIFont* font = liroTest::BuildSampleFont(scene, sample);
        ASSERT_NE(font, nullptr);

        // The arrow's picture: a green 4 x 4 sprite of an atlas of its own.
        auto* arrowMaterial = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
        arrowMaterial->set_mainTexture(Texture(4, 4, std::vector<Color>(16, Color{0, 1, 0, 1})));
        scene.TrackObject(arrowMaterial);
        auto* atlas = scene.Child(root, "WindowAtlas")->AddComponent<UIAtlas>();
        auto* data = managed::New<UISpriteData>();
        data->name = System::String::New("arrow");
        data->SetRect(0, 0, 4, 4);
        atlas->get_spriteList()->Add(data);
        atlas->set_spriteMaterial(arrowMaterial);
        auto sprite = [&](GameObject* parent, const char* name, float x, float y) {
            GameObject* go = scene.Child(parent, name);
            go->get_transform()->set_localPosition(MorvaEngine::Vector3{x, y, 0});
            auto* s = go->AddComponent<UISprite>();
            s->set_atlas(atlas);
            s->set_spriteName(System::String::New("arrow"));
            s->SetDimensions(8, 8);
            s->set_depth(20);
            return s;
        };

        GameObject* window = scene.Child(root, "TalkWindow");
        window->AddComponent<UIWidget>()->SetDimensions(64, 64);
        window->AddComponent<FadableView>();
        GameObject* plate = scene.Child(window, "NamePlate");
        plate->AddComponent<UIWidget>();
        auto* name = scene.Child(plate, "Name")->AddComponent<UILabel>();
        name->set_bitmapFont(font);
        GameObject* textObject = scene.Child(window, "Text");
        text = textObject->AddComponent<UILabel>();
        text->set_pivot(UIWidget::Pivot::TopLeft);
        textObject->get_transform()->set_localPosition(MorvaEngine::Vector3{-30, 30, 0});
        text->set_bitmapFont(font);
        text->set_overflowMethod(UILabel::Overflow::ResizeHeight);
        text->SetDimensions(60, 40);
        text->set_depth(20);
        UISprite* arrowSprite = sprite(window, "Arrow", 24, -24);
        auto* arrow = arrowSprite->get_gameObject()->AddComponent<NextPageButtonView>();
        GameObject* ringObject = scene.Child(window, "Ring");
        auto* ring = ringObject->AddComponent<EndPageButtonView>();
        ring->outer = sprite(ringObject, "Outer", -24, -24);
        ring->inner = sprite(ringObject, "Inner", -24, -24);
        view = window->AddComponent<WindowView>();
        view->background = scene.Child(window, "Frame")->AddComponent<UISprite>();
        view->nameLabel = name;
        view->displayLabel = text;
        view->nextPage = arrow;
        view->endPage = ring;
        Draw();
        view->fade->Show();
    }
    void TearDown() override {
        liroTest::ResetTextSettings();
        TheaterPixelTest::TearDown();
    }
    // Pixels of the w x h block from (x, y) (rows up) whose colour is mostly the given channel.
    int Count(int x, int y, int w, int h, int channel) {
        const std::vector<uint8_t> pixels = ReadPixelsRGBA(x, y, w, h);
        int count = 0;
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
            const bool white = r > 200 && g > 200 && b > 200;
            if (channel == 3 ? white : (pixels[i + size_t(channel)] > 200 && r + g + b < 320)) ++count;
        }
        return count;
    }
    liroTest::SampleAtlas sample;
    UILabel* text = nullptr;
    WindowView* view = nullptr;
};

TEST_F(WindowPixelTest, ARedSpanAndTheArrowOfAFullWindow) {
    view->SetText(managed::New<WindowView::NarratorList>(), System::String::New("[red]A[-]B\nC\nD\nE"),
                  TextSize::Default);
    Draw();
    EXPECT_EQ(Count(0, 0, 64, 64, 0), 0);  // nothing typed yet
    EXPECT_EQ(Count(0, 0, 64, 64, 1), 0);  // no arrow
    view->OnTapped();                      // the window up to its first stop: three lines, then the arrow
    Draw();
    EXPECT_EQ(liropixeltest::LiroPixelTest::At(0, 0), kBlack);
    // The first line's first glyph is red, its second white; the arrow is green at its place, the ring out.
    const int firstLineTop = 64 - 2;
    EXPECT_GT(Count(0, firstLineTop - 24, 22, 24, 0), 10);
    EXPECT_EQ(Count(0, firstLineTop - 24, 22, 24, 3), 0);
    EXPECT_GT(Count(22, firstLineTop - 24, 20, 24, 3), 10);
    EXPECT_EQ(Count(22, firstLineTop - 24, 20, 24, 0), 0);
    EXPECT_EQ(Count(52, 4, 8, 8, 1), 64);
    EXPECT_EQ(Count(4, 4, 8, 8, 1), 0);
}

}  // namespace
}  // namespace theaterpixeltest
