/*
 * Implements the motion asset base: each motion constructs its user list with itself as argument,
 * change messages go out through that list, and the class is registered with no lifecycle callback
 * besides its registration function.
 */
#include "Runtime/Animation/Motion.h"

#include "Runtime/Core/Objects/ClassTable.h"

Morva::Motion::Motion(MemoryLabel label, int creationMode) : NamedObject(label, creationMode), m_UserList(this) {}

Morva::Motion::~Motion() = default;

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Morva::Motion)

void Morva::Motion::LinkUserList(AssetUserList& other) { other.LinkMutually(m_UserList); }

void NotifyMotionUsers(Morva::Motion& motion, const MessageIdentifier& message) {
    motion.GetUserList().NotifyUsers(message);
}

void RegisterMotionClass() {
    AddClassLifecycleCallbacks(Morva::Motion::kClassID, &Morva::Motion::RegisterClass, nullptr, nullptr, nullptr);
}
