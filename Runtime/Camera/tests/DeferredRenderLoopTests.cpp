// The deferred path's stencil bookkeeping: which excluded layers get stencil bits, the base pass's
// stencil value per object, and how each light is drawn (passes, references, read masks, shape).

#include <gtest/gtest.h>

#include "Runtime/Camera/DeferredRenderLoop.h"
#include "Runtime/Camera/Light.h"

namespace {

// Bits are handed out in ascending layer order, counting down from 3, so layers 0, 3, 8 and 9 use
// up all four. Layers 20 and 31 stay in excludedMask but get -1, the value for a layer without a
// stencil bit.
TEST(DeferredStencilLayers, TheFirstFourExcludedLayersGetBitsThreeToZero) {
    LightStencilLayers layers;
    const uint32_t excluded = (1u << 0) | (1u << 3) | (1u << 8) | (1u << 9) | (1u << 20) | (1u << 31);
    BuildLightStencilLayers(excluded, layers);
    EXPECT_EQ(layers.excludedMask, excluded);
    for (int layer = 0; layer < 32; ++layer) {
        int expected = -1;
        if (layer == 0) expected = 3;
        if (layer == 3) expected = 2;
        if (layer == 8) expected = 1;
        if (layer == 9) expected = 0;
        EXPECT_EQ(layers.bits[layer], expected) << "layer " << layer;
    }
    // The same struct is built again with nothing excluded, so each entry must return to -1. A bit
    // left over from the first build would tie a layer to a stencil value that no longer applies.
    BuildLightStencilLayers(0, layers);
    for (int layer = 0; layer < 32; ++layer) EXPECT_EQ(layers.bits[layer], -1);
}

TEST(DeferredStencilLayers, ALightExcludesOnlyTheLayersWithBits) {
    LightStencilLayers layers;
    // Layer 3 gets bit 3, layer 5 bit 2, layer 6 bit 1 and layer 7 bit 0; layer 20 comes fifth.
    BuildLightStencilLayers((1u << 3) | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 20), layers);
    // The first argument is the light's layer mask. Each excluded layer cleared in it contributes
    // its stencil bit, so clearing 5 and 7 gives 4 | 1 = 5, while a light that reaches all layers
    // gives 0.
    EXPECT_EQ(CalculateDeferredLightLayerExclusion(~0u, layers), 0);
    EXPECT_EQ(CalculateDeferredLightLayerExclusion(~(1u << 3), layers), 1 << 3);
    EXPECT_EQ(CalculateDeferredLightLayerExclusion(~((1u << 5) | (1u << 7)), layers), (1 << 2) | (1 << 0));
    // The fifth excluded layer has no bit: the light cannot keep its objects dark.
    EXPECT_EQ(CalculateDeferredLightLayerExclusion(~(1u << 20), layers), 0);
}

TEST(DeferredBaseStencil, ValuesByLightmapProbesRangeAndLayer) {
    struct Case {
        bool lightmapped, probesAsLightmaps, usesProbes, beyond;
        int layerBit;
        int expected;
    };
    // Realtime-lit objects start from 192 (128 + 64), lightmapped ones from 128. Being beyond the
    // range adds 32 and layer bit n adds 1 << n, so the last row is 192 + 1 = 193.
    const Case cases[] = {
        {false, false, false, false, -1, 192},  // realtime-lit
        {true, false, false, false, -1, 128},   // lightmapped
        {false, true, true, false, -1, 128},    // probes stand in for lightmaps
        {false, true, false, false, -1, 192},   // probes in the level, not used by this renderer
        {false, false, true, false, -1, 192},   // no probes in the level
        {false, false, false, true, -1, 224},   // beyond the shadow range
        {true, false, false, true, 2, 128 | 32 | 4}, {false, false, false, false, 0, 193},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateDeferredBaseStencil(c.lightmapped, c.probesAsLightmaps, c.usesProbes, c.beyond, c.layerBit),
                  c.expected)
            << c.lightmapped << c.probesAsLightmaps << c.usesProbes << c.beyond << " " << c.layerBit;
}

TEST(DeferredLightPlan, PassesStencilAndShapeByLightmappingAndPlanes) {
    struct Case {
        const char* what;
        int type, lightmapping;
        bool dual, nearPlane, farPlane;
        int exclusion;
        int passes;
        int reference0, mask0, reference1, mask1;
        bool quad, volume, inside;
    };
    // The exclusion bits widen the read mask but never enter the reference: 0x90 | 0x5 = 0x95
    // while the reference stays 144. Under an equal-after-mask test, a pixel carrying an excluded
    // bit therefore fails. In the two-pass rows a base value of 192 or 224 matches the first pass,
    // and 128 matches the second; 160, lightmapped beyond the range, matches neither.
    const Case cases[] = {
        {"point clear of both planes", kLightPoint, 0, false, false, false, 0, 1, 144, 0x90, 0, 0, false, true, false},
        {"point around the camera", kLightPoint, 0, false, true, false, 0, 1, 128, 0x80, 0, 0, false, false, true},
        {"point across both planes", kLightPoint, 0, false, true, true, 0, 1, 128, 0x80, 0, 0, true, false, false},
        {"point beyond the far plane", kLightPoint, 0, false, false, true, 0, 1, 128, 0x80, 0, 0, false, false, false},
        {"directional", kLightDirectional, 0, false, false, false, 0, 1, 128, 0x80, 0, 0, true, false, false},
        {"spot with two excluded layers", kLightSpot, 0, false, false, false, 0x5, 1, 144, 0x95, 0, 0, false, true,
         false},
        {"baked-only spot", kLightSpot, 2, false, false, false, 0, 2, 192, 0xC0, 128, 0xE0, false, false, false},
        {"auto point, single lightmaps", kLightPoint, 1, false, false, false, 0, 1, 192, 0xC0, 0, 0, false, false,
         false},
        {"auto point, dual lightmaps", kLightPoint, 1, true, false, false, 0x1, 2, 192, 0xC1, 128, 0xE1, false, false,
         false},
    };
    for (const Case& c : cases) {
        const DeferredLightDrawPlan plan =
            PlanDeferredLight(c.type, c.lightmapping, c.dual, c.nearPlane, c.farPlane, c.exclusion);
        EXPECT_EQ(plan.passCount, c.passes) << c.what;
        EXPECT_EQ(plan.reference[0], c.reference0) << c.what;
        EXPECT_EQ(plan.readMask[0], c.mask0) << c.what;
        // The second reference and mask are compared only for two-pass plans; the zeros in the
        // one-pass rows are filler and promise nothing about those fields.
        if (c.passes == 2) {
            EXPECT_EQ(plan.reference[1], c.reference1) << c.what;
            EXPECT_EQ(plan.readMask[1], c.mask1) << c.what;
        }
        EXPECT_EQ(plan.quad, c.quad) << c.what;
        EXPECT_EQ(plan.volume, c.volume) << c.what;
        EXPECT_EQ(plan.insideVolume, c.inside) << c.what;
    }
}

}  // namespace
