/*
 * Smooths edges in the finished frame with one of seven selectable methods. On every frame
 * OnRenderImage first has CheckResources refresh the materials and confirm support, then picks the
 * branch for the current mode. A failed check or a missing material leads to a plain copy, so the
 * destination still receives the picture. Most modes need one blit, while DLAA needs two with a
 * temporary between them.
 */
#include "game/effects/post-effects/Antialiasing.h"

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor {

using MorvaEngine::Graphics;
using MorvaEngine::Material;
using MorvaEngine::RenderTexture;

// Returns null when the chosen mode has no material, and also for a mode value outside the listed
// ones, which falls out of the switch. OnRenderImage does its own selection and does not call
// this.
Material* AntialiasingAsPostEffect::CurrentAAMaterial() {
    switch (mode) {
        case AAMode::FXAA3Console:
            return materialFXAAIII.Get();
        case AAMode::FXAA2:
            return materialFXAAII.Get();
        case AAMode::FXAA1PresetA:
            return materialFXAAPreset2.Get();
        case AAMode::FXAA1PresetB:
            return materialFXAAPreset3.Get();
        case AAMode::NFAA:
            return nfaa.Get();
        case AAMode::SSAA:
            return ssaa.Get();
        case AAMode::DLAA:
            return dlaa.Get();
    }
    return nullptr;
}

// Prepares the materials of all seven methods whatever the mode, so a change of mode at run time
// finds its material ready. Each call passes the current material along with the shader and stores
// what comes back.
bool AntialiasingAsPostEffect::CheckResources() {
    CheckSupport(false);
    materialFXAAPreset2 = CreateMaterial(shaderFXAAPreset2.Get(), materialFXAAPreset2.Get());
    materialFXAAPreset3 = CreateMaterial(shaderFXAAPreset3.Get(), materialFXAAPreset3.Get());
    materialFXAAII = CreateMaterial(shaderFXAAII.Get(), materialFXAAII.Get());
    materialFXAAIII = CreateMaterial(shaderFXAAIII.Get(), materialFXAAIII.Get());
    nfaa = CreateMaterial(nfaaShader.Get(), nfaa.Get());
    ssaa = CreateMaterial(ssaaShader.Get(), ssaa.Get());
    dlaa = CreateMaterial(dlaaShader.Get(), dlaa.Get());
    // The super-sampling shader decides for the whole effect; without one the effect cannot run either.
    if (!ssaaShader || !ssaaShader->get_isSupported()) {
        NotSupported();
        ReportAutoDisable();
    }
    // Read last, so that the outcome of CheckSupport and of the shader test above can both count.
    return isSupported;
}

void AntialiasingAsPostEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    if (!CheckResources()) {
        Graphics::Blit(source, destination);
        return;
    }
    const managed::Ref<RenderTexture> src(source);
    // Each branch tests the mode together with its material, so a mode whose material is absent
    // drops through to the final copy and never blits with an empty one.
    if (mode == AAMode::FXAA3Console && materialFXAAIII) {
        Material* mat = materialFXAAIII.Get();
        // Sent on every frame, so a changed threshold or sharpness shows in the next picture.
        mat->SetFloat(MORVA_LITERAL("_EdgeThresholdMin"), edgeThresholdMin);
        mat->SetFloat(MORVA_LITERAL("_EdgeThreshold"), edgeThreshold);
        mat->SetFloat(MORVA_LITERAL("_EdgeSharpness"), edgeSharpness);
        Graphics::Blit(source, destination, mat);
    } else if (mode == AAMode::FXAA1PresetB && materialFXAAPreset3) {
        Graphics::Blit(source, destination, materialFXAAPreset3.Get());
    } else if (mode == AAMode::FXAA1PresetA && materialFXAAPreset2) {
        // The blit samples the source with anisotropic level 4. Afterwards the level is set to 0,
        // not to whatever it was before the call.
        src->set_anisoLevel(4);
        Graphics::Blit(source, destination, materialFXAAPreset2.Get());
        src->set_anisoLevel(0);
    } else if (mode == AAMode::FXAA2 && materialFXAAII) {
        Graphics::Blit(source, destination, materialFXAAII.Get());
    } else if (mode == AAMode::SSAA && ssaa) {
        Graphics::Blit(source, destination, ssaa.Get());
    } else if (mode == AAMode::DLAA && dlaa) {
        src->set_anisoLevel(0);
        // The second pass needs the finished output of the first, so pass 0 writes to a temporary
        // of the source's size. The final pass is 2 with dlaaSharp and 1 without it, and the
        // temporary is released once that pass has read it.
        RenderTexture* interim = RenderTexture::GetTemporary(src->get_width(), src->get_height());
        Graphics::Blit(source, interim, dlaa.Get(), 0);
        Graphics::Blit(interim, destination, dlaa.Get(), dlaaSharp ? 2 : 1);
        RenderTexture::ReleaseTemporary(interim);
    } else if (mode == AAMode::NFAA && nfaa) {
        src->set_anisoLevel(0);
        Material* mat = nfaa.Get();
        mat->SetFloat(MORVA_LITERAL("_OffsetScale"), offsetScale);
        mat->SetFloat(MORVA_LITERAL("_BlurRadius"), blurRadius);
        // Pass 1 replaces the normal pass 0 when showGeneratedNormals is set; both receive the
        // same offset and blur values.
        Graphics::Blit(source, destination, mat, showGeneratedNormals ? 1 : 0);
    } else {
        // The mode's material is missing: the picture passes through.
        Graphics::Blit(source, destination);
    }
}

MORVA_BIND(AntialiasingAsPostEffect) {
    using namespace managed;
    MORVA_FIELD(mode);
    MORVA_FIELD(showGeneratedNormals);
    MORVA_FIELD(offsetScale);
    MORVA_FIELD(blurRadius);
    MORVA_FIELD(edgeThresholdMin);
    MORVA_FIELD(edgeThreshold);
    MORVA_FIELD(edgeSharpness);
    MORVA_FIELD(dlaaSharp);
    MORVA_FIELD(ssaaShader);
    // Materials are bound as private and shaders are not: the shaders are inputs, while
    // CheckResources produces the materials from them.
    MORVA_FIELD(ssaa, FieldAttr::Private);
    MORVA_FIELD(dlaaShader);
    MORVA_FIELD(dlaa, FieldAttr::Private);
    MORVA_FIELD(nfaaShader);
    MORVA_FIELD(nfaa, FieldAttr::Private);
    MORVA_FIELD(shaderFXAAPreset2);
    MORVA_FIELD(materialFXAAPreset2, FieldAttr::Private);
    MORVA_FIELD(shaderFXAAPreset3);
    MORVA_FIELD(materialFXAAPreset3, FieldAttr::Private);
    MORVA_FIELD(shaderFXAAII);
    MORVA_FIELD(materialFXAAII, FieldAttr::Private);
    MORVA_FIELD(shaderFXAAIII);
    MORVA_FIELD(materialFXAAIII, FieldAttr::Private);
    MORVA_METHOD(CurrentAAMaterial);
    // The only method here bound as virtual.
    MORVA_METHOD(CheckResources, kVirtualMethod);
    MORVA_METHOD(OnRenderImage);
}

}  // namespace Vantor
