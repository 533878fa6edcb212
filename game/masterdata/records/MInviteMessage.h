#pragma once
// An invitation message of a campaign for one way of sharing (table m_invite_message).
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MInviteMessage : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MInviteMessage, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, m_invite_id, start_date, end_date, share_type, invite_title, invite_message, invite_image FROM "
        "m_invite_message";

    MInviteMessage(int32_t id, int32_t mInviteId, System::String* startDate, System::String* endDate,
                   System::String* shareType, System::String* inviteTitle, System::String* inviteMessage,
                   System::String* inviteImage)
        : id_(id),
          mInviteId_(mInviteId),
          startDate_(startDate),
          endDate_(endDate),
          shareType_(shareType),
          inviteTitle_(inviteTitle),
          inviteMessage_(inviteMessage),
          inviteImage_(inviteImage) {}

    int32_t get_Id() const { return id_; }
    int32_t get_MInviteId() const { return mInviteId_; }
    System::String* get_StartDate() const { return startDate_; }
    System::String* get_EndDate() const { return endDate_; }
    System::String* get_ShareType() const { return shareType_; }
    System::String* get_InviteTitle() const { return inviteTitle_; }
    System::String* get_InviteMessage() const { return inviteMessage_; }
    System::String* get_InviteImage() const { return inviteImage_; }

    static MInviteMessage* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    int32_t mInviteId_;
    System::String* startDate_;
    System::String* endDate_;
    System::String* shareType_;
    System::String* inviteTitle_;
    System::String* inviteMessage_;
    System::String* inviteImage_;
};

}  // namespace Vantor::Model::Orvels
