#pragma once
// What one play of the character theater needs besides its script: the rows of every theater in the play,
// the character visuals, the background and standing pictures, the emotion icons and the concentrated
// linework. Reserved backgrounds and the icons are made before the play; background pictures load one
// dynamic row ahead of the playing row and standing pictures when a row brings characters in. Everything in
// the caches belongs to the model, which destroys it on release.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class Action;
class String;
}  // namespace System
namespace System::Collections::Generic {
template <class T>
class List;
template <class K, class V>
class Dictionary;
}  // namespace System::Collections::Generic
namespace managed {
template <class T>
class Array;
}
namespace MorvaEngine {
class GameObject;
class Texture2D;
}  // namespace MorvaEngine
namespace Vantor::Model::Orvels {
class MCharacterTheater;
class MCharacterVisual;
}  // namespace Vantor::Model::Orvels
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
class CharacterPositionContainerView;
enum class EmotionIcon : int32_t;
enum class ConcentratedLineworkType : int32_t;
}  // namespace Vantor::Menus::CharacterTheater

namespace Vantor::Model {

// The state of one row's dynamic background.
enum class CharacterTheaterResourceManagerModelCacheState : int32_t { Waiting = 0, Caching = 1, Completed = 2 };
MORVA_ENUM_NAMED("Vantor.Model", CharacterTheaterResourceManagerModelCacheState,
                 "CharacterTheaterResourceManagerModel/CacheState", Waiting, Caching, Completed)

class CharacterTheaterResourceManagerModel : public System::Object {
    MORVA_CLASS("Vantor.Model", CharacterTheaterResourceManagerModel, System::Object)
  public:
    using CacheState = CharacterTheaterResourceManagerModelCacheState;
    using EmotionIcon = Menus::CharacterTheater::EmotionIcon;
    using ConcentratedLineworkType = Menus::CharacterTheater::ConcentratedLineworkType;
    using TheaterList = System::Collections::Generic::List<Orvels::MCharacterTheater*>;
    using VisualList = System::Collections::Generic::List<Orvels::MCharacterVisual*>;
    using IntList = System::Collections::Generic::List<int32_t>;
    using ColorMap = System::Collections::Generic::Dictionary<int32_t, MorvaEngine::Color>;
    using VisualMap = System::Collections::Generic::Dictionary<int32_t, Orvels::MCharacterVisual*>;
    using TextureMap = System::Collections::Generic::Dictionary<int32_t, MorvaEngine::Texture2D*>;
    using PathTextureMap = System::Collections::Generic::Dictionary<System::String*, MorvaEngine::Texture2D*>;
    using CountMap = System::Collections::Generic::Dictionary<int32_t, int32_t>;
    using StateMap = System::Collections::Generic::Dictionary<int32_t, CacheState>;
    using ObjectMap = System::Collections::Generic::Dictionary<int32_t, MorvaEngine::GameObject*>;

    static constexpr int32_t ReservedTransparentBackgroundId = 1;
    static constexpr const char* EffectPathFormat = "Effects/Menus/CharacterTheater/UI_EMO_{0:D3}";

    using Controller = Menus::CharacterTheater::CharacterTheaterController;
    // The theater is the player that owns the model.
    CharacterTheaterResourceManagerModel(Controller* theater, int32_t theaterId);
    CharacterTheaterResourceManagerModel(Controller* theater, IntList* theaterIds);

    Controller* get_Theater() const { return theater_; }
    TheaterList* get_CharacterTheaters() const { return characterTheaters_; }
    bool get_IsEnabledTextSpeed() const { return isEnabledTextSpeed_; }
    // A background load is in flight.
    bool get_IsCachingAny();

    // Lookups answer null (an empty array) for what is not cached.
    Orvels::MCharacterVisual* GetVisual(int32_t id);
    VisualList* GetVisuals(IntList* ids);
    MorvaEngine::Texture2D* GetBackground(int32_t id);
    // A new copy of the icon's template, owned by the caller.
    MorvaEngine::GameObject* GetEmotion(EmotionIcon icon);
    MorvaEngine::GameObject* GetConcentratedLinework(ConcentratedLineworkType type);
    managed::Array<MorvaEngine::GameObject*>* GetAllConcentratedLineworks();
    MorvaEngine::Texture2D* GetStandingTexture(Orvels::MCharacterVisual* visual);
    CacheState GetCacheState(Orvels::MCharacterTheater* theater);

    // The cache before the play: icons, reserved backgrounds, the looks' visuals preloaded, the linework; then
    // the narrators' visuals and the first dynamic background's load. onCompleted runs once the play may start.
    void CacheResources(System::Action* onCompleted);
    // The standing pictures of the row's appearing characters not cached yet, one load per path.
    void CacheStandingTexture(Orvels::MCharacterTheater* theater, System::Action* callback);
    void RemoveStandingTextureCache(Orvels::MCharacterVisual* visual);
    // A picture already at hand (one made in code) held as the visual's loaded standing picture, released with
    // the others; a visual without a standing picture's path holds none.
    void HoldStandingTexture(Orvels::MCharacterVisual* visual, MorvaEngine::Texture2D* texture);
    // Drops the standing pictures no shown slot of the container shows (a slot without a visual shows none); a
    // null container is a NullReferenceException.
    void RemoveUnusedStandingTextureCache(Menus::CharacterTheater::CharacterPositionContainerView* container);
    // Drops the standing pictures of every path not in `used`.
    void RemoveUnusedStandingTextureCache(System::Collections::Generic::List<System::String*>* used);
    // The next dynamic row's background starts loading while this row plays.
    void OnStartedTheater(Orvels::MCharacterTheater* theater);
    // After the background order of a dynamic row, the previous dynamic row's background is released unless
    // another row asked for it too.
    void OnProgress(Orvels::MCharacterTheater* theater, int32_t order);
    void UnLoadAllTexture();

  private:
    void ExecuteAllVisualPreLoad(System::Action* callback);
    void PreLoadOther(System::Action* callback);
    void LoadConcentratedLineworks();
    static MorvaEngine::Texture2D* CreateReservedTexture(MorvaEngine::Color color);
    Orvels::MCharacterTheater* GetFirstDynamicCachingRequiredTheater();
    Orvels::MCharacterTheater* GetNextDynamicCachingRequiredTheater(Orvels::MCharacterTheater* prev);
    Orvels::MCharacterTheater* GetPrevDyanmicCachingRequiredTheater(Orvels::MCharacterTheater* next);
    void CacheDynamically(Orvels::MCharacterTheater* theater);
    void OnBackgroundLoaded(int32_t rowId, int32_t backgroundId, System::String* path, MorvaEngine::Texture2D* texture);
    void OnStandingLoaded(System::Collections::Generic::List<System::String*>* pending, System::Action* callback,
                          System::String* path, MorvaEngine::Texture2D* texture);
    bool RequireConcentratedLineworkResource();

    ColorMap* reservedTextureColor_ = nullptr;
    VisualMap* characterVisualCache_ = nullptr;
    TextureMap* bkgCache_ = nullptr;
    PathTextureMap* standingTexCache_ = nullptr;
    CountMap* bkgReferenceCount_ = nullptr;
    StateMap* cacheState_ = nullptr;
    ObjectMap* emotionCache_ = nullptr;
    ObjectMap* concentratedLinework_ = nullptr;
    Controller* theater_ = nullptr;
    TheaterList* characterTheaters_ = nullptr;
    bool isEnabledTextSpeed_ = true;
};

}  // namespace Vantor::Model
