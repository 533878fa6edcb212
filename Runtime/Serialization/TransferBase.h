#pragma once
// State common to the four transfer kinds.

#include <cstdint>

#include "Runtime/Serialization/TransferFlags.h"

namespace kinetra {
namespace memory {
class Allocator;
}
}  // namespace kinetra

class TransferBase {
  public:
    explicit TransferBase(uint32_t flags = 0) : m_Flags(flags), m_UserData(nullptr), m_Allocator(nullptr) {}

    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    bool NeedsInstanceIDRemapping() const { return (m_Flags & kReadWriteFromSerializedFile) != 0; }
    bool IsSerializingForGameRelease() const { return true; }

    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* data) { m_UserData = data; }

    // The blob allocator that assets with animation constants set before transferring them.
    kinetra::memory::Allocator* GetAllocator() const { return m_Allocator; }
    void SetAllocator(kinetra::memory::Allocator* allocator) { m_Allocator = allocator; }

    // Versions matter only to the type tree.
    void SetVersion(int) {}

  protected:
    uint32_t m_Flags;
    void* m_UserData;
    kinetra::memory::Allocator* m_Allocator;
};
