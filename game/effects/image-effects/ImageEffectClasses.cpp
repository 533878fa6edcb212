/*
 * Hands the camera image effects to the managed runtime through one compile-time list, so an
 * effect is registered by adding its type to the list, while the Register call stays as it is.
 */
#include "game/effects/image-effects/ImageEffectClasses.h"

#include "game/effects/image-effects/BlurAndGlow.h"
#include "game/effects/image-effects/ImageEffectBase.h"
#include "game/effects/image-effects/MotionBlurAndContrast.h"
#include "game/effects/image-effects/NoiseEffect.h"
#include "game/effects/image-effects/SSAOEffect.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using ImageEffectClassesList =
    managed::ClassList<ImageEffectBase, ImageEffects, ColorCorrectionEffect, GrayscaleEffect, SepiaToneEffect,
                       TwirlEffect, VortexEffect, BlurEffect, GlowEffect, MotionBlur, ContrastStretchEffect,
                       NoiseEffect, SSAOEffectSSAOSamples, SSAOEffect>;
// The list holds fourteen entries, and the enum SSAOEffectSSAOSamples counts as one of them.
// Adding or removing an entry without changing kClassCount stops the build here.
static_assert(ImageEffectClassesList::kCount == ImageEffectClasses::kClassCount,
              "ImageEffectClasses.h counts the folder's list");
}  // namespace

void ImageEffectClasses::Register(managed::Image* image) { ImageEffectClassesList::Register(image); }
}  // namespace Vantor
