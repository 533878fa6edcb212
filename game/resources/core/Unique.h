#pragma once
// Unique resources: single engine objects requested with a type (textures, texts, clips,
// materials, prefabs asked for by type) that game code reads directly.

#include <cstdint>

#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Ref.h"
#include "platform/managed/corlib/TypeInfo.h"

namespace MorvaEngine {
class Object;
}

namespace Pellings {

class ResourceManagerImpl;

class ResourceUnique : public System::Object,
                       public ILifeTimed,
                       public ILifeTimedConsumer,
                       public ICategorizable,
                       public IReleasable,
                       public ITyped,
                       public IItem,
                       public IData {
    MORVA_CLASS("Pellings", ResourceUnique, System::Object)
  public:
    ResourceUnique();  // the idle clock starts now

    LifeTimeEnum get_LifeTime() override { return lifetime; }
    void set_LifeTime(LifeTimeEnum value) override { lifetime = value; }
    float get_TickStart() override { return lifetimeTickStart; }
    void set_TickStart(float value) override { lifetimeTickStart = value; }
    CategoryEnum get_Category() override { return category; }
    void set_Category(CategoryEnum value) override { category = value; }
    // Drops the reference; the object is neither destroyed nor unloaded.
    void Release() override { data = nullptr; }
    System::Type* get_Type() override { return type; }
    void set_Type(System::Type* value) override;  // once
    System::String* get_Path() override { return path; }
    void set_Path(System::String* value) override;  // once
    System::Object* get_Data() override { return data.Get(); }
    // Once (a destroyed object counts as none), and only a live engine object.
    void set_Data(System::Object* value) override;

    CategoryEnum category = CategoryEnum::Default;
    managed::Ref<MorvaEngine::Object> data;
    LifeTimeEnum lifetime = LifeTimeEnum::Immediate;
    float lifetimeTickStart = 0;
    System::String* path = nullptr;
    System::Type* type = nullptr;
};

// Takes requests whose type is an engine object type.
class FamilyUnique : public System::Object, public IFamily {
    MORVA_CLASS("Pellings", FamilyUnique, System::Object)
  public:
    SchedulerJob* CreateJob(SchedulerJobParams* jobParams) override;
    ItemList* OnJobDataAcquired(System::Object* data, System::String* path, SchedulerJobParams* parameters);
};

class ResourceManagerExtUnique : public System::Object {
    MORVA_CLASS("Pellings", ResourceManagerExtUnique, System::Object)
  public:
    // The data of the item under the path as T (null when none; InvalidCastException for another type).
    // A category is OR-ed into a categorizable item; an idle clock restarts.
    template <class T>
    static T* GetData(ResourceManagerImpl* rmi, System::String* path, CategoryEnum category) {
        return managed::Cast<T*>(GetDataObject(rmi, path, category));
    }
    static System::Object* GetDataObject(ResourceManagerImpl* rmi, System::String* path, CategoryEnum category);
};

}  // namespace Pellings
