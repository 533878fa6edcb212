/*
 * Turns mission JSON into a MissionResponse with four lists, and a single received content into a
 * ReceiveItemModel. CreateFromJson makes the response first, then passes it through one template
 * to a builder for each entry, because two of the builders also raise the response's IsVibration
 * flag while they read. Fields that a JSON list does not supply keep the struct's defaults.
 * Received contents are looked up through a name table that is built on first use and kept for
 * later calls. The binding blocks at the end expose the members by name.
 */
#include "game/model/MissionResponse.h"

#include "game/api/JsonReader.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"

namespace Vantor::Model {
namespace {
using Common::Api::JsonReader;

managed::StaticRoot<ReceiveItemModel::NameTable> s_missionContentNames{managed::StaticImage::Game};

ReceiveItemModel::NameTable* MissionContentNames() {
    if (s_missionContentNames.Get() == nullptr) {
        auto* table = managed::New<ReceiveItemModel::NameTable>();
        int32_t value = 0;
        // The value of a name is its position in this list, counted from 0: character is 0,
        // common_gold 2, item 4 and bp 6. Inserting or moving a name shifts the values of those
        // after it, so the order must stay in step with whatever reads them.
        for (const char* name : {"character", "coin", "common_gold", "friend_point", "item", "ap", "bp"})
            table->Add(System::String::New(name), value++);
        // Stored only once it is filled, so a non-null root means a complete table.
        s_missionContentNames = table;
    }
    return s_missionContentNames.Get();
}

// The default of 0 makes an absent number look the same as a sent 0.
int32_t MissionInt(JsonReader* reader, const char* key) { return reader->GetInt(System::String::Intern(key), 0); }

System::String* MissionText(JsonReader* reader, const char* key) {
    return reader->GetString(System::String::Intern(key), System::String::Empty());
}

// Appends in JSON order. Info is deduced from the builder's return type and must be the list's
// element type. The response is only passed along, for builders that change it.
template <class Info, class List>
void AppendMissionEntries(JsonReader* reader, const char* key, List* list, Info (*build)(JsonReader*, MissionResponse*),
                          MissionResponse* response) {
    auto* entries = reader->GetJsonReaderList(System::String::Intern(key));
    for (int32_t i = 0; i < entries->Count(); ++i) list->Add(build((*entries)[i], response));
}

// The progress builders take only the reader; this adapter and the next give them the two-argument
// shape the template calls, and drop the response.
MissionResponse::MissionFreeInfo FreeProgressEntry(JsonReader* reader, MissionResponse*) {
    return MissionResponse::CreateMissionFreeProgressInfo(reader);
}
MissionResponse::MissionPeriodInfo PeriodProgressEntry(JsonReader* reader, MissionResponse*) {
    return MissionResponse::CreateMissionPeriodProgressInfo(reader);
}
}  // namespace

MissionResponse::MissionResponse()
    : missionFreeInfoList_(managed::New<FreeList>()),
      missionFreeProgressInfoList_(managed::New<FreeList>()),
      missionPeriodInfoList_(managed::New<PeriodList>()),
      missionPeriodProgressInfoList_(managed::New<PeriodList>()) {}

MissionResponse* MissionResponse::CreateFromJson(JsonReader* reader) {
    auto* response = managed::New<MissionResponse>();
    AppendMissionEntries(reader, MissionFreeKey, response->missionFreeInfoList_, &CreateMissionFreeInfo, response);
    AppendMissionEntries(reader, MissionFreeProgressKey, response->missionFreeProgressInfoList_, &FreeProgressEntry,
                         response);
    AppendMissionEntries(reader, MissionPeriodKey, response->missionPeriodInfoList_, &CreateMissionPeriodInfo,
                         response);
    AppendMissionEntries(reader, MissionPeriodProgressKey, response->missionPeriodProgressInfoList_,
                         &PeriodProgressEntry, response);
    return response;
}

MissionResponse::MissionFreeInfo MissionResponse::CreateMissionFreeInfo(JsonReader* reader, MissionResponse* response) {
    MissionFreeInfo info;
    info.MissionFreeId = MissionInt(reader, MissionFreeIdKey);
    // Exactly 1 counts as received. A missing key reads as 0 and therefore as not received, which
    // also raises the flag below.
    info.IsReceive = MissionInt(reader, IsReceiveKey) == 1;
    // Raised here and never lowered, so one open entry is enough: is_receive values of 1, 0, 1
    // leave it true in any order. The response must not be null for such an entry.
    if (!info.IsReceive) response->isVibration_ = true;
    info.RewardId = MissionInt(reader, RewardIdKey);
    return info;
}

// Reads no mission id and no received state, so MissionFreeId stays 0 and IsReceive false. That
// false says nothing about the reward and does not touch IsVibration.
MissionResponse::MissionFreeInfo MissionResponse::CreateMissionFreeProgressInfo(JsonReader* reader) {
    MissionFreeInfo info;
    info.RewardId = MissionInt(reader, RewardIdKey);
    info.Type = MissionText(reader, TypeKey);
    info.Parameter = MissionInt(reader, ParameterKey);
    return info;
}

MissionResponse::MissionPeriodInfo MissionResponse::CreateMissionPeriodInfo(JsonReader* reader,
                                                                            MissionResponse* response) {
    MissionPeriodInfo info;
    info.MissionPeriodId = MissionInt(reader, MissionPeriodIdKey);
    info.IsReceive = MissionInt(reader, IsReceiveKey) == 1;
    // Shares the flag with the free missions, so it cannot tell which of the two lists has the
    // open entry.
    if (!info.IsReceive) response->isVibration_ = true;
    info.RewardId = MissionInt(reader, RewardIdKey);
    info.Created = MissionText(reader, CreatedKey);
    info.Expired = MissionText(reader, ExpiredKey);
    return info;
}

// Type, Created and Expired are not read and stay null, whereas Updated falls back to the empty
// string when its key is absent.
MissionResponse::MissionPeriodInfo MissionResponse::CreateMissionPeriodProgressInfo(JsonReader* reader) {
    MissionPeriodInfo info;
    info.MissionPeriodId = MissionInt(reader, MissionPeriodIdKey);
    info.RewardId = MissionInt(reader, RewardIdKey);
    info.Parameter = MissionInt(reader, ParameterKey);
    info.Updated = MissionText(reader, UpdatedKey);
    return info;
}

// Returns the content itself rather than a MissionReceiveResponse; nothing here adds it to a
// ReceiveItems list.
ReceiveItemModel* MissionReceiveResponse::CreateFromJson(JsonReader* reader) {
    return ReceiveItemModel::CreateFromReceivedContent(reader, MORVA_LITERAL("content_amount"), MissionContentNames(),
                                                       false);
}

MORVA_BIND(MissionResponse::MissionFreeInfo) {
    // The struct is stored by value but carries a String pointer, which the binding has to
    // declare.
    b.HoldsReferences();
    MORVA_FIELD(MissionFreeId);
    MORVA_FIELD(RewardId);
    MORVA_FIELD(Parameter);
    MORVA_FIELD(Type);
    MORVA_FIELD(IsReceive);
}

MORVA_BIND(MissionResponse::MissionPeriodInfo) {
    b.HoldsReferences();
    MORVA_FIELD(MissionPeriodId);
    MORVA_FIELD(RewardId);
    MORVA_FIELD(Parameter);
    MORVA_FIELD(Type);
    MORVA_FIELD(IsReceive);
    MORVA_FIELD(Created);
    MORVA_FIELD(Updated);
    MORVA_FIELD(Expired);
}

MORVA_BIND(MissionResponse) {
    MORVA_METHOD(CreateFromJson).Params("reader");
    MORVA_METHOD(CreateMissionFreeInfo).Params("reader, response");
    MORVA_METHOD(CreateMissionFreeProgressInfo).Params("reader");
    MORVA_METHOD(CreateMissionPeriodInfo).Params("reader, response");
    MORVA_METHOD(CreateMissionPeriodProgressInfo).Params("reader");
    MORVA_PROPERTY(IsVibration);
    MORVA_GETTER(MissionFreeInfoList);
    MORVA_GETTER(MissionFreeProgressInfoList);
    MORVA_GETTER(MissionPeriodInfoList);
    MORVA_GETTER(MissionPeriodProgressInfoList);
}

MORVA_BIND(MissionReceiveResponse) {
    MORVA_FIELD(ReceivedId);
    MORVA_FIELD(Player);
    MORVA_PROPERTY(IsOverflow);
    MORVA_PROPERTY(Characters);
    MORVA_PROPERTY(Items);
    MORVA_PROPERTY(ReceiveItems);
    MORVA_METHOD(CreateFromJson).Params("reader");
}

}  // namespace Vantor::Model
