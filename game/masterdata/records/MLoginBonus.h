/*
 * Holds one row of the login bonus table as a managed object. The constructor takes the column
 * values in the order in which SELECT_STMT names them, and the getters hand them back unchanged.
 * The static loaders lead from the table to such objects, by id, by condition or by month. A
 * reward is spread over three members with the same slot number (type, id and amount), so a reader
 * has to take the three together.
 */
#pragma once
// The monthly login bonus (table m_login_bonus): per month, the rewards of a login-day count; slots 2 to 5 may
// be empty.
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

// The class offers getters but no setters: a record is filled once, by its constructor.
class MLoginBonus : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MLoginBonus, BaseMasterData)

  public:
    using Nullable = managed::Nullable<int32_t>;
    // Eighteen columns, in the same order as the constructor's parameters and the private fields.
    // A new column touches all three places.
    static constexpr const char* SELECT_STMT =
        "SELECT id, yyyymm, need_login_count, content1_type, content1_id, amount1, content2_type, content2_id, "
        "amount2, content3_type, content3_id, amount3, content4_type, content4_id, amount4, content5_type, "
        "content5_id, amount5 FROM m_login_bonus";

    // Strings arrive as pointers and only the pointers are stored; the characters are not copied.
    MLoginBonus(int32_t id, int32_t yyyymm, int32_t needLoginCount, System::String* content1Type, int32_t content1Id,
                int32_t amount1, System::String* content2Type, Nullable content2Id, Nullable amount2,
                System::String* content3Type, Nullable content3Id, Nullable amount3, System::String* content4Type,
                Nullable content4Id, Nullable amount4, System::String* content5Type, Nullable content5Id,
                Nullable amount5)
        : id_(id),
          yyyymm_(yyyymm),
          needLoginCount_(needLoginCount),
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
          amount5_(amount5) {}

    int32_t get_Id() const { return id_; }
    int32_t get_Yyyymm() const { return yyyymm_; }
    int32_t get_NeedLoginCount() const { return needLoginCount_; }
    System::String* get_Content1Type() const { return content1Type_; }
    // Slot 1 uses plain integers and so cannot express a missing id or amount; 0 here is a value
    // like any other.
    int32_t get_Content1Id() const { return content1Id_; }
    int32_t get_Amount1() const { return amount1_; }
    System::String* get_Content2Type() const { return content2Type_; }
    // From slot 2 on, id and amount are Nullable, so a missing value stays distinct from 0.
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

    static MLoginBonus* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // The rows of one month (yyyymm), the month bound as a parameter.
    static MasterRecordSequence* LoadByMonth(int32_t yyyymm);
    System::String* ToString() override;

    // The return type is deduced, so the compiler must have seen the body before any call. Callers
    // therefore belong in the source file that defines it, below the definition.
    static auto Fields();

  private:
    int32_t id_;
    int32_t yyyymm_;
    int32_t needLoginCount_;
    System::String* content1Type_;
    int32_t content1Id_;
    int32_t amount1_;
    System::String* content2Type_;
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
};

}  // namespace Vantor::Model::Orvels
