#pragma once
// Which 2D image shows an amount of a currency (table m_funds_resource).
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MFundsResource : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MFundsResource, BaseMasterData)

  public:
    static constexpr const char* SELECT_STMT = "SELECT id, funds_type, quantity, resource_2d_id FROM m_funds_resource";

    MFundsResource(int32_t id, System::String* fundsType, int32_t quantity, System::String* resource2DId)
        : id_(id), fundsType_(fundsType), quantity_(quantity), resource2DId_(resource2DId) {}

    int32_t get_Id() const { return id_; }
    System::String* get_FundsType() const { return fundsType_; }
    int32_t get_Quantity() const { return quantity_; }
    System::String* get_Resource2DId() const { return resource2DId_; }

    static MFundsResource* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // The Resource2DId of the first row of the funds type and quantity (both bound as texts);
    // InvalidOperationException when no row matches.
    static System::String* GetItemResource2dID(System::String* fundsType, System::String* quantity);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* fundsType_;
    int32_t quantity_;
    System::String* resource2DId_;
};

}  // namespace Vantor::Model::Orvels
