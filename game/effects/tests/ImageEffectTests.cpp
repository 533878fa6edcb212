// The first image-effect set on the recording device: support checks, materials, and per effect the blits
// (target size and format, shader, pass), the property values they find and the temporaries given back.
#include <gtest/gtest.h>

#include "game/effects/image-effects/ImageEffectBase.h"
#include "game/effects/tests/EffectHarness.h"
#include "scripting-api/rendering/Texture.h"

namespace effecttest {
namespace {

using namespace Vantor;

class ImageEffectTest : public EffectScene {};

TEST_F(ImageEffectTest, GrayscaleBlitsOnceWithItsRamp) {
    Morva::GameObject* cam = MakeCamera();
    auto* effect = Script<GrayscaleEffect>(cam);
    effect->shader = EffectShader("Hidden/ImageEffects/Grayscale");
    effect->rampOffset = 0.25f;
    Step();
    ASSERT_TRUE(effect->get_enabled());
    MorvaEngine::RenderTexture* source = Texture(64, 32);
    Render(cam, source, nullptr);
    const std::vector<EffectCall> blits = trace.Blits();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].shader, "Hidden/ImageEffects/Grayscale");
    EXPECT_FLOAT_EQ(blits[0].Vector("_RampOffset", 0), 0.25f);
}

}  // namespace
}  // namespace effecttest
