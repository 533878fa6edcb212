#pragma once
// Freeing resources: the reaper removes items whose lifetime ran out (a loop on the manager) and,
// on demand, every item of a lifetime class or a category; the librarian counts pooled instances
// in use per category and clears a category when its last instance goes back to its pool.

#include <cstdint>

#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Enumerator.h"
#include "scripting-api/behaviours/ScriptableObject.h"

namespace Pellings {

class Database;
class ResourcePoolManaged;

class GrimReaper : public MorvaEngine::ScriptableObject {
    MORVA_CLASS("Pellings", GrimReaper, MorvaEngine::ScriptableObject)
  public:
    void Initialize(Database* database) { db = database; }
    // The loop as a new coroutine; the caller starts it. Each pass removes the expired items, then
    // waits TickDelay seconds (read once, when the loop starts).
    System::Collections::IEnumerator* Reap();
    // OnLevelChange takes every class but Never; any other class only itself.
    void KillByLifetime(LifeTimeEnum lifetime);
    // Every categorized item holding all bits of the category (Default: every categorized item).
    void KillByCategory(CategoryEnum category);
    void Release();

    Database* db = nullptr;
    bool running = false;
    float TickDelay = 5.0f;

  private:
    static managed::Enumerator ReapLoop(GrimReaper* self);
    void RemoveAll(System::Collections::Generic::List<IItem*>* victims);
};

class Librarian : public System::Object {
    MORVA_CLASS("Pellings", Librarian, System::Object)
  public:
    explicit Librarian(Database* database);
    void OnSpawn(ResourcePoolManaged* instance);
    // The last instance of a category returned: the category's idle-timed items go (Never ones stay).
    void OnUnspawn(ResourcePoolManaged* instance);
    void Release();

    Database* db = nullptr;
    System::Collections::Generic::Dictionary<CategoryEnum, int32_t>* mapCategory = nullptr;
};

}  // namespace Pellings
