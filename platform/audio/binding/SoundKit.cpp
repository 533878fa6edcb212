/*
 * Connects the game's managed sound classes to the soundengine functions: strings become UTF-8,
 * game objects become numeric ids, and enums cross by number. A post that wants its end reported
 * leaves a record in a shared map, and the engine carries only that record's number until
 * DeliverEventCallback looks it up again. The first SoundInitializer whose Awake starts the engine
 * owns it: its LateUpdate drives rendering and callbacks each frame, and its quit or destruction
 * shuts the engine down. SoundListener feeds the listening position separately, and the end of the
 * file registers the classes with the managed runtime.
 */
#include "platform/audio/binding/SoundKit.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/audio/SoundEngine.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace SoundKit {
namespace {

// A managed callback waiting for its event's end, under the number the engine hands back.
class CallbackRecord : public System::Object {
    MORVA_CLASS("SoundKit", CallbackRecord, System::Object)
  public:
    // Both references live here because the engine's own cookie is a plain 64-bit number and
    // cannot hold a managed object.
    EventCallback* callback = nullptr;
    System::Object* cookie = nullptr;
};

// Keyed by the number given to the engine as cookie. An entry goes when its callback is delivered,
// when its post fails, or when Term clears the map.
managed::StaticRoot<managed::Dictionary<int32_t, CallbackRecord*>> s_pendingCallbacks{managed::StaticImage::Game};
// Starts at 1 because PostEvent uses key 0 for "no callback recorded". Term does not reset it, so
// numbers carry on across a restart of the engine.
int32_t s_nextCookie = 1;
// Read only by Init, so a change while the engine runs waits for the next start.
bool s_manualRender = false;
SoundInitializer* s_owningInitializer = nullptr;  // compared only, never dereferenced
// True from the owning initializer's shutdown until the next successful Init. A direct call to
// Term leaves it as it was.
bool s_stoppedByInitializer = false;

// Makes the map on first use, so callers, Term included, never get null from it even when no event
// was posted.
managed::Dictionary<int32_t, CallbackRecord*>* PendingCallbacks() {
    if (s_pendingCallbacks.Get() == nullptr)
        s_pendingCallbacks = managed::New<managed::Dictionary<int32_t, CallbackRecord*>>();
    return s_pendingCallbacks.Get();
}

// The engine names an object by its instance id; "every object" is never one of them.
uint64_t ObjectId(MorvaEngine::GameObject* gameObject) { return uint64_t(uint32_t(gameObject->GetInstanceID())); }

soundengine::Vector3f ToEngine(const MorvaEngine::Vector3& v) { return soundengine::Vector3f{v.x, v.y, v.z}; }

// The null test comes first, so IsAlive is asked only about a real reference.
bool Alive(MorvaEngine::GameObject* gameObject) { return gameObject != nullptr && managed::IsAlive(gameObject); }

// Runs on the thread that posts the engine's callbacks (the initializer's LateUpdate).
void DeliverEventCallback(uint32_t type, const soundengine::CallbackInfo& info) {
    CallbackRecord* record = nullptr;
    const int32_t key = int32_t(info.cookie);
    // A number without a record is ignored, for example one whose record Term has already cleared.
    if (!PendingCallbacks()->TryGetValue(key, &record)) return;
    // Removed before the callback runs, so the entry is gone even if the callback throws, and a
    // callback that posts new events or calls Term finds the map already settled. The local
    // pointer still serves the call below.
    PendingCallbacks()->Remove(key);
    auto* args = managed::New<EventCallbackInfo>();
    args->cookie = record->cookie;
    // Undoes the widening in ObjectId: 4294967294 becomes instance id -2 again.
    args->gameObjectId = int32_t(uint32_t(info.gameObject));
    args->playingId = info.playingId;
    args->eventId = info.eventId;
    // A managed exception is caught and logged here instead of passing up through the engine's
    // PostCallbacks, so the other waiting callbacks still get their turn. The cookie reaches the
    // callback twice, as its first argument and inside args.
    if (System::Exception* e =
            managed::CatchManaged([&] { record->callback->Invoke(record->cookie, CallbackType(type), args); })) {
        MorvaEngine::Debug::LogException(e);
    }
}

}  // namespace

// Asking for the path also creates the folder. The result ends in a slash, so a file name can be
// appended directly.
System::String* SoundEngine::GetBankFolderPath() {
    const std::string base = managed::ToUTF8(MorvaEngine::Application::get_persistentDataPath());
    if (base.empty()) return System::String::Empty();  // no persistent folder: no bank folder either
    const std::string folder = base + "/" + BankFolderName;
    std::error_code ec;
    // The error_code overload reports a failure through ec instead of throwing. The path is
    // returned whatever ec says.
    std::filesystem::create_directories(folder, ec);
    return System::String::New(folder + "/");
}

SoundResult SoundEngine::Init() {
    soundengine::InitSettings settings;
    settings.basePath = managed::ToUTF8(GetBankFolderPath());
    // Without a bank folder the engine is not started at all, and the stopped flag keeps its
    // value.
    if (settings.basePath.empty()) return SoundResult::Fail;
    // The banks shipped in the application's streaming assets, as the bank kit's platform storage reads
    // them when the bank folder has none yet.
    if (const std::string packaged = managed::ToUTF8(MorvaEngine::Application::get_streamingAssetsPath());
        !packaged.empty())
        settings.packagedPath = packaged + "/Audio/";
    settings.manualRender = s_manualRender;
    // The cast keeps the number, so SoundResult has to use the same values as soundengine::Result,
    // here and in the other wrappers.
    const auto result = SoundResult(soundengine::Init(settings));
    // Cleared only on success: a failed start, including one refused because the engine already
    // runs, leaves EngineStopped answering as before.
    if (result == SoundResult::Success) s_stoppedByInitializer = false;
    return result;
}

void SoundEngine::Term() {
    soundengine::Term();
    // The engine drops its waiting callbacks in Term, so these records would never be collected by
    // a delivery. Clearing them lets go of the callbacks and cookies they hold.
    PendingCallbacks()->Clear();
}

bool SoundEngine::IsInitialized() { return soundengine::IsInitialized(); }

SoundResult SoundEngine::LoadBank(System::String* bankName, int32_t memoryPoolId, uint32_t* bankId) {
    uint32_t id = 0;
    const auto result = SoundResult(soundengine::LoadBank(managed::ToUTF8(bankName), memoryPoolId, &id));
    // The caller may pass null when it does not need the id. Otherwise it gets 0 unless the engine
    // filled one in.
    if (bankId != nullptr) *bankId = id;
    return result;
}

SoundResult SoundEngine::UnloadBank(System::String* bankName) {
    return SoundResult(soundengine::UnloadBank(managed::ToUTF8(bankName)));
}

SoundResult SoundEngine::LoadBankAhead(System::String* bankName) {
    return SoundResult(soundengine::LoadBankAhead(managed::ToUTF8(bankName)));
}

SoundResult SoundEngine::CancelBankAhead(System::String* bankName) {
    return SoundResult(soundengine::CancelBankAhead(managed::ToUTF8(bankName)));
}

uint32_t SoundEngine::PostEvent(System::String* eventName, MorvaEngine::GameObject* gameObject) {
    // With no callback and no flags the key stays 0, so nothing is added to the pending map.
    return PostEvent(eventName, gameObject, 0, nullptr, nullptr);
}

uint32_t SoundEngine::PostEvent(System::String* eventName, MorvaEngine::GameObject* gameObject, uint32_t flags,
                                EventCallback* callback, System::Object* cookie) {
    // A null or destroyed object posts nothing and gives 0, the same answer as an unknown event.
    if (!Alive(gameObject)) return 0;
    // The id is the 32-bit instance id widened without its sign: -2 becomes 4294967294. The upper
    // half stays zero, so it cannot equal kAllObjects, which has all 64 bits set.
    const uint64_t object = ObjectId(gameObject);
    // Set before the post, so the new instance starts from where the object is now. The engine
    // keeps the position for the object's next post even while it is idle.
    soundengine::SetObjectPosition(object, ToEngine(gameObject->get_transform()->get_position()));
    int32_t key = 0;
    // Both are needed: a callback without the EndOfEvent flag is not recorded and never called,
    // and the flag without a callback still goes to the engine but has nothing to deliver.
    if (callback != nullptr && (flags & uint32_t(CallbackType::EndOfEvent)) != 0) {
        key = s_nextCookie++;
        if (s_nextCookie <= 0) s_nextCookie = 1;
        auto* record = managed::New<CallbackRecord>();
        record->callback = callback;
        record->cookie = cookie;
        // Stored before the post, so the record is already there whenever the engine reports the
        // end.
        PendingCallbacks()->set_Item(key, record);
    }
    const uint32_t playingId = soundengine::PostEvent(managed::ToUTF8(eventName), object, flags,
                                                      key != 0 ? &DeliverEventCallback : nullptr, uint64_t(key));
    // A post that failed has no end to report, so its record would otherwise stay until Term.
    if (playingId == 0 && key != 0) PendingCallbacks()->Remove(key);
    return playingId;
}

SoundResult SoundEngine::ExecuteActionOnEvent(System::String* eventName, ActionOnEventType action,
                                              MorvaEngine::GameObject* gameObject, int32_t transitionDuration,
                                              CurveInterpolation fadeCurve) {
    // Playing id 0 means no single instance is picked: the action reaches the event's instances on
    // the object.
    return ExecuteActionOnEvent(eventName, action, gameObject, transitionDuration, fadeCurve, 0);
}

SoundResult SoundEngine::ExecuteActionOnEvent(System::String* eventName, ActionOnEventType action,
                                              MorvaEngine::GameObject* gameObject, int32_t transitionDuration,
                                              CurveInterpolation fadeCurve, uint32_t playingId) {
    // A null or destroyed object widens the action to every object, unlike PostEvent and StopAll,
    // which then do nothing. A non-zero playingId narrows it to that one instance.
    const uint64_t object = Alive(gameObject) ? ObjectId(gameObject) : soundengine::kAllObjects;
    return SoundResult(soundengine::ExecuteActionOnEvent(managed::ToUTF8(eventName), soundengine::ActionOnEvent(action),
                                                         object, transitionDuration, soundengine::Curve(fadeCurve),
                                                         playingId));
}

void SoundEngine::StopPlayingID(uint32_t playingId) { soundengine::StopPlayingID(playingId); }

void SoundEngine::StopPlayingID(uint32_t playingId, int32_t transitionDuration, CurveInterpolation fadeCurve) {
    soundengine::StopPlayingID(playingId, transitionDuration, soundengine::Curve(fadeCurve));
}

void SoundEngine::StopAll() { soundengine::StopAll(); }

void SoundEngine::StopAll(MorvaEngine::GameObject* gameObject) {
    // A null or destroyed object stops nothing here. Stopping everything takes the overload
    // without arguments.
    if (Alive(gameObject)) soundengine::StopAll(ObjectId(gameObject));
}

SoundResult SoundEngine::SetParameter(System::String* name, float value) {
    return SoundResult(soundengine::SetParameter(managed::ToUTF8(name), value));
}

SoundResult SoundEngine::SetParameter(System::String* name, float value, MorvaEngine::GameObject* gameObject) {
    // Without a live object the value is set globally, through the overload above.
    if (!Alive(gameObject)) return SetParameter(name, value);
    return SoundResult(soundengine::SetParameter(managed::ToUTF8(name), value, ObjectId(gameObject)));
}

SoundResult SoundEngine::GetParameter(System::String* name, MorvaEngine::GameObject* gameObject, float* value,
                                      ParameterValueType* type) {
    const uint64_t object = Alive(gameObject) ? ObjectId(gameObject) : soundengine::kAllObjects;
    // `type` goes both ways: it brings in the preferred kind of value and takes out the kind that
    // answered. A null pointer asks with 0, the Default preference.
    auto answered = soundengine::ParameterValueType(type != nullptr ? int32_t(*type) : 0);
    const auto result = SoundResult(soundengine::GetParameter(managed::ToUTF8(name), object, value, &answered));
    // Written back whatever the result, so a caller that reuses the variable should set its
    // preference again before the next call.
    if (type != nullptr) *type = ParameterValueType(answered);
    return result;
}

void SoundEngine::ForgetObject(MorvaEngine::GameObject* gameObject) {
    // Tests only for null, not with Alive, so an object already destroyed can still have its
    // instances stopped and its parameters dropped.
    if (gameObject != nullptr) soundengine::ForgetObject(ObjectId(gameObject));
}

SoundResult SoundEngine::Suspend() { return SoundResult(soundengine::Suspend()); }

SoundResult SoundEngine::WakeupFromSuspend() { return SoundResult(soundengine::WakeupFromSuspend()); }

SoundResult SoundEngine::RenderAudio() { return SoundResult(soundengine::RenderAudio()); }

// DeliverEventCallback runs inside this call, so managed callbacks execute on the calling thread
// before it returns.
int32_t SoundEngine::PostCallbacks() { return soundengine::PostCallbacks(); }

void SoundEngine::SetManualRenderForTests(bool manual) { s_manualRender = manual; }

// --- Behaviours ----------------------------------------------------------------------------------------

void SoundInitializer::Awake() {
    // Done before the check below, so the object of an initializer that does not own the engine
    // also survives scene changes.
    MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
    if (SoundEngine::IsInitialized()) return;  // another initializer runs the engine
    // Ownership is taken only when the start succeeds. After a failure this component stays
    // passive: its LateUpdate and OnApplicationQuit return at once.
    if (SoundEngine::Init() == SoundResult::Success) {
        ownsEngine_ = true;
        s_owningInitializer = this;
    }
}

void SoundInitializer::LateUpdate() {
    if (!ownsEngine_) return;
    // Rendering comes first because it finds the ended instances, whose callbacks PostCallbacks
    // then delivers in the same frame. The other way round they would wait for the next frame.
    SoundEngine::RenderAudio();
    SoundEngine::PostCallbacks();
}

void SoundInitializer::OnApplicationQuit() {
    if (!ownsEngine_) return;
    // Ownership is given up before Term, so a later OnDestroy or a second quit finds nothing to do
    // and the engine is shut down once.
    ownsEngine_ = false;
    s_owningInitializer = nullptr;
    SoundEngine::Term();
    s_stoppedByInitializer = true;
}

void SoundInitializer::OnDestroy() {
    // Covers an owner destroyed without a quit message. After a quit the pointer is null, so this
    // does nothing, and destroying another initializer leaves the engine running.
    if (s_owningInitializer == this) OnApplicationQuit();
}

bool SoundInitializer::EngineStopped() { return s_stoppedByInitializer; }

void SoundListener::LateUpdate() {
    // Sent each frame whether or not an initializer owns the engine. Nothing here orders it
    // against SoundInitializer's LateUpdate, so a new position may take effect one render later.
    MorvaEngine::Transform* transform = get_transform();
    soundengine::SetListenerPosition(ToEngine(transform->get_position()), ToEngine(transform->get_forward()),
                                     ToEngine(transform->get_up()));
}

// --- Registration ----------------------------------------------------------------------------------------

MORVA_BIND(CallbackRecord) {
    MORVA_FIELD(callback);
    MORVA_FIELD(cookie);
}

MORVA_BIND(CallbackInfo) {
    MORVA_FIELD(cookie);
    MORVA_FIELD(gameObjectId);
}

// DeliverEventCallback also fills cookie and gameObjectId, which are bound with CallbackInfo
// above.
MORVA_BIND(EventCallbackInfo) {
    MORVA_FIELD(playingId);
    MORVA_FIELD(eventId);
}

MORVA_BIND(EventCallback) {}

MORVA_BIND(SoundEngine) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // Abstract together with sealed is how managed metadata marks a static class, one that can be
    // neither instantiated nor derived from.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(GetBankFolderPath, kStatic);
    MORVA_METHOD(Init, kStatic);
    MORVA_METHOD(Term, kStatic);
    MORVA_METHOD(IsInitialized, kStatic);
    MORVA_METHOD(LoadBank, kStatic).Params("bankName, memoryPoolId, bankId");
    MORVA_METHOD(UnloadBank, kStatic).Params("bankName");
    MORVA_METHOD(LoadBankAhead, kStatic).Params("bankName");
    MORVA_METHOD(CancelBankAhead, kStatic).Params("bankName");
    // An overloaded name needs its full signature to say which function is meant. The names in
    // Params follow the order of the parameters.
    MORVA_OVERLOAD(PostEvent, (uint32_t(System::String*, MorvaEngine::GameObject*)), kStatic)
        .Params("eventName, gameObject");
    MORVA_OVERLOAD(PostEvent,
                   (uint32_t(System::String*, MorvaEngine::GameObject*, uint32_t, EventCallback*, System::Object*)),
                   kStatic)
        .Params("eventName, gameObject, flags, callback, cookie");
    MORVA_OVERLOAD(
        ExecuteActionOnEvent,
        (SoundResult(System::String*, ActionOnEventType, MorvaEngine::GameObject*, int32_t, CurveInterpolation)),
        kStatic)
        .Params("eventName, action, gameObject, transitionDuration, fadeCurve");
    MORVA_OVERLOAD(ExecuteActionOnEvent,
                   (SoundResult(System::String*, ActionOnEventType, MorvaEngine::GameObject*, int32_t,
                                CurveInterpolation, uint32_t)),
                   kStatic)
        .Params("eventName, action, gameObject, transitionDuration, fadeCurve, playingId");
    MORVA_OVERLOAD(StopPlayingID, (void(uint32_t)), kStatic).Params("playingId");
    MORVA_OVERLOAD(StopPlayingID, (void(uint32_t, int32_t, CurveInterpolation)), kStatic)
        .Params("playingId, transitionDuration, fadeCurve");
    MORVA_OVERLOAD(StopAll, (void()), kStatic);
    MORVA_OVERLOAD(StopAll, (void(MorvaEngine::GameObject*)), kStatic).Params("gameObject");
    MORVA_OVERLOAD(SetParameter, (SoundResult(System::String*, float)), kStatic).Params("name, value");
    MORVA_OVERLOAD(SetParameter, (SoundResult(System::String*, float, MorvaEngine::GameObject*)), kStatic)
        .Params("name, value, gameObject");
    MORVA_METHOD(GetParameter, kStatic).Params("name, gameObject, value, type");
    MORVA_METHOD(ForgetObject, kStatic).Params("gameObject");
    MORVA_METHOD(Suspend, kStatic);
    MORVA_METHOD(WakeupFromSuspend, kStatic);
    MORVA_METHOD(RenderAudio, kStatic);
    MORVA_METHOD(PostCallbacks, kStatic);
}

MORVA_BIND(SoundInitializer) {
    MORVA_METHOD(Awake);
    MORVA_METHOD(LateUpdate);
    MORVA_METHOD(OnApplicationQuit);
    MORVA_METHOD(OnDestroy);
}

MORVA_BIND(SoundListener) { MORVA_METHOD(LateUpdate); }

void SoundKitClasses::Register(managed::Image* image) {
    using List = managed::ClassList<SoundResult, CallbackType, ActionOnEventType, CurveInterpolation,
                                    ParameterValueType, CallbackInfo, EventCallbackInfo, EventCallback, CallbackRecord,
                                    SoundEngine, SoundInitializer, SoundListener>;
    // Stops the build when a type is added to or removed from the list without changing
    // kClassCount in the header to match.
    static_assert(List::kCount == kClassCount, "SoundKit.h counts the binding's classes");
    List::Register(image);
}

}  // namespace SoundKit
