#pragma once
// A camera's image filters: script behaviours with "OnRenderImage" on the camera's game object. Filters
// marked opaque run after the opaque objects, the others after everything; each list runs in the order
// of the behaviours in their game object's component list.

#include <cstdint>
#include <vector>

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

  private:
    bool IsListed(const ImageFilter& filter, bool opaquePhase) const;

    std::vector<ImageFilter> m_OpaqueFilters;
    std::vector<ImageFilter> m_AfterEverythingFilters;
};
