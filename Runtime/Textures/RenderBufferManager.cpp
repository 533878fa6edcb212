/*
 * Lends out temporary render textures and keeps returned ones for reuse by requests with the same
 * properties. A texture is tracked by instance ID either in the handed-out set or in a free list
 * ordered from oldest to newest release. GetTempBuffer moves a match from the list to the set or
 * creates a new texture, and ReleaseTempBuffer moves it back. ReleaseUnused advances the frame
 * count and destroys entries that waited too long, while Cleanup destroys lent and free textures
 * alike. The functions at the top and bottom connect this to the player's startup, frame,
 * level-load and grab-pass hooks.
 */
#include "Runtime/Textures/RenderBufferManager.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Textures/RenderTexture.h"

namespace {

// Null before creation and after shutdown. The frame and cleanup hooks test for that and do
// nothing, while GetRenderBufferManager creates the instance on demand.
RenderBufferManager* gRenderBufferManager = nullptr;

// The pool holds IDs instead of pointers, so a texture destroyed elsewhere shows up as null here
// and not as a dangling pointer.
Morva::RenderTexture* FindPooledRenderTexture(int32_t instanceID) {
    return dynamic_object_cast<Morva::RenderTexture>(FindObjectFromInstanceID(instanceID));
}

// Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, but 6 & 5 is 4.
bool PooledSizeIsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

void RenderBufferReleaseUnusedPerFrame() {
    // A texture released at frame count 100 survives through 115 and is destroyed when the count
    // reaches 116.
    if (gRenderBufferManager != nullptr) gRenderBufferManager->ReleaseUnused(15);
}

void RenderBufferAfterLevelLoaded() {
    // ReleaseUnused advances the count before comparing, so everything already in the free list
    // has an age of at least 1 and goes. Textures still lent out stay.
    if (gRenderBufferManager != nullptr) gRenderBufferManager->ReleaseUnused(0);
}

void RenderBufferCleanupCaches() {
    if (gRenderBufferManager != nullptr) gRenderBufferManager->Cleanup();
}

bool GrabRenderTexturesEnabled() { return Morva::RenderTexture::IsEnabled(); }
void* GrabGetTempBuffer(int width, int height, int depth, int format, int antiAliasing) {
    return GetRenderBufferManager().GetTempBuffer(width, height, depth, format, 0, kRTReadWriteDefault, antiAliasing);
}
void GrabReleaseTempBuffer(void* texture) {
    GetRenderBufferManager().ReleaseTempBuffer(static_cast<Morva::RenderTexture*>(texture));
}
void GrabIntoPooledTexture(void* texture, const int rect[4]) {
    Morva::RenderTexture* target = static_cast<Morva::RenderTexture*>(texture);
    target->GrabPixels(rect[0], rect[1], rect[2], rect[3]);
    target->CorrectVerticalTexelSize(false);
}
void GrabBindGlobalTexture(void* texture, int propertyID) {
    Morva::RenderTexture* target = static_cast<Morva::RenderTexture*>(texture);
    target->SetFilterMode(kTexFilterBilinear);
    if (Tintora::PropertySheet* sheet = Tintora::GetGlobalProperties())
        sheet->SetTextureWithScaleOffset(propertyID, target, 1.0f, 1.0f, 0.0f, 0.0f);
}

void RenderBufferManagerStartup() { RenderBufferManager::Create(); }
void RenderBufferManagerShutdown() {
    RenderBufferCleanupCaches();
    RenderBufferManager::Destroy();
}

}  // namespace

RenderBufferManager::RenderBufferManager() = default;

RenderBufferManager::~RenderBufferManager() {
    // This must come before the pool is deleted, because removing each free entry returns its
    // memory to that pool.
    Cleanup();
    delete m_EntryPool;
}

MemoryPool& RenderBufferManager::GetFreeEntryPool() {
    // The pool is built on first use, which is the first release of a texture.
    if (m_EntryPool == nullptr)
        m_EntryPool = new MemoryPool(false, "mempoolalloc", int(sizeof(FreeEntry)), 32768, MemoryLabel::PoolAlloc);
    return *m_EntryPool;
}

int RenderBufferManager::GetFreeCount() const {
    int count = 0;
    for (const FreeEntry* entry = m_FreeHead; entry != nullptr; entry = entry->next) ++count;
    return count;
}

void RenderBufferManager::RemoveFreeEntry(FreeEntry* entry) {
    // A missing neighbour means the entry is the head or the tail, so that end of the list moves
    // instead. The entry's memory is given back at the end, so callers must read its ID and next
    // pointer beforehand.
    if (entry->prev != nullptr)
        entry->prev->next = entry->next;
    else
        m_FreeHead = entry->next;
    if (entry->next != nullptr)
        entry->next->prev = entry->prev;
    else
        m_FreeTail = entry->prev;
    GetFreeEntryPool().Deallocate(entry);
}

Morva::RenderTexture* RenderBufferManager::GetTempBuffer(int width, int height, int depthFormat, int colorFormat,
                                                         uint32_t flags, int readWrite, int antiAliasing) {
    // The symbolic formats are replaced by concrete ones before the search, because pooled
    // textures carry the concrete format and would otherwise never match.
    if (colorFormat == kRTFormatDefault)
        colorFormat = IsGfxDevice() ? GetGfxDevice().GetDefaultRenderTextureFormat() : kRTFormatARGB32;
    const int hdrFormat = IsGfxDevice() ? GetGfxDevice().GetDefaultHDRRenderTextureFormat() : kRTFormatARGBHalf;
    if (colorFormat == kRTFormatDefaultHDR) colorFormat = hdrFormat;
    PlayerSettings* settings = GetPlayerSettingsPtr();
    // sRGB conversion is wanted only in linear color space, and not for the HDR format. It is
    // settled before the search because it is one of the compared properties.
    const bool linear = settings != nullptr && settings->GetEffectiveColorSpace() == 1;
    const bool wantSRGB =
        linear && (readWrite == kRTReadWriteSRGB || readWrite == kRTReadWriteDefault) && colorFormat != hdrFormat;
    const bool cube = (flags & kRBCubemap) != 0;
    const int dimension = cube ? kTexDimCube : kTexDim2D;
    const bool depthResolve = (flags & kRBDepthResolveHint) != 0;

    // Sizes below 1 are relative to the current camera: 0 means its full size and a negative value
    // divides it. With a 1280x720 camera, -2 by -2 gives 640x360. Cubemaps have no such form, and
    // without a current camera the request fails with null.
    if (width < 1 || height < 1) {
        if (cube) return nullptr;
        Rectf pixelRect;
        RenderTextureRenderManagerHooks& hooks = GetRenderTextureRenderManagerHooks();
        if (hooks.getCurrentCameraPixelRect == nullptr || !hooks.getCurrentCameraPixelRect(pixelRect)) return nullptr;
        // The edges are rounded rather than the size, so neighbouring rectangles meet on the same
        // pixel. With x 10.4 and width 100.4 the edges become 10 and 111, giving 101 pixels, where
        // rounding the width alone would give 100.
        const int cameraX = int(std::lround(pixelRect.x));
        const int cameraY = int(std::lround(pixelRect.y));
        const int cameraWidth = int(std::lround(pixelRect.x + pixelRect.width)) - cameraX;
        const int cameraHeight = int(std::lround(pixelRect.y + pixelRect.height)) - cameraY;
        width = width < 0 ? cameraWidth / -width : cameraWidth;
        height = height < 0 ? cameraHeight / -height : cameraHeight;
    }
    if (cube && (width != height || !PooledSizeIsPowerOfTwo(width))) return nullptr;
    // The sample counts that pass are 1, 2, 4 and 8.
    if (antiAliasing < 1 || antiAliasing > 8 || !PooledSizeIsPowerOfTwo(antiAliasing)) return nullptr;

    // The search starts with the texture released longest ago and takes the first exact match. An
    // entry whose texture no longer exists is passed over and leaves the list when ReleaseUnused
    // finds it too old.
    for (FreeEntry* entry = m_FreeHead; entry != nullptr; entry = entry->next) {
        Morva::RenderTexture* texture = FindPooledRenderTexture(entry->instanceID);
        if (texture == nullptr || texture->GetDepthFormat() != depthFormat ||
            texture->GetColorFormat() != colorFormat || texture->GetDimension() != dimension ||
            texture->GetSRGBReadWrite() != wantSRGB || texture->GetAntiAliasing() != antiAliasing ||
            texture->GetDepthResolveHint() != depthResolve || texture->GetWidth() != width ||
            texture->GetHeight() != height)
            continue;
        // The ID is recorded first, since RemoveFreeEntry releases the memory that holds it.
        m_HandedOut.insert(entry->instanceID);
        RemoveFreeEntry(entry);
        // The previous borrower may have changed the sampler, so it is set back before the texture
        // is lent again.
        GLTextureSettings& sampler = texture->GetSettings();
        sampler.m_FilterMode = kTexFilterBilinear;
        sampler.m_Aniso = 0;
        sampler.m_MipBias = 0.0f;
        sampler.m_WrapMode = kTexWrapClamp;
        texture->ApplySettings();
        texture->SetCreatedFromScript((flags & kRBCreatedFromScript) != 0);
        // Script requests have the old contents discarded; other callers must not expect a reused
        // texture to be cleared.
        if ((flags & kRBCreatedFromScript) != 0) texture->DiscardContents();
        return texture;
    }

    // The counter serves only to number the names, and it grows even if the creation below fails.
    ++m_CreatedCount;
    Morva::RenderTexture* texture = CreateObject<Morva::RenderTexture>(MemoryLabel::BaseObject);
    if (texture == nullptr) return nullptr;
    texture->Reset();
    texture->SetHideFlags(kDontSave);
    char name[32];
    std::snprintf(name, sizeof(name), "TempBuffer %d", m_CreatedCount);
    texture->SetName(name);
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGBReadWrite(wantSRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetDepthResolveHint(depthResolve);
    // Waking follows the setters, so the texture awakes with its final size, format and sampling.
    texture->AwakeAfterLoad(4);
    m_HandedOut.insert(texture->GetInstanceID());
    return texture;
}

void RenderBufferManager::ReleaseTempBuffer(Morva::RenderTexture* texture) {
    if (texture == nullptr) return;
    const int32_t id = texture->GetInstanceID();
    // Erasing doubles as the ownership check: a foreign texture or a second release of the same
    // one finds nothing, is reported and is left alone.
    if (m_HandedOut.erase(id) == 0) {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer", id);
        return;
    }
    void* block = GetFreeEntryPool().Allocate();
    if (block == nullptr) {
        // No entry could be had: the texture cannot wait for reuse, so it goes now.
        DestroySingleObject(texture);
        return;
    }
    // The entry is stamped with the current frame count and linked behind the tail, which keeps
    // the oldest release at the head.
    FreeEntry* entry = new (block) FreeEntry{m_FreeTail, nullptr, m_FrameCount, id};
    if (m_FreeTail != nullptr)
        m_FreeTail->next = entry;
    else
        m_FreeHead = entry;
    m_FreeTail = entry;
}

void RenderBufferManager::ReleaseUnused(int frames) {
    // The frame count advances only here, so age is measured in calls to this function, including
    // the one made after a level load.
    ++m_FrameCount;
    FreeEntry* entry = m_FreeHead;
    while (entry != nullptr) {
        // The next pointer is read now because RemoveFreeEntry may release this entry.
        FreeEntry* next = entry->next;
        const int age = m_FrameCount - entry->lastUseFrame;
        // A negative age means the stamp lies ahead of the counter; such an entry is dropped
        // rather than kept indefinitely.
        if (age > frames || age < 0) {
            const int32_t id = entry->instanceID;
            RemoveFreeEntry(entry);
            if (Morva::RenderTexture* texture = FindPooledRenderTexture(id)) DestroySingleObject(texture);
        }
        entry = next;
    }
}

void RenderBufferManager::Cleanup() {
    // The set is emptied before anything is destroyed, so a call back into the manager during
    // destruction does not disturb the loop. Anyone still holding one of these textures loses it.
    const std::set<int32_t> handedOut = std::move(m_HandedOut);
    m_HandedOut.clear();
    for (int32_t id : handedOut)
        if (Morva::RenderTexture* texture = FindPooledRenderTexture(id)) DestroySingleObject(texture);
    while (m_FreeHead != nullptr) {
        // The ID is copied before its entry is freed, and the head is read again on each pass, so
        // the loop does not depend on a saved next pointer.
        const int32_t id = m_FreeHead->instanceID;
        RemoveFreeEntry(m_FreeHead);
        if (Morva::RenderTexture* texture = FindPooledRenderTexture(id)) DestroySingleObject(texture);
    }
}

void RenderBufferManager::Create() {
    if (gRenderBufferManager == nullptr) gRenderBufferManager = new RenderBufferManager();
}

void RenderBufferManager::Destroy() {
    delete gRenderBufferManager;
    gRenderBufferManager = nullptr;
}

RenderBufferManager& GetRenderBufferManager() {
    // Creation does nothing when the instance exists, so the reference is valid even before the
    // startup callback has run.
    RenderBufferManager::Create();
    return *gRenderBufferManager;
}

Tintora::GrabPassServices GetRenderTextureGrabPassServices() {
    Tintora::GrabPassServices services;
    services.renderTexturesEnabled = &GrabRenderTexturesEnabled;
    services.getTempBuffer = &GrabGetTempBuffer;
    services.releaseTempBuffer = &GrabReleaseTempBuffer;
    services.grabPixels = &GrabIntoPooledTexture;
    services.bindGlobalTexture = &GrabBindGlobalTexture;
    return services;
}

void InstallRenderBufferManagerSeams() {
    static bool s_Installed = false;
    // The startup callbacks and grab-pass services are registered on the first call only, while
    // the hooks below are installed on every call.
    if (!s_Installed) {
        s_Installed = true;
        RegisterInitializeAndCleanupCallbacks(&RenderBufferManagerStartup, &RenderBufferManagerShutdown, 0);
        // The camera part comes with the render manager, which adds it to these.
        Tintora::SetGrabPassServices(GetRenderTextureGrabPassServices());
    }
    PlayerSeams& seams = GetPlayerSeams();
    seams.releaseUnusedFrameResources.Install(ReleaseUnusedStep::kReleaseUnusedRenderTextures,
                                              &RenderBufferReleaseUnusedPerFrame);
    seams.cleanupFrameCaches.Install(CleanupFrameCachesStep::kReleaseRenderTexturePool, &RenderBufferCleanupCaches);
    GetLevelLoadingHooks().afterLevelLoadedCaches.Install(AfterLevelLoadedStep::kReleaseUnusedRenderTextures,
                                                          &RenderBufferAfterLevelLoaded);
}
