/*
 * Turns small graph packages into pixels in two stages that share nothing but one block of linked
 * bytes. A linker handle collects pushed graphs, gives clashing identifiers new values, and
 * records shuffles, fixed inputs and the selection; Link then writes all of it out as one block.
 * CreateHandle parses that block into a Handle of its own, whose input values can be changed
 * before RenderOutput computes each pixel from them. Shuffles, fixed inputs and selected outputs
 * must name identifiers already known to the linker handle, so graphs are pushed first. The accept
 * switch, push counter, planned failures and recorded shuffle requests are process-wide, shared by
 * every handle.
 */
#include "platform/graphkit/GraphKit.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace GraphKit {

// Linker handles keep a plain pointer to this and read the callback during a push, so the context
// has to outlive their use of it.
struct LinkerContext {
    IdentifierCollisionCallback callback = nullptr;
};

// Serves on both sides of the link: as a shuffle asked for in the linker handle, and as each
// linked output in the block and in Handle. Format 0 is kOutputRaw, the one RenderOutput accepts.
struct ShuffledOutput {
    uint32_t identifier = 0;
    uint32_t format = 0;
    uint32_t mipmaps = 0;
    OutputShuffle shuffle;
};

struct LinkerHandle {
    LinkerContext* context = nullptr;
    std::vector<PackageGraph> graphs;
    std::vector<ShuffledOutput> shuffled;
    // Keyed by the identifier an input has after renaming, not the one its package gave it.
    std::map<uint32_t, std::array<int32_t, 4>> fixed;
    // Two separate sets, so an input and an output may carry the same number without counting as a
    // collision.
    std::set<uint32_t> usedInputs, usedOutputs;
    // While this is false every output is linked and the selected set is ignored, even if it has
    // entries.
    bool selectionCleared = false;
    std::set<uint32_t> selected;
    // Owns the bytes Link hands out; the next Link replaces them and releasing the handle frees
    // them.
    std::vector<uint8_t> linked;
    uint32_t nextIdentifier = 0x40000000u;  // renamed and created identifiers, counted from here
};

struct Context {
    int handles = 0;
};

// The values start as the input's defaults or its fixed values, as Link wrote them; SetInputValue
// overwrites those of inputs that are not fixed.
struct LinkedInput {
    uint32_t identifier = 0;
    uint32_t type = 0;
    bool fixed = false;
    float values[4] = {0, 0, 0, 0};
    std::string name;
};

// Holds copies of everything parsed, so the linked bytes may be freed once CreateHandle returns.
// The inputs vector does not change size afterwards, which keeps the indices and the name pointers
// given out valid.
struct Handle {
    std::vector<LinkedInput> inputs;
    // With inputs A, B (fixed) and C this holds {0, 2}, so a caller's index 1 means C.
    std::vector<size_t> describedInputs;  // indices of the inputs that are not constants
    std::vector<PackageOutput> baseOutputs;
    std::vector<ShuffledOutput> outputs;
};

namespace {

// Atomics, as they are read and written outside the test mutex.
std::atomic<bool> s_GraphKitAccepts{false};
std::atomic<int> s_GraphKitPushes{0};

// Failures tests ask for and the shuffle requests they read; the generation worker calls the kit too.
struct GraphKitFailure {
    int code = 0;
    int skip = 0;
};
std::mutex s_GraphKitTestMutex;
GraphKitFailure s_GraphKitFailures[kOperationCount];
std::vector<ShuffleRequest> s_GraphKitShuffles;

// The code a failure asked for answers this call, or 0 when the call runs.
int TakeFailure(Operation operation) {
    std::lock_guard<std::mutex> lock(s_GraphKitTestMutex);
    // One pending request per operation. With code 7 and skip 2, two calls get 0 and run, the
    // third gets 7 and clears the request, and the fourth runs again. Callers test their pointer
    // arguments first, so a call refused for those uses up neither a skip nor the failure.
    GraphKitFailure& failure = s_GraphKitFailures[operation];
    if (failure.code == 0) return 0;
    if (failure.skip > 0) {
        --failure.skip;
        return 0;
    }
    const int code = failure.code;
    failure = GraphKitFailure();
    return code;
}

const uint32_t kGraphKitPackageMagic = 0x314B474Du;  // "MGK1"
const uint32_t kGraphKitLinkedMagic = 0x314C474Du;   // "MGL1"
// Far beyond any real graph; keeps hostile counts from reserving memory.
const uint32_t kGraphKitMaxCount = 4096;
const uint32_t kGraphKitMaxName = 1024;

// Appends values in the machine's own byte order without padding; GraphKitReader reads them back
// the same way, so both must run on the same byte order.
class GraphKitWriter {
  public:
    void U32(uint32_t v) { Bytes(&v, 4); }
    void F32(float v) { Bytes(&v, 4); }
    void Str(const std::string& s) {
        U32(uint32_t(s.size()));
        Bytes(s.data(), s.size());
    }
    void Bytes(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    std::vector<uint8_t> out;
};

// Bounds-checked cursor over memory it does not own. The offset never passes the size, so the
// remaining length, size minus offset, cannot wrap; comparing offset plus n with the size could
// overflow for a huge n.
class GraphKitReader {
  public:
    GraphKitReader(const void* data, size_t size) : m_Data(static_cast<const uint8_t*>(data)), m_Size(size) {}
    bool U32(uint32_t& v) { return Bytes(&v, 4); }
    bool F32(float& v) { return Bytes(&v, 4); }
    bool Count(uint32_t& v) { return U32(v) && v <= kGraphKitMaxCount; }
    bool Str(std::string& s) {
        uint32_t n = 0;
        // Both limits are tested before assign, so a false length neither allocates nor reads past
        // the end.
        if (!U32(n) || n > kGraphKitMaxName || n > m_Size - m_Offset) return false;
        s.assign(reinterpret_cast<const char*>(m_Data + m_Offset), n);
        m_Offset += n;
        return true;
    }
    bool Bytes(void* p, size_t n) {
        // A read that does not fit copies nothing and leaves the offset where it was; null data
        // fails every read.
        if (m_Data == nullptr || n > m_Size - m_Offset) return false;
        std::memcpy(p, m_Data + m_Offset, n);
        m_Offset += n;
        return true;
    }
    bool AtEnd() const { return m_Offset == m_Size; }

  private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

// Writes 17 words, four for each of four channels and then levelsUsed, 68 bytes in all.
// ReadShuffle must keep the same order.
void WriteShuffle(GraphKitWriter& w, const OutputShuffle& s) {
    for (const ChannelEntry& e : s.channels) {
        w.U32(e.outputIdentifier);
        w.U32(e.sourceChannel);
        w.F32(e.level0);
        w.F32(e.level1);
    }
    w.U32(s.levelsUsed);
}

bool ReadShuffle(GraphKitReader& r, OutputShuffle& s) {
    for (ChannelEntry& e : s.channels)
        if (!r.U32(e.outputIdentifier) || !r.U32(e.sourceChannel) || !r.F32(e.level0) || !r.F32(e.level1)) return false;
    return r.U32(s.levelsUsed);
}

// Claims an identifier in the given set. A free one is kept; a taken one is replaced by the next
// unused number from the handle's counter, and the callback learns of the change. If two graphs
// both use input 5, the second gets 0x40000000 on a fresh handle and the callback sees
// (kCollisionInput, 5, 0x40000000). Inputs and outputs draw on the same counter.
uint32_t TakeIdentifier(LinkerHandle* handle, std::set<uint32_t>& used, uint32_t wanted, uint32_t kind) {
    if (used.insert(wanted).second) return wanted;
    uint32_t fresh = handle->nextIdentifier++;
    while (!used.insert(fresh).second) fresh = handle->nextIdentifier++;
    if (handle->context != nullptr && handle->context->callback != nullptr)
        handle->context->callback(kind, wanted, fresh);
    return fresh;
}

const ShuffledOutput* FindLinkedOutput(const Handle* handle, uint32_t identifier) {
    for (const ShuffledOutput& output : handle->outputs)
        if (output.identifier == identifier) return &output;
    return nullptr;
}

const PackageOutput* FindBaseOutput(const Handle* handle, uint32_t identifier) {
    for (const PackageOutput& output : handle->baseOutputs)
        if (output.identifier == identifier) return &output;
    return nullptr;
}

// NaN becomes 0, so RenderOutput's conversion to a byte always starts from a number between 0 and
// 1.
float GraphKitClamp01(float v) { return std::isnan(v) ? 0.0f : std::min(1.0f, std::max(0.0f, v)); }

// The colour of a base output at one pixel of a level of the given size.
void BaseColour(const Handle* handle, const PackageOutput& output, int x, int y, int w, int h, float rgba[4]) {
    // Opaque black stays when no input has the driving identifier. A pattern value other than
    // checker or gradient gives the plain colour.
    float c[4] = {0, 0, 0, 1};
    for (const LinkedInput& input : handle->inputs)
        if (input.identifier == output.drivingInput) {
            for (int i = 0; i < 4; ++i) c[i] = GraphKitClamp01(input.values[i]);
            break;
        }
    if (output.pattern == kPatternChecker) {
        // Splits the level into 4 by 4 cells whatever its size. At w = 8, x = 3 gives 12 / 8 = 1,
        // so in the top row it is an odd cell and gets the inverted colour. The 64-bit product
        // keeps x * 4 from overflowing, and alpha is left alone.
        const bool odd = (((int64_t(x) * 4) / w + (int64_t(y) * 4) / h) & 1) != 0;
        if (odd)
            for (int i = 0; i < 3; ++i) c[i] = 1.0f - c[i];
    } else if (output.pattern == kPatternGradient) {
        // Sampled at the pixel's centre: at w = 4 the factors run 0.125, 0.375, 0.625, 0.875, so
        // neither edge reaches exactly 0 or 1.
        const float t = (float(x) + 0.5f) / float(w);
        for (int i = 0; i < 3; ++i) c[i] *= t;
    }
    std::memcpy(rgba, c, sizeof(c));
}

}  // namespace

void SetAcceptsPackages(bool accepts) { s_GraphKitAccepts.store(accepts); }
bool GetAcceptsPackages() { return s_GraphKitAccepts.load(); }
int GetPushCount() { return s_GraphKitPushes.load(); }

// Leaves the accept switch as it is; a test that turned it on has to turn it off itself.
void ResetCounters() {
    s_GraphKitPushes.store(0);
    std::lock_guard<std::mutex> lock(s_GraphKitTestMutex);
    for (GraphKitFailure& failure : s_GraphKitFailures) failure = GraphKitFailure();
    s_GraphKitShuffles.clear();
}

// Replaces any request still waiting for the same operation. A negative skip counts as 0, and code
// 0 withdraws the request, since TakeFailure takes 0 to mean none.
void FailOperation(Operation operation, int code, int skip) {
    if (operation >= kOperationCount) return;
    std::lock_guard<std::mutex> lock(s_GraphKitTestMutex);
    s_GraphKitFailures[operation] = GraphKitFailure{code, std::max(skip, 0)};
}

std::vector<ShuffleRequest> GetShuffleRequests() {
    // The copy is made under the lock, so the caller can read it while other threads go on adding
    // requests.
    std::lock_guard<std::mutex> lock(s_GraphKitTestMutex);
    return s_GraphKitShuffles;
}

// --- Package form -------------------------------------------------------------------------------------

std::vector<uint8_t> WritePackage(const std::vector<PackageGraph>& graphs) {
    GraphKitWriter w;
    w.U32(kGraphKitPackageMagic);
    w.U32(uint32_t(graphs.size()));
    for (const PackageGraph& graph : graphs) {
        w.Str(graph.name);
        w.U32(uint32_t(graph.inputs.size()));
        for (const PackageInput& input : graph.inputs) {
            w.U32(input.identifier);
            w.U32(input.type);
            w.Str(input.name);
            for (float v : input.defaults) w.F32(v);
        }
        w.U32(uint32_t(graph.outputs.size()));
        for (const PackageOutput& output : graph.outputs) {
            w.U32(output.identifier);
            w.U32(output.pattern);
            w.U32(output.drivingInput);
        }
    }
    return w.out;
}

// Parses into a local list and hands it over only when the whole buffer fits the form, so the
// caller's list is untouched on failure. A null list just checks the package.
bool ReadPackage(const void* data, size_t size, std::vector<PackageGraph>* graphs) {
    GraphKitReader r(data, size);
    uint32_t magic = 0, count = 0;
    if (!r.U32(magic) || magic != kGraphKitPackageMagic || !r.Count(count)) return false;
    std::vector<PackageGraph> read;
    for (uint32_t g = 0; g < count; ++g) {
        PackageGraph graph;
        uint32_t inputs = 0, outputs = 0;
        if (!r.Str(graph.name) || !r.Count(inputs)) return false;
        for (uint32_t i = 0; i < inputs; ++i) {
            PackageInput input;
            if (!r.U32(input.identifier) || !r.U32(input.type) || !r.Str(input.name)) return false;
            for (float& v : input.defaults)
                if (!r.F32(v)) return false;
            graph.inputs.push_back(std::move(input));
        }
        if (!r.Count(outputs)) return false;
        for (uint32_t i = 0; i < outputs; ++i) {
            PackageOutput output;
            if (!r.U32(output.identifier) || !r.U32(output.pattern) || !r.U32(output.drivingInput)) return false;
            graph.outputs.push_back(output);
        }
        read.push_back(std::move(graph));
    }
    // Bytes left after the last graph make the package malformed too.
    if (!r.AtEnd()) return false;
    if (graphs != nullptr) *graphs = std::move(read);
    return true;
}

// --- Linker -------------------------------------------------------------------------------------------

int CreateLinkerContext(LinkerContext** out, uint32_t, uint32_t) {
    if (out == nullptr) return kResultBadArgument;
    if (int failed = TakeFailure(kOpCreateLinkerContext)) return failed;
    *out = new LinkerContext();
    return kResultOk;
}

int RegisterLinkerCallback(LinkerContext* context, uint32_t callbackType, IdentifierCollisionCallback callback) {
    if (context == nullptr || callbackType != kCallbackIdentifierCollision) return kResultBadArgument;
    if (int failed = TakeFailure(kOpRegisterLinkerCallback)) return failed;
    context->callback = callback;
    return kResultOk;
}

int CreateLinkerHandle(LinkerHandle** out, LinkerContext* context) {
    if (out == nullptr || context == nullptr) return kResultBadArgument;
    if (int failed = TakeFailure(kOpCreateLinkerHandle)) return failed;
    *out = new LinkerHandle();
    (*out)->context = context;
    return kResultOk;
}

int PushPackage(LinkerHandle* handle, const void* data, size_t size) {
    if (handle == nullptr) return kResultBadArgument;
    // Tested before TakeFailure, so a push refused here leaves a planned failure waiting.
    if (!GetAcceptsPackages()) return kResultUnsupported;
    if (int failed = TakeFailure(kOpPushPackage)) return failed;
    std::vector<PackageGraph> graphs;
    // The whole package is parsed before the handle changes: a malformed one adds no graph, claims
    // no identifier and is not counted.
    if (!ReadPackage(data, size, &graphs)) return kResultBadPackage;
    s_GraphKitPushes.fetch_add(1);
    for (PackageGraph& graph : graphs) {
        // Inputs are renamed first and the map kept per graph, so that this graph's outputs can
        // follow their driving input to its new identifier. Without it, an output of a second
        // graph using input 5 would take its colour from the first graph's input 5.
        std::map<uint32_t, uint32_t> inputRenames;
        for (PackageInput& input : graph.inputs) {
            const uint32_t id = TakeIdentifier(handle, handle->usedInputs, input.identifier, kCollisionInput);
            inputRenames[input.identifier] = id;
            input.identifier = id;
        }
        for (PackageOutput& output : graph.outputs) {
            output.identifier = TakeIdentifier(handle, handle->usedOutputs, output.identifier, kCollisionOutput);
            auto renamed = inputRenames.find(output.drivingInput);
            if (renamed != inputRenames.end()) output.drivingInput = renamed->second;
        }
        handle->graphs.push_back(std::move(graph));
    }
    return kResultOk;
}

int CreateShuffledOutput(LinkerHandle* handle, uint32_t* newIdentifier, uint32_t formatCode, uint32_t mipmaps,
                         uint32_t mode, const OutputShuffle* description) {
    if (handle == nullptr || newIdentifier == nullptr || description == nullptr) return kResultBadArgument;
    {
        // Recorded before any failure or identifier check, so refused requests are listed as well.
        // The block ends before TakeFailure, which locks the same non-recursive mutex and would
        // deadlock if it were still held.
        std::lock_guard<std::mutex> lock(s_GraphKitTestMutex);
        s_GraphKitShuffles.push_back(ShuffleRequest{formatCode, mipmaps, mode, *description});
    }
    if (int failed = TakeFailure(kOpCreateShuffledOutput)) return failed;
    // Every channel must name an output of a pushed graph.
    for (const ChannelEntry& entry : description->channels) {
        if (entry.sourceChannel > 3) return kResultBadArgument;
        bool found = false;
        // Looks only through package outputs, so a shuffled output cannot be built from another
        // shuffled one. All four channels need a valid source.
        for (const PackageGraph& graph : handle->graphs)
            for (const PackageOutput& output : graph.outputs)
                found = found || output.identifier == entry.outputIdentifier;
        if (!found) return kResultUnknownIdentifier;
    }
    ShuffledOutput output;
    // The counter's next value is normally free and is taken without a callback. If a package
    // already used that number, TakeIdentifier moves on to another and reports it as a collision.
    output.identifier = TakeIdentifier(handle, handle->usedOutputs, handle->nextIdentifier++, kCollisionOutput);
    output.format = formatCode;
    output.mipmaps = mipmaps;
    output.shuffle = *description;
    handle->shuffled.push_back(output);
    *newIdentifier = output.identifier;
    return kResultOk;
}

int FixInput(LinkerHandle* handle, uint32_t inputIdentifier, const int32_t values[4]) {
    if (handle == nullptr || values == nullptr) return kResultBadArgument;
    if (int failed = TakeFailure(kOpFixInput)) return failed;
    // The set holds identifiers as they are after renaming, so a caller must pass the new value
    // the callback reported. Fixing the same input again replaces its values.
    if (handle->usedInputs.count(inputIdentifier) == 0) return kResultUnknownIdentifier;
    handle->fixed[inputIdentifier] = {values[0], values[1], values[2], values[3]};
    return kResultOk;
}

int SelectOutputs(LinkerHandle* handle, uint32_t mode, uint32_t identifier) {
    if (handle == nullptr) return kResultBadArgument;
    // The mode picks which planned failure applies; any mode other than 2 counts as selecting,
    // even one refused below.
    if (int failed = TakeFailure(mode == 2 ? kOpClearSelection : kOpSelectOutput)) return failed;
    if (mode == 2) {
        handle->selectionCleared = true;
        handle->selected.clear();
        return kResultOk;
    }
    if (mode != 1) return kResultBadArgument;
    // Shuffled outputs are in this set too, so they can be selected directly.
    if (handle->usedOutputs.count(identifier) == 0) return kResultUnknownIdentifier;
    handle->selected.insert(identifier);
    return kResultOk;
}

// Writes the header, all inputs, all package outputs and then the linked outputs, in the order
// CreateHandle reads them. The graphs and settings are only read, so linking can be repeated after
// a change, but each call invalidates the pointer given out before.
int Link(LinkerHandle* handle, const void** data, size_t* size) {
    if (handle == nullptr || data == nullptr || size == nullptr) return kResultBadArgument;
    if (int failed = TakeFailure(kOpLink)) return failed;
    if (handle->graphs.empty()) return kResultBadArgument;
    GraphKitWriter w;
    w.U32(kGraphKitLinkedMagic);
    w.U32(0);  // total size, patched below
    uint32_t inputCount = 0;
    for (const PackageGraph& graph : handle->graphs) inputCount += uint32_t(graph.inputs.size());
    w.U32(inputCount);
    for (const PackageGraph& graph : handle->graphs)
        for (const PackageInput& input : graph.inputs) {
            auto fixed = handle->fixed.find(input.identifier);
            w.U32(input.identifier);
            w.U32(input.type);
            w.U32(fixed != handle->fixed.end() ? 1u : 0u);
            for (int i = 0; i < 4; ++i)
                w.F32(fixed != handle->fixed.end() ? float(fixed->second[i]) : input.defaults[i]);
            w.Str(input.name);
        }
    // Every package output goes into this table, selected or not, because a kept shuffle may read
    // channels from outputs that are not linked themselves.
    uint32_t baseCount = 0;
    for (const PackageGraph& graph : handle->graphs) baseCount += uint32_t(graph.outputs.size());
    w.U32(baseCount);
    for (const PackageGraph& graph : handle->graphs)
        for (const PackageOutput& output : graph.outputs) {
            w.U32(output.identifier);
            w.U32(output.pattern);
            w.U32(output.drivingInput);
        }
    // The linked outputs: the selected ones after a cleared selection, else every output.
    std::vector<ShuffledOutput> linked;
    // Clearing and then selecting nothing keeps nothing, and the link succeeds with no outputs.
    auto keep = [&](uint32_t id) { return !handle->selectionCleared || handle->selected.count(id) != 0; };
    // A shuffled output stays with the outputs it reads.
    for (const ShuffledOutput& output : handle->shuffled) {
        // One kept source is enough. After clearing and selecting output 7, a shuffle reading 7,
        // 7, 7 and 9 is linked, while output 9 on its own is not.
        bool kept = keep(output.identifier);
        for (const ChannelEntry& entry : output.shuffle.channels) kept = kept || keep(entry.outputIdentifier);
        if (kept) linked.push_back(output);
    }
    for (const PackageGraph& graph : handle->graphs)
        for (const PackageOutput& output : graph.outputs) {
            if (!keep(output.identifier)) continue;
            // A package output is linked as a shuffle of itself, slot c reading channel c with
            // levels unused, so RenderOutput needs just one path for both kinds.
            ShuffledOutput identity;
            identity.identifier = output.identifier;
            for (uint32_t c = 0; c < 4; ++c) identity.shuffle.channels[c] = {output.identifier, c, 0.0f, 1.0f};
            linked.push_back(identity);
        }
    w.U32(uint32_t(linked.size()));
    for (const ShuffledOutput& output : linked) {
        w.U32(output.identifier);
        w.U32(output.format);
        w.U32(output.mipmaps);
        WriteShuffle(w, output.shuffle);
    }
    const uint32_t total = uint32_t(w.out.size());
    // Fills in the word at byte 4, after the magic, now that the length is known. CreateHandle
    // compares it with the size it is given, or uses it when that size is 0.
    std::memcpy(w.out.data() + 4, &total, 4);
    handle->linked = std::move(w.out);
    *data = handle->linked.data();
    *size = handle->linked.size();
    return kResultOk;
}

int ReleaseLinkerHandle(LinkerHandle* handle) {
    // Also frees the bytes Link returned, so they must be copied or parsed into a Handle first. A
    // null handle is accepted.
    delete handle;
    return kResultOk;
}

int ReleaseLinkerContext(LinkerContext* context) {
    delete context;
    return kResultOk;
}

// --- Handles ------------------------------------------------------------------------------------------

int CreateContext(Context** out) {
    if (out == nullptr) return kResultBadArgument;
    *out = new Context();
    return kResultOk;
}

int ReleaseContext(Context* context) {
    delete context;
    return kResultOk;
}

int CreateHandle(Handle** out, Context* context, const void* data, size_t size, void*) {
    if (out == nullptr || context == nullptr || data == nullptr) return kResultBadArgument;
    if (int failed = TakeFailure(kOpCreateHandle)) return failed;
    uint32_t header[2];
    // With size 0 the caller vouches for at least 8 readable bytes, and then for as many as the
    // header states.
    GraphKitReader peek(data, size == 0 ? 8 : size);
    if (!peek.U32(header[0]) || !peek.U32(header[1]) || header[0] != kGraphKitLinkedMagic) return kResultBadPackage;
    // Stored linked data keeps no size: its header says how long it is.
    if (size == 0) size = header[1];
    if (size != header[1]) return kResultBadPackage;
    GraphKitReader r(data, size);
    uint32_t skip = 0, count = 0;
    // Steps over the magic and the size, already read above. The results can go unchecked: if
    // either read runs short, the Count below fails as well.
    r.U32(skip);
    r.U32(skip);
    // Built on the stack and moved to the heap only after everything has parsed, so an early
    // return leaks nothing and leaves the caller's pointer untouched.
    Handle handle;
    if (!r.Count(count)) return kResultBadPackage;
    for (uint32_t i = 0; i < count; ++i) {
        LinkedInput input;
        uint32_t fixed = 0;
        if (!r.U32(input.identifier) || !r.U32(input.type) || !r.U32(fixed)) return kResultBadPackage;
        for (float& v : input.values)
            if (!r.F32(v)) return kResultBadPackage;
        if (!r.Str(input.name)) return kResultBadPackage;
        input.fixed = fixed != 0;
        // Noted before the push, when the list's size is still the index this input will get.
        if (!input.fixed) handle.describedInputs.push_back(handle.inputs.size());
        handle.inputs.push_back(std::move(input));
    }
    if (!r.Count(count)) return kResultBadPackage;
    for (uint32_t i = 0; i < count; ++i) {
        PackageOutput output;
        if (!r.U32(output.identifier) || !r.U32(output.pattern) || !r.U32(output.drivingInput))
            return kResultBadPackage;
        handle.baseOutputs.push_back(output);
    }
    if (!r.Count(count)) return kResultBadPackage;
    for (uint32_t i = 0; i < count; ++i) {
        ShuffledOutput output;
        if (!r.U32(output.identifier) || !r.U32(output.format) || !r.U32(output.mipmaps) ||
            !ReadShuffle(r, output.shuffle))
            return kResultBadPackage;
        handle.outputs.push_back(output);
    }
    if (!r.AtEnd()) return kResultBadPackage;
    *out = new Handle(std::move(handle));
    ++context->handles;
    return kResultOk;
}

int ReleaseHandle(Handle* handle) {
    delete handle;
    return kResultOk;
}

int GetInputDescription(Handle* handle, uint32_t index, InputDescription* out) {
    if (handle == nullptr || out == nullptr) return kResultBadArgument;
    if (index >= handle->describedInputs.size()) return kResultOutOfRange;
    const LinkedInput& input = handle->inputs[handle->describedInputs[index]];
    out->identifier = input.identifier;
    out->type = input.type;
    // Points into the handle's own string, so the caller must not free it.
    out->name = input.name.c_str();
    return kResultOk;
}

int SetInputValue(Handle* handle, uint32_t index, const float values[4]) {
    if (handle == nullptr || values == nullptr) return kResultBadArgument;
    // Takes the same index as GetInputDescription, so fixed inputs cannot be reached and keep
    // their linked values.
    if (index >= handle->describedInputs.size()) return kResultOutOfRange;
    std::memcpy(handle->inputs[handle->describedInputs[index]].values, values, 4 * sizeof(float));
    return kResultOk;
}

int GetOutputIdentifiers(Handle* handle, std::vector<uint32_t>* out) {
    if (handle == nullptr || out == nullptr) return kResultBadArgument;
    out->clear();
    // Link puts kept shuffled outputs first, in the order they were created, then package outputs
    // graph by graph.
    for (const ShuffledOutput& output : handle->outputs) out->push_back(output.identifier);
    return kResultOk;
}

int RenderOutput(Handle* handle, uint32_t outputIdentifier, int width, int height, int mipCount, uint8_t* destination,
                 size_t destinationSize) {
    // At most 32 levels, because the sizes below are shifted right by the level and a 32-bit int
    // allows shifts up to 31.
    if (handle == nullptr || destination == nullptr || width <= 0 || height <= 0 || mipCount <= 0 || mipCount > 32)
        return kResultBadArgument;
    const ShuffledOutput* output = FindLinkedOutput(handle, outputIdentifier);
    if (output == nullptr) return kResultUnknownIdentifier;
    if (output->format != kOutputRaw) return kResultUnsupported;
    // Sources are looked up once before the pixel loops, so a missing one is reported before
    // anything is written.
    const PackageOutput* sources[4];
    for (int s = 0; s < 4; ++s) {
        sources[s] = FindBaseOutput(handle, output->shuffle.channels[s].outputIdentifier);
        if (sources[s] == nullptr) return kResultUnknownIdentifier;
    }
    // For 4 x 2 with 3 levels this adds 32 + 8 + 4 = 44 bytes. The total is checked before the
    // first write, so a buffer that is too small stays untouched.
    size_t needed = 0;
    for (int level = 0; level < mipCount; ++level)
        needed += size_t(std::max(1, width >> level)) * size_t(std::max(1, height >> level)) * 4u;
    if (needed > destinationSize) return kResultOutOfRange;
    uint8_t* pixel = destination;
    for (int level = 0; level < mipCount; ++level) {
        const int w = std::max(1, width >> level), h = std::max(1, height >> level);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x, pixel += 4)
                for (int s = 0; s < 4; ++s) {
                    const ChannelEntry& entry = output->shuffle.channels[s];
                    float rgba[4];
                    BaseColour(handle, *sources[s], x, y, w, h, rgba);
                    // CreateHandle does not check the channel's range, so the mask keeps the index
                    // inside the four values.
                    float v = rgba[entry.sourceChannel & 3u];
                    // Levels may run backwards: level0 = 1 and level1 = 0 turn 0.25 into 0.75.
                    // Results outside 0 to 1 are clamped on the next line.
                    if (output->shuffle.levelsUsed != 0) v = entry.level0 + v * (entry.level1 - entry.level0);
                    // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.
                    pixel[s] = uint8_t(std::floor(GraphKitClamp01(v) * 255.0f + 0.5f));
                }
    }
    return kResultOk;
}

}  // namespace GraphKit
