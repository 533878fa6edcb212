// The image-filter chain of one camera render: the two working targets, the hand-over of the picture
// from filter to filter, the switch to LDR textures and the back-buffer grab.

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"

using Morva::RenderTexture;

namespace {

RenderTexture* ChainTexture(int32_t id) { return id != 0 ? PPtr<RenderTexture>(id).Get() : nullptr; }
int32_t ChainTextureID(const RenderTexture* texture) { return texture != nullptr ? texture->GetInstanceID() : 0; }

bool ChainTextureIsHDR(const RenderTexture* texture) {
    return texture != nullptr && IsGfxDevice() &&
           texture->GetColorFormat() == GetGfxDevice().GetDefaultHDRRenderTextureFormat();
}

// The depth a script's blit into a target borrows while a filter's callback runs (nested chains of
// other cameras keep their own record on the stack).
ImageFilterBlitDepth s_ImageFilterBlitDepth;

}  // namespace

const ImageFilterBlitDepth& GetImageFilterBlitDepth() { return s_ImageFilterBlitDepth; }

// Makes a destination of the chain active. A render texture of the source's size without a depth
// buffer of its own, or the camera's final target, draws with the source's depth buffer, so filters
// that draw into it keep depth testing against the scene.
void ActivateChainTarget(RenderTexture* destination, RenderTexture* depthSource, bool isFinal, uint32_t flags) {
    if (destination == nullptr) {
        RenderTexture::SetActive(nullptr, 0, -1, flags);
        return;
    }
    RenderTexture::EnsureCreated(destination);
    const bool borrow = depthSource != nullptr && depthSource != destination &&
                        (isFinal || destination->GetDepthFormat() == kDepthFormatNone) &&
                        depthSource->GetDepthFormat() != kDepthFormatNone &&
                        depthSource->GetDepthSurface() != nullptr && destination->GetColorSurface() != nullptr &&
                        destination->GetWidth() == depthSource->GetWidth() &&
                        destination->GetHeight() == depthSource->GetHeight() &&
                        destination->GetAntiAliasing() == depthSource->GetAntiAliasing();
    if (!borrow) {
        RenderTexture::SetActive(destination, 0, -1, flags);
        return;
    }
    RenderSurfaceHandle color = destination->GetColorSurface();
    RenderTexture* textures[1] = {destination};
    RenderTexture::SetActiveTargets(1, &color, depthSource->GetDepthSurface(), textures, 0, -1, flags);
}

bool ImageFilters::DeviceSupportsImageFilters() {
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasRenderToTexture && caps.npotRenderTextureLevel > 0 && RenderTexture::IsEnabled();
}

RenderTexture* GetImageFilterTarget(bool withDepth, bool hdr, bool linearColorSpace, int antiAliasing, bool halfWidth,
                                    bool halfHeight) {
    // The pool reads a size below 1 as the current camera's: 0 its size, -2 half of it.
    const int width = halfWidth ? -2 : 0;
    const int height = halfHeight ? -2 : 0;
    const int readWrite = linearColorSpace && !hdr ? kRTReadWriteSRGB : kRTReadWriteLinear;
    RenderTexture* texture = GetRenderBufferManager().GetTempBuffer(
        width, height, withDepth ? kDepthFormat24 : kDepthFormatNone, hdr ? kRTFormatDefaultHDR : kRTFormatDefault, 0,
        readWrite, std::max(antiAliasing, 1));
    if (texture != nullptr) texture->CorrectVerticalTexelSize(false);
    return texture;
}

RenderTexture* ImageFilters::GetFirstTarget() const { return ChainTexture(m_FirstTarget); }
RenderTexture* ImageFilters::GetSecondTarget() const { return ChainTexture(m_SecondTarget); }
RenderTexture* ImageFilters::GetSavedTarget() const { return ChainTexture(m_SavedTarget); }

RenderTexture* ImageFilters::SelectTarget(bool forceIntoTexture, bool opaquePhase) const {
    if (m_OpaqueFilters.empty() || (m_AfterEverythingFilters.empty() && !forceIntoTexture) ||
        (opaquePhase && !forceIntoTexture))
        return GetFirstTarget();
    return GetSecondTarget();
}

void ImageFilters::ReleaseTarget(RenderTexture* texture) {
    if (texture == nullptr) return;
    const int32_t id = texture->GetInstanceID();
    for (int32_t* slot : {&m_FirstTarget, &m_SecondTarget, &m_SavedTarget})
        if (*slot == id) *slot = 0;
    GetRenderBufferManager().ReleaseTempBuffer(texture);
}

RenderTexture* ImageFilters::ReplaceTarget(RenderTexture* texture, bool linear) {
    RenderTexture* fresh = GetImageFilterTarget(false, false, linear, 1);
    const int32_t oldID = ChainTextureID(texture);
    const int32_t newID = ChainTextureID(fresh);
    const bool wasFirst = oldID != 0 && oldID == m_FirstTarget;
    const bool wasSecond = oldID != 0 && oldID == m_SecondTarget;
    ReleaseTarget(texture);
    if (wasFirst) m_FirstTarget = newID;
    if (wasSecond) m_SecondTarget = newID;
    return fresh;
}

void ImageFilters::ReleaseTargets() {
    if (RenderTexture* first = GetFirstTarget()) ReleaseTarget(first);
    if (RenderTexture* second = GetSecondTarget()) ReleaseTarget(second);
    m_FirstTarget = m_SecondTarget = m_SavedTarget = 0;
    m_OpaqueFiltersRan = false;
}

ImageFilters::~ImageFilters() {
    // A filter destroyed the camera while its chain ran: the walk stops at its next step.
    if (m_ChainAlive != nullptr) *m_ChainAlive = false;
    ReleaseTargets();
}

void ImageFilters::Prepare(bool intoTexture, bool usingHDR, int antiAliasing) {
    // Targets a render that ended early left behind go back first.
    ReleaseTargets();
    if (!HasFilters() && !intoTexture) return;
    if (!DeviceSupportsImageFilters()) {
        static bool s_Reported = false;
        if (!s_Reported) {
            s_Reported = true;
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        }
        return;
    }
    const bool linear = GetActiveColorSpace() == 1;
    bool opaqueToLDR = false;
    for (const ImageFilter& filter : m_OpaqueFilters) opaqueToLDR = opaqueToLDR || filter.transformsToLDR != 0;
    m_FirstTarget = ChainTextureID(GetImageFilterTarget(true, usingHDR, linear, antiAliasing));
    m_SecondTarget = ChainTextureID(GetImageFilterTarget(false, usingHDR && !opaqueToLDR, linear, antiAliasing));
}

void ImageFilters::DoRender(RenderTexture* finalTarget, bool forceIntoTexture, bool beforeTransparent, bool grabbed,
                            bool usingHDR, const RectInt& grabRect) {
    if (!DeviceSupportsImageFilters() || !IsGfxDevice()) return;
    // The opaque phase left the picture in a working texture: this phase brings it to the final target.
    if (!beforeTransparent && m_OpaqueFiltersRan && m_SavedTarget != ChainTextureID(finalTarget))
        forceIntoTexture = true;
    const std::vector<ImageFilter>& phaseList = beforeTransparent ? m_OpaqueFilters : m_AfterEverythingFilters;
    RenderTexture* first = GetFirstTarget();
    if (first == nullptr || (phaseList.empty() && (beforeTransparent || !forceIntoTexture))) {
        if (!beforeTransparent) ReleaseTargets();
        return;
    }
    GfxDevice& device = GetGfxDevice();
    const bool linear = GetActiveColorSpace() == 1;
    const int32_t finalID = ChainTextureID(finalTarget);
    m_SavedTarget = ChainTextureID(RenderTexture::GetActive());

    RenderTexture* source;
    RenderTexture* lastDestination;
    if (beforeTransparent) {
        source = first;
        lastDestination =
            (m_AfterEverythingFilters.empty() || grabbed) && !forceIntoTexture ? finalTarget : GetSecondTarget();
    } else {
        const bool fromSecond = m_OpaqueFiltersRan && (!m_AfterEverythingFilters.empty() || forceIntoTexture) &&
                                (!grabbed || forceIntoTexture);
        source = fromSecond ? GetSecondTarget() : first;
        lastDestination = finalTarget;
    }
    if (source == nullptr) source = first;

    if (grabbed) {
        // The camera drew into the back buffer: its picture becomes the chain's source.
        const int x = std::clamp(grabRect.x, 0, source->GetWidth());
        const int y = std::clamp(grabRect.y, 0, source->GetHeight());
        source->GrabPixels(x, y, std::min(grabRect.width, source->GetWidth() - x),
                           std::min(grabRect.height, source->GetHeight() - y));
        source->CorrectVerticalTexelSize(true);
    }

    // The walk goes over a copy: a filter may enable, disable or destroy behaviours (its own among
    // them) from its callback. Filters no longer listed when their turn comes are skipped.
    const std::vector<ImageFilter> snapshot = phaseList;
    std::vector<int32_t> obtained;  // every texture the chain took from the pool
    auto nextListed = [&](size_t from) {
        for (size_t j = from; j < snapshot.size(); ++j)
            if (IsListed(snapshot[j], beforeTransparent)) return j;
        return snapshot.size();
    };
    auto forget = [&](const RenderTexture* texture) {
        obtained.erase(std::remove(obtained.begin(), obtained.end(), ChainTextureID(texture)), obtained.end());
    };
    bool alive = true;
    m_ChainAlive = &alive;
    bool hdr = usingHDR;
    RenderTexture* spare = nullptr;
    // A spare that is neither the source nor the last destination; the first target keeps the scene's
    // depth for the transparent objects while the opaque chain runs.
    if (RenderTexture* second = GetSecondTarget(); second != source && second != lastDestination)
        spare = second;
    else if (!beforeTransparent && first != source && first != lastDestination)
        spare = first;
    int ran = 0;
    for (size_t i = nextListed(0); i < snapshot.size(); i = nextListed(i + 1)) {
        const ImageFilter filter = snapshot[i];
        const bool last = nextListed(i + 1) == snapshot.size();
        RenderTexture* destination;
        if (last) {
            destination = lastDestination;
        } else {
            if (filter.transformsToLDR && hdr && spare != nullptr && ChainTextureIsHDR(spare)) {
                forget(spare);
                spare = ReplaceTarget(spare, linear);
                obtained.push_back(ChainTextureID(spare));
            } else if (spare == nullptr) {
                spare = GetImageFilterTarget(false, hdr && !filter.transformsToLDR, linear, 1);
                obtained.push_back(ChainTextureID(spare));
            }
            destination = spare;
        }
        const bool destinationIsFinal = destination == finalTarget;
        ActivateChainTarget(destination, source, destinationIsFinal, 0);
        // Pool textures are overwritten whole; the back buffer and the camera's own target may hold
        // other cameras' pictures.
        if (destination != nullptr && !destinationIsFinal && destination->GetColorSurface() != nullptr)
            device.DiscardContents(destination->GetColorSurface());
        const int32_t sourceID = ChainTextureID(source), destinationID = ChainTextureID(destination);
        {
            // A blit of the script into a target of this chain borrows the source's depth as the chain does.
            const ImageFilterBlitDepth outer = s_ImageFilterBlitDepth;
            s_ImageFilterBlitDepth = {sourceID, finalID, true};
            filter.callback(filter.behaviour, source, destination);
            s_ImageFilterBlitDepth = outer;
        }
        if (!alive) {
            // The camera is gone with its working targets; only the chain's own temporaries are left.
            for (int32_t id : obtained)
                if (RenderTexture* texture = ChainTexture(id)) GetRenderBufferManager().ReleaseTempBuffer(texture);
            return;
        }
        ++ran;
        // The script may have destroyed either texture.
        source = ChainTexture(sourceID);
        destination = destinationID != 0 ? ChainTexture(destinationID) : nullptr;
        if (filter.transformsToLDR && hdr) {
            hdr = false;
            // Its HDR source is done with; the first target keeps the scene's depth until the end.
            if (source != nullptr && source != GetFirstTarget() && source != finalTarget) {
                forget(source);
                ReleaseTarget(source);
                source = nullptr;
            }
        }
        if (source != nullptr) source->CorrectVerticalTexelSize(false);
        spare = source == finalTarget ? nullptr : source;
        source = destination;
    }
    m_ChainAlive = nullptr;

    if (ran > 0) {
        // The last filter was removed meanwhile: the picture still reaches the last destination.
        if (source != lastDestination && source != nullptr) ImageFilters::Blit(source, lastDestination);
        m_SavedTarget = ChainTextureID(lastDestination);
        if (beforeTransparent) m_OpaqueFiltersRan = true;
    } else if (!beforeTransparent && forceIntoTexture) {
        ImageFilters::Blit(source, finalTarget);
        m_SavedTarget = finalID;
    }

    // Temporaries go back to the pool; the working targets stay until the end of the render.
    for (int32_t id : obtained)
        if (id != 0 && id != m_FirstTarget && id != m_SecondTarget && id != finalID)
            if (RenderTexture* texture = ChainTexture(id)) GetRenderBufferManager().ReleaseTempBuffer(texture);
    device.SetSRGBWrite(false);
    if (beforeTransparent) {
        // The transparent objects draw into the picture, depth-tested against the scene.
        if (ran > 0) ActivateChainTarget(GetSavedTarget(), GetFirstTarget(), GetSavedTarget() == finalTarget, 0);
    } else {
        ReleaseTargets();
        m_SavedTarget = finalID;
    }
}

// --- Script behaviours as filters ----------------------------------------------------------------

namespace {

void RunScriptImageFilter(Morva::Component* behaviour, Morva::Object* source, Morva::Object* destination) {
    static_cast<Morva::MonoBehaviour*>(behaviour)->RenderImageFilter(source, destination);
}

Morva::Camera* ImageFilterCameraOf(Morva::MonoBehaviour* behaviour) {
    Morva::GameObject* go = behaviour != nullptr ? behaviour->GetGameObjectPtr() : nullptr;
    Morva::Component* camera = go != nullptr ? go->FindComponentOfExactClass(Morva::Camera::kClassID) : nullptr;
    return static_cast<Morva::Camera*>(camera);
}

void AddScriptImageFilter(Morva::MonoBehaviour* behaviour, bool transformsToLDR, bool opaque) {
    Morva::Camera* camera = ImageFilterCameraOf(behaviour);
    if (camera == nullptr) return;
    ImageFilter filter;
    filter.behaviour = behaviour;
    filter.callback = &RunScriptImageFilter;
    filter.transformsToLDR = transformsToLDR ? 1 : 0;
    filter.opaque = opaque ? 1 : 0;
    camera->AddImageFilter(filter);
}

void RemoveScriptImageFilter(Morva::MonoBehaviour* behaviour) {
    Morva::Camera* camera = ImageFilterCameraOf(behaviour);
    if (camera == nullptr) return;
    ImageFilter filter;
    filter.behaviour = behaviour;
    filter.callback = &RunScriptImageFilter;
    camera->RemoveImageFilter(filter);
}

}  // namespace

void InstallImageFilterBehaviourHooks() {
    static const ImageFilterBehaviourHooks s_Hooks = {&AddScriptImageFilter, &RemoveScriptImageFilter};
    SetImageFilterBehaviourHooks(&s_Hooks);
}
