// A stored avatar or animator controller read through its own binary read: the relocatable
// constant, its name table and (for a controller) its clip list. What loads is then checked,
// repaired, written back and sized for binding the way a loaded asset is used.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/kinetra/AnimationSet.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"
#include "Runtime/Animator/kinetra/ValueArrayOps.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "fuzz/FuzzSupport.h"

namespace {

void UseController(AnimatorController& controller) {
    const kinetra::ControllerConstant* constant = controller.GetAsset();
    if (constant == nullptr) return;
    kinetra::memory::ChainedAllocator blob(4096);
    kinetra::AnimationSet* set = kinetra::CreateAnimationSet(constant, 4, blob);
    kinetra::memory::KinetraAllocator runtime(18);
    kinetra::AnimationSetMemory* memory = kinetra::CreateAnimationSetMemory(set, false, runtime);
    kinetra::DestroyAnimationSetMemory(memory, runtime);
    kinetra::ValueArray* values = kinetra::CreateValueArray(constant->m_Values.Get(), runtime);
    if (values != nullptr && constant->m_DefaultValues.Get() != nullptr)
        kinetra::CopyValueArray(*constant->m_DefaultValues.Get(), *values);
    kinetra::DestroyValueArray(values, runtime);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartEngineOnce();
    // An empty object range is the serialized-file reader's own case (fuzz_serialized_file), not this one's.
    if (size < 2) return 0;
    // The first byte picks the class; the rest is the object's stored bytes.
    std::vector<uint8_t> bytes(data + 1, data + size);
    std::vector<uint8_t> written;
    if (data[0] & 1) {
        AnimatorController* controller = CreateObject<AnimatorController>();
        if (ReadObjectFromVector(*controller, bytes, 0)) {
            UseController(*controller);
            WriteObjectToVector(*controller, written, 0);
        }
        DestroySingleObject(controller);
    } else {
        Avatar* avatar = CreateObject<Avatar>();
        if (ReadObjectFromVector(*avatar, bytes, 0)) {
            avatar->CheckConsistency();
            WriteObjectToVector(*avatar, written, 0);
        }
        DestroySingleObject(avatar);
    }
    return 0;
}
