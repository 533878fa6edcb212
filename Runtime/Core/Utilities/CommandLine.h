#pragma once
// The stored command line with its flag queries, and the process-wide start-up state: the table
// of initialise/clean-up callbacks modules register from their static initialisers, the in-process
// copy buffer and the user-authorization record.

#include <string>
#include <vector>

// The vector is not copied; argv[0] is the program path.
void SetupArgv(int argc, const char* const* argv);
int GetArgc();
const char* const* GetArgv();
// True when some argument equals "-" + name, ignoring ASCII case.
bool HasARGV(const std::string& name);
// The arguments after the first "-name" up to the next argument starting with '-'.
std::vector<std::string> GetValuesForARGV(const std::string& name);
std::string GetFirstValueForARGV(const std::string& name);
bool IsBatchmode();
bool IsAutomated();
// Neither "-batchmode" nor "-automated" was given.
bool IsInteractiveMode();

typedef void (*RuntimeInitializeFunction)();
typedef void (*RuntimeCleanupFunction)();

// A fixed table of (order, initialise, clean-up) entries. The process has one; tests make their own.
class RuntimeCallbackTable {
  public:
    enum { kCapacity = 40 };
    // Appends an entry; false (reported) when the table is full. Either function may be null.
    bool Register(RuntimeInitializeFunction initialize, RuntimeCleanupFunction cleanup, int order);
    // Sorts by ascending order, then calls each initialise function first to last.
    void ExecuteInitializations();
    // Calls each clean-up function last to first.
    void ExecuteCleanups();
    int GetCount() const { return m_Count; }

  private:
    struct Entry {
        int order = 0;
        RuntimeInitializeFunction initialize = nullptr;
        RuntimeCleanupFunction cleanup = nullptr;
    };
    Entry m_Entries[kCapacity];
    int m_Count = 0;
};

// The process-wide table, ready for registrations from any static initialiser.
RuntimeCallbackTable& GetRuntimeCallbackTable();
inline bool RegisterInitializeAndCleanupCallbacks(RuntimeInitializeFunction initialize, RuntimeCleanupFunction cleanup,
                                                  int order) {
    return GetRuntimeCallbackTable().Register(initialize, cleanup, order);
}
inline void ExecuteInitializations() { GetRuntimeCallbackTable().ExecuteInitializations(); }
inline void ExecuteCleanups() { GetRuntimeCallbackTable().ExecuteCleanups(); }

std::string GetCopyBuffer();
void SetCopyBuffer(const std::string& text);

// The managed UserAuthorization bits.
enum UserAuthorization { kUserAuthorizationWebCam = 1, kUserAuthorizationMicrophone = 2 };
namespace Morva {
class AsyncOperation;
}
namespace Morva {
class MonoBehaviour;
}
// Resumes the operation's waiting coroutine (complete) or only drops it (!complete), then releases
// the reference the request held. Given by whoever made the operation; the core does not know its type.
typedef void (*UserAuthorizationRequestFinisher)(Morva::AsyncOperation* operation, bool complete);
// The one process-wide record. Nothing in the player requests modes, so both count as granted.
struct UserAuthorizationState {
    int authorizedModes = kUserAuthorizationWebCam | kUserAuthorizationMicrophone;
    int requestedModes = 0;
    Morva::AsyncOperation* pendingRequest = nullptr;  // one reference held until the reply
    UserAuthorizationRequestFinisher finishRequest = nullptr;
    int dialogInstanceID = 0;
};
UserAuthorizationState& GetUserAuthorizationState();
// Records a request for modes; a request still pending is dropped without resuming its waiter.
void RequestUserAuthorization(int modes, Morva::AsyncOperation* operation, UserAuthorizationRequestFinisher finish);
// Grants the requested modes when granted; clears the request either way and completes the
// pending operation, whose waiting coroutine then continues.
void ReplyToUserAuthorizationRequest(bool granted);
int GetUserAuthorizationRequestMode();
// Called on every GUI pass: while a request is pending, answers the dialog behaviour (made on first
// need through the hooks); with nothing requested, destroys a dialog that exists and answers null.
Morva::MonoBehaviour* UpdateUserAuthorizationDialog();
// The dialog behaviour lives in the scripting API, which installs these at start-up.
struct UserAuthorizationDialogHooks {
    int (*create)() = nullptr;  // a new dialog object; its behaviour's instance ID (0: failed)
    Morva::MonoBehaviour* (*find)(int instanceID) = nullptr;  // the live behaviour, or null
    void (*destroy)(int instanceID) = nullptr;                // the behaviour's whole game object
};
void SetUserAuthorizationDialogHooks(const UserAuthorizationDialogHooks& hooks);
// Tests only: back to the start-up record (both modes granted, nothing requested).
void ResetUserAuthorizationStateForTests();
