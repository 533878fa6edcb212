// Screen-space GUI elements and immediate-mode GUI styles on Mesa through the ES 2 device (and the ES 3
// device in the ES 3 process), with the built-in GUI shaders compiled from their committed texts: a
// bordered GUI texture keeps its corner texels 1:1 and draws in local-Z order, a GUI text's glyph lands
// on FreeType's own pixels, and a style box with a label is masked by the GUI clip.

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GUIElements/GUIClipDrawing.h"
#include "Runtime/GUIElements/GUIElement.h"
#include "Runtime/GUIElements/GUIText.h"
#include "Runtime/GUIElements/GUITexture.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Text/TextModule.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/ios/Screen.h"
#include "testsupport/FreeTypeGlyph.h"
#include "testsupport/GlesTestSupport.h"
#include "testsupport/PlayerSetup.h"

#if MORVA_GLES_TEST_LEVEL == 3
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
// The alias lets the fixtures and tests below compile unchanged for either device level.
typedef gles30test::DeviceES3Test GUIPixelDeviceTest;
#else
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
typedef gles20test::DeviceES2Test GUIPixelDeviceTest;
#endif

namespace guielementspixeltest {
namespace {

const char* const kGUIDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The target is cleared to this, so a pixel no element touched reads as 0, 0, 0.
const float kGUIBlack[4] = {0, 0, 0, 1};

void RegisterGUIPixelClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
    RegisterTextClasses();
}

// The order matters: SetUp fills the shaders vector in this order, and MakeFont takes
// "Font.shader" as shaders[3].
const char* const kGUIShaderFiles[] = {"Internal-GUITexture.shader", "Internal-GUITextureClip.shader",
                                       "Internal-GUITextureClipText.shader", "Font.shader"};

// Fixture with a 64 x 64 target and the built-in GUI shaders compiled from source and installed as
// overrides. Whatever a test creates through the helpers is recorded in the three vectors, which
// TearDown empties of live objects in dependency order.
class GUIElementsPixelTest : public GUIPixelDeviceTest {
  protected:
    void SetUp() override {
        testsupport::StartPlayerObjectModel(&RegisterGUIPixelClasses);
        GUIPixelDeviceTest::SetUp();
        // A fatal assertion inside the base SetUp only returns from that function, so it has to be
        // checked before a device is used here.
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        ios::GetScreenManager().UpdateSurfaceSize(64, 64, 3);
        for (const char* file : kGUIShaderFiles) {
            // Collects output while this shader compiles, so a failed assertion can show it next
            // to the file name.
            testsupport::GlesCapturedOutput log;
            Morva::Shader* shader = CreateObject<Morva::Shader>();
            shader->SetName(file);
            ASSERT_TRUE(shader->SetScriptText(testsupport::BuiltinShaderSource(file))) << file << log.All();
            ASSERT_TRUE(shader->IsSupported()) << file << log.All();
            // From here on the drawing code finds this shader by name and needs no built-in
            // resource file.
            SetGUIBuiltinShaderOverride(file, shader);
            shaders.push_back(shader);
        }
        GetGfxDevice().Clear(7, kGUIBlack, 1.0f, 0);
    }
    // GoogleTest runs this even after a fatal failure in SetUp, so the vectors may be only partly
    // filled. Users go before what they use: game objects with their components, then materials,
    // then textures and fonts, and the shaders last.
    void TearDown() override {
        for (Morva::GameObject* go : gameObjects) DestroyObjectImmediate(go);
        ApplyPendingGUIElementChanges();
        // The materials must be fetched while the overrides still stand. Removing the GUI texture
        // override also clears the remembered material ID, after which the getter could no longer
        // return the existing one to be destroyed.
        for (Morva::Material* material : {GetGUITextureMaterial(), GetGUIClipMaterial(), GetGUIClipTextMaterial()})
            if (material != nullptr) DestroySingleObject(material);
        for (Morva::Object* object : objects) DestroySingleObject(object);
        for (const char* file : kGUIShaderFiles) SetGUIBuiltinShaderOverride(file, nullptr);
        ResetGUIClipMaterials();
        for (Morva::Shader* shader : shaders) DestroySingleObject(shader);
        Tintora::StaticCleanup();
        GUIPixelDeviceTest::TearDown();
    }

    // A point-sampled RGBA texture whose texel (x, y) is colour(x, y).
    template <class ColorOf>
    Morva::Texture2D* MakeTexture(int width, int height, ColorOf colorOf) {
        Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
        objects.push_back(texture);
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions can only be used in
        // functions returning void.
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) texture->SetPixel(0, x, y, colorOf(x, y));
        texture->SetFilterMode(0);
        texture->Apply(false, false);
        return texture;
    }

    // Places an element at the middle of the view, so the inset is measured from pixel (32, 32); z
    // only decides the drawing order.
    GUITexture* MakeElement(Morva::Texture* texture, float z, const Rectf& inset) {
        Morva::GameObject* go = CreateGameObject("GUITexture", "Transform", "GUITexture", nullptr);
        gameObjects.push_back(go);
        go->GetTransform()->SetLocalPosition(Vector3f(0.5f, 0.5f, z));
        // Zero scale removes the viewport-sized part of the rectangle and leaves the inset's width
        // and height as the exact pixel size.
        go->GetTransform()->SetLocalScale(Vector3f(0, 0, 0));
        auto* element = static_cast<GUITexture*>(go->FindComponentOfClass(GUITexture::kClassID));
        element->SetPixelInset(inset);
        element->SetTexture(texture);
        return element;
    }

    // A dynamic DejaVu font at 16 pixels with a default material over "Font.shader".
    Morva::Font* MakeFont() {
        // Kept in the fixture because the text test renders its reference glyph from the same
        // bytes.
        fontBytes = testsupport::ReadTestFileBytes(kGUIDejaVuSans);
        EXPECT_FALSE(fontBytes.empty()) << kGUIDejaVuSans << " (fonts-dejavu-core)";
        Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
        Morva::Font* font = CreateObject<Morva::Font>();
        // Gives the new font its defaults first, so only the fields assigned below differ from
        // them.
        font->Reset();
        FontLayout& layout = font->GetLayout();
        layout.m_ConvertCase = kDynamicFont;
        layout.m_FontData.assign(fontBytes.begin(), fontBytes.end());
        layout.m_FontSize = 16;
        layout.m_FontNames = {"DejaVu Sans"};
        layout.m_Texture.SetInstanceID(texture->GetInstanceID());
        Morva::Material* material = Morva::Material::CreateMaterialWithShader(shaders[3], 0);
        material->SetTexture(FastPropertyName("_MainTex").index, texture);
        layout.m_DefaultMaterial.SetInstanceID(material->GetInstanceID());
        // Comes after the layout is complete, since the font data, size, texture and material set
        // above are what it wakes up with.
        font->AwakeAfterLoad(1);
        // Put at the front in this order so that TearDown destroys the font before its material,
        // and the material before its texture.
        objects.insert(objects.begin(), {font, material, texture});
        return font;
    }

    // Pixels are four bytes each in rows of 64, and row 0 is the bottom one, as glReadPixels
    // delivers them.
    uint8_t Red(const std::vector<uint8_t>& pixels, int x, int y) { return pixels[(size_t(y) * 64 + size_t(x)) * 4]; }

    std::vector<Morva::Shader*> shaders;
    std::vector<Morva::Object*> objects;
    std::vector<Morva::GameObject*> gameObjects;
    std::string fontBytes;
};

// Draws a bordered pattern with a small red square over it and compares the result with the source
// texels. Each pattern texel encodes its own column in red and its row in green, so a shifted or
// stretched sample shows up as a wrong value. The constant blue of 100 sets even texel (0, 0)
// apart from the black background.
TEST_F(GUIElementsPixelTest, BorderedTextureKeepsCornerTexelsAndDrawsInLocalZOrder) {
    // Channel values up to 124 stay exact under the shader's doubling of the default grey tint.
    Morva::Texture2D* pattern =
        MakeTexture(32, 32, [](int x, int y) { return ColorRGBAf(4 * x / 255.0f, 4 * y / 255.0f, 100 / 255.0f, 1); });
    Morva::Texture2D* red = MakeTexture(2, 2, [](int, int) { return ColorRGBAf(120 / 255.0f, 0, 0, 1); });
    // Made first (lower instance ID) but on top through its larger local Z.
    MakeElement(red, 2, Rectf(-4, -4, 8, 8));
    // The inset spans 32 - 24 = 8 to 56 on both axes, and the red square above spans 28 to 36,
    // inside the stretched middle and clear of the corners checked below.
    GUITexture* bordered = MakeElement(pattern, 1, Rectf(-24, -24, 48, 48));
    bordered->SetBorders(8, 8, 8, 8);

    RenderGUIElements(GUILayerCamera{Rectf(0, 0, 64, 64), 0xFFFFFFFFu});
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    auto at = [&](int x, int y) {
        const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // The 48-pixel rectangle (8..56): 8 x 8 corner cells show 8 x 8 texels 1:1, the middle stretches.
    int wrong = 0;
    // The far cells start at pixel 56 - 8 = 48 and show the texels from 32 - 8 = 24 on.
    const int cellPixel[2] = {8, 48}, cellTexel[2] = {0, 24};
    for (int cy = 0; cy < 2; ++cy)
        for (int cx = 0; cx < 2; ++cx)
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i) {
                    const int tx = cellTexel[cx] + i, ty = cellTexel[cy] + j;
                    // Mismatches are counted, so an error across the 256 corner pixels gives one
                    // failure instead of hundreds.
                    if (at(cellPixel[cx] + i, cellPixel[cy] + j) != std::vector<int>{4 * tx, 4 * ty, 100}) ++wrong;
                }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(at(31, 31), (std::vector<int>{120, 0, 0})) << "the larger local Z is drawn last";
    // The middle 32 pixels stretch texels 8..24: pixel 27 samples texel 8 + 11.5 / 2, pixel 31 texel 15.
    EXPECT_EQ(at(27, 31), (std::vector<int>{4 * 13, 4 * 15, 100})) << "the stretched middle";
    // Column 7 and row 56 are the first pixels outside the left and upper edges, so a rectangle
    // one pixel too large on those sides is caught.
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(at(7, i), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(at(i, 56), (std::vector<int>{0, 0, 0}));
    }
}

// Takes the glyph's position from the text generator and its expected pixels from FreeType
// directly, then checks the whole target: exact values inside the quad and black everywhere else.
TEST_F(GUIElementsPixelTest, GUITextGlyphLandsOnFreeTypePixels) {
    Morva::Font* font = MakeFont();
    Morva::GameObject* go = CreateGameObject("GUIText", "Transform", "GUIText", nullptr);
    gameObjects.push_back(go);
    // In the 64-pixel view this anchors the text at x = 0.25 * 64 = 16 and y = 0.75 * 64 = 48, the
    // origin used for the quad below.
    go->GetTransform()->SetLocalPosition(Vector3f(0.25f, 0.75f, 0));
    auto* text = static_cast<GUIText*>(go->FindComponentOfClass(GUIText::kClassID));
    text->SetFont(font);
    text->SetText("H");

    RenderGUIElements(GUILayerCamera{Rectf(0, 0, 64, 64), 0xFFFFFFFFu});
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);

    // Where the glyph quad lands: (16 + x, 48 - y) for a generator vertex (x, y), anchor upper left.
    TextMeshGenerator* g =
        GetTextMeshGenerator(UTF16String("H"), font, 0, 0, true, true, ColorRGBA32(255, 255, 255, 255), 0, 0, 4, 1, 0);
    ASSERT_NE(g->GetMesh(), nullptr);
    ASSERT_GE(g->GetMesh()->GetVertexCount(), 4u);
    // The extremes start far outside the view, so the first vertex replaces all four.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    StrideIterator<Vector3f> it = g->GetMesh()->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    // The first quad is the glyph's (the layout may close the line with an empty one).
    for (int i = 0; i < 4; ++i, ++it) {
        x0 = std::min(x0, 16 + (*it).x), x1 = std::max(x1, 16 + (*it).x);
        // Generator y grows downwards while the screen's grows upwards, so it is subtracted from
        // 48.
        y0 = std::min(y0, 48 - (*it).y), y1 = std::max(y1, 48 - (*it).y);
    }
    const testsupport::ReferenceGlyph reference = testsupport::RenderGlyphWithFreeType(fontBytes, 'H', 16);
    // Equal sizes mean one bitmap texel per screen pixel, which the direct comparison below needs;
    // they also keep its index inside the reference bitmap.
    ASSERT_EQ(int(x1 - x0), reference.width);
    ASSERT_EQ(int(y1 - y0), reference.rows);
    ASSERT_EQ(x0, float(int(x0))) << "pixel-correct quads sit on whole pixels";
    int differing = 0, inked = 0, outside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool inQuad = x >= x0 && x < x1 && y >= y0 && y < y1;
            if (!inQuad) {
                outside += Red(pixels, x, y) != 0 ? 1 : 0;
                continue;
            }
            // The reference bitmap starts with its top row and the read-back with the bottom one,
            // so rows are flipped: y = y1 - 1 reads row 0 and y = y0 the last row.
            const int row = int(y1) - 1 - y, column = x - int(x0);
            const uint8_t expected = reference.pixels[size_t(row * reference.width + column)];
            differing += Red(pixels, x, y) != expected ? 1 : 0;
            inked += expected != 0 ? 1 : 0;
        }
    // Without this, an empty reference glyph would match an empty screen and the test would pass
    // with nothing drawn.
    EXPECT_GT(inked, 10);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(outside, 0);
}

// Adds a fresh immediate-mode GUI state with a repaint event and an open clip stack to the element
// fixture, so that GUIStyle::Draw can be called directly and its pixels read back.
class GUIStylePixelTest : public GUIElementsPixelTest {
  protected:
    void SetUp() override {
        GUIElementsPixelTest::SetUp();
        if (HasFatalFailure()) return;
        // Discards any state left by an earlier test in the same process, so events and clips
        // start from nothing.
        DestroyGUIState();
        CreateGUIState();
        SetGUIDrawSink(nullptr);
        // The event type is set before the clip stack begins, because Begin is given that event.
        GetGUIState().GetEvent().type = InputEvent::kRepaint;
        GetGUIState().m_Clip.Begin(GetGUIState().GetEvent());
    }
    void TearDown() override {
        // The default font has to be let go first, since the base TearDown destroys the font
        // object it refers to.
        SetDefaultGUIFont(nullptr);
        DestroyGUIState();
        GUIElementsPixelTest::TearDown();
    }
    // A 16 x 16 box skin: a 4-texel green frame around blue.
    int BoxTexture() {
        Morva::Texture2D* box = MakeTexture(16, 16, [](int x, int y) {
            const bool frame = x < 4 || y < 4 || x >= 12 || y >= 12;
            return frame ? ColorRGBAf(0, 200 / 255.0f, 0, 1) : ColorRGBAf(0, 0, 220 / 255.0f, 1);
        });
        // A style state refers to its background by instance ID; the texture itself stays owned by
        // the fixture's objects list.
        return box->GetInstanceID();
    }
    // GUI space has y down: GUI row y is GL row 63 - y.
    std::vector<int> AtGUI(const std::vector<uint8_t>& pixels, int x, int y) {
        const uint8_t* p = &pixels[(size_t(63 - y) * 64 + size_t(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    }
};

// Draws a box larger than the clip and a centred label, then checks that nothing lands outside the
// clip, that the box keeps its place instead of shrinking to fit, and that the glyph sits in the
// middle.
TEST_F(GUIStylePixelTest, BoxAndLabelDrawInsideTheClip) {
    Morva::Font* font = MakeFont();
    SetDefaultGUIFont(font);
    Morva::GUIStyle box;
    box.m_States[0].background = BoxTexture();
    box.m_Border = Morva::RectOffset{4, 4, 4, 4};
    Morva::GUIStyle label;
    label.m_States[0].textColor = ColorRGBAf(1, 1, 1, 1);
    label.m_Alignment = 4;
    Morva::GUIContent empty;
    Morva::GUIContent text;
    text.text = UTF16String("H");

    // A group clip of 40 x 40 at (12, 12); the box reaches beyond it on every side.
    GUIState& state = GetGUIState();
    state.m_Clip.Push(state.GetEvent(), Rectf(12, 12, 40, 40), Vector2f(0, 0), Vector2f(0, 0), false);
    // Coordinates are relative to the clip's origin, so -4 becomes 12 - 4 = 8 and the far edge 8 +
    // 48 = 56, four pixels past the clip on each side.
    box.Draw(state, Rectf(-4, -4, 48, 48), empty, false, false, false, false);
    label.Draw(state, Rectf(0, 0, 40, 40), text, false, false, false, false);
    state.m_Clip.Pop(state.GetEvent());
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);

    // The box spans GUI pixels 8..56; only 12..52 is inside the clip.
    int outsideClip = 0;
    // Covers every pixel outside 12..51 on either axis, including the four-pixel band where the
    // unclipped box would have drawn its green frame.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (x < 12 || x >= 52 || y < 12 || y >= 52) outsideClip += AtGUI(pixels, x, y) != std::vector<int>{0, 0, 0};
    EXPECT_EQ(outsideClip, 0);
    // The frame's 4-texel border at 1:1 just inside the clip's corner (box pixels 4..7 of 48), the
    // stretched blue middle elsewhere.
    EXPECT_EQ(AtGUI(pixels, 12, 20), (std::vector<int>{0, 0, 220}));
    // Pixel 12 is box pixel 12 - 8 = 4, the first one past the frame, and pixel 51 is box pixel
    // 43, the last one before it. The clip therefore removes the whole frame, and blue reaches
    // into its corners. Green here would mean the box had been squeezed into the clip.
    EXPECT_EQ(AtGUI(pixels, 20, 12), (std::vector<int>{0, 0, 220}));
    EXPECT_EQ(AtGUI(pixels, 52 - 1, 52 - 1), (std::vector<int>{0, 0, 220}));
    EXPECT_EQ(AtGUI(pixels, 13, 13), (std::vector<int>{0, 0, 220}));
    // The label's glyph: white ink over blue, centred across the clip.
    int ink = 0, left = 64, right = -1;
    // The box's blue has no red in it, so a red value above 200 can only come from the label;
    // faint edge pixels of the glyph are left out.
    for (int y = 12; y < 52; ++y)
        for (int x = 12; x < 52; ++x)
            if (AtGUI(pixels, x, y)[0] > 200) {
                ++ink;
                left = std::min(left, x), right = std::max(right, x);
            }
    EXPECT_GT(ink, 10);
    // right is the last inked column, so right + 1 is the ink's outer edge: columns 27 to 36 give
    // a centre of 32, the middle of the clip at 12 + 40 / 2. The tolerance leaves room for uneven
    // space beside the glyph and for rounding to whole pixels.
    EXPECT_NEAR((left + right + 1) / 2.0, 32.0, 1.5);
}

// The counterpart without cutting: the clip covers the whole target, so the box from (8, 8) to
// (56, 40) shows its complete frame, and the probes sit on both sides of each change of colour.
TEST_F(GUIStylePixelTest, FrameCornersAreOneToOneInsideAWideClip) {
    Morva::GUIStyle box;
    box.m_States[0].background = BoxTexture();
    box.m_Border = Morva::RectOffset{4, 4, 4, 4};
    Morva::GUIContent empty;
    GUIState& state = GetGUIState();
    state.m_Clip.Push(state.GetEvent(), Rectf(0, 0, 64, 64), Vector2f(0, 0), Vector2f(0, 0), true);
    box.Draw(state, Rectf(8, 8, 48, 32), empty, false, false, false, false);
    state.m_Clip.Pop(state.GetEvent());
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    const std::vector<int> green{0, 200, 0}, blue{0, 0, 220}, black{0, 0, 0};
    EXPECT_EQ(AtGUI(pixels, 8, 8), green);
    // Pixel 11 is the last of the four frame pixels starting at 8, and 12 the first of the middle.
    EXPECT_EQ(AtGUI(pixels, 11, 11), green);
    EXPECT_EQ(AtGUI(pixels, 12, 12), blue);
    // At the far corner, (55, 39) is the box's last pixel, and the frame begins at 56 - 4 = 52 and
    // 40 - 4 = 36, which the next two probes straddle.
    EXPECT_EQ(AtGUI(pixels, 55, 39), green);
    EXPECT_EQ(AtGUI(pixels, 51, 35), blue);
    EXPECT_EQ(AtGUI(pixels, 52, 36), green);
    EXPECT_EQ(AtGUI(pixels, 30, 10), green) << "the top frame stretches across";
    // The first column left of the box and, in the next line, the first row below it must still be
    // background.
    EXPECT_EQ(AtGUI(pixels, 7, 20), black);
    EXPECT_EQ(AtGUI(pixels, 30, 40), black);
}

}  // namespace
}  // namespace guielementspixeltest
