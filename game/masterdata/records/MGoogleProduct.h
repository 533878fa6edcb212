/*
 * Defines a read-only product record whose enable flag, prices and quantities may each be missing
 * in a row. Reading such a column gives a Nullable, whereas GetTotalQuantity combines the two
 * quantities into a plain number and insists on the first.
 */
#pragma once
// The Android store's in-app purchases that sell gold (table m_google_product).
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MGoogleProduct : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MGoogleProduct, BaseMasterData)

  public:
    // Eleven columns in the order of the constructor's parameters and of the fields.
    static constexpr const char* SELECT_STMT =
        "SELECT id, product_id, start_date, end_date, is_enable, name, description, price, price_sgd, "
        "content_quantity, common_content_quantity FROM m_google_product";

    // Name and description, like the two quantities, are neighbours of one type; a swapped pair of
    // quantities would go unnoticed in the sum but change which one is mandatory.
    MGoogleProduct(int32_t id, System::String* productId, System::String* startDate, System::String* endDate,
                   managed::Nullable<int32_t> isEnable, System::String* name, System::String* description,
                   managed::Nullable<int32_t> price, managed::Nullable<double> priceSgd,
                   managed::Nullable<int32_t> contentQuantity, managed::Nullable<int32_t> commonContentQuantity)
        : id_(id),
          productId_(productId),
          startDate_(startDate),
          endDate_(endDate),
          isEnable_(isEnable),
          name_(name),
          description_(description),
          price_(price),
          priceSgd_(priceSgd),
          contentQuantity_(contentQuantity),
          commonContentQuantity_(commonContentQuantity) {}

    int32_t get_Id() const { return id_; }
    System::String* get_ProductId() const { return productId_; }
    System::String* get_StartDate() const { return startDate_; }
    System::String* get_EndDate() const { return endDate_; }
    // Has three states: a value of 0, another value, or none at all. The record only reports it,
    // and neither GetTotalQuantity nor the loaders check it.
    managed::Nullable<int32_t> get_IsEnable() const { return isEnable_; }
    System::String* get_Name() const { return name_; }
    System::String* get_Description() const { return description_; }
    managed::Nullable<int32_t> get_Price() const { return price_; }
    // Held as a double, unlike the whole-number price beside it, so it can carry a fraction.
    managed::Nullable<double> get_PriceSgd() const { return priceSgd_; }
    managed::Nullable<int32_t> get_ContentQuantity() const { return contentQuantity_; }
    managed::Nullable<int32_t> get_CommonContentQuantity() const { return commonContentQuantity_; }

    // Takes the table's numeric id; the store's textual ProductId needs a condition in LoadAll.
    static MGoogleProduct* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // The gold the purchase grants: ContentQuantity (InvalidOperationException without one) plus
    // CommonContentQuantity when it has one.
    int32_t GetTotalQuantity() const;
    // The unit word shown after that quantity.
    static System::String* GetUnit();
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* productId_;
    System::String* startDate_;
    System::String* endDate_;
    managed::Nullable<int32_t> isEnable_;
    System::String* name_;
    System::String* description_;
    managed::Nullable<int32_t> price_;
    managed::Nullable<double> priceSgd_;
    managed::Nullable<int32_t> contentQuantity_;
    // Optional in the total: when it has no value, GetTotalQuantity counts it as 0 and does not
    // throw.
    managed::Nullable<int32_t> commonContentQuantity_;
};

}  // namespace Vantor::Model::Orvels
