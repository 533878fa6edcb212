/*
 * Works out which difficulties of a quest section are open, with their mission completion rates,
 * and starts the chosen quest. The view model fetches server progress and loads the master
 * records; the command turns that data into per-difficulty maps, then fills a scene parameter and
 * changes scene. The detail route switches at once, while the theater route first asks the server
 * for a play and switches when the answer arrives. Both routes read the difficulty from
 * CurrentMainQuest, so it must be set before either is called.
 */
#include "game/menus/quest-stage-select/QuestStageSelectCommand.h"

#include <cstdio>
#include <string>

#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/api/MainQuestApi.h"
#include "game/api/QuestBattleApi.h"
#include "game/common/I18n.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SimpleRequest.h"
#include "game/common/User.h"
#include "game/masterdata/records/MMainQuestSection.h"
#include "game/masterdata/records/MQuestStage.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/masterdata/records/MStageMission.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/model/CurrentQuest.h"
#include "game/model/QuestBattleResponses.h"
#include "game/model/QuestStage.h"
#include "game/model/QuestStateResponse.h"
#include "game/model/TeamModel.h"
#include "game/model/TimeBuffItemModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"

namespace Vantor::Menus::QuestStageSelect {
namespace {
using Model::AllQuestStateResponse;
using Model::QuestProgressModel;
using Model::Orvels::MMainQuest;
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using RateList = System::Collections::Generic::List<Model::MainQuestCurrentStateResponse::CompleteRateInfo>;

// A section missing from the rates list counts as 0.
int32_t RateOf(RateList* rates, int32_t sectionId) {
    // A null list gives the same 0 as a section that is not listed, so callers need no check; with
    // duplicate section ids the first entry wins.
    if (rates == nullptr) return 0;
    for (int32_t i = 0; i < rates->get_Count(); ++i) {
        if ((*rates)[i].SectionId == sectionId) return (*rates)[i].Rate;
    }
    return 0;
}

// Turns both a null mission and a null text into an empty string, so the detail screen's mission
// entries can be filled even when a stage has fewer than three missions.
String* MissionText(Model::Orvels::MStageMission* mission) {
    if (mission == nullptr) return String::Empty();
    String* text = mission->GetStageMissionText();
    return text != nullptr ? text : String::Empty();
}
}  // namespace

// --- QuestStageSelectViewModel ---

QuestStageSelectViewModel::QuestStageSelectViewModel()
    : PresentCount(managed::New<Pinwale::BindableObject<int32_t>>(0)) {}

// The success callback goes to the request untouched, while a failure is reduced to its error code
// as decimal text. A failure without a response is reported as "0", and a null error callback is
// tolerated.
void QuestStageSelectViewModel::GetQuestAsync(StateCallback* success, ErrorCallback* error) {
    auto* onError = managed::NewDelegate<Common::Api::BaseApiRequest::ErrorCallback>(
        [error](Common::HTTPResponseWrapper* response) {
            const int32_t code = response != nullptr ? response->get_ErrorCode() : 0;
            if (error != nullptr) error->Invoke(String::New(std::to_string(code)));
        });
    managed::New<Common::Api::MainQuestApi>()->GetCurrentState(success, onError);
}

// Pads the story number to three digits: 7 gives "007" and 45 gives "045", while 1234 stays as it
// is. Negative numbers are left unpadded, since zeros in front of the minus sign would garble
// them.
String* QuestStageSelectViewModel::MainVisualPath(int32_t storyNumber) {
    std::string digits = std::to_string(storyNumber);
    if (storyNumber >= 0 && digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return String::New(std::string(MainVisualTexturePath) + digits + ".pb");
}

// Gathers the stage ids and image paths of all quests in the section first, so that stages and
// images are each loaded with one call instead of one per quest.
QuestStageSelectViewModel::QuestList* QuestStageSelectViewModel::GetMainQuestByParentSectionId(int32_t sectionId,
                                                                                               String* questType) {
    QuestList* quests = MMainQuest::LoadFromParentSectionId(sectionId);
    auto* ids = managed::New<System::Collections::Generic::List<int32_t>>();
    auto* paths = managed::New<System::Collections::Generic::List<String*>>();
    for (int32_t i = 0; i < quests->get_Count(); ++i) {
        MMainQuest* quest = quests->get_Item(i);
        auto* stageIds = quest->GetStageIds();
        // Ids are not deduplicated: a stage shared by two quests is requested twice.
        for (int32_t k = 0; k < stageIds->get_Count(); ++k) ids->Add(stageIds->get_Item(k));
        paths->Add(MainVisualPath(quest->get_StoryNumber()));
    }
    auto* stages = Model::QuestStage::GetByIds(ids, questType);
    // Has to follow GetByIds. Each quest receives the whole list, including the stages of its
    // siblings. The image load after it is made for its effect alone, as its result is dropped.
    for (int32_t i = 0; i < quests->get_Count(); ++i) quests->get_Item(i)->PreLoad(stages);
    Model::Orvels::MRawImage::LoadByPaths(paths);
    return quests;
}

Model::Orvels::MMainQuestSection* QuestStageSelectViewModel::GetMainQuestSectionById(int32_t id) {
    return Model::Orvels::MMainQuestSection::LoadFromPK(id);
}

// Despite the method's name, the id is the primary key of an MQuestStage row, not a Level value.
Model::Orvels::MQuestStage* QuestStageSelectViewModel::GetQuestStageByDifficultyId(int32_t id) {
    return Model::Orvels::MQuestStage::LoadFromPK(id);
}

Model::Orvels::MStageMission* QuestStageSelectViewModel::GetStageMissionByMissionId(int32_t id) {
    return Model::Orvels::MStageMission::LoadFromPK(id);
}

// --- QuestStageSelectCommand ---

QuestStageSelectCommand::QuestStageSelectCommand(QuestStageSelectViewModel* viewModel)
    : QuestStageSelectCommand(viewModel, nullptr) {}

// The one-argument constructor delegates here with a null model, so model may be null for the
// command's whole life.
QuestStageSelectCommand::QuestStageSelectCommand(QuestStageSelectViewModel* viewModel, QuestStageSelectModel* model)
    : logger(Pinwale::Logger::Get<QuestStageSelectCommand>()), viewModel(viewModel), model(model) {}

// Maps each difficulty the section offers to whether it is open. A locked difficulty is present
// with false, one that is not offered is absent, and bad input or an unknown section gives an
// empty map. Example: with 10 rows in section 1 and 8 in section 2, section 2 owns progress
// indexes 10 to 17 and index 9 decides its Normal.
PlayableMap* QuestStageSelectCommand::GetPlayableDifficulty(ProgressList* progresses, int32_t sectionId) {
    auto* result = managed::New<PlayableMap>();
    if (progresses == nullptr || sectionId < 1) return result;
    // The progress list follows the master table's order, one entry per stage, possibly cut short at the end.
    int32_t before = 0;
    // One pass over the table both counts the rows of earlier sections and collects this section's
    // own. The count later serves as an index, which works only while rows of lower sections come
    // first in the table.
    auto* rows = managed::New<MMainQuest::QuestList>();
    managed::ForEach<MMainQuest*>(MMainQuest::LoadAll(String::Empty())->GetEnumerator(), [&](MMainQuest* row) {
        const int32_t section = row->get_MMainQuestSectionId();
        if (section >= 1 && section < sectionId) ++before;
        if (section == sectionId) rows->Add(row);
        return true;
    });
    const int32_t count = rows->get_Count();
    const int32_t listed = progresses->get_Count();
    // The last stage before this section. With before = 10, a list of 9 entries leaves it null,
    // which keeps Normal locked; 10 entries are just enough.
    QuestProgressModel* previous = before >= 1 && listed >= before ? progresses->get_Item(before - 1) : nullptr;
    int32_t clearedNormal = 0;
    int32_t clearedHard = 0;
    // The second bound guards against a shortened list. Stages beyond its end, like null entries,
    // simply add nothing and so count as not cleared.
    for (int32_t i = before; i < before + count && i < listed; ++i) {
        QuestProgressModel* progress = progresses->get_Item(i);
        if (progress == nullptr) continue;
        if (progress->get_HasClearedNormal()) ++clearedNormal;
        if (progress->get_HasClearedHard()) ++clearedHard;
    }
    // Must come before the first row is read. It also prevents 0 >= 0 from opening Hard and
    // Nightmare for a section without rows.
    if (count == 0) return result;
    // The first row alone decides which difficulties the section offers; later rows are not
    // consulted.
    MMainQuest* first = rows->get_Item(0);
    if (first->get_HasNormalQuest()) {
        // Section 1 has no earlier stage to clear, so it opens by itself. Any other section with
        // nothing before it stays locked.
        const bool open = (previous != nullptr && previous->get_HasClearedNormal()) || (before == 0 && sectionId == 1);
        result->set_Item(Level::Normal, open);
    }
    // Compared with the number of rows, not with the number of progress entries found: with 8
    // rows, 7 Normal clears keep Hard locked. Nightmare depends on Hard clears in the same way.
    if (first->get_HasHardQuest()) result->set_Item(Level::Hard, clearedNormal >= count);
    if (first->get_HasNightmareQuest()) result->set_Item(Level::Nightmare, clearedHard >= count);
    return result;
}

// Takes the map built by GetPlayableDifficulty and returns a rate for its open difficulties only.
// If Normal is open and Hard is locked, the result holds just Normal, so a missing key means "not
// open" while 0 means open without a listed rate.
RateMap* QuestStageSelectCommand::GetPlayableDifficultyMissionCompleteRate(
    Model::MainQuestCurrentStateResponse* mainState, int32_t sectionId, PlayableMap* playable) {
    auto* result = managed::New<RateMap>();
    if (mainState == nullptr || sectionId < 1 || playable == nullptr || playable->get_Count() == 0) return result;
    const Level levels[] = {Level::Normal, Level::Hard, Level::Nightmare};
    // Parallel to levels: both arrays share one index, so their order must change together.
    RateList* rates[] = {mainState->get_MissionCompleteRatesNormal(), mainState->get_MissionCompleteRatesHard(),
                         mainState->get_MissionCompleteRatesNightmare()};
    for (int32_t i = 0; i < 3; ++i) {
        bool open = false;
        // Both tests are needed, because a key can be present with the value false.
        if (playable->TryGetValue(levels[i], &open) && open) result->set_Item(levels[i], RateOf(rates[i], sectionId));
    }
    return result;
}

// Gives minutes and seconds, dropping the milliseconds: 125999 becomes "02:05". Zero or less means
// the stage has no clear time and gives the "not clear" message.
String* QuestStageSelectCommand::ClearTimeText(int32_t clearTimeMilliseconds) {
    if (clearTimeMilliseconds <= 0) return I18n::GetMessage("ui_quest_detail_not_clear");
    // As a time span's parts: the hours within a day, then minutes and seconds.
    const int64_t seconds = clearTimeMilliseconds / 1000;
    // Hours are folded into the minutes, so 3723000 ms (1 h 2 min 3 s) prints as "62:03". Whole
    // days drop out: exactly 24 hours gives "00:00". The minutes therefore peak at 1439, which
    // fits the buffer easily.
    const int64_t minutes = (seconds / 3600 % 24) * 60 + seconds / 60 % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(seconds % 60));
    return String::New(text);
}

// Finds the progress entry by quest id, unlike GetPlayableDifficulty, which goes by position.
// Without a match, or with null state or quest, the screen still opens, showing "not clear" and
// null mission flags.
void QuestStageSelectCommand::GotoQuestDetail(AllQuestStateResponse* questState, MMainQuest* currentQuest,
                                              Model::QuestStage* questStage, Model::Orvels::MStageMission* mission1,
                                              Model::Orvels::MStageMission* mission2,
                                              Model::Orvels::MStageMission* mission3) {
    QuestProgressModel* progress = nullptr;
    if (questState != nullptr && questState->mainQuestStateResponse != nullptr && currentQuest != nullptr) {
        ProgressList* progresses = questState->mainQuestStateResponse->get_Progresses();
        for (int32_t i = 0; progresses != nullptr && i < progresses->get_Count(); ++i) {
            QuestProgressModel* entry = progresses->get_Item(i);
            if (entry != nullptr && entry->get_QuestId() == currentQuest->get_Id()) {
                progress = entry;
                break;
            }
        }
    }
    const int32_t difficulty = Model::CurrentMainQuest::get_CurrentDifficulty();
    String* clearTime = progress != nullptr ? ClearTimeText(progress->ClearTime(difficulty))
                                            : I18n::GetMessage("ui_quest_detail_not_clear");
    auto* values = managed::New<System::Collections::Generic::Dictionary<String*, String*>>();
    // The story number is passed to the message under the key "stage"; 0 is used when there is no
    // quest.
    values->set_Item(MORVA_LITERAL("stage"),
                     String::New(std::to_string(currentQuest != nullptr ? currentQuest->get_StoryNumber() : 0)));
    String* title = I18n::GetMessage("ui_quest_stage", values);

    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::QuestStageDetail);
    // The receiving scene has to use these exact keys, and their spelling is mixed: "questStage"
    // is camel case while the others use underscores or a single word.
    parameter->Set<String*>("quest_type", MORVA_LITERAL("Main"));
    parameter->Set<String*>("clear_time", clearTime);
    parameter->Set<Level>("main_difficulty", Level(difficulty));
    parameter->Set<QuestProgressModel::BoolList*>("cleared_stage_missions",
                                                  progress != nullptr ? progress->GetClearedStageMissions() : nullptr);
    parameter->Set<MMainQuest*>("current_quest", currentQuest);
    parameter->Set<String*>("progression", title);
    parameter->Set<String*>("mission1", MissionText(mission1));
    parameter->Set<String*>("mission2", MissionText(mission2));
    parameter->Set<String*>("mission3", MissionText(mission3));
    parameter->Set<Model::QuestStage*>("questStage", questStage);
    scenes->NextScene(Scenes::QuestStageDetail, parameter, nullptr, true);
}

// Requests a play for the user's main team and moves to the theater scene only once the server has
// answered with success. The quest state is left unnamed because the body does not read it.
void QuestStageSelectCommand::GotoTheaterOnlyQuest(AllQuestStateResponse*, MMainQuest* currentQuest,
                                                   Model::QuestStage* questStage) {
    Model::TeamModel* mainTeam = nullptr;
    if (Common::User::TeamList* teams = Common::User::get_Teams()) {
        for (int32_t i = 0; i < teams->get_Count(); ++i) {
            Model::TeamModel* team = teams->get_Item(i);
            // If several teams are flagged as main, the first in the list is used.
            if (team != nullptr && team->get_IsMain()) {
                mainTeam = team;
                break;
            }
        }
    }
    // Both pointers are dereferenced when the request is built below, so this check has to come
    // first.
    if (currentQuest == nullptr || mainTeam == nullptr) {
        // Without a main team there is no team id to send; the server would refuse the play anyway.
        logger->Error(MORVA_LITERAL(">> error: no main team"));
        return;
    }
    QuestStageSelectCommand* self = this;
    // Runs after this method has returned, so it captures the quest and stage pointers by value. A
    // null response gives play log id 0.
    auto* success = managed::NewDelegate<Common::Api::QuestBattleApi::PlayCallback>(
        [currentQuest, questStage](Model::QuestBattlePlayResponse* response) {
            SceneManager* scenes = SceneManager::get_Instance();
            Model::SceneParameter* parameter = scenes->GetParameter(Scenes::TheaterOnlyQuest);
            auto* theaters = questStage != nullptr ? questStage->get_TheaterIds() : nullptr;
            // Only the first theater id is used; a missing stage or an empty list sends 0.
            parameter->Set<int32_t>("theaterId",
                                    theaters != nullptr && theaters->get_Count() > 0 ? theaters->get_Item(0) : 0);
            parameter->Set<int32_t>("playLogId", response != nullptr ? response->get_PlayLogId() : 0);
            parameter->Set<MMainQuest*>("currentQuest", currentQuest);
            parameter->Set<Model::QuestStage*>("questStage", questStage);
            // The parameter must be stored before the switch, because NextScene is given null
            // here, whereas GotoQuestDetail passes its parameter directly.
            scenes->StoreParameter(Scenes::TheaterOnlyQuest, parameter);
            scenes->NextScene(Scenes::TheaterOnlyQuest, nullptr, nullptr, true);
        });
    // A failure is only logged, so the player stays on the current screen. The callback reads the
    // logger through the command, which must therefore outlive the request.
    auto* failure =
        managed::NewDelegate<Common::Api::BaseApiRequest::ErrorCallback>([self](Common::HTTPResponseWrapper* error) {
            const int32_t code = error != nullptr ? error->get_ErrorCode() : 0;
            self->logger->Error(String::New(">> error: " + std::to_string(code)));
        });
    managed::New<Common::Api::QuestBattleApi>()->GetQuestBattlePlay(
        success, failure, currentQuest->get_Id(), mainTeam->get_Id(), Model::CurrentMainQuest::get_CurrentDifficulty(),
        nullptr, -1, MORVA_LITERAL("Main"), 0);
}

MORVA_BIND(QuestStageSelectModel) {
    MORVA_FIELD(QuestData);
    MORVA_FIELD(QuestState);
    MORVA_FIELD(Difficulty);
    MORVA_FIELD(CurrentTimeBuffItem);
}

MORVA_BIND(QuestStageSelectViewModel) {
    MORVA_FIELD(PresentCount);
    // Params lists the argument names in signature order, so renaming or reordering parameters
    // means updating the string too.
    MORVA_METHOD(GetQuestAsync).Params("success, error");
    MORVA_METHOD(GetMainQuestByParentSectionId).Params("sectionId, questType");
    MORVA_METHOD(GetMainQuestSectionById).Params("id");
    MORVA_METHOD(GetQuestStageByDifficultyId).Params("id");
    MORVA_METHOD(GetStageMissionByMissionId).Params("id");
}

// ClearTimeText is left out of the binding, as it serves only as a helper for GotoQuestDetail
// here.
MORVA_BIND(QuestStageSelectCommand) {
    MORVA_FIELD(logger);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(model);
    MORVA_METHOD(GetPlayableDifficulty).Params("progresses, sectionId");
    MORVA_METHOD(GetPlayableDifficultyMissionCompleteRate).Params("mainState, sectionId, playable");
    MORVA_METHOD(GotoQuestDetail).Params("questState, currentQuest, questStage, mission1, mission2, mission3");
    MORVA_METHOD(GotoTheaterOnlyQuest).Params("questState, currentQuest, questStage");
}

}  // namespace Vantor::Menus::QuestStageSelect
