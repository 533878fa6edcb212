// Game Center: the platform's social service (the shell layer's Game Center) behind the managed
// GameCenterPlatform. Answers reach managed code by method name, always on the main thread: at once,
// or queued and delivered one per frame by the player loop.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/ios/GameCenter.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/TextureBindings.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/social/GameCenterPlatform.h"

namespace MorvaEngine {
namespace {
using namespace SocialPlatforms::GameCenter;

// Native requests take plain strings, so a null managed string is turned into the empty text here
// and needs no test in the callers.
std::string GameCenterUtf8(System::String* s) { return s == nullptr ? std::string() : s->ToUTF8(); }
// The view carries the text's length, so the managed string is built from the whole std::string
// and not up to a terminator.
System::String* Managed(const std::string& text) { return System::String::New(std::string_view(text)); }

// Identifier arrays become texts; a null entry becomes the empty text.
std::vector<std::string> Texts(managed::Array<System::String*>* array) {
    // The result has one entry for each array element, in the same order: {"a", null, "b"} gives
    // three texts, the middle one empty. Positions therefore still match those of the caller's
    // array.
    std::vector<std::string> texts;
    // A null array is taken as an empty list and raises nothing.
    if (array == nullptr) return texts;
    for (int32_t i = 0; i < array->Length(); ++i) texts.push_back(GameCenterUtf8(array->Get()[i]));
    return texts;
}

// Player photos and achievement images become Texture2D objects of the image's size with managed
// wrappers: the PNG is decoded into them; a placeholder keeps its pixels unfilled.
MorvaEngine::Object* TextureFromGameCenterImage(const ios::GameCenterImage& image) {
    Morva::Texture2D* texture = ::CreateTexture2DFromCode(4, MemoryLabel::BaseObject);
    // Order matters: the texture is given its size first, and the PNG is decoded only if that
    // worked and the image is not a placeholder. The short-circuit keeps the decoder away from a
    // placeholder's data.
    if (texture->InitTexture(image.width, image.height, kTexFormatARGB32, 0, 1) && !image.IsPlaceholder())
        LoadMemoryBufferIntoTexture(*texture, image.png.data(), image.png.size(), false, false);
    // A wrapper is returned whether or not pixels were loaded, so the receiver gets a texture
    // object in either case.
    return static_cast<MorvaEngine::Object*>(GetScriptingWrapper(texture));
}

// Builds the managed struct for one score, used for score lists and for the local player's score
// alike.
GcScoreData ToRecord(const ios::GameCenterScore& score) {
    GcScoreData record{};
    record.m_Category = Managed(score.category);
    // The managed struct holds the 64-bit score as two 32-bit halves. Going through unsigned keeps
    // the shift and the mask free of sign effects.
    const uint64_t value = static_cast<uint64_t>(score.value);
    // The low half is a bit pattern, not a number of its own: a score of 3,000,000,000 gives
    // -1294967296 here and 0 above. Whoever joins the halves must read this one as unsigned.
    record.m_ValueLow = static_cast<int32_t>(static_cast<uint32_t>(value & 0xFFFFFFFFu));
    // For 5,000,000,000 the high half is 1 and the low half 705032704, since 4294967296 +
    // 705032704 is the score. A score of -1 gives -1 in both, so the sign survives.
    record.m_ValueHigh = static_cast<int32_t>(static_cast<uint32_t>(value >> 32));
    record.m_Date = static_cast<int32_t>(score.date);
    record.m_FormattedValue = Managed(score.formattedValue);
    record.m_PlayerID = Managed(score.playerID);
    record.m_Rank = score.rank;
    return record;
}

managed::Array<GcScoreData>* ToRecords(const std::vector<ios::GameCenterScore>& scores) {
    // An empty list produces an array of length 0, not null, so managed code can loop over it
    // without a test.
    auto* array = managed::Array<GcScoreData>::New(int32_t(scores.size()));
    for (size_t i = 0; i < scores.size(); ++i) array->Get()[i] = ToRecord(scores[i]);
    return array;
}

// Turns each native answer into a managed call in three steps: find the method by name and
// parameter count, add the arguments in declaration order, invoke. It holds no state of its own,
// so one instance serves every request.
class ManagedAnswers : public ios::GameCenterDelegate {
  public:
    void Call(const char* method) override {
        // No target object is set on the invocation, here or in the other answers to
        // GameCenterPlatform, so the methods named must be static.
        ScriptingInvocation invocation(Find(method, 0));
        Invoke(invocation);
    }
    void Call(const char* method, int32_t value) override {
        // The count passed to Find must equal the number of arguments added below; it also tells
        // this form apart from a method of the same name without parameters.
        ScriptingInvocation invocation(Find(method, 1));
        invocation.arguments.AddInt(value);
        Invoke(invocation);
    }
    void CallWithPlayer(const char* method, const ios::GameCenterPlayer& player, bool isFriend,
                        int32_t index) override {
        // The last field is left null because this answer carries no picture. CallWithImage
        // delivers images, and takes an index as this call does.
        GcUserProfileData record{Managed(player.alias), Managed(player.playerID), isFriend ? 1 : 0, nullptr};
        ScriptingInvocation invocation(Find(method, 2));
        // The struct is passed by address, so the local record must stay alive until Invoke has
        // returned.
        invocation.arguments.AddStruct(&record);
        invocation.arguments.AddInt(index);
        Invoke(invocation);
    }
    void CallWithImage(const char* method, const ios::GameCenterImage& image, int32_t index) override {
        ScriptingInvocation invocation(Find(method, 2));
        // The texture is created and decoded right here, during the callback, so a large image
        // costs its decoding time in the frame that delivers it.
        invocation.arguments.AddObject(reinterpret_cast<ScriptingObject*>(TextureFromGameCenterImage(image)));
        invocation.arguments.AddInt(index);
        Invoke(invocation);
    }
    void CallWithDescription(const ios::GameCenterAchievementDescription& d, int32_t index) override {
        // The fields are filled by position, so their order must follow the managed struct. The
        // third one is null as no image comes with a description.
        GcAchievementDescriptionData record{Managed(d.identifier),
                                            Managed(d.title),
                                            nullptr,
                                            Managed(d.achievedDescription),
                                            Managed(d.unachievedDescription),
                                            d.hidden ? 1 : 0,
                                            d.maximumPoints};
        // The method name is fixed here, unlike in the calls above where the platform layer
        // supplies it; renaming the managed method means changing this text.
        ScriptingInvocation invocation(Find("SetAchievementDescription", 2));
        invocation.arguments.AddStruct(&record);
        invocation.arguments.AddInt(index);
        Invoke(invocation);
    }
    // The whole list goes over in a single call. With no achievements the call is still made, with
    // an array of length 0, so the waiting managed code gets its answer.
    void CallWithAchievements(const std::vector<ios::GameCenterAchievement>& achievements) override {
        auto* array = managed::Array<GcAchievementData>::New(int32_t(achievements.size()));
        for (size_t i = 0; i < achievements.size(); ++i) {
            const ios::GameCenterAchievement& a = achievements[i];
            // Assigned straight into the managed array's storage. The two flags become 1 or 0, as
            // in the other records.
            array->Get()[i] = GcAchievementData{Managed(a.identifier), a.percentComplete, a.completed ? 1 : 0,
                                                a.hidden ? 1 : 0, static_cast<int32_t>(a.lastReportedDate)};
        }
        ScriptingInvocation invocation(Find("AchievementCallbackWrapper", 1));
        // The cast goes to the common array base first, so the reinterpret_cast starts from the
        // base address that the runtime type stands for.
        invocation.arguments.AddArray(reinterpret_cast<ScriptingArray*>(static_cast<managed::ArrayBase*>(array)));
        Invoke(invocation);
    }
    void CallWithScores(const std::vector<ios::GameCenterScore>& scores) override {
        // Answers a platform-wide score request; scores for a single leaderboard object arrive
        // through LeaderboardLoaded instead.
        ScriptingInvocation invocation(Find("ScoreLoaderCallbackWrapper", 1));
        invocation.arguments.AddArray(
            reinterpret_cast<ScriptingArray*>(static_cast<managed::ArrayBase*>(ToRecords(scores))));
        Invoke(invocation);
    }
    // Unlike the other answers, this one goes to an instance. The owner number is the weak handle
    // that StartLeaderboard put on the board, and it leads back to the managed object.
    void LeaderboardLoaded(uint32_t owner, const ios::GameCenterLeaderboardResult& result) override {
        auto* board = static_cast<GcLeaderboard*>(managed::GetGCHandleTarget(owner));
        if (board == nullptr) return;  // collected: nobody waits for these scores
        ScriptingClass* klass = managed::ClassOf<GcLeaderboard>();
        auto* target = reinterpret_cast<ScriptingObject*>(static_cast<System::Object*>(board));
        {
            // Looked up on the leaderboard's class without Find, so a missing method is not
            // logged; Invoke just skips it and the following setters still run.
            ScriptingInvocation invocation(FindScriptingMethod(klass, "SetScores", 1));
            // Setting the target makes this an instance call on the board that asked.
            invocation.object = target;
            invocation.arguments.AddArray(
                reinterpret_cast<ScriptingArray*>(static_cast<managed::ArrayBase*>(ToRecords(result.scores))));
            Invoke(invocation);
        }
        // Without a local score the setter is not called at all, so the managed object keeps the
        // value it had before.
        if (result.hasLocalScore) {
            GcScoreData record = ToRecord(result.localScore);
            ScriptingInvocation invocation(FindScriptingMethod(klass, "SetLocalScore", 1));
            invocation.object = target;
            invocation.arguments.AddStruct(&record);
            Invoke(invocation);
        }
        {
            // A plain number is passed like a struct, by address, from a local that outlives the
            // Invoke below.
            uint32_t maxRange = result.maxRange;
            ScriptingInvocation invocation(FindScriptingMethod(klass, "SetMaxRange", 1));
            invocation.object = target;
            invocation.arguments.AddStruct(&maxRange);
            Invoke(invocation);
        }
        {
            ScriptingInvocation invocation(FindScriptingMethod(klass, "SetTitle", 1));
            invocation.object = target;
            // The pointer belongs to the result's title, which stays alive for the whole callback.
            invocation.arguments.AddString(result.title.c_str());
            Invoke(invocation);
        }
    }

  private:
    // Looks only on GameCenterPlatform. A miss is logged with the method's name and returned as
    // null, which Invoke accepts, so a missing answer method loses that one answer and nothing
    // else.
    static const ScriptingMethod* Find(const char* method, int parameterCount) {
        const ScriptingMethod* m = FindScriptingMethod(managed::ClassOf<GameCenterPlatform>(), method, parameterCount);
        if (m == nullptr) ErrorString(std::string("GameCenterPlatform has no answer method ") + method);
        return m;
    }
    static void Invoke(ScriptingInvocation& invocation) {
        // Covers both lookups: Find's null after its log entry, and the unlogged null of the
        // leaderboard setters.
        if (invocation.method == nullptr) return;
        // An exception thrown by the managed method is caught in this local and goes no further,
        // so it does not unwind through the native caller.
        ScriptingException* exception = nullptr;
        invocation.Invoke(&exception);
    }
};

// The platform layer is given this object's address at registration, so it needs static storage
// and must not become a local.
ManagedAnswers s_Answers;

// The native leaderboard record of one GcLeaderboard: the platform leaderboard and a weak reference
// back to the managed object it answers.
struct GcLeaderboardNative {
    // Shared with the platform layer, so deleting the record does not destroy a leaderboard that a
    // reference elsewhere still holds.
    std::shared_ptr<ios::GameCenterLeaderboard> board;
    // A GC handle, freed in ReleaseRecord. The same number is copied to the board, where it
    // identifies the object to answer.
    uint32_t owner = 0;
};

// A null object and an object without a record both come out as null, so callers have one case to
// test.
GcLeaderboardNative* RecordOf(GcLeaderboard* self) {
    return self == nullptr ? nullptr : reinterpret_cast<GcLeaderboardNative*>(self->m_InternalLeaderboard);
}

// Undoes StartLeaderboard and may be called any number of times: the field is set to 0 at the end,
// so a second call finds no record and returns.
void ReleaseRecord(GcLeaderboard* self) {
    GcLeaderboardNative* record = RecordOf(self);
    if (record == nullptr) return;
    // The board is released before the handle it refers to is freed; the other way round, the
    // board would for a moment carry the number of a dead handle.
    ios::GameCenterReleaseLeaderboard(record->board);
    managed::FreeGCHandle(record->owner);
    delete record;
    self->m_InternalLeaderboard = 0;
}

void StartLeaderboard(GcLeaderboard* self, std::shared_ptr<ios::GameCenterLeaderboard> board) {
    // A second load of the same object replaces its record.
    ReleaseRecord(self);
    // The handle is weak so that a pending load does not keep the managed object alive. A strong
    // one would hold it until someone called Dispose.
    auto* record = new GcLeaderboardNative{std::move(board), managed::NewWeakGCHandle(self)};
    // The board must know its owner before the load starts, because LeaderboardLoaded has nothing
    // else to find the managed object by.
    record->board->owner = record->owner;
    // The record is attached before the load as well, so an answer that comes at once already
    // finds Loading and Dispose working on the new board.
    self->m_InternalLeaderboard = reinterpret_cast<intptr_t>(record);
    ios::GameCenterLoadLeaderboard(record->board);
}

// Requests such as this return nothing; their outcome comes back through ManagedAnswers.
void GameCenterPlatform_Internal_Authenticate() { ios::GameCenterAuthenticate(); }
int32_t GameCenterPlatform_Internal_Authenticated() { return ios::GameCenterIsAuthenticated() ? 1 : 0; }
System::String* GameCenterPlatform_Internal_UserName() { return Managed(ios::GameCenterUserName()); }
System::String* GameCenterPlatform_Internal_UserID() { return Managed(ios::GameCenterUserID()); }
int32_t GameCenterPlatform_Internal_Underage() { return ios::GameCenterIsUnderage() ? 1 : 0; }
// Makes a texture on each call instead of returning an earlier one, so a caller that needs the
// picture often should keep it.
MorvaEngine::Object* GameCenterPlatform_Internal_UserImage() {
    return TextureFromGameCenterImage(ios::GameCenterUserImage());
}
void GameCenterPlatform_Internal_LoadFriends() { ios::GameCenterLoadFriends(); }
void GameCenterPlatform_Internal_LoadAchievementDescriptions() { ios::GameCenterLoadAchievementDescriptions(); }
void GameCenterPlatform_Internal_LoadAchievements() { ios::GameCenterLoadAchievements(); }
void GameCenterPlatform_Internal_ReportProgress(System::String* id, double progress) {
    ios::GameCenterReportProgress(GameCenterUtf8(id), progress);
}
// The score comes in as one 64-bit number; the split into halves applies only to scores going to
// managed code.
void GameCenterPlatform_Internal_ReportScore(int64_t score, System::String* category) {
    ios::GameCenterReportScore(score, GameCenterUtf8(category));
}
void GameCenterPlatform_Internal_LoadScores(System::String* category) {
    ios::GameCenterLoadScores(GameCenterUtf8(category));
}
void GameCenterPlatform_Internal_ShowAchievementsUI() { ios::GameCenterShowAchievementsUI(); }
// A null category means that no particular leaderboard is chosen. The second argument is the time
// scope, which the specific variant below lets the caller pick.
void GameCenterPlatform_Internal_ShowLeaderboardUI() { ios::GameCenterShowLeaderboardUI(nullptr, 2); }
void GameCenterPlatform_Internal_LoadUsers(managed::Array<System::String*>* userIDs) {
    // Null entries are sent on as empty texts, so the request has as many identifiers as the array
    // has elements.
    ios::GameCenterLoadUsers(Texts(userIDs));
}
void GameCenterPlatform_Internal_ResetAllAchievements() { ios::GameCenterResetAllAchievements(); }
void GameCenterPlatform_Internal_ShowDefaultAchievementBanner(int32_t value) {
    ios::GameCenterSetShowCompletionBanner(value != 0);
}
void GameCenterPlatform_Internal_ShowSpecificLeaderboardUI(System::String* id, int32_t timeScope) {
    // Kept in a local because the call takes its address. A null id gives a pointer to an empty
    // text, which is not the same as the null pointer used by ShowLeaderboardUI.
    const std::string category = GameCenterUtf8(id);
    ios::GameCenterShowLeaderboardUI(&category, timeScope);
}

void GcLeaderboard_Internal_LoadScores(GcLeaderboard* self, System::String* category, int32_t from, int32_t count,
                                       int32_t playerScope, int32_t timeScope) {
    // Created with an empty player list: the players are chosen by scope and range instead, both
    // set below. All fields must be set before StartLeaderboard, which begins the load.
    auto board = ios::GameCenterCreateLeaderboard({});
    board->category = GameCenterUtf8(category);
    board->rangeFrom = from;
    board->rangeCount = count;
    board->playerScope = playerScope;
    board->timeScope = timeScope;
    // StartLeaderboard writes to the object, so a null one has to raise before that call.
    StartLeaderboard(RaiseNullExceptionIfNull(self), std::move(board));
}
// Loads scores for named players. Managed code chooses the category, the time scope and the
// players; the remaining settings are fixed here.
void GcLeaderboard_Internal_LoadScoresWithUsers(GcLeaderboard* self, System::String* category, int32_t timeScope,
                                                managed::Array<System::String*>* userIDs) {
    auto board = ios::GameCenterCreateLeaderboard(Texts(userIDs));
    board->category = GameCenterUtf8(category);
    board->timeScope = timeScope;
    board->playerScope = 0;
    // The range starts at 1 and spans 10 entries, whatever the length of the user list.
    board->rangeFrom = 1;
    board->rangeCount = 10;
    StartLeaderboard(RaiseNullExceptionIfNull(self), std::move(board));
}
int32_t GcLeaderboard_Loading(GcLeaderboard* self) {
    GcLeaderboardNative* record = RecordOf(self);
    // An object that was never loaded or is already disposed has no record and reports 0. The &&
    // binds before the conditional, so both tests together choose between 1 and 0.
    return record != nullptr && ios::GameCenterLeaderboardLoading(record->board) ? 1 : 0;
}
// Harmless on a null object or a repeated call, since ReleaseRecord returns early for both. A
// later load can attach a new record.
void GcLeaderboard_Dispose(GcLeaderboard* self) { ReleaseRecord(self); }

// Gives the platform's pump the plain function form that the player seam stores.
void DeliverGameCenterCallback() { ios::PumpGameCenterCallbacks(); }
}  // namespace

// Besides binding the calls, this connects both directions of the service, so it has to run before
// the first request if its answer is to be received.
void RegisterGameCenterBindings() {
    RegisterICall<ICall::GameCenterPlatform_Internal_Authenticate>(&GameCenterPlatform_Internal_Authenticate);
    RegisterICall<ICall::GameCenterPlatform_Internal_Authenticated>(&GameCenterPlatform_Internal_Authenticated);
    RegisterICall<ICall::GameCenterPlatform_Internal_UserName>(&GameCenterPlatform_Internal_UserName);
    RegisterICall<ICall::GameCenterPlatform_Internal_UserID>(&GameCenterPlatform_Internal_UserID);
    RegisterICall<ICall::GameCenterPlatform_Internal_Underage>(&GameCenterPlatform_Internal_Underage);
    RegisterICall<ICall::GameCenterPlatform_Internal_UserImage>(&GameCenterPlatform_Internal_UserImage);
    RegisterICall<ICall::GameCenterPlatform_Internal_LoadFriends>(&GameCenterPlatform_Internal_LoadFriends);
    RegisterICall<ICall::GameCenterPlatform_Internal_LoadAchievementDescriptions>(
        &GameCenterPlatform_Internal_LoadAchievementDescriptions);
    RegisterICall<ICall::GameCenterPlatform_Internal_LoadAchievements>(&GameCenterPlatform_Internal_LoadAchievements);
    RegisterICall<ICall::GameCenterPlatform_Internal_ReportProgress>(&GameCenterPlatform_Internal_ReportProgress);
    RegisterICall<ICall::GameCenterPlatform_Internal_ReportScore>(&GameCenterPlatform_Internal_ReportScore);
    RegisterICall<ICall::GameCenterPlatform_Internal_LoadScores>(&GameCenterPlatform_Internal_LoadScores);
    RegisterICall<ICall::GameCenterPlatform_Internal_ShowAchievementsUI>(
        &GameCenterPlatform_Internal_ShowAchievementsUI);
    RegisterICall<ICall::GameCenterPlatform_Internal_ShowLeaderboardUI>(&GameCenterPlatform_Internal_ShowLeaderboardUI);
    RegisterICall<ICall::GameCenterPlatform_Internal_LoadUsers>(&GameCenterPlatform_Internal_LoadUsers);
    RegisterICall<ICall::GameCenterPlatform_Internal_ResetAllAchievements>(
        &GameCenterPlatform_Internal_ResetAllAchievements);
    RegisterICall<ICall::GameCenterPlatform_Internal_ShowDefaultAchievementBanner>(
        &GameCenterPlatform_Internal_ShowDefaultAchievementBanner);
    RegisterICall<ICall::GameCenterPlatform_Internal_ShowSpecificLeaderboardUI>(
        &GameCenterPlatform_Internal_ShowSpecificLeaderboardUI);
    RegisterICall<ICall::GcLeaderboard_Internal_LoadScores>(&GcLeaderboard_Internal_LoadScores);
    RegisterICall<ICall::GcLeaderboard_Internal_LoadScoresWithUsers>(&GcLeaderboard_Internal_LoadScoresWithUsers);
    RegisterICall<ICall::GcLeaderboard_Loading>(&GcLeaderboard_Loading);
    RegisterICall<ICall::GcLeaderboard_Dispose>(&GcLeaderboard_Dispose);
    // From here on native answers reach s_Answers; until then the platform layer does not know
    // this delegate.
    ios::SetGameCenterDelegate(&s_Answers);
    // The player loop knows only this function pointer, so queued answers are delivered through it
    // without the loop depending on Game Center code.
    GetPlayerSeams().deliverGameCenterCallback = &DeliverGameCenterCallback;
}

}  // namespace MorvaEngine
