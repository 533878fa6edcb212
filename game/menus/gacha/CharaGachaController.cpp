/*
 * Plays a character draw from start to finish, driven by texture callbacks and by the players' own
 * cut events. Initialize turns the draw array into players, collects the texture names they need
 * in two waiting lists and requests them; each answer fills the shared dictionary and shrinks a
 * list, and wasCached turns true once both are empty. PreStartAnimation then hands the dictionary
 * to the path managers and starts the first player. From there PlayedCut04 or TapSkip moves
 * currentPlayerNumber and currentPlayer forward together until the last player reports through
 * OnPlayedLastCharacterAnimation. Initialize has to come before the other steps, because it
 * creates the dictionary and the lists they read.
 */
#include "game/menus/gacha/CharaGachaController.h"

#include <string>

#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "game/common/SoundManager.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/menus/gacha/CharaGachaPathManager.h"
#include "game/menus/gacha/GachaAnimationCut.h"
#include "game/model/GachaModels.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Menus::Gacha {

using Model::GachaDrawInfo;
using Model::Orvels::MCharacter;
using MorvaEngine::GameObject;
using System::String;

namespace {
Pinwale::ILogger* Log() { return Pinwale::Logger::Get<CharaGachaController>(); }
namespace Widgets = ::Vantor::Common::Widgets;

}  // namespace

// --- player ---

void CharaGachaPlayer::Ctor(CharaGachaPathManager* manager, GachaDrawInfo* info) {
    animationCutList = managed::New<CutList>();
    // The record stays null for a null draw, so code that asks for a player's MCharacter checks it
    // before using its rarity.
    character = info != nullptr ? MCharacter::LoadFromPK(info->get_ContentId()) : nullptr;
    pathManager = manager;
}

// Takes the cut objects from the path manager and passes them to BuildCuts in playing order. The
// dialog cut and its telop are optional: both are null when the character does not need them.
// Without a path manager no cuts are built at all.
void CharaGachaPlayer::Initialize() {
    CharaGachaPathManager* manager = pathManager.Get();
    if (manager == nullptr) return;
    MCharacter* master = character.Get();
    const bool dialog = CharaGachaPathManager::NeedCut03Dialog(master);
    BuildCuts(manager->GetCut01(), manager->GetCut02(), manager->GetCut03Ray(), dialog,
              dialog ? manager->GetCut03Dialog(master) : nullptr,
              dialog ? manager->GetCut03DialogTelop(master) : nullptr, manager->GetCut04());
}

// Runs from SetCurrentPlayerInfos when this player becomes the one to play, not when the player is
// created.
void CharaGachaPlayer::SetInfos() {
    SetDialogBankEvent();
    SetEndEventHandler();
    SetNotificationEndcut04TimingEventHandler();
}

// --- controller ---

void CharaGachaController::Start() {
    // Six slots let a rarity serve directly as the index; 0 and 1 are never filled. Initialize and
    // TableEntry call Start themselves if the table does not exist yet, so it may run before the
    // engine's own call, which then just builds the table again.
    managers = managed::Array<CharaGachaPathManager*>::New(6);
    (*managers)[2] = rarity2PathManager.Get();
    (*managers)[3] = rarity3PathManager.Get();
    (*managers)[4] = rarity4PathManager.Get();
    (*managers)[5] = rarity5PathManager.Get();
    // A draw handed over before the engine's start keeps its readiness.
    if (!gachaDrawInfos) wasCached = false;
}

// Strict lookup: null for a rarity outside the table (6), for an unfilled slot (1) and for a
// manager object that is no longer alive.
CharaGachaPathManager* CharaGachaController::TableEntry(int32_t rarity) {
    if (!managers) Start();
    if (rarity < 0 || rarity >= managers->Length()) return nullptr;
    CharaGachaPathManager* manager = (*managers)[rarity];
    return managed::IsAlive(manager) ? manager : nullptr;
}

// The rarity goes through ContentRarity first; looked up directly, a 6 would miss the table. The
// result can still be null when the scene reference is unset or dead, so callers check it.
CharaGachaPathManager* CharaGachaController::ManagerFor(int32_t rarity) { return TableEntry(ContentRarity(rarity)); }

// Has to run before GetRarities and CreateCharaGachaPlayers. Both follow the array's order and
// skip null draws, so item 0 of each list comes from the same draw, and PreStartAnimation relies
// on that for Cut01 and Cut02. It works on the array given to Initialize, not on a copy.
void CharaGachaController::SortGachaDrawInfos() { MoveBestDrawFirst(gachaDrawInfos.Get()); }

// Distinct rarities in order of first appearance: draws of 5, 3, 3, null, 4 give 5, 3, 4. A null
// array gives an empty list, not null.
CharaGachaController::IntList* CharaGachaController::GetRarities(InfoArray* infos) {
    auto* out = managed::New<IntList>();
    if (infos == nullptr) return out;
    for (int32_t i = 0; i < infos->Length(); ++i) {
        if ((*infos)[i] == nullptr) continue;
        const int32_t rarity = (*infos)[i]->get_Rarity();
        if (!out->Contains(rarity)) out->Add(rarity);
    }
    return out;
}

CharaGachaController::PlayerList* CharaGachaController::CreateCharaGachaPlayers() {
    auto* out = managed::New<PlayerList>();
    CharaGachaController* self = this;
    for (int32_t i = 0; i < gachaDrawInfos->Length(); ++i) {
        GachaDrawInfo* info = (*gachaDrawInfos)[i];
        if (info == nullptr) continue;
        const int32_t rarity = info->get_Rarity();
        // A rarity without its own content is only logged; the draw still gets a player, with the
        // substitute rarity's manager.
        if (ContentRarity(rarity) != rarity)
            Log()->Error(String::Concat(String::Concat(MORVA_LITERAL("draw rarity "), Widgets::Decimal(rarity)),
                                        String::Concat(MORVA_LITERAL(" has no scene content: played as rarity "),
                                                       Widgets::Decimal(ContentRarity(rarity)))));
        auto* player = managed::New<CharaGachaPlayer>(ManagerFor(rarity), info);
        player->Initialize();
        // Every player gets the same handler. It does not say which player finished; PlayedCut04
        // works that out from currentPlayerNumber.
        player->OnPlayedCut04 = managed::NewDelegate<System::Action>([self] { self->PlayedCut04(); });
        out->Add(player);
    }
    return out;
}

// Keeps each name once, so a texture needed by several characters or rarities is requested a
// single time. Null names are dropped.
void CharaGachaController::RegisterCacheTextureName(NameList* list, Names* names) {
    if (list == nullptr || names == nullptr) return;
    for (int32_t i = 0; i < names->Length(); ++i) {
        String* name = (*names)[i];
        if (name != nullptr && !list->Contains(name)) list->Add(name);
    }
}

void CharaGachaController::RegisterCacheTexturesName(Names* names) {
    RegisterCacheTextureName(waitingCacheTextureList.Get(), names);
}

// These names have their own list because they go to the localized loader. The textures still land
// in the same dictionary, so a name in both lists would share one entry, holding whichever answer
// came last.
void CharaGachaController::RegisterCacheLocalizeTexturesName(Names* names) {
    RegisterCacheTextureName(waitingCacheLocalizeTextureList.Get(), names);
}

void CharaGachaController::Initialize(InfoArray* infos) {
    if (!managers) Start();
    // A null draw becomes an empty array, which lets the later loops run without a null check.
    gachaDrawInfos = infos != nullptr ? infos : InfoArray::New(0);
    texturesDict = managed::New<TextureDict>();
    waitingCacheTextureList = managed::New<NameList>();
    waitingCacheLocalizeTextureList = managed::New<NameList>();
    // Must be cleared before CacheAllCommonTextures, which can set it to true within this very
    // call.
    wasCached = false;
    SortGachaDrawInfos();
    rarities = GetRarities(gachaDrawInfos.Get());
    playerList = CreateCharaGachaPlayers();
    // Textures that depend on the character are gathered per player; the loop after this one adds
    // those shared by a whole rarity, once per distinct rarity.
    for (CharaGachaPlayer* player : *playerList.Get()) {
        MCharacter* master = player->get_MCharacter();
        CharaGachaPathManager* manager = master ? ManagerFor(master->get_Rarity()) : nullptr;
        if (manager != nullptr) RegisterCacheTexturesName(manager->GetTexturesDependChara(master));
    }
    for (int32_t rarity : *rarities.Get()) {
        if (CharaGachaPathManager* manager = ManagerFor(rarity)) {
            RegisterCacheTexturesName(manager->GetTexturesName());
            RegisterCacheLocalizeTexturesName(manager->GetLocalizeTexturesName());
        }
    }
    // Requests start only after both lists are complete. If they were sent while names were still
    // being added, a loader answering at once could empty the lists early and report readiness
    // with textures still to come.
    CacheAllCommonTextures();
}

void CharaGachaController::CacheAllCommonTextures() {
    // Copies: a loader that answered inside the call would change the lists under the loops.
    auto* raw = waitingCacheTextureList->ToArray();
    auto* localized = waitingCacheLocalizeTextureList->ToArray();
    // With nothing to request no callback will ever arrive, so readiness has to be set here.
    if (raw->Length() == 0 && localized->Length() == 0) wasCached = true;
    GachaTextureLoaders::Loader* rawLoader = GachaTextureLoaders::Raw();
    GachaTextureLoaders::Loader* localizedLoader = GachaTextureLoaders::Localized();
    for (int32_t i = 0; i < raw->Length(); ++i) CacheTexture((*raw)[i], rawLoader, false);
    for (int32_t i = 0; i < localized->Length(); ++i) CacheTexture((*localized)[i], localizedLoader, true);
}

// Stores the texture before taking the name off its list, so the dictionary is already filled when
// wasCached turns true. The requested name is the key; the name passed to the callback is ignored.
// A null texture is stored and counted as answered as well.
void CharaGachaController::CacheTexture(String* imageName, GachaTextureLoaders::Loader* loader, bool localized) {
    CharaGachaController* self = this;
    TextureDict* dict = texturesDict.Get();
    loader->Invoke(imageName, managed::NewDelegate<GachaTextureLoaders::Callback>(
                                  [self, dict, imageName, localized](String*, MorvaEngine::Texture2D* texture) {
                                      dict->set_Item(imageName, texture);
                                      if (localized) {
                                          self->waitingCacheLocalizeTextureList->Remove(imageName);
                                          // The same test as in LoadedTexture, because either list
                                          // may be the last to empty. With two raw names and one
                                          // localized, the third answer sets the flag, whatever
                                          // the order.
                                          if (self->waitingCacheTextureList->get_Count() == 0 &&
                                              self->waitingCacheLocalizeTextureList->get_Count() == 0)
                                              self->wasCached = true;
                                      } else {
                                          self->LoadedTexture(imageName);
                                      }
                                  }));
}

void CharaGachaController::LoadedTexture(String* imageName) {
    waitingCacheTextureList->Remove(imageName);
    // Readiness waits for the localized letters too: the Cut04 setters read them from the dictionary.
    if (waitingCacheTextureList->get_Count() == 0 && waitingCacheLocalizeTextureList->get_Count() == 0)
        wasCached = true;
}

// Run for every rarity in the draw, since each character after the first enters at Cut03 or Cut04
// of its own rarity's manager. Reads the dictionary, so the textures must have arrived.
void CharaGachaController::SetCommonTexturesCut03AndCut04(int32_t rarity) {
    CharaGachaPathManager* manager = ManagerFor(rarity);
    if (manager == nullptr) {
        Log()->Error(String::Concat(MORVA_LITERAL("PathManager not found rarity "), Widgets::Decimal(rarity)));
        return;
    }
    manager->SetCut03Textures(texturesDict.Get());
    manager->SetCut04TextureExceptChara(texturesDict.Get());
}

// Needed only for the first player's rarity: later players are started at Cut03 or Cut04 and never
// play these two cuts.
void CharaGachaController::SetCommonTexturesCut01AndCut02(int32_t rarity) {
    CharaGachaPathManager* manager = ManagerFor(rarity);
    if (manager == nullptr) {
        Log()->Error(String::Concat(MORVA_LITERAL("PathManager not found rarity "), Widgets::Decimal(rarity)));
        return;
    }
    manager->SetCut01Texuters(texturesDict.Get());
    manager->Setcut02Textures(texturesDict.Get());
}

// Does not test wasCached itself, so the caller should wait for get_WasCached first. An empty draw
// returns without starting or signalling anything.
void CharaGachaController::PreStartAnimation() {
    if (!rarities || rarities->get_Count() == 0) return;
    for (int32_t rarity : *rarities.Get()) SetCommonTexturesCut03AndCut04(rarity);
    SetCommonTexturesCut01AndCut02(rarities->get_Item(0));
    StartAnimation();
}

void CharaGachaController::StartAnimation() {
    if (!playerList || playerList->get_Count() == 0) return;
    // The index and the player are set before the textures are requested: CacheCharacterTexture
    // reads currentPlayer, and the action may run inside that call.
    currentPlayerNumber = 0;
    currentPlayer = playerList->get_Item(0);
    CharaGachaController* self = this;
    CacheCharacterTexture(managed::NewDelegate<System::Action>([self] {
        self->SetCurrentPlayerInfos();
        self->PlayAnimationCut01();
        // The background camera stays on until the character's textures have arrived and Cut01 has
        // been started.
        if (self->backGroundCamera) self->backGroundCamera->SetActive(false);
    }));
}

// Without a character record or manager the name list stays empty, and CacheCharaTexture then runs
// the action immediately, so the animation is not held up.
void CharaGachaController::CacheCharacterTexture(System::Action* action) {
    auto* names = managed::New<NameList>();
    MCharacter* master = currentPlayer->get_MCharacter();
    if (CharaGachaPathManager* manager = master ? ManagerFor(master->get_Rarity()) : nullptr) {
        Names* depend = manager->GetTexturesDependChara(master);
        for (int32_t i = 0; i < depend->Length(); ++i) names->Add((*depend)[i]);
    }
    CacheCharaTexture(names, action);
}

// The names list doubles as a countdown shared by all the callbacks: each answer removes one
// entry, and the one that empties it runs the action.
void CharaGachaController::CacheCharaTexture(NameList* names, System::Action* action) {
    if (names->get_Count() == 0) {
        action->Invoke();
        return;
    }
    TextureDict* dict = texturesDict.Get();
    // Loops over a copy, because a loader answering inside Invoke removes entries from names.
    auto* requested = names->ToArray();
    GachaTextureLoaders::Loader* loader = GachaTextureLoaders::Raw();
    for (int32_t i = 0; i < requested->Length(); ++i) {
        loader->Invoke((*requested)[i], managed::NewDelegate<GachaTextureLoaders::Callback>(
                                            [dict, names, action](String* name, MorvaEngine::Texture2D* texture) {
                                                // Ignores answers for names no longer awaited, which
                                                // keeps the action from running twice. With A and B
                                                // requested, A leaves one entry, B leaves none and
                                                // runs the action, and a repeated B stops here. The
                                                // loader has to answer with the name it was asked
                                                // for, or the countdown never ends.
                                                if (name == nullptr || !names->Contains(name)) return;
                                                dict->set_Item(name, texture);
                                                names->Remove(name);
                                                if (names->get_Count() == 0) action->Invoke();
                                            }));
    }
}

// Puts the current character's name, dialog and textures on its rarity's manager. Characters of
// the same rarity share that manager, so this has to run again before each one's first cut, or the
// previous character's data would still show.
void CharaGachaController::SetCurrentPlayerInfos() {
    CharaGachaPlayer* player = currentPlayer.Get();
    MCharacter* master = player->get_MCharacter();
    player->SetInfos();
    CharaGachaPathManager* manager = master ? ManagerFor(master->get_Rarity()) : nullptr;
    if (manager == nullptr) return;
    manager->SetCut03DialogTexture(texturesDict.Get(), master);
    // The subtitle object is shared by the rarity's characters: this one's text again.
    if (player->get_HasDialogCut()) manager->GetCut03DialogTelop(master);
    manager->SetCut04CharaName(master);
    manager->SetCut04CharaTexture(texturesDict.Get(), master);
}

void CharaGachaController::PlayAnimationCut01() { currentPlayer->AnimationStart(); }

void CharaGachaController::PlayAnimationCut03() {
    SetCurrentPlayerInfos();
    currentPlayer->AnimationStartCut03();
}

void CharaGachaController::PlayAnimationCut04() {
    SetCurrentPlayerInfos();
    currentPlayer->AnimationStartCut04();
}

// Ends the old player before switching, and runs next last because that action works on the new
// currentPlayer. The index moves even when no player is left: with three players, a call at index
// 2 makes it 3 and returns, leaving currentPlayer as it was.
void CharaGachaController::PlayNextAnimation(System::Action* next) {
    ++currentPlayerNumber;
    if (currentPlayerNumber >= playerList->get_Count()) return;
    currentPlayer->EndAnimation();
    currentPlayer = playerList->get_Item(currentPlayerNumber);
    next->Invoke();
}

void CharaGachaController::PlayNextAnimationCut03() {
    CharaGachaController* self = this;
    PlayNextAnimation(managed::NewDelegate<System::Action>([self] { self->PlayAnimationCut03(); }));
}

// The tap's way forward: the next character opens directly on Cut04, whereas PlayedCut04 lets it
// play from Cut03.
void CharaGachaController::PlayNextAnimationCut04() {
    CharaGachaController* self = this;
    PlayNextAnimation(managed::NewDelegate<System::Action>([self] { self->PlayAnimationCut04(); }));
}

// With three players, indexes 0 and 1 lead on to the next character and index 2 signals the end.
// The last player is not ended here.
void CharaGachaController::PlayedCut04() {
    if (currentPlayerNumber + 1 < playerList->get_Count()) {
        PlayNextAnimationCut03();
        return;
    }
    if (OnPlayedLastCharacterAnimation) OnPlayedLastCharacterAnimation->Invoke(false);
}

// Having a currentPlayer is not enough, since StartAnimation sets it while the textures are still
// loading; the cut number shows whether playback really began.
bool CharaGachaController::get_HasStarted() const {
    return currentPlayer && currentPlayer->get_NextAnimationCutNum() > 0;
}

// A tap first tries to skip within the current character, and only if that fails moves on to the
// next one. False means the tap changed nothing, either because nothing has started or because the
// last character has nothing left to skip; get_HasStarted tells the two apart.
bool CharaGachaController::TapSkip() {
    // Before the first cut there is nothing to skip, and nothing to leave for.
    if (!get_HasStarted()) return false;
    if (currentPlayer->SkipToCut04()) {
        StopGachaSounds();
        return true;
    }
    if (currentPlayerNumber + 1 >= playerList->get_Count()) return false;
    // Sounds are stopped before the next character starts, so that its own sounds are not
    // silenced.
    StopGachaSounds();
    PlayNextAnimationCut04();
    return true;
}

// Frees the previous character's textures except those the current one also uses. With A and B
// before and B and C now, A is destroyed and B stays. Call it after currentPlayer has moved on:
// passing the current player frees nothing, since all its names are kept.
void CharaGachaController::DestoryPrevCharacterTexture(CharaGachaPlayer* previous) {
    if (previous == nullptr || !currentPlayer) return;
    auto namesOf = [this](CharaGachaPlayer* player) -> Names* {
        MCharacter* master = player->get_MCharacter();
        CharaGachaPathManager* manager = master ? ManagerFor(master->get_Rarity()) : nullptr;
        return manager ? manager->GetTexturesDependChara(master) : Names::New(0);
    };
    Names* old = namesOf(previous);
    Names* kept = namesOf(currentPlayer.Get());
    for (int32_t i = 0; i < old->Length(); ++i) {
        String* name = (*old)[i];
        bool used = false;
        for (int32_t k = 0; k < kept->Length() && !used; ++k) used = String::Equals(name, (*kept)[k]);
        MorvaEngine::Texture2D* texture = nullptr;
        if (used || !texturesDict->TryGetValue(name, &texture)) continue;
        // The entry is removed even if the texture is already dead, so the dictionary keeps no
        // reference to a destroyed object.
        if (managed::IsAlive(texture)) MorvaEngine::Object::Destroy(texture);
        texturesDict->Remove(name);
    }
}

}  // namespace Vantor::Menus::Gacha

MORVA_BIND(Vantor::Menus::Gacha::CharaGachaPlayer) {
    MORVA_GETTER(MCharacter);
    MORVA_FIELD(pathManager, managed::FieldAttr::Private);
    // The first parameter is listed as pathManager, though the C++ signature calls it manager.
    MORVA_METHOD(Ctor).Params("pathManager, info");
    MORVA_METHOD(Initialize);
    MORVA_METHOD(SetInfos);
}

// Each Params string repeats the method's C++ parameter names in order, so a changed signature
// needs its entry changed too. ManagerFor, TableEntry, CacheTexture and get_HasStarted are not
// listed.
MORVA_BIND(Vantor::Menus::Gacha::CharaGachaController) {
    MORVA_FIELD(backGroundCamera);
    MORVA_FIELD(rarity2PathManager);
    MORVA_FIELD(rarity3PathManager);
    MORVA_FIELD(rarity4PathManager);
    MORVA_FIELD(rarity5PathManager);
    MORVA_FIELD(managers, managed::FieldAttr::Private);
    MORVA_FIELD(gachaDrawInfos, managed::FieldAttr::Private);
    MORVA_FIELD(texturesDict, managed::FieldAttr::Private);
    MORVA_FIELD(waitingCacheTextureList, managed::FieldAttr::Private);
    MORVA_FIELD(waitingCacheLocalizeTextureList, managed::FieldAttr::Private);
    MORVA_FIELD(rarities, managed::FieldAttr::Private);
    MORVA_FIELD(playerList, managed::FieldAttr::Private);
    MORVA_FIELD(currentPlayerNumber, managed::FieldAttr::Private);
    MORVA_FIELD(currentPlayer, managed::FieldAttr::Private);
    MORVA_FIELD(OnPlayedLastCharacterAnimation);
    // Readiness is listed through its getter only; the wasCached field has no entry of its own.
    MORVA_GETTER(WasCached);
    MORVA_METHOD(Start);
    MORVA_METHOD(Initialize).Params("infos");
    MORVA_METHOD(PreStartAnimation);
    MORVA_METHOD(TapSkip);
    MORVA_METHOD(SortGachaDrawInfos);
    MORVA_METHOD(GetRarities).Params("infos");
    MORVA_METHOD(CreateCharaGachaPlayers);
    MORVA_METHOD(RegisterCacheTextureName).Params("list, names");
    MORVA_METHOD(RegisterCacheTexturesName).Params("names");
    MORVA_METHOD(RegisterCacheLocalizeTexturesName).Params("names");
    MORVA_METHOD(CacheAllCommonTextures);
    MORVA_METHOD(LoadedTexture).Params("imageName");
    MORVA_METHOD(SetCommonTexturesCut03AndCut04).Params("rarity");
    MORVA_METHOD(SetCommonTexturesCut01AndCut02).Params("rarity");
    MORVA_METHOD(StartAnimation);
    MORVA_METHOD(CacheCharacterTexture).Params("action");
    MORVA_METHOD(CacheCharaTexture).Params("names, action");
    MORVA_METHOD(SetCurrentPlayerInfos);
    MORVA_METHOD(PlayAnimationCut01);
    MORVA_METHOD(PlayAnimationCut03);
    MORVA_METHOD(PlayAnimationCut04);
    MORVA_METHOD(PlayNextAnimation).Params("next");
    MORVA_METHOD(PlayNextAnimationCut03);
    MORVA_METHOD(PlayNextAnimationCut04);
    MORVA_METHOD(PlayedCut04);
    MORVA_METHOD(DestoryPrevCharacterTexture).Params("previous");
}
