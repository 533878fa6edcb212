#pragma once
// The resource manager's request model: the enumerations, the item interfaces every database
// entry and plug-in implements, the path conventions and the callback types they pass.

#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/resources/core/Tuple.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/corlib/Guid.h"

namespace System {
class String;
class Type;
}  // namespace System
namespace System::Collections {
class IEnumerator;
}
namespace MorvaEngine {
class GameObject;
}

namespace Pellings {

using Guid = managed::corlib::Guid;

enum class PriorityEnum : int32_t { Synchronous = 0, Asynchronous = 1 };
MORVA_ENUM("Pellings", PriorityEnum, Synchronous, Asynchronous)

enum class LifeTimeEnum : int32_t { Immediate = 0, Short = 1, Medium = 2, Long = 3, OnLevelChange = 4, Never = 5 };
MORVA_ENUM("Pellings", LifeTimeEnum, Immediate, Short, Medium, Long, OnLevelChange, Never)

// A bit set, though the members are small consecutive numbers: combined with OR, matched by "has all bits".
enum class CategoryEnum : int32_t {
    Default = 0,
    Test = 1,
    SceneManager = 2,
    Compose = 3,
    QuestEffect = 4,
    Theater = 5,
    TheaterTexture = 6
};
MORVA_ENUM("Pellings", CategoryEnum, Default, Test, SceneManager, Compose, QuestEffect, Theater, TheaterTexture)
inline CategoryEnum operator|(CategoryEnum a, CategoryEnum b) {
    return static_cast<CategoryEnum>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

enum class JobPreprocessStatusEnum : int32_t { Clear = 0, Merged = 1, Wait = 2 };
MORVA_ENUM("Pellings", JobPreprocessStatusEnum, Clear, Merged, Wait)

class Database;
class SchedulerJob;
class SchedulerJobParams;

// The item interfaces, operations in slot order.
class IItem {
    MORVA_INTERFACE("Pellings", IItem)
  public:
    virtual System::String* get_Path() = 0;
    virtual void set_Path(System::String* value) = 0;

  protected:
    ~IItem() = default;
};

class ILifeTimed {
    MORVA_INTERFACE("Pellings", ILifeTimed)
  public:
    virtual LifeTimeEnum get_LifeTime() = 0;
    virtual void set_LifeTime(LifeTimeEnum value) = 0;

  protected:
    ~ILifeTimed() = default;
};

// TickStart: the engine time (Time.time) at which the idle clock last restarted.
class ILifeTimedConsumer {
    MORVA_INTERFACE("Pellings", ILifeTimedConsumer)
  public:
    virtual float get_TickStart() = 0;
    virtual void set_TickStart(float value) = 0;

  protected:
    ~ILifeTimedConsumer() = default;
};

class ICategorizable {
    MORVA_INTERFACE("Pellings", ICategorizable)
  public:
    virtual CategoryEnum get_Category() = 0;
    virtual void set_Category(CategoryEnum value) = 0;

  protected:
    ~ICategorizable() = default;
};

class IPrioritizable {
    MORVA_INTERFACE("Pellings", IPrioritizable)
  public:
    virtual PriorityEnum get_Priority() = 0;
    virtual void set_Priority(PriorityEnum value) = 0;

  protected:
    ~IPrioritizable() = default;
};

class IReleasable {
    MORVA_INTERFACE("Pellings", IReleasable)
  public:
    virtual void Release() = 0;

  protected:
    ~IReleasable() = default;
};

// The runtime type a request asked for.
class ITyped {
    MORVA_INTERFACE("Pellings", ITyped)
  public:
    virtual System::Type* get_Type() = 0;
    virtual void set_Type(System::Type* value) = 0;

  protected:
    ~ITyped() = default;
};

// The empty GUID means none.
class IUniqueID {
    MORVA_INTERFACE("Pellings", IUniqueID)
  public:
    virtual Guid get_UniqueID() = 0;

  protected:
    ~IUniqueID() = default;
};

// A gatherer that wants the database receives it when it is registered.
class ICanAccessDB {
    MORVA_INTERFACE("Pellings", ICanAccessDB)
  public:
    virtual void set_Database(Database* value) = 0;

  protected:
    ~ICanAccessDB() = default;
};

// The payload: an engine object, a pooled component, an asset bundle.
class IData {
    MORVA_INTERFACE("Pellings", IData)
  public:
    virtual System::Object* get_Data() = 0;
    virtual void set_Data(System::Object* value) = 0;

  protected:
    ~IData() = default;
};

// The component of a pooled instance; its GUID is fixed for the instance's life.
class IPoolManaged {
    MORVA_INTERFACE("Pellings", IPoolManaged)
  public:
    virtual Guid get_UniqueID() = 0;
    virtual MorvaEngine::GameObject* get_GameObject() = 0;
    virtual void OnSpawn() = 0;
    virtual void OnUnspawn() = 0;

  protected:
    ~IPoolManaged() = default;
};

// Null when the family does not handle the request.
class IFamily {
    MORVA_INTERFACE("Pellings", IFamily)
  public:
    virtual SchedulerJob* CreateJob(SchedulerJobParams* jobParams) = 0;

  protected:
    ~IFamily() = default;
};

using PathList = System::Collections::Generic::List<System::String*>;
using PathGroups = System::Collections::Generic::List<PathList*>;

class IGatherer {
    MORVA_INTERFACE("Pellings", IGatherer)
  public:
    virtual System::Action* get_OnAcquireFinished() = 0;
    virtual void set_OnAcquireFinished(System::Action* value) = 0;
    virtual PriorityEnum get_Priority() = 0;
    virtual void set_Priority(PriorityEnum value) = 0;
    virtual bool CanProcessPath(System::String* path, System::Type* type) = 0;
    // A new gatherer of the same class, without callbacks.
    virtual IGatherer* Clone() = 0;
    // The groups of paths this gatherer takes (one job each), or null when it takes none.
    virtual PathGroups* PreprocessPaths(PathList* paths, System::Type* type) = 0;

  protected:
    ~IGatherer() = default;
};

using ItemList = System::Collections::Generic::List<IItem*>;
// A request's completion callback: (requested type, path).
using LoadCallback = Pinwale::Action<System::Type*, System::String*>;
// A family's item factory: (fetched data, path, parameters) -> new items.
using SetupItemsFunc = Pinwale::Func<System::Object*, System::String*, SchedulerJobParams*, ItemList*>;
// The pair a gatherer of background loads works on: a path and its request's parameters.
using AsyncItem = Tuple<System::String*, SchedulerJobParams*>;

// Database entries are managed objects; interfaces are mixins beside their base.
System::Object* ItemObject(IItem* item);

// The path conventions, made once.
class Constants : public System::Object {
    MORVA_CLASS("Pellings", Constants, System::Object)
  public:
    static System::String* prefixPoolBucket();      // "[BC]" + prefab path: a pool bucket
    static System::String* prefixAssetBundle();     // "[AB]" + bundle name: a whole bundle
    static System::String* separatorAssetBundle();  // bundle name + "|" + asset name
    static System::String* separatorPooled();       // prefab path + "!" + GUID in 32 digits
};

}  // namespace Pellings

// Containers and type arguments hold items and plug-ins by their interface.
template <>
struct managed::ClassResolver<Pellings::IItem*> {
    static Class* Get() { return ClassOf<Pellings::IItem>(); }
};
template <>
struct managed::ClassResolver<Pellings::IFamily*> {
    static Class* Get() { return ClassOf<Pellings::IFamily>(); }
};
template <>
struct managed::ClassResolver<Pellings::IGatherer*> {
    static Class* Get() { return ClassOf<Pellings::IGatherer>(); }
};
