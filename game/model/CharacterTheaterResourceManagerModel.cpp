/*
 * Loads, holds and frees the pictures and effect objects that the rows of one or more theaters
 * need. The constructor collects the rows and marks those that need a background load;
 * CacheResources then fills the maps that the lookups read. Backgrounds are loaded one row ahead:
 * starting a row requests the next one, and progress inside a row frees the one before. Standing
 * pictures are loaded per row and keyed by path. Loader callbacks write into the same maps, and
 * UnLoadAllTexture destroys what they hold at the end.
 */
#include "game/model/CharacterTheaterResourceManagerModel.h"

#include <cstdio>
#include <string>

#include "framework/core/lang/Callables.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/RawImageLoader.h"
#include "game/common/RenderComponents.h"
#include "game/masterdata/records/MCharacterTheater.h"
#include "game/masterdata/records/MCharacterVisual.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/TheaterTypes.h"
#include "game/menus/character-theater/views/CameraShakeView.h"
#include "game/menus/character-theater/views/CharacterViews.h"
#include "game/model/CharacterTheaterLooksModel.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Model {

namespace {
using Orvels::MCharacterTheater;
using Orvels::MCharacterVisual;
using PathSet = System::Collections::Generic::HashSet<System::String*>;
using PathList = System::Collections::Generic::List<System::String*>;

// The step order at which OnProgress may free the previous row's background; it ignores the other
// orders.
constexpr int32_t kBackgroundOrder = 10;

// The number is padded to three digits, so 7 ends in UI_EMO_007 and 10 in UI_EMO_010. Emotion
// icons and lineworks share this pattern, which makes their enum values part of the asset path:
// renumbering an enum changes what is loaded. The prefix has 38 characters and an int32_t takes at
// most 11, so the buffer of 64 is large enough.
System::String* TheaterEffectPath(int32_t value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "Effects/Menus/CharacterTheater/UI_EMO_%03d", int(value));
    return System::String::New(buffer);
}

void Warn(const std::string& message) { MorvaEngine::Debug::LogWarning(System::String::New(message)); }
}  // namespace

// Wraps the single id in a list and hands over to the list constructor. The lambda is called on
// the spot because the list must exist before the delegated constructor starts.
CharacterTheaterResourceManagerModel::CharacterTheaterResourceManagerModel(Controller* theater, int32_t theaterId)
    : CharacterTheaterResourceManagerModel(theater, [theaterId] {
          auto* ids = managed::New<IntList>();
          ids->Add(theaterId);
          return ids;
      }()) {}

CharacterTheaterResourceManagerModel::CharacterTheaterResourceManagerModel(Controller* theater, IntList* theaterIds) {
    reservedTextureColor_ = managed::New<ColorMap>();
    // Reserved backgrounds are plain colours: 1 is transparent black, 2 opaque black, 3 opaque
    // white. CacheResources reads this map for ids from 1 to ReservedBackgroundId, so each id in
    // that range needs an entry here.
    reservedTextureColor_->Add(1, MorvaEngine::Color{0, 0, 0, 0});
    reservedTextureColor_->Add(2, MorvaEngine::Color{0, 0, 0, 1});
    reservedTextureColor_->Add(3, MorvaEngine::Color{1, 1, 1, 1});
    isEnabledTextSpeed_ =
        Common::PlayerPrefsManager::GetBool(MORVA_LITERAL(Common::PlayerPrefsManager::PrefsOptionMessageSpeed), true);
    theater_ = theater;
    characterTheaters_ = managed::New<TheaterList>();
    // A null id list or an id without rows adds nothing. Rows keep the order of the ids, and the
    // searches for the next and previous row depend on that order.
    if (theaterIds != nullptr) {
        for (int32_t id : *theaterIds) {
            TheaterList* rows = MCharacterTheater::LoadByTheaterId(id);
            if (rows != nullptr) characterTheaters_->AddRange(rows);
        }
    }
    characterVisualCache_ = managed::New<VisualMap>();
    bkgCache_ = managed::New<TextureMap>();
    standingTexCache_ = managed::New<PathTextureMap>();
    bkgReferenceCount_ = managed::New<CountMap>();
    cacheState_ = managed::New<StateMap>();
    emotionCache_ = managed::New<ObjectMap>();
    concentratedLinework_ = managed::New<ObjectMap>();
    // Only rows that need dynamic caching get a state. CacheDynamically throws for a row without
    // one.
    for (MCharacterTheater* row : *characterTheaters_)
        if (row->get_DynamicCachingRequired()) cacheState_->set_Item(row->get_Id(), CacheState::Waiting);
}

// Scans the states on each call. OnProgress asks this before it drops texture entries of the
// resource manager.
bool CharacterTheaterResourceManagerModel::get_IsCachingAny() {
    for (auto& entry : *cacheState_)
        if (entry.value == CacheState::Caching) return true;
    return false;
}

// Null has two meanings: the id was never cached, or it was cached but has no visual row, since
// CacheResources stores the result of the lookup unchecked.
MCharacterVisual* CharacterTheaterResourceManagerModel::GetVisual(int32_t id) {
    MCharacterVisual* visual = nullptr;
    characterVisualCache_->TryGetValue(id, &visual);
    return visual;
}

// Ids without a visual are dropped, so the result can be shorter than the input and positions need
// not match: for ids 5, 6, 7 with only 5 and 7 cached, two visuals come back. Duplicates stay. A
// null list gives an empty list, not null.
CharacterTheaterResourceManagerModel::VisualList* CharacterTheaterResourceManagerModel::GetVisuals(IntList* ids) {
    auto* visuals = managed::New<VisualList>();
    if (ids == nullptr) return visuals;
    for (int32_t id : *ids)
        if (MCharacterVisual* visual = GetVisual(id)) visuals->Add(visual);
    return visuals;
}

// Null also while the background is still loading, after a failed load and after OnProgress has
// freed it.
MorvaEngine::Texture2D* CharacterTheaterResourceManagerModel::GetBackground(int32_t id) {
    MorvaEngine::Texture2D* texture = nullptr;
    bkgCache_->TryGetValue(id, &texture);
    return texture;
}

// Gives a new copy on each call, which is the caller's to destroy; only the original stays in the
// cache. The IsAlive test matters because the map can still refer to an object that has been
// destroyed.
MorvaEngine::GameObject* CharacterTheaterResourceManagerModel::GetEmotion(EmotionIcon icon) {
    MorvaEngine::GameObject* original = nullptr;
    if (!emotionCache_->TryGetValue(int32_t(icon), &original) || !managed::IsAlive(original)) return nullptr;
    return managed::As<MorvaEngine::GameObject*>(MorvaEngine::Object::Instantiate(original));
}

// Unlike GetEmotion this hands out the cached object itself, so all callers share one instance.
// They must not destroy it, as UnLoadAllTexture does that.
MorvaEngine::GameObject* CharacterTheaterResourceManagerModel::GetConcentratedLinework(ConcentratedLineworkType type) {
    MorvaEngine::GameObject* linework = nullptr;
    concentratedLinework_->TryGetValue(int32_t(type), &linework);
    return linework;
}

// Types that could not be loaded are absent, so the array can be shorter than the set of types, or
// empty.
managed::Array<MorvaEngine::GameObject*>* CharacterTheaterResourceManagerModel::GetAllConcentratedLineworks() {
    return concentratedLinework_->get_Values()->ToArray();
}

// The lookup goes by path, so two visuals with the same path share one texture. A null path is
// kept away from the map because null is no valid key.
MorvaEngine::Texture2D* CharacterTheaterResourceManagerModel::GetStandingTexture(MCharacterVisual* visual) {
    if (visual == nullptr) return nullptr;
    System::String* path = visual->get_StandRawImagePath();
    MorvaEngine::Texture2D* texture = nullptr;
    if (path != nullptr) standingTexCache_->TryGetValue(path, &texture);
    return texture;
}

// Puts a texture supplied by the caller into the cache, which owns it from then on and destroys it
// on replacement or removal. If the visual, its path or the texture is missing, nothing is taken
// over and the texture stays with the caller.
void CharacterTheaterResourceManagerModel::HoldStandingTexture(MCharacterVisual* visual,
                                                               MorvaEngine::Texture2D* texture) {
    System::String* path = visual != nullptr ? visual->get_StandRawImagePath() : nullptr;
    if (System::String::IsNullOrEmpty(path) || texture == nullptr) return;
    texture->set_wrapMode(MorvaEngine::TextureWrapMode::Clamp);
    MorvaEngine::Texture2D* previous = nullptr;
    // Handing in the same texture again must not destroy it, hence the comparison with the
    // previous entry.
    if (standingTexCache_->TryGetValue(path, &previous) && previous != nullptr && previous != texture)
        MorvaEngine::Object::Destroy(previous);
    standingTexCache_->set_Item(path, texture);
}

CharacterTheaterResourceManagerModel::CacheState CharacterTheaterResourceManagerModel::GetCacheState(
    MCharacterTheater* theater) {
    // Rows that need no dynamic caching have no entry in the map, so they are answered first and
    // never make the play wait.
    if (!theater->get_DynamicCachingRequired()) return CacheState::Completed;
    CacheState state = CacheState::Waiting;
    cacheState_->TryGetValue(theater->get_Id(), &state);
    return state;
}

// The order of the steps matters: the visual map must be filled before the preload walks it, and
// the narrators must join after that. onCompleted covers the preloaded visuals and the lineworks,
// not the first dynamic background, whose progress is read through GetCacheState. It may be null,
// and it can run before this method returns.
void CharacterTheaterResourceManagerModel::CacheResources(System::Action* onCompleted) {
    using Menus::CharacterTheater::EmotionIcon;
    // Walks the numeric range of the enum, so Exclamation must remain the lowest icon value and
    // Surprise the highest; an icon outside the range would not be cached.
    for (int32_t value = int32_t(EmotionIcon::Exclamation); value <= int32_t(EmotionIcon::Surprise); ++value) {
        auto* icon = I18n::ResourcesLoad<MorvaEngine::GameObject>(
            TheaterEffectPath(value), nullptr, Pellings::CategoryEnum::Theater, Pellings::LifeTimeEnum::Immediate);
        // A missing icon leaves its slot empty: GetEmotion answers null for it.
        if (!managed::IsAlive(icon)) continue;
        icon->SetActive(false);
        emotionCache_->set_Item(value, icon);
    }

    for (MCharacterTheater* row : *characterTheaters_) {
        // Ids from 1 to ReservedBackgroundId get a generated texture instead of a loaded one. Zero
        // and negative ids get nothing, and higher ids are not handled here.
        const int32_t backgroundId = row->get_BackgroundId();
        if (backgroundId >= 1 && backgroundId <= MCharacterTheater::ReservedBackgroundId)
            bkgCache_->set_Item(backgroundId, CreateReservedTexture(reservedTextureColor_->get_Item(backgroundId)));
        for (CharacterTheaterLooksModel* looks : *row->GetAllLooks()) {
            const int32_t id = looks->get_VisualId();
            // ContainsKey is also true for an id stored with a null visual, so a missing row is
            // looked up only once.
            if (id == 0 || characterVisualCache_->ContainsKey(id)) continue;
            characterVisualCache_->set_Item(id, MCharacterVisual::LoadFromPK(id));
        }
    }

    // Either branch reaches PreLoadOther once: after the last visual has reported, or at once when
    // there is none.
    if (characterVisualCache_->get_Count() != 0) {
        CharacterTheaterResourceManagerModel* self = this;
        ExecuteAllVisualPreLoad(
            managed::NewDelegate<System::Action>([self, onCompleted] { self->PreLoadOther(onCompleted); }));
    } else {
        PreLoadOther(onCompleted);
    }

    // Speakers only: shown by name, never preloaded.
    for (MCharacterTheater* row : *characterTheaters_) {
        // These ids enter the map only after ExecuteAllVisualPreLoad has taken its copy of the
        // keys. Added earlier, they would be preloaded as well.
        for (int32_t id : *row->get_WindowNarrators()) {
            if (characterVisualCache_->ContainsKey(id)) continue;
            characterVisualCache_->set_Item(id, MCharacterVisual::LoadFromPK(id));
        }
    }

    // Starts the look-ahead, which OnStartedTheater continues row by row. The first row must still
    // be Waiting, so with such a row a second call of CacheResources would throw here.
    if (MCharacterTheater* first = GetFirstDynamicCachingRequiredTheater()) CacheDynamically(first);
}

// Starts the preload of the cached visuals and calls back when the last one has reported. The set
// is shared with the delegate and shrinks with each report: with ids 3 and 8, the report of 3
// leaves one pending and that of 8 invokes the callback.
void CharacterTheaterResourceManagerModel::ExecuteAllVisualPreLoad(System::Action* callback) {
    if (characterVisualCache_->get_Count() == 0) {
        if (callback != nullptr) callback->Invoke();
        return;
    }
    auto* pending = managed::New<System::Collections::Generic::HashSet<int32_t>>();
    // The set must be complete before the first PreLoad. If it were filled during the walk, a
    // visual reporting at once could empty it and call back too early.
    for (auto& entry : *characterVisualCache_) pending->Add(entry.key);
    auto* onLoaded = managed::NewDelegate<MCharacterVisual::LoadedCallback>([pending, callback](int32_t id) {
        // Only the last of the pending ids calls back, and only once.
        if (!pending->Remove(id) || pending->get_Count() != 0) return;
        if (callback != nullptr) callback->Invoke();
    });
    // A snapshot: a visual reporting inside PreLoad must not disturb the walk.
    for (int32_t id : *characterVisualCache_->get_Keys()) {
        MCharacterVisual* visual = characterVisualCache_->get_Item(id);
        // An id without a visual row has nothing to load.
        if (visual == nullptr) {
            // Reports in place of the missing visual; otherwise its id would stay pending and the
            // callback would never come.
            onLoaded->Invoke(id);
        } else {
            visual->PreLoad(onLoaded);
        }
    }
}

bool CharacterTheaterResourceManagerModel::RequireConcentratedLineworkResource() {
    for (MCharacterTheater* row : *characterTheaters_)
        if (row->get_RequireConcentratedLinework()) return true;
    return false;
}

// Without a row that wants lineworks the callback runs at once. Otherwise the asset is cached
// first, and its answer lets LoadConcentratedLineworks build the objects before the callback runs.
void CharacterTheaterResourceManagerModel::PreLoadOther(System::Action* callback) {
    auto* names = managed::New<PathList>();
    if (RequireConcentratedLineworkResource()) names->Add(TheaterEffectPath(10));
    if (names->Count() == 0) {
        if (callback != nullptr) callback->Invoke();
        return;
    }
    // The lambda captures by value, so the count lives in a managed array that each call reaches
    // through the same pointer. It is set before the request, as an answer could come inside the
    // call.
    auto* remaining = managed::Array<int32_t>::New(1);
    (*remaining)[0] = names->Count();
    CharacterTheaterResourceManagerModel* self = this;
    Common::AssetBundleLoader::CacheAssetBundleAll<MorvaEngine::GameObject>(
        names, Pellings::LifeTimeEnum::Short,
        managed::NewDelegate<Common::AssetBundleLoader::CacheCallback>(
            [self, remaining, callback](System::String*, bool) {
                // Both callback arguments are ignored, so an answer counts down whatever it
                // reports. A linework that is missing afterwards is skipped by
                // LoadConcentratedLineworks.
                if (--(*remaining)[0] != 0) return;
                self->LoadConcentratedLineworks();
                if (callback != nullptr) callback->Invoke();
            }),
        nullptr);
}

// Fills the map with one object per type. A type that cannot be loaded gets no entry, and
// GetConcentratedLinework then answers null for it.
void CharacterTheaterResourceManagerModel::LoadConcentratedLineworks() {
    using Menus::CharacterTheater::ConcentratedLineworkType;
    for (ConcentratedLineworkType type : {ConcentratedLineworkType::ForDeparture, ConcentratedLineworkType::ForRival,
                                          ConcentratedLineworkType::ForShock}) {
        MorvaEngine::GameObject* linework = Common::AssetBundleLoader::LoadGameObject(
            TheaterEffectPath(int32_t(type)), nullptr, Pellings::CategoryEnum::Theater,
            Pellings::LifeTimeEnum::Immediate);
        // The loader has already logged what it could not load.
        if (!managed::IsAlive(linework)) continue;
        // The component goes on the object of each sprite renderer found, not just on the root of
        // the linework.
        for (MorvaEngine::SpriteRenderer* renderer : *linework->GetComponentsInChildren<MorvaEngine::SpriteRenderer>())
            renderer->get_gameObject()->AddComponent<::RenderFrontThanLiro>();
        linework->SetActive(false);
        concentratedLinework_->set_Item(int32_t(type), linework);
    }
}

// The texture is made here rather than by a loader, so the background cache is its owner. Apply
// has to follow the loops, because SetPixel alone does not bring the pixels to the screen.
MorvaEngine::Texture2D* CharacterTheaterResourceManagerModel::CreateReservedTexture(MorvaEngine::Color color) {
    auto* texture = managed::New<MorvaEngine::Texture2D>(4, 4, MorvaEngine::TextureFormat::RGBA32, false);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) texture->SetPixel(x, y, color);
    texture->Apply();
    return texture;
}

// First in list order, not by lowest id. Null means that no row needs a background load, and
// CacheResources then starts none.
MCharacterTheater* CharacterTheaterResourceManagerModel::GetFirstDynamicCachingRequiredTheater() {
    for (MCharacterTheater* row : *characterTheaters_)
        if (row->get_DynamicCachingRequired()) return row;
    return nullptr;
}

// Takes the first match in list order, so it finds the nearest following row only while ids ascend
// in the list. With rows 10, 11 and 12, where 11 needs no dynamic caching, the row after 10 is 12.
MCharacterTheater* CharacterTheaterResourceManagerModel::GetNextDynamicCachingRequiredTheater(MCharacterTheater* prev) {
    for (MCharacterTheater* row : *characterTheaters_)
        if (row->get_Id() > prev->get_Id() && row->get_DynamicCachingRequired()) return row;
    return nullptr;
}

// Walks to the end and keeps the last match, which is the nearest earlier row under the same
// condition of ascending ids. Null for the first dynamic row.
MCharacterTheater* CharacterTheaterResourceManagerModel::GetPrevDyanmicCachingRequiredTheater(MCharacterTheater* next) {
    MCharacterTheater* last = nullptr;
    for (MCharacterTheater* row : *characterTheaters_)
        if (row->get_Id() < next->get_Id() && row->get_DynamicCachingRequired()) last = row;
    return last;
}

// Requests the background of one row. The row must need dynamic caching and still be Waiting, or
// an exception is thrown, so callers that are unsure test the state first, as OnStartedTheater
// does.
void CharacterTheaterResourceManagerModel::CacheDynamically(MCharacterTheater* theater) {
    const int32_t rowId = theater->get_Id();
    CacheState state = CacheState::Completed;
    if (!theater->get_DynamicCachingRequired() || !cacheState_->TryGetValue(rowId, &state) ||
        state != CacheState::Waiting)
        managed::Throw(managed::New<MorvaEngine::MorvaException>(
            System::String::New("Invalid theater cache state. caching: " + std::to_string(rowId))));

    // Counts the rows that have asked for this background, and does so before the cache check so
    // that a row reusing a loaded picture is counted too. If rows 20 and 21 share a background the
    // count becomes 2, and OnProgress in row 21 leaves the picture alone.
    const int32_t backgroundId = theater->get_BackgroundId();
    int32_t count = 0;
    bkgReferenceCount_->TryGetValue(backgroundId, &count);
    bkgReferenceCount_->set_Item(backgroundId, count + 1);

    // A picture that is already there completes the row without a load. A failed load leaves no
    // entry, so a later row with the same background tries again.
    if (bkgCache_->ContainsKey(backgroundId)) {
        cacheState_->set_Item(rowId, CacheState::Completed);
        return;
    }
    // Set before the request: a load that answers inside the call marks the row Completed, and
    // setting Caching afterwards would overwrite that and leave the row waiting.
    cacheState_->set_Item(rowId, CacheState::Caching);
    CharacterTheaterResourceManagerModel* self = this;
    Common::RawImageLoader::LoadAsync(
        theater->get_BackgroundRawImagePath(),
        managed::NewDelegate<Common::RawImageLoader::Callback>(
            [self, rowId, backgroundId](System::String* path, MorvaEngine::Texture2D* texture) {
                self->OnBackgroundLoaded(rowId, backgroundId, path, texture);
            }),
        Pellings::CategoryEnum::TheaterTexture);
}

void CharacterTheaterResourceManagerModel::OnBackgroundLoaded(int32_t rowId, int32_t backgroundId, System::String* path,
                                                              MorvaEngine::Texture2D* texture) {
    // A missing picture still completes the row, so the play does not wait for ever; it shows no picture.
    if (texture == nullptr) {
        Warn("theater background not loaded: " + (path != nullptr ? path->ToUTF8() : std::string()));
    } else {
        bkgCache_->set_Item(backgroundId, texture);
    }
    // Comes after the picture is stored, so a caller that reads Completed can already fetch it
    // with GetBackground.
    cacheState_->set_Item(rowId, CacheState::Completed);
}

// Requests only the next dynamic row, which keeps the loading one step ahead of the play. A row
// that is already Caching or Completed is left alone, since CacheDynamically would throw for it.
void CharacterTheaterResourceManagerModel::OnStartedTheater(MCharacterTheater* theater) {
    MCharacterTheater* next = GetNextDynamicCachingRequiredTheater(theater);
    if (next != nullptr && GetCacheState(next) == CacheState::Waiting) CacheDynamically(next);
}

// Frees the background of the previous dynamic row once the current row has reached its background
// step. A row whose own background is reserved, zero or negative frees nothing.
void CharacterTheaterResourceManagerModel::OnProgress(MCharacterTheater* theater, int32_t order) {
    if (theater->get_BackgroundId() <= MCharacterTheater::ReservedBackgroundId || order != kBackgroundOrder) return;
    MCharacterTheater* prev = GetPrevDyanmicCachingRequiredTheater(theater);
    if (prev == nullptr) return;
    const int32_t backgroundId = prev->get_BackgroundId();
    int32_t count = 0;
    // A count above 1 means that another row, perhaps the current one, has asked for the same
    // picture, so it must stay. No count means that it was freed before, which makes a repeated
    // call for the same step harmless.
    if (!bkgReferenceCount_->TryGetValue(backgroundId, &count) || count != 1) return;
    MorvaEngine::Texture2D* texture = nullptr;
    if (bkgCache_->TryGetValue(backgroundId, &texture) && texture != nullptr) MorvaEngine::Object::Destroy(texture);
    bkgCache_->Remove(backgroundId);
    // The count goes together with the picture, so a later row with this background loads it again
    // and starts at 1.
    bkgReferenceCount_->Remove(backgroundId);
    // The resource manager still lists the destroyed picture and would hand it back to a later row asking for
    // the same background; its entries go unless a background load is in flight.
    if (!get_IsCachingAny()) Pellings::ResourceManager::KillByCategory(Pellings::CategoryEnum::TheaterTexture);
}

// Loads the standing pictures that a row shows and the cache lacks. The callback runs at once when
// nothing is missing, otherwise after the last path has answered, with or without a picture. Ids
// that CacheResources has not put into the visual map are passed over.
void CharacterTheaterResourceManagerModel::CacheStandingTexture(MCharacterTheater* theater, System::Action* callback) {
    auto* pending = managed::New<PathList>();
    for (MCharacterVisual* visual : *GetVisuals(theater->get_AppearanceVisualIds())) {
        System::String* path = visual->get_StandRawImagePath();
        // One load per distinct path: a visual shown twice in a row would otherwise load twice.
        if (System::String::IsNullOrEmpty(path) || standingTexCache_->ContainsKey(path) || pending->Contains(path))
            continue;
        pending->Add(path);
    }
    if (pending->Count() == 0) {
        if (callback != nullptr) callback->Invoke();
        return;
    }
    CharacterTheaterResourceManagerModel* self = this;
    // One delegate serves all paths of this call; the shared pending list tells which of them are
    // still out.
    auto* onLoaded = managed::NewDelegate<Common::RawImageLoader::Callback>(
        [self, pending, callback](System::String* path, MorvaEngine::Texture2D* texture) {
            self->OnStandingLoaded(pending, callback, path, texture);
        });
    // A copy to walk: a load that answers inside the call empties `pending`.
    auto* paths = managed::New<PathList>();
    paths->AddRange(pending);
    for (System::String* path : *paths)
        Common::RawImageLoader::LoadAsync(path, onLoaded, Pellings::CategoryEnum::TheaterTexture);
}

void CharacterTheaterResourceManagerModel::OnStandingLoaded(PathList* pending, System::Action* callback,
                                                            System::String* path, MorvaEngine::Texture2D* texture) {
    // A path that is no longer pending has been answered already. Ignoring it keeps the callback
    // from running twice.
    if (!pending->Remove(path)) return;
    if (texture == nullptr) {
        // The slot shows no picture; the row still goes on.
        Warn("theater standing picture not loaded: " + path->ToUTF8());
    } else {
        texture->set_wrapMode(MorvaEngine::TextureWrapMode::Clamp);
        MorvaEngine::Texture2D* previous = nullptr;
        // The entry can have been filled since the request, by an overlapping call or by
        // HoldStandingTexture. The older texture is destroyed unless it is the same object.
        if (standingTexCache_->TryGetValue(path, &previous) && previous != nullptr && previous != texture)
            MorvaEngine::Object::Destroy(previous);
        standingTexCache_->set_Item(path, texture);
    }
    // Failed paths have left the list as well, so a missing picture cannot hold up the row.
    if (pending->Count() != 0) return;
    if (callback != nullptr) callback->Invoke();
    Pellings::ResourceManager::KillByCategory(Pellings::CategoryEnum::TheaterTexture);
}

// Because the cache is keyed by path, other visuals with the same path lose their picture too.
void CharacterTheaterResourceManagerModel::RemoveStandingTextureCache(MCharacterVisual* visual) {
    if (visual == nullptr) return;
    System::String* path = visual->get_StandRawImagePath();
    MorvaEngine::Texture2D* texture = nullptr;
    if (path == nullptr || !standingTexCache_->TryGetValue(path, &texture)) return;
    if (texture != nullptr) MorvaEngine::Object::Destroy(texture);
    standingTexCache_->Remove(path);
}

void CharacterTheaterResourceManagerModel::RemoveUnusedStandingTextureCache(
    Menus::CharacterTheater::CharacterPositionContainerView* container) {
    using Menus::CharacterTheater::CharacterPositionContainerView;
    using Menus::CharacterTheater::CharacterPositionView;
    // A null container is an error here. The path overload reads a null list as nothing in use and
    // would empty the whole cache.
    if (container == nullptr) managed::ThrowNew<System::NullReferenceException>("container");
    auto* used = managed::New<PathList>();
    // The list is read right after this call, so ForShown has to run the action for the shown
    // views before it returns.
    container->ForShown(
        managed::NewDelegate<CharacterPositionContainerView::ViewAction>([used](CharacterPositionView* view) {
            if (MCharacterVisual* visual = view->get_CurrentVisual()) used->Add(visual->get_StandRawImagePath());
        }));
    RemoveUnusedStandingTextureCache(used);
}

// Keeps the listed paths and destroys the other standing textures. With a, b and c cached and only
// b in use, a and c go; a null or empty list removes them all.
void CharacterTheaterResourceManagerModel::RemoveUnusedStandingTextureCache(PathList* used) {
    auto* keep = managed::New<PathSet>();
    if (used != nullptr)
        for (System::String* path : *used)
            if (path != nullptr) keep->Add(path);
    // Entries are removed during the walk, which relies on get_Keys giving a snapshot.
    for (System::String* path : *standingTexCache_->get_Keys()) {
        if (keep->Contains(path)) continue;
        MorvaEngine::Texture2D* texture = standingTexCache_->get_Item(path);
        if (texture != nullptr) MorvaEngine::Object::Destroy(texture);
        standingTexCache_->Remove(path);
    }
}

// Destroys the cached objects and empties the resource maps, so it belongs after the play. The row
// states are not reset: GetCacheState can still answer Completed for a row whose background is
// gone.
void CharacterTheaterResourceManagerModel::UnLoadAllTexture() {
    for (int32_t id : *bkgCache_->get_Keys()) {
        if (MorvaEngine::Texture2D* texture = bkgCache_->get_Item(id)) MorvaEngine::Object::Destroy(texture);
        bkgCache_->set_Item(id, nullptr);
    }
    bkgCache_->Clear();
    bkgReferenceCount_->Clear();
    for (System::String* path : *standingTexCache_->get_Keys()) {
        if (MorvaEngine::Texture2D* texture = standingTexCache_->get_Item(path)) MorvaEngine::Object::Destroy(texture);
        standingTexCache_->Remove(path);
    }
    // Runs before the map is cleared, since the visuals are reached through it. Null entries stand
    // for ids without a visual row.
    for (MCharacterVisual* visual : *characterVisualCache_->get_Values())
        if (visual != nullptr && visual->get_HasResource2DId()) visual->UnLoadTexture();
    characterVisualCache_->Clear();
    standingTexCache_->Clear();
    // Only the originals are destroyed here; copies handed out by GetEmotion are not tracked by
    // this class.
    for (int32_t key : *emotionCache_->get_Keys()) {
        if (MorvaEngine::GameObject* icon = emotionCache_->get_Item(key)) MorvaEngine::Object::Destroy(icon);
        emotionCache_->set_Item(key, nullptr);
    }
    emotionCache_->Clear();
    for (int32_t key : *concentratedLinework_->get_Keys())
        if (MorvaEngine::GameObject* linework = concentratedLinework_->get_Item(key))
            MorvaEngine::Object::Destroy(linework);
    concentratedLinework_->Clear();
    // Dropped last, once the objects are destroyed, so that the resource manager does not hand a
    // destroyed one to a later request.
    Pellings::ResourceManager::KillByCategory(Pellings::CategoryEnum::Theater);
    Pellings::ResourceManager::KillByCategory(Pellings::CategoryEnum::TheaterTexture);
}

MORVA_BIND(CharacterTheaterResourceManagerModel) {
    MORVA_FIELD(theater_, managed::FieldAttr::Private);
    MORVA_FIELD(characterTheaters_, managed::FieldAttr::Private);
    MORVA_FIELD(isEnabledTextSpeed_, managed::FieldAttr::Private);
    MORVA_GETTER(Theater);
    MORVA_GETTER(CharacterTheaters);
    MORVA_GETTER(IsEnabledTextSpeed);
    MORVA_GETTER(IsCachingAny);
    MORVA_METHOD(GetVisual).Params("id");
    MORVA_METHOD(GetVisuals).Params("ids");
    MORVA_METHOD(GetBackground).Params("id");
    MORVA_METHOD(GetEmotion).Params("icon");
    MORVA_METHOD(GetConcentratedLinework).Params("type");
    MORVA_METHOD(GetAllConcentratedLineworks);
    MORVA_METHOD(GetStandingTexture).Params("visual");
    MORVA_METHOD(GetCacheState).Params("theater");
    MORVA_METHOD(CacheResources).Params("onCompleted");
    MORVA_METHOD(CacheStandingTexture).Params("theater, callback");
    MORVA_METHOD(RemoveStandingTextureCache).Params("visual");
    MORVA_METHOD(HoldStandingTexture).Params("visual, texture");
    // The name has two overloads, so the signature picks the one to register. The version that
    // takes a path list is not bound.
    MORVA_OVERLOAD(RemoveUnusedStandingTextureCache, (void(Menus::CharacterTheater::CharacterPositionContainerView*)))
        .Params("container");
    MORVA_METHOD(OnStartedTheater).Params("theater");
    MORVA_METHOD(OnProgress).Params("theater, order");
    MORVA_METHOD(UnLoadAllTexture);
}

}  // namespace Vantor::Model
