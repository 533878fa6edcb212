/*
 * Defines a gacha record that is filled once by its constructor and has no setters, together with
 * static queries that return whole sets of such records. A row always has its first draw option,
 * held as plain integers, while the second and third options, the ticket and the news entry are
 * nullable. The record only reports its period and type; judging them is left to the code that
 * uses it.
 */
#pragma once
// The gachas the shop offers (table m_gacha): price, up to three draw options, ticket, shop section and period.
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MGacha : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MGacha, BaseMasterData)

  public:
    using Nullable = managed::Nullable<int32_t>;
    // The literals are joined without a separator, so the space after FROM is needed; without it
    // the keyword and the table name would run together.
    static constexpr const char* SELECT_STMT =
        "SELECT id, memo, name, description, gacha_type, payment_method, price, gacha_content_type, "
        "gacha_draw_group_id, gacha_rate_id_1, gacha_draw_count_1, gacha_rate_id_2, gacha_draw_count_2, "
        "gacha_rate_id_3, gacha_draw_count_3, gacha_ticket_id, layout_category, start_date, end_date, news_id FROM "
        "m_gacha";

    // The parameters follow the column order of the statement. Rate ids and draw counts alternate
    // and share a type within each group, so a swapped pair compiles and would treat a rate id as
    // a number of draws.
    MGacha(int32_t id, System::String* memo, System::String* name, System::String* description,
           System::String* gachaType, System::String* paymentMethod, int32_t price, System::String* gachaContentType,
           int32_t gachaDrawGroupId, int32_t gachaRateId1, int32_t gachaDrawCount1, Nullable gachaRateId2,
           Nullable gachaDrawCount2, Nullable gachaRateId3, Nullable gachaDrawCount3, Nullable gachaTicketId,
           System::String* layoutCategory, System::String* startDate, System::String* endDate, Nullable newsId)
        : id_(id),
          memo_(memo),
          name_(name),
          description_(description),
          gachaType_(gachaType),
          paymentMethod_(paymentMethod),
          price_(price),
          gachaContentType_(gachaContentType),
          gachaDrawGroupId_(gachaDrawGroupId),
          gachaRateId1_(gachaRateId1),
          gachaDrawCount1_(gachaDrawCount1),
          gachaRateId2_(gachaRateId2),
          gachaDrawCount2_(gachaDrawCount2),
          gachaRateId3_(gachaRateId3),
          gachaDrawCount3_(gachaDrawCount3),
          gachaTicketId_(gachaTicketId),
          layoutCategory_(layoutCategory),
          startDate_(startDate),
          endDate_(endDate),
          newsId_(newsId) {}

    int32_t get_Id() const { return id_; }
    System::String* get_Memo() const { return memo_; }
    System::String* get_Name() const { return name_; }
    System::String* get_Description() const { return description_; }
    System::String* get_GachaType() const { return gachaType_; }
    System::String* get_PaymentMethod() const { return paymentMethod_; }
    // The amount alone; which means of payment it refers to is told by get_PaymentMethod, so read
    // the two together.
    int32_t get_Price() const { return price_; }
    System::String* get_GachaContentType() const { return gachaContentType_; }
    int32_t get_GachaDrawGroupId() const { return gachaDrawGroupId_; }
    int32_t get_GachaRateId1() const { return gachaRateId1_; }
    int32_t get_GachaDrawCount1() const { return gachaDrawCount1_; }
    Nullable get_GachaRateId2() const { return gachaRateId2_; }
    // Check hasValue before using the value: an absent second option is different from a count of
    // 0. GetStraightGacha relies on this column and takes only rows where it is above 1.
    Nullable get_GachaDrawCount2() const { return gachaDrawCount2_; }
    Nullable get_GachaRateId3() const { return gachaRateId3_; }
    Nullable get_GachaDrawCount3() const { return gachaDrawCount3_; }
    Nullable get_GachaTicketId() const { return gachaTicketId_; }
    System::String* get_LayoutCategory() const { return layoutCategory_; }
    // The dates are handed out as the texts of the table. Nothing in this class parses them or
    // compares them with the current time.
    System::String* get_StartDate() const { return startDate_; }
    System::String* get_EndDate() const { return endDate_; }
    Nullable get_NewsId() const { return newsId_; }

    // Gives null for an unknown id, which GetStraightGacha turns into an exception; other callers
    // need a check of their own.
    static MGacha* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;
    // Every gacha, whatever its period or type: callers filter.
    static MasterRecordSequence* GetGachaList();
    // The gachas of one type ("GACHA_TICKET"); the type is bound, not written into the statement.
    static MasterRecordSequence* GetGachaTypeInfo(System::String* gachaType);
    // The multi-draw gachas (second draw count above 1) of the given gacha's shop section, the gacha itself among
    // them when it is one. ArgumentException when no gacha has the id.
    static MasterRecordSequence* GetStraightGacha(int32_t gachaId);

    // Its return type is deduced, so it can be used only after the body has been seen, which is in
    // the source file.
    static auto Fields();

  private:
    int32_t id_;
    System::String* memo_;
    System::String* name_;
    System::String* description_;
    System::String* gachaType_;
    System::String* paymentMethod_;
    int32_t price_;
    System::String* gachaContentType_;
    int32_t gachaDrawGroupId_;
    // Option 1 is a plain integer pair because every gacha has it; options 2 and 3 below use
    // Nullable.
    int32_t gachaRateId1_;
    int32_t gachaDrawCount1_;
    Nullable gachaRateId2_;
    Nullable gachaDrawCount2_;
    Nullable gachaRateId3_;
    Nullable gachaDrawCount3_;
    Nullable gachaTicketId_;
    // The key that GetStraightGacha groups by: gachas with an equal text here belong to the same
    // shop section.
    System::String* layoutCategory_;
    System::String* startDate_;
    System::String* endDate_;
    Nullable newsId_;
};

}  // namespace Vantor::Model::Orvels
