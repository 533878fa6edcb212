/*
 * Loads the sections of the main quests and gives each a text extension that names its kind and
 * id. A section made from an event quest gets the extension in its constructor; one built from the
 * table's columns starts without it, and the getter makes and stores it on first use. Loading by a
 * list of ids is one query, followed by a sort in memory.
 */
#include "game/masterdata/records/MMainQuestSection.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/GcAllocator.h"
#include "platform/managed/List.h"

namespace Vantor::Model::Orvels {
namespace sections {
using SectionTable = family::Table<MMainQuestSection>;
}  // namespace sections

MMainQuestSection::MMainQuestSection(int32_t id, System::String* name, System::String* description, int32_t number,
                                     int32_t comingSoon, System::String* extension)
    : MMainQuestSection(id, name, description, nullptr, nullptr, number, comingSoon) {
    // Set in the body because a delegating constructor may not initialize members itself. It runs
    // after the other constructor has finished, so the null default does not overwrite it.
    questExtension = System::String::Concat(extension, System::String::New(std::to_string(id)));
}

// The extension is missing from this list because it is computed, not read from a column.
auto MMainQuestSection::Fields() {
    using family::Field;
    return std::make_tuple(Field{"Id", &MMainQuestSection::id_}, Field{"Name", &MMainQuestSection::name_},
                           Field{"Description", &MMainQuestSection::description_},
                           Field{"BackgroundResource2DId", &MMainQuestSection::backgroundResource2DId_},
                           Field{"KeyVisualPath", &MMainQuestSection::keyVisualPath_},
                           Field{"Number", &MMainQuestSection::number_},
                           Field{"ComingSoon", &MMainQuestSection::comingSoon_});
}

System::String* MMainQuestSection::get_QuestExtension() {
    // Only an absent or empty extension is filled in: a table section with id 3 gets "Main3",
    // while an event quest's "Limited30" is returned as it is. Storing the text is why this getter
    // is not const.
    if (questExtension == nullptr || questExtension->Length() == 0)
        questExtension = System::String::New("Main" + std::to_string(id_));
    return questExtension;
}

MMainQuestSection* MMainQuestSection::LoadFromPK(int32_t id) { return sections::SectionTable::LoadFromPK("id", id); }

MasterRecordSequence* MMainQuestSection::LoadAll(System::String* whereClause) {
    return sections::SectionTable::LoadAll(whereClause);
}

MMainQuestSection::SectionList* MMainQuestSection::LoadFromPKs(System::Collections::Generic::List<int32_t>* pks) {
    if (pks == nullptr) managed::ThrowNew<System::ArgumentNullException>("pks");
    std::string joined;
    // The comma goes before each id but the first, so 4, 9, 2 become "4,9,2". IN tests membership,
    // so an id given twice does not yield its section twice.
    for (int32_t i = 0; i < pks->Count(); ++i) joined += (i ? "," : "") + std::to_string(pks->get_Item(i));
    SectionList* read = sections::SectionTable::ToList(sections::SectionTable::LoadAll("id IN (" + joined + ")"));
    // In memory the collector scans: `read` may be gone by the time the sorted list is made.
    std::vector<MMainQuestSection*, managed::GcAllocator<MMainQuestSection*>> sorted;
    for (int32_t i = 0; i < read->Count(); ++i) sorted.push_back(read->get_Item(i));
    std::sort(sorted.begin(), sorted.end(),
              [](MMainQuestSection* a, MMainQuestSection* b) { return a->number_ < b->number_; });
    auto* sections = managed::New<SectionList>();
    for (MMainQuestSection* section : sorted) sections->Add(section);
    return sections;
}

System::String* MMainQuestSection::ToString() { return sections::SectionTable::ToString(this); }

MORVA_BIND(MMainQuestSection) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Name);
    MORVA_GETTER(Description);
    MORVA_GETTER(BackgroundResource2DId);
    MORVA_GETTER(KeyVisualPath);
    MORVA_GETTER(Number);
    MORVA_GETTER(ComingSoon);
    MORVA_GETTER(QuestExtension);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(LoadFromPKs).Params("pks");
    // The bare field is bound beside the getter. Read directly, it can still be null for a table
    // section whose getter has not run.
    MORVA_FIELD(questExtension, managed::FieldAttr::Private);
}

}  // namespace Vantor::Model::Orvels
