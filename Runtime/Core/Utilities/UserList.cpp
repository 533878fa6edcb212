/*
 * Links an asset's list with its users so that both ends find each other by index. An entry holds
 * its target and, for a link between lists, the position of its mirror entry; a node holds its
 * list and its own position. When RemoveEntry moves an entry, the index held at the far end has to
 * follow. NotifyUsers walks the entries backwards through one process-wide sender.
 */
#include "Runtime/Core/Utilities/UserList.h"

#include <algorithm>

#include "Runtime/Core/Utilities/LogReporter.h"

namespace {
AssetUserMessageSender g_MessageSender = nullptr;
}

void AssetUserList::SetMessageSender(AssetUserMessageSender sender) { g_MessageSender = sender; }
AssetUserMessageSender AssetUserList::GetMessageSender() { return g_MessageSender; }

void AssetUserNode::Detach() {
    if (m_List == nullptr) return;
    m_List->RemoveEntry(m_Index);
    m_List = nullptr;
    m_Index = -1;
}

void AssetUserList::AddUser(AssetUserNode& node) {
    // Detaching first also covers a node already in this list: its old entry is gone before the
    // new index is taken. If the push then fails, the node stays unregistered.
    node.Detach();
    if (m_Entries.push_back(Entry{&node, -1}) == nullptr) {
        ErrorString("AssetUserList: cannot grow the user list");
        return;
    }
    node.m_List = this;
    node.m_Index = int(m_Entries.size()) - 1;
}

void AssetUserList::LinkMutually(AssetUserList& other) {
    const int i = int(m_Entries.size());
    const int j = int(other.m_Entries.size());
    // Both arrays get room before either grows, so a failed allocation cannot leave an entry
    // without its mirror.
    if (!m_Entries.reserve(m_Entries.size() + 1) || !other.m_Entries.reserve(other.m_Entries.size() + 1)) {
        ErrorString("AssetUserList: cannot grow the user list");
        return;
    }
    m_Entries.push_back(Entry{&other, j});
    other.m_Entries.push_back(Entry{this, i});
}

// Swap with the last entry and shrink; the moved entry's back reference follows it.
void AssetUserList::RemoveEntry(int index) {
    const int last = int(m_Entries.size()) - 1;
    if (index < 0 || index > last) return;
    if (index != last) {
        Entry moved = m_Entries[last];
        m_Entries[index] = moved;
        // With entries A, B, C, removing index 0 puts C there, so C's far end must now say 0
        // instead of 2.
        if (moved.otherIndex == -1)
            static_cast<AssetUserNode*>(moved.target)->m_Index = index;
        else
            static_cast<AssetUserList*>(moved.target)->m_Entries[moved.otherIndex].otherIndex = index;
    }
    m_Entries.pop_back();
}

void AssetUserList::Clear() {
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const Entry& e = m_Entries[i];
        if (e.otherIndex == -1) {
            AssetUserNode* node = static_cast<AssetUserNode*>(e.target);
            node->m_List = nullptr;
            node->m_Index = -1;
        } else {
            // This may move an entry of the other list whose mirror is also here. RemoveEntry then
            // rewrites that otherIndex in place, and this list keeps its size until the loop ends.
            static_cast<AssetUserList*>(e.target)->RemoveEntry(e.otherIndex);
        }
    }
    m_Entries.clear();
}

void AssetUserList::Reserve(size_t count) {
    if (!m_Entries.reserve(count)) ErrorString("AssetUserList: cannot grow the user list");
}

Morva::Object* AssetUserList::GetTargetOwner(size_t i) const {
    const Entry& e = m_Entries[i];
    return e.otherIndex == -1 ? static_cast<const AssetUserNode*>(e.target)->GetOwner()
                              : static_cast<const AssetUserList*>(e.target)->GetOwner();
}

void AssetUserList::NotifyUsers(const MessageIdentifier& message) {
    if (g_MessageSender == nullptr) {
        ErrorString("AssetUserList::NotifyUsers: no message dispatch installed");
        return;
    }
    // `position` is one past the next entry to visit. Clamping it to the current count after each
    // delivery keeps it inside the list when receivers remove themselves or others.
    size_t position = m_Entries.size();
    while (position > 0) {
        g_MessageSender(GetTargetOwner(position - 1), message);
        // Of five entries, entry 4 is told first; if its receiver removes three, position becomes
        // min(2, 4) = 2 and entry 1 is next.
        position = std::min(m_Entries.size(), position - 1);
    }
}
