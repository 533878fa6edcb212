/*
 * Loads character visuals from the master data, builds their image paths from the resource id and
 * keeps the face pictures of each one. GetEnableFaceTypes turns the face flags into a list, and
 * both PreLoad and GetRequiredRawImagePaths work from it, so they cover the same faces. PreLoad
 * fills the face table that GetFace, GetFaceOne and get_HasFaces read; UnLoadTexture empties it,
 * after which PreLoad is needed again. The standing picture is not kept here but is fetched from
 * the theater that is playing.
 */
#include "game/masterdata/records/MCharacterVisual.h"

#include <string>

#include "framework/core/lang/Callables.h"
#include "game/common/I18n.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/model/CharacterTheaterResourceManagerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/corlib/NumberParse.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Model::Orvels {
namespace {
using VisualTable = family::Table<MCharacterVisual>;

// The face types' member names, the keys of a visual's faces.
const char* FaceTypeName(CharacterFaceType type) {
    // Indexed by the enumeration's numeric value, so the order must follow CharacterFaceType.
    // Index 2 gives "Smile"; a negative value, or 9 and above, falls outside the nine names and
    // gives "Unknown".
    static constexpr const char* kNames[] = {"Unknown", "Default", "Smile",   "Angry", "Surprised",
                                             "Sad",     "Other01", "Other02", "Normal"};
    const int32_t index = int32_t(type);
    return index >= 0 && index < int32_t(std::size(kNames)) ? kNames[index] : "Unknown";
}
}  // namespace

// Pairs each property name with the member that holds it. The deduced return type means this
// definition has to stay above any use in the file.
auto MCharacterVisual::Fields() {
    return std::make_tuple(family::Field{"Id", &MCharacterVisual::id_}, family::Field{"Name", &MCharacterVisual::name_},
                           family::Field{"Resource2DId", &MCharacterVisual::resource2DId_},
                           family::Field{"VisualSize", &MCharacterVisual::visualSize_},
                           family::Field{"FaceXOffset", &MCharacterVisual::faceXOffset_},
                           family::Field{"FaceYOffset", &MCharacterVisual::faceYOffset_},
                           family::Field{"HasSmileFace", &MCharacterVisual::hasSmileFace_},
                           family::Field{"HasAnglyFace", &MCharacterVisual::hasAnglyFace_},
                           family::Field{"HasSurprisedFace", &MCharacterVisual::hasSurprisedFace_},
                           family::Field{"HasSadFace", &MCharacterVisual::hasSadFace_},
                           family::Field{"HasOther1Face", &MCharacterVisual::hasOther1Face_},
                           family::Field{"HasOther2Face", &MCharacterVisual::hasOther2Face_},
                           family::Field{"HasNormalFace", &MCharacterVisual::hasNormalFace_});
}

MCharacterVisual* MCharacterVisual::LoadFromPK(int32_t id) { return VisualTable::LoadFromPK("id", id); }

MasterRecordSequence* MCharacterVisual::LoadAll(System::String* whereClause) {
    return VisualTable::LoadAll(whereClause);
}

System::String* MCharacterVisual::ToString() { return VisualTable::ToString(this); }

// The result follows the query and not the order of ids: a repeated id still yields its row once,
// and an id without a row is simply absent. A caller that needs a match for each id has to look it
// up.
MCharacterVisual::VisualList* MCharacterVisual::LoadFromIds(IntList* ids) {
    if (ids == nullptr) managed::ThrowArgumentNull("ids");
    // Without this exit the condition would end in an empty IN (). The caller gets a new list that
    // it may change.
    if (ids->Count() == 0) return managed::New<VisualList>();
    // Integers only, so the list is written into the condition.
    std::string joined;
    for (int32_t id : *ids) {
        if (!joined.empty()) joined += ',';
        joined += std::to_string(id);
    }
    // For the ids 3, 5 and 8 the condition reads `id` IN (3,5,8).
    return VisualTable::ToList(VisualTable::LoadAll("`id` IN (" + joined + ")"));
}

// Default is in the list whatever the flags say, so it is never empty. Only a flag of exactly 1
// adds its face: with smile and normal set, the result is Default, Smile, Normal.
MCharacterVisual::FaceTypeList* MCharacterVisual::GetEnableFaceTypes() {
    auto* types = managed::New<FaceTypeList>();
    types->Add(CharacterFaceType::Default);
    const std::pair<int32_t, CharacterFaceType> flags[] = {
        {hasSmileFace_, CharacterFaceType::Smile},         {hasAnglyFace_, CharacterFaceType::Angry},
        {hasSurprisedFace_, CharacterFaceType::Surprised}, {hasSadFace_, CharacterFaceType::Sad},
        {hasOther1Face_, CharacterFaceType::Other01},      {hasOther2Face_, CharacterFaceType::Other02},
        {hasNormalFace_, CharacterFaceType::Normal}};
    for (const auto& [flag, type] : flags)
        if (flag == 1) types->Add(type);
    return types;
}

void MCharacterVisual::PreLoad(LoadedCallback* callback) {
    // With nothing to load, the callback runs at once, before PreLoad returns, so callers must be
    // ready for it at that point.
    if (!get_HasResource2DId()) {
        if (callback != nullptr) callback->Invoke(id_);
        return;
    }
    faces_ = managed::New<FaceTable>();
    FaceTypeList* types = GetEnableFaceTypes();
    auto* waiting = managed::New<System::Collections::Generic::HashSet<int32_t>>();
    // The set has to be complete before the first face starts loading. If it were filled face by
    // face, a face reporting immediately could empty it and trigger the callback while others were
    // still to come.
    for (CharacterFaceType type : *types) waiting->Add(int32_t(type));
    MCharacterVisual* self = this;
    // A face reporting twice does not call back twice: only the last removal empties the set.
    auto* loaded =
        managed::NewDelegate<CharacterFaceModel::LoadedCallback>([self, waiting, callback](CharacterFaceType type) {
            // Remove is false for a face already reported. With Default and Smile waiting, the
            // first report leaves one entry and stops here; the second leaves none and passes the
            // id on.
            if (!waiting->Remove(int32_t(type)) || waiting->Count() != 0) return;
            if (callback != nullptr) callback->Invoke(self->id_);
        });
    for (CharacterFaceType type : *types) {
        auto* face = managed::New<CharacterFaceModel>(this, type);
        face->PreLoad(loaded);
        // The key is the face's name, and GetFace builds its key with the same function; both must
        // keep using it or lookups will miss.
        faces_->set_Item(System::String::New(FaceTypeName(type)), face);
    }
}

// Tries the wanted face, then Default, and gives null when neither is in the table or PreLoad has
// not created one.
CharacterFaceModel* MCharacterVisual::GetFace(CharacterFaceType faceType) {
    if (faces_ == nullptr) return nullptr;
    CharacterFaceModel* face = nullptr;
    if (faces_->TryGetValue(System::String::New(FaceTypeName(faceType)), &face)) return face;
    face = nullptr;
    faces_->TryGetValue(System::String::New("Default"), &face);
    return face;
}

// Returns the texture of the first face other than Default that the walk meets. With several such
// faces, which one comes first depends on the dictionary's order, so don't count on a particular
// expression.
MorvaEngine::Texture2D* MCharacterVisual::GetFaceOne() {
    if (faces_ == nullptr) return nullptr;
    for (auto& entry : *faces_)
        if (entry.value != nullptr && entry.value->Type != CharacterFaceType::Default)
            return entry.value->get_Texture();
    return nullptr;
}

MCharacterVisual::PathList* MCharacterVisual::GetRequiredRawImagePaths() {
    auto* paths = managed::New<PathList>();
    System::String* stand = get_StandRawImagePath();
    if (!System::String::IsNullOrEmpty(stand)) paths->Add(stand);
    for (CharacterFaceType type : *GetEnableFaceTypes()) {
        // The face model is made only to ask for its path and is not put into the table, so the
        // paths can be collected before PreLoad.
        System::String* path = managed::New<CharacterFaceModel>(this, type)->get_FaceRawImagePath();
        if (!System::String::IsNullOrEmpty(path)) paths->Add(path);
    }
    return paths;
}

void MCharacterVisual::UnLoadTexture() {
    if (faces_ == nullptr) return;
    for (auto& entry : *faces_)
        if (entry.value != nullptr) entry.value->UnLoadTexture();
    // The table is emptied but not dropped: get_HasFaces turns false and GetFace returns null
    // until the next PreLoad.
    faces_->Clear();
}

// The stored name serves as the message key and also as the fallback when no message is found.
System::String* MCharacterVisual::get_TranslatedName() {
    System::String* message = I18n::GetMessage(name_, nullptr);
    return System::String::IsNullOrEmpty(message) ? name_ : message;
}

// Null, text that is not a number and 0 all count as having no picture. PreLoad and the standing
// path both depend on this test.
bool MCharacterVisual::get_HasResource2DId() {
    int32_t id = 0;
    return resource2DId_ != nullptr && managed::corlib::TryParseInt32(resource2DId_->View(), id) && id != 0;
}

// Uses the id's text and not the parsed number: "120" gives "Characters/120/stand", without a file
// extension.
System::String* MCharacterVisual::get_StandRawImagePath() {
    if (!get_HasResource2DId()) return System::String::Empty();
    std::u16string path = u"Characters/";
    path += resource2DId_->View();
    path += u"/stand";
    return System::String::NewUtf16(path);
}

// The enumeration value is the position plus one, so "M2" at index 2 becomes 3 and the table must
// keep the enumeration's order. The comparison is exact: "m2" reads as Unknown.
VisualSizeType MCharacterVisual::get_VisualSizeType() const {
    if (visualSize_ == nullptr) return VisualSizeType::Unknown;
    static constexpr std::u16string_view kNames[] = {u"S", u"M1", u"M2", u"M3", u"L1", u"L2"};
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (visualSize_->View() == kNames[i]) return VisualSizeType(int32_t(i) + 1);
    return VisualSizeType::Unknown;
}

MorvaEngine::Vector2 MCharacterVisual::get_FaceOffset() const {
    return MorvaEngine::Vector2{float(faceXOffset_), float(faceYOffset_)};
}

// PreLoad always enters Default, so a count of 1 means there is no other expression. Faces are
// entered as loading starts, so true does not mean that their images have arrived.
bool MCharacterVisual::get_HasFaces() const { return faces_ != nullptr && faces_->Count() > 1; }

MorvaEngine::Texture2D* MCharacterVisual::get_Texture() {
    // Standing pictures are held by the playing theater; outside a play there is none.
    Model::CharacterTheaterResourceManagerModel* resource =
        Menus::CharacterTheater::CharacterTheaterController::get_CurrentResource();
    return resource != nullptr ? resource->GetStandingTexture(this) : nullptr;
}

// The strings given to Params repeat the C++ parameter names by hand, so renaming a parameter
// means changing it here too.
MORVA_BIND(MCharacterVisual) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Name);
    MORVA_GETTER(Resource2DId);
    MORVA_GETTER(VisualSize);
    MORVA_GETTER(FaceXOffset);
    MORVA_GETTER(FaceYOffset);
    MORVA_GETTER(HasSmileFace);
    MORVA_GETTER(HasAnglyFace);
    MORVA_GETTER(HasSurprisedFace);
    MORVA_GETTER(HasSadFace);
    MORVA_GETTER(HasOther1Face);
    MORVA_GETTER(HasOther2Face);
    MORVA_GETTER(HasNormalFace);
    MORVA_GETTER(TranslatedName);
    MORVA_GETTER(HasResource2DId);
    MORVA_GETTER(StandRawImagePath);
    MORVA_GETTER(VisualSizeType);
    MORVA_GETTER(FaceOffset);
    MORVA_GETTER(HasFaces);
    MORVA_GETTER(Texture);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(LoadFromIds).Params("ids");
    MORVA_METHOD(GetEnableFaceTypes);
    MORVA_METHOD(PreLoad).Params("callback");
    MORVA_METHOD(GetFace).Params("faceType");
    MORVA_METHOD(GetFaceOne);
    MORVA_METHOD(GetRequiredRawImagePaths);
    MORVA_METHOD(UnLoadTexture);
}

}  // namespace Vantor::Model::Orvels
