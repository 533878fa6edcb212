// Panels drawing through the toolkit's shaders on Mesa: the UI root's camera sees one unit per pixel on
// the 64 x 64 display, test quads fill white-textured rectangles, and the read-back pixels show where
// quads land, soft-clip edges (hard at softness 0, ramping at 8), nested clips, a mask texture and the
// order of overlapping panels. The ES 2 process runs one clip case.

#include <set>
#include <utility>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/DriverWarmUp.h"
#include "Runtime/GfxDevice/gles/GlesEntryPoints.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/Runtime.h"
#include "ui-toolkit/core/panels/UIWarmUp.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace liropixeltest {

class LiroPanelPixelTest : public LiroPixelTest {
  protected:
    // A material of the toolkit's default shader over a red 2 x 2 texture that repeats: a pairing of its own, apart
    // from the quads' own material.
    MorvaEngine::Material* RepeatingRedMaterial(MorvaEngine::Texture2D** textureOut) {
        MorvaEngine::Texture2D* texture =
            Texture(2, 2, {Color{1, 0, 0, 1}, Color{1, 0, 0, 1}, Color{1, 0, 0, 1}, Color{1, 0, 0, 1}});
        texture->set_wrapMode(MorvaEngine::TextureWrapMode::Repeat);
        auto* material = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
        material->set_mainTexture(texture);
        scene.TrackObject(material);
        if (textureOut != nullptr) *textureOut = texture;
        return material;
    }

    // Queues the pairings of a hidden quad drawn with a material and texture of their own, and returns a weak handle
    // to the texture; `*madeOut` gets the instance IDs of the quad's object, the material and the texture, so that
    // nothing in the caller's frame names them.
    [[gnu::noinline]] uint32_t QueueHiddenQuadOfItsOwnTexture(std::vector<int32_t>* madeOut) {
        MorvaEngine::Texture2D* texture = Texture(1, 1, {Color{0, 1, 0, 1}});
        auto* material = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
        material->set_mainTexture(texture);
        scene.TrackObject(material);
        GameObject* hidden = scene.Child(root, "Hidden");
        Quad(hidden, 0, 0, 8, 8, Color{1, 1, 1, 1})->mat = material;
        hidden->SetActive(false);
        EXPECT_EQ(UIWarmUp::WarmUpShownWidgetsAndQueueTheRest(), 0);
        *madeOut = {hidden->GetInstanceID(), material->GetInstanceID(), texture->GetInstanceID()};
        return managed::NewWeakGCHandle(texture);
    }
    [[gnu::noinline]] static void DestroyAll(const std::vector<int32_t>& ids) {
        for (int32_t id : ids)
            if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroyObjectImmediate(object, true);
    }
};

// Softness 0 cuts the content at the clip rectangle's edge: a 40 x 40 window of a 100 x 100 quad.
TEST_F(LiroPanelPixelTest, ASoftClipPanelWithoutSoftnessCutsAtItsEdge) {
    UIPanel* clip = ClipPanel(root, Vector4{0, 0, 40, 40}, Vector2{0, 0});
    Quad(clip->get_gameObject(), 0, 0, 100, 100, Color{1, 1, 1, 1});
    Draw();
    ExpectRectangle(12, 12, 52, 52, kWhite, "softness 0");
}

#if MORVA_GLES_TEST_LEVEL == 3

TEST_F(LiroPanelPixelTest, QuadsLandOnTheirPixelsUnderAConstrainedRoot) {
    Quad(root, -16, -16, 16, 16, Color{0, 1, 0, 1});
    Draw();
    ExpectRectangle(8, 8, 24, 24, kGreen, "a green quad left of and below the centre");
    Quad(root, 10, 12, 12, 8, Color{1, 0, 0, 1}, 1);
    Draw();
    EXPECT_EQ(At(36, 40), kRed);
    EXPECT_EQ(At(47, 47), kRed);
    EXPECT_EQ(At(48, 47), kBlack);
    EXPECT_EQ(At(47, 48), kBlack);
    EXPECT_EQ(At(16, 16), kGreen);
}

TEST_F(LiroPanelPixelTest, SoftnessRampsTheEdgeMonotonicallyOverItsWidth) {
    UIPanel* clip = ClipPanel(root, Vector4{0, 0, 40, 40}, Vector2{8, 8});
    Quad(clip->get_gameObject(), 0, 0, 100, 100, Color{1, 1, 1, 1});
    Draw();
    // Along the middle row from the left edge (pixel 12) inwards.
    int previous = -1;
    for (int x = 10; x < 32; ++x) {
        int v = At(x, 32)[0];
        EXPECT_GE(v, previous) << x;
        previous = v;
        if (x < 12) {
            EXPECT_EQ(v, 0) << x;
        } else if (x < 20) {
            EXPECT_GT(v, 0) << x;
            EXPECT_LT(v, 255) << x;
        } else {
            EXPECT_EQ(v, 255) << x;
        }
    }
}

TEST_F(LiroPanelPixelTest, NestedClipsShowOnlyTheirIntersection) {
    UIPanel* outer = ClipPanel(root, Vector4{-10, 0, 60, 60}, Vector2{0, 0});
    UIPanel* inner = ClipPanel(outer->get_gameObject(), Vector4{10, 0, 60, 60}, Vector2{0, 0}, 2);
    Quad(inner->get_gameObject(), 0, 0, 100, 100, Color{1, 1, 1, 1});
    Draw();
    ExpectRectangle(12, 2, 52, 62, kWhite, "x from -20 to 20, y from -30 to 30");
}

TEST_F(LiroPanelPixelTest, ATextureMaskGatesByItsAlpha) {
    UIPanel* masked = ClipPanel(root, Vector4{0, 0, 40, 40}, Vector2{0, 0});
    masked->set_clipping(UIDrawCallClipping::TextureMask);
    masked->set_clipTexture(Texture(2, 1, {Color{1, 1, 1, 1}, Color{1, 1, 1, 0}}));
    Quad(masked->get_gameObject(), 0, 0, 40, 40, Color{1, 1, 1, 1});
    Draw();
    ExpectRectangle(12, 12, 32, 52, kWhite, "the mask's opaque left half");
}

TEST_F(LiroPanelPixelTest, OverlappingPanelsDrawInRenderQueueOrder) {
    auto* a = scene.Child(root, "A")->AddComponent<UIPanel>();
    auto* b = scene.Child(root, "B")->AddComponent<UIPanel>();
    a->set_depth(1);
    b->set_depth(2);
    Quad(a->get_gameObject(), 0, 0, 20, 20, Color{1, 0, 0, 1});
    Quad(b->get_gameObject(), 0, 0, 20, 20, Color{0, 1, 0, 1});
    Draw();
    EXPECT_EQ(At(32, 32), kGreen);
    a->set_depth(3);
    Draw();
    EXPECT_EQ(At(32, 32), kRed);
}

// Each draw's program and the textures on its first two units, as the driver sees them.
using DrawnWith = std::pair<GLint, std::pair<GLint, GLint>>;
std::set<DrawnWith>* s_Drawn = nullptr;
decltype(gGL.glDrawElements) s_RealDrawElements = nullptr;

void RecordDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    GLint program = 0, unit = 0, first = 0, second = 0;
    gGL.glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    gGL.glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    gGL.glActiveTexture(GL_TEXTURE0);
    gGL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &first);
    gGL.glActiveTexture(GL_TEXTURE1);
    gGL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &second);
    gGL.glActiveTexture(GLenum(unit));
    if (s_Drawn != nullptr) s_Drawn->insert({program, {first, second}});
    s_RealDrawElements(mode, count, type, indices);
}

// What the draws in `body` were drawn with.
template <class Body>
std::set<DrawnWith> DrawsOf(Body body) {
    std::set<DrawnWith> drawn;
    s_Drawn = &drawn;
    s_RealDrawElements = gGL.glDrawElements;
    gGL.glDrawElements = RecordDrawElements;
    body();
    gGL.glDrawElements = s_RealDrawElements;
    s_Drawn = nullptr;
    return drawn;
}

// Hidden widgets of two textures under no clipping, one clipping panel, two nested ones and a texture mask: the
// warm-up draws each widget's shader and texture under each of those clippings, so that what they, and a widget
// made later under one of those panels, first show with was drawn before; it leaves the screen as it was and
// draws nothing again the second time.
TEST_F(LiroPanelPixelTest, TheWarmUpDrawsWhatHiddenAndLaterWidgetsFirstShowWithAndLeavesTheScreenAlone) {
    MorvaEngine::Texture2D* other = nullptr;
    MorvaEngine::Material* otherMaterial = RepeatingRedMaterial(&other);

    GameObject* hidden = scene.Child(root, "Hidden");
    UIPanel* outer = ClipPanel(hidden, Vector4{-16, 0, 32, 64}, Vector2{0, 0});
    UIPanel* inner = ClipPanel(outer->get_gameObject(), Vector4{-16, 0, 16, 64}, Vector2{0, 0}, 2);
    UIPanel* masked = ClipPanel(hidden, Vector4{16, 0, 32, 64}, Vector2{0, 0}, 3);
    masked->set_clipping(UIDrawCallClipping::TextureMask);
    masked->set_clipTexture(Texture(1, 1, {Color{1, 1, 1, 1}}));
    Quad(hidden, 0, 24, 8, 8, Color{1, 1, 1, 1});
    Quad(outer->get_gameObject(), -20, 0, 8, 8, Color{1, 1, 1, 1});
    Quad(inner->get_gameObject(), -12, 0, 8, 8, Color{1, 1, 1, 1})->mat = otherMaterial;
    Quad(masked->get_gameObject(), 16, 8, 8, 8, Color{1, 1, 1, 1});
    hidden->SetActive(false);
    Draw();
    ExpectRectangle(0, 0, 0, 0, kBlack, "nothing shown yet");

    int32_t warmed = 0;
    const std::set<DrawnWith> warm = DrawsOf([&] { warmed = UIWarmUp::WarmUpLoadedWidgets(); });
    EXPECT_EQ(warmed, 8) << "two textures under four clippings";
    EXPECT_EQ(warm.size(), 8u);
    ExpectRectangle(0, 0, 0, 0, kBlack, "the warm-up draws off the screen");

    hidden->SetActive(true);
    Quad(masked->get_gameObject(), 16, -8, 8, 8, Color{1, 1, 1, 1})->mat = otherMaterial;
    const std::set<DrawnWith> shown = DrawsOf([&] { Draw(); });
    EXPECT_EQ(shown.size(), 5u);
    for (const DrawnWith& draw : shown)
        EXPECT_EQ(warm.count(draw), 1u) << "program " << draw.first << ", textures " << draw.second.first << " and "
                                        << draw.second.second << " were not warmed";
    EXPECT_EQ(UIWarmUp::WarmUpLoadedWidgets(), 0);
}

// The split warm-up a screen's opening uses: what a showing widget is drawn with under its own panel's clipping is
// drawn at once; the hidden widgets' pairings and the clippings no showing widget has yet wait in the queue, drawn
// a few at a time later. A queued pairing that a widget has come to show with is drawn at the next split call, not
// left to its turn; once the queue is drained, what the hidden widgets and later ones under their panels show with
// was drawn before, and the screen is as it was.
TEST_F(LiroPanelPixelTest, TheSplitWarmUpDrawsWhatShowsAtOnceAndQueuesTheRestForLater) {
    UIWarmUp::WarmUpQueued(1 << 20);
    MorvaEngine::Texture2D* other =
        Texture(2, 2, {Color{1, 0, 0, 1}, Color{1, 0, 0, 1}, Color{1, 0, 0, 1}, Color{1, 0, 0, 1}});
    auto* otherMaterial = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
    otherMaterial->set_mainTexture(other);
    scene.TrackObject(otherMaterial);
    Quad(root, -24, 24, 8, 8, Color{1, 1, 1, 1});
    GameObject* hidden = scene.Child(root, "Hidden");
    UIPanel* clip = ClipPanel(hidden, Vector4{0, 0, 32, 32}, Vector2{0, 0});
    Quad(clip->get_gameObject(), 0, 0, 8, 8, Color{1, 1, 1, 1})->mat = otherMaterial;
    hidden->SetActive(false);

    // Two textures under no, one and two clipping panels: the shown quad's own pairing now, five later.
    std::set<DrawnWith> warm = DrawsOf([] { EXPECT_EQ(UIWarmUp::WarmUpShownWidgetsAndQueueTheRest(), 1); });
    EXPECT_EQ(warm.size(), 1u);
    EXPECT_EQ(UIWarmUp::QueuedWarmUps(), 5);

    hidden->SetActive(true);
    std::set<DrawnWith> needed = DrawsOf([] { EXPECT_EQ(UIWarmUp::WarmUpShownWidgetsAndQueueTheRest(), 1); });
    EXPECT_EQ(needed.size(), 1u) << "the clipped quad, now showing, is drawn at once";
    EXPECT_EQ(UIWarmUp::QueuedWarmUps(), 4);
    warm.insert(needed.begin(), needed.end());

    for (int32_t left = 4; left > 0; --left) {
        const std::set<DrawnWith> one = DrawsOf([] { EXPECT_EQ(UIWarmUp::WarmUpQueued(1), 1); });
        EXPECT_EQ(one.size(), 1u);
        EXPECT_EQ(UIWarmUp::QueuedWarmUps(), left - 1);
        warm.insert(one.begin(), one.end());
    }
    EXPECT_EQ(UIWarmUp::WarmUpQueued(1), 0);
    ExpectRectangle(0, 0, 0, 0, kBlack, "the warm-up draws off the screen");

    UIPanel* nested = ClipPanel(clip->get_gameObject(), Vector4{0, 0, 16, 16}, Vector2{0, 0}, 2);
    Quad(nested->get_gameObject(), 0, 0, 8, 8, Color{1, 1, 1, 1});
    Quad(root, 24, -24, 8, 8, Color{1, 1, 1, 1})->mat = otherMaterial;
    const std::set<DrawnWith> shown = DrawsOf([&] { Draw(); });
    EXPECT_EQ(shown.size(), 4u);
    for (const DrawnWith& draw : shown)
        EXPECT_EQ(warm.count(draw), 1u) << "program " << draw.first << ", textures " << draw.second.first << " and "
                                        << draw.second.second << " were not warmed";
    EXPECT_EQ(UIWarmUp::WarmUpLoadedWidgets(), 0);
}

// A queued pairing whose texture has gone with its level is left out when its turn comes.
TEST_F(LiroPanelPixelTest, AQueuedWarmUpWhoseTextureHasGoneIsLeftOut) {
    UIWarmUp::WarmUpQueued(1 << 20);
    std::vector<int32_t> made;
    const uint32_t texture = QueueHiddenQuadOfItsOwnTexture(&made);
    EXPECT_EQ(UIWarmUp::QueuedWarmUps(), 3) << "one texture under no, one and two clipping panels";
    DestroyAll({made[0], made[2]});  // the quad's object and its texture; the material stays
    const std::set<DrawnWith> drawn = DrawsOf([] { EXPECT_EQ(UIWarmUp::WarmUpQueued(3), 0); });
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(UIWarmUp::QueuedWarmUps(), 0);
    managed::FreeGCHandle(texture);
}

// Once a queued pairing's turn has come, drawn or left out because its texture went first, the queue keeps nothing
// of it: the texture is collected when its level lets it go (the queue's taken slots kept the textures, shaders and
// materials of every pairing queued since the queue was made).
TEST_F(LiroPanelPixelTest, AQueuedWarmUpKeepsNothingOfItsPairingOnceItsTurnHasCome) {
    for (bool goneFirst : {false, true}) {
        SCOPED_TRACE(goneFirst ? "the texture went before its turn" : "drawn at its turn");
        UIWarmUp::WarmUpQueued(1 << 20);
        std::vector<int32_t> made;
        const uint32_t texture = QueueHiddenQuadOfItsOwnTexture(&made);
        const int32_t queued = UIWarmUp::QueuedWarmUps();
        EXPECT_EQ(queued, 3) << "one texture under no, one and two clipping panels";
        if (goneFirst) DestroyAll(made);
        EXPECT_EQ(UIWarmUp::WarmUpQueued(queued), goneFirst ? 0 : queued);
        EXPECT_EQ(UIWarmUp::QueuedWarmUps(), 0);
        WaitForDriverWarmUpDraws();
        if (!goneFirst) DestroyAll(made);
        managed::ClearStackBelowCaller();
        managed::Collect();
        EXPECT_EQ(managed::GetGCHandleTarget(texture), nullptr);
        managed::FreeGCHandle(texture);
    }
}

// The queued pairings nothing waits for go to the driver's warm-up thread: each queued draw is handed over, not made on
// the main context, and made there without a GL error, and the screen is as it was; while a test wraps the draw entry
// (as the tests above do) the draws stay on the main context, through the wrapper.
TEST_F(LiroPanelPixelTest, TheQueuedWarmUpsAreDrawnOnTheDriversWarmUpThread) {
    UIWarmUp::WarmUpQueued(1 << 20);
    WaitForDriverWarmUpDraws();
    GameObject* hidden = scene.Child(root, "Hidden");
    UIPanel* clip = ClipPanel(hidden, Vector4{0, 0, 32, 32}, Vector2{0, 0});
    Quad(clip->get_gameObject(), 0, 0, 8, 8, Color{1, 1, 1, 1});
    hidden->SetActive(false);
    EXPECT_EQ(UIWarmUp::WarmUpShownWidgetsAndQueueTheRest(), 0);
    const int32_t queued = UIWarmUp::QueuedWarmUps();
    EXPECT_EQ(queued, 3) << "one texture under no, one and two clipping panels";
    const DriverWarmUpCounts before = GetDriverWarmUpCounts();
    EXPECT_EQ(UIWarmUp::WarmUpQueued(queued), queued);
    WaitForDriverWarmUpDraws();
    const DriverWarmUpCounts after = GetDriverWarmUpCounts();
    EXPECT_EQ(after.handedOver - before.handedOver, queued);
    EXPECT_EQ(after.drawn, after.handedOver);
    EXPECT_EQ(after.failed, before.failed);
    ExpectRectangle(0, 0, 0, 0, kBlack, "the warm-up draws off the screen");
    DrawsOf([] {
        DriverWarmUpScope scope;
        EXPECT_FALSE(scope.InBackground());
    });
}

// Pairings drawn ahead of the widgets that will show with them, as a screen draws what the next one shows at once:
// each call draws one, with the shader the widget's clipping gives it, in a single draw off the screen, whose next
// frame is as it was; none again, none without a shader or a clipping; one queued meanwhile is taken out of the
// queue. The widgets made afterwards with that material under those clippings show with what was drawn.
TEST_F(LiroPanelPixelTest, APairingDrawnBeforeItsWidgetsExistIsWhatTheyShowWithAndIsNotDrawnAgain) {
    UIWarmUp::WarmUpQueued(1 << 20);
    MorvaEngine::Texture2D* other = nullptr;
    MorvaEngine::Material* otherMaterial = RepeatingRedMaterial(&other);
    MorvaEngine::Shader* shader = otherMaterial->get_shader();
    Quad(root, -16, 16, 16, 16, Color{0, 1, 0, 1});
    Draw();
    const std::vector<uint8_t> before = ReadPixelsRGBA(0, 0, 64, 64);

    const struct {
        const char* what;
        MorvaEngine::Shader* shader;
        int32_t clips, drawn;
    } cases[] = {{"unclipped", shader, 0, 1},
                 {"under one clipping panel", shader, 1, 1},
                 {"unclipped again", shader, 0, 0},
                 {"without a shader", nullptr, 2, 0},
                 {"under a negative count of panels", shader, -1, 0}};
    std::set<DrawnWith> warm;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::set<DrawnWith> one = DrawsOf(
            [&] { EXPECT_EQ(UIWarmUp::WarmUpWidgetPairing(otherMaterial, c.shader, other, c.clips), c.drawn); });
        EXPECT_EQ(one.size(), size_t(c.drawn));
        warm.insert(one.begin(), one.end());
    }
    EXPECT_EQ(warm.size(), 2u) << "the clipped pairing has a program of its own";
    Draw();
    EXPECT_EQ(ReadPixelsRGBA(0, 0, 64, 64), before) << "the screen after the warm-up is not what it was";

    // A hidden quad of that material: its two clipping panels' pairing is queued with the green quad's clippings.
    GameObject* hidden = scene.Child(root, "Hidden");
    Quad(hidden, 16, 16, 8, 8, Color{1, 1, 1, 1})->mat = otherMaterial;
    hidden->SetActive(false);
    EXPECT_EQ(UIWarmUp::WarmUpShownWidgetsAndQueueTheRest(), 1) << "the green quad's own pairing alone";
    EXPECT_EQ(UIWarmUp::QueuedWarmUps(), 3);
    EXPECT_EQ(UIWarmUp::WarmUpWidgetPairing(otherMaterial, shader, other, 2), 1);
    EXPECT_EQ(UIWarmUp::QueuedWarmUps(), 2) << "what was drawn ahead is out of the queue";
    UIWarmUp::WarmUpQueued(1 << 20);

    hidden->SetActive(true);
    UIPanel* clip = ClipPanel(root, Vector4{16, -16, 16, 16}, Vector2{0, 0});
    Quad(clip->get_gameObject(), 16, -16, 8, 8, Color{1, 1, 1, 1})->mat = otherMaterial;
    const std::set<DrawnWith> shown = DrawsOf([&] { Draw(); });
    EXPECT_EQ(shown.size(), 3u);
    for (const DrawnWith& draw : warm)
        EXPECT_EQ(shown.count(draw), 1u) << "program " << draw.first << ", textures " << draw.second.first << " and "
                                         << draw.second.second << " drawn ahead but not shown with";
}

#endif

}  // namespace liropixeltest
