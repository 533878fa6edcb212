#pragma once
// A battle's field drawn once before anyone sees it. The GL driver builds a program's code for each new
// combination of blend and depth state, target formats and bound textures at that combination's first draw,
// which on a software rasterizer takes tens of milliseconds a time; a battle that shows its map, party and
// effects for the first time in the frames after its loading screen would stall there. WarmUpRenderers draws
// everything the battle's camera draws, and the layers it hides for now, into a target of the screen's formats
// and size, so those first draws happen while the loading screen still shows.
#include <cstdint>

namespace MorvaEngine {
class Camera;
}

namespace Vantor::Games::Common {

// Renders off-screen what `camera` renders with its culling mask widened by `extraLayers` (a layer mask): once from
// the camera's place, then once from above, framed so that every renderer of those layers is inside the view.
// Returns the number of renderers the second view was framed on (0: nothing drawn, nor any target made). The
// camera is not changed.
int32_t WarmUpRenderers(MorvaEngine::Camera* camera, int32_t extraLayers);

}  // namespace Vantor::Games::Common
