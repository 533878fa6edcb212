#pragma once
// The animation module the engine reaches through GetIAnimation: skeleton queries for skinned
// meshes whose animator keeps no transform hierarchy, the skinning job, and the search for the
// avatar root in a transform hierarchy that the Animator binds with.

#include <cstdint>

#include "Runtime/Player/PlayerModules.h"

namespace Morva {
class Transform;
}
namespace kinetra {
struct Skeleton;
}

class KinetraAnimation final : public IAnimation {
  public:
    const kinetra::SkeletonPose* GetGlobalSpaceSkeletonPose(Morva::Object& animator) override;
    bool GetWorldSpaceBoneMatrices(Morva::Object& animator, const uint16_t* nodeIndices, int32_t count,
                                   Matrix4x4f* output) override;
    SkinningJobFunction GetSkinningJobFunction() override;
    bool MapBonesToSkeleton(Morva::Object& animator, const uint32_t* boneIDs, int32_t count, uint16_t* output) override;
};

// Installed by the Animator's class initialisation, removed (and deleted) by its clean-up.
void CreateKinetraAnimation();
void DestroyKinetraAnimation();

namespace kinetra {
// data is a BoneJob; returns null.
void* SkinningJob(void* data);
// The transform below (or at) root that best matches the skeleton; null when nothing matches.
Morva::Transform* FindAvatarRoot(const Skeleton& skeleton, const uint32_t* nameIDs, Morva::Transform& root,
                                 bool hasTransformHierarchy);
int32_t CountHierarchyMatches(Morva::Transform& transform, const Skeleton& skeleton, int32_t parentNode,
                              uint32_t pathRegister);
int32_t CountChildNameMatches(Morva::Transform& transform, const Skeleton& skeleton, const uint32_t* nameIDs);
}  // namespace kinetra
