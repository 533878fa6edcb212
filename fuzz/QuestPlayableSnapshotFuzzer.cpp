// The party snapshot "QuestPlayable" as a resumed quest reads it back, on a party of three characters:
// Resume (the controlled index and the bomb count), then UpdatePlayableFromJson (each character's entries
// through its own Resume). Neither throws; the index stays inside the party and the bombs within 0..3; what
// is written back after it reads again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/GameFuzzWorld.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/BombStock.h"
#include "game/battle/quest/characters/Playable.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"

namespace {
using Vantor::Games::QuestBattle::Characters::Playable;
using Vantor::Managers::PlayablesManager;

// Aborting makes libFuzzer report the input as a crash. Since this never returns, code after a
// failed check can rely on that check having held.
[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_quest_playable_snapshot: %s\n", what.c_str());
    std::abort();
}

// Builds a new manager and three characters on each call and leaves their destruction to the
// caller. The characters' objects are not parented to the manager's here, so each needs destroying
// by itself.
PlayablesManager* Party() {
    auto* go = managed::New<MorvaEngine::GameObject>(System::String::New("PlayablesManager"));
    go->SetActive(false);  // its set-up is called by hand below
    auto* manager = go->AddComponent<PlayablesManager>();
    manager->Awake();
    for (int i = 0; i < 3; ++i) {
        auto* body = managed::New<MorvaEngine::GameObject>(System::String::New("Chara"));
        body->SetActive(false);
        auto* p = body->AddComponent<Playable>();
        p->CharacterStatus = managed::New<Vantor::Games::QuestBattle::UI::CharacterStatus>();
        manager->playables->Add(p);
    }
    return manager;
}

// The step name goes in front of the message, to tell which call left the bad state.
void Check(PlayablesManager* manager, const char* step) {
    const int32_t index = manager->get_PlayableIndex();
    // The upper bound is exclusive: in a party of three, 0 to 2 pass, while -1 and 3 fault.
    if (index < 0 || index >= manager->playables->Count()) Fault(std::string(step) + ": index outside the party");
    const int32_t bombs = manager->get_BombStock()->get_CurrentNum();
    if (bombs < 0 || bombs > PlayablesManager::MaxBombStock) Fault(std::string(step) + ": bombs outside 0..3");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartGameWorldOnce();
    // The size goes along because the fuzzer's bytes have no terminating NUL.
    System::String* text = System::String::New(std::string_view(reinterpret_cast<const char*>(data), size));
    PlayablesManager* manager = Party();
    // CatchManaged gives null when nothing was thrown, so the branch runs only for an exception.
    if (System::Exception* e = managed::CatchManaged([&] { manager->Resume(text); }))
        Fault("Resume threw " + managed::ToUTF8(e->ToString()));
    Check(manager, "Resume");
    if (System::Exception* e = managed::CatchManaged([&] { manager->UpdatePlayableFromJson(text); }))
        Fault("UpdatePlayableFromJson threw " + managed::ToUTF8(e->ToString()));
    System::String* written = nullptr;
    if (System::Exception* e = managed::CatchManaged([&] { written = manager->ToJson(); }))
        Fault("ToJson threw " + managed::ToUTF8(e->ToString()));
    // A second party, so that the values compared below come from the written text and not from
    // what the first one still holds.
    PlayablesManager* again = Party();
    if (System::Exception* e = managed::CatchManaged([&] {
            again->Resume(written);
            again->UpdatePlayableFromJson(written);
        }))
        Fault("a written snapshot does not read back: " + managed::ToUTF8(e->ToString()));
    // Only the index and the bomb count are compared; the characters' entries just have to read
    // without an exception.
    if (again->get_PlayableIndex() != manager->get_PlayableIndex() ||
        again->get_BombStock()->get_CurrentNum() != manager->get_BombStock()->get_CurrentNum())
        Fault("a written snapshot reads back different");
    // All inputs run in one process, so the two managers and six characters of this run would
    // otherwise pile up.
    for (PlayablesManager* m : {manager, again}) {
        // The characters go first, as they are reached through the manager's list.
        for (int32_t i = 0; i < m->playables->Count(); ++i)
            MorvaEngine::Object::DestroyImmediate((*m->playables)[i]->get_gameObject());
        MorvaEngine::Object::DestroyImmediate(m->get_gameObject());
    }
    return 0;
}
