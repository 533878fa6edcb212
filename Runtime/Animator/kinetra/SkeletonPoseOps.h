#pragma once
// Conversions of skeleton poses between local space (each node relative to its parent) and global
// space (each node relative to the skeleton root).

#include <cstdint>

namespace kinetra {

struct Skeleton;
struct SkeletonPose;

void SkeletonPoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
// Only the first nodeCount nodes (parents come before their children, so these need no others).
void SkeletonPoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                               uint32_t nodeCount);
// The chain from node up to stop (the globals above stop are taken as they stand).
void ChainLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                        int32_t stop);
void ChainGlobalToLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                        int32_t stop);

}  // namespace kinetra
