/*
 * Tracks missions and shows a banner for each one achieved. Cache copies the master missions into
 * two shared lists, which the server answers are matched against by id or type. Missions still
 * short of their goal go into a table keyed by type text, where UpdateUnachievedMissions raises
 * their progress; finished ones move to a queue. Update takes one item at a time from that queue,
 * and OnFinishAnimation frees the slot for the next. Cache has to run before the server answers
 * are applied, or their missions find no match.
 */
#include "game/common/MissionManager.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "game/api/JsonReader.h"
#include "game/common/I18n.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "game/masterdata/records/MissionInfo.h"
#include "game/model/MissionItemModel.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace Vantor::Common {
namespace {
using Model::MissionItemModel;
using System::String;

managed::StaticRoot<MissionManager> s_instance{managed::StaticImage::Game};
managed::StaticRoot<MissionManager::ItemList> s_missionFreeItems{managed::StaticImage::Game};
managed::StaticRoot<MissionManager::ItemList> s_missionPeriodItems{managed::StaticImage::Game};
std::mutex s_lockObject;

// Text indexes this table with the enum value, so the order must follow MissionCountType from 0 to
// 8. A new kind needs its text at the matching position and a higher bound in Text.
const char* const kCountTypeTexts[] = {
    "total_destroy_enemy",     "total_destroy_boss",        "total_soul_piece_small",
    "total_soul_piece_middle", "total_soul_piece_large",    "quest_auto_battle_first",
    "total_character_book",    "character_rare_four_first", "character_rare_five_first",
};

// Items are added as they come, nulls included, which is why the searches over these lists test
// each element.
MissionManager::ItemList* ListOf(managed::Sequence* items) {
    auto* list = managed::New<MissionManager::ItemList>();
    managed::ForEach<MissionItemModel*>(items, [list](MissionItemModel* item) {
        list->Add(item);
        return true;
    });
    return list;
}

// Before the first Cache this makes an empty list, so callers can loop without a null test and
// simply find nothing.
MissionManager::ItemList* Cached(managed::StaticRoot<MissionManager::ItemList>& slot) {
    if (slot.Get() == nullptr) slot = managed::New<MissionManager::ItemList>();
    return slot.Get();
}

// With duplicate ids the first item wins. An unknown id gives null, which both Add methods ignore.
MissionItemModel* FirstWithId(MissionManager::ItemList* items, int32_t id) {
    for (int32_t i = 0; i < items->Count(); ++i) {
        if ((*items)[i] != nullptr && (*items)[i]->MissionId == id) return (*items)[i];
    }
    return nullptr;
}
}  // namespace

String* MissionCountTypeExt::Text(MissionCountType type) {
    const int32_t index = int32_t(type);
    // None is 9 and falls outside the table, so it takes this path together with negative values.
    if (index < 0 || index > 8) return MORVA_LITERAL("none");
    return String::Intern(kCountTypeTexts[index]);
}

MissionManager::MissionManager()
    : achievedMissionItems(managed::New<ItemList>()), unachievedMissions(managed::New<UnachievedTable>()) {}

MissionManager* MissionManager::get_Instance() {
    if (MorvaEngine::Object::op_Implicit(s_instance.Get())) return s_instance.Get();
    std::lock_guard<std::mutex> lock(s_lockObject);
    auto* spawned = I18n::ResourcesLoad<MorvaEngine::GameObject>(
        MORVA_LITERAL(PrefabPath), nullptr, Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Never);
    if (spawned == nullptr) return nullptr;  // the load has reported it
    MorvaEngine::Object::DontDestroyOnLoad(spawned);
    s_instance = spawned->GetComponentInChildren<MissionManager>();
    return s_instance.Get();
}

void MissionManager::Cache() {
    s_missionFreeItems = ListOf(Model::Orvels::MissionInfo::GetMissionFreeItems());
    s_missionPeriodItems = ListOf(Model::Orvels::MissionInfo::GetMissionPeriodItems(String::Empty()));
}

MissionManager::ItemList* MissionManager::get_MissionFreeItems() { return Cached(s_missionFreeItems); }
MissionManager::ItemList* MissionManager::get_MissionPeriodItems() { return Cached(s_missionPeriodItems); }

void MissionManager::SetAchievedMissions(Api::JsonReader* clearMissions) {
    if (clearMissions == nullptr || clearMissions->IsNull()) return;
    // Free and period ids are searched in separate lists, so the same number may stand for a
    // different mission in each.
    auto* free = clearMissions->GetIntList(MORVA_LITERAL("free"));
    for (int32_t i = 0; free != nullptr && i < free->Count(); ++i)
        AddAchievedMission(FirstWithId(get_MissionFreeItems(), (*free)[i]));
    auto* period = clearMissions->GetIntList(MORVA_LITERAL("period"));
    for (int32_t i = 0; period != nullptr && i < period->Count(); ++i)
        AddAchievedMission(FirstWithId(get_MissionPeriodItems(), (*period)[i]));
}

void MissionManager::SetUnachievedMissions(Api::JsonReader* response) {
    // The answer replaces the local progress. Without the clearing, each answer would add further
    // entries for the same missions, and one mission could reach its goal more than once.
    unachievedMissions->Clear();
    if (response == nullptr || response->IsNull()) return;
    auto* free = response->GetJsonReaderList(MORVA_LITERAL("mission_free"));
    for (int32_t i = 0; free != nullptr && i < free->Count(); ++i) {
        Api::JsonReader* entry = (*free)[i];
        if (entry->IsNull()) continue;  // not an object
        String* type = entry->GetString(MORVA_LITERAL("type"), String::Empty());
        const int32_t parameter = entry->GetInt(MORVA_LITERAL("parameter"), 0);
        ItemList* items = get_MissionFreeItems();
        MissionItemModel* found = nullptr;
        // Free missions are matched by type, and the search ends at the first hit: if two cached
        // missions share a type, only the earlier one receives the progress.
        for (int32_t j = 0; j < items->Count() && found == nullptr; ++j) {
            if ((*items)[j] != nullptr && String::Equals((*items)[j]->MissionType, type)) found = (*items)[j];
        }
        AddUnachievedMission(found, parameter);
    }
    auto* period = response->GetJsonReaderList(MORVA_LITERAL("mission_period"));
    for (int32_t i = 0; period != nullptr && i < period->Count(); ++i) {
        Api::JsonReader* entry = (*period)[i];
        if (entry->IsNull()) continue;
        // A missing id reads as 0 and is looked up like any other; when no cached mission has it,
        // the entry is dropped.
        const int32_t id = entry->GetInt(MORVA_LITERAL("m_mission_period_id"), 0);
        const int32_t parameter = entry->GetInt(MORVA_LITERAL("parameter"), 0);
        AddUnachievedMission(FirstWithId(get_MissionPeriodItems(), id), parameter);
    }
}

void MissionManager::UpdateUnachievedMissions(MissionCountType type, int32_t amount) {
    UnachievedList* list = nullptr;
    // No list under the type means no unfinished mission of that kind has been recorded, so the
    // event is not stored for later.
    if (!unachievedMissions->TryGetValue(MissionCountTypeExt::Text(type), &list) || list == nullptr) return;
    // The index moves on only when an entry stays. Removing entry 0 shifts entry 1 into its place,
    // and advancing then would skip it.
    int32_t index = 0;
    while (index < list->Count()) {
        UnachievedMission* entry = (*list)[index];
        // Progress and amounts come from the server and play: a sum past the 32-bit range stays at its end
        // rather than wrapping below the goal.
        entry->Parameter = int32_t(std::clamp<int64_t>(int64_t(entry->Parameter) + amount, INT32_MIN, INT32_MAX));
        // With a goal of 10, progress 8 and an amount of 3 give 11, so the mission is finished;
        // the surplus of 1 is not carried over.
        if (entry->Parameter >= entry->missionModel->Parameter) {
            // Goes straight to the queue. AddAchievedMission would see a counted type and put the
            // mission back into the table, one short of its goal.
            achievedMissionItems->Add(entry->missionModel);
            list->RemoveAt(index);
        } else {
            ++index;
        }
    }
}

void MissionManager::AddAchievedMission(MissionItemModel* item) {
    if (item == nullptr) return;
    if (HasMissionCountType(item->MissionType)) {
        // A goal of 5 is entered with progress 4, so the next event of amount 1 completes it and
        // queues the banner. Types that are not counted have no such event and are queued at once.
        AddUnachievedMission(item, item->Parameter - 1);
    } else {
        achievedMissionItems->Add(item);
    }
}

void MissionManager::AddUnachievedMission(MissionItemModel* item, int32_t parameter) {
    if (item == nullptr) return;
    // A managed dictionary takes no null key, so missions without a type share the empty one.
    String* key = item->MissionType != nullptr ? item->MissionType : String::Empty();
    UnachievedList* list = nullptr;
    if (!unachievedMissions->TryGetValue(key, &list) || list == nullptr) {
        list = managed::New<UnachievedList>();
        unachievedMissions->set_Item(key, list);
    }
    // Only progress below the goal is recorded. For a goal of 5, progress 4 is added and 5 is not,
    // and nothing is queued for the latter.
    if (parameter < item->Parameter) list->Add(managed::New<UnachievedMission>(item, parameter));
}

bool MissionManager::HasMissionCountType(String* missionType) {
    if (missionType == nullptr) return false;
    // The loop includes None, so a mission whose type is the text "none" also passes as counted.
    for (int32_t i = 0; i <= int32_t(MissionCountType::None); ++i) {
        if (String::Equals(MissionCountTypeExt::Text(MissionCountType(i)), missionType)) return true;
    }
    return false;
}

MissionCountType MissionManager::GetMissionCountType(Model::Orvels::MItemSoulPieceCategory* category) {
    String* size = category != nullptr ? category->get_Size() : nullptr;
    // A missing category and a category without a size are treated alike.
    if (size == nullptr) return MissionCountType::None;
    if (size->EqualsUtf8("SMALL")) return MissionCountType::SoulPieceSmall;
    if (size->EqualsUtf8("MIDDLE")) return MissionCountType::SoulPieceMiddle;
    if (size->EqualsUtf8("LARGE")) return MissionCountType::SoulPieceLarge;
    return MissionCountType::None;
}

void MissionManager::Update() {
    // achievedMissionItem doubles as the busy mark: while it is set, later missions stay in the
    // queue.
    if (achievedMissionItems->Count() == 0 || achievedMissionItem.Get() != nullptr) return;
    MissionItemModel* item = (*achievedMissionItems)[0];
    // Taken out before it is shown, so the same mission is not picked again when the slot becomes
    // free.
    achievedMissionItems->RemoveAt(0);
    Execute(item);
}

void MissionManager::Execute(MissionItemModel* item) {
    // Occupies the slot until OnFinishAnimation clears it, so the triggered animation has to end
    // in that event for the next banner to appear. Calling Execute directly replaces the current
    // item without waiting.
    achievedMissionItem = item;
    if (message.Get() != nullptr) message->set_text(MissionItemModel::CreateDescription(item));
    if (animator.Get() != nullptr) animator->SetTrigger(MORVA_LITERAL("Play"));
}

// Only frees the slot; the next Update starts the following banner.
void MissionManager::OnFinishAnimation() { achievedMissionItem = nullptr; }

MORVA_BIND(MissionCountTypeExt) {
    using namespace managed;
    MORVA_METHOD(Text, MethodAttr::Public | MethodAttr::Static).Params("type");
}

MORVA_BIND(MissionManager::UnachievedMission) {
    MORVA_FIELD(missionModel);
    MORVA_FIELD(Parameter);
}

MORVA_BIND(MissionManager) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_FIELD(title);
    MORVA_FIELD(message);
    MORVA_FIELD(animator);
    MORVA_FIELD(achievedMissionItems, FieldAttr::Private);
    MORVA_FIELD(achievedMissionItem, FieldAttr::Private);
    MORVA_FIELD(unachievedMissions, FieldAttr::Private);
    MORVA_GETTER(Instance, kStatic);
    MORVA_METHOD(Cache, kStatic);
    MORVA_METHOD(SetAchievedMissions).Params("clearMissions");
    MORVA_METHOD(SetUnachievedMissions).Params("response");
    MORVA_METHOD(UpdateUnachievedMissions).Params("type, amount");
    MORVA_METHOD(AddAchievedMission).Params("item");
    MORVA_METHOD(AddUnachievedMission).Params("item, parameter");
    MORVA_METHOD(HasMissionCountType).Params("missionType");
    MORVA_METHOD(GetMissionCountType, kStatic).Params("category");
    MORVA_METHOD(Update);
    MORVA_METHOD(Execute).Params("item");
    MORVA_METHOD(OnFinishAnimation);
}

}  // namespace Vantor::Common
