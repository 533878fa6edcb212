// A stored Animation component from outside (a level's or bundle's file holds it): its default
// clip, clip list, wrap mode, play and physics flags and culling type read through its own binary
// read, awoken without a game object, its states built from whatever the references resolve to,
// sampled, and written back and read again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartEngineOnce();
    if (size < 1) return 0;
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<uint8_t> written;
    Animation* animation = CreateObject<Animation>();
    if (ReadObjectFromVector(*animation, bytes, 0)) {
        animation->CheckConsistency();
        animation->AwakeAfterLoad(2);
        for (int i = 0; i < animation->GetStateCount(); ++i) animation->GetStateAtIndex(i)->GetLength();
        animation->Sample();
        animation->UpdateAnimation(0.5);
        WriteObjectToVector(*animation, written, 0);
        Animation* again = CreateObject<Animation>();
        ReadObjectFromVector(*again, written, 0);
        DestroySingleObject(again);
    }
    DestroySingleObject(animation);
    return 0;
}
