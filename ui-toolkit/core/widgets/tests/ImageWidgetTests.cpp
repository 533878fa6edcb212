// The image widgets over their sources: atlas sprites (name setter, the first sprite for no name, padding
// insets, pixel-perfect sizes, the stored centre switch, the flip-book's string order), whole textures
// (the single-widget draw call, the UV rectangle, odd sizes, fixed aspect, premultiplied materials) and
// engine sprites (trimmed margins as padding, the next sprite, the flip-book's signed frame rate).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Sprite.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/tests/SampleAtlas.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace imagewidgettest {
using MorvaEngine::Color32;
using MorvaEngine::GameObject;
using MorvaEngine::Rect;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using MorvaEngine::Vector4;
using Str = System::String;
using Type = UIBasicSprite::Type;
using Flip = UIBasicSprite::Flip;

// Finds a field by name in the object's class metadata and returns a reference into the object at
// that field's offset, so a test can read and write state that no accessor exposes. The cast
// checks nothing: T has to be the field's stored type, as bool is for "mFillCenter".
template <class T>
T& StoredField(System::Object* obj, const char* name) {
    managed::Field* f = obj->GetClass()->FindField(name);
    EXPECT_NE(f, nullptr) << name;
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(obj) + f->GetOffset());
}

// Compares two Vector4s component by component. For drawn rectangles these are the left, bottom,
// right and top edges, not a position and a size. The tolerance allows for the rounding of scaled
// padding.
void ExpectRect(Vector4 actual, Vector4 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-4f) << what;
}

class ImageWidgetTest : public liroTest::ToolkitTest {
  protected:
    // The UI root has to exist before a test body runs, because Widget hangs its objects under
    // ui.root.
    void SetUp() override {
        liroTest::ToolkitTest::SetUp();
        ui = MakeUI();
    }
    // Builds a sprite record that belongs to no atlas until it is put in a sprite list. Padding is
    // passed as left, right, top, bottom, a different order from the left, bottom, right, top of
    // the expected rectangles. Records all start at 0, 0 and may overlap in the texture; the tests
    // depend on their sizes, not on their pixels.
    UISpriteData* Record(const char* name, int w, int h, int pl = 0, int pr = 0, int pt = 0, int pb = 0) {
        auto* sd = managed::New<UISpriteData>();
        sd->name = Str::New(name);
        sd->SetRect(0, 0, w, h);
        sd->paddingLeft = pl;
        sd->paddingRight = pr;
        sd->paddingTop = pt;
        sd->paddingBottom = pb;
        return sd;
    }
    // Keeps the records in the order given, which matters because a sprite without a name takes
    // the first one. More records can be added later through get_spriteList().
    UIAtlas* Atlas(std::initializer_list<UISpriteData*> records) {
        auto* atlas = scene.Make("Atlas")->AddComponent<UIAtlas>();
        auto* list = managed::New<UIAtlas::SpriteList>();
        for (UISpriteData* r : records) list->Add(r);
        atlas->set_spriteList(list);
        atlas->set_spriteMaterial(shaders.MaterialFor("Unlit/Transparent Colored", Texture(64, 64)));
        return atlas;
    }
    // Only the size and the identity of these textures matter to the tests; no pixels are written.
    MorvaEngine::Texture2D* Texture(int w, int h) {
        auto* t = managed::New<MorvaEngine::Texture2D>(w, h, MorvaEngine::TextureFormat::RGBA32, false);
        scene.TrackObject(t);
        return t;
    }
    // With the default bottom-left pivot the local rectangle starts at 0, 0, so a 64 x 64 widget
    // without padding spans {0, 0, 64, 64}. A centred pivot would make it run from -32 to 32 and
    // shift every expected rectangle.
    template <class T>
    T* Widget(const char* name, int w, int h, UIWidget::Pivot pivot = UIWidget::Pivot::BottomLeft) {
        auto* widget = scene.Child(ui.root, name)->AddComponent<T>();
        widget->set_pivot(pivot);
        widget->SetDimensions(w, h);
        return widget;
    }
    // Calls the widget's fill directly with fresh lists, so the UVs can be read without a panel or
    // a frame. For a simple quad, entry 0 is the lower left corner and entry 2 the upper right
    // one.
    std::vector<Vector2> FillUVs(UIWidget* w) {
        auto* v = managed::New<BetterList<Vector3>>();
        auto* u = managed::New<BetterList<Vector2>>();
        auto* c = managed::New<BetterList<Color32>>();
        w->OnFill(v, u, c);
        // The copy is bounded by size, not by the buffer's length, which may be larger. A fill
        // that adds nothing can leave the buffer null; both ends are then null and the vector is
        // empty.
        return std::vector<Vector2>(u->buffer ? u->buffer->Get() : nullptr,
                                    u->buffer ? u->buffer->Get() + u->size : nullptr);
    }

    liroTest::TestUI ui;
};

TEST_F(ImageWidgetTest, TheSpriteNameSetterClearsTheRecordOnlyOnAChange) {
    UIAtlas* atlas = Atlas({Record("first", 8, 8), Record("second", 16, 16)});
    auto* s = Widget<UISprite>("S", 20, 20);
    s->set_atlas(atlas);  // no name: the atlas's first sprite and its name
    EXPECT_EQ(s->get_spriteName()->ToUTF8(), "first");
    EXPECT_EQ(s->GetAtlasSprite()->width, 8);
    // The frame rebuilds the widget and clears its changed flag, so what the flag says next comes
    // from the name setter alone.
    frames.Frame();
    EXPECT_FALSE(s->get_hasChangedSinceRebuild());
    s->set_spriteName(Str::New("first"));
    EXPECT_FALSE(s->get_hasChangedSinceRebuild());
    s->set_spriteName(Str::New("second"));
    EXPECT_TRUE(s->get_hasChangedSinceRebuild());
    EXPECT_EQ(s->GetAtlasSprite()->width, 16);
    s->set_spriteName(Str::New("missing"));  // an unknown name is no sprite, not the first one
    EXPECT_EQ(s->GetAtlasSprite(), nullptr);
    EXPECT_FALSE(s->get_isValid());
    s->set_spriteName(nullptr);  // empty: the first again
    // This check has to come before GetAtlasSprite: that call picks the first record and stores
    // its name, after which the getter answers "first".
    EXPECT_EQ(s->get_spriteName()->ToUTF8(), "");
    EXPECT_EQ(s->GetAtlasSprite()->width, 8);
    EXPECT_EQ(s->get_spriteName()->ToUTF8(), "first");
}

// Sliced and filled cases by the numbers: a sliced sprite keeps a left padding of 2 as 2 units
// although the widget is 200 wide, and a horizontal flip moves it to the right edge, 200 - 2 =
// 198. The filled one is 30 + 3 + 1 = 34 texels high in 68 units, a scale of 2; the vertical flip
// puts the top padding of 3 below, giving 6 at the bottom and 68 - 2 = 66 at the top.
TEST_F(ImageWidgetTest, PaddingInsetsTheSpriteScaledWhenSimpleAndOneToOneWhenSliced) {
    struct Case {
        Type type;
        Flip flip;
        int w, h, pl, pr, pt, pb, widgetW, widgetH;
        Vector4 expected;
    } cases[] = {
        // 30 x 30 with 1 around: 32 x 32, even, drawn in 64 x 64: twice the padding on every side.
        {Type::Simple, Flip::Nothing, 30, 30, 1, 1, 1, 1, 64, 64, {2, 2, 62, 62}},
        // An odd width gets a unit more on the right, scaled: 31 texels in 62 units end 2 short.
        {Type::Simple, Flip::Nothing, 31, 30, 0, 0, 1, 1, 62, 64, {0, 2, 60, 62}},
        {Type::Sliced, Flip::Nothing, 30, 30, 2, 0, 0, 0, 200, 50, {2, 0, 200, 50}},
        {Type::Sliced, Flip::Horizontally, 30, 30, 2, 0, 0, 0, 200, 50, {0, 0, 198, 50}},
        {Type::Filled, Flip::Vertically, 30, 30, 0, 0, 3, 1, 68, 68, {0, 6, 68, 66}},
        {Type::Tiled, Flip::Nothing, 30, 30, 5, 5, 5, 5, 64, 64, {0, 0, 64, 64}},  // tiles ignore padding
    };
    for (const Case& c : cases) {
        UIAtlas* atlas = Atlas({Record("s", c.w, c.h, c.pl, c.pr, c.pt, c.pb)});
        auto* s = Widget<UISprite>("S", c.widgetW, c.widgetH);
        s->set_type(c.type);
        s->set_flip(c.flip);
        // No sprite name is set: the atlas holds one record, which the widget takes as the first.
        s->set_atlas(atlas);
        ExpectRect(s->get_drawingDimensions(), c.expected, "type " + std::to_string(int(c.type)));
    }
    // The sample's trimmed icon: 28 + 2 + 2 = 32 texels, drawn in 64 units.
    liroTest::SampleAtlas sample;
    liroTest::BuildSampleAtlas(scene, shaders, sample);
    UISprite* icon = LiroTools::AddSprite(ui.root, sample.atlas, Str::New("icon_star"));
    EXPECT_EQ(icon->get_type(), Type::Simple);
    icon->set_pivot(UIWidget::Pivot::BottomLeft);
    icon->SetDimensions(64, 64);
    // Two texels of padding at 64 / 32 = 2 units each inset every side by 4, and 64 - 4 = 60.
    ExpectRect(icon->get_drawingDimensions(), Vector4{4, 4, 60, 60}, "icon_star");
}

// The type follows from the record: a border makes the sprite sliced. Without an atlas there is no
// record to look at, so the widget is still created, but as a simple sprite that is not valid.
TEST_F(ImageWidgetTest, AddSpriteMakesASlicedSpriteOfABorderedName) {
    liroTest::SampleAtlas sample;
    liroTest::BuildSampleAtlas(scene, shaders, sample);
    UISprite* window = LiroTools::AddSprite(ui.root, sample.atlas, Str::New("window"));
    EXPECT_EQ(window->get_type(), Type::Sliced);
    EXPECT_EQ(window->get_atlas(), sample.atlas);
    EXPECT_EQ(window->get_spriteName()->ToUTF8(), "window");
    EXPECT_EQ(window->get_gameObject()->get_name()->ToUTF8(), "Sprite");
    EXPECT_EQ(window->get_width(), 100);
    ExpectRect(window->get_border(), Vector4{8, 8, 8, 8}, "window border");
    UISprite* missing = LiroTools::AddSprite(ui.root, nullptr, Str::New("window"));
    EXPECT_EQ(missing->get_type(), Type::Simple);
    EXPECT_FALSE(missing->get_isValid());
}

// The size is the record plus its padding, rounded up to even: 25 becomes 26, and "padded" is 30 +
// 1 + 1 = 32 by 27 + 2 + 0 = 29, so 30. A sliced sprite keeps its 50 x 50 only if the record has a
// border; a tiled one keeps it without a border too.
TEST_F(ImageWidgetTest, PixelPerfectSizesAreEvenAndKeepABorderedSlicedSize) {
    UIAtlas* atlas = Atlas({Record("plain", 25, 10), Record("padded", 30, 27, 1, 1, 2, 0)});
    auto* bordered = Record("bordered", 40, 20);
    bordered->SetBorder(4, 4, 4, 4);
    atlas->get_spriteList()->Add(bordered);
    struct Case {
        const char* name;
        Type type;
        int w, h;
    } cases[] = {{"plain", Type::Simple, 26, 10},    {"padded", Type::Simple, 32, 30},
                 {"plain", Type::Sliced, 26, 10},    {"bordered", Type::Sliced, 50, 50},  // kept
                 {"bordered", Type::Simple, 40, 20}, {"plain", Type::Tiled, 50, 50}};
    for (const Case& c : cases) {
        auto* s = Widget<UISprite>("S", 50, 50);
        s->set_type(c.type);
        s->set_atlas(atlas);
        s->set_spriteName(Str::New(c.name));
        // Off-grid on purpose: MakePixelPerfect also rounds the local position, here 2.6 to 3.
        s->get_cachedTransform()->set_localPosition(Vector3{0.4f, 2.6f, 0});
        s->MakePixelPerfect();
        EXPECT_EQ(s->get_width(), c.w) << c.name << " " << int(c.type);
        EXPECT_EQ(s->get_height(), c.h) << c.name << " " << int(c.type);
        EXPECT_EQ(s->get_cachedTransform()->get_localPosition().y, 3.0f);
    }
    // The pixel size is applied before the rounding to even: 25 * 2 = 50 is even already, whereas
    // rounding first would give 26 * 2 = 52.
    atlas->set_pixelSize(2);
    auto* s = Widget<UISprite>("S", 50, 50);
    s->set_atlas(atlas);
    s->set_spriteName(Str::New("plain"));
    s->MakePixelPerfect();
    EXPECT_EQ(s->get_width(), 50);
    EXPECT_EQ(s->get_height(), 20);
}

TEST_F(ImageWidgetTest, AStoredFillCenterOfFalseHidesTheCentreAtInitialisation) {
    UIAtlas* atlas = Atlas({Record("s", 30, 30)});
    (*atlas->get_spriteList())[0]->SetBorder(5, 5, 5, 5);
    auto* s = Widget<UISprite>("S", 60, 60);
    s->set_type(Type::Sliced);
    s->set_atlas(atlas);
    // Written behind the setter's back and before the first frame, because the initialisation is
    // what reads this field.
    StoredField<bool>(s, "mFillCenter") = false;  // as an older stored sprite says
    // The getter does not answer from the stored field, so the centre still counts as filled until
    // the initialisation has run.
    EXPECT_TRUE(s->get_fillCenter());
    frames.Frame();  // Start runs the initialisation
    EXPECT_FALSE(s->get_fillCenter());
    EXPECT_EQ(s->centerType, UIBasicSprite::AdvancedType::Invisible);
    // The stored switch is set back to true once its value has moved to centerType, which holds
    // the state from then on.
    EXPECT_TRUE(StoredField<bool>(s, "mFillCenter"));
    // A bordered sliced sprite has nine cells of four vertices, 36 in all; without the centre cell
    // 32 remain.
    EXPECT_EQ(s->geometry->verts->size, 32);
    s->set_fillCenter(true);
    frames.Frame();
    EXPECT_EQ(s->geometry->verts->size, 36);
}

// String order puts "f10" before "f2" because '1' sorts before '2', and "f1" comes first as the
// shorter prefix. The record "g" does not match the prefix "f", which leaves three frames.
TEST_F(ImageWidgetTest, AFlipBookPlaysItsFramesInStringOrderAtItsRate) {
    UIAtlas* atlas = Atlas({Record("f2", 8, 8), Record("f10", 8, 8), Record("f1", 8, 8), Record("g", 8, 8)});
    auto* s = Widget<UISprite>("S", 8, 8);
    s->set_atlas(atlas);
    auto* anim = s->get_gameObject()->AddComponent<UISpriteAnimation>();
    anim->set_namePrefix(Str::New("f"));
    anim->set_framesPerSecond(10);
    ASSERT_EQ(anim->get_frames(), 3);
    anim->ResetToBeginning();
    std::vector<std::string> shown{s->get_spriteName()->ToUTF8()};
    for (int i = 0; i < 8; ++i) {
        // At 10 frames per second a frame lasts 0.1 s. Eight steps of 0.07 s make 0.56 s, so five
        // changes after the starting frame and six names in the list.
        frames.Frame(0.07);  // a frame's time in one or two steps, never two frames in one
        // Recording changes only keeps the result independent of which step happens to cross a
        // frame's end.
        if (shown.back() != s->get_spriteName()->ToUTF8()) shown.push_back(s->get_spriteName()->ToUTF8());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"f1", "f10", "f2", "f1", "f10", "f2"}));

    // Without looping it stops at the first frame's index with the last frame shown.
    anim->set_loop(false);
    anim->ResetToBeginning();
    // Each step is longer than the 0.1 s of a frame, so ten of them run well past the three
    // frames.
    for (int i = 0; i < 10; ++i) frames.Frame(0.11);
    EXPECT_FALSE(anim->get_isPlaying());
    EXPECT_EQ(s->get_spriteName()->ToUTF8(), "f2");

    // One frame never changes; a rate of 0 never advances.
    anim->set_namePrefix(Str::New("g"));
    anim->ResetToBeginning();
    EXPECT_EQ(s->get_spriteName()->ToUTF8(), "g");
    anim->set_namePrefix(Str::New("f"));
    anim->ResetToBeginning();
    anim->set_framesPerSecond(0);
    // These 2.5 seconds would be 25 frames at the earlier rate.
    for (int i = 0; i < 5; ++i) frames.Frame(0.5);
    EXPECT_EQ(s->get_spriteName()->ToUTF8(), "f1");
}

TEST_F(ImageWidgetTest, ATextureAloneInItsDrawCallWithoutMaterialSwitchesInPlace) {
    auto* t = Widget<UITexture>("T", 32, 32);
    t->set_mainTexture(Texture(16, 16));
    frames.Frame();
    ASSERT_TRUE(t->drawCall);
    UIDrawCall* dc = t->drawCall.Get();
    ASSERT_EQ(dc->widgetCount, 1);
    MorvaEngine::Texture2D* next = Texture(8, 8);
    // No frame runs between this call and the checks: the existing draw call has to carry the new
    // texture at once, with the widget still on its panel.
    t->set_mainTexture(next);
    EXPECT_TRUE(t->panel);
    EXPECT_EQ(t->drawCall.Get(), dc);
    EXPECT_EQ(dc->get_mainTexture(), next);

    // With a material the widget leaves its panel and is batched again.
    t->set_material(shaders.MaterialFor("Unlit/Transparent Colored"));
    frames.Frame();
    ASSERT_TRUE(t->drawCall);
    // Panel and draw call are let go inside the setter; the widget would join again at the next
    // frame.
    t->set_mainTexture(Texture(4, 4));
    EXPECT_FALSE(t->panel);
    EXPECT_FALSE(t->drawCall);

    // Two widgets in one draw call: a rebuild.
    t->set_material(nullptr);
    auto* u = Widget<UITexture>("U", 32, 32);
    // Sharing one texture, with no material on either, is what lets both widgets land in the same
    // draw call.
    MorvaEngine::Texture2D* shared = Texture(2, 2);
    t->set_mainTexture(shared);
    u->set_mainTexture(shared);
    frames.Frame();
    ASSERT_TRUE(t->drawCall);
    ASSERT_EQ(t->drawCall->widgetCount, 2);
    // Swapping the texture in place would change the other widget's picture too, so this widget
    // has to leave and be batched anew.
    t->set_mainTexture(Texture(2, 2));
    EXPECT_FALSE(t->panel);
}

TEST_F(ImageWidgetTest, TextureRectanglesPaddingAndAspect) {
    // The right half of a 256 x 128 texture.
    auto* t = Widget<UITexture>("T", 100, 100);
    t->set_mainTexture(Texture(256, 128));
    t->set_uvRect(Rect{0.5f, 0, 0.5f, 1});
    std::vector<Vector2> uv = FillUVs(t);
    ASSERT_EQ(uv.size(), 4u);
    EXPECT_FLOAT_EQ(uv[0].x, 0.5f);
    EXPECT_FLOAT_EQ(uv[2].x, 1.0f);
    EXPECT_FLOAT_EQ(uv[2].y, 1.0f);

    // A 101 x 50 texture in 202 x 100: a unit of padding on the right, scaled by 2.
    auto* odd = Widget<UITexture>("Odd", 202, 100);
    odd->set_mainTexture(Texture(101, 50));
    // The scale comes from the texture's own width, 202 / 101 = 2, not from the padded 102, so the
    // right edge is 202 - 2 = 200.
    ExpectRect(odd->get_drawingDimensions(), Vector4{0, 0, 200, 100}, "odd width");
    // The flip mirrors the padding as well, so the gap of 2 moves to the left side.
    odd->set_flip(Flip::Horizontally);
    ExpectRect(odd->get_drawingDimensions(), Vector4{2, 0, 202, 100}, "flipped");
    odd->set_type(Type::Sliced);
    ExpectRect(odd->get_drawingDimensions(), Vector4{0, 0, 202, 100}, "sliced: no padding");

    // Fixed aspect narrows the draw region at the next update.
    auto* wide = Widget<UITexture>("Wide", 100, 100);
    wide->set_mainTexture(Texture(100, 50));
    wide->set_fixedAspect(true);
    frames.Frame();
    // A 2 : 1 texture in a square widget fills half of its height, which leaves a quarter free
    // below and above.
    ExpectRect(wide->get_drawRegion(), Vector4{0, 0.25f, 1, 0.75f}, "bars above and below");
    wide->set_mainTexture(Texture(50, 100));
    frames.Frame();
    ExpectRect(wide->get_drawRegion(), Vector4{0.25f, 0, 0.75f, 1}, "bars left and right");
    // Unlike the narrowing, the reset needs no frame: the setter restores the full region itself.
    wide->set_fixedAspect(false);
    ExpectRect(wide->get_drawRegion(), Vector4{0, 0, 1, 1}, "reset");

    auto* perfect = Widget<UITexture>("Perfect", 10, 10);
    perfect->set_mainTexture(Texture(75, 40));
    perfect->MakePixelPerfect();
    EXPECT_EQ(perfect->get_width(), 76);
    EXPECT_EQ(perfect->get_height(), 40);
}

TEST_F(ImageWidgetTest, TexturesArePremultipliedOnlyThroughTheirMaterial) {
    auto* t = Widget<UITexture>("T", 32, 32);
    MorvaEngine::Texture2D* own = Texture(4, 4);
    // A premultiplied shader set on the widget alone does not count; the getter turns true only
    // once a material with such a shader is assigned.
    t->set_shader(shaders.Find("Unlit/Premultiplied Colored"));
    EXPECT_FALSE(t->get_premultipliedAlpha());
    // The material's texture is 8 wide and the widget's own is 4, so the checks can tell which one
    // is returned.
    MorvaEngine::Material* mat = shaders.MaterialFor("Unlit/Premultiplied Colored", Texture(8, 8));
    t->set_material(mat);
    EXPECT_TRUE(t->get_premultipliedAlpha());
    EXPECT_EQ(t->get_mainTexture()->get_width(), 8);  // the material's texture
    t->set_mainTexture(own);
    EXPECT_EQ(t->get_mainTexture(), own);  // its own texture first, the material still used
    EXPECT_EQ(t->get_material(), mat);
    // Without the material the shader falls back to the default; the one given to set_shader
    // earlier does not return.
    t->set_material(nullptr);
    EXPECT_EQ(t->get_shader(), shaders.Find("Unlit/Transparent Colored"));  // the default, found once
}

TEST_F(ImageWidgetTest, AnEngineSpritesTrimmedMarginsComeBackAsPadding) {
    SampleData::PackedPicture picture;
    MorvaEngine::Sprite* trimmed = liroTest::BuildSampleSprite(scene, "SampleTrimmed", &picture);
    ASSERT_NE(trimmed, nullptr);
    // The expectations below are derived from these numbers: 3 + 30 leaves 7 of 40 on the right,
    // and 4 + 24 leaves 4 of 32 above. If the sample changes, this check fails first.
    EXPECT_EQ((std::vector<int>{picture.trimX, picture.trimY, picture.trimWidth, picture.trimHeight}),
              (std::vector<int>{3, 4, 30, 24}));
    auto* s = Widget<UI2DSprite>("S", 40, 32);
    s->set_sprite2D(trimmed);
    ExpectRect(s->get_drawingDimensions(), Vector4{3, 4, 33, 28}, "3 left, 7 right, 4 below and above");
    s->set_flip(Flip::Horizontally);
    ExpectRect(s->get_drawingDimensions(), Vector4{7, 4, 37, 28}, "flipped");
    s->set_flip(Flip::Nothing);
    s->SetDimensions(80, 64);
    ExpectRect(s->get_drawingDimensions(), Vector4{6, 8, 66, 56}, "scaled");
    std::vector<Vector2> uv = FillUVs(s);
    ASSERT_EQ(uv.size(), 4u);
    // The UVs cover the trimmed part only, texels 3 to 33 of a texture 40 wide. They do not depend
    // on the widget's size, which is doubled here.
    EXPECT_FLOAT_EQ(uv[0].x, 3.0f / 40.0f);
    EXPECT_FLOAT_EQ(uv[2].x, 33.0f / 40.0f);
    // The natural size includes the trimmed margins: 40 x 32, not 30 x 24.
    s->MakePixelPerfect();
    EXPECT_EQ(s->get_width(), 40);
    EXPECT_EQ(s->get_height(), 32);

    // The next sprite is taken at the next update.
    const float rect[4] = {0, 0, 10, 10};
    MorvaEngine::Sprite* other =
        liroTest::MakeEngineSprite(scene, liroTest::BuildSamplePicture(scene, "SamplePicture"), rect, rect);
    s->nextSprite = other;
    EXPECT_EQ(s->get_sprite2D(), trimmed);
    frames.Frame();
    EXPECT_EQ(s->get_sprite2D(), other);
    // The pending sprite is cleared once taken, so a later change of sprite is not overwritten by
    // it.
    EXPECT_FALSE(s->nextSprite);
}

TEST_F(ImageWidgetTest, AnEngineSpriteFlipBookRunsBackwardsForANegativeRate) {
    MorvaEngine::Texture2D* tex = Texture(30, 10);
    std::vector<MorvaEngine::Sprite*> sprites;
    auto* frames3 = managed::Array<MorvaEngine::Sprite*>::New(3);
    for (int i = 0; i < 3; ++i) {
        const float rect[4] = {float(i * 10), 0, 10, 10};
        (*frames3)[i] = liroTest::MakeEngineSprite(scene, tex, rect, rect);
    }
    // Turns the sprite shown into its index in the array, or -1 while the widget shows none of
    // them.
    auto frameOf = [&](UI2DSprite* w) {
        for (int i = 0; i < 3; ++i)
            if (w->get_sprite2D() == (*frames3)[i]) return i;
        return -1;
    };
    auto* w = Widget<UI2DSprite>("W", 10, 10);
    auto* anim = w->get_gameObject()->AddComponent<UI2DSpriteAnimation>();
    anim->frames = frames3;
    anim->set_framesPerSecond(-10);
    std::vector<int> shown;
    // Seven steps for five expected values: the first ones may pass before the widget shows a
    // frame and are dropped below. At 0.11 s a step is longer than a frame's 0.1 s but shorter
    // than two.
    for (int i = 0; i < 7; ++i) {
        frames.Frame(0.11);
        shown.push_back(frameOf(w));
    }
    // Start shows frame 0 (taken at the widget's next update), then back from the last one.
    while (!shown.empty() && shown.front() == -1) shown.erase(shown.begin());
    ASSERT_GE(shown.size(), 5u);
    // A negative rate wraps from frame 0 to the last one, so the order is 0, 2, 1, 0, 2.
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 5), (std::vector<int>{0, 2, 1, 0, 2}));

    // Without looping: at frame 0 the first step backwards disables it; from the beginning (the last frame
    // for a negative rate) it plays down to frame 0 and stops there.
    anim->loop = false;
    anim->set_enabled(false);
    anim->ResetToBeginning();
    // Play switches the disabled component on again, which the check below relies on.
    anim->Play();
    EXPECT_TRUE(anim->get_isPlaying());
    // Two steps lead from frame 2 to frame 0 and the next one stops the animation; the others show
    // that it stays there.
    for (int i = 0; i < 6; ++i) frames.Frame(0.11);
    EXPECT_FALSE(anim->get_isPlaying());
    EXPECT_EQ(frameOf(w), 0);
    anim->set_enabled(true);  // at frame 0, not looping: the first step disables it
    frames.Frame(0.11);
    EXPECT_FALSE(anim->get_isPlaying());

    // A rate of 0 shows its current frame at Play and never advances.
    anim->loop = true;
    anim->set_framesPerSecond(0);
    anim->Play();
    for (int i = 0; i < 4; ++i) frames.Frame(0.5);
    EXPECT_EQ(frameOf(w), 0);
    // Without frames the next update switches the animation off, though it loops.
    anim->frames = nullptr;
    frames.Frame();
    EXPECT_FALSE(anim->get_isPlaying());
}

}  // namespace imagewidgettest
