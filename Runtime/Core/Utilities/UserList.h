#pragma once

// Users of an asset with back references, so that either side unlinks in constant time. A node
// is a one-way link held by the user; two lists can also be linked to each other.
// Single-threaded; the owners serialise access.

#include <cstddef>

#include "Runtime/Core/Memory/DynamicArray.h"

namespace Morva {
class Object;
}
struct MessageIdentifier;
class AssetUserList;

class AssetUserNode {
  public:
    explicit AssetUserNode(Morva::Object* owner = nullptr) : m_Owner(owner) {}
    ~AssetUserNode() { Detach(); }
    AssetUserNode(const AssetUserNode&) = delete;
    AssetUserNode& operator=(const AssetUserNode&) = delete;

    void Detach();
    bool IsRegistered() const { return m_List != nullptr; }
    Morva::Object* GetOwner() const { return m_Owner; }
    AssetUserList* GetList() const { return m_List; }
    int GetIndex() const { return m_Index; }

  private:
    friend class AssetUserList;
    Morva::Object* m_Owner;  // first member: entries reach the owner through it
    AssetUserList* m_List = nullptr;
    int m_Index = -1;
};

// Delivers a native message with empty data to an object through the component message
// dispatch. Installed by the message registry at start-up; until then NotifyUsers reports an error.
typedef void (*AssetUserMessageSender)(Morva::Object* receiver, const MessageIdentifier& message);

class AssetUserList {
  public:
    struct Entry {
        void* target;    // an AssetUserNode (otherIndex -1) or another AssetUserList
        int otherIndex;  // index of the mirror entry in the other list
    };

    explicit AssetUserList(Morva::Object* owner = nullptr) : m_Owner(owner) {}
    ~AssetUserList() { Clear(); }
    AssetUserList(const AssetUserList&) = delete;
    AssetUserList& operator=(const AssetUserList&) = delete;

    // Detaches the node from any list it is in, then registers it here.
    void AddUser(AssetUserNode& node);
    void LinkMutually(AssetUserList& other);
    // Unlinks every user and mirror entry, then frees the entries.
    void Clear();
    void Reserve(size_t count);
    // From the last entry to the first; receivers may unregister themselves or others.
    void NotifyUsers(const MessageIdentifier& message);

    size_t GetCount() const { return m_Entries.size(); }
    const Entry& GetEntry(size_t i) const { return m_Entries[i]; }
    Morva::Object* GetOwner() const { return m_Owner; }
    // The owner of entry i's target (a node's user or the other list's owner).
    Morva::Object* GetTargetOwner(size_t i) const;

    static void SetMessageSender(AssetUserMessageSender sender);
    static AssetUserMessageSender GetMessageSender();

  private:
    friend class AssetUserNode;
    void RemoveEntry(int index);

    Morva::Object* m_Owner;  // first member: mirror entries reach the owner through it
    DynamicArray<Entry> m_Entries;
};
