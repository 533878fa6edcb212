#include "Runtime/Animation/Motion.h"

#include "Runtime/Core/Objects/ClassTable.h"

Motion::Motion(MemoryLabel label, int creationMode) : NamedObject(label, creationMode), m_UserList(this) {}

Motion::~Motion() = default;

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Motion)

void Motion::LinkUserList(AssetUserList& other) { other.LinkMutually(m_UserList); }

void NotifyMotionUsers(Motion& motion, const MessageIdentifier& message) { motion.GetUserList().NotifyUsers(message); }

void RegisterMotionClass() {
    AddClassLifecycleCallbacks(Motion::kClassID, &Motion::RegisterClass, nullptr, nullptr, nullptr);
}
