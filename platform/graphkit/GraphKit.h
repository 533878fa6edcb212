#pragma once
// The stand-in for the procedural-texture kit that links graph packages and renders their outputs.
// It is shaped like the calls the textures library makes (linker contexts and handles, package
// pushes, shuffled outputs, fixed inputs, output selection, linking, handles over linked data and
// their input descriptions) and renders real, deterministic pixels from a small package form of our
// own (see README.md). By default it refuses every package, as a player without the kit does.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace GraphKit {

// Results: 0 is success; the callers test only zero or non-zero.
enum Result : int {
    kResultOk = 0,
    kResultUnsupported = 1,  // packages are refused (the default)
    kResultBadArgument = 2,
    kResultBadPackage = 3,
    kResultUnknownIdentifier = 4,
    kResultOutOfRange = 5,
};

enum CollisionKind : uint32_t { kCollisionOutput = 0, kCollisionInput = 1 };
// The callback type the identifier-collision callback is registered with.
constexpr uint32_t kCallbackIdentifierCollision = 4;
typedef void (*IdentifierCollisionCallback)(uint32_t kind, uint32_t previousIdentifier, uint32_t newIdentifier);

// One channel of a shuffled output: which output it is read from, which channel of it, and the two
// levels that remap it when the description says levels are used (value' = level0 + value * (level1 - level0)).
struct ChannelEntry {
    uint32_t outputIdentifier = 0;
    uint32_t sourceChannel = 0;
    float level0 = 0.0f;
    float level1 = 1.0f;
};
// Four entries in slot (byte) order, then whether the levels are used: 68 bytes.
struct OutputShuffle {
    ChannelEntry channels[4];
    uint32_t levelsUsed = 0;
};
static_assert(sizeof(OutputShuffle) == 68, "the shuffle description is 68 bytes");

struct InputDescription {
    uint32_t identifier = 0;  // first member: the input's identifier in the linked data
    uint32_t type = 0;        // the kit's input type (0-10)
    const char* name = "";    // valid while the handle lives
};

// Output format codes the kit knows; only raw (0) outputs can be rendered here.
enum OutputFormat : uint32_t { kOutputRaw = 0, kOutputDXT1 = 1, kOutputPVRTC = 7, kOutputETC = 11, kOutputDXT5 = 17 };

struct LinkerContext;
struct LinkerHandle;
struct Context;
struct Handle;

// --- Stand-in settings --------------------------------------------------------------------------------
// Whether packages are accepted. False (the default): every push answers kResultUnsupported.
void SetAcceptsPackages(bool accepts);
bool GetAcceptsPackages();
// Counters for tests: pushes made into main or discovery linker handles since the last reset.
int GetPushCount();
// Clears the counters, the recorded shuffle requests and every failure asked for.
void ResetCounters();

// Operations a test can make fail. Output selection counts as two: clearing it (mode 2) and selecting
// one output (mode 1).
enum Operation : uint32_t {
    kOpCreateLinkerContext,
    kOpRegisterLinkerCallback,
    kOpCreateLinkerHandle,
    kOpPushPackage,
    kOpCreateShuffledOutput,
    kOpFixInput,
    kOpClearSelection,
    kOpSelectOutput,
    kOpLink,
    kOpCreateHandle,
    kOperationCount
};
// The call of the operation that follows `skip` further calls answers `code` (non-zero) and does
// nothing else; one call fails per request.
void FailOperation(Operation operation, int code, int skip = 0);

// What CreateShuffledOutput was asked for, in call order, since the last reset (refused calls too).
struct ShuffleRequest {
    uint32_t formatCode = 0;
    uint32_t mipmaps = 0;
    uint32_t mode = 0;
    OutputShuffle description;
};
std::vector<ShuffleRequest> GetShuffleRequests();

// --- Linker -------------------------------------------------------------------------------------------
int CreateLinkerContext(LinkerContext** out, uint32_t apiVersion, uint32_t platform);
int RegisterLinkerCallback(LinkerContext* context, uint32_t callbackType, IdentifierCollisionCallback callback);
int CreateLinkerHandle(LinkerHandle** out, LinkerContext* context);
// Adds the package's graphs. Identifiers already used by earlier pushes get new values, reported
// through the registered collision callback.
int PushPackage(LinkerHandle* handle, const void* data, size_t size);
int CreateShuffledOutput(LinkerHandle* handle, uint32_t* newIdentifier, uint32_t formatCode, uint32_t mipmaps,
                         uint32_t mode, const OutputShuffle* description);
int FixInput(LinkerHandle* handle, uint32_t inputIdentifier, const int32_t values[4]);
// Mode 2 (identifier ignored) clears the selection; mode 1 selects one output, which keeps it and the
// shuffled outputs built from it in the link.
int SelectOutputs(LinkerHandle* handle, uint32_t mode, uint32_t identifier);
// The linked data and its size, valid until the linker handle is released.
int Link(LinkerHandle* handle, const void** data, size_t* size);
int ReleaseLinkerHandle(LinkerHandle* handle);
int ReleaseLinkerContext(LinkerContext* context);

// --- Handles over linked data -------------------------------------------------------------------------
int CreateContext(Context** out);
int ReleaseContext(Context* context);
// size 0: the size is taken from the data's own header.
int CreateHandle(Handle** out, Context* context, const void* data, size_t size, void* reserved);
int ReleaseHandle(Handle* handle);
int GetInputDescription(Handle* handle, uint32_t index, InputDescription* out);
int SetInputValue(Handle* handle, uint32_t index, const float values[4]);
// The linked outputs' identifiers, in link order.
int GetOutputIdentifiers(Handle* handle, std::vector<uint32_t>* out);
// Renders every level of an output (levels one after the other, 4 bytes a pixel in slot order) into
// destination, which must hold destinationSize bytes. A level's size halves down to 1.
int RenderOutput(Handle* handle, uint32_t outputIdentifier, int width, int height, int mipCount, uint8_t* destination,
                 size_t destinationSize);

// --- The package form ---------------------------------------------------------------------------------
enum Pattern : uint32_t { kPatternSolid = 0, kPatternChecker = 1, kPatternGradient = 2 };
struct PackageInput {
    uint32_t identifier = 0;
    uint32_t type = 0;
    std::string name;
    float defaults[4] = {0, 0, 0, 0};
};
struct PackageOutput {
    uint32_t identifier = 0;
    uint32_t pattern = kPatternSolid;
    uint32_t drivingInput = 0;  // identifier of the input whose first four values colour the output
};
struct PackageGraph {
    std::string name;
    std::vector<PackageInput> inputs;
    std::vector<PackageOutput> outputs;
};
std::vector<uint8_t> WritePackage(const std::vector<PackageGraph>& graphs);
// False for anything that is not a whole, well-formed package (every count and length is checked).
bool ReadPackage(const void* data, size_t size, std::vector<PackageGraph>* graphs);

}  // namespace GraphKit
