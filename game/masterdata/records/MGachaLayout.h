/*
 * Defines a read-only banner record that points to its gacha by id and carries two image paths and
 * a position. The gacha itself is not loaded from here.
 */
#pragma once
// The shop banners of a gacha (table m_gacha_layout): images and order.
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MGachaLayout : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MGachaLayout, BaseMasterData)

  public:
    using Nullable = managed::Nullable<int32_t>;
    static constexpr const char* SELECT_STMT =
        "SELECT id, memo, m_gacha_id, layout_order, main_img_path, decoration_img_path, content_id FROM m_gacha_layout";

    // The two image paths are neighbours of the same type, as are the gacha id and the order, so
    // keep the arguments in column order.
    MGachaLayout(int32_t id, System::String* memo, int32_t mGachaId, int32_t layoutOrder, System::String* mainImgPath,
                 System::String* decorationImgPath, Nullable contentId)
        : id_(id),
          memo_(memo),
          mGachaId_(mGachaId),
          layoutOrder_(layoutOrder),
          mainImgPath_(mainImgPath),
          decorationImgPath_(decorationImgPath),
          contentId_(contentId) {}

    int32_t get_Id() const { return id_; }
    System::String* get_Memo() const { return memo_; }
    int32_t get_MGachaId() const { return mGachaId_; }
    // The SELECT statement does not sort by this value, so code that shows banners in sequence has
    // to order them.
    int32_t get_LayoutOrder() const { return layoutOrder_; }
    System::String* get_MainImgPath() const { return mainImgPath_; }
    System::String* get_DecorationImgPath() const { return decorationImgPath_; }
    // May be absent; test hasValue before reading the value.
    Nullable get_ContentId() const { return contentId_; }

    // Searches by the banner's own id, not by the gacha's; for the latter use LoadAll with a
    // condition on m_gacha_id.
    static MGachaLayout* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* memo_;
    int32_t mGachaId_;
    int32_t layoutOrder_;
    System::String* mainImgPath_;
    System::String* decorationImgPath_;
    Nullable contentId_;
};

}  // namespace Vantor::Model::Orvels
