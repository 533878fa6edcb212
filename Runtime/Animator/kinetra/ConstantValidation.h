#pragma once
// Checks of the indices that the evaluation follows without testing them (parents, states,
// transitions, children, value indices, bone tables). A constant that fails loads but is not
// bound: the evaluation never meets an index outside its array.

#include <string>

namespace kinetra {

struct AvatarConstant;
struct ControllerConstant;
struct Skeleton;

// True when every stored index is inside the array it names; otherwise false with the first
// problem described in error.
bool ValidateAvatarConstant(const AvatarConstant& constant, std::string& error);
bool ValidateControllerConstant(const ControllerConstant& constant, std::string& error);
bool ValidateSkeleton(const Skeleton& skeleton, std::string& error);

}  // namespace kinetra
