/*
 * Keeps sound banks loaded on demand and posts events to the sound engine, remembering enough to
 * stop them again. A play request turns its event name into a bank name through the delegate given
 * to Initialize, loads that bank if needed, posts the event and records the playing id. Effects
 * keep their ids in a dictionary by event name, while music has a single id and name. Both kinds
 * of bank go through LoadInto, which can empty a whole list when memory runs short, so code that
 * loads must expect its dictionaries to change. Awake has to run first, then Initialize, then any
 * play call.
 */
#include "framework/sound/Sound.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "plugins/ios/QMPWwise.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/web/WWW.h"

namespace Pinwale::Wwise {
namespace {
using SoundKit::SoundEngine;
using SoundKit::SoundResult;
using TextMap = managed::Dictionary<System::String*, System::String*>;
using IdMap = managed::Dictionary<System::String*, uint32_t>;

// The one shared instance, written by get_Instance and read there and in EndCallback. Awake does
// not register itself here, so a Sound added to a game object by other means is not the shared
// one.
managed::StaticRoot<Sound> s_soundInstance{managed::StaticImage::Game};

ILogger* SoundLogger() { return Logger::Get<Sound>(); }

System::String* Text(const char* text) { return System::String::New(text); }

// Sends a format with numbered placeholders to the logger method passed as a member pointer, so
// one helper serves Warn and Error.
template <class... A>
void LogFormat(void (ILogger::*level)(System::Object*, managed::Array<System::Object*>*), const char* format,
               A... args) {
    auto* array = managed::Array<System::Object*>::New(int32_t(sizeof...(A)));
    // The comma fold runs left to right, so the first argument lands in slot 0 and fills {0}. With
    // a boxed result and a bank name, the result is {0} and the name is {1}.
    int32_t i = 0;
    ((array->Get()[i++] = args), ...);
    (SoundLogger()->*level)(Text(format), array);
}

// ArgumentNullException as the platform words one made from a parameter name.
[[noreturn]] void ThrowNullArgument(const char* text) {
    managed::ThrowNew<System::ArgumentNullException>("Argument cannot be null.\nParameter name: %s", text);
}

// An empty name raises the same exception as a null one. The text is put in as the parameter name,
// so callers pass the whole phrase that should appear in the message.
void RequireName(System::String* name, const char* text) {
    if (System::String::IsNullOrEmpty(name)) ThrowNullArgument(text);
}

// The keys of a dictionary, copied (the dictionary may change while they are walked).
template <class V>
managed::List<System::String*>* KeysOf(managed::Dictionary<System::String*, V>* map) {
    return map->get_Keys();
}

// Ids are stored in the bank lists as decimal text: 42 becomes "42".
System::String* IdText(uint32_t id) { return System::String::New(std::to_string(id)); }

// The platform number for which CreateBank reads the bank out of the application package instead
// of copying a plain file.
constexpr int32_t kAndroidPlatform = 11;
}  // namespace

Sound* Sound::get_Instance() {
    Sound* current = s_soundInstance.Get();
    // A reference can be non-null while its object is no longer alive, so both are tested. Either
    // failure leads to a new game object and a new component.
    if (current != nullptr && managed::IsAlive(current)) return current;
    auto* gameObject = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("Sound"));
    Sound* sound = gameObject->AddComponent<Sound>();
    s_soundInstance = sound;
    return sound;
}

// Creates the four dictionaries. The load, unload and play methods use them without a null check,
// so none of those may run earlier.
void Sound::Awake() {
    MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
    bankIdList = managed::New<TextMap>();
    bankIdListBGM = managed::New<TextMap>();
    playingIdList = managed::New<IdMap>();
    playingIdCtrList = managed::New<IdMap>();
    curBgmName = System::String::Empty();
}

// playingBgmId is kept on purpose of the flow here: with the name emptied, the next PlayBGM gets
// past its same-name test, and SetBGMEvent then stops the old id before posting.
void Sound::Initialize(BankResponceDelegate* bankResponce) {
    bankResponceDelegate = bankResponce;
    bankIdList->Clear();
    bankIdListBGM->Clear();
    playingIdList->Clear();
    playingIdCtrList->Clear();
    curBgmName = System::String::Empty();
    InitBank();
}

// --- The initialization bank ------------------------------------------------------------------------

void Sound::InitBank() {
    const std::string folder = Platform::GetPersistentDirectoryPath(MORVA_LITERAL("Audio/"))->ToUTF8();
    System::String* path = System::String::New(folder + "/" + InitBankName);
    std::error_code ec;
    // With an error code, exists does not throw and answers false on failure, so an unreadable
    // path also starts the copy. A file already present is left as it is, even if the packaged one
    // differs.
    if (!std::filesystem::exists(path->ToUTF8(), ec)) StartCoroutine(CreateBank(path, Text(InitBankName)));
}

// A coroutine: the plain copy ends in its first step without yielding, while the package read
// spreads over as many steps as the request takes.
managed::Enumerator Sound::CreateBank(System::String* filePath, System::String* bankName) {
    const std::string destination = filePath->ToUTF8();
    if (int32_t(MorvaEngine::Application::get_platform()) != kAndroidPlatform) {
        System::String* baseFilePath = System::String::New(
            MorvaEngine::Application::get_streamingAssetsPath()->ToUTF8() + "/Audio/" + bankName->ToUTF8());
        std::error_code ec;
        if (std::filesystem::exists(baseFilePath->ToUTF8(), ec)) {
            std::filesystem::copy_file(baseFilePath->ToUTF8(), destination,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        } else {
            LogFormat(&ILogger::Error, "Bank file not found:{0}", baseFilePath);
        }
        co_return;
    }
    // The package is an archive there: read the bank through an engine web request.
    System::String* url = System::String::New("jar:file://" + MorvaEngine::Application::get_dataPath()->ToUTF8() +
                                              "!/assets/Audio/" + bankName->ToUTF8());
    // Each yield hands control back to the caller, and the request is polled again on the next
    // resume, so waiting does not block.
    auto* request = managed::New<MorvaEngine::WWW>(url);
    while (!request->get_isDone()) co_yield nullptr;
    managed::Array<uint8_t>* bytes = request->get_bytes();
    // Binary mode stops the stream from translating bytes that look like line ends.
    std::ofstream out(destination, std::ios::binary);
    if (bytes != nullptr) out.write(reinterpret_cast<const char*>(bytes->Get()), bytes->Length());
}

// --- Banks --------------------------------------------------------------------------------------------

void Sound::PreloadSE(System::String* bankName) { LoadSE(bankName); }

// Names load one at a time, so a null or empty text raises from LoadInto partway through, with the
// earlier banks already loaded.
void Sound::PreloadSE(System::Collections::IEnumerator* bankNames) {
    managed::Ptr<System::Collections::IEnumerator> names(bankNames);
    while (names->MoveNext()) LoadSE(managed::Cast<System::String*>(names->get_Current()));
}

void Sound::PreloadBGM(System::String* bankName) { LoadBGM(bankName); }

void Sound::PreloadBGM(System::Collections::IEnumerator* bankNames) {
    managed::Ptr<System::Collections::IEnumerator> names(bankNames);
    while (names->MoveNext()) LoadBGM(managed::Cast<System::String*>(names->get_Current()));
}

void Sound::LoadSE(System::String* bankName) { LoadInto(bankName, false); }

void Sound::LoadBGM(System::String* bankName) { LoadInto(bankName, true); }

// A bank sits in at most one list, and the list it loaded into decides which unload calls release
// it. For example, a bank preloaded as an effect stays in bankIdList when music later asks for it,
// and UnloadBGMList leaves it loaded.
void Sound::LoadInto(System::String* bankName, bool music) {
    RequireName(bankName, "bankName was null");
    TextMap* own = music ? bankIdListBGM : bankIdList;
    if (own->ContainsKey(bankName)) return;
    if ((music ? bankIdList : bankIdListBGM)->ContainsKey(bankName)) {
        SoundLogger()->Info(Text(music ? "Bank found in SEList" : "Bank found in BGMList"));
        return;
    }
    uint32_t bankId = 0;
    SoundResult result = SoundEngine::LoadBank(bankName, -1, &bankId);
    if (result == SoundResult::Success) {
        own->set_Item(bankName, IdText(bankId));
        return;
    }
    // Only a memory shortage is worth a retry, since unloading banks would not cure other results.
    if (result != SoundResult::InsufficientMemory) {
        LogFormat(&ILogger::Error, "Bank Load Failure result: {0} BankName:{1}", managed::Box(result), bankName);
        return;
    }
    LogFormat(&ILogger::Warn,
              music ? "Bank Load not Success result:{0} BankName:{1}" : "Bank Load Not Success result:{0} BankName:{1}",
              managed::Box(result), bankName);
    // Free this list's banks (and, for effects, forget their posts), then try once more.
    UnloadBankList(own);
    // Emptying these dictionaries also removes the entry SetEvent has just made for the event it
    // is about to post, which is why SetEvent checks again after loading.
    if (!music) {
        playingIdList->Clear();
        playingIdCtrList->Clear();
    }
    // With A and B in the list and C short of memory, A and B are unloaded first. If this second
    // load succeeds the list holds only C; if it fails the list stays empty and the error is
    // logged.
    result = SoundEngine::LoadBank(bankName, -1, &bankId);
    if (result == SoundResult::Success) {
        own->set_Item(bankName, IdText(bankId));
    } else {
        LogFormat(&ILogger::Error, "Bank Load Failure result: {0} BankName:{1}", managed::Box(result), bankName);
    }
}

bool Sound::HasLoadedSEName(System::String* bankName) { return bankIdList->ContainsKey(bankName); }
bool Sound::HasLoadedBGMName(System::String* bankName) { return bankIdListBGM->ContainsKey(bankName); }

bool Sound::HasLoadedSEId(System::String* bankId) {
    for (auto& entry : *bankIdList)
        if (System::String::Equals(entry.value, bankId)) return true;
    return false;
}

bool Sound::HasLoadedBGMId(System::String* bankId) {
    for (auto& entry : *bankIdListBGM)
        if (System::String::Equals(entry.value, bankId)) return true;
    return false;
}

// The entry goes even if the engine refuses the unload, which UnloadBank only logs, so a later
// LoadSE asks the engine again. An unknown name does nothing.
void Sound::UnloadSE(System::String* bankName) {
    if (!HasLoadedSEName(bankName)) return;
    UnloadBank(bankName);
    bankIdList->Remove(bankName);
}

void Sound::UnloadBGM(System::String* bankName) {
    if (!HasLoadedBGMName(bankName)) return;
    // Stops the current music whichever loaded music bank is named, because the playing id is not
    // tied to a bank. It comes before the unload so the event is not left playing from a bank
    // being released.
    StopBGM();
    UnloadBank(bankName);
    bankIdListBGM->Remove(bankName);
}

void Sound::UnloadSEList() { UnloadBankList(bankIdList); }

void Sound::UnloadBGMList() {
    StopBGM();
    UnloadBankList(bankIdListBGM);
}

void Sound::UnloadAllBank() {
    UnloadSEList();
    StopBGM();
    UnloadBGMList();
}

void Sound::ReloadSE() {
    if (bankIdList->get_Count() == 0) return;
    // The names must be taken before unloading, which clears the dictionary. If a load below runs
    // out of memory, LoadInto drops the banks reloaded so far: with A, B and C, a shortage at C
    // can leave only C.
    managed::List<System::String*>* names = KeysOf(bankIdList);
    UnloadSEList();
    for (int32_t i = 0; i < names->get_Count(); ++i) LoadSE((*names)[i]);
}

void Sound::ReloadBGM() {
    if (bankIdListBGM->get_Count() == 0) return;
    managed::List<System::String*>* names = KeysOf(bankIdListBGM);
    // The music is not started again after the reload; a new PlayBGM call is needed, and the
    // emptied current name lets it use the same event.
    StopBGM();
    UnloadBGMList();
    for (int32_t i = 0; i < names->get_Count(); ++i) LoadBGM((*names)[i]);
}

// Clears the list whatever each unload returned, so afterwards every bank in it counts as not
// loaded.
void Sound::UnloadBankList(TextMap* list) {
    managed::List<System::String*>* names = KeysOf(list);
    for (int32_t i = 0; i < names->get_Count(); ++i) UnloadBank((*names)[i]);
    list->Clear();
}

void Sound::UnloadBank(System::String* bankName) {
    const SoundResult result = SoundEngine::UnloadBank(bankName);
    if (result != SoundResult::Success)
        LogFormat(&ILogger::Warn, "Unload not Success Result:{0} bankName:{1}", managed::Box(result), bankName);
}

// --- Effects ------------------------------------------------------------------------------------------

void Sound::PlaySE(System::String* eventName, MorvaEngine::GameObject* soundPosition) {
    // The mapping is called before the names are checked, so it can receive a null event name. If
    // it returns null or an empty text, SetEvent raises ArgumentNullException.
    SetEvent(bankResponceDelegate->Invoke(eventName), eventName, soundPosition);
}

// The bank name is only validated on this path, so an event the mapping has no bank for raises an
// exception instead of being ignored.
void Sound::StopSE(System::String* eventName) { StopEvent(bankResponceDelegate->Invoke(eventName), eventName); }

void Sound::SetEvent(System::String* bankName, System::String* eventName, MorvaEngine::GameObject* place) {
    RequireName(bankName, "bankName was Null");
    RequireName(eventName, "eventName was Null");
    // Without a position the event is posted on this behaviour's own game object.
    if (place == nullptr) place = get_gameObject();
    if (!playingIdList->ContainsKey(eventName)) {
        playingIdList->set_Item(eventName, 0);
        playingIdCtrList->set_Item(eventName, 0);
    }
    LoadSE(bankName);
    // The memory retry forgets every post: the event's entries are made again and it is posted.
    if (!playingIdCtrList->ContainsKey(eventName)) {
        playingIdList->set_Item(eventName, 0);
        playingIdCtrList->set_Item(eventName, 0);
    }
    uint32_t count = 0;
    playingIdCtrList->TryGetValue(eventName, &count);
    // Counts posts since the last reset, while playingIdList keeps only the newest id. Posting one
    // event twice with ids 7 and 9 gives count 2 and id 9.
    playingIdCtrList->set_Item(eventName, count + 1);
    const uint32_t playingId =
        SoundEngine::PostEvent(eventName, place, uint32_t(SoundKit::CallbackType::EndOfEvent),
                               managed::NewDelegate<SoundKit::EventCallback>(&Sound::EndCallback), nullptr);
    playingIdList->set_Item(eventName, playingId);
}

// Static, so it finds the instance through the root. It does not call get_Instance, which could
// create a new game object from a late callback.
void Sound::EndCallback(System::Object*, SoundKit::CallbackType, SoundKit::CallbackInfo* info) {
    if (info == nullptr) return;
    Sound* sound = s_soundInstance.Get();
    auto* ended = dynamic_cast<SoundKit::EventCallbackInfo*>(info);
    if (sound == nullptr || ended == nullptr) return;
    for (auto& entry : *sound->playingIdList) {
        // Only the newest post of an event matches. With ids 7 and 9 posted, the end of 7 changes
        // nothing and the end of 9 sets the count to 0.
        if (entry.value != ended->playingId) continue;
        System::String* eventName = entry.key;
        sound->playingIdCtrList->set_Item(eventName, 0);
        return;
    }
}

bool Sound::IsPlaySE(System::String* eventName) {
    uint32_t playingId = 0;
    return playingIdList->TryGetValue(eventName, &playingId) && playingId != 0;
}

void Sound::StopEvent(System::String* bankName, System::String* eventName) {
    RequireName(bankName, "bankName was null");
    RequireName(eventName, "eventName was null");
    // A missing entry and an id of 0 both mean there is nothing to stop, so stopping twice is
    // harmless.
    if (!IsPlaySE(eventName)) return;
    uint32_t playingId = 0;
    playingIdList->TryGetValue(eventName, &playingId);
    SoundEngine::StopPlayingID(playingId);
    playingIdList->set_Item(eventName, 0);
}

void Sound::StopAllEvent() {
    StopBGM();
    // Walks a copy of the keys because the loop writes to the same dictionary.
    managed::List<System::String*>* names = KeysOf(playingIdList);
    for (int32_t i = 0; i < names->get_Count(); ++i) {
        uint32_t playingId = 0;
        if (!playingIdList->TryGetValue((*names)[i], &playingId) || playingId == 0) continue;
        SoundEngine::StopPlayingID(playingId);
        playingIdList->set_Item((*names)[i], 0);
    }
}

// --- Music --------------------------------------------------------------------------------------------

void Sound::PlayBGM(System::String* eventName, MorvaEngine::GameObject* soundPosition) {
    RequireName(eventName, "eventName was null");
    // Asking for the current music again does not restart it. The name check above keeps an empty
    // event name from matching the empty text StopBGM leaves here.
    if (System::String::Equals(eventName, curBgmName)) return;
    // Leaves the current name untouched, so the same request can succeed later. Effects have no
    // such test.
    if (IsOtherAudioPlaying()) return;
    SetBGMEvent(bankResponceDelegate->Invoke(eventName), eventName, soundPosition);
    curBgmName = eventName;
}

void Sound::SetBGMEvent(System::String* bankName, System::String* eventName, MorvaEngine::GameObject* place) {
    if (place == nullptr) place = get_gameObject();
    // The old music stops before LoadBGM, whose memory retry may unload its bank. The id is zeroed
    // at once, so an exception from the load does not leave a stopped id behind.
    if (playingBgmId != 0) {
        SoundEngine::StopPlayingID(playingBgmId);
        playingBgmId = 0;
    }
    LoadBGM(bankName);
    playingBgmId = SoundEngine::PostEvent(eventName, place);
    curBgmName = eventName;
}

bool Sound::IsPlayBGM() { return playingBgmId != 0; }

void Sound::StopBGM() {
    if (playingBgmId != 0) {
        SoundEngine::StopPlayingID(playingBgmId);
        playingBgmId = 0;
    }
    // Emptied even when no id was recorded; otherwise PlayBGM would take the same event for the
    // current one and return.
    curBgmName = System::String::Empty();
}

bool Sound::IsOtherAudioPlaying() { return _QMPWwise_IsOtherAudioPlaying(); }

// --- Volumes and the engine ---------------------------------------------------------------------------

float Sound::GetSEVolume() { return GetGameParameter(Text(SeVolumeName)); }
float Sound::GetBGMVolume() { return GetGameParameter(Text(BgmVolumeName)); }
float Sound::GetVoiceVolume() { return GetGameParameter(Text(VoiceVolumeName)); }

namespace {
// Both ends included; a value that is not a number is outside too.
void CheckVolume(float volume) {
    // Written as a negated range test because comparisons with NaN are false: testing for below or
    // above the limits would let it through. 0 and 100 pass, 100.5 raises.
    if (!(volume >= Sound::minVolume && volume <= Sound::maxVolume))
        managed::ThrowNew<System::ArgumentOutOfRangeException>(
            "Specified argument was out of the range of valid values.\nParameter name: volume Value was OutOfRange");
}
}  // namespace

void Sound::SetSEVolume(float volume) {
    CheckVolume(volume);
    SetGameParameter(Text(SeVolumeName), volume);
}
void Sound::SetBGMVolume(float volume) {
    CheckVolume(volume);
    SetGameParameter(Text(BgmVolumeName), volume);
}
void Sound::SetVoiceVolume(float volume) {
    CheckVolume(volume);
    SetGameParameter(Text(VoiceVolumeName), volume);
}

// Asks for the value as seen by this behaviour's game object. If the engine writes nothing, the
// caller gets 0.
float Sound::GetGameParameter(System::String* paramName) {
    float value = 0.0f;
    auto type = SoundKit::ParameterValueType::GameObject;
    SoundEngine::GetParameter(paramName, get_gameObject(), &value, &type);  // the result is not used
    return value;
}

void Sound::SetGameParameter(System::String* paramName, float value) { SoundEngine::SetParameter(paramName, value); }

// The playing ids and the current music name stay as they are, so PlayBGM with the same event
// still returns early after ResumeBGM.
void Sound::PauseBGM() { SoundEngine::Suspend(); }

void Sound::ResumeBGM() { SoundEngine::WakeupFromSuspend(); }

// --- Registration ---------------------------------------------------------------------------------------

MORVA_BIND(BankResponceDelegate) {}

// Lists the members by the names managed code sees. Parameter names are plain text here, so
// renaming one in C++ does not change it.
MORVA_BIND(Sound) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_FIELD(bankIdList, FieldAttr::Private);
    MORVA_FIELD(bankIdListBGM, FieldAttr::Private);
    MORVA_FIELD(playingIdList, FieldAttr::Private);
    MORVA_FIELD(playingIdCtrList, FieldAttr::Private);
    MORVA_FIELD(playingBgmId, FieldAttr::Private);
    MORVA_FIELD(curBgmName, FieldAttr::Private);
    MORVA_FIELD(bankResponceDelegate, FieldAttr::Private);
    MORVA_GETTER(Instance, kStatic);
    MORVA_METHOD(Initialize).Params("bankResponceDelegate");
    // PreloadSE and PreloadBGM each name two functions, so the signature has to be spelled out to
    // pick one.
    MORVA_OVERLOAD(PreloadSE, (void(System::String*))).Params("bankName");
    MORVA_OVERLOAD(PreloadSE, (void(System::Collections::IEnumerator*))).Params("bankNames");
    MORVA_OVERLOAD(PreloadBGM, (void(System::String*))).Params("bankName");
    MORVA_OVERLOAD(PreloadBGM, (void(System::Collections::IEnumerator*))).Params("bankNames");
    MORVA_METHOD(UnloadSE).Params("bankName");
    MORVA_METHOD(UnloadBGM).Params("bankName");
    MORVA_METHOD(UnloadSEList);
    MORVA_METHOD(UnloadBGMList);
    MORVA_METHOD(UnloadAllBank);
    MORVA_METHOD(ReloadSE);
    MORVA_METHOD(ReloadBGM);
    MORVA_METHOD(PlaySE).Params("eventName, soundPosition");
    MORVA_METHOD(StopSE).Params("eventName");
    MORVA_METHOD(PlayBGM).Params("eventName, soundPosition");
    MORVA_METHOD(StopBGM);
    MORVA_METHOD(StopAllEvent);
    MORVA_METHOD(GetSEVolume);
    MORVA_METHOD(GetBGMVolume);
    MORVA_METHOD(GetVoiceVolume);
    MORVA_METHOD(SetSEVolume).Params("volume");
    MORVA_METHOD(SetBGMVolume).Params("volume");
    MORVA_METHOD(SetVoiceVolume).Params("volume");
    MORVA_METHOD(PauseBGM);
    MORVA_METHOD(ResumeBGM);
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(CreateBank, MethodAttr::Private).Params("filePath, bankName");
    MORVA_METHOD(EndCallback, MethodAttr::Private | MethodAttr::Static).Params("cookie, type, info");
}

void SoundFacadeClasses::Register(managed::Image* image) {
    using List = managed::ClassList<BankResponceDelegate, Sound>;
    // Adding a class to the list without raising kClassCount in the header stops the build.
    static_assert(List::kCount == kClassCount, "Sound.h counts its classes");
    List::Register(image);
}

}  // namespace Pinwale::Wwise
