/*
 * Builds picture paths from ids and hands them to RawImageLoader for an asynchronous load or to
 * I18n::ResourcesLoad for a local one. The file-local helpers hold the shared steps: the path
 * rules, the null checks on records, and Adapt, which sits between the loader and the caller's
 * callback. Item pictures catch a managed exception from the load and log it, while character and
 * enemy loads let it reach the caller. The currency methods load nothing; they yield an id that
 * the text overload of ItemImage::GetImage can turn into a path. No state is kept between calls,
 * so they need no order.
 */
#include "game/common/ObjectImages.h"

#include <cstdio>
#include <string>

#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "game/common/I18n.h"
#include "game/common/RawImageLoader.h"
#include "game/masterdata/store/MConstant.h"
#include "game/model/CharacterModel.h"
#include "game/model/ObtainableThings.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Common {
namespace {
using System::String;

String* Str(const std::string& text) { return String::New(text.c_str()); }
// A null id becomes empty text, so the path is still built: a null resource id gives
// "Items//thumb".
std::string Utf8(String* s) { return s != nullptr ? s->ToUTF8() : std::string(); }

// "{0:D4}": at least four digits, the sign before them.
std::string FourDigits(int32_t value) {
    // The longest result, -2147483648, is 11 characters plus the terminator, so 16 bytes are
    // enough.
    char buffer[16];
    // "%04d" counts the sign as one of the four characters, so -5 would print as -005; writing the
    // minus by hand gives -0005. Widening to long long lets the smallest int32_t be negated
    // without overflow.
    if (value < 0) {
        std::snprintf(buffer, sizeof buffer, "-%04lld", -static_cast<long long>(value));
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d", value);
    }
    return buffer;
}

// With id 0012 and ThumbnailFile this gives Characters/0012/thumb, without a file ending.
String* CharacterPath(String* id, const char* file) {
    return Str(std::string(CharacterImage::CharacterImagePath) + Utf8(id) + "/" + file);
}
String* ItemPath(const std::string& id) {
    return Str(std::string(ItemImage::ImagePath) + id + "/" + ItemImage::ThumbnailFile);
}

// The caller's texture-only callback behind the loader's (path, texture) one; none is allowed.
template <class TextureT, class Target>
RawImageLoader::Callback* Adapt(Target* callback) {
    // With no callback the loaded texture is ignored. A null texture is dropped, so the caller
    // gets no call at all for it, and code that waits for the callback must not count on it
    // arriving.
    return managed::NewDelegate<RawImageLoader::Callback>([callback](String*, MorvaEngine::Texture2D* texture) {
        if (callback != nullptr && texture != nullptr) callback->Invoke(static_cast<TextureT*>(texture));
    });
}

void LoadCharacterPicture(String* path, CharacterImage::TextureCallback* callback) {
    RawImageLoader::LoadAsync(path, Adapt<MorvaEngine::Texture>(callback));
}

void ItemLoadFailed(String* path) {
    Pinwale::Logger::Get<ItemImage>()->Error(String::Concat(MORVA_LITERAL("not found texture file:"), path));
}

// Item loads: a failure to start is logged and the caller is not called.
void LoadItemPicture(String* path, ItemImage::TextureCallback* callback) {
    // CatchManaged gives null when nothing was thrown. Only a throw out of the LoadAsync call is
    // logged here; a null texture delivered later ends quietly in Adapt.
    if (managed::CatchManaged([&] { RawImageLoader::LoadAsync(path, Adapt<MorvaEngine::Texture>(callback)); }) !=
        nullptr)
        ItemLoadFailed(path);
}

// Logs only: the load still goes ahead with the empty id, so this does not act as a guard. It
// needs a non-null t, which both callers ensure by wrapping the argument in Require.
void CheckResourceId(Model::IObtainableThings* t) {
    if (String::IsNullOrEmpty(t->get_ResourceId()))
        Pinwale::Logger::Get<ItemImage>()->Error(MORVA_LITERAL("invalid ResourceId"));
}

// Turns a null record into a managed NullReferenceException before a member is called through the
// null pointer. The record is returned so that the check fits inside an expression.
Model::IObtainableThings* Require(Model::IObtainableThings* t) {
    if (t == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return t;
}
Model::BaseCharacterModel* Require(Model::BaseCharacterModel* t) {
    if (t == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return t;
}

// Loads one picture per character, in list order and synchronously, so a long list holds the
// caller until the last one is in. A null entry throws at Require, and then no dictionary comes
// back, not even for the characters already loaded.
CharacterImage::TextureDict* TextureDictOf(CharacterImage::CharacterList* list, const char* file) {
    auto* dict = managed::New<CharacterImage::TextureDict>();
    for (Model::BaseCharacterModel* t : *list) {
        auto* texture =
            I18n::ResourcesLoad<MorvaEngine::Texture2D>(CharacterPath(Require(t)->get_Resource2dId(), file));
        // Keyed by Id while the path uses Resource2dId: two characters may share a picture but not
        // an Id. A null from the load is stored as it is, so finding the key does not prove there
        // is a texture.
        dict->Add(t->get_Id(), texture);
    }
    return dict;
}

// With no row for the key the result is empty text and not null, so it can be passed straight on
// as an id.
String* ConstantValue(const char* key) {
    Model::Orvels::MConstant* row = Model::Orvels::MConstant::LoadById(key);
    return row != nullptr ? row->get_Value() : String::Empty();
}
}  // namespace

// Names the file with its .pb ending and loads nothing; the paths that CharacterPath builds for
// loading leave the ending off.
String* CharacterImage::GetThumbnailPath(String* resourceId) {
    return Str(std::string(CharacterImagePath) + Utf8(resourceId) + "/" + ThumbnailFile + ".pb");
}

// A thing is looked up by ResourceId, whereas the character overload below uses Resource2dId; both
// end in the same file name.
void CharacterImage::GetThumbnail(Model::IObtainableThings* t, TextureCallback* callback) {
    LoadCharacterPicture(CharacterPath(Require(t)->get_ResourceId(), ThumbnailFile), callback);
}

void CharacterImage::GetThumbnail(Model::BaseCharacterModel* t, TextureCallback* callback) {
    LoadCharacterPicture(CharacterPath(Require(t)->get_Resource2dId(), ThumbnailFile), callback);
}

void CharacterImage::GetImage(String* resource2dId, TextureCallback* callback) {
    LoadCharacterPicture(CharacterPath(resource2dId, ThumbnailFile), callback);
}

// Shares its name with the text overload but loads stand_gacha instead of thumb, so passing a
// character's Resource2dId in place of the character changes the picture.
void CharacterImage::GetImage(Model::BaseCharacterModel* t, TextureCallback* callback) {
    LoadCharacterPicture(CharacterPath(Require(t)->get_Resource2dId(), GachaImage), callback);
}

// Calls the loader itself because LoadCharacterPicture accepts only a callback that takes a
// Texture, and this one takes a Texture2D.
void CharacterImage::GetImageThumnail2D(Model::BaseCharacterModel* t, Texture2DCallback* callback) {
    String* path = CharacterPath(Require(t)->get_Resource2dId(), ThumbnailFile);
    MorvaEngine::Debug::Log(path);
    RawImageLoader::LoadAsync(path, Adapt<MorvaEngine::Texture2D>(callback));
}

CharacterImage::TextureDict* CharacterImage::GetThumbnailTextureDict(CharacterList* list) {
    return TextureDictOf(list, ThumbnailFile);
}

CharacterImage::TextureDict* CharacterImage::GetImageTextureDict(CharacterList* list) {
    return TextureDictOf(list, GachaImage);
}

// Here the id is the last part of the path, with no file name after it: 0012 gives
// Default/Models/Character/0012.
MorvaEngine::GameObject* CharacterImage::GetModel(Model::BaseCharacterModel* t) {
    return I18n::ResourcesLoad<MorvaEngine::GameObject>(
        Str(std::string(CharacterModelPath) + Utf8(Require(t)->get_Resource3dId())));
}

String* ItemImage::GetThumbnailPath(String* resourceId) {
    return Str(std::string(ImagePath) + Utf8(resourceId) + "/" + ThumbnailFile + ".pb");
}

void ItemImage::GetThumbnail(Model::IObtainableThings* t, TextureCallback* callback) {
    CheckResourceId(Require(t));
    LoadItemPicture(ItemPath(Utf8(t->get_ResourceId())), callback);
}

// The id is checked, but the picture depends on rarity alone: rarity 4 loads
// ThumbQuestion/thumb_question_silver for any thing. These pictures lie outside Items/, so
// ItemPath is not used.
void ItemImage::GetDropCharacterThumbnail(Model::IObtainableThings* t, TextureCallback* callback) {
    CheckResourceId(Require(t));
    const char* kind;
    switch (t->get_Rarity()) {
        case 5:
            kind = "gold";
            break;
        case 4:
            kind = "silver";
            break;
        case 3:
            kind = "bronze";
            break;
        default:
            kind = "normal";
            break;
    }
    LoadItemPicture(Str(std::string("ThumbQuestion/thumb_question_") + kind), callback);
}

void ItemImage::GetImage(String* resource2DId, TextureCallback* callback) {
    LoadItemPicture(ItemPath(Utf8(resource2DId)), callback);
}

MorvaEngine::Texture2D* ItemImage::GetImage(int32_t resourceId) {
    // Built outside the lambda so that the error line can name it; 7 becomes Items/0007/thumb. A
    // load that returns null without throwing gives null and no error line.
    String* path = ItemPath(FourDigits(resourceId));
    MorvaEngine::Texture2D* texture = nullptr;
    if (managed::CatchManaged([&] { texture = I18n::ResourcesLoad<MorvaEngine::Texture2D>(path); }) != nullptr) {
        ItemLoadFailed(path);
        return nullptr;
    }
    return texture;
}

String* ItemImage::GetCoinResource2DIdDefault() { return ConstantValue("default_resource2did_coin"); }
String* ItemImage::GetCommonGoldResource2DId() { return ConstantValue("default_resource2did_gold"); }
String* ItemImage::GetFriendPointResource2DId() { return ConstantValue("default_resource2did_friendpoint"); }
String* ItemImage::GetApResource2DId() { return ConstantValue("default_resource2did_soulticket"); }
String* ItemImage::GetBpResource2DId() { return ConstantValue("default_resource2did_battleticket"); }

int32_t ItemImage::GetCoinPictureNumber(int32_t amount) {
    static constexpr struct {
        int32_t key, number;
    } kCoins[] = {{500, 1}, {5000, 1}, {10000, 2}, {20000, 3}, {50000, 4}, {100000, 5}, {2147483647, 6}};
    // The first row whose key lies above the amount wins, so the rows must stay in ascending order
    // and each key is an exclusive limit: 4999 gives 1, 5000 gives 2 and 99999 gives 5.
    for (const auto& entry : kCoins)
        if (amount < entry.key) return entry.number;
    return 1;
}

String* ItemImage::GetCoinResource2DId(int32_t amount) { return Str(FourDigits(GetCoinPictureNumber(amount))); }

String* ItemImage::GetGoldResource2DId(int32_t amount) {
    static constexpr struct {
        int32_t amount, number;
    } kGold[] = {{5, 17}, {25, 18}, {50, 19}, {125, 20}, {250, 21}, {360, 22}};
    // An exact match, not a range as for coins: 50 gives 0019, while 60 matches no row and gives
    // 0017.
    for (const auto& entry : kGold)
        if (entry.amount == amount) return Str(FourDigits(entry.number));
    return Str(FourDigits(kGold[0].number));
}

String* ItemImage::GetApResource2DId(int32_t amount) {
    static constexpr struct { int32_t amount, number; } kTickets[] = {{1, 7}, {5, 8}, {12, 9}, {22, 10}, {34, 11}};
    // Exact as well: 12 gives 0009, and 13 falls through to 0007.
    for (const auto& entry : kTickets)
        if (entry.amount == amount) return Str(FourDigits(entry.number));
    return Str(FourDigits(kTickets[0].number));
}

String* QuestEnemyImage::GetThumbnailPath(String* resourceId) {
    return Str(enemyThumbnailPath + Utf8(resourceId) + ".pb");
}

// Enemy pictures sit directly under the prefix, with no folder per id and no thumb file: id 0012
// loads QuestEnemyThumbnail/0012.
void QuestEnemyImage::GetThumbnailAsync(Model::IObtainableThings* thing, Texture2DCallback* callback) {
    RawImageLoader::LoadAsync(Str(enemyThumbnailPath + Utf8(Require(thing)->get_ResourceId())),
                              Adapt<MorvaEngine::Texture2D>(callback));
}

}  // namespace Vantor::Common

using Vantor::Common::CharacterImage;
using Vantor::Common::ItemImage;
using Vantor::Common::QuestEnemyImage;

MORVA_BIND(CharacterImage) {
    using Obtainable = Vantor::Model::IObtainableThings;
    using Character = Vantor::Model::BaseCharacterModel;
    MORVA_METHOD(GetThumbnailPath);
    // An overloaded name needs its signature spelled out to pick one C++ function. The character
    // versions are registered under suffixed names, apart from the record and text versions.
    MORVA_OVERLOAD(GetThumbnail, (void(Obtainable*, CharacterImage::TextureCallback*)));
    MORVA_OVERLOAD_AS(GetThumbnail, "GetThumbnail`1", (void(Character*, CharacterImage::TextureCallback*)));
    MORVA_OVERLOAD(GetImage, (void(System::String*, CharacterImage::TextureCallback*)));
    MORVA_OVERLOAD_AS(GetImage, "GetImage`1", (void(Character*, CharacterImage::TextureCallback*)));
    MORVA_METHOD(GetImageThumnail2D);
    MORVA_METHOD(GetThumbnailTextureDict);
    MORVA_METHOD(GetImageTextureDict);
    MORVA_METHOD(GetThumbnailDict);
    MORVA_METHOD(GetImageDict);
    MORVA_METHOD(GetModel);
}

MORVA_BIND(ItemImage) {
    MORVA_METHOD(GetThumbnailPath);
    MORVA_METHOD(GetThumbnail);
    MORVA_METHOD(GetDropCharacterThumbnail);
    MORVA_OVERLOAD(GetImage, (void(System::String*, ItemImage::TextureCallback*)));
    MORVA_OVERLOAD(GetImage, (MorvaEngine::Texture2D * (int32_t)));
    MORVA_METHOD(GetCoinResource2DIdDefault);
    MORVA_METHOD(GetCommonGoldResource2DId);
    MORVA_METHOD(GetFriendPointResource2DId);
    // Two entries share this name: this one reads the master constant, the one taking an amount
    // uses the ticket table.
    MORVA_OVERLOAD(GetApResource2DId, (System::String * ()));
    MORVA_METHOD(GetBpResource2DId);
    MORVA_METHOD(GetCoinResource2DId);
    MORVA_METHOD(GetGoldResource2DId);
    MORVA_OVERLOAD(GetApResource2DId, (System::String * (int32_t)));
}

MORVA_BIND(QuestEnemyImage) {
    MORVA_METHOD(GetThumbnailPath);
    MORVA_METHOD(GetThumbnailAsync);
}
