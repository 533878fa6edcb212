// A stored GUI skin's script fields from outside (a level's or bundle's file holds skins): every
// built-in style, the custom style array and the settings read into the managed skin through the
// script-field serializer, their texture and font references remapped, written back and read again.
// Input: a selector byte (bit 0: read into a skin that already holds styles), then the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/Serialization/ScriptFieldSerialization.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/CacheWriterBase.h"
#include "Runtime/Serialization/GenerateIDFunctor.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "platform/managed/Metadata.h"
#include "testsupport/ScriptingSetup.h"

namespace {

ScriptingClass* StoredSkinClass() {
    static ScriptingClass* skinClass = [] {
        testsupport::ScriptingSetup setup;
        testsupport::StartScriptingWorld(setup);
        return FindScriptingClassInImage(managed::GetEngineImage(), "MorvaEngine", "GUISkin");
    }();
    return skinClass;
}

// Every reference is kept; the functor only sees them.
class StoredSkinIDFunctor : public GenerateIDFunctor {
  public:
    int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t) override { return oldInstanceID; }
};

void ReadStoredSkin(ScriptingObject* skin, ScriptingClass* klass, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer(0);
    transfer.SetReader(reader);
    TransferScriptFieldsBinaryRead(transfer, skin, klass, nullptr);
    reader.End();
}

std::vector<uint8_t> WriteStoredSkin(ScriptingObject* skin, ScriptingClass* klass) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cache(bytes);
    CachedWriter writer;
    writer.InitWrite(cache);
    BinaryWriteTransfer transfer(0);
    transfer.SetWriter(writer);
    TransferScriptFieldsBinaryWrite(transfer, skin, klass, nullptr);
    writer.CompleteWriting();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    ScriptingClass* klass = StoredSkinClass();
    if (size < 1) return 0;
    if (klass == nullptr) return 0;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    // The skin is a local, so the collector sees it for the whole input.
    ScriptingObject* skin = NewScriptingObject(klass);
    if ((data[0] & 1) != 0) ReadStoredSkin(skin, klass, WriteStoredSkin(skin, klass));
    ReadStoredSkin(skin, klass, bytes);
    StoredSkinIDFunctor functor;
    PPtrRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    TransferScriptFieldsPPtrRemap(remap, skin, klass, nullptr);
    std::vector<uint8_t> written = WriteStoredSkin(skin, klass);
    ScriptingObject* again = NewScriptingObject(klass);
    ReadStoredSkin(again, klass, written);
    return 0;
}
