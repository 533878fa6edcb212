/*
 * Picks one loading tip for the current scene and fills the view's widgets from it. Show empties
 * the view, reads the tip rows into loadingScreenTips and hands the scene's name to SetTips, which
 * draws one row from Candidates and passes it to UpdateTips. From there the tip becomes either a
 * single picture or a character card, whose chart is built by RadarChart::CreateMesh. Pictures
 * load asynchronously, so their callbacks check that the view is still alive before touching it.
 * Show must run before SetTips, because SetTips reads the list that Show stores.
 */
#include "game/menus/loading-tips/LoadingTipsView.h"

#include <cmath>
#include <string>

#include "game/common/I18n.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/TutorialManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MLoadingScreenTips.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace Vantor::Menus::LoadingTips {
namespace {
using managed::corlib::DateTime;
using Model::Orvels::MLoadingScreenTips;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using System::String;
using Step = Vantor::Managers::TutorialStep;

// Length of an axis for a value of 1 in the chart's local units, so a value of 0.5 reaches 0.3.
constexpr float kChartRadius = 0.6f;
constexpr float kChartScaleInSeconds = 0.1f;

// Accepts just this one format: "2015/07/01" fails, and so does a null text. Candidates drops a
// row when either of its dates fails here, so a tip without an end date is not shown.
bool ParseTipDate(String* text, DateTime& out) {
    if (text == nullptr) return false;
    return DateTime::TryParseExact(text->View(), u"yyyy-MM-dd HH:mm:ss", managed::corlib::NoCurrentDateDefault, out);
}

// A null key gives an empty text without a lookup. An empty but non-null key is still looked up,
// which is why callers test IsEmpty first where they want a fallback.
String* Message(String* key) { return key != nullptr ? I18n::GetMessage(key, nullptr) : String::Empty(); }
bool IsEmpty(String* text) { return text == nullptr || text->Length() == 0; }

// The load callbacks come through here, and the widget may be unset or destroyed by the time a
// picture arrives.
void SetTexture(UITexture* texture, MorvaEngine::Texture* value) {
    if (managed::IsAlive(texture)) texture->set_mainTexture(value);
}
// A null text is written as an empty one, so a label reused for another character does not keep
// its old words.
void SetText(UILabel* label, String* text) {
    if (managed::IsAlive(label)) label->set_text(text != nullptr ? text : String::Empty());
}
}  // namespace

// --- RadarChart ---

void RadarChart::CreateMesh(FloatList* values) {
    // The scale must be read before it is zeroed, since it is the size the tween at the end grows
    // back to.
    MorvaEngine::Transform* self = get_transform();
    const Vector3 scale = self->get_localScale();
    self->set_localScale(Vector3{0.0f, 0.0f, 0.0f});
    // A null list counts as no values: the mesh then has the centre vertex alone and no triangles.
    const int32_t n = values != nullptr ? values->get_Count() : 0;
    auto* vertices = managed::Array<Vector3>::New(n + 1);
    auto* uv = managed::Array<Vector2>::New(n + 1);
    (*vertices)[0] = Vector3{0.0f, 0.0f, 0.0f};
    (*uv)[0] = Vector2{1.0f, 1.0f};
    // For five values of 1, i = 1 gives 72 degrees and the point (0.571, 0.185). Sine goes to x
    // and cosine to y, which puts i = 0 straight up and the next points to its right.
    for (int32_t i = 0; i < n; ++i) {
        // The axis point (0, 0.6 v, 0) turned clockwise by 360 i / n degrees.
        const double angle = 2.0 * M_PI * i / n;
        const float length = kChartRadius * values->get_Item(i);
        (*vertices)[i + 1] = Vector3{float(length * std::sin(angle)), float(length * std::cos(angle)), 0.0f};
        (*uv)[i + 1] = Vector2{0.0f, 0.0f};
    }
    // One triangle per value with three indices each, so five values need 15. Vertex 0 is the
    // centre and value i sits at vertex i + 1.
    auto* triangles = managed::Array<int32_t>::New(n * 3);
    // Joins neighbouring points i and i + 1 to the centre, which makes n - 1 triangles and leaves
    // the gap between the last point and the first.
    for (int32_t i = 1; i < n; ++i) {
        (*triangles)[(i - 1) * 3] = 0;
        (*triangles)[(i - 1) * 3 + 1] = i;
        (*triangles)[(i - 1) * 3 + 2] = i + 1;
    }
    // Closes the fan from the last point back to the first: (0, 5, 1) for five values. Without the
    // guard an empty chart would write at index -3.
    if (n > 0) {
        (*triangles)[(n - 1) * 3] = 0;
        (*triangles)[(n - 1) * 3 + 1] = n;
        (*triangles)[(n - 1) * 3 + 2] = 1;
    }
    auto* mesh = managed::New<MorvaEngine::Mesh>();
    mesh->set_vertices(vertices);
    mesh->set_uv(uv);
    mesh->set_triangles(triangles);
    // The assigned filter wins, and the chart's own object is searched when none is set. If
    // neither exists the mesh is not attached, but the scale still animates.
    MorvaEngine::MeshFilter* filter =
        meshFilter ? meshFilter.Get() : get_gameObject()->GetComponent<MorvaEngine::MeshFilter>();
    if (managed::IsAlive(filter)) filter->set_mesh(mesh);
    TweenKit::Tween::ScaleTo(get_gameObject(),
                             TweenKit::MakeHash("x", scale.x, "y", scale.y, "z", scale.z, "time", kChartScaleInSeconds,
                                                "islocal", true, "easetype", TweenKit::EaseType::linear));
}

// --- LoadingTipsView ---

void LoadingTipsView::Show() {
    // Pictures of the previous tip go first, and the card stays hidden until UpdateCharacterTips
    // has its background, so old content does not show under a new tip.
    Clear();
    if (charaStatus) charaStatus->SetActive(false);
    get_gameObject()->SetActive(true);
    // The new list is stored before the early return below, so the field then holds an empty list
    // and not the rows of an earlier Show.
    auto* tips = managed::New<TipList>();
    loadingScreenTips = tips;
    // Before the first master download (the start-up's own screen changes) there are no tips to read.
    if (!Database::MasterSqliteClient::get_FileExists()) return;
    managed::ForEach<MLoadingScreenTips*>(MLoadingScreenTips::LoadAll(nullptr)->GetEnumerator(),
                                          [tips](MLoadingScreenTips* row) {
                                              tips->Add(row);
                                              return true;
                                          });
    // Boxing the scene value gives its text form, which Candidates compares with each row's screen
    // type. The spelling in the master data therefore has to match exactly.
    SetTips(managed::Box(Common::SceneManager::get_Instance()->get_CurrentScene())->ToString());
}

void LoadingTipsView::Hide() {
    get_gameObject()->SetActive(false);
    if (charaStatus) charaStatus->SetActive(false);
    Clear();
}

// Destroys the loaded textures as well as detaching them, so pictures do not pile up from one tip
// to the next. A texture set on these two widgets is thus owned by the view and must not be shared
// with another user.
void LoadingTipsView::Clear() {
    for (UITexture* texture : {bgTexture.Get(), characterTexture.Get()}) {
        if (!managed::IsAlive(texture)) continue;
        MorvaEngine::Texture* current = texture->get_mainTexture();
        if (managed::IsAlive(current)) MorvaEngine::Object::Destroy(current);
        texture->set_mainTexture(nullptr);
    }
}

// Works on its arguments and the clock alone, without a view. Rows keep their order in the list,
// which matters because the quest battle below selects by position.
LoadingTipsView::TipList* LoadingTipsView::Candidates(TipList* tips, String* screenType, int32_t tutorialStep) {
    auto* candidates = managed::New<TipList>();
    // The device's own clock: tips follow what the player's calendar says, not the server's.
    const DateTime now = DateTime::Now();
    for (int32_t i = 0; tips != nullptr && i < tips->get_Count(); ++i) {
        MLoadingScreenTips* tip = tips->get_Item(i);
        // The comparison respects case: "queststageselect" does not match "QuestStageSelect".
        if (tip == nullptr || tip->get_ScreenType() == nullptr || screenType == nullptr ||
            !tip->get_ScreenType()->Equals(screenType))
            continue;
        DateTime start, end;
        if (!ParseTipDate(tip->get_StartDate(), start) || !ParseTipDate(tip->get_EndDate(), end)) continue;
        // Both bounds are exclusive, so a tip starting or ending exactly now is left out.
        if (start < now && now < end) candidates->Add(tip);
    }
    // Positions count the rows that passed the checks above, not all rows of the table. With three
    // running rows, Quest1_1 gets the first, Quest1_2 the second and any other step the third.
    if (screenType != nullptr && screenType->Equals(MORVA_LITERAL("QuestBattle"))) {
        auto* kept = managed::New<TipList>();
        if (tutorialStep == int32_t(Step::Quest1_1)) {
            if (candidates->get_Count() > 0) kept->Add(candidates->get_Item(0));
        } else if (tutorialStep == int32_t(Step::Quest1_2)) {
            // With a single running row there is no second one, and the result stays empty.
            if (candidates->get_Count() > 1) kept->Add(candidates->get_Item(1));
        } else {
            // Starts at the third row, so with two rows or fewer nothing is left outside the
            // tutorial.
            for (int32_t i = 2; i < candidates->get_Count(); ++i) kept->Add(candidates->get_Item(i));
        }
        candidates = kept;
    }
    return candidates;
}

void LoadingTipsView::SetTips(String* screenType) {
    Managers::TutorialManager* tutorial = Managers::TutorialManager::get_Instance();
    // Without a tutorial manager the step is 0.
    const int32_t step = tutorial != nullptr ? int32_t(tutorial->get_CurrentStep()) : 0;
    TipList* candidates = Candidates(loadingScreenTips.Get(), screenType, step);
    // With no candidate the widgets stay as they are, which after Show means empty pictures and a
    // hidden card.
    if (candidates->get_Count() == 0) return;
    // The upper bound is exclusive, so the index stays within the list.
    UpdateTips(candidates->get_Item(MorvaEngine::Random::Range(0, candidates->get_Count())));
}

// A picture id takes precedence over a character id when a row has both. A row with neither
// changes nothing.
void LoadingTipsView::UpdateTips(MLoadingScreenTips* tip) {
    if (tip == nullptr) return;
    if (!IsEmpty(tip->get_Resource2DId())) {
        UpdateRawImageTips(tip->get_Resource2DId());
    } else if (tip->get_MCharacterId().get_HasValue()) {
        UpdateCharacterTips(tip->get_MCharacterId().get_Value());
    }
}

// The id is appended to the folder, so "tip" loads "Loading/tip".
void LoadingTipsView::UpdateRawImageTips(String* id) {
    LoadingTipsView* self = this;
    // A picture arriving after Hide is still set; the next Show clears it.
    Common::RawImageLoader::LoadAsync(
        String::Concat(MORVA_LITERAL(BGTexturePath), id),
        managed::NewDelegate<Common::RawImageLoader::Callback>([self](String*, MorvaEngine::Texture2D* texture) {
            if (managed::IsAlive(self)) SetTexture(self->bgTexture.Get(), texture);
        }));
}

// Texts, stars and chart are filled in directly, while the card itself is switched on by the
// background's callback. An unknown character id leaves the view untouched.
void LoadingTipsView::UpdateCharacterTips(int32_t characterId) {
    Model::Orvels::MCharacter* character = Model::Orvels::MCharacter::LoadFromPK(characterId);
    if (character == nullptr) return;
    LoadingTipsView* self = this;
    Common::RawImageLoader::LoadAsync(
        String::New(std::string(CharacterBGTexturePath) + std::to_string(character->get_Rarity())),
        managed::NewDelegate<Common::RawImageLoader::Callback>([self](String*, MorvaEngine::Texture2D* texture) {
            if (!managed::IsAlive(self)) return;
            SetTexture(self->bgTexture.Get(), texture);
            if (self->charaStatus) self->charaStatus->SetActive(true);
        }));
    if (characterTexture) {
        // The master value is a percentage: 50 gives a scale of 0.5.
        const float scale = character->get_ImageScale() * 0.01f;
        characterTexture->get_transform()->set_localScale(Vector3{scale, scale, scale});
        Common::RawImageLoader::LoadAsync(
            character->get_ResourceGacha2dPath(),
            managed::NewDelegate<Common::RawImageLoader::Callback>([self](String*, MorvaEngine::Texture2D* texture) {
                if (managed::IsAlive(self)) SetTexture(self->characterTexture.Get(), texture);
            }));
    }
    SetText(name.Get(), Message(character->get_Name()));
    if (element)
        element->set_spriteName(String::New("ch_element_" + std::to_string(character->get_CharacterElement()) + "_l"));
    if (rarity) {
        // Passing true includes stars on inactive objects. Each star is set on or off, so a rarity
        // of 3 after one of 5 turns the last two off again.
        auto* stars = rarity->GetComponentsInChildren<UISprite>(true);
        for (int32_t i = 0; i < stars->Length(); ++i) (*stars)[i]->set_enabled(i < character->get_Rarity());
    }
    String* exName = character->get_ExIntroductionName();
    // The fallback is itself a message key and goes through the lookup, unlike the dash below,
    // which is shown as it stands.
    SetText(skill.Get(), Message(IsEmpty(exName) ? MORVA_LITERAL(SPNotHave) : exName));
    String* exText = character->get_ExIntroductionDescription();
    SetText(skillText.Get(), IsEmpty(exText) ? MORVA_LITERAL("-") : Message(exText));

    Model::Orvels::MSoulPiece* first = nullptr;
    int32_t sum = 0;
    // Pieces that are not link skills are skipped. The first link piece supplies the name and
    // description, and the parameters of all link pieces add up: 5 and 7 give 12.
    managed::ForEach<Model::Orvels::MSoulPiece*>(
        Model::Orvels::MSoulPiece::GetAllPieces(character->get_MSoulPiecePatternId())->GetEnumerator(),
        [&](Model::Orvels::MSoulPiece* piece) {
            if (piece->get_IsLinkSkill() != 1) return true;
            if (first == nullptr) first = piece;
            sum += piece->get_Parameter();
            return true;
        });
    // A character without link pieces gets empty texts, which also wipes those of the character
    // shown before.
    SetText(soul.Get(), first != nullptr ? first->get_LinkSkillName() : String::Empty());
    SetText(soulText.Get(), first != nullptr ? first->GetLinkSkillDescription(sum) : String::Empty());

    if (chart) {
        // The order fixes the axes: HP points up, then Atk, Def, Crt and Sp follow clockwise at 72
        // degrees each.
        auto* values = managed::New<RadarChart::FloatList>();
        values->Add(character->get_ChartHP());
        values->Add(character->get_ChartAtk());
        values->Add(character->get_ChartDef());
        values->Add(character->get_ChartCrt());
        values->Add(character->get_ChartSp());
        chart->CreateMesh(values);
    }
}

MORVA_BIND(RadarChart) {
    MORVA_FIELD(meshFilter);
    MORVA_METHOD(CreateMesh).Params("values");
}

MORVA_BIND(LoadingTipsView) {
    MORVA_FIELD(bgTexture);
    MORVA_FIELD(characterTexture);
    MORVA_FIELD(charaStatus);
    MORVA_FIELD(name);
    MORVA_FIELD(skill);
    MORVA_FIELD(skillText);
    MORVA_FIELD(soul);
    MORVA_FIELD(soulText);
    MORVA_FIELD(rarity);
    MORVA_FIELD(element);
    MORVA_FIELD(chart);
    MORVA_FIELD(loadingScreenTips);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
    MORVA_METHOD(Clear);
    MORVA_METHOD(SetTips).Params("screenType");
    MORVA_METHOD(UpdateTips).Params("tip");
    MORVA_METHOD(UpdateRawImageTips).Params("id");
    MORVA_METHOD(UpdateCharacterTips).Params("characterId");
}

}  // namespace Vantor::Menus::LoadingTips
