#pragma once
// Process-wide slots through which the core and other modules reach optional modules (physics,
// raycasts, terrain, audio, animation, 2D physics). A module installs its interface when its class
// is initialised and removes it at clean-up; null means the module is absent.

#include <cstddef>

class AnimationStateNetworkProvider;
class IPhysics;
class IRaycast;
class ITerrainManager;
class IAudio;
class IAnimation;
class IPhysics2D;
class IFrameTimeGate;

AnimationStateNetworkProvider* GetAnimationStateNetworkProvider();
void SetAnimationStateNetworkProvider(AnimationStateNetworkProvider* provider);
IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* physics);
IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* raycast);
ITerrainManager* GetITerrainManager();
void SetTerrainManager(ITerrainManager* manager);
IAudio* GetIAudio();
void SetIAudio(IAudio* audio);
IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* animation);
void SetPhysics2DManager(IPhysics2D* manager);
// Never installed: the time update always runs.
IFrameTimeGate* GetFrameTimeGate();

// -1 while no player settings exist (global manager slot 0); otherwise the player settings'
// effective colour space (0 gamma, 1 linear), through the query the player settings install.
int GetActiveColorSpace();
void SetEffectiveColorSpaceQuery(int (*query)());

namespace Morva {
class GameObject;
}
// The local bounds of a game object (centre and extents in its own space) for modules below the
// renderers, such as navigation, through the query renderers install when their class is initialised.
// False (zero box) without bounds, or while no query is installed: then no object has renderers.
typedef bool (*ObjectLocalBoundsQuery)(Morva::GameObject& gameObject, float center[3], float extents[3]);
void SetObjectLocalBoundsQuery(ObjectLocalBoundsQuery query);
bool QueryObjectLocalBounds(Morva::GameObject& gameObject, float center[3], float extents[3]);

struct SegmentBounds {
    float min[3];
    float max[3];
};
// Records of 28 bytes: a 4-byte value, then two points of three floats; the box covers all points.
SegmentBounds ComputeSegmentListBounds(const void* records, size_t count);
struct CenterExtentBox {
    float center[3];
    float extent[3];
};
// The box given by two corners against each box in order (touching counts); true at the first overlap.
bool BoxOverlapsAny(const float cornerA[3], const float cornerB[3], const CenterExtentBox* boxes, size_t count);

struct DefaultCursorEntry {
    int kind;
    int textureInstanceID;
    float hotspotX;
    float hotspotY;
};
struct DefaultCursorRecord;
namespace Morva {
class Object;
}
// With a texture both entries take it and the hotspot; with null nothing is stored (the record is
// still created).
void SetDefaultCursor(Morva::Object* texture, float hotspotX, float hotspotY);
void DestroyDefaultCursor();
// Null before the first SetDefaultCursor.
const DefaultCursorEntry* GetDefaultCursorEntries(bool* changed);
