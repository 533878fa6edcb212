/*
 * Holds one product row as plain values and adds the few rules that need more than one column. The
 * static methods fetch products, GetTotalQuantity adds a bonus that is running, and GetUnit picks
 * the unit text from the content type. Stored values have no setters, so the methods work on the
 * row as it was loaded.
 */
#pragma once
// In-game products bought with gold or friend points: coins, soul tickets, list extensions, items (table m_product).
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MProduct : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MProduct, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, name, payment_method, price, content_type, content_id, content_quantity, description, "
        "m_product_bonus_id, start_date, end_date FROM m_product";

    // Three of the eleven values may be missing: the content id, the content quantity and the
    // bonus id. The price is a plain int and cannot be.
    MProduct(int32_t id, System::String* name, System::String* paymentMethod, int32_t price,
             System::String* contentType, managed::Nullable<int32_t> contentId,
             managed::Nullable<int32_t> contentQuantity, System::String* description,
             managed::Nullable<int32_t> mProductBonusId, System::String* startDate, System::String* endDate)
        : id_(id),
          name_(name),
          paymentMethod_(paymentMethod),
          price_(price),
          contentType_(contentType),
          contentId_(contentId),
          contentQuantity_(contentQuantity),
          description_(description),
          mProductBonusId_(mProductBonusId),
          startDate_(startDate),
          endDate_(endDate) {}

    int32_t get_Id() const { return id_; }
    System::String* get_Name() const { return name_; }
    System::String* get_PaymentMethod() const { return paymentMethod_; }
    int32_t get_Price() const { return price_; }
    System::String* get_ContentType() const { return contentType_; }
    managed::Nullable<int32_t> get_ContentId() const { return contentId_; }
    // The product's own quantity without any bonus, so it can be lower than what GetTotalQuantity
    // returns.
    managed::Nullable<int32_t> get_ContentQuantity() const { return contentQuantity_; }
    System::String* get_Description() const { return description_; }
    // Leads to an MProductBonus row; without a value the product has no bonus.
    managed::Nullable<int32_t> get_MProductBonusId() const { return mProductBonusId_; }
    // The product's own dates, returned as stored text. GetTotalQuantity reads the bonus's dates
    // instead, and the three product queries do not filter by either.
    System::String* get_StartDate() const { return startDate_; }
    System::String* get_EndDate() const { return endDate_; }

    static MProduct* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // These are the values as written in the content_type column, so they have to match the data
    // letter for letter.
    static constexpr const char* ContentTypeCoin = "coin";
    static constexpr const char* ContentTypeAp = "ap";
    static constexpr const char* ContentTypeMaxCharas = "max_charas";
    static constexpr const char* ContentTypeMaxTeams = "max_teams";

    // The item products of an item, the coin products and the soul-ticket products, in database order.
    static MasterRecordSequence* GetTimeItemBuffProduct(int32_t itemId);
    // This query and the next take no argument and select by content type alone.
    static MasterRecordSequence* GetCoinProduct();
    static MasterRecordSequence* GetSoulticketProduct();
    // The quantity given now: ContentQuantity plus the bonus's while its period strictly holds now.
    int32_t GetTotalQuantity();
    // The coin unit for content type "coin" exactly, else the item unit.
    System::String* GetUnit() const;
    System::String* ToString() override;

    // Usable only after its body in the .cpp, because the return type is deduced.
    static auto Fields();

  private:
    int32_t id_;
    System::String* name_;
    System::String* paymentMethod_;
    int32_t price_;
    System::String* contentType_;
    // Optional, as is the quantity below; GetTimeItemBuffProduct filters on this column in the
    // query, not on the member.
    managed::Nullable<int32_t> contentId_;
    managed::Nullable<int32_t> contentQuantity_;
    System::String* description_;
    managed::Nullable<int32_t> mProductBonusId_;
    System::String* startDate_;
    System::String* endDate_;
};

}  // namespace Vantor::Model::Orvels
