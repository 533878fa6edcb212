#include "Runtime/Camera/ImageFilters.h"

#include <algorithm>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/Component.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"

using Morva::Component;
using Morva::GameObject;

int ImageFilters::GetComponentIndex(const ImageFilter& filter) {
    if (filter.behaviour == nullptr) return -1;
    GameObject* go = filter.behaviour->GetGameObjectPtr();
    return go != nullptr ? go->GetComponentIndex(filter.behaviour) : -1;
}

void ImageFilters::AddImageFilter(const ImageFilter& filter) {
    std::vector<ImageFilter>& list = filter.opaque ? m_OpaqueFilters : m_AfterEverythingFilters;
    const int index = GetComponentIndex(filter);
    size_t insertAt = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (GetComponentIndex(list[i]) <= index) insertAt = i + 1;
    list.insert(list.begin() + std::ptrdiff_t(insertAt), filter);
}

void ImageFilters::RemoveImageFilter(const ImageFilter& filter) {
    for (std::vector<ImageFilter>* list : {&m_OpaqueFilters, &m_AfterEverythingFilters})
        list->erase(std::remove(list->begin(), list->end(), filter), list->end());
}

bool ImageFilters::IsListed(const ImageFilter& filter, bool opaquePhase) const {
    const std::vector<ImageFilter>& list = opaquePhase ? m_OpaqueFilters : m_AfterEverythingFilters;
    return std::find(list.begin(), list.end(), filter) != list.end();
}

// --- Blits -------------------------------------------------------------------------------------------

namespace {

// The built-in copy material, made on first use and kept for the run (looked up again by ID so a
// destroyed one, or one whose shader is no longer the built-in copy shader, is made anew).
Morva::Material* ImageFilterBlitCopyMaterial() {
    static int32_t s_BlitCopyMaterialID = 0;
    ScriptMapper* mapper = GetScriptMapperPtr();
    Morva::Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/BlitCopy") : nullptr;
    if (shader == nullptr) return nullptr;
    if (auto* existing = dynamic_object_cast<Morva::Material>(FindObjectFromInstanceID(s_BlitCopyMaterialID))) {
        if (existing->GetShader() == shader) return existing;
        DestroySingleObject(existing);
    }
    Morva::Material* material = Morva::Material::CreateMaterialWithShader(shader, kHideAndDontSave);
    s_BlitCopyMaterialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Begins a frame when the device is outside one and ends it with the blit.
class ImageFilterBlitFrame {
  public:
    explicit ImageFilterBlitFrame(GfxDevice& device) : m_Device(device), m_Began(!device.IsInsideFrame()) {
        if (m_Began) m_Device.BeginFrame();
    }
    ~ImageFilterBlitFrame() {
        if (m_Began) m_Device.EndFrame();
    }
    ImageFilterBlitFrame(const ImageFilterBlitFrame&) = delete;
    ImageFilterBlitFrame& operator=(const ImageFilterBlitFrame&) = delete;

  private:
    GfxDevice& m_Device;
    bool m_Began;
};

struct ImageFilterBlitSource {
    float u = 1.0f, v = 1.0f;
    bool flipped = false;
    float gpuWidth = 1.0f, gpuHeight = 1.0f;
};

// Binds the source to "_MainTex" and works out the quad's texture-coordinate extent.
ImageFilterBlitSource PrepareImageFilterBlit(GfxDevice& device, Morva::Texture* source,
                                             Morva::RenderTexture* destination, Morva::Material& material,
                                             bool setTarget) {
    Morva::RenderTexture* active = Morva::RenderTexture::GetActive();
    const bool multisampled = active != nullptr && active->GetAntiAliasing() > 1;
    if (setTarget || multisampled) {
        const uint32_t flags = multisampled ? 2u : 0u;
        const ImageFilterBlitDepth& chain = GetImageFilterBlitDepth();
        Morva::RenderTexture* depthSource =
            chain.active && chain.sourceID != 0 ? PPtr<Morva::RenderTexture>(chain.sourceID).Get() : nullptr;
        if (depthSource != nullptr && destination != nullptr)
            ActivateChainTarget(destination, depthSource, destination->GetInstanceID() == chain.finalID, flags);
        else
            Morva::RenderTexture::SetActive(destination, 0, -1, flags);
        device.SetSRGBWrite(destination != nullptr && destination->GetSRGBReadWrite());
    }
    ImageFilterBlitSource out;
    // Looked up per blit: the name table may be rebuilt between runs of the shader system.
    const int kMainTex = FastPropertyName("_MainTex").index;
    if (source == nullptr) return out;
    if (material.HasProperty(kMainTex)) material.SetTexture(kMainTex, source);
    out.flipped = source->GetTexelSizeY() < 0.0f;
    out.gpuWidth = float(source->GetGLWidth() > 0 ? source->GetGLWidth() : 1);
    out.gpuHeight = float(source->GetGLHeight() > 0 ? source->GetGLHeight() : 1);
    constexpr int kUsageVideoSource = 6;
    if (source->GetUsageMode() == kUsageVideoSource) {
        out.u = float(source->GetDataWidth()) / out.gpuWidth;
        out.v = float(source->GetDataHeight()) / out.gpuHeight;
    }
    return out;
}

// The quad's corners in draw order with their unflipped texture coordinates.
struct ImageFilterQuadCorner {
    float x, y, s, t;
};

void DrawImageFilterQuad(GfxDevice& device, const ImageFilterBlitSource& src, const Vector2f* offsets,
                         int offsetCount) {
    const ImageFilterQuadCorner corners[4] = {
        {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, src.v}, {1.0f, 1.0f, src.u, src.v}, {1.0f, 0.0f, src.u, 0.0f}};
    device.SetWorldMatrix(Matrix4x4f().GetPtr());
    device.ImmediateBegin(kPrimitiveQuads);
    for (const ImageFilterQuadCorner& c : corners) {
        const float t = src.flipped ? src.v - c.t : c.t;
        if (offsets == nullptr) {
            device.ImmediateTexCoordAll(c.s, t, 0.0f);
        } else {
            for (int j = 0; j < offsetCount; ++j) {
                const float dy = offsets[j].y / src.gpuHeight;
                device.ImmediateTexCoord(j, c.s + offsets[j].x / src.gpuWidth, t + (src.flipped ? -dy : dy), 0.0f);
            }
        }
        device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
        device.ImmediateVertex(c.x, c.y, 0.1f);
    }
    device.ImmediateEnd();
}

}  // namespace

void ImageFilters::Blit(Morva::Texture* source, Morva::RenderTexture* destination) {
    Morva::Material* material = ImageFilterBlitCopyMaterial();
    if (material == nullptr) {
        ErrorString("Graphics.Blit: the built-in copy shader \"Hidden/BlitCopy\" is missing");
        return;
    }
    BlitWithMaterial(source, destination, material, -1, true);
}

void ImageFilters::BlitWithMaterial(Morva::Texture* source, Morva::RenderTexture* destination,
                                    Morva::Material* material, int pass, bool setTarget) {
    if (material == nullptr || !IsGfxDevice()) return;
    GfxDevice& device = GetGfxDevice();
    const int passCount = material->GetPassCount();
    if (pass != -1 && (pass < 0 || pass >= passCount)) {
        ErrorString("Invalid pass number for Graphics.Blit");
        return;
    }
    ImageFilterBlitFrame frame(device);
    const ImageFilterBlitSource src = PrepareImageFilterBlit(device, source, destination, *material, setTarget);
    DeviceMatricesGuard matrices(device);
    LoadFullScreenOrtho(false, device, -1.0f, 100.0f);
    for (int p = pass == -1 ? 0 : pass; p < (pass == -1 ? passCount : pass + 1); ++p) {
        material->SetPass(p);
        DrawImageFilterQuad(device, src, nullptr, 0);
    }
}

void ImageFilters::BlitMultiTap(Morva::Texture* source, Morva::RenderTexture* destination, Morva::Material* material,
                                const Vector2f* offsets, int offsetCount) {
    if (material == nullptr || !IsGfxDevice() || offsets == nullptr || offsetCount <= 0) return;
    GfxDevice& device = GetGfxDevice();
    ImageFilterBlitFrame frame(device);
    const ImageFilterBlitSource src = PrepareImageFilterBlit(device, source, destination, *material, true);
    DeviceMatricesGuard matrices(device);
    LoadFullScreenOrtho(false, device, -1.0f, 100.0f);
    const int kBlurOffsets = FastPropertyName("_BlurOffsets").index;
    const int passCount = material->GetPassCount();
    for (int p = 0; p < passCount; ++p) {
        material->SetColor(kBlurOffsets, ColorRGBAf(offsets[0].x, offsets[0].y, 0.0f, src.flipped ? 1.0f : 0.0f));
        material->SetPass(p);
        DrawImageFilterQuad(device, src, offsets, offsetCount);
    }
}
