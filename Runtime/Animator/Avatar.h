#pragma once
// Avatar: the asset describing the skeleton an animator animates, compiled into one relocatable
// constant held in the avatar's own chained allocator.

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Utilities/UserList.h"

namespace kinetra {
struct AvatarConstant;
}

class Avatar : public NamedObject {
    MORVA_DECLARE_OBJECT_CLASS(Avatar, 90)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef NamedObject Super;
    typedef std::map<uint32_t, std::string> TOSMap;
    ~Avatar() override;

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;

    // The constant when it loaded whole and its indices are consistent, else null: animators bind
    // only what the evaluation can follow.
    const kinetra::AvatarConstant* GetAsset() const;
    // The stored constant, consistent or not (null when there is none).
    const kinetra::AvatarConstant* GetStoredConstant() const { return m_Avatar; }
    bool IsConstantConsistent() const { return m_ConstantConsistent; }
    bool IsHuman() const;

    const TOSMap& GetTOS() const { return m_TOS; }
    uint32_t GetAvatarSize() const { return m_AvatarSize; }
    kinetra::memory::ChainedAllocator& GetBlobAllocator() { return m_Allocator; }
    AssetUserList& GetUserList() { return m_UserList; }

    // Installs a constant built in this avatar's blob allocator (test fixtures, tools) with its
    // table of names and size hint; checks it like a loaded one.
    void SetAvatarConstant(kinetra::AvatarConstant* constant, const TOSMap& tos, uint32_t sizeHint);

  private:
    void ReserveBlob(size_t bytesAvailable);
    void DropConstant();
    void ValidateConstant();

    kinetra::memory::ChainedAllocator m_Allocator;
    kinetra::AvatarConstant* m_Avatar;
    TOSMap m_TOS;
    uint32_t m_AvatarSize;
    bool m_ConstantConsistent;
    AssetUserList m_UserList;
};

void RegisterAvatarClass();
