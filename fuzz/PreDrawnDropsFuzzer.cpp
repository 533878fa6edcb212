// The play answer's drops drawn in advance: arbitrary text through the tree reader (every member and
// element walked, read as text and as integer), then through the three drop readers as the play answer
// builds them, over the sample's soul-piece categories. A text that is no JSON, a member of the wrong shape
// and a soul piece without its category are unreadable answers (FormatException); anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/api/JsonReader.h"
#include "game/model/PreDrawnDrops.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/json/JsonNode.h"
#include "testsupport/ScriptingSetup.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace {
using managed::json::Node;

void StartDropsWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.privateApplicationFolder = true;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        std::vector<SampleData::MasterTable> read, kept;
        std::string error;
        if (!SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, read, error)) {
            std::fprintf(stderr, "fuzz_pre_drawn_drops: %s\n", error.c_str());
            std::abort();
        }
        for (auto& table : read) {
            if (table.name == "m_item_soul_piece_category") kept.push_back(table);
        }
        std::vector<uint8_t> bytes;
        if (!SampleData::BuildMasterDatabase(kept, bytes, error)) {
            std::fprintf(stderr, "fuzz_pre_drawn_drops: %s\n", error.c_str());
            std::abort();
        }
        const std::string path =
            Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return true;
    }();
    (void)started;
}

// Every member and element by the tree's own steps, without recursion: a list of nodes still to visit.
void WalkTree(const Node& root) {
    auto* pending = managed::New<managed::json::JsonArray>();  // managed, so the collector sees the nodes
    pending->Add(root.Value());
    int32_t visited = 0;
    while (pending->Count() > 0 && visited < 4096) {
        const Node node(pending->get_Item(pending->Count() - 1));
        pending->RemoveAt(pending->Count() - 1);
        ++visited;
        node.AsString();
        node.AsInt();
        if (node.GetKind() == managed::json::Kind::Array) {
            for (int32_t i = 0; i < node.Count(); ++i) pending->Add(node[i].Value());
        } else if (node.GetKind() == managed::json::Kind::Object) {
            for (const char* key : {"pre_dropped_boxes", "block1", "box1", "content", "drop_content_type"})
                pending->Add(node[key].Value());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartDropsWorld();
    const std::string text(reinterpret_cast<const char*>(data), size);
    System::Exception* error = managed::CatchManaged([&] {
        WalkTree(Node::Parse(text));
        auto* answer = managed::New<Vantor::Common::Api::JsonReader>(System::String::New(text));
        Vantor::Model::PreDroppedBoxes boxes =
            managed::New<Vantor::Model::PreDroppedBoxesResponse>(answer)->get_PreDroppedBoxes();
        for (int32_t b = 0; b < boxes.Blocks->Count(); ++b) {
            Vantor::Model::BlockDroppedBoxes block = boxes.Blocks->get_Item(b);
            for (int32_t x = 0; x < block.Boxes->Count(); ++x)
                block.Boxes->get_Item(x).BoxParameter.get_IsPresentable();
        }
        managed::New<Vantor::Model::PreEnemyDroppedContentsResponse>(answer);
        managed::New<Vantor::Model::PreDroppedSoulpiecesResponse>(answer);
    });
    if (error && managed::GetObjectClass(error) != managed::ClassOf<System::FormatException>()) {
        std::fprintf(stderr, "fuzz_pre_drawn_drops: %s\n", managed::ToUTF8(error->ToString()).c_str());
        std::abort();
    }
    return 0;
}
