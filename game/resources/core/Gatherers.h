#pragma once
// Gatherers fetch the data behind resource paths: synchronous ones deliver everything before
// Acquire returns, asynchronous ones run as coroutines of the manager. The local gatherers load
// resources built into the application; the web gatherer fetches textures from absolute URLs.

#include <cstdint>

#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Enumerator.h"

namespace Pinwale {
class ILogger;
}
namespace MorvaEngine {
class GameObject;
class Object;
class Transform;
}  // namespace MorvaEngine

namespace Pellings {

using PathDataAction = Pinwale::Action<System::String*, System::Object*>;
using ItemDataAction = Pinwale::Action<AsyncItem*, System::Object*>;
using AsyncItemList = System::Collections::Generic::List<AsyncItem*>;

class GathererSync : public System::Object, public IGatherer {
    MORVA_CLASS("Pellings", GathererSync, System::Object)
  public:
    System::Action* get_OnAcquireFinished() override { return onAcquireFinished; }
    void set_OnAcquireFinished(System::Action* value) override { onAcquireFinished = value; }
    PriorityEnum get_Priority() override { return PriorityEnum::Synchronous; }
    // InvalidOperationException: a gatherer's priority is its kind.
    void set_Priority(PriorityEnum value) override;
    virtual void Acquire(PathList* paths, System::Type* type) = 0;

    PathDataAction* onDataAcquired = nullptr;
    System::Action* onAcquireFinished = nullptr;

  protected:
    void RaiseDataAcquired(System::String* path, System::Object* data);
    void RaiseAcquireFinished();
};

class GathererASync : public System::Object, public IGatherer {
    MORVA_CLASS("Pellings", GathererASync, System::Object)
  public:
    System::Action* get_OnAcquireFinished() override { return onAcquireFinished; }
    void set_OnAcquireFinished(System::Action* value) override { onAcquireFinished = value; }
    PriorityEnum get_Priority() override { return PriorityEnum::Asynchronous; }
    void set_Priority(PriorityEnum value) override;
    virtual System::Collections::IEnumerator* Acquire(AsyncItemList* items, JobPreprocessStatusEnum status) = 0;

    ItemDataAction* onDataAcquired = nullptr;
    System::Action* onAcquireFinished = nullptr;

  protected:
    void RaiseDataAcquired(AsyncItem* item, System::Object* data);
    void RaiseAcquireFinished();
};

// The paths this gatherer accepts, as one group; null when it accepts none.
PathGroups* PreprocessWithFilter(IGatherer* gatherer, PathList* paths, System::Type* type);

// Resources built into the application, loaded in the background.
class GathererLocalAsync : public GathererASync {
    MORVA_CLASS("Pellings", GathererLocalAsync, GathererASync)
  public:
    System::Collections::IEnumerator* Acquire(AsyncItemList* items, JobPreprocessStatusEnum status) override;
    bool CanProcessPath(System::String* path, System::Type* type) override;
    IGatherer* Clone() override;
    PathGroups* PreprocessPaths(PathList* paths, System::Type* type) override;

  private:
    static managed::Enumerator AcquireRoutine(GathererLocalAsync* self, AsyncItemList* items);
};

// The same resources, loaded at once.
class GathererLocalSync : public GathererSync {
    MORVA_CLASS("Pellings", GathererLocalSync, GathererSync)
  public:
    GathererLocalSync();
    void Acquire(PathList* paths, System::Type* type) override;
    bool CanProcessPath(System::String* path, System::Type* type) override;
    IGatherer* Clone() override;
    PathGroups* PreprocessPaths(PathList* paths, System::Type* type) override;

    Pinwale::ILogger* logger = nullptr;
};

// Textures at an absolute URL.
class GathererWWW : public GathererASync {
    MORVA_CLASS("Pellings", GathererWWW, GathererASync)
  public:
    GathererWWW();
    System::Collections::IEnumerator* Acquire(AsyncItemList* items, JobPreprocessStatusEnum status) override;
    bool CanProcessPath(System::String* path, System::Type* type) override;
    IGatherer* Clone() override;
    PathGroups* PreprocessPaths(PathList* paths, System::Type* type) override;

    Pinwale::ILogger* logger = nullptr;

  private:
    static managed::Enumerator AcquireRoutine(GathererWWW* self, AsyncItemList* items);
};

class Utility : public System::Object {
    MORVA_CLASS("Pellings", Utility, System::Object)
  public:
    // False for a path holding "[AB]", "|", "!" or "://" (the "[BC]" prefix is not tested).
    static bool IsValidPath(System::String* path);
    // A copy of o under parent with its local transform reset.
    static MorvaEngine::GameObject* Instantiate(MorvaEngine::Object* o, MorvaEngine::Transform* parent);
    // Local position zero, rotation identity, scale one.
    static void ResetTransform(MorvaEngine::Transform* t);
};

}  // namespace Pellings
