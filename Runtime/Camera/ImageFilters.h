#pragma once
// A camera's image filters: script behaviours with "OnRenderImage" on the camera's game object. Filters
// marked opaque run after the opaque objects, the others after everything; each list runs in the order
// of the behaviours in their game object's component list.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Textures/RenderTexture.h"

namespace Morva {
class Component;
class Material;
class Object;
}  // namespace Morva

// Runs one filter: the behaviour draws source into destination (render textures; null = back buffer).
typedef void (*ImageFilterCallback)(Morva::Component* behaviour, Morva::Object* source, Morva::Object* destination);

struct ImageFilter {
    Morva::Component* behaviour = nullptr;
    ImageFilterCallback callback = nullptr;
    uint8_t transformsToLDR = 0;
    uint8_t opaque = 0;
    // Two entries are the same filter when behaviour and callback match.
    bool operator==(const ImageFilter& other) const {
        return behaviour == other.behaviour && callback == other.callback;
    }
};

class ImageFilters {
  public:
    ImageFilters() = default;
    // Gives the working targets back to the pool.
    ~ImageFilters();
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    // Inserts after the last entry of its list whose component index is not greater, so a re-added
    // filter goes behind the others at the same position.
    void AddImageFilter(const ImageFilter& filter);
    // Removes every entry equal to it from both lists; the others keep their order.
    void RemoveImageFilter(const ImageFilter& filter);

    const std::vector<ImageFilter>& GetOpaqueFilters() const { return m_OpaqueFilters; }
    const std::vector<ImageFilter>& GetAfterEverythingFilters() const { return m_AfterEverythingFilters; }
    bool HasFilters() const { return !m_OpaqueFilters.empty() || !m_AfterEverythingFilters.empty(); }

    // Runs the callbacks of one phase's list in order. A filter may add or remove filters (enable,
    // disable or destroy behaviours) from its callback: the walk goes over a copy of the list taken
    // before the first call and skips entries that are no longer listed when their turn comes.
    // step(filter, index, count) picks the targets and calls the filter.
    template <typename Step>
    int RunPhase(bool opaquePhase, Step&& step) {
        const std::vector<ImageFilter> snapshot = opaquePhase ? m_OpaqueFilters : m_AfterEverythingFilters;
        int ran = 0;
        for (size_t i = 0; i < snapshot.size(); ++i) {
            if (!IsListed(snapshot[i], opaquePhase)) continue;
            step(snapshot[i], i, snapshot.size());
            ++ran;
        }
        return ran;
    }

    // Full-screen copies of source into destination (null = the back buffer), the work filters do.
    // Blit draws every pass of the built-in copy material; BlitWithMaterial the given pass (-1 = every
    // pass), making the destination active when setTarget is set or the active texture is multisampled.
    // A source with a negative texel height is stored upside down and is drawn upright.
    static void Blit(Morva::Texture* source, Morva::RenderTexture* destination);
    static void BlitWithMaterial(Morva::Texture* source, Morva::RenderTexture* destination, Morva::Material* material,
                                 int pass, bool setTarget);
    // One quad per pass with a texture-coordinate set per offset (in source pixels) at each corner.
    static void BlitMultiTap(Morva::Texture* source, Morva::RenderTexture* destination, Morva::Material* material,
                             const Vector2f* offsets, int offsetCount);

    // The component index of a filter's behaviour (-1 without a game object).
    static int GetComponentIndex(const ImageFilter& filter);

    // --- The chain (ImageFilterChain.cpp) ---
    // Makes the two working targets for one camera render: the first (with depth) the camera draws
    // into, the second (no depth) the intermediate of the chain. Nothing when there are no filters and
    // the render does not need the texture anyway.
    void Prepare(bool intoTexture, bool usingHDR, int antiAliasing);
    // Runs one phase: the opaque filters (beforeTransparent) or the after-everything ones, handing the
    // picture from filter to filter and leaving it in finalTarget (null = back buffer) at the end of
    // the after-everything phase. grabbed: the camera drew straight into the back buffer, so its
    // picture is first copied from grabRect into the chain's source.
    void DoRender(Morva::RenderTexture* finalTarget, bool forceIntoTexture, bool beforeTransparent, bool grabbed,
                  bool usingHDR, const RectInt& grabRect = RectInt());
    Morva::RenderTexture* GetFirstTarget() const;
    Morva::RenderTexture* GetSecondTarget() const;
    // The texture that holds the picture after a phase (null = back buffer).
    Morva::RenderTexture* GetSavedTarget() const;
    // The working target the camera draws into.
    Morva::RenderTexture* SelectTarget(bool forceIntoTexture, bool opaquePhase) const;
    // A fresh LDR target (no depth, no anti-aliasing) in place of the given one, which goes back to the
    // pool (and out of the first or second slot when it was there).
    Morva::RenderTexture* ReplaceTarget(Morva::RenderTexture* texture, bool linear);
    // Gives a texture back to the pool and clears every slot that names it.
    void ReleaseTarget(Morva::RenderTexture* texture);
    // Both working targets back to the pool (the camera's render ended).
    void ReleaseTargets();
    // Image filters need render textures of any size; logged once per run when they are missing.
    static bool DeviceSupportsImageFilters();

  private:
    bool IsListed(const ImageFilter& filter, bool opaquePhase) const;

    std::vector<ImageFilter> m_OpaqueFilters;
    std::vector<ImageFilter> m_AfterEverythingFilters;
    // Pool textures by instance ID: a script may release or destroy one while the chain runs.
    int32_t m_FirstTarget = 0;
    int32_t m_SecondTarget = 0;
    int32_t m_SavedTarget = 0;
    bool m_OpaqueFiltersRan = false;
    // Cleared when the lists are destroyed while a chain walks them.
    bool* m_ChainAlive = nullptr;
};

// A temporary render texture of the current camera's pixel size (halved where asked) for the chain:
// with a 24-bit depth buffer when asked, the device's default HDR or LDR format, sRGB only in linear
// colour space without HDR, and flipped where render textures are upside down.
// While a filter's callback runs: the chain's source (whose depth buffer a blit into the chain's
// targets borrows) and its final target (0 for the back buffer).
struct ImageFilterBlitDepth {
    int32_t sourceID = 0;
    int32_t finalID = 0;
    bool active = false;
};
const ImageFilterBlitDepth& GetImageFilterBlitDepth();
// Makes a chain target active: a render texture of the depth source's size without depth of its own,
// or the final target, draws with the depth source's depth buffer (flags as RenderTexture::SetActive).
void ActivateChainTarget(Morva::RenderTexture* destination, Morva::RenderTexture* depthSource, bool isFinal,
                         uint32_t flags);

Morva::RenderTexture* GetImageFilterTarget(bool withDepth, bool hdr, bool linearColorSpace, int antiAliasing,
                                           bool halfWidth = false, bool halfHeight = false);

// Makes script behaviours with "OnRenderImage" image filters of the camera on their game object (the
// camera module installs it with the camera classes).
void InstallImageFilterBehaviourHooks();
