#pragma once
// The interfaces of the optional modules the player reaches through the core's module slots
// (GetIPhysics, GetIAudio, GetIAnimation), and their null back ends for headless runs and tests.
// A real module installs its implementation when it starts; an empty slot skips the call.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"

namespace Morva {
class Object;
}  // namespace Morva
namespace kinetra {
struct SkeletonPose;
}
class WWW;
class AudioCustomFilter;

// Physics: the operations in slot order. Kit objects, streams and records are opaque here.
class IPhysics {
  public:
    virtual void SetRigidbodyState(Morva::Object* rigidbody, const void* state) = 0;
    virtual void GetRigidbodyState(Morva::Object* rigidbody, void* state) = 0;
    virtual Vector3f GetRigidbodyVelocity(Morva::Object* rigidbody) = 0;
    virtual Vector3f GetGravity() = 0;
    virtual void* CreateNxMeshFromNxStream(bool convex, void* stream) = 0;
    virtual void ReleaseNxTriangleMesh(void* mesh) = 0;
    virtual void ReleaseNxConvexMesh(void* mesh) = 0;
    virtual void SetCapsuleColliderHeight(Morva::Object* collider, float height) = 0;
    virtual void* ConvertCollisionToScripting(const void* collision) = 0;
    virtual int GetColliderMaterial(Morva::Object* collider) = 0;
    virtual int GetMeshColliderSharedMesh(Morva::Object* collider) = 0;
    virtual bool CookMesh(Morva::Object* mesh, bool convex, const float* matrix, int transformFlags, void* stream) = 0;
    virtual void* CreateNxMeshFromMesh(Morva::Object* mesh, bool convex, const float* matrix, int transformFlags) = 0;
    virtual void* CookMeshToNewStream(Morva::Object* mesh, bool convex) = 0;
    virtual void DeleteNxStream(void* stream) = 0;
    virtual void ReleaseHeightField(void* heightField) = 0;
    virtual void* CreateHeightField(const void* description) = 0;
    virtual void SetSkinnedClothVertices(Morva::Object* cloth, const void* vertices, const void* normals,
                                         const void* tangents, int stride) = 0;

  protected:
    ~IPhysics() = default;
};

// Ray tests against the physics world for rendering-side code (particle collision, flare occlusion),
// reached through GetIRaycast; null while physics is not started.
struct RaycastSegment {
    int32_t userData;  // the caller's; the service does not read it
    float start[3];
    float end[3];
};
struct RaycastServiceHit {
    float point[3];
    float normal[3];
    int32_t colliderInstanceID;
    int32_t bodyInstanceID;  // the collider's rigidbody, else the collider itself
};
struct RaycastBatchHit {
    int32_t segmentIndex;
    RaycastServiceHit hit;
};
class IRaycast {
  public:
    virtual ~IRaycast() = default;
    // The nearest solid (non-trigger) hit of each segment, at most one output record per segment
    // (the caller gives room for count); may run on several job threads at once.
    virtual size_t BatchIntersect(const RaycastSegment* segments, size_t count, RaycastBatchHit* output,
                                  uint32_t layerMask, bool staticOnly) = 0;
    // The closest hit of a ray (unit direction); main thread.
    virtual bool Intersect(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask,
                           RaycastServiceHit& hit, float maxDistance) = 0;
};

// Audio: the operations the player calls.
class IAudio {
  public:
    virtual void SetPause(bool pause) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    virtual void PauseVideoTextures() = 0;
    // Clips over web requests; null (and no clip left behind) when the request cannot become one.
    virtual Morva::Object* CreateAudioClipFromWWW(WWW* request, bool threeD, bool stream, bool compressed,
                                                  int type) = 0;
    virtual Morva::Object* CreateAudioClipOGGFromWWW(WWW* request) = 0;
    virtual bool IsFormatSupportedByPlatform(const char* url) = 0;
    // Script audio filters of script components; kit DSP units are opaque here.
    virtual void* GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter) = 0;
    virtual AudioCustomFilter* CreateAudioCustomFilter(Morva::Object* behaviour) = 0;
    virtual void* GetDSPFromAudioCustomFilter(AudioCustomFilter* filter) = 0;
    virtual void SetDSPBypass(void* dsp, bool bypass) = 0;
    virtual void ApplyAudioSettings(int awakeMode) = 0;

  protected:
    ~IAudio() = default;
};

// What one skinning job reads and writes: bone i gets base × TRS(pose[nodeIndices[i]]) × bindPoses[i].
struct BoneJob {
    const kinetra::SkeletonPose* pose;
    const uint16_t* nodeIndices;
    Matrix4x4f baseMatrix;
    int32_t count;
    const Matrix4x4f* bindPoses;
    Matrix4x4f* output;
};

// Animation: skeleton queries of animators without a transform hierarchy, for skinned meshes.
class IAnimation {
  public:
    typedef void* (*SkinningJobFunction)(void* data);
    // The animator (an Animator component; anything else gets null or false) is reached as an object,
    // so that callers need not know the animation module's classes.
    // Its global skeleton pose (one transform per avatar node), or null before it is ready.
    virtual const kinetra::SkeletonPose* GetGlobalSpaceSkeletonPose(Morva::Object& animator) = 0;
    virtual bool GetWorldSpaceBoneMatrices(Morva::Object& animator, const uint16_t* nodeIndices, int32_t count,
                                           Matrix4x4f* output) = 0;
    virtual SkinningJobFunction GetSkinningJobFunction() = 0;
    // True when every bone path ID names an avatar node; stops at the first that does not.
    virtual bool MapBonesToSkeleton(Morva::Object& animator, const uint32_t* boneIDs, int32_t count,
                                    uint16_t* output) = 0;
    virtual ~IAnimation() = default;
};

// Null physics: no bodies, zero gravity, nothing cooked.
class NullPhysics final : public IPhysics {
  public:
    void SetRigidbodyState(Morva::Object*, const void*) override {}
    void GetRigidbodyState(Morva::Object*, void*) override {}
    Vector3f GetRigidbodyVelocity(Morva::Object*) override { return Vector3f(0, 0, 0); }
    Vector3f GetGravity() override { return Vector3f(0, 0, 0); }
    void* CreateNxMeshFromNxStream(bool, void*) override { return nullptr; }
    void ReleaseNxTriangleMesh(void*) override {}
    void ReleaseNxConvexMesh(void*) override {}
    void SetCapsuleColliderHeight(Morva::Object*, float) override {}
    void* ConvertCollisionToScripting(const void*) override { return nullptr; }
    int GetColliderMaterial(Morva::Object*) override { return 0; }
    int GetMeshColliderSharedMesh(Morva::Object*) override { return 0; }
    bool CookMesh(Morva::Object*, bool, const float*, int, void*) override { return false; }
    void* CreateNxMeshFromMesh(Morva::Object*, bool, const float*, int) override { return nullptr; }
    void* CookMeshToNewStream(Morva::Object*, bool) override { return nullptr; }
    void DeleteNxStream(void*) override {}
    void ReleaseHeightField(void*) override {}
    void* CreateHeightField(const void*) override { return nullptr; }
    void SetSkinnedClothVertices(Morva::Object*, const void*, const void*, const void*, int) override {}
};

// Null audio: plays nothing and counts what it is asked (tests read the counts).
class NullAudio final : public IAudio {
  public:
    void SetPause(bool pause) override {
        paused = pause;
        ++pauseCalls;
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override { ++updates; }
    void StopVideoTextures() override { ++stopVideoCalls; }
    void UpdateVideoTextures() override { ++videoUpdates; }
    void PauseVideoTextures() override {}
    Morva::Object* CreateAudioClipFromWWW(WWW*, bool, bool, bool, int) override { return nullptr; }
    Morva::Object* CreateAudioClipOGGFromWWW(WWW*) override { return nullptr; }
    bool IsFormatSupportedByPlatform(const char*) override { return false; }
    void* GetOrCreateDSPFromCustomFilter(AudioCustomFilter*) override { return nullptr; }
    AudioCustomFilter* CreateAudioCustomFilter(Morva::Object*) override { return nullptr; }
    void* GetDSPFromAudioCustomFilter(AudioCustomFilter*) override { return nullptr; }
    void SetDSPBypass(void*, bool) override {}
    void ApplyAudioSettings(int) override {}

    bool paused = false;
    int pauseCalls = 0;
    int fixedUpdates = 0;
    int updates = 0;
    int stopVideoCalls = 0;
    int videoUpdates = 0;
};
