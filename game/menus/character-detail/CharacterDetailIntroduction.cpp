/*
 * Fills the character introduction page and holds its opening until both pictures have arrived.
 * Initialize takes the character from the scene parameter, sets the texts, and starts one load for
 * the character and one for the rarity background. Each load puts a name in loadingList, and its
 * callback takes that name out through LoadEndCallback, which completes the scene task once the
 * list is empty. The voice waits for that completion, while the header's back action empties the
 * parameter before leaving.
 */
#include "game/menus/character-detail/CharacterDetailIntroduction.h"

#include "framework/core/logging/Logger.h"
#include "game/common/I18n.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SoundManager.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::CharacterDetail {
namespace {
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

bool HasText(String* text) { return text != nullptr && text->Length() > 0; }

// A null picture clears the texture but keeps the widget's old size, since there are no dimensions
// to copy.
void Fill(UITexture* texture, MorvaEngine::Texture2D* picture) {
    if (!managed::IsAlive(texture)) return;
    texture->set_mainTexture(picture);
    if (picture != nullptr) texture->SetDimensions(picture->get_width(), picture->get_height());
}
}  // namespace

// Created here so that Initialize can clear the list without a null check.
CharacterDetailIntroductionScene::CharacterDetailIntroductionScene() : loadingList(managed::New<StringList>()) {}

void CharacterDetailIntroductionScene::RegisteringTaskPhase() {
    CharacterDetailIntroductionScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void CharacterDetailIntroductionScene::Initialize() {
    // A name left over from an earlier run would keep the count above zero, and the task would
    // never complete.
    loadingList->Clear();
    isActiveText = true;
    if (menuHeaderRightObjs && menuHeaderRightObjs->get_transform()->get_parent() != nullptr)
        menuHeaderObj = menuHeaderRightObjs->get_transform()->get_parent()->get_gameObject();
    SceneManager* manager = SceneManager::get_Instance();
    Model::SceneParameter* bag = manager->GetParameter(Scenes::CharacterDetailIntroduction);
    auto* character = bag->Get<Model::CharacterModel*>("character", nullptr);
    Model::Orvels::MCharacter* shown = character != nullptr ? character->get_Master() : nullptr;
    if (shown != nullptr) {
        // The short name decides whether the label is filled, but the full name is what it shows.
        // A label whose text is missing keeps its present content.
        if (HasText(shown->get_Name()) && nameLabel)
            nameLabel->set_text(I18n::GetMessage(shown->get_FullName(), nullptr));
        if (HasText(shown->get_Profile()) && descriptionLabel)
            descriptionLabel->set_text(I18n::GetMessage(shown->get_Profile(), nullptr));
    }
    // Looked up by primary key, apart from the record the character itself gives. Picture paths,
    // scale and voice come from this one; the texts come from the character's own, as does the
    // rarity, which falls back to this one when the character has none.
    Model::Orvels::MCharacter* master =
        character != nullptr ? Model::Orvels::MCharacter::LoadFromPK(character->get_MCharacterId()) : nullptr;
    if (character == nullptr || master == nullptr) {
        // Nothing to show: the page would wait for pictures that never load.
        Pinwale::Logger::Get<CharacterDetailIntroductionScene>()->Error(
            MORVA_LITERAL("Character introduction without a character or its master record"));
        // Ends the task as failed and returns before any load, voice or back action is set up.
        CompleteTask(false);
        return;
    }
    Character2DLoad(character, master);
    RarityBgLoad(shown != nullptr ? shown->get_Rarity() : master->get_Rarity());
    String* voice = master->get_GachaMessageBankEvent();
    // Runs on completion, not now, so the voice does not start while the pictures are still
    // loading. The delegate holds only the voice name and needs nothing from the page.
    RegisterCompletedAction(managed::NewDelegate<System::Action>([voice] {
        if (!HasText(voice)) return;
        if (auto* sound = Vantor::Common::SoundManager::get_Instance()) sound->PlayAndSetEventEnd(voice, nullptr);
    }));
    if (auto* header = Menus::Common::MenuHeaderManager::GetController()) {
        // Captures nothing and fetches the parameter again when pressed. The emptied parameter is
        // stored before BackScene, so the character is already gone from it when the scene
        // changes.
        header->ActionClickBack = managed::NewDelegate<System::Action>([] {
            SceneManager* scenes = SceneManager::get_Instance();
            Model::SceneParameter* own = scenes->GetParameter(Scenes::CharacterDetailIntroduction);
            own->RemoveAll();
            scenes->StoreParameter(Scenes::CharacterDetailIntroduction, own);
            scenes->BackScene();
        });
    }
    if (descScrollView) descScrollView->disableDragIfFits = true;
    if (menuHeaderRightObjs) menuHeaderRightObjs->SetActive(false);
}

// Returns without adding a name when either argument is null, so the page does not wait for a
// picture that was not requested.
void CharacterDetailIntroductionScene::Character2DLoad(Model::CharacterModel* character,
                                                       Model::Orvels::MCharacter* master) {
    if (character == nullptr || master == nullptr) return;
    // Added before the load starts, because LoadEndCallback ignores a name that is not in the
    // list.
    loadingList->Add(MORVA_LITERAL("Character2DLoad"));
    String* gacha = master->get_ResourceGacha2dPath();
    // The gacha picture is preferred; the standard 2D picture is used when no raw image record
    // exists for the gacha path.
    String* path = Model::Orvels::MRawImage::Exists(gacha) ? gacha : master->get_Resource2dPath();
    // ImageScale is a percentage: 80 gives 0.8 on x and y, while z stays 1.
    const float scale = float(master->get_ImageScale()) * 0.01f;
    CharacterDetailIntroductionScene* self = this;
    Vantor::Common::RawImageLoader::LoadAsync(
        path, managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                  [self, scale](String*, MorvaEngine::Texture2D* picture) {
                      // The page may have been destroyed while the picture was loading; its
                      // widgets and list must not be touched then.
                      if (!managed::IsAlive(self)) return;
                      // The same picture goes to the character and its shadow, with the same size
                      // and scale, so the two outlines match.
                      for (UITexture* texture : {self->characterTexture.Get(), self->characterShadowTexture.Get()}) {
                          Fill(texture, picture);
                          if (managed::IsAlive(texture))
                              texture->get_transform()->set_localScale(MorvaEngine::Vector3{scale, scale, 1.0f});
                      }
                      self->LoadEndCallback(MORVA_LITERAL("Character2DLoad"));
                  }));
}

// The rarity number is put straight into the resource path: 5 loads "RarityBg/raritybg_5". Unlike
// the character picture, there is no lookup of whether it exists and no scaling.
void CharacterDetailIntroductionScene::RarityBgLoad(int32_t rarity) {
    loadingList->Add(MORVA_LITERAL("RarityBgLoad"));
    CharacterDetailIntroductionScene* self = this;
    Vantor::Common::RawImageLoader::LoadAsync(String::New("RarityBg/raritybg_" + std::to_string(rarity)),
                                              managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                                  [self](String*, MorvaEngine::Texture2D* picture) {
                                                      if (!managed::IsAlive(self)) return;
                                                      Fill(self->rarityBgTexture.Get(), picture);
                                                      // Reported even when the picture is null, so a
                                                      // missing background does not hold the page back.
                                                      self->LoadEndCallback(MORVA_LITERAL("RarityBgLoad"));
                                                  }));
}

// The loads may end in either order: with both names listed, the first to end leaves a count of 1
// and the second reaches 0 and completes the task. A name that is unknown or already removed
// returns early, so a repeated callback cannot complete the task again.
void CharacterDetailIntroductionScene::LoadEndCallback(String* name) {
    if (!loadingList->Remove(name)) return;
    if (loadingList->get_Count() == 0) CompleteTask();
}

MORVA_BIND(CharacterDetailIntroductionScene) {
    MORVA_FIELD(rarityBgTexture);
    MORVA_FIELD(characterTexture);
    MORVA_FIELD(characterShadowTexture);
    MORVA_FIELD(nameLabel);
    MORVA_FIELD(descriptionLabel);
    MORVA_FIELD(descScrollView);
    MORVA_FIELD(menuHeaderRightObjs);
    MORVA_FIELD(menuHeaderObj);
    MORVA_FIELD(descriptionObj);
    MORVA_FIELD(loadingList);
    MORVA_FIELD(isActiveText);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(Character2DLoad);
    MORVA_METHOD(RarityBgLoad);
    MORVA_METHOD(LoadEndCallback);
}

}  // namespace Vantor::Menus::CharacterDetail
