// The tree imposter atlas: its layout (width from the prototypes' aspects, areas in proportion), its
// hidden camera and two textures, the update sequence as the view turns or stays still, and the
// billboard fades from the last pitch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Terrain/TreeImposterAtlas.h"
#include "Runtime/Terrain/tests/TerrainTestSupport.h"
#include "Runtime/Textures/RenderTexture.h"

using terraintest::TerrainWorld;

namespace imposteratlastest {

// Converts degrees to radians. The tests write angles in degrees, while `Look` and the pitch and
// yaw read back from the atlas work in radians.
constexpr float kAtlasDegrees = 3.14159265358979f / 180.0f;

// The recording device with render surfaces that exist, noting which texture each render targets.
class ImposterSurfaceDevice : public testsupport::RecordingGfxDevice {
  public:
    RenderSurfaceHandle CreateRenderColorSurface(int textureID, int width, int height, int, int, int,
                                                 uint32_t) override {
        return Make(textureID, width, height);
    }
    RenderSurfaceHandle CreateRenderDepthSurface(int textureID, int width, int height, int, int, int,
                                                 uint32_t) override {
        return Make(textureID, width, height);
    }
    // The handles come from `new` in `Make`, so this `delete` is their matching release.
    void DestroyRenderSurface(RenderSurfaceHandle surface) override { delete surface; }
    void SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                          int face) override {
        // Calls with a count of zero record nothing, and otherwise just the first colour surface
        // is kept. The call still goes on to the base device, so its own recording is unaffected.
        if (count > 0) targets.push_back(colors[0]);
        testsupport::RecordingGfxDevice::SetRenderTargets(count, colors, depth, mipLevel, face);
    }
    // Grows until `TakeTargets` empties it. The handles are not owned here and serve for pointer
    // comparison, so an entry may outlive its surface.
    std::vector<RenderSurfaceHandle> targets;

  private:
    // Gives each surface its own allocation, which lets a test tell two render targets apart by
    // handle alone.
    static RenderSurfaceHandle Make(int textureID, int width, int height) {
        auto* surface = new RenderSurfaceBase();
        surface->textureID = textureID;
        surface->width = width;
        surface->height = height;
        return surface;
    }
};

class TreeImposterAtlasTest : public TerrainWorld {
  protected:
    void SetUp() override {
        TerrainWorld::SetUp();
        // A full copy taken before the overrides below, so `TearDown` can put back whatever the
        // caps held before this test.
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().hasRenderToTexture = true;
        GetGraphicsCaps().maxRenderTextureSize = 2048;
        for (bool& format : GetGraphicsCaps().supportsRenderTextureFormat) format = true;
        SetGfxDevice(&m_SurfaceDevice);
    }
    // Views are looked up by instance ID rather than held by pointer, so one that is already gone
    // is skipped instead of destroyed twice. They go before the base class tears down its world,
    // and the caps are restored last.
    void TearDown() override {
        // The view cameras go with their game objects (a lone game object would leave its camera behind).
        for (int32_t id : m_Views)
            if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroyObjectImmediate(object, true);
        TerrainWorld::TearDown();
        GetGraphicsCaps() = m_SavedCaps;
    }
    // The textures the atlas camera rendered into since the last call.
    std::vector<RenderSurfaceHandle> TakeTargets() {
        // Swapping with an empty vector returns the record and clears it in one step, so the next
        // call reports just what was rendered after this one.
        std::vector<RenderSurfaceHandle> targets;
        targets.swap(m_SurfaceDevice.targets);
        return targets;
    }
    // A terrain asset whose run-time prototypes have these aspects (no mesh: areas stay cleared).
    TerrainData* AtlasTerrain(const std::vector<float>& aspects) {
        TerrainData* data = Track(CreateObject<TerrainData>());
        for (float aspect : aspects) {
            TreeDatabase::Prototype prototype;
            prototype.treeAspectRatio = aspect;
            prototype.treeHeight = 4.0f;
            // Keeps width and height consistent with the aspect: 0.5 gives a tree 2 wide and 4
            // high.
            prototype.treeWidth = 4.0f * aspect;
            prototype.treeVisibleHeight = 4.0f;
            data->GetTreeDatabase().GetRuntimePrototypes().push_back(std::move(prototype));
        }
        return data;
    }
    ImposterSurfaceDevice m_SurfaceDevice;
    GraphicsCaps m_SavedCaps;
    std::vector<int32_t> m_Views;
    Morva::Camera* ViewCamera() {
        std::string error;
        Morva::GameObject* gameObject = Morva::CreateGameObjectWithTransform("View");
        m_Views.push_back(gameObject->GetInstanceID());
        auto* camera = static_cast<Morva::Camera*>(AddComponentByName(*gameObject, "Camera", &error));
        EXPECT_NE(camera, nullptr) << error;
        return camera;
    }
    // Replaces the view's whole rotation, so successive calls set absolute angles and do not add
    // up.
    static void Look(Morva::Camera& camera, float pitchDegrees, float yawDegrees) {
        camera.GetGameObjectPtr()->GetTransform()->SetRotation(
            EulerToQuaternion(Vector3f(pitchDegrees * kAtlasDegrees, yawDegrees * kAtlasDegrees, 0)));
    }
};

}  // namespace imposteratlastest

using imposteratlastest::kAtlasDegrees;
using imposteratlastest::TreeImposterAtlasTest;

// The sum is rounded to an integer, then the closer power of two wins, with ties going up and 2048
// as the ceiling. 643 is 131 from 512 but 381 from 1024, so it gives 512; 1536 is 512 away from
// both 1024 and 2048, so it gives 2048.
TEST(TreeImposterAtlasWidth, NearerPowerOfTwoOfTheSummedWidthAtMost2048) {
    const struct {
        float sum;
        int width;
    } cases[] = {
        {643.0f, 512},                     // aspects 1, 0.5 and 2: 257 + 129 + 257
        {257.0f, 256},                     // one prototype of aspect 1
        {768.0f, 1024},                    // halfway between 512 and 1024: the larger
        {767.6f, 1024},                    // rounded to 768 first
        {767.4f, 512},                     // 767
        {1536.0f, 2048}, {2570.0f, 2048},  // ten of aspect 1 would want 2048 anyway
        {5140.0f, 2048},                   // twenty would want 4096: squeezed
        {1.0f, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(TreeImposterAtlas::ComputeAtlasWidth(c.sum), c.width) << c.sum;
}

TEST_F(TreeImposterAtlasTest, AreasShareTheWidthInProportionWithATexelClearOnEachSide) {
    struct LayoutCase {
        std::vector<float> aspects;
        int width;
    };
    // The parentheses matter: they build twenty elements of 1.0, where braces would build the two
    // elements 20 and 1. Twenty prototypes sum to 5140 texels, which exercises the squeezed
    // layout.
    const LayoutCase cases[] = {{{1.0f, 0.5f, 2.0f}, 512}, {std::vector<float>(20, 1.0f), 2048}};
    for (const LayoutCase& c : cases) {
        TerrainData* data = AtlasTerrain(c.aspects);
        TreeImposterAtlas atlas(data->GetTreeDatabase());
        ASSERT_TRUE(atlas.IsSupported());
        EXPECT_EQ(atlas.GetWidth(), c.width);
        // Must stop the test on a mismatch, because the loop below indexes areas by prototype
        // number.
        ASSERT_EQ(atlas.GetAreaCount(), int(c.aspects.size()));
        float sum = 0;
        // Aspects above 1 are clamped, so the prototype of aspect 2 takes 257 texels like the one
        // of aspect 1. The extra 1 is a spacing texel per prototype.
        for (float aspect : c.aspects) sum += 256.0f * std::min(aspect, 1.0f) + 1.0f;
        const float texel = 1.0f / float(c.width);
        float offset = 0;
        for (size_t i = 0; i < c.aspects.size(); ++i) {
            // The spacing texel counts in the divisor but not in the share. For aspects 1, 0.5 and
            // 2 the shares are 256/643, 128/643 and 256/643, which add up to 640/643 and leave
            // 3/643 unused at the right.
            const float share = 256.0f * std::min(c.aspects[i], 1.0f) / sum;
            const Rectf& area = atlas.GetArea(int(i));
            EXPECT_NEAR(area.x, offset + texel, 1e-6f) << i;
            EXPECT_NEAR(area.width, share - 2 * texel, 1e-6f) << i;
            EXPECT_EQ(area.y, 0.0f);
            EXPECT_EQ(area.height, 1.0f);
            // Advances by the full share, not the trimmed width, so neighbouring areas end up two
            // texels apart: one from the right side of the first and one from the left side of the
            // next.
            offset += share;
        }
        // Squeezed or not, the areas end where the summed widths say, short of the right edge.
        EXPECT_NEAR(offset, 1.0f - float(c.aspects.size()) / sum, 1e-5f);
        EXPECT_LE(atlas.GetArea(int(c.aspects.size()) - 1).x + atlas.GetArea(int(c.aspects.size()) - 1).width, 1.0f);
    }
    // The 512-wide example's figures.
    TreeImposterAtlas atlas(AtlasTerrain({1.0f, 0.5f, 2.0f})->GetTreeDatabase());
    // About 0.3981 + 0.0020 = 0.4001 for the left edge, and 0.1991 - 0.0039 = 0.1952 for the
    // width.
    EXPECT_NEAR(atlas.GetArea(1).x, 256.0f / 643.0f + 1.0f / 512.0f, 1e-6f);
    EXPECT_NEAR(atlas.GetArea(1).width, 128.0f / 643.0f - 2.0f / 512.0f, 1e-6f);
}

TEST_F(TreeImposterAtlasTest, OwnsAHiddenDisabledOrthographicCameraAndTwoHiddenTextures) {
    TerrainData* data = AtlasTerrain({1.0f, 0.5f, 2.0f});
    // IDs are kept because the pointers are no longer valid once the atlas is destroyed at the end
    // of the inner scope; an ID can still be looked up then.
    int32_t cameraObject = 0, plain = 0, mipmapped = 0;
    {
        TreeImposterAtlas atlas(data->GetTreeDatabase());
        Morva::Camera* camera = atlas.GetCamera();
        ASSERT_NE(camera, nullptr);
        Morva::GameObject* gameObject = camera->GetGameObjectPtr();
        EXPECT_STREQ(gameObject->GetName(), "Imposter Camera");
        EXPECT_EQ(gameObject->GetHideFlags(), 13);
        EXPECT_TRUE(gameObject->IsActive());
        // The game object is active while the camera component is disabled, two separate states
        // that must both hold.
        EXPECT_FALSE(camera->GetEnabled());
        EXPECT_TRUE(camera->GetOrthographic());
        EXPECT_EQ(camera->GetCullingMask(), 0u);
        EXPECT_EQ(camera->GetClearFlags(), Morva::Camera::kSolidColor);
        // The alpha of 0 matters as well as the grey: texels no tree covers stay fully
        // transparent.
        EXPECT_EQ(camera->GetBackgroundColor(), ColorRGBAf(0.2f, 0.2f, 0.2f, 0.0f));
        ASSERT_NE(atlas.GetPlainTexture(), nullptr);
        ASSERT_NE(atlas.GetMipmappedTexture(), nullptr);
        // The atlas starts out on the mipmapped texture, which is why the first update, which
        // moves to the plain one, has a change to report.
        EXPECT_EQ(camera->GetTargetTextureID(), atlas.GetMipmappedTexture()->GetInstanceID());
        EXPECT_EQ(atlas.GetTexture(), atlas.GetMipmappedTexture());
        for (Morva::RenderTexture* texture : {atlas.GetPlainTexture(), atlas.GetMipmappedTexture()}) {
            EXPECT_STREQ(texture->GetName(), "Tree Imposter Texture");
            EXPECT_EQ(texture->GetHideFlags(), 13);
            // The summed width is 643, which gives 512; the height is 256 whatever the prototypes'
            // number.
            EXPECT_EQ(texture->GetDataWidth(), 512);
            EXPECT_EQ(texture->GetDataHeight(), 256);
            EXPECT_EQ(texture->GetMipBias(), -1.0f);
        }
        EXPECT_EQ(CountLogs("RenderTexture"), 0);
        EXPECT_FALSE(atlas.GetPlainTexture()->HasMipMap());
        EXPECT_TRUE(atlas.GetMipmappedTexture()->HasMipMap());
        cameraObject = gameObject->GetInstanceID();
        plain = atlas.GetPlainTexture()->GetInstanceID();
        mipmapped = atlas.GetMipmappedTexture()->GetInstanceID();
    }
    // Gone with the atlas.
    EXPECT_EQ(FindObjectFromInstanceID(cameraObject), nullptr);
    EXPECT_EQ(FindObjectFromInstanceID(plain), nullptr);
    EXPECT_EQ(FindObjectFromInstanceID(mipmapped), nullptr);
}

TEST_F(TreeImposterAtlasTest, RendersThePlainTextureWhileTurningAndTheMipmappedOneAfterSixteenStillUpdates) {
    TreeImposterAtlas atlas(AtlasTerrain({1.0f, 0.5f})->GetTreeDatabase());
    Morva::Camera& view = *ViewCamera();
    Morva::Camera& camera = *atlas.GetCamera();
    Look(view, 20, 30);
    const int plain = atlas.GetPlainTexture()->GetInstanceID();
    const int mipmapped = atlas.GetMipmappedTexture()->GetInstanceID();
    // Reading the record also empties it, so this can be asked once per rendering step. An empty
    // record counts as failure, since `all_of` alone would be true for no targets.
    auto renderedOnlyInto = [&](int texture) {
        RenderSurfaceHandle surface =
            static_cast<Morva::RenderTexture*>(FindObjectFromInstanceID(texture))->GetColorSurface();
        const std::vector<RenderSurfaceHandle> targets = TakeTargets();
        return !targets.empty() &&
               std::all_of(targets.begin(), targets.end(), [&](RenderSurfaceHandle t) { return t == surface; });
    };
    // Discards anything recorded while the atlas and the view were set up, so the next check sees
    // the first update alone.
    TakeTargets();

    // First update: the last angles are infinite; the atlas leaves the mipmapped texture for the plain.
    EXPECT_TRUE(atlas.UpdateImposters(view));
    EXPECT_FALSE(atlas.IsUsingMipmapped());
    EXPECT_EQ(atlas.GetTexture(), atlas.GetPlainTexture());
    EXPECT_EQ(camera.GetTargetTextureID(), plain);
    EXPECT_TRUE(renderedOnlyInto(plain));
    EXPECT_NEAR(atlas.GetLastPitch(), 20 * kAtlasDegrees, 1e-4f);
    EXPECT_NEAR(atlas.GetLastYaw(), 30 * kAtlasDegrees, 1e-4f);

    // Updates 2 to 17 see a still view: nothing rendered, nothing changed.
    for (int call = 2; call <= 17; ++call) {
        EXPECT_FALSE(atlas.UpdateImposters(view)) << call;
        // The counter trails the call number by one, reaching 16 at call 17. The switch to the
        // mipmapped texture comes on the update after that.
        EXPECT_EQ(atlas.GetStillFrames(), call - 1);
    }
    EXPECT_TRUE(TakeTargets().empty()) << "a still view costs no rendering";
    // The 18th renders the mipmapped texture once and reports the change; later ones stay quiet.
    EXPECT_TRUE(atlas.UpdateImposters(view));
    EXPECT_TRUE(atlas.IsUsingMipmapped());
    EXPECT_EQ(camera.GetTargetTextureID(), mipmapped);
    EXPECT_TRUE(renderedOnlyInto(mipmapped));
    for (int call = 0; call < 3; ++call) EXPECT_FALSE(atlas.UpdateImposters(view));
    EXPECT_TRUE(TakeTargets().empty());

    // A turn below 0.1 degree counts as still; one above goes back to the plain texture.
    Look(view, 20.05f, 30.05f);
    EXPECT_FALSE(atlas.UpdateImposters(view));
    Look(view, 20, 31);
    // One degree of yaw from the last rendered 30 is a turn. The result is true because the
    // texture in use changes, not because something was rendered.
    EXPECT_TRUE(atlas.UpdateImposters(view));
    EXPECT_EQ(atlas.GetTexture(), atlas.GetPlainTexture());
    EXPECT_EQ(atlas.GetStillFrames(), 0);
    EXPECT_TRUE(renderedOnlyInto(plain));
    // Turning on while on the plain texture renders again but reports no change.
    Look(view, 20, 33);
    EXPECT_FALSE(atlas.UpdateImposters(view));
    // The stored yaw moves to 33 although the update returned false, so the return value alone
    // does not tell whether the atlas rendered.
    EXPECT_NEAR(atlas.GetLastYaw(), 33 * kAtlasDegrees, 1e-4f);
    EXPECT_TRUE(renderedOnlyInto(plain));
}

// Without wrapping, going from 359.95 to 0.02 would look like a turn of 359.93 degrees and render
// again.
TEST_F(TreeImposterAtlasTest, AYawCrossingZeroCountsTheWrappedDifference) {
    TreeImposterAtlas atlas(AtlasTerrain({1.0f})->GetTreeDatabase());
    Morva::Camera& view = *ViewCamera();
    Look(view, 10, 359.95f);
    ASSERT_TRUE(atlas.UpdateImposters(view));
    const float yaw = atlas.GetLastYaw();
    Look(view, 10, 0.02f);  // 0.07 degree on, across zero
    EXPECT_FALSE(atlas.UpdateImposters(view));
    EXPECT_EQ(atlas.GetStillFrames(), 1);
    // An exact comparison, since a still update must leave the stored angle untouched. The next
    // turn is therefore measured from 359.95 and not from 0.02, so small movements add up until
    // they pass the limit.
    EXPECT_EQ(atlas.GetLastYaw(), yaw) << "not rendered";
    Look(view, 10, 0.2f);  // 0.25 degree on
    EXPECT_FALSE(atlas.UpdateImposters(view)) << "rendered into the plain texture it already uses";
    EXPECT_EQ(atlas.GetStillFrames(), 0);
}

// The first fade is 1 - cos(pitch). The second is a smoothstep, 3t² - 2t³, never below 0.1; the
// rows fit t = (pitch - 40) / 50. At 60 degrees t is 0.4, giving 0.48 - 0.128 = 0.352, while at 45
// it is 0.1, giving 0.028 and so the floor.
TEST_F(TreeImposterAtlasTest, BillboardFadesFollowTheLastPitch) {
    TreeImposterAtlas atlas(AtlasTerrain({1.0f})->GetTreeDatabase());
    Morva::Camera& view = *ViewCamera();
    const struct {
        // In degrees. The cosine is the same for 350 and -10, so in that row it is the second fade
        // that shows the pitch being wrapped.
        float pitch;
        float first, second;
    } cases[] = {
        {350.0f, 1.0f - std::cos(10 * kAtlasDegrees), 0.1f},  // counts as -10
        {60.0f, 0.5f, 3 * 0.4f * 0.4f - 2 * 0.4f * 0.4f * 0.4f},
        {0.0f, 0.0f, 0.1f},
        {45.0f, 1.0f - std::cos(45 * kAtlasDegrees), 0.1f},  // 0.028 raised to the floor
        {70.0f, 1.0f - std::cos(70 * kAtlasDegrees), 3 * 0.6f * 0.6f - 2 * 0.6f * 0.6f * 0.6f},
    };
    for (const auto& c : cases) {
        Look(view, c.pitch, 0);
        // Successive rows differ by far more than 0.1 degree, so each update stores its new pitch
        // before the fades are read. The return value is of no interest here.
        atlas.UpdateImposters(view);
        // Neither fade can be -1, so an output left unwritten fails the comparisons below.
        float first = -1, second = -1;
        atlas.GetBillboardFade(first, second);
        EXPECT_NEAR(first, c.first, 1e-4f) << c.pitch;
        EXPECT_NEAR(second, c.second, 1e-4f) << c.pitch;
    }
}
