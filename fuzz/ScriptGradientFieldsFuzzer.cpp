// Script fields holding gradients from outside (levels and bundles store them, the battles' damage patterns among
// them): a gradient field, a gradient array and an array of a nested class of two gradients read through the
// script-field serializer, every gradient's key counts checked against its arrays, written back and read again.
// Input: a selector byte (bit 0: read into an object that already holds gradients), then the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/Serialization/ScriptFieldSerialization.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/CacheWriterBase.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Registration.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Gradient.h"
#include "testsupport/ScriptingSetup.h"

namespace gradientfuzz {

class Pair : public System::Object {
    MORVA_CLASS("GradientFuzz", Pair, System::Object)
  public:
    MorvaEngine::Gradient* main = nullptr;
    MorvaEngine::Gradient* sub = nullptr;
};

class Holder : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("GradientFuzz", Holder, MorvaEngine::MonoBehaviour)
  public:
    MorvaEngine::Gradient* single = nullptr;
    managed::Array<MorvaEngine::Gradient*>* list = nullptr;
    managed::Array<Pair*>* pairs = nullptr;
};

}  // namespace gradientfuzz

MORVA_BIND(gradientfuzz::Pair) {
    b.ClassFlags(managed::TypeAttr::Public | managed::TypeAttr::Serializable);
    MORVA_FIELD(main);
    MORVA_FIELD(sub);
}
MORVA_BIND(gradientfuzz::Holder) {
    MORVA_FIELD(single);
    MORVA_FIELD(list);
    MORVA_FIELD(pairs);
}

namespace {

using gradientfuzz::Holder;

void RegisterFuzzClasses() { managed::ClassList<gradientfuzz::Pair, Holder>::Register(managed::GetGameImage()); }

ScriptingClass* HolderClass() {
    static ScriptingClass* klass = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &RegisterFuzzClasses;
        testsupport::StartScriptingWorld(setup);
        return managed::ClassOf<Holder>();
    }();
    return klass;
}

void Read(Holder* holder, ScriptingClass* klass, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer(0);
    transfer.SetReader(reader);
    TransferScriptFieldsBinaryRead(transfer, holder, klass, nullptr);
    reader.End();
}

std::vector<uint8_t> Write(Holder* holder, ScriptingClass* klass) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cache(bytes);
    CachedWriter writer;
    writer.InitWrite(cache);
    BinaryWriteTransfer transfer(0);
    transfer.SetWriter(writer);
    TransferScriptFieldsBinaryWrite(transfer, holder, klass, nullptr);
    writer.CompleteWriting();
    return bytes;
}

// A gradient read from anywhere never claims more keys than it holds, nor fewer than two.
void CheckGradient(MorvaEngine::Gradient* gradient) {
    if (gradient == nullptr || gradient->m_Ptr == nullptr) return;
    auto* native = static_cast<Morva::Gradient*>(gradient->m_Ptr);
    if (native->m_NumColorKeys < 2 || native->m_NumColorKeys > Morva::Gradient::kMaxKeys ||
        native->m_NumAlphaKeys < 2 || native->m_NumAlphaKeys > Morva::Gradient::kMaxKeys)
        std::abort();
    native->Evaluate(0.5f);
}

void CheckHolder(Holder* holder) {
    CheckGradient(holder->single);
    if (holder->list != nullptr)
        for (int32_t i = 0; i < holder->list->Length(); ++i) CheckGradient((*holder->list)[i]);
    if (holder->pairs != nullptr)
        for (int32_t i = 0; i < holder->pairs->Length(); ++i)
            if (gradientfuzz::Pair* pair = (*holder->pairs)[i]) {
                CheckGradient(pair->main);
                CheckGradient(pair->sub);
            }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    ScriptingClass* klass = HolderClass();
    if (size < 1) return 0;
    if (klass == nullptr) return 0;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    // The holder is a local, so the collector sees it for the whole input.
    Holder* holder = managed::New<Holder>();
    if ((data[0] & 1) != 0) Read(holder, klass, Write(holder, klass));
    Read(holder, klass, bytes);
    CheckHolder(holder);
    Holder* again = managed::New<Holder>();
    Read(again, klass, Write(holder, klass));
    CheckHolder(again);
    return 0;
}
