/*
 * Reads free and period missions from the master database and turns each row into a
 * MissionItemModel with its reward. A public getter wraps a lambda in a sequence; the lambda
 * builds the query and starts MissionRows, which runs it and passes each row to ReadRow. ReadRow
 * reads by column number, so the select list and its indexes must change together. A row that
 * fails is skipped, while errors from the query itself reach whoever enumerates.
 */
#include "game/masterdata/records/MissionInfo.h"

#include <atomic>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/common/ObjectImages.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/model/MissionItemModel.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace Vantor::Model::Orvels {
namespace {

// The select list both queries share after their second column; the reward's name key and rarity come from the
// item and character tables.
constexpr const char* kMissionColumnsAfterSecond =
    ", title, description, type, parameter, content1_type, content1_id, content1_amount, "
    "CASE content1_type "
    "WHEN 'item' THEN (SELECT name FROM m_item WHERE m_item.id = {0}.content1_id) "
    "WHEN 'character' THEN (SELECT name FROM m_character WHERE m_character.id = {0}.content1_id) "
    "WHEN 'coin' THEN 'common_coin' "
    "WHEN 'common_gold' THEN 'common_gold' "
    "WHEN 'friend_point' THEN 'common_friendpoint' "
    "WHEN 'ap' THEN 'common_soulticket' "
    "ELSE '' END AS name, "
    "CASE content1_type "
    "WHEN 'character' THEN (SELECT rarity FROM m_character WHERE m_character.id = {0}.content1_id) "
    "ELSE '' END AS rarity ";

// Puts the table alias in place of the three {0} marks, so the subqueries compare with the outer
// row's content1_id. With "free" the first becomes free.content1_id. The alias must match the one
// in the from part that callers append.
std::string MissionSelect(const char* secondColumn, const char* alias) {
    std::string columns = kMissionColumnsAfterSecond;
    for (size_t at = columns.find("{0}"); at != std::string::npos; at = columns.find("{0}", at))
        columns.replace(at, 3, alias);
    return std::string("select id, ") + secondColumn + columns;
}

// Closes a client the enumeration leaves early (a break, a failed step); errors there are not the caller's.
struct MissionClientGuard {
    // Null means there is nothing left to close.
    Database::MasterSqliteClient* client;
    ~MissionClientGuard() {
        if (client == nullptr) return;
        // Errors are caught because a destructor must not throw.
        managed::CatchManaged([this] { client->Dispose(); });
    }
};

// A coroutine: the client lives in its frame between rows, so the connection stays in use until
// the enumeration ends or is dropped.
managed::Enumerator MissionRows(System::String* query, bool freeMission,
                                System::Collections::Generic::List<System::String*>* parameters = nullptr) {
    // Logs the text with its ? marks; bound values do not appear.
    Pinwale::Logger::Get<MissionInfo>()->Debug(System::String::Concat(MORVA_LITERAL("exec query:"), query));
    auto* client = parameters != nullptr ? managed::New<Database::MasterSqliteClient>(query, parameters)
                                         : managed::New<Database::MasterSqliteClient>(query);
    MissionClientGuard guard{client};
    // The body has no step of its own, so moving to the next row rests on this call; make it once
    // per round.
    while (client->get_IsStatementInRow()) {
        // A row the records cannot read (a reward of a kind they do not know, an item the master lacks) is
        // left out of the list, said once.
        MissionItemModel* model = nullptr;
        if (System::Exception* refused =
                managed::CatchManaged([&] { model = MissionInfo::ReadRow(client, freeMission); })) {
            // One flag for the whole process, shared by free and period missions. exchange returns
            // the old value, so the first failure gets false and logs, and later ones get true and
            // stay silent.
            static std::atomic<bool> reported{false};
            if (!reported.exchange(true))
                Pinwale::Logger::Get<MissionInfo>()->Error(
                    System::String::Concat(MORVA_LITERAL("mission row left out: "), refused->get_Message()));
            continue;
        }
        co_yield model;
    }
    // Cleared before Dispose, so the guard does not close the client a second time if Dispose
    // throws.
    guard.client = nullptr;
    client->Dispose();  // a step error comes back here
}

}  // namespace

System::String* MissionInfo::FreeItemsQuery() {
    return System::String::New(MissionSelect("achievement_id", "free") + "from m_mission_free free;");
}

System::String* MissionInfo::PeriodItemsQuery(System::String* whereClause) {
    std::string query = MissionSelect("period", "period") + "from m_mission_period period ";
    // Relies on the space that ends the from part only loosely, but WHERE itself is added just for
    // a clause with text, so null selects every period.
    if (whereClause != nullptr && whereClause->Length() > 0) query += " WHERE " + whereClause->ToUTF8();
    return System::String::New(query);
}

managed::Sequence* MissionInfo::GetMissionFreeItems() {
    return managed::MakeSequence([] { return MissionRows(FreeItemsQuery(), true); });
}

managed::Sequence* MissionInfo::GetMissionPeriodItems(System::String* whereClause) {
    return managed::MakeSequence([whereClause] { return MissionRows(PeriodItemsQuery(whereClause), false); });
}

managed::Sequence* MissionInfo::GetMissionPeriodItemsOfPeriod(System::String* period) {
    return managed::MakeSequence([period] {
        auto* parameters = managed::New<System::Collections::Generic::List<System::String*>>();
        // The query has one ?, so the list always gets one entry, even for a null period.
        parameters->Add(period != nullptr ? period : System::String::Empty());
        return MissionRows(PeriodItemsQuery(MORVA_LITERAL("period = ?")), false, parameters);
    });
}

// The match is exact and case-sensitive: "common_gold" gives CommonGold, while "Common_Gold" or
// null gives None.
RewardContentType MissionInfo::GetContentType(System::String* contentType) {
    if (contentType == nullptr) return RewardContentType::None;
    static constexpr std::pair<std::u16string_view, RewardContentType> kTypes[] = {
        {u"character", RewardContentType::Character},
        {u"coin", RewardContentType::Coin},
        {u"common_gold", RewardContentType::CommonGold},
        {u"friend_point", RewardContentType::FriendPoint},
        {u"item", RewardContentType::Item},
        {u"ap", RewardContentType::AP},
        {u"bp", RewardContentType::BP}};
    for (const auto& [text, type] : kTypes)
        if (contentType->View() == text) return type;
    return RewardContentType::None;
}

System::String* MissionInfo::GetResourceId(RewardContentType type, int32_t id) {
    switch (type) {
        case RewardContentType::Character:
            // A character's own id serves as its resource id, so 57 gives "57"; items need a
            // lookup.
            return System::String::New(std::to_string(id));
        case RewardContentType::Item: {
            MItem* item = MItem::LoadFromPK(id);
            if (item == nullptr)
                managed::ThrowNew<System::Collections::Generic::KeyNotFoundException>("No item has the id %d.", id);
            return item->get_Resource2DId();
        }
        case RewardContentType::Coin:
            return ::Vantor::Common::ItemImage::GetCoinResource2DIdDefault();
        case RewardContentType::FriendPoint:
            return ::Vantor::Common::ItemImage::GetFriendPointResource2DId();
        case RewardContentType::CommonGold:
            return ::Vantor::Common::ItemImage::GetCommonGoldResource2DId();
        case RewardContentType::AP:
            return ::Vantor::Common::ItemImage::GetApResource2DId();
        case RewardContentType::BP:
            return ::Vantor::Common::ItemImage::GetBpResource2DId();
        default:
            return System::String::Empty();
    }
}

// Columns 0 to 10 run from id to rarity; only column 1 differs between the two queries, which is
// what freeMission tells.
MissionItemModel* MissionInfo::ReadRow(Sqlite* row, bool freeMission) {
    auto* model = managed::New<MissionItemModel>();
    auto* reward = managed::New<ReceiveItemModel>();
    model->RewardInfo = reward;
    model->MissionId = row->GetInt32(0);
    if (freeMission) {
        model->AchievementId = row->GetString(1);
    } else {
        model->PeriodType = row->GetString(1);
    }
    model->Title = row->GetString(2);
    model->Description = row->GetString(3);
    model->MissionType = row->GetString(4);
    model->Parameter = row->GetInt32(5);
    reward->set_ContentType(GetContentType(row->GetString(6)));
    // Needs the content type set just before. The text must be a number. For an item,
    // RewardContentId becomes the item's 2D resource id, not the content1_id from column 7.
    model->RewardContentId = managed::corlib::ParseInt32(GetResourceId(reward->get_ContentType(), row->GetInt32(7)));
    model->RewardContentAmount = row->GetInt32(8);
    reward->set_ContentNameKey(row->GetString(9));
    // D4 pads to at least four digits: 57 becomes "0057", 12345 stays as it is.
    reward->set_ResourceId(managed::corlib::FormatString(u"{0:D4}", model->RewardContentId));
    reward->set_Rarity(row->GetInt32(10));
    return model;
}

// The query builders and ReadRow are left unbound and serve C++ code only.
MORVA_BIND(MissionInfo) {
    MORVA_METHOD(GetMissionFreeItems);
    MORVA_METHOD(GetMissionPeriodItems).Params("whereClause");
    MORVA_METHOD(GetMissionPeriodItemsOfPeriod).Params("period");
    MORVA_METHOD(GetContentType, managed::MethodAttr::Private).Params("contentType");
    MORVA_METHOD(GetResourceId, managed::MethodAttr::Private).Params("type, id");
}

}  // namespace Vantor::Model::Orvels
