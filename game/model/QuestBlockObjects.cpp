/*
 * Builds the barricades of a quest block from its master row and turns size texts into world
 * units. GetById takes the row from a batch model or loads it by key, then passes its three slots
 * to AddBarricade, which drops a slot without a location and reads the others through
 * Point::FromString and QuestBlockSize::Parse. The boss spawn point's constructor is here too,
 * since it changes the boss record it receives.
 */
#include "game/model/QuestBlockObjects.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/records/MQuestBlockEvent.h"
#include "game/masterdata/records/MQuestBoxModel.h"
#include "game/model/QuestStage.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/StringOps.h"

namespace Vantor::Model {
namespace questblockobjects {
managed::StaticRoot<Pinwale::ILogger> s_barricadeLogger{managed::StaticImage::Game};

// The logger is fetched on first use and kept in the static root, so later calls skip the lookup.
Pinwale::ILogger* BarricadeLogger() {
    if (!s_barricadeLogger) s_barricadeLogger = Pinwale::Logger::Get<QuestBlockBarricade>();
    return s_barricadeLogger;
}

bool HasText(System::String* text) { return text != nullptr && text->Length() != 0; }

// The location alone decides whether a slot is used. A slot with a location but a null size still
// reaches Parse, which throws.
void AddBarricade(QuestBlockBarricade::BarricadeList* list, System::String* location, System::String* size,
                  int32_t destroyable) {
    if (!HasText(location)) return;
    Point point = Point::FromString(location);
    float width = 0.0f;
    float length = 0.0f;
    QuestBlockSize::Parse(size, width, length);
    // Exactly 1 means destroyable; 0, 2 or a negative number gives a barricade that is not.
    list->Add(managed::New<QuestBlockBarricade>(point, width, length, destroyable == 1));
}
}  // namespace questblockobjects

void QuestBlockSize::Parse(System::String* text, float& width, float& length) {
    if (text == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    // "250&80" gives width 2.5 and length 0.8. Parts after the second are ignored, and width is
    // already written if the second part then fails to parse.
    auto* parts = managed::StringOps::Split(text, u"&");
    if (parts->Length() < 2)
        managed::ThrowNew<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    width = float(managed::corlib::ParseDouble((*parts)[0]) / 100.0);
    length = float(managed::corlib::ParseDouble((*parts)[1]) / 100.0);
}

QuestBossesSpawnPoint::QuestBossesSpawnPoint(Orvels::MBoss* boss, int32_t level, Orvels::MBossAi* ai, Point location)
    : Boss_(boss) {
    // Boss_ is set by the initialiser list, so the level goes into the very record that get_Boss
    // returns.
    managed::Ptr<Orvels::MBoss>(Boss_)->UpdateLevel(level);
    Ai_ = ai;
    Location_ = location;
}

QuestBlockBarricade::BarricadeList* QuestBlockBarricade::GetById(int32_t blockId, QuestStageModel* model) {
    using questblockobjects::AddBarricade;
    Orvels::MQuestBlockBarricade* row = nullptr;
    if (model != nullptr) {
        // A model without this block gives null, and no database read follows as a second try.
        row = model->FindBarricade(blockId);
    } else {
        row = Orvels::MQuestBlockBarricade::LoadFromPK(blockId);
    }
    // Created before the null test, so a missing row still returns a list and not null.
    auto* list = managed::New<BarricadeList>();
    if (row == nullptr) {
        questblockobjects::BarricadeLogger()->Debug(
            System::String::New("MQuestBlockBarricade is null. id : " + std::to_string(blockId)));
        return list;
    }
    // List positions are not slot numbers: with slot 2 blank, slot 3 ends up at index 1.
    AddBarricade(list, row->get_Barricade1Location(), row->get_Barricade1Size(), row->get_Barricade1IsDestroyable());
    AddBarricade(list, row->get_Barricade2Location(), row->get_Barricade2Size(), row->get_Barricade2IsDestroyable());
    AddBarricade(list, row->get_Barricade3Location(), row->get_Barricade3Size(), row->get_Barricade3IsDestroyable());
    return list;
}

MORVA_BIND(QuestEnemySpawnPoint) {
    MORVA_GETTER(FormationType);
    MORVA_GETTER(Enemies);
    MORVA_GETTER(Amount);
    MORVA_GETTER(FormationRange);
    MORVA_GETTER(Location);
}

MORVA_BIND(QuestBossesSpawnPoint) {
    MORVA_GETTER(Boss);
    MORVA_GETTER(Ai);
    MORVA_GETTER(Location);
}

MORVA_BIND(QuestBoxSpawnPoint) {
    MORVA_GETTER(Model);
    MORVA_GETTER(Location);
}

MORVA_BIND(QuestBlockEvent) {
    MORVA_GETTER(Location);
    MORVA_GETTER(Width);
    MORVA_GETTER(Length);
    MORVA_GETTER(Parameter);
    MORVA_GETTER(Type);
}

MORVA_BIND(QuestBlockBarricade) {
    MORVA_GETTER(Location);
    MORVA_GETTER(Width);
    MORVA_GETTER(Length);
    MORVA_GETTER(IsDestroyable);
    MORVA_METHOD(GetById).Params("blockId, model");
}

}  // namespace Vantor::Model
