#pragma once
// Writes and reads one serialized record (not a whole object) through the engine's binary transfers,
// so the mesh suites can build fixtures with our own writer and damage chosen bytes.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Meshes/MeshUsers.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/CacheWriterBase.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace meshtest {

// Keeps every reported message (and keeps them off the console) while it lives.
class LogCapture {
  public:
    LogCapture() {
        Messages().clear();
        SetLogMessageCallback(&Keep);
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    }
    ~LogCapture() {
        SetLogMessageCallback(nullptr);
        SetConsoleFilterCallback(nullptr);
    }
    const std::vector<std::string>& Get() const { return Messages(); }
    bool Contains(const std::string& text) const {
        for (const std::string& m : Messages())
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    size_t Count() const { return Messages().size(); }
    void Clear() { Messages().clear(); }

  private:
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }
    static void Keep(const std::string& message, std::string*, std::string*, int, std::string*, int*, uint32_t, int) {
        Messages().push_back(message);
    }
};

template <class Record>
std::vector<uint8_t> WriteRecord(Record& record, uint32_t flags = 0) {
    std::vector<uint8_t> out;
    MemoryCacheWriter cache(out);
    CachedWriter writer;
    writer.InitWrite(cache);
    BinaryWriteTransfer transfer(flags);
    transfer.SetWriter(writer);
    record.Transfer(transfer);
    writer.CompleteWriting();
    return out;
}

// False when the reader ran past the bytes (the data is then reported corrupted).
template <class Record>
bool ReadRecord(Record& record, const std::vector<uint8_t>& bytes, uint32_t flags = 0) {
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer(flags);
    transfer.SetReader(reader);
    record.Transfer(transfer);
    reader.End();
    return !reader.IsOutOfBounds();
}

}  // namespace meshtest

namespace Morva {
class Mesh;
}

#include <functional>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/Component.h"
#include "Runtime/Core/SceneGraph/GameObject.h"

namespace meshtest {
// A component that records the mesh messages it receives ("label:OnDidModifyMesh").
class MeshUserComponent : public Morva::Component {
  public:
    static constexpr int kClassID = 230;
    static constexpr const char* kClassName = "MeshUserComponent";
    MeshUserComponent(MemoryLabel label, int mode) : Morva::Component(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass();
    ObjectListNode node{this};
    std::string label;
    std::function<void(MeshUserComponent&, const std::string&)> onMessage;
};
std::vector<std::string>& UserEvents();

// The player's object model with the mesh classes, and a headless device installed, once per process.
void EnsureMeshTestEngine();
// A mesh made from code (run-time instance ID); destroy with DestroySingleObject.
Morva::Mesh* NewMesh();
// A quad of 4 vertices (positions, normals, uv) and two triangles.
Morva::Mesh* NewQuadMesh();
}  // namespace meshtest
