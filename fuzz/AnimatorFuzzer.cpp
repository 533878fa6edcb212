// A stored Animator, a stored animator controller played by one, or a stored override controller:
// the component's binary read; a controller's constant read, bound into an animator's records and
// evaluated for a few frames with parameters, layer weights and state requests taken from the
// input, the way scripts drive a loaded controller; an override controller's base and clip pairs
// read, awoken, asked for its clips and bindings, and written back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Reads little pieces of the input's tail; zero once it runs out.
struct AnimatorFuzzInput {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint32_t Word() {
        uint32_t value = 0;
        for (int i = 0; i < 4 && at < size; ++i) value |= uint32_t(data[at++]) << (8 * i);
        return value;
    }
    float Float() {
        uint32_t bits = Word();
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
};

void PlayController(AnimatorController& controller, AnimatorFuzzInput input) {
    controller.RebuildAnimationSetBindings();
    const kinetra::ControllerConstant* constant = controller.GetAsset();
    if (constant == nullptr) return;
    Morva::GameObject* gameObject = Morva::CreateGameObjectWithTransform("Fuzzed");
    std::string error;
    Morva::Animator* animator = static_cast<Morva::Animator*>(
        AddComponentByClassID(*gameObject, Morva::Animator::kClassID, nullptr, nullptr, &error));
    if (animator != nullptr) {
        animator->SetRuntimeAnimatorController(&controller);
        const kinetra::ValueArrayConstant* values = constant->m_Values.Get();
        for (int frame = 0; frame < 6; ++frame) {
            // Every parameter gets a value of the input, whatever its type.
            for (uint32_t i = 0; values != nullptr && i < values->m_Count && i < 16; ++i) {
                int32_t id = int32_t(values->m_ValueArray[i].m_ID);
                animator->SetFloat(id, input.Float());
                animator->SetInteger(id, int32_t(input.Word()));
                animator->SetBool(id, (input.Word() & 1) != 0);
            }
            uint32_t command = input.Word();
            int layer = int(int8_t(command & 0xFF));
            if (command & 0x100) animator->SetLayerWeight(layer, input.Float());
            if (command & 0x200) {
                float time = (command & 0x400) ? -std::numeric_limits<float>::infinity() : input.Float();
                animator->GotoState(layer, int32_t(input.Word()), time, input.Float(), input.Float());
            }
            if (command & 0x800) animator->SetSpeed(input.Float());
            animator->Update(input.Float());
            Morva::AnimatorStateInfo info;
            animator->GetAnimatorStateInfo(layer, (command & 0x1000) != 0, info);
            animator->IsInTransition(layer);
        }
    }
    DestroyObjectImmediate(gameObject, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartEngineOnce();
    if (size < 2) return 0;
    // The first byte picks the reader (0 an animator, odd a controller, 2 an override controller);
    // for a controller the next two give the length of its bytes, and what follows them drives the
    // animator.
    if ((data[0] & 3) == 2) {
        std::vector<uint8_t> bytes(data + 1, data + size);
        Morva::AnimatorOverrideController* controller = CreateObject<Morva::AnimatorOverrideController>();
        if (ReadObjectFromVector(*controller, bytes, 0)) {
            controller->AwakeAfterLoad(2);
            controller->GetAnimationClips();
            controller->GetDependentClips();
            controller->GetAnimationSetBindings();
            controller->StringFromID(0);
            std::vector<uint8_t> written;
            WriteObjectToVector(*controller, written, 0);
        }
        DestroySingleObject(controller);
        return 0;
    }
    if ((data[0] & 1) == 0) {
        std::vector<uint8_t> bytes(data + 1, data + size);
        std::vector<uint8_t> written;
        Morva::Animator* animator = CreateObject<Morva::Animator>();
        if (ReadObjectFromVector(*animator, bytes, 0)) WriteObjectToVector(*animator, written, 0);
        DestroySingleObject(animator);
        return 0;
    }
    if (size < 3) return 0;
    size_t length = size_t(data[1]) | (size_t(data[2]) << 8);
    if (length > size - 3) length = size - 3;
    std::vector<uint8_t> bytes(data + 3, data + 3 + length);
    AnimatorController* controller = CreateObject<AnimatorController>();
    if (ReadObjectFromVector(*controller, bytes, 0))
        PlayController(*controller, AnimatorFuzzInput{data + 3 + length, size - 3 - length});
    DestroySingleObject(controller);
    return 0;
}
