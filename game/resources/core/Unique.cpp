/*
 * Wraps a loaded engine object in a single item per path and gives it back on request.
 * FamilyUnique accepts a request by its type and puts its factory into the job's parameters; when
 * data arrives, the factory fills a ResourceUnique. GetDataObject later finds that item in the
 * database by path and updates its category and tick start.
 */
#include "game/resources/core/Unique.h"

#include "game/resources/core/Database.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "platform/managed/Binding.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/Object.h"

namespace Pellings {
namespace {
[[noreturn]] void ThrowUniqueError(const char* message) {
    managed::Throw(managed::New<MorvaEngine::MorvaException>(System::String::New(message)));
}
}  // namespace

ResourceUnique::ResourceUnique() : lifetimeTickStart(MorvaEngine::Time::get_time()) {}

void ResourceUnique::set_Type(System::Type* value) {
    // Null counts as unset, so storing null does not use up the one assignment.
    if (type != nullptr) ThrowUniqueError("UniqueResource.Type was already set");
    type = value;
}

void ResourceUnique::set_Path(System::String* value) {
    if (path != nullptr) ThrowUniqueError("UniqueResource.Path was already set");
    path = value;
}

// Rejects null and objects outside the engine's hierarchy, so data that is set is always a
// MorvaEngine::Object.
void ResourceUnique::set_Data(System::Object* value) {
    if (data) ThrowUniqueError("UniqueResource.Data was already set");
    if (value == nullptr) ThrowUniqueError("ResourceUnique.Data.set No data provided");
    auto* engineObject = managed::As<MorvaEngine::Object*>(value);
    if (engineObject == nullptr) ThrowUniqueError("set UniqueResource.Data value is not a MorvaEngine.Object");
    data = engineObject;
}

// Climbs the base types until it meets MorvaEngine::Object or runs out. The engine type itself and
// its descendants get a job; a null or unrelated type gives null. Only the local variable moves,
// so the parameters keep the requested type.
SchedulerJob* FamilyUnique::CreateJob(SchedulerJobParams* jobParams) {
    System::Type* engineObject = managed::TypeOf<MorvaEngine::Object>();
    System::Type* type = jobParams->type;
    if (type == nullptr) return nullptr;
    while (type != nullptr && type != engineObject) type = managed::GetBaseType(type);
    if (type == nullptr) return nullptr;
    return MakeFamilyJob(jobParams, managed::NewDelegate<SetupItemsFunc>(this, &FamilyUnique::OnJobDataAcquired));
}

ItemList* FamilyUnique::OnJobDataAcquired(System::Object* data, System::String* path, SchedulerJobParams* parameters) {
    auto* unique = managed::New<ResourceUnique>();
    unique->set_Path(path);
    // Throws on unusable data, in which case no item list is returned and nothing is reported for
    // the path.
    unique->set_Data(data);
    unique->set_Type(parameters->type);
    unique->set_LifeTime(parameters->lifetime);
    auto* items = managed::New<ItemList>(1);
    items->Add(unique);
    return items;
}

System::Object* ResourceManagerExtUnique::GetDataObject(ResourceManagerImpl* rmi, System::String* path,
                                                        CategoryEnum category) {
    IItem* item = rmi->DB->Get(path);
    System::Object* object = ItemObject(item);
    IData* data = managed::InterfaceCast<IData>(object);
    // Items that do not expose data end here, before their category or tick start is changed.
    if (data == nullptr) return nullptr;
    if (category != CategoryEnum::Default) {
        // Categories accumulate as bits: a stored value of 1 asked for with 4 becomes 5. Default
        // adds nothing.
        if (ICategorizable* categorized = managed::InterfaceCast<ICategorizable>(object))
            categorized->set_Category(categorized->get_Category() | category);
    }
    // Each successful lookup restarts the item's tick, which was first set when the item was
    // constructed.
    if (ILifeTimedConsumer* consumer = managed::InterfaceCast<ILifeTimedConsumer>(object))
        consumer->set_TickStart(MorvaEngine::Time::get_time());
    return data->get_Data();
}

MORVA_BIND(ResourceUnique) {
    b.Interface<ILifeTimed>();
    b.Interface<ILifeTimedConsumer>();
    b.Interface<ICategorizable>();
    b.Interface<IReleasable>();
    b.Interface<ITyped>();
    b.Interface<IItem>();
    b.Interface<IData>();
    MORVA_FIELD(category, managed::FieldAttr::Private);
    MORVA_FIELD(data, managed::FieldAttr::Private);
    MORVA_FIELD(lifetime, managed::FieldAttr::Private);
    MORVA_FIELD(lifetimeTickStart, managed::FieldAttr::Private);
    MORVA_FIELD(path, managed::FieldAttr::Private);
    MORVA_FIELD(type, managed::FieldAttr::Private);
    MORVA_PROPERTY(LifeTime);
    MORVA_PROPERTY(TickStart);
    MORVA_PROPERTY(Category);
    MORVA_METHOD(Release);
    MORVA_PROPERTY(Type);
    MORVA_PROPERTY(Path);
    MORVA_PROPERTY(Data);
}

MORVA_BIND(FamilyUnique) {
    b.Interface<IFamily>();
    MORVA_METHOD(CreateJob);
    MORVA_METHOD(OnJobDataAcquired);
}

MORVA_BIND(ResourceManagerExtUnique) { MORVA_METHOD(GetDataObject); }

}  // namespace Pellings
