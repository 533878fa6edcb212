// What the co-op battle reads from the room: a command record (29 bytes, or anything shorter or longer), a
// character view's reading pass built from the input (a rotation and a command array, or values of other
// types in their place), and the byte readers of vectors and quaternions. A short record decodes to
// nothing, an unknown type byte to None, a pass of wrong types is refused without taking anything; a
// decoded record encodes back to the bytes it came from (the type byte aside when it was unknown).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/battle/coop/CoopCharacters.h"
#include "game/battle/coop/CoopRoom.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Array.h"
#include "platform/managed/Box.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/rooms/kit/PhotonKit.h"
#include "testsupport/ScriptingSetup.h"

namespace {
namespace core = Vantor::Games::CoQuestBattle::Core;
namespace chara = Vantor::Games::CoQuestBattle::Core::Characters;

// Each failed check ends here. The message goes to stderr before the abort, so the report names
// the broken rule and not just a stack.
[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_coop_views: %s\n", what.c_str());
    std::abort();
}

// The work sits in a static's initialiser, so it runs on the first input only. The entry point
// calls this before anything else because the arrays, lists and boxes below are managed objects.
void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        return true;
    }();
    (void)started;
}

// The decoders take managed arrays, so the input is copied into a fresh one. An empty input gives
// an array of length 0 and skips the copy.
managed::Array<uint8_t>* Bytes(const uint8_t* data, size_t size) {
    auto* a = managed::Array<uint8_t>::New(int32_t(size));
    if (size > 0) std::memcpy(a->Data(), data, size);
    return a;
}

void Record(const uint8_t* data, size_t size) {
    System::Object* o = core::PhotonCustomTypes::DeserializePlayableCommand(Bytes(data, size));
    auto* command = managed::As<chara::PlayableCommand*>(o);
    // Checked on o and not on the cast result, so an object of any type made from a short record
    // counts as a failure.
    if (size < 29) {
        if (o != nullptr) Fault("a record shorter than 29 bytes decoded");
        return;
    }
    if (command == nullptr) Fault("a record of 29 bytes or more did not decode");
    // Types 0 to 13 are known: a first byte of 13 must be kept, while 14 or 200 must read as 0.
    // The size check above makes data[0] readable.
    const bool known = data[0] <= 13;
    if (uint8_t(command->Type) != (known ? data[0] : 0)) Fault("the type byte was not read as it should be");
    managed::Array<uint8_t>* back = core::PhotonCustomTypes::SerializePlayableCommand(command);
    // The length is compared first, so memcmp stays inside the array. The type byte is skipped
    // because an unknown one comes back as 0; the other 28 must match bit for bit. Bytes past the
    // 29th are ignored: a 40-byte record is held to its first 29.
    if (back->Length() != 29 || std::memcmp(static_cast<const uint8_t*>(back->Data()) + 1, data + 1, 28) != 0)
        Fault("a decoded record did not encode back to its bytes");
}

// Values of a pass, two bytes each: a kind and a count or seed.
void Pass(const uint8_t* data, size_t size) {
    auto* values = managed::New<managed::List<System::Object*>>();
    // A last byte without a partner is dropped, so 5 bytes make two values.
    for (size_t i = 0; i + 1 < size; i += 2) {
        const uint8_t kind = data[i] % 6, n = data[i + 1];
        switch (kind) {
            case 0:
                // w is 1 here, never 9, so a rotation taken from the pass can be told from the
                // starting value that the refusal check looks for.
                values->Add(managed::Box(MorvaEngine::Quaternion{float(n), 0, 0, 1}));
                break;
            case 1: {
                // Length 0 to 7, with a null at every third place. For n = 12 the array holds four
                // entries: null, type 1, type 2, null.
                auto* cmds = managed::Array<chara::PlayableCommand*>::New(n % 8);
                for (int32_t k = 0; k < cmds->Length(); ++k)
                    (*cmds)[k] =
                        k % 3 == 0 ? nullptr : managed::New<chara::PlayableCommand>(chara::PlayableCommandType(k));
                values->Add(cmds);
                break;
            }
            case 2: {
                // An object array whose even places hold boxed integers and odd places commands.
                // The array's class is acceptable to the pass although some of its elements are
                // not commands.
                auto* mixed = managed::Array<System::Object*>::New(n % 5);
                for (int32_t k = 0; k < mixed->Length(); ++k)
                    (*mixed)[k] = k % 2 == 0 ? static_cast<System::Object*>(managed::Box(int32_t(k)))
                                             : managed::New<chara::PlayableCommand>(chara::PlayableCommandType::Run);
                values->Add(mixed);
                break;
            }
            case 3:
                values->Add(managed::Box(int32_t(n)));
                break;
            case 4:
                values->Add(nullptr);
                break;
            default:
                values->Add(System::String::New("x"));
                break;
        }
    }
    PhotonStream* stream = PhotonStream::Make(false, values);
    MorvaEngine::Quaternion rotation{9, 9, 9, 9};
    auto* commands = managed::New<chara::CommandBuffer::CommandList>();
    const bool taken = chara::Playable::ReadPass(stream, &rotation, commands);
    // The expected answer, worked out apart from ReadPass. The count and null tests come first
    // because the class lookups need a value to look at. Only the first two values decide, by
    // exact class; further values and the elements of the array play no part, so a rotation
    // followed by an object array of boxed integers still fits.
    const bool fits =
        values->get_Count() >= 2 && values->get_Item(0) != nullptr &&
        managed::GetObjectClass(values->get_Item(0)) == managed::ClassOf<MorvaEngine::Quaternion>() &&
        values->get_Item(1) != nullptr &&
        (managed::GetObjectClass(values->get_Item(1)) == managed::ClassOf<managed::Array<chara::PlayableCommand*>>() ||
         managed::GetObjectClass(values->get_Item(1)) == managed::ClassOf<managed::Array<System::Object*>>());
    if (taken != fits) Fault("a pass was taken or refused against its value types");
    // Whatever is wrong, even just the second value, both outputs must be as they were: the list
    // empty and w still 9.
    if (!taken && (commands->get_Count() != 0 || rotation.w != 9)) Fault("a refused pass took something");
    // Holds for taken passes too: the nulls placed in the command arrays have to be skipped, not
    // queued.
    for (chara::PlayableCommand* c : *commands)
        if (c == nullptr) Fault("a missing command was queued");
}

// Nothing is compared here. Both readers just have to return for an array of any length, including
// an empty one.
void Readers(const uint8_t* data, size_t size) {
    managed::Array<uint8_t>* bytes = Bytes(data, size);
    (void)core::PhotonCustomTypes::BytesToVector3(bytes);
    (void)core::PhotonCustomTypes::BytesToQuaternion(bytes);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWorld();
    if (size == 0) return 0;
    // The selector byte is not passed on, so a full 29-byte record needs an input of at least 30
    // bytes.
    switch (data[0] % 3) {
        case 0:
            Record(data + 1, size - 1);
            break;
        case 1:
            Pass(data + 1, size - 1);
            break;
        default:
            Readers(data + 1, size - 1);
            break;
    }
    return 0;
}
