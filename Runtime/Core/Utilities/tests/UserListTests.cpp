/*
 * Tests a list of users in which nodes and other lists are registered, and through which a message
 * is sent to every user's owner. Each entry knows its target, and each target knows its slot, so
 * both sides must be updated whenever removal moves an entry. The tests follow these slots through
 * detaching, moving, mutual links and clearing. The notification tests then install a sender that
 * detaches receivers while the list is still being walked. The sender is shared by all lists, so
 * the fixture saves and restores it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Utilities/UserList.h"

namespace {

// Objects and messages are only passed through as pointers here; distinct addresses stand in for them.
struct FakeObject {
    int unused = 0;
    Morva::Object* Get() { return reinterpret_cast<Morva::Object*>(this); }
};
const int g_MessageStorage = 0;
const MessageIdentifier& TestMessage() { return *reinterpret_cast<const MessageIdentifier*>(&g_MessageStorage); }

struct Receiver;
// Must be set before DetachingSender runs, which searches it for the receiver that owns the
// delivered pointer.
std::vector<Receiver*>* g_Receivers = nullptr;
std::vector<Morva::Object*> g_Delivered;

// Stand-ins for objects that own nodes; the object pointer is the node owner.
struct Receiver {
    FakeObject object;
    // The object is declared first because the node's initializer calls it.
    AssetUserNode node{object.Get()};
    std::vector<AssetUserNode*> alsoDetach;
};

void RecordingSender(Morva::Object* receiver, const MessageIdentifier&) { g_Delivered.push_back(receiver); }

// Changes the list from inside the notification: the receiver detaches its own node, then any
// others it was told to.
void DetachingSender(Morva::Object* receiver, const MessageIdentifier&) {
    g_Delivered.push_back(receiver);
    for (Receiver* r : *g_Receivers) {
        if (r->object.Get() != receiver) continue;
        r->node.Detach();
        for (AssetUserNode* other : r->alsoDetach) other->Detach();
    }
}

class UserListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_Delivered.clear();
        previous = AssetUserList::GetMessageSender();
    }
    void TearDown() override { AssetUserList::SetMessageSender(previous); }
    AssetUserMessageSender previous = nullptr;
    FakeObject ownerObject;
    Morva::Object* owner = ownerObject.Get();
};

TEST_F(UserListTest, RemovingFirstUserMovesLastIntoItsSlot) {
    AssetUserList list(owner);
    Receiver a, b, c;
    list.AddUser(a.node);
    list.AddUser(b.node);
    list.AddUser(c.node);
    a.node.Detach();
    ASSERT_EQ(list.GetCount(), 2u);
    // Removal fills the gap with the last entry instead of shifting: a, b, c becomes c, b, so c's
    // stored index changes and b's does not.
    EXPECT_EQ(list.GetEntry(0).target, &c.node);
    EXPECT_EQ(c.node.GetIndex(), 0);
    EXPECT_EQ(b.node.GetIndex(), 1);
    EXPECT_FALSE(a.node.IsRegistered());

    // Adding a registered node to another list moves it.
    AssetUserList other;
    other.AddUser(b.node);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(b.node.GetList(), &other);
    EXPECT_EQ(b.node.GetIndex(), 0);
}

TEST_F(UserListTest, MutualLinksFollowRemovalsAndClear) {
    FakeObject f1, f2;
    Morva::Object* o1 = f1.Get();
    Morva::Object* o2 = f2.Get();
    AssetUserList l1(o1), l2(o2), l3;
    Receiver r;
    l1.AddUser(r.node);
    l1.LinkMutually(l2);  // l1[1] <-> l2[0]
    l3.LinkMutually(l2);  // l3[0] <-> l2[1]
    l1.LinkMutually(l3);  // l1[2] <-> l3[1]
    EXPECT_EQ(l1.GetTargetOwner(1), o2);
    EXPECT_EQ(l2.GetTargetOwner(0), o1);

    r.node.Detach();  // l1's last entry (to l3) moves to slot 0; l3's mirror follows
    ASSERT_EQ(l1.GetCount(), 2u);
    EXPECT_EQ(l1.GetEntry(0).target, &l3);
    // The link to l3 moved from slot 2 to slot 0 of l1, so the index kept on l3's side must now be
    // 0 as well.
    EXPECT_EQ(l3.GetEntry(l1.GetEntry(0).otherIndex).otherIndex, 0);

    // In l3 the link to l1 drops from slot 1 to slot 0, which l1's entry must learn too. In l1 the
    // removed mirror was last, so nothing moves.
    l2.Clear();  // removes the mirrors in l1 and l3
    EXPECT_EQ(l2.GetCount(), 0u);
    ASSERT_EQ(l1.GetCount(), 1u);
    ASSERT_EQ(l3.GetCount(), 1u);
    EXPECT_EQ(l1.GetEntry(0).target, &l3);
    EXPECT_EQ(l3.GetEntry(0).target, &l1);
    EXPECT_EQ(l1.GetEntry(0).otherIndex, 0);
    EXPECT_EQ(l3.GetEntry(0).otherIndex, 0);

    Receiver s;
    l3.AddUser(s.node);
    // Clear releases both kinds of entry: the mirror in l1 goes and the plain node is
    // unregistered.
    l3.Clear();
    EXPECT_EQ(l1.GetCount(), 0u);
    EXPECT_FALSE(s.node.IsRegistered());
}

TEST_F(UserListTest, NotifyReachesEveryUserOnceWhenReceiversUnregister) {
    std::vector<Receiver> receivers(5);
    std::vector<Receiver*> pointers;
    AssetUserList list(owner);
    for (Receiver& r : receivers) {
        list.AddUser(r.node);
        pointers.push_back(&r);
    }
    g_Receivers = &pointers;
    AssetUserList::SetMessageSender(&DetachingSender);
    const MessageIdentifier& message = TestMessage();
    list.NotifyUsers(message);
    ASSERT_EQ(g_Delivered.size(), 5u);
    // Delivery runs from the last slot to the first. A receiver that detaches itself is then the
    // last entry, so no unvisited user moves into a slot already passed.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(g_Delivered[i], receivers[4 - i].object.Get());
    EXPECT_EQ(list.GetCount(), 0u);

    // A receiver that also removes others: the walk stays inside the list and nobody is reached twice.
    g_Delivered.clear();
    for (Receiver& r : receivers) list.AddUser(r.node);
    // Receiver 4 removes itself and then 0, 1 and 2, which moves 3 down to slot 0. The walk must
    // drop to the shrunken list, so it reaches 3 next and then ends.
    receivers[4].alsoDetach = {&receivers[0].node, &receivers[1].node, &receivers[2].node};
    list.NotifyUsers(message);
    ASSERT_EQ(g_Delivered.size(), 2u);
    EXPECT_EQ(g_Delivered[0], receivers[4].object.Get());
    EXPECT_EQ(g_Delivered[1], receivers[3].object.Get());
    g_Receivers = nullptr;
}

TEST_F(UserListTest, NotifyWithoutDispatchDeliversNothing) {
    // With no sender, notifying is a no-op that keeps the user registered, so the same list
    // delivers once a sender is set.
    AssetUserList::SetMessageSender(nullptr);
    AssetUserList list(owner);
    Receiver r;
    list.AddUser(r.node);
    list.NotifyUsers(TestMessage());
    EXPECT_EQ(list.GetCount(), 1u);
    AssetUserList::SetMessageSender(&RecordingSender);
    list.NotifyUsers(TestMessage());
    ASSERT_EQ(g_Delivered.size(), 1u);
    EXPECT_EQ(g_Delivered[0], r.object.Get());
}

}  // namespace
