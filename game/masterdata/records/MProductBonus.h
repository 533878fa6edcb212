/*
 * Holds one bonus row as plain values without judging them. MProduct::GetTotalQuantity finds the
 * row by id, parses both dates and adds the quantity while the period runs.
 */
#pragma once
// An extra quantity an in-game product grants during a period (table m_product_bonus).
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MProductBonus : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MProductBonus, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, start_date, end_date, content_type, content_id, content_quantity, description FROM m_product_bonus";

    // The dates come second and third here, whereas MProduct takes its dates last.
    MProductBonus(int32_t id, System::String* startDate, System::String* endDate, System::String* contentType,
                  managed::Nullable<int32_t> contentId, managed::Nullable<int32_t> contentQuantity,
                  System::String* description)
        : id_(id),
          startDate_(startDate),
          endDate_(endDate),
          contentType_(contentType),
          contentId_(contentId),
          contentQuantity_(contentQuantity),
          description_(description) {}

    int32_t get_Id() const { return id_; }
    // Both dates are stored text. If either cannot be parsed, MProduct::GetTotalQuantity ignores
    // the bonus.
    System::String* get_StartDate() const { return startDate_; }
    System::String* get_EndDate() const { return endDate_; }
    System::String* get_ContentType() const { return contentType_; }
    managed::Nullable<int32_t> get_ContentId() const { return contentId_; }
    // The amount added on top of the product's own quantity, not a replacement for it. The sum
    // does not look at the bonus's content type or content id.
    managed::Nullable<int32_t> get_ContentQuantity() const { return contentQuantity_; }
    System::String* get_Description() const { return description_; }

    static MProductBonus* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    // Needs its body in view to be called, as the return type is deduced.
    static auto Fields();

  private:
    int32_t id_;
    System::String* startDate_;
    System::String* endDate_;
    System::String* contentType_;
    managed::Nullable<int32_t> contentId_;
    managed::Nullable<int32_t> contentQuantity_;
    System::String* description_;
};

}  // namespace Vantor::Model::Orvels
