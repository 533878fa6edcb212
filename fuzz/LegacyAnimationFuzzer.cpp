// Stored legacy animation data from outside (a level's or bundle's file holds it); the first byte
// picks which. Even: an Animation component: its default clip, clip list, wrap mode, play and
// physics flags and culling type read through its own binary read, awoken without a game object,
// its states built from whatever the references resolve to, sampled, and written back and read
// again. Odd: an AnimationClip: its curves, compressed rotation curves, muscle clip, bindings and
// events read through its binary read, repaired, played by an Animation component, measured, and
// written back and read again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "fuzz/FuzzSupport.h"

namespace {

void FuzzStoredAnimation(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> written;
    Morva::Animation* animation = CreateObject<Morva::Animation>();
    if (ReadObjectFromVector(*animation, bytes, 0)) {
        animation->CheckConsistency();
        animation->AwakeAfterLoad(2);
        for (int i = 0; i < animation->GetStateCount(); ++i) animation->GetStateAtIndex(i)->GetLength();
        animation->Sample();
        animation->UpdateAnimation(0.5);
        WriteObjectToVector(*animation, written, 0);
        Morva::Animation* again = CreateObject<Morva::Animation>();
        ReadObjectFromVector(*again, written, 0);
        DestroySingleObject(again);
    }
    DestroySingleObject(animation);
}

void FuzzStoredClip(const std::vector<uint8_t>& bytes) {
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    if (ReadObjectFromVector(*clip, bytes, 0)) {
        clip->CheckConsistency();
        clip->AwakeAfterLoad(2);
        clip->GetRange();
        clip->GetLength();
        Morva::Animation* animation = CreateObject<Morva::Animation>();
        animation->AddClip(*clip, "Fuzzed", -1, -1, false);
        for (int i = 0; i < animation->GetStateCount(); ++i) animation->GetStateAtIndex(i)->GetLength();
        animation->Sample();
        animation->UpdateAnimation(0.5);
        DestroySingleObject(animation);
        std::vector<uint8_t> written;
        WriteObjectToVector(*clip, written, 0);
        Morva::AnimationClip* again = CreateObject<Morva::AnimationClip>();
        ReadObjectFromVector(*again, written, 0);
        DestroySingleObject(again);
    }
    DestroySingleObject(clip);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartEngineOnce();
    if (size < 2) return 0;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if ((data[0] & 1) == 0)
        FuzzStoredAnimation(bytes);
    else
        FuzzStoredClip(bytes);
    return 0;
}
