/*
 * Frees database items in two ways: by sweeps over the records (timed in ReapLoop, on demand in
 * the Kill methods), and by a count per category that clears the category when it falls to zero.
 * Each path first collects its victims in a list and calls Database::Remove after the walk, so no
 * walk sees its own removals. GrimReaper needs Initialize before it finds anything to do, and
 * Release ends its loop. Librarian depends on OnSpawn and OnUnspawn being called in pairs.
 */
#include "game/resources/core/Reaper.h"

#include "game/resources/core/Config.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/Pools.h"
#include "platform/managed/Binding.h"
#include "platform/managed/InterfaceCast.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/math/Mathf.h"

namespace Pellings {
namespace {
using Victims = System::Collections::Generic::List<IItem*>;

// Idle for longer than its lifetime's seconds (rounded to the nearest, halves to even), and not a
// pooled instance in use.
bool IsExpired(System::Object* item, ILifeTimed* timed, float now) {
    const LifeTimeEnum lifetime = timed->get_LifeTime();
    // Tested before the clock and the in-use flag, so an Immediate item goes on the first pass
    // that sees it.
    if (lifetime == LifeTimeEnum::Immediate) return true;
    ILifeTimedConsumer* consumer = managed::InterfaceCast<ILifeTimedConsumer>(item);
    // Relies on the numeric order of LifeTimeEnum: OnLevelChange and the classes above it never
    // time out here.
    if (consumer == nullptr || static_cast<int32_t>(lifetime) >= static_cast<int32_t>(LifeTimeEnum::OnLevelChange))
        return false;
    const float seconds = Config::LifetimeToSec(lifetime);
    if (!(seconds > 0.0f)) return false;
    if (auto* instance = managed::As<ResourcePoolManaged*>(item); instance != nullptr && instance->isUsed) return false;
    // With 60 seconds, an item idle for 60.4 gives -0.4, rounds to 0 and stays; at 60.6 it gives
    // -0.6, rounds to -1 and expires.
    return MorvaEngine::Mathf::RoundToInt(seconds - (now - consumer->get_TickStart())) < 0;
}
}  // namespace

System::Collections::IEnumerator* GrimReaper::Reap() { return ReapLoop(this); }

managed::Enumerator GrimReaper::ReapLoop(GrimReaper* self) {
    auto* wait = managed::New<MorvaEngine::WaitForSeconds>(self->TickDelay);
    self->running = true;
    while (self->running) {
        if (Database* database = self->db) {
            auto* victims = managed::New<Victims>();
            const float now = MorvaEngine::Time::get_time();
            for (auto& entry : *database->GetAll()) {
                ILifeTimed* timed = managed::InterfaceCast<ILifeTimed>(entry.value);
                if (timed != nullptr && IsExpired(entry.value, timed, now))
                    victims->Add(managed::InterfaceCast<IItem>(entry.value));
            }
            self->RemoveAll(victims);
        }
        // Yields even without a database; inside the block above, the loop would spin without
        // returning control.
        co_yield wait;
    }
}

void GrimReaper::KillByLifetime(LifeTimeEnum lifetime) {
    if (db == nullptr) return;
    auto* victims = managed::New<Victims>();
    for (auto& entry : *db->GetAll()) {
        ILifeTimed* timed = managed::InterfaceCast<ILifeTimed>(entry.value);
        if (timed == nullptr) continue;
        const LifeTimeEnum own = timed->get_LifeTime();
        // Neither the idle clock nor isUsed counts here, so pooled instances in use are taken too.
        const bool matches = lifetime == LifeTimeEnum::OnLevelChange
                                 ? static_cast<int32_t>(own) < static_cast<int32_t>(LifeTimeEnum::Never)
                                 : own == lifetime;
        if (matches) victims->Add(managed::InterfaceCast<IItem>(entry.value));
    }
    RemoveAll(victims);
}

void GrimReaper::KillByCategory(CategoryEnum category) {
    if (db == nullptr) return;
    const int32_t wanted = static_cast<int32_t>(category);
    auto* victims = managed::New<Victims>();
    for (auto& entry : *db->GetAll()) {
        ICategorizable* categorized = managed::InterfaceCast<ICategorizable>(entry.value);
        // All wanted bits must be present: wanted 6 takes an item with 7 (6 & 7 = 6) but not one
        // with 2 (6 & 2 = 2).
        if (categorized != nullptr && (wanted & static_cast<int32_t>(categorized->get_Category())) == wanted)
            victims->Add(managed::InterfaceCast<IItem>(entry.value));
    }
    RemoveAll(victims);
}

// Does not test db; the callers have done so.
void GrimReaper::RemoveAll(Victims* victims) {
    for (int32_t i = 0; i < victims->Count(); ++i) db->Remove((*victims)[i]);
}

// Stops no coroutine itself: a waiting loop ends when it next resumes and tests running.
void GrimReaper::Release() {
    running = false;
    db = nullptr;
}

Librarian::Librarian(Database* database)
    : db(database), mapCategory(managed::New<System::Collections::Generic::Dictionary<CategoryEnum, int32_t>>()) {}

void Librarian::OnSpawn(ResourcePoolManaged* instance) {
    const CategoryEnum category = instance->get_Category();
    if (category == CategoryEnum::Default) return;
    int32_t count = 0;
    mapCategory->TryGetValue(category, &count);
    mapCategory->set_Item(category, count + 1);
}

void Librarian::OnUnspawn(ResourcePoolManaged* instance) {
    const CategoryEnum category = instance->get_Category();
    if (category == CategoryEnum::Default) return;
    // The instance must still have the category it was spawned with, since the exact value is the
    // key. Two spawns count 2; the first unspawn leaves 1 and returns, the second reaches 0 and
    // clears.
    const int32_t count = mapCategory->get_Item(category) - 1;
    mapCategory->set_Item(category, count);
    if (count != 0) return;
    auto* victims = managed::New<Victims>();
    for (auto& entry : *db->GetAllCategory(category)) {
        ILifeTimed* timed = managed::InterfaceCast<ILifeTimed>(entry.value);
        if (managed::InterfaceCast<ILifeTimedConsumer>(entry.value) != nullptr &&
            (timed == nullptr || timed->get_LifeTime() != LifeTimeEnum::Never))
            victims->Add(managed::InterfaceCast<IItem>(entry.value));
    }
    for (int32_t i = 0; i < victims->Count(); ++i) db->Remove((*victims)[i]);
    // Dropping the entry lets the next spawn of this category start again from 1.
    mapCategory->Remove(category);
}

// OnUnspawn needs both the database and the counts, so it must not be called after this.
void Librarian::Release() {
    db = nullptr;
    mapCategory->Clear();
}

MORVA_BIND(GrimReaper) {
    MORVA_FIELD(db, managed::FieldAttr::Private);
    MORVA_FIELD(running, managed::FieldAttr::Private);
    MORVA_FIELD(TickDelay);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(Reap);
    MORVA_METHOD(KillByLifetime);
    MORVA_METHOD(KillByCategory);
    MORVA_METHOD(Release);
}

MORVA_BIND(Librarian) {
    MORVA_FIELD(db, managed::FieldAttr::Private);
    MORVA_FIELD(mapCategory, managed::FieldAttr::Private);
    MORVA_METHOD(OnSpawn);
    MORVA_METHOD(OnUnspawn);
    MORVA_METHOD(Release);
}

}  // namespace Pellings
