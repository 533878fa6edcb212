// Shadow tables without a device: cascade splits, map sizes and the memory halving, the caster volume's
// plane limit, fade values, the shadow range test and the keyword table per light type and device.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"

namespace {

TEST(ShadowCascades, SplitDistancesFollowTheFractionTable) {
    struct Case {
        int count;
        float fractions[5];
    };
    // The range from 0.5 to 30.5 is 30 long, so four cascades split at 2.5, 6.5 and 14.5, each
    // cascade twice as long as the one before. A fraction of -1 marks a split whose distance is
    // not checked.
    const Case cases[] = {
        {1, {0, 1}},
        {2, {0, 0.33333334f, 1}},
        {4, {0, 0.0666667f, 0.2f, 0.46666667f, 1}},
        {3, {0, -1, -1, 1}},  // no inner fractions for three cascades
    };
    for (const Case& c : cases) {
        // A count of n cascades has n + 1 boundaries, so four cascades need all five slots.
        float distances[5] = {-1, -1, -1, -1, -1}, fractions[5] = {-1, -1, -1, -1, -1};
        CalculateCascadeSplitDistances(c.count, distances, fractions, 0.5f, 30.5f);
        // The two ends are compared exactly: near and far must come through unchanged, without
        // rounding from the interpolation.
        EXPECT_EQ(distances[0], 0.5f) << c.count;
        EXPECT_EQ(distances[c.count], 30.5f) << c.count;
        for (int i = 0; i <= c.count; ++i) {
            EXPECT_FLOAT_EQ(fractions[i], c.fractions[i]) << c.count << " " << i;
            if (i > 0 && i < c.count && c.fractions[i] >= 0) {
                EXPECT_FLOAT_EQ(distances[i], 0.5f + 30.0f * c.fractions[i]) << c.count << " " << i;
            }
        }
    }
}

TEST(ShadowMapSize, FollowsTheViewTheLightAndTheDevice) {
    ShadowCullData data;
    data.viewWidth = 640;
    data.viewHeight = 480;
    ActiveLight tiny;
    // On the 640 pixel wide view this is 0.64 of a pixel, which drives the size down to its lower
    // limit.
    tiny.screenRect[2] = 0.001f;
    tiny.screenRect[3] = 0.001f;
    ActiveLight half;
    half.screenRect[2] = 0.5f;
    half.screenRect[3] = 0.25f;
    struct Case {
        int type;
        // Null for the directional and area rows, so the size for those types must be found
        // without reading the light.
        const ActiveLight* light;
        // Halves the size once per step: 4096 >> 3 is 512 and 1024 >> 2 is 256.
        int shift;
        float videoMB;
        int maxRender, maxCube;
        int expected;
    };
    // "half" covers 0.5 x 640 = 320 by 0.25 x 480 = 120 pixels, and the larger side counts. A spot
    // light doubles it to 640 and rounds up to 1024, while a point light rounds 320 up to 512.
    const Case cases[] = {
        {kLightDirectional, nullptr, 0, 512, 8192, 1024, 4096},  // nextPowerOfTwo(2432)
        {kLightDirectional, nullptr, 0, 512, 2048, 1024, 2048},  // the device's limit
        {kLightDirectional, nullptr, 0, 256, 8192, 1024, 2048},  // under 480 MB
        {kLightDirectional, nullptr, 3, 512, 8192, 1024, 512},   // resolution level 0
        {kLightSpot, &half, 0, 512, 8192, 1024, 1024},           // 2 x 320 pixels
        {kLightSpot, &half, 2, 512, 8192, 1024, 256},           {kLightSpot, &tiny, 0, 512, 8192, 1024, 16},
        {kLightPoint, &half, 0, 512, 8192, 1024, 512},  // 320 pixels
        {kLightPoint, &half, 0, 512, 8192, 256, 256},   // the cube limit
        {kLightPoint, &tiny, 0, 512, 8192, 1024, 16},   // never below 16 x 16
        {kLightArea, nullptr, 0, 512, 8192, 1024, 128},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateShadowMapSize(c.type, data, c.light, c.shift, c.videoMB, c.maxRender, c.maxCube), c.expected)
            << c.type << " shift " << c.shift << " " << c.videoMB << " MB";
}

// Four bytes per pixel in whole kilobytes, so 1024 x 1024 gives 4096 and an 8 x 8 map rounds down
// to 0.
int ShadowTestEstimateKB(int width, int height, void*) { return width * height * 4 / 1024; }

TEST(ShadowMapSize, MemoryBudgetHalvesTheMapAndGivesUpAtFour) {
    struct Case {
        int width, height, budgetKB;
        bool fits;
        int expectedWidth, expectedHeight;
    };
    // A map fits only when its estimate is below the budget. For 1024 x 512 and 600 KB, the first
    // estimate of 2048 is too large, and 512 x 256 needs 512 and fits. With a budget of 0 even the
    // 8 x 8 estimate of 0 is not below it, so the halving runs down to 4 and fails.
    const Case cases[] = {
        {1024, 1024, 8192, true, 1024, 1024},  // 4096 KB fits
        {1024, 1024, 4096, true, 512, 512},    // at the budget halves once
        {1024, 512, 600, true, 512, 256},
        {64, 64, 0, false, 4, 4},  // the halving from 8 is the last one: 4 is too small
        {16, 16, -5, false, 4, 4},
    };
    for (const Case& c : cases) {
        // The function halves its arguments in place, also when it gives up, so it works on copies
        // and the table keeps the starting sizes for the messages.
        int width = c.width, height = c.height;
        EXPECT_EQ(FitShadowMapToMemory(width, height, c.budgetKB, &ShadowTestEstimateKB, nullptr), c.fits)
            << c.width << " " << c.budgetKB;
        EXPECT_EQ(width, c.expectedWidth) << c.width << " " << c.budgetKB;
        EXPECT_EQ(height, c.expectedHeight) << c.width << " " << c.budgetKB;
    }
}

// A camera at the origin looking down -z (world), 60 degrees, near 0.3, far 20.
void ShadowTestFrustum(Morva::Plane planes[6], Matrix4x4f& clipToWorld) {
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 20.0f);
    ExtractProjectionPlanes(projection, planes);
    // There is no view transform, so world space is view space and the inverse projection alone
    // leads from clip space to world space.
    InvertMatrix4x4Full(projection, clipToWorld);
}

TEST(ShadowCasterPlanes, NeverMoreThanTenAndEveryFrustumPointInside) {
    Morva::Plane frustum[6];
    Matrix4x4f clipToWorld;
    ShadowTestFrustum(frustum, clipToWorld);
    Vector3f corners[8];
    GetFrustumPoints(clipToWorld, corners);
    const bool noSkip[6] = {false, false, false, false, false, false};
    struct Case {
        int type;
        Vector3f vector;
    };
    // The vector is a direction for directional lights and a position for the others. The
    // positions cover a light inside the frustum at z = -5, one behind the camera at z = 10, and
    // ones off to the side.
    const Case cases[] = {
        {kLightDirectional, Normalize(Vector3f(1, -1, 0))},
        {kLightDirectional, Normalize(Vector3f(0.3f, -0.2f, 1))},
        {kLightDirectional, Normalize(Vector3f(0, -1, 0))},
        {kLightPoint, Vector3f(0, 0, -5)},
        {kLightPoint, Vector3f(30, 20, -10)},
        {kLightSpot, Vector3f(-3, 40, 25)},
        {kLightPoint, Vector3f(0, 0, 10)},
    };
    for (const Case& c : cases) {
        // The two spare slots let a count slightly over the limit show up in the check below
        // without writing past the array.
        Morva::Plane planes[kMaxShadowCasterPlanes + 2];
        const int count = CalculateShadowCasterPlanes(frustum, clipToWorld, Vector3f(0, 0, 0), c.type, c.vector, planes,
                                                      noSkip, 1, 1);
        EXPECT_LE(count, kMaxShadowCasterPlanes);
        EXPECT_GT(count, 0);
        // The volume holds the camera's frustum (and, for a local light, the light itself).
        for (int i = 0; i < count; ++i) {
            // Points inside have a distance of 0 or more. The corners lie on frustum planes and
            // went through a matrix inverse, so rounding may take them a little below 0.
            for (const Vector3f& p : corners)
                EXPECT_GE(planes[i].GetDistanceToPoint(p), -1e-3f) << c.type << " plane " << i;
            if (c.type != kLightDirectional) {
                EXPECT_GE(planes[i].GetDistanceToPoint(c.vector), -1e-3f) << i;
            }
        }
    }
}

TEST(ShadowFade, ValuesForRangesSpheresAndNoDistance) {
    // The fade at distance d is d * data[2] + data[3], where 0 means full shadow and 1 means none.
    float data[4], fade[4];
    // Shadow distance 0: (1 - strength, infinity, 0, 1).
    EXPECT_FALSE(CalculateShadowFadeParamsFor(Vector3f(1, 2, 3), Vector3f(0, 0, 1), 60, 100, 0, 0, data, fade, 0.75f));
    EXPECT_FLOAT_EQ(data[0], 0.25f);
    EXPECT_TRUE(std::isinf(data[1]));
    EXPECT_EQ(data[2], 0.0f);
    EXPECT_EQ(data[3], 1.0f);
    EXPECT_EQ(fade[3], 0.0f);
    // The tight fit fades over the last fifth of the range around the camera.
    CalculateShadowFadeParamsFor(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 60, 100, 50, 0, data, fade, 1.0f);
    // This is 100 / 50, and with a shadow distance of 0 the same ratio is the infinity above.
    EXPECT_FLOAT_EQ(data[1], 2.0f);
    // The slope is 0.1 and the offset -4, so the fade is 0.1 x 40 - 4 = 0 at 40 and 0.1 x 50 - 4 =
    // 1 at 50.
    EXPECT_FLOAT_EQ(data[2], 5.0f / 50.0f);
    EXPECT_FLOAT_EQ(data[2] * 40.0f + data[3], 0.0f);
    EXPECT_FLOAT_EQ(data[2] * 50.0f + data[3], 1.0f);
    // The sphere fit: 180 degrees and more keep the sphere at the camera with the whole range...
    EXPECT_TRUE(CalculateShadowFadeParamsFor(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 180, 100, 50, 1, data, fade, 1));
    EXPECT_EQ(fade[2], 0.0f);
    EXPECT_EQ(fade[3], 1.0f);
    EXPECT_FLOAT_EQ(data[2] * 50.0f + data[3], 1.0f);
    // ... and 0 degrees pushes it forward by 0.4 of the range, leaving 0.6 of it as radius.
    CalculateShadowFadeParamsFor(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 0, 100, 50, 1, data, fade, 1);
    EXPECT_FLOAT_EQ(fade[2], 20.0f);
    // Distance is now measured from the sphere's centre, 20 in front of the camera. The radius of
    // 30 ends at 20 + 30 = 50, so straight ahead the shadows still reach the whole range.
    EXPECT_FLOAT_EQ(data[2] * 30.0f + data[3], 1.0f);
}

TEST(ShadowRange, PlaneOrSphereDecidesWhoReceives) {
    ShadowCullData data;
    // Only this plane is set, and the other five keep their constructed values. A box is rejected
    // once it lies wholly outside: "straddling" begins at z = 9.9 and passes, "far" begins at 10.5
    // and does not.
    data.shadowCullPlanes[5] = Morva::Plane(Vector3f(0, 0, -1), 10);  // z <= 10
    const AABB near(Vector3f(0, 0, 9), Vector3f(0.5f, 0.5f, 0.5f));
    const AABB straddling(Vector3f(0, 0, 10.4f), Vector3f(0.5f, 0.5f, 0.5f));
    const AABB far(Vector3f(0, 0, 11), Vector3f(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(IsObjectWithinShadowRange(data, near));
    EXPECT_TRUE(IsObjectWithinShadowRange(data, straddling));
    EXPECT_FALSE(IsObjectWithinShadowRange(data, far));
    // From here the sphere decides in place of the planes. It covers z from 1 to 9, and the
    // nearest point of "near" is 3.5 from its centre, while that of "far" is 5.5 away.
    data.useSphereCulling = true;
    data.shadowCullCenter = Vector3f(0, 0, 5);
    data.shadowCullRadius = 4;
    // The squared radius is a field of its own, so it has to be set together with the radius.
    data.shadowCullSphereRadiusSq = 16;
    EXPECT_TRUE(IsObjectWithinShadowRange(data, near));
    EXPECT_FALSE(IsObjectWithinShadowRange(data, far));
    // The nearest point is 3.9 away on x and on y. Each is under 4, but the squares add up to
    // 30.42, above 16, so testing the axes one by one would wrongly accept this box.
    EXPECT_FALSE(IsObjectWithinShadowRange(data, AABB(Vector3f(4, 4, 5), Vector3f(0.1f, 0.1f, 0.1f))));
    // The centre lies exactly on the sphere, and the nearest point is 3.5 away: 12.25 is below 16.
    EXPECT_TRUE(IsObjectWithinShadowRange(data, AABB(Vector3f(4, 0, 5), Vector3f(0.5f, 0.5f, 0.5f))));
}

// Names come out in the order of this list, whatever order they were enabled in, so the expected
// strings in the table have to follow the same order.
std::string ShadowKeywordsOn() {
    std::string out;
    for (const char* name : {"SHADOWS_OFF", "SHADOWS_DEPTH", "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT",
                             "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE"})
        if (IsKeywordEnabled(GetGlobalKeywords(), ShaderKeyword::Create(name)))
            out += std::string(out.empty() ? "" : " ") + name;
    return out;
}

// Keywords are global to the process. The copy is taken on construction, so the object must exist
// before the first change, and the destructor puts the set back however the test ends.
struct ShadowTestKeywordRestore {
    ShaderKeywordSet saved = GetGlobalKeywords();
    ~ShadowTestKeywordRestore() { GetGlobalKeywords() = saved; }
};

TEST(ShadowKeywords, PerLightTypeShadowTypeAndDevice) {
    ShadowDeviceCaps es2;  // no native maps
    ShadowDeviceCaps es3;
    es3.nativeShadowMaps = true;
    ShadowDeviceCaps noNativeSpot = es3;
    noNativeSpot.nativeSpotShadowsForbidden = true;
    struct Case {
        int type, shadowType;
        bool screen, soft;
        int projection;
        const ShadowDeviceCaps* caps;
        const char* expected;
    };
    // Soft needs both the soft shadow type and the soft flag, as the rows with only one of them
    // show. Split spheres appear for the directional rows with projection 1, not for spot or point
    // lights. Point lights get the cube keyword without the native one even where native maps
    // exist.
    const Case cases[] = {
        {kLightDirectional, kLightShadowsHard, false, false, 1, &es2, "SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES"},
        {kLightDirectional, kLightShadowsHard, false, false, 1, &es3,
         "SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES SHADOWS_NATIVE"},
        {kLightDirectional, kLightShadowsSoft, false, true, 0, &es3, "SHADOWS_DEPTH SHADOWS_SOFT SHADOWS_NATIVE"},
        {kLightDirectional, kLightShadowsSoft, false, false, 0, &es3, "SHADOWS_DEPTH SHADOWS_NATIVE"},
        {kLightDirectional, kLightShadowsHard, true, false, 0, &es3, "SHADOWS_SCREEN SHADOWS_NATIVE"},
        {kLightDirectional, kLightShadowsHard, true, false, 0, &es2, "SHADOWS_SCREEN"},
        {kLightSpot, kLightShadowsHard, false, false, 1, &es3, "SHADOWS_DEPTH SHADOWS_NATIVE"},
        {kLightSpot, kLightShadowsHard, false, false, 1, &noNativeSpot, "SHADOWS_DEPTH"},
        {kLightPoint, kLightShadowsHard, false, true, 1, &es3, "SHADOWS_CUBE"},
        {kLightPoint, kLightShadowsSoft, false, true, 1, &es3, "SHADOWS_CUBE SHADOWS_SOFT"},
    };
    const ShadowTestKeywordRestore restore;
    for (const Case& c : cases) {
        // Clears what the previous row enabled, so that a keyword left over from it cannot satisfy
        // or spoil the next comparison.
        SetNoShadowsKeywords();
        SetShadowsKeywordsFor(c.type, c.shadowType, c.screen, c.soft, c.projection, *c.caps);
        EXPECT_EQ(ShadowKeywordsOn(), c.expected) << c.type << " " << c.shadowType << " screen " << c.screen;
    }
    SetNoShadowsKeywords();
    EXPECT_EQ(ShadowKeywordsOn(), "SHADOWS_OFF");
}

}  // namespace

namespace {

TEST(ShadowBlur, OffsetsFollowTheSoftnessTheWindowAndTheBlurKind) {
    struct Case {
        float width, height;
        bool rotated;
        float scale;  // of the softness
    };
    // The factor is the window's area over 640 x 480, held between 1 and 2: 800 x 480 gives 1.25.
    // The rotated blur takes 0.8 of that, so 1280 x 960 gives 2 x 0.8 = 1.6.
    const Case cases[] = {
        {640, 480, false, 1.0f},  {1280, 960, false, 2.0f},  // factor 4 clamped to 2
        {320, 240, false, 1.0f},                             // factor 0.25 raised to 1
        {800, 480, false, 1.25f}, {640, 480, true, 0.8f},   {1280, 960, true, 1.6f},
    };
    for (const Case& c : cases) {
        float offsets[8][4];
        // The two texel sizes differ, so swapping x and y would show up in the results.
        CalculateShadowBlurOffsets(4.0f, c.rotated, c.width, c.height, 1.0f / 100.0f, 1.0f / 50.0f, offsets);
        const float s = 4.0f * c.scale;
        // For 800 x 480, s is 4 x 1.25 = 5 and the first x offset is 5 x -0.957152 / 100, about
        // -0.04786.
        EXPECT_FLOAT_EQ(offsets[0][0], s * -0.957152f / 100.0f) << c.width << " rotated " << c.rotated;
        EXPECT_FLOAT_EQ(offsets[0][1], s * -0.387798f / 50.0f) << c.width;
        EXPECT_FLOAT_EQ(offsets[7][0], s * -0.455428f / 100.0f) << c.width;
        EXPECT_FLOAT_EQ(offsets[7][1], s * 0.317178f / 50.0f) << c.width;
        // Only x and y of each offset carry a value, and the other two components must be written
        // as 0 because the array starts uninitialized.
        EXPECT_EQ(offsets[3][2], 0.0f);
        EXPECT_EQ(offsets[3][3], 0.0f);
    }
}

}  // namespace
