#pragma once
// Colour grading of the second image-effect set. By curves: each channel's response (and a second set
// for distant pixels with a depth curve) baked into small lookup textures once after start, applied with
// a saturation and an optional replacement of one colour. By 3D lookup table: a d x d x d table converted
// from a strip of d slices, applied in gamma or linear colour space.

#include <cstdint>

#include "game/effects/post-effects/PostEffectsBase.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class AnimationCurve;
class Texture2D;
class Texture3D;
}  // namespace MorvaEngine

namespace Vantor {

enum class ColorCorrectionMode : int32_t { Simple = 0, Advanced = 1 };
MORVA_ENUM("", ColorCorrectionMode, Simple, Advanced)

class ColorCorrectionCurves : public PostEffectsBase {
    MORVA_CLASS("", ColorCorrectionCurves, PostEffectsBase)
  public:
    managed::Ref<MorvaEngine::AnimationCurve> redChannel;
    managed::Ref<MorvaEngine::AnimationCurve> greenChannel;
    managed::Ref<MorvaEngine::AnimationCurve> blueChannel;
    bool useDepthCorrection = false;
    managed::Ref<MorvaEngine::AnimationCurve> zCurve;
    managed::Ref<MorvaEngine::AnimationCurve> depthRedChannel;
    managed::Ref<MorvaEngine::AnimationCurve> depthGreenChannel;
    managed::Ref<MorvaEngine::AnimationCurve> depthBlueChannel;
    float saturation = 1.0f;
    bool selectiveCc = false;
    MorvaEngine::Color selectiveFromColor{1, 1, 1, 1};
    MorvaEngine::Color selectiveToColor{1, 1, 1, 1};
    ColorCorrectionMode mode = ColorCorrectionMode::Simple;
    bool updateTextures = true;  // kept with the scene, not read while running
    managed::Ref<MorvaEngine::Shader> colorCorrectionCurvesShader;
    managed::Ref<MorvaEngine::Shader> simpleColorCorrectionCurvesShader;
    managed::Ref<MorvaEngine::Shader> colorCorrectionSelectiveShader;

    void Start() override;
    void Awake() {}
    bool CheckResources() override;
    // Fills the lookup textures from the curves.
    void UpdateParameters();
    void UpdateTextures() { UpdateParameters(); }
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    managed::Ref<MorvaEngine::Material> ccMaterial;
    managed::Ref<MorvaEngine::Material> ccDepthMaterial;
    managed::Ref<MorvaEngine::Material> selectiveCcMaterial;
    managed::Ref<MorvaEngine::Texture2D> rgbChannelTex;
    managed::Ref<MorvaEngine::Texture2D> rgbDepthChannelTex;
    managed::Ref<MorvaEngine::Texture2D> zCurveTex;
    bool updateTexturesOnStartup = true;
};

class ColorCorrectionLut : public PostEffectsBase {
    MORVA_CLASS("", ColorCorrectionLut, PostEffectsBase)
  public:
    ColorCorrectionLut();

    managed::Ref<MorvaEngine::Shader> shader;
    managed::Ref<MorvaEngine::Texture3D> converted3DLut;
    System::String* basedOnTempTex = nullptr;  // "" until a strip was converted

    bool CheckResources() override;
    void OnDisable();
    void OnDestroy();
    // The 16 x 16 x 16 table that leaves colours as they are.
    void SetIdentityLut();
    // A strip of d slices of d x d side by side: d the height, the width d squared.
    bool ValidDimensions(MorvaEngine::Texture2D* tex2d);
    void Convert(MorvaEngine::Texture2D* temp2DTex, System::String* path);
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    // The table of d x d x d colours in place of the earlier one; the earlier one stays when the engine
    // refuses the new size.
    void ReplaceTable(int32_t dim, managed::Array<MorvaEngine::Color>* colors);

    managed::Ref<MorvaEngine::Material> material;
};

}  // namespace Vantor
