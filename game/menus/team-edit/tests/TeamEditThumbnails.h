#pragma once
// What the team-edit suites build their screens from: the thumbnail prefab with every part the view and the
// thumbnail write to, and characters of an identity with the lists the rules read.
#include <cstdint>

#include "game/common/ButtonController.h"
#include "game/common/CharacterThumbnail.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace teamedittest {

inline MorvaEngine::GameObject* Node(MorvaEngine::GameObject* parent, const char* name) {
    auto* go = managed::New<MorvaEngine::GameObject>(System::String::New(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}
template <class W>
W* Part(MorvaEngine::GameObject* parent, const char* name) {
    return Node(parent, name)->template AddComponent<W>();
}

// The thumbnail prefab with every part (no collider: the suites run without physics), inactive as served.
inline MorvaEngine::GameObject* ThumbnailPrefab() {
    MorvaEngine::GameObject* root = Node(nullptr, "CharacterThumbnail");
    root->SetActive(false);
    root->AddComponent<UIWidget>();
    auto* button = root->AddComponent<Vantor::Common::ButtonController>();
    auto* view = root->AddComponent<Vantor::Common::CharacterThumbnailView>();
    view->buttonController = button;
    view->bg = Part<UITexture>(root, "Bg");
    view->content = Node(root, "Content");
    view->thumb = Part<UITexture>(view->content.Get(), "Thumb");
    view->frame = Part<UISprite>(root, "Frame");
    view->element = Part<UISprite>(root, "Element");
    view->inTeamIcon = Part<UISprite>(root, "InTeam");
    view->level = Part<UILabel>(root, "Level");
    view->limitBreakLevel = Part<UILabel>(root, "LimitBreak");
    view->loupe = Part<UISprite>(root, "Loupe");
    view->link = Part<UISprite>(root, "Link");
    view->maxLevel = Part<UISprite>(root, "MaxLevel");
    view->mask = Node(root, "Mask");
    view->focus = Node(root, "Focus");
    view->select = Node(root, "Select");
    return root;
}

inline Vantor::Model::CharacterModel* Character(int32_t id, const char* identity) {
    auto* character = managed::New<Vantor::Model::CharacterModel>();
    character->set_Id(id);
    character->set_CharaIdentityId(System::String::New(identity));
    character->set_LinkedTeamIds(managed::New<Vantor::Model::CharacterModel::IntList>());
    character->set_Visible(true);
    return character;
}

}  // namespace teamedittest
