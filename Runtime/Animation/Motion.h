#pragma once
// Motion: the abstract base of playable animation assets. Its user list is how controllers and
// animators learn that a clip changed.

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Utilities/UserList.h"

namespace Morva {
class Motion : public NamedObject {
    MORVA_DECLARE_OBJECT_CLASS(Motion, 207)
  public:
    typedef NamedObject Super;
    ~Motion() override;

    // Links the other list and this motion's users both ways.
    virtual void LinkUserList(AssetUserList& other);
    AssetUserList& GetUserList() { return m_UserList; }

  private:
    AssetUserList m_UserList;
};
}  // namespace Morva

// Sends the message to every user of the motion.
void NotifyMotionUsers(Morva::Motion& motion, const MessageIdentifier& message);

void RegisterMotionClass();
