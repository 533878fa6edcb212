/*
 * Holds the state of the limit-break screen and the commands that change it: picking material
 * characters, previewing what they yield, sorting the list and sending the request. The view model
 * is a set of bindable values. The view command edits selection, flags and sort order on it, and
 * the API command fills the list and applies the server's answer. Create stores each command in a
 * static root, where get_Instance finds it until ReleaseInstancesOf drops it with its view model.
 * The simulator and the gauge calculator collect the inputs and leave the arithmetic to Rules.
 */
#include "game/menus/character-powerup/LimitBreakModel.h"

#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/api/CharacterApi.h"
#include "game/common/CommonPopup.h"
#include "game/common/Extend/CharacterListExtend.h"
#include "game/common/GameConstant.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SimpleRequest.h"
#include "game/common/SortConditions.h"
#include "game/common/User.h"
#include "game/masterdata/records/MLimitBreakExp.h"
#include "game/masterdata/records/MLimitBreakMaterialExp.h"
#include "game/masterdata/records/MLimitBreakNecessaryCoin.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/menus/character-powerup/LimitBreakRules.h"
#include "game/model/CharacterGrowthRecords.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharactersExtensions.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Menus::LimitBreak {
using Model::CharacterModel;
using System::String;
using CharacterList = System::Collections::Generic::List<CharacterModel*>;

namespace {
// The two commands are the latest ones made by Create. The sort condition is not tied to a view
// model, so it stays when ReleaseInstancesOf clears the commands.
managed::StaticRoot<LimitBreakViewCommand> s_viewCommand{managed::StaticImage::Game};
managed::StaticRoot<LimitBreakApiCommand> s_apiCommand{managed::StaticImage::Game};
managed::StaticRoot<Vantor::Common::SortCharacterCondition> s_sortCondition{managed::StaticImage::Game};

bool SameText(String* a, String* b) { return String::Equals(a, b); }

// The rarity's first row; 0 without one (the rules then accept no material).
int32_t NecessaryExpOrZero(int32_t rarity) {
    int32_t found = 0;
    managed::ForEach<Model::Orvels::MLimitBreakExp*>(
        Model::Orvels::MLimitBreakExp::LoadAll(String::New("character_rarity = " + std::to_string(rarity)))
            ->GetEnumerator(),
        [&found](Model::Orvels::MLimitBreakExp* row) {
            found = row->get_NecessaryExp();
            // Returning false stops the enumeration, which is what makes this the first row and
            // not the last.
            return false;
        });
    return found;
}

// Copies the table into a standard map for Rules. A null dictionary becomes an empty map, so Rules
// has no null to deal with.
std::map<int32_t, int32_t> ToMap(managed::Dictionary<int32_t, int32_t>* dict) {
    std::map<int32_t, int32_t> out;
    if (dict == nullptr) return out;
    for (auto& pair : *dict) out[pair.key] = pair.value;
    return out;
}

// A missing row and a row without a value both give 1.0, and the same 1.0 is handed to the parser
// as its second argument.
double IdentityBonus() {
    Model::Orvels::MConstant* row = Model::Orvels::MConstant::LoadById("character.limit_break_identity_id_same_bonus");
    if (row == nullptr || row->get_Value() == nullptr) return 1.0;
    return Rules::ParseDecimal(row->get_Value()->ToUTF8(), 1.0);
}

// Gathers the master data for one base rarity up front, so the simulation can run on plain values.
// The gains are looked up by the material's rarity and the coins by limit-break level, both within
// the tables of the base character's rarity.
Rules::Growth GrowthOf(int32_t rarity) {
    Rules::Growth growth;
    growth.necessaryExp = NecessaryExpOrZero(rarity);
    growth.gains = ToMap(Model::Orvels::MLimitBreakMaterialExp::GainExpDict(rarity));
    growth.coins = ToMap(Model::Orvels::MLimitBreakNecessaryCoin::NecessaryCoinDict(rarity));
    growth.maxLevel = Vantor::Common::MenuConstant::LimitBreakMaxLevelOrNone();
    growth.identityBonus = IdentityBonus();
    return growth;
}
}  // namespace

// --- LimitBreakViewModel ---

LimitBreakViewModel::LimitBreakViewModel(CharacterModel* baseCharacter)
    : AnimeState(managed::New<Pinwale::BindableObject<AnimationState>>(AnimationState::Stop)),
      BaseCharacter(managed::New<Pinwale::BindableObject<CharacterModel*>>(baseCharacter)),
      SelectedCharacters(managed::New<CharacterBindableList>()),
      MaterialCharacters(managed::New<CharacterBindableList>()),
      CharacterStorageSize(managed::New<Pinwale::BindableObject<int32_t>>()),
      LimitBreakMaxFlg(managed::New<Pinwale::BindableObject<bool>>()),
      ErrorString(managed::New<Pinwale::BindableObject<String*>>()),
      MovingToSlot(managed::New<Pinwale::BindableObject<bool>>()),
      MovingToList(managed::New<Pinwale::BindableObject<bool>>()) {}

// Takes the listeners off every bindable of the view model; the values stay. A bindable added to
// the class needs its line here too, or its listeners remain attached.
void LimitBreakViewModel::UnBindAll() {
    AnimeState->UnBindAll();
    BaseCharacter->UnBindAll();
    SelectedCharacters->UnBindAll();
    MaterialCharacters->UnBindAll();
    CharacterStorageSize->UnBindAll();
    LimitBreakMaxFlg->UnBindAll();
    ErrorString->UnBindAll();
    MovingToSlot->UnBindAll();
    MovingToList->UnBindAll();
}

// --- LimitBreakSimulator ---

LimitBreakSimulator::Result LimitBreakSimulator::Simulate(MaterialList* materials) {
    // The simulation reads from a clone and passes plain numbers on, so a preview does not write
    // to the base character.
    CharacterModel* clone = baseCharacter->Clone();
    const Rules::Growth growth = GrowthOf(clone->get_Rarity());
    std::vector<Rules::Material> chosen;
    // A null list is simulated as no materials at all, and null entries are passed over.
    if (materials != nullptr) {
        for (CharacterModel* m : *materials) {
            if (m == nullptr) continue;
            // Two facts are enough per material: its rarity, which selects the gain, and whether
            // it shares the base character's identity, which decides on the identity bonus.
            chosen.push_back({m->get_Rarity(), SameText(m->get_CharaIdentityId(), clone->get_CharaIdentityId())});
        }
    }
    const Rules::Outcome out =
        Rules::Simulate(growth, clone->get_LimitBreakLevel(), clone->get_LimitBreakExp(), chosen);
    // The flags outlast the call, so repeated previews with the same gap in the master data log
    // each kind of problem once and do not flood the log.
    auto once = [](bool& logged, const std::string& text) {
        if (logged) return;
        logged = true;
        Pinwale::Logger::Get("Vantor.Menus.LimitBreak.LimitBreakSimulator")->Error(String::New(text));
    };
    const std::string rarity = std::to_string(clone->get_Rarity());
    // These checks only report. The result is returned in any case, with whatever Rules could work
    // out from the data it had.
    if (growth.necessaryExp <= 0) once(loggedMissingExp, "no positive necessary_exp for rarity " + rarity);
    if (out.missingGain) once(loggedMissingGain, "a material rarity has no gain_exp for base rarity " + rarity);
    if (out.missingCoin) once(loggedMissingCoin, "a limit-break level has no necessary_coin for rarity " + rarity);
    return Result{out.gainExp, out.limitBreakLv, out.necessaryCoin, out.isLimitBreakMax};
}

// Unlike Simulate, this writes to the character it is given: the exp after the calculation is
// stored on it. The new level is only returned, so the caller has to store it. Pass a clone if the
// model must stay as it is.
int32_t LimitBreakSimulator::CalcLevel(CharacterModel* character, int32_t addExp) {
    int32_t exp = character->get_LimitBreakExp();
    const int32_t level =
        Rules::CalcLevel(exp, addExp, NecessaryExpOrZero(character->get_Rarity()),
                         Vantor::Common::MenuConstant::LimitBreakMaxLevelOrNone(), character->get_LimitBreakLevel());
    character->set_LimitBreakExp(exp);
    return level;
}

// --- GaugeCalculator ---

GaugeInfo GaugeCalculator::GetGaugeInfo(int32_t value) {
    // The limits come from this class and are passed in, so a change of gauge size is made here
    // and not in Rules.
    const Rules::Gauge g = Rules::GetGaugeInfo(value, MaxGaugeValue, MaxLoopCount);
    return GaugeInfo{g.valueOnGauge, g.loopCount};
}

int32_t GaugeCalculator::CalcWidth(int32_t value) { return Rules::CalcWidth(value, MaxGaugeValue, MaxGaugeWidth); }

// --- LimitBreakViewCommand ---

LimitBreakViewCommand::LimitBreakViewCommand(LimitBreakViewModel* model)
    : viewModel(model), logger(Pinwale::Logger::Get("Vantor.Menus.LimitBreak.LimitBreakViewCommand")) {}

// Replaces the command of an earlier screen without touching that screen's view model.
LimitBreakViewCommand* LimitBreakViewCommand::Create(LimitBreakViewModel* model) {
    auto* command = managed::New<LimitBreakViewCommand>(model);
    s_viewCommand = command;
    return command;
}

// Null before the first Create and after ReleaseInstancesOf, so callers have to test the result.
LimitBreakViewCommand* LimitBreakViewCommand::get_Instance() { return s_viewCommand.Get(); }

// Clears a root only if its command still belongs to the given model. If a new screen has already
// called Create when the old one cleans up, the pointers differ and the new commands stay in
// place.
void LimitBreakViewCommand::ReleaseInstancesOf(LimitBreakViewModel* model) {
    if (model == nullptr) return;
    if (LimitBreakViewCommand* view = s_viewCommand.Get(); view != nullptr && view->viewModel.Get() == model)
        s_viewCommand = nullptr;
    if (LimitBreakApiCommand* api = s_apiCommand.Get(); api != nullptr && api->get_ViewModel() == model)
        s_apiCommand = nullptr;
}

// Rules out the base character itself, members of a team and characters linked to a parent. The
// base is recognised by id, so another object for the same character is caught too. A null base
// only drops that one test.
bool LimitBreakViewCommand::IsSelectable(CharacterModel* character, CharacterModel* baseCharacter) {
    if (character == nullptr) return false;
    if (baseCharacter != nullptr && character->get_Id() == baseCharacter->get_Id()) return false;
    if (character->get_IsInTeam()) return false;
    return character->get_LinkedParentCharacter() == nullptr;
}

void LimitBreakViewCommand::AddSelectedCharacter(CharacterModel* character) {
    // Tested before the add: with a limit of 10, say, a count of 9 takes one more and a count of
    // 10 takes none.
    if (viewModel->SelectedCharacters->get_Count() > MaxSelection - 1) return;
    // Once the maximum is flagged no more material is accepted, even if there is room left in the
    // selection.
    if (viewModel->LimitBreakMaxFlg->get_Value()) return;
    // The list is not searched for the character here; ToggleCharacter does that before it calls.
    viewModel->SelectedCharacters->Add(character);
}

void LimitBreakViewCommand::RemoveSelectedCharacter(CharacterModel* character) {
    if (character == nullptr) return;
    auto* selected = viewModel->SelectedCharacters;
    for (int32_t i = 0; i < selected->get_Count(); ++i) {
        // Compared by id, so the caller may pass a different object for the same character.
        if (selected->get_Item(i)->get_Id() == character->get_Id()) {
            selected->RemoveAt(i);
            // Leaves right after the removal, because the later entries have moved down by one and
            // the loop index no longer fits.
            return;
        }
    }
}

// Picks a character or drops it if already picked. The search comes before the test of the maximum
// flag, so a pick can still be taken back once the maximum is reached; the other way round, the
// player would be stuck with the selection.
void LimitBreakViewCommand::ToggleCharacter(CharacterModel* character, CharacterModel* baseCharacter) {
    if (!IsSelectable(character, baseCharacter)) return;
    auto* selected = viewModel->SelectedCharacters;
    for (int32_t i = 0; i < selected->get_Count(); ++i) {
        if (selected->get_Item(i)->get_Id() == character->get_Id()) {
            RemoveSelectedCharacter(character);
            return;
        }
    }
    if (GetLimitBreakMaxFlg()) return;
    AddSelectedCharacter(character);
}

bool LimitBreakViewCommand::GetLimitBreakMaxFlg() { return viewModel->LimitBreakMaxFlg->get_Value(); }

void LimitBreakViewCommand::SetLimitBreakMaxFlg(bool value) { viewModel->LimitBreakMaxFlg->set_Value(value); }

// Collects the ids first and then removes all matches in one RemoveAll call, so the given objects
// need not be the ones in the material list. Characters in the list that are not among the
// materials have no effect.
void LimitBreakViewCommand::RemoveMaterialCharacter(CharacterList* list) {
    if (list == nullptr) return;
    auto* ids = managed::New<System::Collections::Generic::List<int32_t>>();
    for (CharacterModel* c : *list) {
        if (c != nullptr) ids->Add(c->get_Id());
    }
    viewModel->MaterialCharacters->RemoveAll(managed::NewDelegate<LimitBreakViewModel::CharacterBindableList::Match>(
        [ids](CharacterModel* c) { return c != nullptr && ids->Contains(c->get_Id()); }));
}

void LimitBreakViewCommand::MaterializeSelectedCharacter() {
    // Has to run while the selection still holds the picks; clearing it first would leave nothing
    // to remove from the materials.
    RemoveMaterialCharacter(viewModel->SelectedCharacters->AsList());
    viewModel->SelectedCharacters->Clear();
    // Passes the remaining materials through Edit, the same call that loading and sorting use to
    // set the list.
    viewModel->MaterialCharacters->Edit(viewModel->MaterialCharacters->AsList());
}

void LimitBreakViewCommand::SetAnimationState(AnimationState state) { viewModel->AnimeState->set_Value(state); }

void LimitBreakViewCommand::VisibleMovingToSlot(bool value) { viewModel->MovingToSlot->set_Value(value); }

void LimitBreakViewCommand::VisibleMovingToList(bool value) { viewModel->MovingToList->set_Value(value); }

// An unchanged text goes through ForceUpdate, so that the same error twice in a row still reaches
// the listeners.
void LimitBreakViewCommand::ForceUpdateErrorString(String* text) {
    if (String::Equals(viewModel->ErrorString->get_Value(), text))
        viewModel->ErrorString->ForceUpdate();
    else
        viewModel->ErrorString->set_Value(text);
}

// The object that gets the UpdateCharacter message after the storage has been extended. It may
// stay unset; the message is then skipped.
void LimitBreakViewCommand::SetParentObject(MorvaEngine::GameObject* gameObject) { parentObject = gameObject; }

void LimitBreakViewCommand::RequestExtendMaxCharacter() {
    LimitBreakViewCommand* self = this;
    Vantor::Common::Extend::CharacterListExtend::ShowDialog(
        nullptr,
        managed::NewDelegate<Pinwale::Action<Model::PurchaseMaxCharacterResponse*>>(
            [self](Model::PurchaseMaxCharacterResponse* response) {
                // The new size is set before the message goes out, so the receiver already finds
                // it in the view model.
                self->viewModel->CharacterStorageSize->set_Value(response->get_MaxCharacter());
                if (self->parentObject) self->parentObject->SendMessage(MORVA_LITERAL("UpdateCharacter"));
            }),
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [self](Vantor::Common::HTTPResponseWrapper* error) {
                // Listeners get the bare code as text, so code 500 arrives as "500" and not as a
                // readable message.
                self->ForceUpdateErrorString(String::New(std::to_string(error->get_ErrorCode())));
            }));
}

// Refreshes the storage size and then the list in the current sort order. Without a player the
// size stays as it is, and without an API command the list does.
void LimitBreakViewCommand::UpdateCharacter() {
    if (Model::PlayerModel* player = Vantor::Common::User::get_Player())
        viewModel->CharacterStorageSize->set_Value(player->get_MaxCharacter());
    if (LimitBreakApiCommand* api = LimitBreakApiCommand::get_Instance())
        api->RequestGetCharactersAll(get_SortCondition());
}

// The first call builds the condition from the stored preferences and caches it; later calls
// return that same object. Type and order fall back to 1 and the attributes to the default set
// when nothing has been stored.
Vantor::Common::SortCharacterCondition* LimitBreakViewCommand::get_SortCondition() {
    using Vantor::Common::PlayerPrefsManager;
    using Vantor::Common::SortCharacterCondition;
    if (SortCharacterCondition* stored = s_sortCondition.Get()) return stored;
    auto* condition = managed::New<SortCharacterCondition>();
    condition->set_SortType(Vantor::Common::SortType(
        PlayerPrefsManager::GetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsSortLimitBreakType), 1)));
    condition->set_SortOrder(Vantor::Common::SortOrder(
        PlayerPrefsManager::GetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsSortLimitBreakOrder), 1)));
    condition->set_SortAttrs(SortCharacterCondition::ReadStoredAttributes(
        PlayerPrefsManager::GetString(MORVA_LITERAL(PlayerPrefsManager::PrefsSortLimitBreakAttr),
                                      SortCharacterCondition::get_DefaultSortAttributesJson())));
    s_sortCondition = condition;
    return condition;
}

// Takes over the condition chosen in the sort popup. It is cached and saved first, so a later
// reload sorts the same way; then the list on screen is sorted again and the popup flag is
// cleared. A null condition changes nothing, not even the flag.
void LimitBreakViewCommand::RecieveSortCharacterCondition(Vantor::Common::SortCharacterCondition* condition) {
    using Vantor::Common::PlayerPrefsManager;
    using Vantor::Common::SortCharacterCondition;
    if (condition == nullptr) return;
    s_sortCondition = condition;
    PlayerPrefsManager::SetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsSortLimitBreakType),
                               int32_t(condition->get_SortType()));
    PlayerPrefsManager::SetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsSortLimitBreakOrder),
                               int32_t(condition->get_SortOrder()));
    PlayerPrefsManager::SetString(MORVA_LITERAL(PlayerPrefsManager::PrefsSortLimitBreakAttr),
                                  SortCharacterCondition::ConvertAttributesToJsonString(condition->get_SortAttrs()));
    CharacterList* sorted = viewModel->MaterialCharacters->AsList();
    // The result of the sort is expected in the same list, which is why that pointer goes on to
    // Edit.
    Model::Extensions::CharactersExtensions::Sort(sorted, condition);
    viewModel->MaterialCharacters->Edit(sorted);
    SetSortPopupOn(false);
}

// Reads the scene's parameter bag, changes one key and stores the bag again, so the other
// parameters of the scene are kept. Without a scene manager nothing is stored.
void LimitBreakViewCommand::SetSortPopupOn(bool on) {
    auto* manager = Vantor::Common::SceneManager::get_Instance();
    if (manager == nullptr) return;
    Model::SceneParameter* bag = manager->GetParameter(Vantor::Common::Scenes::CharacterPowerup);
    bag->Set("isSortPopupOn", on);
    manager->StoreParameter(Vantor::Common::Scenes::CharacterPowerup, bag);
}

// Drops the cached condition only; the next get_SortCondition reads the preferences again.
void LimitBreakViewCommand::ResetSortConditionForTests() { s_sortCondition = nullptr; }

// --- LimitBreakApiCommand ---

LimitBreakApiCommand::LimitBreakApiCommand(CharacterModel* base, LimitBreakViewModel* model)
    : baseCharacter(base),
      viewModel(model),
      logger(Pinwale::Logger::Get("Vantor.Menus.LimitBreak.LimitBreakApiCommand")) {}

// Makes this command the one that UpdateCharacter in the view command will use for reloading the
// list.
LimitBreakApiCommand* LimitBreakApiCommand::Create(CharacterModel* base, LimitBreakViewModel* model) {
    auto* command = managed::New<LimitBreakApiCommand>(base, model);
    s_apiCommand = command;
    return command;
}

LimitBreakApiCommand* LimitBreakApiCommand::get_Instance() { return s_apiCommand.Get(); }

// Takes the characters that User already holds and sends no request of its own. A null condition
// leaves their order as it is.
void LimitBreakApiCommand::RequestGetCharactersAll(Vantor::Common::SortCharacterCondition* sortCondition) {
    CharacterList* owned = Vantor::Common::User::get_Characters();
    // An empty list stands in for a missing one, so the materials are emptied and do not keep
    // their old content.
    if (owned == nullptr) owned = managed::New<CharacterList>();
    if (sortCondition != nullptr) Model::Extensions::CharactersExtensions::Sort(owned, sortCondition);
    viewModel->MaterialCharacters->Edit(owned);
    if (Model::PlayerModel* player = Vantor::Common::User::get_Player())
        viewModel->CharacterStorageSize->set_Value(player->get_MaxCharacter());
}

// Sends the base character's id and the ids of the picked materials. The selection is read once,
// when the call is made, so later changes to it do not alter the request.
void LimitBreakApiCommand::RequestLimitBreak() {
    auto* ids = managed::New<System::Collections::Generic::List<int32_t>>();
    for (CharacterModel* c : *viewModel->SelectedCharacters) ids->Add(c->get_Id());
    // The callbacks hold this command and not the static instance, so the answer reaches the view
    // model that sent the request even if another command has been created meanwhile.
    LimitBreakApiCommand* self = this;
    managed::New<Vantor::Common::Api::LimitBreakApi>()->RequestExecute(
        baseCharacter->get_Id(), ids,
        managed::NewDelegate<Pinwale::Action<Model::LimitBreakExecuteResponse*>>(
            [self](Model::LimitBreakExecuteResponse* response) { self->OnSuccess(response); }),
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [self](Vantor::Common::HTTPResponseWrapper* error) { self->OnError(error->get_ErrorCode()); }));
}

// Puts the new base character and the teams in place before the parent is told to update, so that
// whatever it reloads already sees both.
void LimitBreakApiCommand::OnSuccess(Model::LimitBreakExecuteResponse* response) {
    viewModel->BaseCharacter->set_Value(response->BaseCharacter);
    // An answer without teams leaves the ones held by User unchanged.
    if (response->Teams != nullptr) Vantor::Common::User::set_Teams(response->Teams);
    if (parentObject) parentObject->SendMessage(MORVA_LITERAL("UpdateCharacter"));
}

// The not-enough-coin code is the only one with a dialog; other codes end with the log entry.
void LimitBreakApiCommand::OnError(int32_t code) {
    logger->Debug(String::New(">> error: " + std::to_string(code)));
    if (code == NotEnoughCoinErrorCode) OpenNotEnoughCoinDialog();
}

void LimitBreakApiCommand::SetParentObject(MorvaEngine::GameObject* gameObject) { parentObject = gameObject; }

void LimitBreakApiCommand::OpenNotEnoughCoinDialog() {
    using Vantor::Common::CommonPopup;
    CommonPopup::get_Instance()->Open(
        String::New(""), Vantor::I18n::GetMessage(MORVA_LITERAL("error_exception_not-enough-coin"), nullptr),
        managed::New<Vantor::Common::PopupButton>(
            Vantor::I18n::GetMessage(MORVA_LITERAL("ui_ok"), nullptr),
            managed::NewDelegate<System::Action>([] { CommonPopup::get_Instance()->Close(); }),
            Vantor::Common::ButtonSoundType::Default),
        false);
}

MORVA_BIND(LimitBreakViewModel) {
    MORVA_FIELD(AnimeState);
    MORVA_FIELD(BaseCharacter);
    MORVA_FIELD(SelectedCharacters);
    MORVA_FIELD(MaterialCharacters);
    MORVA_FIELD(CharacterStorageSize);
    MORVA_FIELD(LimitBreakMaxFlg);
    MORVA_FIELD(ErrorString);
    MORVA_FIELD(MovingToSlot);
    MORVA_FIELD(MovingToList);
}

MORVA_BIND(LimitBreakSimulator::Result) {
    MORVA_FIELD(GainExp);
    MORVA_FIELD(LimitBreakLv);
    MORVA_FIELD(NecessaryCoin);
    MORVA_FIELD(IsLimitBreakMax);
}

MORVA_BIND(LimitBreakSimulator) {
    MORVA_FIELD(baseCharacter, managed::FieldAttr::Private);
    // Params gives the parameter names for the binding, listed in the order of the C++ parameters.
    MORVA_METHOD(SetBaseCharacter).Params("character");
    MORVA_METHOD(Simulate).Params("materials");
    MORVA_METHOD(CalcLevel).Params("character, addExp");
}

MORVA_BIND(GaugeInfo) {
    MORVA_FIELD(ValueOnGauge);
    MORVA_FIELD(LoopCount);
}

MORVA_BIND(GaugeCalculator) {
    MORVA_GETTER(MaxGaugeValue);
    MORVA_GETTER(MaxLoopCount);
    MORVA_GETTER(MaxGaugeWidth);
    MORVA_METHOD(GetGaugeInfo).Params("value");
    MORVA_METHOD(CalcWidth).Params("value");
}

// Not the whole class: ToggleCharacter, IsSelectable and SetSortPopupOn, for example, have no
// entry here.
MORVA_BIND(LimitBreakViewCommand) {
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_FIELD(parentObject, managed::FieldAttr::Private);
    // The bound name may differ from the C++ one: the parameter is called model in the code above
    // and viewModel here.
    MORVA_METHOD(Create).Params("viewModel");
    MORVA_GETTER(Instance, managed::MethodAttr::Public | managed::MethodAttr::Static);
    MORVA_METHOD(AddSelectedCharacter).Params("character");
    MORVA_METHOD(RemoveSelectedCharacter).Params("character");
    MORVA_METHOD(GetLimitBreakMaxFlg);
    MORVA_METHOD(SetLimitBreakMaxFlg).Params("value");
    MORVA_METHOD(RemoveMaterialCharacter).Params("list");
    MORVA_METHOD(MaterializeSelectedCharacter);
    MORVA_METHOD(SetAnimationState).Params("state");
    MORVA_METHOD(VisibleMovingToSlot).Params("value");
    MORVA_METHOD(VisibleMovingToList).Params("value");
    MORVA_METHOD(ForceUpdateErrorString).Params("text");
    MORVA_METHOD(SetParentObject).Params("gameObject");
    MORVA_METHOD(RequestExtendMaxCharacter);
    MORVA_METHOD(UpdateCharacter);
    MORVA_METHOD(RecieveSortCharacterCondition).Params("condition");
}

// OnSuccess and OnError are not listed; RequestLimitBreak reaches them through its delegates.
MORVA_BIND(LimitBreakApiCommand) {
    MORVA_FIELD(baseCharacter, managed::FieldAttr::Private);
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_FIELD(parentObject, managed::FieldAttr::Private);
    MORVA_METHOD(Create).Params("baseCharacter, viewModel");
    MORVA_GETTER(Instance, managed::MethodAttr::Public | managed::MethodAttr::Static);
    MORVA_METHOD(RequestGetCharactersAll).Params("sortCondition");
    MORVA_METHOD(RequestLimitBreak);
    MORVA_METHOD(SetParentObject).Params("gameObject");
    MORVA_METHOD(OpenNotEnoughCoinDialog);
}

}  // namespace Vantor::Menus::LimitBreak
