#include "Runtime/Core/Objects/AnimationBinding.h"

#include <vector>

namespace {

struct AnimationBindingRegistration {
    int classID;
    int customType;
    const IAnimationBinding* binding;
};

// Registrations come from the classes' start-up and the receiver from the main thread's start-up:
// both on the main thread.
std::vector<AnimationBindingRegistration>& AnimationBindingRegistrations() {
    static std::vector<AnimationBindingRegistration> registrations;
    return registrations;
}

AnimationBindingReceiver s_AnimationBindingReceiver = nullptr;

}  // namespace

void RegisterAnimationBinding(int classID, int customType, const IAnimationBinding* binding) {
    std::vector<AnimationBindingRegistration>& registrations = AnimationBindingRegistrations();
    bool known = false;
    // A class started again (a second engine start in one process) registers the same pair again.
    for (const AnimationBindingRegistration& r : registrations)
        known |= r.classID == classID && r.customType == customType && r.binding == binding;
    if (!known) registrations.push_back({classID, customType, binding});
    if (s_AnimationBindingReceiver != nullptr) s_AnimationBindingReceiver(classID, customType, binding);
}

void SetAnimationBindingReceiver(AnimationBindingReceiver receiver) {
    s_AnimationBindingReceiver = receiver;
    if (receiver == nullptr) return;
    for (const AnimationBindingRegistration& r : AnimationBindingRegistrations())
        receiver(r.classID, r.customType, r.binding);
}
