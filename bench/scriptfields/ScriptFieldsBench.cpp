/*
 * Compares the script field serializer with hand-written native code on equivalent data, for both
 * writing and reading. Setup starts the managed runtime and registers the types, and must run
 * before a Script is created. RunWrite and RunRead build the stream objects for each iteration and
 * hand a transfer to the benchmark's lambda. Both read benchmarks consume bytes made by
 * ScriptBytes, so ReadNative has to follow the script serializer's layout exactly.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Mono/Serialization/ScriptFieldSerialization.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/CacheWriterBase.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"

namespace {
struct Vector3 {
    MORVA_VALUE_TYPE("MorvaEngine", Vector3)
    float x, y, z;
};
MORVA_BIND(Vector3) {}

// A typical script: a dozen numbers, a vector, a name and an array of 64 ints.
class Script : public System::Object {
    MORVA_CLASS("Bench", Script, System::Object)

  public:
    // Stored inline and contiguous. The binding below depends on this when it computes an offset
    // for each element.
    int32_t ints[8] = {};
    float floats[4] = {};
    Vector3 position{};
    System::String* name = nullptr;
    managed::Array<int32_t>* values = nullptr;
};

// The same data as a native class keeps it.
struct NativeScript {
    // Starts zeroed like the Script fields, so the floats and the position that neither factory
    // sets are equal on both sides.
    int32_t ints[8] = {};
    float floats[4] = {};
    Vector3 position{};
    std::string name;
    std::vector<int32_t> values;
};

// The fixed arrays are fields per element ("i0".."i7", "f0".."f3"), as the serializer sees them.
MORVA_BIND(Script) {
    using namespace managed;
    static const char* const kInts[] = {"i0", "i1", "i2", "i3", "i4", "i5", "i6", "i7"};
    static const char* const kFloats[] = {"f0", "f1", "f2", "f3"};
    Class* k = b.GetClass();
    // Registers one field per element at the array's offset plus 4 * i, so i3 lies 12 bytes in.
    // The fixed step holds because int32_t and float are both 4 bytes wide.
    for (int i = 0; i < 8; ++i)
        k->AddField(
            new Field(kInts[i], FieldAttr::Public, k, &ClassOf<int32_t>, MemberOffset(&Script::ints) + 4 * i, nullptr));
    for (int i = 0; i < 4; ++i)
        k->AddField(new Field(kFloats[i], FieldAttr::Public, k, &ClassOf<float>, MemberOffset(&Script::floats) + 4 * i,
                              nullptr));
    // These follow the numbers in the same order in which WriteNative and ReadNative handle them.
    // Moving one here means moving it there too.
    MORVA_FIELD(position);
    MORVA_FIELD(name);
    MORVA_FIELD(values);
}

// The first call does the work and later ones return the stored class, so benchmarks can call it
// in any order without registering twice.
managed::Class* Setup() {
    static managed::Class* klass = nullptr;
    if (klass != nullptr) return klass;
    // The runtime must be running before its images are asked for, and Vector3 is registered
    // before Script, which has a field of that type.
    managed::Initialize();
    managed::ClassList<Vector3>::Register(managed::GetEngineImage());
    managed::ClassList<Script>::Register(managed::GetGameImage());
    klass = managed::ClassOf<Script>();
    return klass;
}

// Returns a bare managed pointer. The benchmarks put it in a Handle at once so that the object
// stays referenced while they run.
Script* MakeScript() {
    Script* script = managed::New<Script>();
    for (int i = 0; i < 8; ++i) script->ints[i] = i;
    script->name = System::String::New("Goblin archer");
    script->values = managed::Array<int32_t>::New(64);
    return script;
}

NativeScript MakeNative() {
    NativeScript native;
    for (int i = 0; i < 8; ++i) native.ints[i] = i;
    native.name = "Goblin archer";
    // Zero-filled, 64 elements like the managed array.
    native.values.resize(64);
    return native;
}

// Must stay in step with ReadNative. The numbers, vector, name length and 13 name characters take
// 32 + 16 + 12 + 4 + 13 = 77 bytes, so alignment is needed before the array.
void WriteNative(BinaryWriteTransfer& transfer, NativeScript& native) {
    CachedWriter& writer = transfer.GetCachedWriter();
    for (int32_t& value : native.ints) writer.Write(value);
    for (float& value : native.floats) writer.Write(value);
    writer.Write(native.position);
    // The length goes ahead of the characters because the reader has to size its string before it
    // can fill it.
    writer.Write(int32_t(native.name.size()));
    writer.Write(native.name.data(), native.name.size());
    transfer.Align();
    transfer.TransferSTLStyleArray(native.values);
}

void ReadNative(BinaryReadTransfer& transfer, NativeScript& native) {
    CachedReader& reader = transfer.GetCachedReader();
    for (int32_t& value : native.ints) reader.Read(value);
    for (float& value : native.floats) reader.Read(value);
    reader.Read(native.position);
    int32_t length = 0;
    transfer.ReadCount(length, 1);
    // Gives the string its full length first, since the next call writes directly into its buffer.
    native.name.resize(size_t(length));
    transfer.ReadDirect(native.name.data(), native.name.size());
    // Mirrors the writer's Align after the name. Without it the array would be read from the wrong
    // offset.
    transfer.Align();
    transfer.TransferSTLStyleArray(native.values);
}

template <class Body>
void RunWrite(benchmark::State& state, Body body) {
    std::vector<uint8_t> bytes;
    // Reserved once, and clear keeps the capacity, so the buffer doesn't grow during timing as
    // long as a record fits in 1024 bytes.
    bytes.reserve(1024);
    for (auto _ : state) {
        bytes.clear();
        // The cache, writer and transfer are built anew for each record. That cost is inside the
        // timing, but is the same for the native and script versions.
        MemoryCacheWriter cache(bytes);
        CachedWriter writer;
        writer.InitWrite(cache);
        BinaryWriteTransfer transfer(0);
        transfer.SetWriter(writer);
        body(transfer);
        // Finishes the writer before the bytes are looked at.
        writer.CompleteWriting();
        benchmark::DoNotOptimize(bytes.data());
    }
}

template <class Body>
void RunRead(benchmark::State& state, const std::vector<uint8_t>& bytes, Body body) {
    for (auto _ : state) {
        MemoryCacheReader cache(bytes);
        CachedReader reader;
        reader.InitRead(cache, 0, bytes.size());
        BinaryReadTransfer transfer(0);
        transfer.SetReader(reader);
        body(transfer);
        reader.End();
    }
}

// Produces the input for the read benchmarks before their timed loops begin.
std::vector<uint8_t> ScriptBytes(Script* script, ScriptTransferCommandCacheSlot* slot) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cache(bytes);
    CachedWriter writer;
    writer.InitWrite(cache);
    BinaryWriteTransfer transfer(0);
    transfer.SetWriter(writer);
    TransferScriptFieldsBinaryWrite(transfer, script, Setup(), slot);
    writer.CompleteWriting();
    return bytes;
}

// Starts null and is passed by address to each script transfer, so whatever one call stores in it
// is there for the next, across benchmarks too.
ScriptTransferCommandCacheSlot s_Slot{nullptr};

void BM_NativeWrite(benchmark::State& state) {
    NativeScript native = MakeNative();
    RunWrite(state, [&](BinaryWriteTransfer& transfer) { WriteNative(transfer, native); });
}
BENCHMARK(BM_NativeWrite);

void BM_ScriptFieldsWrite(benchmark::State& state) {
    managed::Class* klass = Setup();
    managed::Handle<Script> script(MakeScript());
    RunWrite(state, [&](BinaryWriteTransfer& transfer) {
        // Fetches the object through the handle on each call instead of holding a raw pointer
        // across iterations.
        TransferScriptFieldsBinaryWrite(transfer, script.Get(), klass, &s_Slot);
    });
}
BENCHMARK(BM_ScriptFieldsWrite);

void BM_NativeRead(benchmark::State& state) {
    Setup();
    managed::Handle<Script> script(MakeScript());
    std::vector<uint8_t> bytes = ScriptBytes(script.Get(), &s_Slot);
    // Lives outside the loop, so its string and vector storage can be reused from one read to the
    // next.
    NativeScript native;
    RunRead(state, bytes, [&](BinaryReadTransfer& transfer) { ReadNative(transfer, native); });
}
BENCHMARK(BM_NativeRead);

// The array keeps its length, so it is reused; the name is a new managed string each time.
void BM_ScriptFieldsRead(benchmark::State& state) {
    managed::Class* klass = Setup();
    managed::Handle<Script> script(MakeScript());
    std::vector<uint8_t> bytes = ScriptBytes(script.Get(), &s_Slot);
    RunRead(state, bytes, [&](BinaryReadTransfer& transfer) {
        TransferScriptFieldsBinaryRead(transfer, script.Get(), klass, &s_Slot);
    });
}
BENCHMARK(BM_ScriptFieldsRead);
}  // namespace
