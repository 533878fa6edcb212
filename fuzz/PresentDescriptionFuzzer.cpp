// Present descriptions from the server as the present box shows them: the input is a list answer's text read
// by the present request's parser; every present's description key and parameters (nested messages, any
// depth, braced names with values of any kind) then make the row's description. Refused answers must fail as
// managed exceptions; a description must always be made, without a failure and without unbounded recursion.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/api/JsonReader.h"
#include "game/api/PresentBoxApi.h"
#include "game/menus/present-box/PresentCell.h"
#include "game/model/PresentModels.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using Vantor::Menus::PresentBox::CellController;
using Vantor::Model::PresentGetListResponse;

void StartWorld() {
    static bool started = false;
    if (started) return;
    started = true;
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
    testsupport::StartScriptingWorld(setup);
    Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWorld();
    System::String* text = System::String::New(std::string(reinterpret_cast<const char*>(data), size));
    PresentGetListResponse* response = nullptr;
    System::Exception* refused = managed::CatchManaged([&] {
        response =
            Vantor::Common::Api::PresentBoxApi::ParseGetList(managed::New<Vantor::Common::Api::JsonReader>(text));
    });
    if (refused != nullptr || response == nullptr) return 0;
    int shown = 0;
    for (auto& group : *response->get_PresentDict()) {
        for (int32_t i = 0; i < group.value->get_Count() && shown < 64; ++i, ++shown) {
            Vantor::Model::Present* present = group.value->get_Item(i);
            System::String* description = nullptr;
            System::Exception* error = managed::CatchManaged([&] {
                description = CellController::TranslationDescriptonMessage(present->get_Description(),
                                                                           present->get_DescriptionParams());
            });
            if (error != nullptr) {
                std::fprintf(stderr, "fuzz_present_description: %s\n", managed::ToUTF8(error->ToString()).c_str());
                std::abort();
            }
            if (description == nullptr) {
                std::fprintf(stderr, "fuzz_present_description: no description\n");
                std::abort();
            }
        }
    }
    return 0;
}
