#include "game/effects/post-effects/PostEffectClasses.h"

#include "game/effects/post-effects/Antialiasing.h"
#include "game/effects/post-effects/Bloom.h"
#include "game/effects/post-effects/BlurBloomTiltShift.h"
#include "game/effects/post-effects/CameraMotionBlur.h"
#include "game/effects/post-effects/ColorCorrection.h"
#include "game/effects/post-effects/DepthEffects.h"
#include "game/effects/post-effects/DepthOfField.h"
#include "game/effects/post-effects/LensAndFilm.h"
#include "game/effects/post-effects/PostEffectsBase.h"
#include "game/effects/post-effects/SunShafts.h"
#include "game/effects/post-effects/Tonemapping.h"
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
    TiltShiftHdrTiltShiftQuality, TiltShiftHdr,
    // Sun shafts.
    SunShaftsResolution, ShaftsScreenBlendMode, SunShafts,
    // Depth of field, both variants.
    Dof34QualitySetting, DofResolution, DofBlurriness, BokehDestination, DepthOfField34, DepthOfFieldScatterBlurType,
    DepthOfFieldScatterBlurSampleCount, DepthOfFieldScatter,
    // Camera motion blur.
    CameraMotionBlurMotionBlurFilter, CameraMotionBlur,
    // Colour grading, tone mapping and contrast.
    ColorCorrectionMode, ColorCorrectionCurves, ColorCorrectionLut, TonemappingTonemapperType,
    TonemappingAdaptiveTexSize, Tonemapping, ContrastEnhance,
    // Depth-based effects.
    AmbientObscurance, Crease, EdgeDetectEffectNormalsEdgeDetectMode, EdgeDetectEffectNormals, GlobalFogFogMode,
    GlobalFog,
    // Lens and film effects.
    Fisheye, VignettingAberrationMode, Vignetting, NoiseAndGrain, ScreenOverlayOverlayBlendMode, ScreenOverlay,
    // Antialiasing.
    AAMode, AntialiasingAsPostEffect>;
static_assert(PostEffectClassesList::kCount == PostEffectClasses::kClassCount,
              "PostEffectClasses.h counts the folder's list");
}  // namespace

void PostEffectClasses::Register(managed::Image* image) { PostEffectClassesList::Register(image); }
}  // namespace Vantor
