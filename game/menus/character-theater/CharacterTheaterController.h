#pragma once
// The theater player: plays the rows of one or more theaters as one scene. Each row becomes a list of
// commands grouped by execution order; the groups run one after another in ascending order (each at least a
// frame), the commands of a group together as coroutines of this object. When nothing is left a closing
// sequence runs and the scene is torn down; the skip button cuts it short. One theater plays at a time in
// the whole program; its per-play resource model is reachable class-wide while the play lasts.

#include <cstdint>

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class Camera;
class Coroutine;
class GameObject;
}  // namespace MorvaEngine
namespace System {
class Action;
class String;
}  // namespace System
namespace System::Collections::Generic {
template <class T>
struct Nullable;
template <class T>
class List;
template <class T>
class Queue;
template <class K, class V>
class Dictionary;
}  // namespace System::Collections::Generic
namespace managed {
template <class T>
class Array;
}
namespace Pinwale {
template <class... A>
class Func;
}
namespace Vantor::Model {
class CharacterTheaterResourceManagerModel;
}
namespace Vantor::Model::Orvels {
class MCharacterTheater;
}
class UIPanel;

namespace Vantor::Menus::CharacterTheater {

class TheaterEffect;

class CharacterTheaterController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.CharacterTheater", CharacterTheaterController, MorvaEngine::MonoBehaviour)
  public:
    using Resource = Model::CharacterTheaterResourceManagerModel;
    using Row = Model::Orvels::MCharacterTheater;
    using IntList = System::Collections::Generic::List<int32_t>;
    using EffectList = System::Collections::Generic::List<TheaterEffect*>;
    using TextMap = System::Collections::Generic::Dictionary<System::String*, System::String*>;
    using EffectHook = Pinwale::Func<Row*, EffectList*>;
    using TextParamHook = Pinwale::Func<Row*, TextMap*>;
    using EffectHookList = System::Collections::Generic::List<EffectHook*>;
    using TextParamHookList = System::Collections::Generic::List<TextParamHook*>;
    using PathList = System::Collections::Generic::List<System::String*>;
    using PanelArray = managed::Array<UIPanel*>;

    static constexpr const char* kPanelPaths[] = {
        "Menus/CharacterTheater/BackgroundPanel", "Menus/CharacterTheater/CharacterPanel",
        "Menus/CharacterTheater/WindowPanel", "Menus/CharacterTheater/FullScreenEffectPanel",
        "Menus/CharacterTheater/FillPanel"};

    CharacterTheaterController();

    // The play in progress anywhere (none when idle); a destroyed player no longer counts.
    static Resource* get_CurrentResource();
    // Makes a resource the class-wide current one outside a play, for views drawn without a player (a slot
    // showing a picture made in code); null lets it go. A play sets its own.
    static void set_CurrentResource(Resource* value);
    static CharacterTheaterController* get_Playing();

    // MorvaException "Can't play theater. Other theater is playing." while any player plays.
    void Play(int32_t theaterId, bool canSkip, bool fillScreen, System::Action* onStarted);
    void Play(IntList* theaterIds, bool canSkip, bool fillScreen, System::Action* onStarted);
    void DisplayEffectCharacterTheater(int32_t theaterId, int32_t baseDepth);
    void DisplayEffectCharacterTheater(IntList* theaterIds, int32_t baseDepth, System::Action* onStarted);
    void RegisterEffectHook(System::String* eventName, EffectHook* hook);
    void RegisterTextParamHook(System::String* eventName, TextParamHook* hook);
    void NamedFormattedWindowText(int32_t index, TextMap* parameters);
    void AddBaseDepth(int32_t depth);
    void SetAllPanelActive(bool active);
    // The UI camera's depth; no value without a camera.
    System::Collections::Generic::Nullable<float> get_UseCameraDepth();
    void set_UseCameraDepth(System::Collections::Generic::Nullable<float> value);
    bool get_LazyUnloading() const { return lazyUnloading; }
    void set_LazyUnloading(bool value) { lazyUnloading = value; }
    bool get_IsPlaying() const { return IsPlaying; }
    bool get_EnableSkip() const { return EnableSkip; }
    PanelArray* get_Panels();
    void Close();
    // The raw-image paths a theater needs: backgrounds first, then each visual's pictures.
    static PathList* GetRequiredRawImagePaths(int32_t theaterId);

    void Awake();
    void Update();
    void OnDestroy();

    System::Action* OnFinished = nullptr;
    managed::Ref<MorvaEngine::GameObject> UiRoot;

  private:
    using OrderQueue = System::Collections::Generic::Queue<int32_t>;
    using RowQueue = System::Collections::Generic::Queue<Row*>;
    using EffectMap = System::Collections::Generic::Dictionary<int32_t, EffectList*>;
    using CoroutineMap = System::Collections::Generic::Dictionary<System::String*, MorvaEngine::Coroutine*>;
    using EffectHookMap = System::Collections::Generic::Dictionary<System::String*, EffectHookList*>;
    using TextParamHookMap = System::Collections::Generic::Dictionary<System::String*, TextParamHookList*>;

    void OnCached();
    void OnSkip();
    Row* ScheduleTheaterEffect();
    bool HasUnexecutedProcess();
    void CancelPlayingEffects();
    void HideInScreen();
    MorvaEngine::Coroutine* ShowScreen();
    void Terminate();
    managed::Enumerator End();
    managed::Enumerator Skip();
    // A command's steps; one that ends with an exception is logged and counts as completed.
    managed::Enumerator RunEffect(TheaterEffect* effect, Row* row);
    MorvaEngine::Camera* FindFirstCamera();
    MorvaEngine::Camera* FindUseCamera();

    bool lazyUnloading = false;
    Resource* resource = nullptr;
    RowQueue* characterTheaters = nullptr;
    Row* currentTheater = nullptr;
    OrderQueue* currentExecutionOrder = nullptr;
    EffectMap* effects = nullptr;
    CoroutineMap* playingEffects = nullptr;
    EffectHookMap* effectHooks = nullptr;
    TextParamHookMap* textParamHooks = nullptr;
    // Commands an exception stopped, by key: they count as completed.
    System::Collections::Generic::Dictionary<System::String*, bool>* failedEffects = nullptr;
    bool started = false;
    bool ended = false;
    bool skipped = false;
    // The tear-down ran for this play; the closing and skip sequences of an earlier play no longer act.
    bool terminated = false;
    int32_t playSerial = 0;
    managed::Ref<UIPanel> backgroundPanel;
    managed::Ref<UIPanel> characterPanel;
    managed::Ref<UIPanel> windowPanel;
    managed::Ref<UIPanel> fullScreenPanel;
    managed::Ref<UIPanel> fillPanel;
    System::Action* onStarted = nullptr;
    managed::Ref<MorvaEngine::Camera> useCamera;
    bool IsPlaying = false;
    bool EnableSkip = false;

    inline static managed::StaticRoot<Resource> currentResource{};
    // A liveness-aware reference: a player destroyed mid-play no longer blocks the next one.
    inline static managed::StaticRoot<CharacterTheaterController> playing{};
};

}  // namespace Vantor::Menus::CharacterTheater
