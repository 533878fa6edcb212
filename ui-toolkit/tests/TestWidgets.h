#pragma once
// Test widgets: LiroTestQuad fills solid quads over its drawing rectangle in its colour (alpha times
// the final alpha) with a material, texture and shader a test sets, and counts its fills.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

class LiroTestQuad : public UIWidget {
    MORVA_CLASS("LiroTests", LiroTestQuad, UIWidget)
  public:
    MorvaEngine::Material* get_material() override { return mat.Get(); }
    MorvaEngine::Texture* get_mainTexture() override;
    MorvaEngine::Shader* get_shader() override;
    void OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) override;

    managed::Ref<MorvaEngine::Material> mat;
    managed::Ref<MorvaEngine::Texture> tex;
    managed::Ref<MorvaEngine::Shader> sdr;
    int32_t quads = 1;
    int32_t fills = 0;
    int32_t lastOffset = -1;
};

namespace liroTest {
// The test classes of the game image (registered with the toolkit's).
void RegisterToolkitTestClasses();
}  // namespace liroTest
