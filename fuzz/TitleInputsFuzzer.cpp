// What the start-up reads from storage and the server: the first byte picks the reader, the rest is its text.
// 0: the saved quest resume ("QuestSceneParam" and "QuestSceneUIParam", split at the first NUL) as the title
// parses them; 1: the intro's review answer ("check_result"); 2: the push installation data's two fields. Any
// input must end in a value or a refusal, never a failure or a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/menus/intro/IntroScene.h"
#include "game/menus/title/TitleCommands.h"
#include "game/menus/title/TitleScene.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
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

System::String* Text(const std::string& bytes) { return System::String::New(bytes); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    StartWorld();
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    System::Exception* failure = managed::CatchManaged([&] {
        switch (data[0] % 3) {
            case 0: {
                const size_t split = rest.find('\0');
                const std::string param = rest.substr(0, split);
                const std::string ui = split == std::string::npos ? std::string() : rest.substr(split + 1);
                auto* stage = managed::New<Vantor::Model::SceneParameter>(Vantor::Common::Scenes::QuestStageSelect);
                Vantor::Menus::Title::TitleCommand::ParseResumeData(Text(param), Text(ui), stage);
                break;
            }
            case 1:
                Vantor::Menus::Intro::IntroCommand::CheckResultOf(Text(rest));
                break;
            default:
                Vantor::Menus::Title::InstallationField(Text(rest), "objectId");
                Vantor::Menus::Title::InstallationField(Text(rest), "deviceToken");
                break;
        }
    });
    if (failure != nullptr) {
        std::fprintf(stderr, "fuzz_title_inputs: %s\n", managed::ToUTF8(failure->ToString()).c_str());
        std::abort();
    }
    return 0;
}
