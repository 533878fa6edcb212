#include "game/effects/post-effects/PostEffectClasses.h"

#include "game/effects/post-effects/Bloom.h"
#include "game/effects/post-effects/BlurBloomTiltShift.h"
#include "game/effects/post-effects/PostEffectsBase.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using PostEffectClassesList = managed::ClassList<
    // The framework.
    PostEffectsBase, PostEffectsHelper, Quads, Triangles,
    // Bloom with lens flares, both variants.
    BloomTweakMode, BloomHDRBloomMode, BloomBloomScreenBlendMode, BloomBloomQuality, BloomLensFlareStyle, Bloom,
    TweakMode34, HDRBloomMode, BloomScreenBlendMode, LensflareStyle34, BloomAndLensFlares,
    // Blur, fast bloom and tilt shift.
    BlurBlurType, Blur, FastBloomResolution, FastBloomBlurType, FastBloom, TiltShiftHdrTiltShiftMode,
    TiltShiftHdrTiltShiftQuality, TiltShiftHdr>;
static_assert(PostEffectClassesList::kCount == PostEffectClasses::kClassCount,
              "PostEffectClasses.h counts the folder's list");
}  // namespace

void PostEffectClasses::Register(managed::Image* image) { PostEffectClassesList::Register(image); }
}  // namespace Vantor
