// Prints a serialized file: its header, metadata, object table and external references, and the
// fields of every object whose class is built (walked along the class's type tree). Every engine
// class the player registers is known here, with the sample's behaviours and scripts, so settings,
// managers, script components and assets print their fields as well as game objects.
//
//   morva-dump-serialized FILE [--no-fields]
#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/TypeTree.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/bindings/EngineClassList.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "tools/sample-behaviours/SampleBehaviours.h"
#include "tools/sample-behaviours/SamplePlayerSetup.h"
#include "tools/sample-behaviours/SampleScripts.h"

namespace {

// Limits the elements printed for each array, not those read.
constexpr size_t kMaxPrintedElements = 16;

// Bounded reads over one object's bytes.
class FieldReader {
  public:
    // Keeps a reference, so the byte vector must outlive the reader and keep its size.
    explicit FieldReader(const std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}
    // Failure is sticky: once a read asks for more than is left, this and all later reads give
    // zeros and leave the position alone. The position never passes the end, so the subtraction
    // cannot wrap.
    bool Read(void* out, size_t size) {
        if (m_Failed || m_Bytes.size() - m_Position < size) {
            m_Failed = true;
            std::memset(out, 0, size);
            return false;
        }
        std::memcpy(out, m_Bytes.data() + m_Position, size);
        m_Position += size;
        return true;
    }
    // Rounds up to a multiple of four counted from the object's first byte: 5 becomes 8 and 8
    // stays 8. The cap keeps the position inside the data when the last field has no padding.
    void Align() { m_Position = std::min(m_Bytes.size(), (m_Position + 3) / 4 * 4); }
    bool Failed() const { return m_Failed; }
    size_t Position() const { return m_Position; }
    size_t Left() const { return m_Bytes.size() - m_Position; }

  private:
    const std::vector<uint8_t>& m_Bytes;
    size_t m_Position = 0;
    bool m_Failed = false;
};

// Elements past the first few of an array are read but not printed.
bool g_Quiet = false;

// The attribute lets the compiler check the arguments against the format, as it does for printf.
void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The walk prints through this function so that g_Quiet can silence a whole subtree while its
// bytes are still consumed.
void Print(const char* format, ...) {
    if (g_Quiet) return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

void Indent(int depth) {
    for (int i = 0; i < depth; ++i) Print("  ");
}

// Reads one leaf and returns its text. The names "float" and "double" are tested before the sizes,
// because the same bytes would otherwise print as an integer: the float 1 would show as
// 1065353216.
std::string BasicValue(const TypeTree& node, FieldReader& reader) {
    const auto& type = node.m_Type;
    char text[64];
    if (type == "float") {
        float v;
        reader.Read(&v, 4);
        std::snprintf(text, sizeof(text), "%g", double(v));
    } else if (type == "double") {
        double v;
        reader.Read(&v, 8);
        std::snprintf(text, sizeof(text), "%g", v);
    } else if (node.m_ByteSize == 8) {
        int64_t v;
        reader.Read(&v, 8);
        std::snprintf(text, sizeof(text), type.find('U') == 0 ? "%" PRIu64 : "%" PRId64, v);
    } else if (node.m_ByteSize == 4) {
        int32_t v;
        reader.Read(&v, 4);
        std::snprintf(text, sizeof(text), type.find("unsigned") == 0 || type.find('U') == 0 ? "%u" : "%d", v);
    } else if (node.m_ByteSize == 2) {
        int16_t v;
        reader.Read(&v, 2);
        // The value is widened according to the type name: the bytes FF FF give 65535 when the
        // name starts with "U" and -1 otherwise.
        std::snprintf(text, sizeof(text), type.find('U') == 0 ? "%u" : "%d",
                      type.find('U') == 0 ? unsigned(uint16_t(v)) : unsigned(int(v)));
    } else if (node.m_ByteSize == 1) {
        uint8_t v;
        reader.Read(&v, 1);
        std::snprintf(text, sizeof(text), "%u", unsigned(v));
    } else {
        std::snprintf(text, sizeof(text), "<%d bytes>", node.m_ByteSize);
        size_t skip = node.m_ByteSize > 0 ? size_t(node.m_ByteSize) : 0;
        std::vector<uint8_t> ignored(std::min(skip, reader.Left() + 1));
        reader.Read(ignored.data(), skip);
    }
    return text;
}

// Follows the type tree and the bytes in step: strings and arrays read their own length, a leaf
// goes to BasicValue, and other nodes recurse into their children in order. Each field starts
// where the previous one ended, so every byte must be consumed even when nothing is printed.
void Walk(const TypeTree& node, FieldReader& reader, int depth) {
    // After a failed read the position means nothing for later fields, so the rest of the tree is
    // skipped.
    if (reader.Failed()) return;
    Indent(depth);
    if (node.m_Type == "string" && !node.m_Children.empty()) {
        int32_t length = 0;
        reader.Read(&length, 4);
        // The length is checked against the bytes left before the string is allocated, so a
        // damaged value cannot ask for a huge buffer.
        if (length < 0 || size_t(length) > reader.Left()) {
            Print("%s (string) <damaged length %d>\n", node.m_Name.c_str(), length);
            // Asking for one byte more than is left always fails, which marks the reader as failed
            // and stops the rest of the walk.
            std::vector<uint8_t> ignored(reader.Left() + 1);
            reader.Read(ignored.data(), ignored.size());
            return;
        }
        std::string text(size_t(length), '\0');
        if (length > 0) reader.Read(&text[0], size_t(length));
        Print("%s (string) \"%s\"\n", node.m_Name.c_str(), text.c_str());
        // The alignment flag may sit on the string or on its first child, and either one means
        // padding follows the text. The early return skips the check at the end of the function,
        // so it is done here.
        if (node.m_Children[0].m_MetaFlag & kAlignBytesFlag || node.m_MetaFlag & kAlignBytesFlag) reader.Align();
        return;
    }
    // An array node has two children, of which the second describes an element; the count is read
    // directly as four bytes.
    if (node.m_IsArray != 0 && node.m_Children.size() == 2) {
        int32_t count = 0;
        reader.Read(&count, 4);
        Print("%s (array) size %d\n", node.m_Name.c_str(), count);
        // Counts each element as at least one byte, so a count above the bytes left must be
        // damaged and would only cause a long, useless loop.
        if (count < 0 || size_t(count) > reader.Left()) {
            Indent(depth + 1);
            Print("<damaged count>\n");
            std::vector<uint8_t> ignored(reader.Left() + 1);
            reader.Read(ignored.data(), ignored.size());
            return;
        }
        for (int32_t i = 0; i < count && !reader.Failed(); ++i) {
            // Printed once, on reaching the limit: for 20 elements the index is 16 and the line
            // says 4 more.
            if (size_t(i) == kMaxPrintedElements) {
                Indent(depth + 1);
                Print("... %d more\n", count - i);
            }
            if (size_t(i) >= kMaxPrintedElements) {
                // Still consumed, not printed.
                bool quiet = g_Quiet;
                g_Quiet = true;
                Walk(node.m_Children[1], reader, depth + 1);
                // Restores the earlier value instead of false, since this array may itself lie
                // inside an element that is being skipped.
                g_Quiet = quiet;
            } else {
                Walk(node.m_Children[1], reader, depth + 1);
            }
        }
    } else if (node.m_Children.empty()) {
        std::string value = BasicValue(node, reader);
        Print("%s (%s) %s\n", node.m_Name.c_str(), node.m_Type.c_str(), value.c_str());
    } else {
        Print("%s (%s)\n", node.m_Name.c_str(), node.m_Type.c_str());
        for (const TypeTree& child : node.m_Children) Walk(child, reader, depth + 1);
    }
    // Padding comes after the whole node, so an array of three single bytes is aligned once after
    // its last element, unless the element node carries the flag too.
    if (node.m_MetaFlag & kAlignBytesFlag) reader.Align();
}

// Takes the layout from a live object of the class and the values from the file's raw bytes, so
// the output shows what is stored, not what the object made of it.
void DumpFields(PersistentManager& manager, const std::string& name, SerializedFile& file, const ObjectEntry& entry) {
    RTTI* record = FindClassRecord(entry.classID);
    // Without a factory no instance can be made, and without an instance there is no type tree to
    // walk.
    if (record == nullptr || record->factory == nullptr || IsPlaceholderClass(entry.classID)) {
        std::printf("    (class %d is not built: fields not shown)\n", entry.classID);
        return;
    }
    // The name must be the one the file was loaded under, since the instance ID is looked up by
    // that name and the path ID.
    Morva::Object* object = ResolveObjectReference(manager.InstanceIDForPathAndPathID(name, entry.pathID));
    if (object == nullptr) {
        std::printf("    (could not be read)\n");
        return;
    }
    TypeTree tree;
    GenerateTypeTree(*object, tree, 0);
    std::vector<uint8_t> bytes(entry.byteSize);
    if (!bytes.empty())
        file.GetCacheReader()->DirectRead(bytes.data(), file.GetStartOffset() + entry.byteStart, bytes.size());
    FieldReader reader(bytes);
    // Starts with the root's children, because the root stands for the object itself, already
    // listed by main.
    for (const TypeTree& child : tree.m_Children) Walk(child, reader, 2);
    // The tree comes from the class as built here, so a file written with another layout shows up
    // as bytes left over or a read past the end.
    if (reader.Failed() || reader.Position() != bytes.size())
        std::printf("    (fields cover %zu of %zu bytes)\n", reader.Position(), bytes.size());
}

// Builds the number byte by byte, so the result does not depend on the host's byte order: 00 00 10
// 00 gives 4096. The casts come before the shifts because a byte of 0x80 or more shifted by 24
// would not fit a signed int.
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

// Prints the raw header, starts enough of the engine to create objects, loads the file and lists
// its contents. Returns 2 for a missing argument, 1 when the file cannot be read or the runtime
// does not start, and 0 otherwise, even if single objects could not be shown.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: morva-dump-serialized FILE [--no-fields]\n");
        return 2;
    }
    std::string path = argv[1];
    // The option is recognised only as the second argument, after the file; other text there is
    // ignored.
    bool fields = !(argc > 2 && std::strcmp(argv[2], "--no-fields") == 0);

    // Four big-endian 32-bit numbers fill the first 16 bytes, and the byte at offset 16 is the
    // endianness.
    uint8_t header[20] = {};
    size_t length = GetFileLength(path);
    if (length < sizeof(header) || !ReadFromFile(path, header, sizeof(header))) {
        std::fprintf(stderr, "%s: not a serialized file (%zu bytes)\n", path.c_str(), length);
        return 1;
    }
    // The header is printed before the engine starts, so it is shown even for a file the reader
    // later refuses.
    std::printf("file %s (%zu bytes)\n", path.c_str(), length);
    std::printf("header: metadata size %u, file size %u, format %u, data offset %u, endianness %u\n",
                BigEndian32(header), BigEndian32(header + 4), BigEndian32(header + 8), BigEndian32(header + 12),
                unsigned(header[16]));

    Thread::SetMainThreadID();
    InitializeObjectRegistries();
    // The classes are registered as the sample-data generator does, so whatever it writes reads back.
    ScriptingRegistrations registrations{};
    registrations.registerAllInternalCalls = &MorvaEngine::RegisterAllInternalCalls;
    registrations.registerEngineClasses = &MorvaEngine::RegisterScriptingApiClasses;
    registrations.registerGameClasses = &Sample::RegisterSampleGameClasses;
    if (!StartScriptingRuntime(registrations)) {
        std::fprintf(stderr, "the scripting runtime did not start\n");
        return 1;
    }
    // Engine and sample classes are both registered before the class registry and the classes are
    // initialised, and all of this comes before the first object is created below.
    RegisterAllEngineClasses();
    RegisterSampleBehaviourClasses();
    InitializeClassRegistry();
    InitializeManagerClassIDs();
    InitializeClasses();
    // The scripting manager loads the engine API and the sample assembly as the player's does, so script
    // components read back with their message handlers checked against the engine's classes.
    if (auto* scripting = static_cast<MonoManager*>(
            CreateObjectOfClass(MonoManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault))) {
        scripting->Reset();
        // The assembly names are set before AwakeAfterLoad, which has to find them in place.
        scripting->GetAssemblyNames() = {"MorvaEngine.dll", "Assembly-CSharp.dll"};
        scripting->AwakeAfterLoad(0);
    }
    CreatePathNamePersistentManager(2);
    PersistentManager& manager = *GetPersistentManager();

    // An alias that stands for the real path inside the manager; loading, finding the file and
    // resolving its objects must all use the same one.
    const std::string name = "dumped";
    if (!manager.LoadStreamFromDiskPath(name, path)) {
        std::fprintf(stderr, "%s: the reader refused the file\n", path.c_str());
        DestroyPersistentManager();
        return 1;
    }
    // The lock covers only the lookup and is released before DumpFields asks the manager for
    // objects.
    manager.Lock();
    SerializedFile* file = manager.SerializedFileOfPath(name);
    manager.Unlock();
    std::printf("version \"%s\", target platform %d\n", file->GetVersionText().c_str(), file->GetTargetPlatform());
    std::printf("objects: %zu\n", file->GetObjects().size());
    for (const ObjectEntry& entry : file->GetObjects()) {
        const char* className = ClassNameForID(entry.classID);
        std::printf("  path ID %d: class %d %s, bytes %u at %u%s\n", entry.pathID, entry.classID,
                    className[0] != '\0' ? className : "(unknown)", entry.byteSize, entry.byteStart,
                    entry.destroyed != 0 ? ", destroyed" : "");
        // Destroyed entries are listed with their place and size, but no object is loaded for
        // them.
        if (fields && entry.destroyed == 0) DumpFields(manager, name, *file, entry);
    }
    std::printf("external references: %zu\n", file->GetExternalCount());
    for (size_t k = 0; k < file->GetExternalCount(); ++k) {
        const ExternalReference& reference = file->GetExternal(k);
        // File IDs are printed from one, so the reference at index 0 appears as file ID 1.
        std::printf("  file ID %zu: \"%s\" type %d\n", k + 1, reference.pathName.c_str(), reference.type);
    }
    // Modules close what their classes opened (the audio device among them) before the process ends.
    std::fflush(stdout);
    // Objects are cleaned up first, while the manager and the class records still exist; the
    // classes go last. The listing has already been flushed by then.
    CleanupAllObjects(false);
    DestroyPersistentManager();
    CleanupClasses();
    return 0;
}
