#pragma once
// A battle's field drawn once before anyone sees it. The GL driver builds a program's code for each new
// combination of blend and depth state, target formats and bound textures at that combination's first draw,
// which on a software rasterizer takes tens of milliseconds a time; a battle that shows its map, party and
// effects for the first time in the frames after its loading screen would stall there. WarmUpRenderers draws
// everything the battle's camera draws, and the layers it hides for now, into a target of the screen's formats
// and size, so those first draws happen while the loading screen still shows.
#include <cstdint>

class DriverWarmUpScope;

namespace MorvaEngine {
class Camera;
class GameObject;
class Material;
class RenderTexture;
}  // namespace MorvaEngine

namespace Vantor::Games::Common {

// Renders off-screen what `camera` renders with its culling mask widened by `extraLayers` (a layer mask): once from
// the camera's place, then once from above, framed so that every renderer of those layers is inside the view.
// Returns the number of renderers the second view was framed on (0: nothing drawn, nor any target made). The
// camera is not changed. The materials of the mesh renderers it draws count as drawn for the unseen warm-ups below,
// whose stand-ins would draw those meshes with those materials again. With `target` (from TakeWarmUpTarget) it draws
// into that one where it still fits the camera, and gives it back to the pool in any case; without, it takes one of
// its own.
int32_t WarmUpRenderers(MorvaEngine::Camera* camera, int32_t extraLayers, MorvaEngine::RenderTexture* target = nullptr);

// The target WarmUpRenderers draws `camera`'s view into, taken from the engine's pool of temporary targets and made
// (its surfaces allocated) now: the driver takes milliseconds to make a target of the screen's size, which the pool
// no longer holds by a battle's field build (it keeps a free target for 15 frames), so a battle takes it in a light
// frame of its load instead. Null where WarmUpRenderers makes none (no camera, a device without render textures). The
// screen is the active target afterwards.
MorvaEngine::RenderTexture* TakeWarmUpTarget(MorvaEngine::Camera* camera);

// Renders off-screen, as each enabled camera of the scene would, a stand-in for every mesh renderer of that
// camera's layers that it does not draw now (hidden, or outside its view: a pad that comes into view at the first
// touch, a panel's model shown later): the renderer's mesh and materials, placed in the middle of the camera's
// view. Materials drawn so by an earlier call, or on a mesh WarmUpRenderers drew, are not drawn again. Returns the
// number of stand-ins drawn (0 on a device without render textures). Nothing on screen and no renderer or camera is
// changed.
int32_t WarmUpUnseenRenderers();

// WarmUpUnseenRenderers for the mesh and particle renderers of `root` and all it holds, shown or hidden, alone (a
// particle renderer's stand-in is a triangle with the attributes of its quads): an object a screen is about to show
// for the first time (an effect spawned in front of a camera) has its driver code built before a camera draws it.
// Materials drawn so by an earlier call are not drawn again. Returns the number of stand-ins drawn (0 for null, or on
// a device without render textures).
int32_t WarmUpUnseenRenderersOf(MorvaEngine::GameObject* root);

// Renders off-screen, as the first enabled camera that shows `layer` would, a stand-in drawn with `material` (a
// triangle with positions, normals and texture coordinates, as a model's skinned body gives its shader): the driver's
// code for a material a screen puts on models it makes later, once their bundles have loaded, is built while its level
// loads instead of in the frame the first of them shows. Returns 1 when drawn, 0 otherwise (no material, no camera
// showing the layer, the material drawn so before, a device without render textures). The stand-in goes at once;
// nothing on screen and no renderer or camera is changed.
int32_t WarmUpMaterial(MorvaEngine::Material* material, int32_t layer);

// While one lives, the warm-ups' draws go to the GL driver's warm-up thread where the device has one
// (Runtime/GfxDevice/DriverWarmUp.h): the frame only describes each draw, and the code is built beside it. Where it has
// none they are made at once, as without it.
class BackgroundWarmUps {
  public:
    BackgroundWarmUps();
    ~BackgroundWarmUps();
    BackgroundWarmUps(const BackgroundWarmUps&) = delete;
    BackgroundWarmUps& operator=(const BackgroundWarmUps&) = delete;
    // What WarmUpDrawsMade waits for after the draws made so far: 0 when they were made at once.
    int64_t Mark() const;

  private:
    DriverWarmUpScope* m_Scope;
};

// True once every draw handed to the warm-up thread up to `mark` (BackgroundWarmUps::Mark) is made, or the thread
// stopped without it; true for 0.
bool WarmUpDrawsMade(int64_t mark);

// Renders off-screen pass `pass` alone of `material` on the stand-in WarmUpMaterial draws, with that pass's own states,
// into a small target of the screen's formats: a material whose passes together build more driver code than one
// frame has room for has it built a pass a frame, ahead of the screen that shows it. Returns 1 when drawn, 0
// otherwise (no material, a pass it does not have, a device without render textures). The screen is the active
// target afterwards and the device matrices are as they were.
int32_t WarmUpMaterialPass(MorvaEngine::Material* material, int32_t pass);

}  // namespace Vantor::Games::Common
