#pragma once
// LineRenderer (class 120): draws a polyline as a camera-facing strip, two vertices per point pushed
// sideways in camera space by half the local width, with width and colour running from the first
// point to the last. The strip is rebuilt for every camera on every draw into a dynamic chunk; only
// the points and the bounds persist.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Meshes/Renderer.h"

class ChannelAssigns;

// The stored line settings: the two widths and two colours.
struct LineParameters {
    ColorRGBA32 m_StartColor = ColorRGBA32(0, 0, 0, 0);
    ColorRGBA32 m_EndColor = ColorRGBA32(0, 0, 0, 0);
    float startWidth = 1.0f;
    float endWidth = 1.0f;

    static const char* GetTypeString() { return "LineParameters"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

namespace Morva {
class LineRenderer : public Renderer {
    MORVA_DECLARE_OBJECT_CLASS(LineRenderer, 120)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Renderer Super;
    // Points whose world-space copy stays on the stack (1984 bytes).
    static constexpr int kStackPoints = 165;
    ~LineRenderer() override;

    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    // Logs "LineRenderer.SetPosition index out of bounds!" and changes nothing outside 0..count-1; marks
    // the renderer dirty either way.
    void SetPosition(int index, const Vector3f& position);
    void SetWidth(float start, float end);
    void SetColors(const ColorRGBAf& start, const ColorRGBAf& end);
    int GetPositionCount() const { return int(m_Positions.size()); }
    const std::vector<Vector3f>& GetPositions() const { return m_Positions; }
    // Replaces the points (loading and tests; the script API cannot change the count).
    void SetPositions(const std::vector<Vector3f>& points);
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool value) { m_UseWorldSpace = value; }
    const LineParameters& GetParameters() const { return m_Parameters; }

    static void InitializeClass();

  private:
    bool m_UseWorldSpace = true;
    LineParameters m_Parameters;
    std::vector<Vector3f> m_Positions;
};
}  // namespace Morva

// Registers the line renderer (RegisterRendererClasses calls it after the renderer base).
void RegisterLineRendererClass();
