// The link tab's rules over outside character records: a JSON object whose "characters" (at most 32) become the
// account's characters, the first the base; every candidate is marked against the base's own links, the bonus sums
// run over them and the slot layout over the base's unlocked count. Every record either loads or fails with a
// managed exception; a marking is always one row of the table (a disabled candidate never carries the link mark,
// the base's own identity is never enabled).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/GameFuzzWorld.h"
#include "game/api/JsonReader.h"
#include "game/common/User.h"
#include "game/menus/character-powerup/CharacterLink.h"
#include "game/model/CharacterLinkModel.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace {
using Vantor::Menus::CharacterLink::CharacterList;
using Vantor::Menus::CharacterLink::LinkRules;
using Vantor::Model::CharacterModel;

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "fuzz_character_links: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartGameWorldOnce();
    if (size > 1 << 16) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    managed::CatchManaged([&] {
        auto* reader = managed::New<Vantor::Common::Api::JsonReader>(System::String::New(text));
        if (reader->IsNull()) return;
        auto* records = reader->GetJsonReaderList(MORVA_LITERAL("characters"));
        if (records == nullptr || records->Count() == 0) return;
        auto* owned = managed::New<CharacterList>();
        for (int32_t i = 0; i < records->Count() && i < 32; ++i)
            owned->Add(CharacterModel::CreateFromJson((*records)[i]));
        Vantor::Common::User::set_Characters(owned);
        CharacterModel* base = (*owned)[0];
        auto* linked = managed::New<CharacterList>();
        if (auto* link = base->get_CharacterLink()) {
            if (auto* links = link->get_LinkedCharacters()) {
                for (int32_t i = 0; i < links->Length(); ++i) linked->Add((*links)[i]);
            }
        }
        CharacterList* compact = LinkRules::WithoutEmpty(linked);
        for (CharacterModel* c : *owned) {
            const LinkRules::Mark mark = LinkRules::MarkOf(c, base, compact);
            if (!mark.enabled && mark.linkMark) Fault("a disabled candidate carries the link mark");
            if (mark.enabled && c != base && c->get_CharaIdentityId() != nullptr &&
                System::String::Equals(c->get_CharaIdentityId(), base->get_CharaIdentityId()))
                Fault("a copy of the base is enabled");
        }
        LinkRules::BonusOf(compact);
        const int32_t slots = base->get_LinkSlotCount();
        for (int32_t i = 0; i < 8; ++i) {
            const LinkRules::Slot s = LinkRules::SlotAt(i, compact->Count(), slots);
            if (i < compact->Count() && s != LinkRules::Slot::Filled) Fault("a linked character without a slot");
        }
    });
    Vantor::Common::User::set_Characters(nullptr);
    return 0;
}
