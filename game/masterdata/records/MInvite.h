/*
 * Stores one campaign row as a record that is filled by its constructor and read through getters,
 * with no setters. Rewards are laid out as numbered slots of type, id and amount, once for each
 * side of the invitation. The first slot of each side is mandatory, and the other four use
 * optional numbers. The select text, the constructor and Fields() all list the columns in the same
 * order, which ties the three together.
 */
#pragma once
// A friend-invitation campaign (table m_invite): its period, up to five rewards for the inviting player and five
// for the invited one, and display texts.
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

// Derives from BaseMasterData and adds no behaviour to the data: dates stay texts, and nothing
// here checks whether a campaign is running or whether a slot is complete.
class MInvite : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MInvite, BaseMasterData)

  public:
    using Nullable = managed::Nullable<int32_t>;
    // Names 39 columns, one for each constructor parameter and in the same order. It ends with the
    // table name and has no WHERE clause.
    static constexpr const char* SELECT_STMT =
        "SELECT id, start_date, end_date, expiration_hour, content1_type, content1_id, amount1, content2_type, "
        "content2_id, amount2, content3_type, content3_id, amount3, content4_type, content4_id, amount4, "
        "content5_type, content5_id, amount5, opponent_content1_type, opponent_content1_id, opponent_amount1, "
        "opponent_content2_type, opponent_content2_id, opponent_amount2, opponent_content3_type, opponent_content3_id, "
        "opponent_amount3, opponent_content4_type, opponent_content4_id, opponent_amount4, opponent_content5_type, "
        "opponent_content5_id, opponent_amount5, reward_name, reward_description, reward_image, present_description, "
        "opponent_present_description FROM m_invite";

    // Takes the columns by position. Within a slot the type is a string and the id and amount are
    // numbers, so swapping id and amount, or two whole slots of the same kind, compiles without a
    // message. String pointers are stored as they come, without copying the text or testing for
    // null.
    MInvite(int32_t id, System::String* startDate, System::String* endDate, int32_t expirationHour,
            System::String* content1Type, int32_t content1Id, int32_t amount1, System::String* content2Type,
            Nullable content2Id, Nullable amount2, System::String* content3Type, Nullable content3Id, Nullable amount3,
            System::String* content4Type, Nullable content4Id, Nullable amount4, System::String* content5Type,
            Nullable content5Id, Nullable amount5, System::String* opponentContent1Type, int32_t opponentContent1Id,
            int32_t opponentAmount1, System::String* opponentContent2Type, Nullable opponentContent2Id,
            Nullable opponentAmount2, System::String* opponentContent3Type, Nullable opponentContent3Id,
            Nullable opponentAmount3, System::String* opponentContent4Type, Nullable opponentContent4Id,
            Nullable opponentAmount4, System::String* opponentContent5Type, Nullable opponentContent5Id,
            Nullable opponentAmount5, System::String* rewardName, System::String* rewardDescription,
            System::String* rewardImage, System::String* presentDescription, System::String* opponentPresentDescription)
        : id_(id),
          startDate_(startDate),
          endDate_(endDate),
          expirationHour_(expirationHour),
          content1Type_(content1Type),
          content1Id_(content1Id),
          amount1_(amount1),
          content2Type_(content2Type),
          content2Id_(content2Id),
          amount2_(amount2),
          content3Type_(content3Type),
          content3Id_(content3Id),
          amount3_(amount3),
          content4Type_(content4Type),
          content4Id_(content4Id),
          amount4_(amount4),
          content5Type_(content5Type),
          content5Id_(content5Id),
          amount5_(amount5),
          opponentContent1Type_(opponentContent1Type),
          opponentContent1Id_(opponentContent1Id),
          opponentAmount1_(opponentAmount1),
          opponentContent2Type_(opponentContent2Type),
          opponentContent2Id_(opponentContent2Id),
          opponentAmount2_(opponentAmount2),
          opponentContent3Type_(opponentContent3Type),
          opponentContent3Id_(opponentContent3Id),
          opponentAmount3_(opponentAmount3),
          opponentContent4Type_(opponentContent4Type),
          opponentContent4Id_(opponentContent4Id),
          opponentAmount4_(opponentAmount4),
          opponentContent5Type_(opponentContent5Type),
          opponentContent5Id_(opponentContent5Id),
          opponentAmount5_(opponentAmount5),
          rewardName_(rewardName),
          rewardDescription_(rewardDescription),
          rewardImage_(rewardImage),
          presentDescription_(presentDescription),
          opponentPresentDescription_(opponentPresentDescription) {}

    // The getters return the members unchanged and are const, so they can be called on a const
    // record.
    int32_t get_Id() const { return id_; }
    // The start and end are returned as the row's text; a caller that compares them with the
    // current time has to parse them first.
    System::String* get_StartDate() const { return startDate_; }
    System::String* get_EndDate() const { return endDate_; }
    int32_t get_ExpirationHour() const { return expirationHour_; }
    System::String* get_Content1Type() const { return content1Type_; }
    // Slot 1 has a plain number for id and amount, so there is no state for "missing" here.
    int32_t get_Content1Id() const { return content1Id_; }
    int32_t get_Amount1() const { return amount1_; }
    System::String* get_Content2Type() const { return content2Type_; }
    // Slots 2 to 5 return Nullable numbers. Test for a value before using one, since a campaign
    // with a single reward can leave the later slots empty.
    Nullable get_Content2Id() const { return content2Id_; }
    Nullable get_Amount2() const { return amount2_; }
    System::String* get_Content3Type() const { return content3Type_; }
    Nullable get_Content3Id() const { return content3Id_; }
    Nullable get_Amount3() const { return amount3_; }
    System::String* get_Content4Type() const { return content4Type_; }
    Nullable get_Content4Id() const { return content4Id_; }
    Nullable get_Amount4() const { return amount4_; }
    System::String* get_Content5Type() const { return content5Type_; }
    Nullable get_Content5Id() const { return content5Id_; }
    Nullable get_Amount5() const { return amount5_; }
    // From here on the getters repeat the layout of the five slots above for the other player,
    // with the same split: plain numbers in slot 1, optional ones in slots 2 to 5.
    System::String* get_OpponentContent1Type() const { return opponentContent1Type_; }
    int32_t get_OpponentContent1Id() const { return opponentContent1Id_; }
    int32_t get_OpponentAmount1() const { return opponentAmount1_; }
    System::String* get_OpponentContent2Type() const { return opponentContent2Type_; }
    Nullable get_OpponentContent2Id() const { return opponentContent2Id_; }
    Nullable get_OpponentAmount2() const { return opponentAmount2_; }
    System::String* get_OpponentContent3Type() const { return opponentContent3Type_; }
    Nullable get_OpponentContent3Id() const { return opponentContent3Id_; }
    Nullable get_OpponentAmount3() const { return opponentAmount3_; }
    System::String* get_OpponentContent4Type() const { return opponentContent4Type_; }
    Nullable get_OpponentContent4Id() const { return opponentContent4Id_; }
    Nullable get_OpponentAmount4() const { return opponentAmount4_; }
    System::String* get_OpponentContent5Type() const { return opponentContent5Type_; }
    Nullable get_OpponentContent5Id() const { return opponentContent5Id_; }
    Nullable get_OpponentAmount5() const { return opponentAmount5_; }
    // The texts for display come last; the reward name, description and image are shared, while
    // the present description exists once for each side.
    System::String* get_RewardName() const { return rewardName_; }
    System::String* get_RewardDescription() const { return rewardDescription_; }
    System::String* get_RewardImage() const { return rewardImage_; }
    System::String* get_PresentDescription() const { return presentDescription_; }
    System::String* get_OpponentPresentDescription() const { return opponentPresentDescription_; }

    // Finds one campaign by its "id" column.
    static MInvite* LoadFromPK(int32_t id);
    // Gives a sequence of records for a condition written by the caller.
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // Overrides the base method, so printing through a BaseMasterData pointer also gives this
    // record's own output.
    System::String* ToString() override;

    // Static, yet able to name the private members because it belongs to the class. With its
    // deduced return type it can be called only after the definition in the .cpp.
    static auto Fields();

  private:
    // The members are declared in the order of the constructor's initialiser list, which is also
    // the order in which C++ initialises them.
    int32_t id_;
    System::String* startDate_;
    System::String* endDate_;
    int32_t expirationHour_;
    System::String* content1Type_;
    // Slot 1 of the inviting player; id and amount can't be absent.
    int32_t content1Id_;
    int32_t amount1_;
    System::String* content2Type_;
    // Optional, like the amount next to it; the two are separate values, so nothing in this class
    // forces them to be present together.
    Nullable content2Id_;
    Nullable amount2_;
    System::String* content3Type_;
    Nullable content3Id_;
    Nullable amount3_;
    System::String* content4Type_;
    Nullable content4Id_;
    Nullable amount4_;
    System::String* content5Type_;
    Nullable content5Id_;
    Nullable amount5_;
    // The invited player's rewards are kept apart from the members above, so the two sides can
    // differ in type, id and amount in every slot.
    System::String* opponentContent1Type_;
    int32_t opponentContent1Id_;
    int32_t opponentAmount1_;
    System::String* opponentContent2Type_;
    Nullable opponentContent2Id_;
    Nullable opponentAmount2_;
    System::String* opponentContent3Type_;
    Nullable opponentContent3Id_;
    Nullable opponentAmount3_;
    System::String* opponentContent4Type_;
    Nullable opponentContent4Id_;
    Nullable opponentAmount4_;
    System::String* opponentContent5Type_;
    Nullable opponentContent5Id_;
    Nullable opponentAmount5_;
    System::String* rewardName_;
    System::String* rewardDescription_;
    System::String* rewardImage_;
    // The two present descriptions are independent texts; neither getter falls back to the other
    // when one is missing.
    System::String* presentDescription_;
    System::String* opponentPresentDescription_;
};

}  // namespace Vantor::Model::Orvels
