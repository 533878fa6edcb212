/*
 * Holds process-wide state behind plain functions: the argument vector and the two flags read from
 * it, the start-up callback table, a text copy buffer and the user-authorization record. SetupArgv
 * has to run before the flag queries can find anything. An authorization request is recorded
 * first, shown by the dialog update on later GUI passes, and ended by a reply or by a newer
 * request. Only the copy buffer takes a lock; the rest is read and written without one.
 */
#include "Runtime/Core/Utilities/CommandLine.h"

#include <algorithm>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/Core/Utilities/StringUtilities.h"

namespace {

int gArgc = 0;
const char* const* gArgv = nullptr;
bool gBatchmode = false;
bool gAutomated = false;

// Constant-initialised so registrations from any static initialiser find it ready.
constinit RuntimeCallbackTable gRuntimeCallbackTable;

// The name is given without its dash: "-BatchMode" matches "batchmode", while "batchmode" alone or
// "--batchmode" does not.
bool IsFlag(const char* argument, const std::string& name) {
    return argument && argument[0] == '-' && StrICmp(argument + 1, name.c_str()) == 0;
}

Mutex& CopyBufferMutex() {
    static Mutex mutex;
    return mutex;
}

std::string& CopyBuffer() {
    static std::string buffer;
    return buffer;
}

UserAuthorizationState gUserAuthorization;

}  // namespace

void SetupArgv(int argc, const char* const* argv) {
    // A null vector gets a count of 0, so the loops over gArgv never touch it.
    gArgc = argv ? argc : 0;
    gArgv = argv;
    // HasARGV reads gArgc and gArgv, so both must be stored before these flags are worked out.
    gBatchmode = HasARGV("batchmode");
    gAutomated = HasARGV("automated");
}

int GetArgc() { return gArgc; }

const char* const* GetArgv() { return gArgv; }

bool HasARGV(const std::string& name) {
    for (int i = 0; i < gArgc; ++i)
        if (IsFlag(gArgv[i], name)) return true;
    return false;
}

std::vector<std::string> GetValuesForARGV(const std::string& name) {
    std::vector<std::string> values;
    values.reserve(gArgc);
    bool found = false;
    for (int i = 0; i < gArgc; ++i) {
        const char* argument = gArgv[i];
        if (!found) {
            found = IsFlag(argument, name);
            continue;
        }
        // Any leading dash ends the list, a negative number included. For "-a x y -b z", asking
        // for "a" gives x and y; asking for "b" gives z.
        if (!argument || argument[0] == '-') break;
        values.emplace_back(argument);
    }
    return values;
}

std::string GetFirstValueForARGV(const std::string& name) {
    std::vector<std::string> values = GetValuesForARGV(name);
    return values.empty() ? std::string() : values.front();
}

bool IsBatchmode() { return gBatchmode; }

bool IsAutomated() { return gAutomated; }

bool IsInteractiveMode() { return !gBatchmode && !gAutomated; }

RuntimeCallbackTable& GetRuntimeCallbackTable() { return gRuntimeCallbackTable; }

bool RuntimeCallbackTable::Register(RuntimeInitializeFunction initialize, RuntimeCleanupFunction cleanup, int order) {
    if (m_Count >= kCapacity) {
        ErrorString(FormatString("Too many start-up callbacks: the table holds %d", int(kCapacity)));
        return false;
    }
    Entry& entry = m_Entries[m_Count++];
    entry.order = order;
    entry.initialize = initialize;
    entry.cleanup = cleanup;
    return true;
}

void RuntimeCallbackTable::ExecuteInitializations() {
    // std::sort is not stable, so entries of equal order may run in any sequence among themselves.
    // An entry added during the loop below is appended and runs after those already there,
    // whatever its order value.
    std::sort(m_Entries, m_Entries + m_Count, [](const Entry& a, const Entry& b) { return a.order < b.order; });
    // The count is read again after each call: an initialiser may register more.
    for (int i = 0; i < m_Count; ++i)
        if (m_Entries[i].initialize) m_Entries[i].initialize();
}

void RuntimeCallbackTable::ExecuteCleanups() {
    // Walks the array as the initialisation sort left it, so what started last is cleaned up
    // first.
    for (int i = m_Count - 1; i >= 0; --i)
        if (m_Entries[i].cleanup) m_Entries[i].cleanup();
}

std::string GetCopyBuffer() {
    Mutex::AutoLock lock(CopyBufferMutex());
    return CopyBuffer();
}

void SetCopyBuffer(const std::string& text) {
    Mutex::AutoLock lock(CopyBufferMutex());
    CopyBuffer() = text;
}

UserAuthorizationState& GetUserAuthorizationState() { return gUserAuthorization; }

void RequestUserAuthorization(int modes, Morva::AsyncOperation* operation, UserAuthorizationRequestFinisher finish) {
    UserAuthorizationState& state = gUserAuthorization;
    Morva::AsyncOperation* previous = state.pendingRequest;
    UserAuthorizationRequestFinisher finishPrevious = state.finishRequest;
    // The new request is stored in full before the old one's finisher runs, so a finisher that
    // looks at the record or asks again sees the current request. Passing the operation that is
    // already pending does not finish it.
    state.requestedModes = modes;
    state.pendingRequest = operation;
    state.finishRequest = operation != nullptr ? finish : nullptr;
    if (previous != nullptr && previous != operation && finishPrevious != nullptr) finishPrevious(previous, false);
}

void ReplyToUserAuthorizationRequest(bool granted) {
    UserAuthorizationState& state = gUserAuthorization;
    // Bits are added, never removed: authorized 1 with 2 requested becomes 3, and a refusal leaves
    // the mask as it was.
    if (granted) state.authorizedModes |= state.requestedModes;
    state.requestedModes = 0;
    // Cleared before completing: the resumed coroutine may ask again.
    Morva::AsyncOperation* operation = state.pendingRequest;
    UserAuthorizationRequestFinisher finish = state.finishRequest;
    state.pendingRequest = nullptr;
    state.finishRequest = nullptr;
    // True goes out on a refusal too: it says that the request is answered, and the waiter reads
    // the outcome from the authorized modes.
    if (operation != nullptr && finish != nullptr) finish(operation, true);
}

int GetUserAuthorizationRequestMode() { return gUserAuthorization.requestedModes; }

namespace {
UserAuthorizationDialogHooks gUserAuthorizationDialogHooks;
}  // namespace

void SetUserAuthorizationDialogHooks(const UserAuthorizationDialogHooks& hooks) {
    gUserAuthorizationDialogHooks = hooks;
}

Morva::MonoBehaviour* UpdateUserAuthorizationDialog() {
    UserAuthorizationState& state = gUserAuthorization;
    const UserAuthorizationDialogHooks& hooks = gUserAuthorizationDialogHooks;
    if (state.requestedModes == 0) {
        if (state.dialogInstanceID != 0) {
            if (hooks.destroy != nullptr)
                hooks.destroy(state.dialogInstanceID);
            else if (Morva::Object* dialog = FindObjectFromInstanceID(state.dialogInstanceID))
                DestroyObjectImmediate(dialog);
            state.dialogInstanceID = 0;
        }
        return nullptr;
    }
    // A stored ID may outlive its dialog. When find answers null, control falls through and a new
    // dialog is created.
    if (state.dialogInstanceID != 0 && hooks.find != nullptr)
        if (Morva::MonoBehaviour* dialog = hooks.find(state.dialogInstanceID)) return dialog;
    if (hooks.create == nullptr || hooks.find == nullptr) {
        // This runs on every GUI pass while the request is pending, so the message is given once
        // per process.
        static bool reported = false;
        if (!reported) ErrorString("A user authorization request is pending, but no dialog can be shown.");
        reported = true;
        return nullptr;
    }
    // A failed create stores 0, so the next pass tries again.
    state.dialogInstanceID = hooks.create();
    return state.dialogInstanceID != 0 ? hooks.find(state.dialogInstanceID) : nullptr;
}

void ResetUserAuthorizationStateForTests() {
    // Finishes a pending operation as dropped, which releases its reference, and leaves
    // requestedModes at 0 for the call below.
    RequestUserAuthorization(0, nullptr, nullptr);
    // With nothing requested this destroys a dialog still shown, which would otherwise stay among the
    // GUI's receivers after its ID is forgotten.
    UpdateUserAuthorizationDialog();
    gUserAuthorization = UserAuthorizationState();
}
