#pragma once
// The UI vertex shared by the managed UI library, canvas renderers, the batched canvas meshes and
// the text generator: 60 bytes, no padding, in the order the managed value type declares its
// fields. Four consecutive vertices make a quad (bottom-left, top-left, top-right, bottom-right),
// drawn as the triangles (0, 1, 2) and (2, 3, 0); there is no index list.

#include <cstddef>
#include <cstdint>

namespace UI {

struct UIColor32 {
    uint8_t r, g, b, a;
};

struct UIVertex {
    float position[3];
    float normal[3];
    UIColor32 color;
    float uv0[2];
    float uv1[2];
    float tangent[4];
};

static_assert(sizeof(UIVertex) == 60, "UIVertex is the 60-byte record the managed side shares");
static_assert(offsetof(UIVertex, normal) == 12);
static_assert(offsetof(UIVertex, color) == 24);
static_assert(offsetof(UIVertex, uv0) == 28);
static_assert(offsetof(UIVertex, uv1) == 36);
static_assert(offsetof(UIVertex, tangent) == 44);

}  // namespace UI
