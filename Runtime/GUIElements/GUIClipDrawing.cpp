/*
 * Draws GUI style textures and texts with two shared clip materials. A style calls the sink, which
 * fetches the matching material, gives up quietly if the material or the graphics device is
 * absent, and then draws. The materials are found again through their instance IDs in two global
 * slots, which ResetGUIClipMaterials sets back to zero.
 */
#include "Runtime/GUIElements/GUIClipDrawing.h"

#include <cstring>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/GUIElements/GUITexture.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture.h"

using Morva::Material;

namespace {

// Kept by instance ID: a material destroyed behind the GUI's back is made again, never dereferenced.
int32_t gGUIClipMaterial = 0;
int32_t gGUIClipTextMaterial = 0;

// Returns the material the slot refers to, or makes one over the named shader and stores its ID.
// An ID that no longer resolves is treated like an empty slot.
Material* GetOrMakeGUIClipMaterial(int32_t& slot, const char* shaderName) {
    if (Material* existing = slot != 0 ? PPtr<Material>(slot).Get() : nullptr) return existing;
    // Cleared before the attempt, so when the shader or the material is not available the slot
    // stays 0 and the next call tries again.
    slot = 0;
    Morva::Shader* shader = FindGUIBuiltinShader(shaderName);
    Material* material = shader != nullptr ? Material::CreateMaterialWithShader(shader, kHideAndDontSave) : nullptr;
    if (material != nullptr) slot = material->GetInstanceID();
    return material;
}

// Looked up on each use: the shader system hands out new name indices when it starts again.
int GUIClipMainTexName() { return FastPropertyName("_MainTex").index; }
int GUIClipColorName() { return FastPropertyName("_Color").index; }

// The glyph texture: the font's own, else the one its default material holds.
Morva::Texture* GUIClipFontTexture(Morva::Font* font) {
    if (font == nullptr) return nullptr;
    if (Morva::Texture* texture = dynamic_object_cast<Morva::Texture>(font->GetTexture())) return texture;
    if (auto* material = dynamic_object_cast<Material>(font->GetMaterial()))
        return material->GetTexture(GUIClipMainTexName());
    return nullptr;
}

// Holds no state of its own, so one global instance serves all callers.
struct GUIClipDrawSink : GUIDrawSink {
    void DrawTexture(const Rectf& rect, Morva::Texture* texture, int left, int right, int top, int bottom,
                     const ColorRGBAf& color) override {
        Material* material = GetGUIClipMaterial();
        if (material == nullptr || !IsGfxDevice()) return;
        DrawGUITexture(rect, texture, left, right, top, bottom, ColorRGBA32(color), material);
    }

    void DrawText(const Rectf& rect, TextMeshGenerator& generator, Morva::Font* font,
                  const ColorRGBAf& color) override {
        Material* material = GetGUIClipTextMaterial();
        if (material == nullptr || !IsGfxDevice()) return;
        // The material is shared between texts, so colour and texture have to be set before the
        // passes of this draw.
        material->SetColor(GUIClipColorName(), color);
        material->SetTexture(GUIClipMainTexName(), GUIClipFontTexture(font));
        GfxDevice& device = GetGfxDevice();
        // Copies of the matrices in force, taken before the view is replaced and put back after
        // the last pass, so later draws see what was set before this text.
        float view[16], world[16];
        std::memcpy(view, device.GetViewMatrix(), sizeof(view));
        std::memcpy(world, device.GetWorldMatrix(), sizeof(world));
        const Vector2f offset = generator.GetTextOffset(rect);
        Matrix4x4f translation;
        translation.SetTranslate(Vector3f(offset.x, offset.y, 0));
        // The view becomes the text offset alone; it is not combined with the previous view.
        device.SetViewMatrix(translation.GetPtr());
        const int passes = material->GetPassCount();
        for (int i = 0; i < passes; ++i)
            if (const ChannelAssigns* channels = material->SetPass(i, 0)) generator.RenderRaw(*channels);
        device.SetViewMatrix(view);
        device.SetWorldMatrix(world);
    }
};

GUIClipDrawSink gGUIClipDrawSink;

}  // namespace

GUIDrawSink& GetGUIClipDrawSink() { return gGUIClipDrawSink; }

Material* GetGUIClipMaterial() { return GetOrMakeGUIClipMaterial(gGUIClipMaterial, "Internal-GUITextureClip.shader"); }

Material* GetGUIClipTextMaterial() {
    return GetOrMakeGUIClipMaterial(gGUIClipTextMaterial, "Internal-GUITextureClipText.shader");
}

// Clears the IDs without destroying the material objects; the next getter call makes new ones.
void ResetGUIClipMaterials() {
    gGUIClipMaterial = 0;
    gGUIClipTextMaterial = 0;
}
