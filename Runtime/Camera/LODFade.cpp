/*
 * Hands an object's inverse scale and fade to the device and switches the global fade keyword to
 * match, so it has to run before the object is drawn.
 */
#include "Runtime/Camera/LODFade.h"

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"

namespace {
int LODFadeKeyword() {
    static const int s_Keyword = ShaderKeyword::Create("ENABLE_LOD_FADE");
    return s_Keyword;
}
}  // namespace

void SetObjectLODFadeAndScale(GfxDevice& device, float fade, float invScale) {
    device.SetInverseScale(invScale);
    // The device's scale vector doubles as the level-of-detail vector (0, 0, fade, inverse scale).
    device.GetBuiltinParamValues().instanceScale[2] = fade;
    ShaderKeywordSet& keywords = GetGlobalKeywords();
    // The comparison is exact: 0.999f turns the keyword off, while 1.0f turns it on.
    if (fade != kLODFadeOffValue)
        EnableKeyword(keywords, LODFadeKeyword());
    else
        DisableKeyword(keywords, LODFadeKeyword());
}

float GetRenderNodeLODFade(const RenderNode&) { return 0.0f; }
