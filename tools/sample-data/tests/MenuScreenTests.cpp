// The menus' screens as laid out: widgets inside a 960-wide screen, captions beside what they name, sliced windows
// and pictures the size they are shown.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Text/TextMesh.h"
#include "platform/audio/SoundBank.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/Store.h"
#include "platform/managed/Array.h"
#include "platform/managed/Metadata.h"
#include "tools/sample-behaviours/PlayScript.h"
#include "tools/sample-behaviours/SampleScripts.h"
#include "tools/sample-behaviours/TouchScript.h"
#include "tools/sample-data/SampleDataCommon.h"
#include "tools/sample-data/game/DescribedLevels.h"
#include "tools/sample-data/game/FigurePictures.h"
#include "tools/sample-data/game/GameDescriptions.h"
#include "tools/sample-data/game/GameSample.h"
#include "tools/sample-data/game/ImagePacking.h"
#include "tools/sample-data/game/MissionBanner.h"
#include "tools/sample-data/game/ObjectBuilder.h"
#include "tools/sample-data/game/SampleCharacter.h"
#include "tools/sample-data/game/SampleFigures.h"
#include "tools/sample-data/game/SoundBanks.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/tests/SampleDataTestSupport.h"
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"

namespace {

using namespace SampleData;
using namespace SampleDataTest;

// The coin and gold popups' packs show their currency in the menu header's colours: the most common colour of each
// pack's picture (m_funds_resource's coin and gold rows) is the one of the header's icon for that currency, the
// coin's gold disc and the gold's blue gem. The packs had been silver and gold star coins, so coins read as silver
// in the coin popup and gold as coins in the gold popup.
TEST(ScreenLevels, TheCurrencyPopupsPacksWearTheHeadersColours) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    const PackedSampleArt art = PackSampleArt(set);
    const PackedAtlas& ui = art.atlases.at("SampleUI Atlas");
    // The most common opaque colour of an RGBA area, in steps of 32.
    auto commonColour = [](const uint8_t* rgba, int width, int height, int stride) {
        std::map<std::vector<int>, int> counts;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = rgba + (size_t(y) * size_t(stride) + size_t(x)) * 4;
                if (p[3] == 255) ++counts[{p[0] / 32, p[1] / 32, p[2] / 32}];
            }
        std::vector<int> best;
        int most = 0;
        for (const auto& [colour, n] : counts)
            if (n > most) most = n, best = colour;
        return best;
    };
    const Description* header = set.Find(set.prefabs, "MenuHeader");
    ASSERT_NE(header, nullptr);
    ScreenLevel none;
    std::map<std::string, std::vector<int>> headerColour;  // by funds type
    for (const auto& [type, box] : {std::pair{"coin", "Coin/Icon"}, std::pair{"gold", "Gold/Icon"}}) {
        const rapidjson::Value* icon = none.At(box, &header->Root());
        ASSERT_NE(icon, nullptr) << box;
        const PackedSprite* sprite =
            SpriteNamed(ui, (*ScreenLevel::FieldsOf(*icon, "UISprite"))["mSpriteName"].GetString());
        ASSERT_NE(sprite, nullptr) << box;
        headerColour[type] =
            commonColour(&ui.image.rgba[(size_t(sprite->y) * size_t(ui.image.width) + size_t(sprite->x)) * 4],
                         sprite->width, sprite->height, ui.image.width);
    }
    const Description* thumbs = set.Find(set.pictures, "ThumbItem");
    ASSERT_NE(thumbs, nullptr);
    std::vector<RawPicture> raws;
    ASSERT_TRUE(PackRawPictures(*thumbs, nullptr, raws, error)) << error;
    std::map<std::string, const RawPicture*> byPath;
    for (const RawPicture& raw : raws) byPath[raw.path] = &raw;
    int packs = 0;
    for (const MasterTable& t : set.tables) {
        if (t.name != "m_funds_resource") continue;
        size_t type = 0, id = 0;
        for (size_t c = 0; c < t.columns.size(); ++c) {
            if (t.columns[c].name == "funds_type") type = c;
            if (t.columns[c].name == "resource_2d_id") id = c;
        }
        for (const auto& row : t.rows) {
            const std::string funds = row[type].value_or("");
            if (!headerColour.count(funds)) continue;
            const std::string path = "Items/" + row[id].value_or("") + "/thumb.pb";
            SCOPED_TRACE(path);
            ASSERT_EQ(byPath.count(path), 1u);
            const PackedImage& image = byPath[path]->image;
            EXPECT_EQ(commonColour(image.rgba.data(), image.width, image.height, image.width), headerColour[funds])
                << funds;
            ++packs;
        }
    }
    EXPECT_GE(packs, 5);
}

// The sample's window is a small dark panel whose gold frame lies in its border: drawn stretched rather than sliced,
// its frame widens with it (the tutorial battle's prompt box had gold bands 40 pixels wide in steps), and a text
// written on it in a dark colour cannot be read (the prompt was dark grey on the navy fill).
TEST(ScreenLevels, WindowsAreSlicedAndTheirTextsReadLight) {
    const DescriptionSet& set = SampleDescriptions();
    int windows = 0, texts = 0;
    for (const std::vector<Description>* kind : {&set.levels, &set.prefabs})
        for (const Description& d : *kind) {
            std::function<void(const rapidjson::Value&, const std::string&, bool)> walk =
                [&](const rapidjson::Value& object, const std::string& parent, bool onWindow) {
                    if (!object.IsObject()) return;
                    const std::string path =
                        parent + "/" + (object.HasMember("name") ? object["name"].GetString() : "");
                    if (const rapidjson::Value* sprite = ScreenLevel::FieldsOf(object, "UISprite")) {
                        onWindow = sprite->HasMember("mSpriteName") &&
                                   std::string((*sprite)["mSpriteName"].GetString()) == "window";
                        if (onWindow) {
                            ++windows;
                            EXPECT_TRUE(sprite->HasMember("mType") && (*sprite)["mType"].GetInt() == 1)
                                << d.name << path << " draws the window unsliced";
                        }
                    }
                    if (const rapidjson::Value* label = ScreenLevel::FieldsOf(object, "UILabel");
                        label != nullptr && onWindow && label->HasMember("mColor")) {
                        const rapidjson::Value& c = (*label)["mColor"];
                        const float light = 0.3f * c[0].GetFloat() + 0.59f * c[1].GetFloat() + 0.11f * c[2].GetFloat();
                        ++texts;
                        EXPECT_GE(light, 0.5f) << d.name << path << " is written dark on the window";
                    }
                    if (object.HasMember("children"))
                        for (const rapidjson::Value& child : object["children"].GetArray()) walk(child, path, onWindow);
                };
            const rapidjson::Value& root = d.Root();
            if (root.HasMember("objects"))
                for (const rapidjson::Value& object : root["objects"].GetArray()) walk(object, "", false);
            else
                walk(root, "", false);
        }
    EXPECT_GE(windows, 30);
    EXPECT_GE(texts, 1);
}

// A sprite whose atlas entry has nine-slice borders (a row's plate, a frame, a rounded button) keeps its rounded
// corners and thin outline only when drawn sliced: stretched to a row 368 wide from its 32 pixels, the corners become
// long ovals and the outline bands widen with it (the power-up link tab's candidates and slots, the home page's menu
// buttons). Drawn larger than the sprite, such a widget is sliced, tiled or filled, never simple.
TEST(ScreenLevels, BorderedSpritesDrawnLargerAreSliced) {
    const DescriptionSet& set = SampleDescriptions();
    const PackedSampleArt art = PackSampleArt(set);
    int bordered = 0;
    std::vector<std::string> stretched;
    for (const std::vector<Description>* kind : {&set.levels, &set.prefabs})
        for (const Description& d : *kind) {
            std::function<void(const rapidjson::Value&, const std::string&)> walk = [&](const rapidjson::Value& object,
                                                                                        const std::string& parent) {
                if (!object.IsObject()) return;
                const std::string path =
                    parent + "/" +
                    (object.HasMember("name") && object["name"].IsString() ? object["name"].GetString() : "");
                const rapidjson::Value* fields = ScreenLevel::FieldsOf(object, "UISprite");
                if (fields != nullptr && fields->HasMember("mAtlas") && (*fields)["mAtlas"].IsObject() &&
                    (*fields)["mAtlas"].HasMember("ref") && fields->HasMember("mSpriteName")) {
                    const auto atlas = art.atlases.find((*fields)["mAtlas"]["ref"].GetString());
                    const PackedSprite* sprite = atlas == art.atlases.end()
                                                     ? nullptr
                                                     : SpriteNamed(atlas->second, (*fields)["mSpriteName"].GetString());
                    if (sprite != nullptr &&
                        sprite->borderLeft + sprite->borderRight + sprite->borderTop + sprite->borderBottom > 0) {
                        ++bordered;
                        const int width = fields->HasMember("mWidth") ? (*fields)["mWidth"].GetInt() : 100;
                        const int height = fields->HasMember("mHeight") ? (*fields)["mHeight"].GetInt() : 100;
                        const int type = fields->HasMember("mType") ? (*fields)["mType"].GetInt() : 0;
                        const int spriteWidth = sprite->width + sprite->paddingLeft + sprite->paddingRight;
                        const int spriteHeight = sprite->height + sprite->paddingTop + sprite->paddingBottom;
                        // Sliced, a widget narrower than the two borders would grow to them: such a sliver stays
                        // simple.
                        const bool holdsBorders = width >= sprite->borderLeft + sprite->borderRight &&
                                                  height >= sprite->borderTop + sprite->borderBottom;
                        if (type == 0 && holdsBorders && (width > spriteWidth || height > spriteHeight))
                            stretched.push_back(d.name + path + " (\"" + (*fields)["mSpriteName"].GetString() + "\" " +
                                                std::to_string(width) + "x" + std::to_string(height) + ")");
                    }
                }
                if (object.HasMember("children"))
                    for (const rapidjson::Value& child : object["children"].GetArray()) walk(child, path);
            };
            const rapidjson::Value& root = d.Root();
            if (root.HasMember("objects"))
                for (const rapidjson::Value& object : root["objects"].GetArray()) walk(object, "");
            else
                walk(root, "");
        }
    EXPECT_GE(bordered, 100);
    std::string list;
    for (const std::string& s : stretched) list += "\n  " + s;
    EXPECT_TRUE(stretched.empty()) << stretched.size() << " bordered sprites drawn stretched:" << list;
}

// The power-up screen's link tab at 960x640 (the UI 960 wide: the screen's height is its 640): the tab bar shows
// the tab at the screen's middle, so its base column (the thumbnail, level, limit-break marks and the five stats with
// a sign, a value and a bonus each) and its list's clipped window lie inside the screen, with room for every figure a
// stat shows (its widget's width, which the value's up to six figures at its size stay within). The stats stood 14 to
// 19 px past the left edge before the tab had three columns.
// The stage select's present badge, right-aligned and at its widest ("99+"), stays off the world map button's caption
// and stands across the button's top right corner (it had stood on the top edge inside the corner); and the platforms'
// panel draws after the roads' dot panels, so a road's dots pass under its platforms.
TEST(ScreenLevels, TheStageSelectsBadgeClearsItsCaptionAndItsPlatformsCoverTheRoads) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("QuestStageSelect", error)) << error;
    const rapidjson::Value* badge = level.At("QuestStageSelect/Badge");
    const rapidjson::Value* button = level.At("QuestStageSelect/WorldMap");
    const rapidjson::Value* caption = level.At("QuestStageSelect/WorldMap/Picture");
    ASSERT_TRUE(badge && button && caption);
    const rapidjson::Value* badgeSprite = ScreenLevel::FieldsOf(*badge, "UISprite");
    const rapidjson::Value* captionPicture = ScreenLevel::FieldsOf(*caption, "UITexture");
    ASSERT_TRUE(badgeSprite && captionPicture);
    ASSERT_EQ((*badgeSprite)["mPivot"].GetInt(), 5) << "the badge grows to the left from its place";
    auto at = [](const rapidjson::Value& object, int axis) { return object["position"][axis].GetFloat(); };
    const float badgeRight = at(*badge, 0), badgeLeft = badgeRight - 56;
    const float badgeBottom = at(*badge, 1) - (*badgeSprite)["mHeight"].GetFloat() / 2;
    const float badgeTop = at(*badge, 1) + (*badgeSprite)["mHeight"].GetFloat() / 2;
    const rapidjson::Value* buttonSprite = ScreenLevel::FieldsOf(*button, "UISprite");
    ASSERT_NE(buttonSprite, nullptr);
    const float buttonRight = at(*button, 0) + (*buttonSprite)["mWidth"].GetFloat() / 2;
    const float buttonTop = at(*button, 1) + (*buttonSprite)["mHeight"].GetFloat() / 2;
    // Even the narrowest badge (one figure, 40 wide) reaches past the corner.
    EXPECT_TRUE(badgeRight - 40 < buttonRight && buttonRight < badgeRight) << badgeRight << " " << buttonRight;
    EXPECT_TRUE(badgeBottom < buttonTop && buttonTop < badgeTop) << badgeBottom << " " << buttonTop;
    const float captionX = at(*button, 0) + at(*caption, 0), captionY = at(*button, 1) + at(*caption, 1);
    const float captionHalfWidth = (*captionPicture)["mWidth"].GetFloat() / 2;
    const float captionTop = captionY + (*captionPicture)["mHeight"].GetFloat() / 2;
    const bool apart = badgeLeft >= captionX + captionHalfWidth || badgeRight <= captionX - captionHalfWidth ||
                       badgeBottom >= captionTop;
    EXPECT_TRUE(apart) << "badge x " << badgeLeft << ".." << badgeRight << " from y " << badgeBottom
                       << ", caption to x " << captionX + captionHalfWidth << " and y " << captionTop;
    const rapidjson::Value* platforms = level.At("QuestStageSelect/Map/Platforms");
    const rapidjson::Value* dots = level.At("QuestStageSelect/Prefabs/Road/Panel");
    ASSERT_TRUE(platforms && dots);
    const rapidjson::Value* platformPanel = ScreenLevel::FieldsOf(*platforms, "UIPanel");
    const rapidjson::Value* dotPanel = ScreenLevel::FieldsOf(*dots, "UIPanel");
    ASSERT_TRUE(platformPanel && dotPanel);
    EXPECT_GT((*platformPanel)["mDepth"].GetInt(), (*dotPanel)["mDepth"].GetInt());
}

// The home page's clouds drift behind the team: their panel's layer is drawn by a camera of its own after the menu
// background's and before the stage's, and neither the stage's nor the UI camera draws it (under the UI root they
// drew over the characters' heads). Their picture is one even white with soft edges only, drawn near the largest
// size a cloud is shown: overlapping half-clear shapes left brighter blocks where they met, stretched into steps.
TEST(ScreenLevels, TheHomePagesCloudsDriftBehindTheTeamInOneEvenWhite) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    ScreenLevel level;
    ASSERT_TRUE(level.Read("MyPage", error)) << error;
    const rapidjson::Value* scene = ScreenLevel::FieldsOf(*level.Top("Controller"), "Vantor.Menus.MyPage.MyPageScene");
    ASSERT_NE(scene, nullptr);
    const std::string ref = (*scene)["cloudsContainer"]["ref"].GetString();
    ASSERT_EQ(ref.rfind("UI Root/", 0), 0u);
    const rapidjson::Value* clouds = level.At(ref.substr(8));
    ASSERT_NE(clouds, nullptr);
    bool panel = false;
    if (clouds->HasMember("components"))
        for (const rapidjson::Value& c : (*clouds)["components"].GetArray())
            panel |= c.HasMember("script") && std::string(c["script"].GetString()) == "UIPanel";
    EXPECT_TRUE(panel) << "the clouds' layer needs a panel of its own";
    const int layer = (*clouds)["layer"].GetInt();
    const uint32_t bit = 1u << layer;
    float stage = 0, ui = 0, background = 0, cloudCamera = 0;
    int cloudCameras = 0;
    auto camera = [](const rapidjson::Value* object) -> const rapidjson::Value* {
        if (object == nullptr || !object->HasMember("components")) return nullptr;
        for (const rapidjson::Value& c : (*object)["components"].GetArray())
            if (c.HasMember("class") && std::string(c["class"].GetString()) == "Camera") return &c["fields"];
        return nullptr;
    };
    auto mask = [](const rapidjson::Value& fields) { return uint32_t(fields["m_CullingMask"]["m_Bits"].GetUint()); };
    const rapidjson::Value* stageCamera = camera(level.Top("Camera3D"));
    const rapidjson::Value* uiCamera = camera(level.At("Camera"));
    ASSERT_TRUE(stageCamera && uiCamera);
    stage = (*stageCamera)["m_Depth"].GetFloat();
    ui = (*uiCamera)["m_Depth"].GetFloat();
    EXPECT_EQ(mask(*stageCamera) & bit, 0u);
    EXPECT_EQ(mask(*uiCamera) & bit, 0u);
    for (const rapidjson::Value& child : (*level.Root())["children"].GetArray())
        if (const rapidjson::Value* fields = camera(&child); fields != nullptr && (mask(*fields) & bit) != 0) {
            ++cloudCameras;
            cloudCamera = (*fields)["m_Depth"].GetFloat();
        }
    const Description* bg = set.Find(set.prefabs, "MenuBg");
    ASSERT_NE(bg, nullptr);
    ForEachCamera(*bg, [&](bool, const rapidjson::Value& fields) { background = fields["m_Depth"].GetFloat(); });
    ASSERT_EQ(cloudCameras, 1);
    EXPECT_LT(background, cloudCamera);
    EXPECT_LT(cloudCamera, stage);
    EXPECT_LT(stage, ui);
    int widest = 0;
    for (const char* name : {"MyPageCloud01", "MyPageCloud02", "MyPageCloud03"}) {
        const Description* cloud = set.Find(set.prefabs, name);
        ASSERT_NE(cloud, nullptr) << name;
        EXPECT_EQ(cloud->Root()["layer"].GetInt(), layer) << name << " would be moved to its panel's layer";
        const rapidjson::Value* texture = ScreenLevel::FieldsOf(cloud->Root(), "UITexture");
        ASSERT_NE(texture, nullptr) << name;
        widest = std::max(widest, (*texture)["mWidth"].GetInt());
    }
    const Description* picture = set.Find(set.pictures, "MyPageCloud");
    ASSERT_NE(picture, nullptr);
    PackedPicture packed;
    ASSERT_TRUE(PackPicture(*picture, packed, error)) << error;
    const float largestShown = float(widest) * 1.8f;  // the page's largest cloud scale
    EXPECT_LE(largestShown / float(packed.image.width), 1.5f) << "stretched into steps";
    int inked = 0, partial = 0;
    for (size_t i = 0; i < packed.image.rgba.size(); i += 4) {
        const uint8_t* p = &packed.image.rgba[i];
        if (p[3] == 0) continue;
        ++inked;
        partial += p[3] < 250;
        EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "pixel " << i / 4 << " is not white";
        if (p[0] != 255 || p[1] != 255 || p[2] != 255) break;
    }
    EXPECT_GT(inked, int(packed.image.rgba.size() / 4 / 3));
    EXPECT_LT(partial, inked / 20) << "partly clear pixels away from the edges";
}

// The world select's hopping character is a character's picture, not a plain block, standing clear of the title
// above and the buttons below at the top of its hop (24 units).
TEST(ScreenLevels, TheWorldSelectsCharacterIsAPictureBetweenTheTitleAndTheButtons) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    ScreenLevel level;
    ASSERT_TRUE(level.Read("WorldSelect", error)) << error;
    const rapidjson::Value* character = level.At("WorldSelect/Character");
    const rapidjson::Value* title = level.At("WorldSelect/Title");
    const rapidjson::Value* japan = level.At("WorldSelect/JapanButton");
    ASSERT_TRUE(character && title && japan);
    const rapidjson::Value* texture = ScreenLevel::FieldsOf(*character, "UITexture");
    ASSERT_NE(texture, nullptr);
    const std::string asset = (*texture)["mTexture"]["asset"].GetString();
    ASSERT_EQ(asset.rfind("picture:", 0), 0u) << asset;
    const Description* picture = set.Find(set.pictures, asset.substr(8));
    ASSERT_NE(picture, nullptr) << asset;
    bool figure = false;
    for (const rapidjson::Value& shape : picture->Root()["shapes"].GetArray())
        figure |= std::string(shape["shape"].GetString()) == "figure";
    EXPECT_TRUE(figure) << asset << " draws no character";
    EXPECT_FALSE(texture->HasMember("mColor")) << "a tint would colour the picture";
    auto y = [](const rapidjson::Value& o) { return o["position"][1].GetFloat(); };
    auto height = [](const rapidjson::Value& o, const char* script) {
        return (*ScreenLevel::FieldsOf(o, script))["mHeight"].GetFloat();
    };
    const float half = (*texture)["mHeight"].GetFloat() / 2;
    EXPECT_LE(y(*character) + half + 24, y(*title) - height(*title, "UILabel") / 2);
    EXPECT_GE(y(*character) - half, y(*japan) + height(*japan, "UISprite") / 2);
}

// The home page's shop icon (swinging 20 degrees each way while the shop has a story waiting) is the shop clerk's
// badge with its glow, over the gacha button that opens the shop and clear of it at either tilt: it was a grey
// stand-in body at the screen's left edge, its glow a widget with nothing to draw.
TEST(ScreenLevels, TheHomePagesShopIconIsTheClerksBadgeOverTheGachaButton) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    ScreenLevel level;
    ASSERT_TRUE(level.Read("MyPage", error)) << error;
    const rapidjson::Value* icon = level.At("ShopIcon");
    const rapidjson::Value* glow = level.At("ShopIcon/Effect");
    const rapidjson::Value* gacha = level.At("Buttons/Gacha");
    ASSERT_TRUE(icon && glow && gacha);
    auto pictureOf = [&](const rapidjson::Value& o) -> const Description* {
        const rapidjson::Value* texture = ScreenLevel::FieldsOf(o, "UITexture");
        if (texture == nullptr || !texture->HasMember("mTexture")) return nullptr;
        const std::string asset = (*texture)["mTexture"]["asset"].GetString();
        return asset.rfind("picture:", 0) == 0 ? set.Find(set.pictures, asset.substr(8)) : nullptr;
    };
    const Description* badge = pictureOf(*icon);
    ASSERT_NE(badge, nullptr) << "the shop icon shows no picture";
    bool clerk = false;
    for (const rapidjson::Value& shape : badge->Root()["shapes"].GetArray())
        clerk |= std::string(shape["shape"].GetString()) == "figure" &&
                 std::string(shape["model"].GetString()) == "ch10002_base_00_mdl";
    EXPECT_TRUE(clerk) << badge->path << " draws no shop clerk";
    EXPECT_NE(pictureOf(*glow), nullptr) << "the glow has nothing to draw";
    const rapidjson::Value& at = (*icon)["position"];
    const rapidjson::Value& button = (*gacha)["position"];
    const rapidjson::Value* sprite = ScreenLevel::FieldsOf(*gacha, "UISprite");
    const rapidjson::Value* texture = ScreenLevel::FieldsOf(*icon, "UITexture");
    const float half = (*texture)["mWidth"].GetFloat() / 2;
    // The square's corners at 20 degrees reach this far from its middle.
    const float reach = half * (std::cos(0.349f) + std::sin(0.349f));
    EXPECT_NEAR(at[0].GetFloat(), button[0].GetFloat(), (*sprite)["mWidth"].GetFloat() / 2);
    EXPECT_GE(at[1].GetFloat() - reach, button[1].GetFloat() + (*sprite)["mHeight"].GetFloat() / 2);
}

// The title's download tips are about characters (a tip's name, title and lines; the name again in large faint
// letters), and a tip panel shows the tip's picture as the character's figure with its shadow: each tip's picture is
// the figure of the character it names. They were the menu backgrounds (landscapes stretched to a standing figure's
// shape) and a grey stand-in body.
TEST(ScreenLevels, EachDownloadTipShowsTheCharacterItNames) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    std::map<std::string, std::set<std::string>> modelsByName;  // English name -> its characters' models
    for (const MasterTable& table : set.tables) {
        if (table.name != "m_character") continue;
        size_t name = 0, model = 0;
        for (size_t i = 0; i < table.columns.size(); ++i) {
            if (table.columns[i].name == "name") name = i;
            if (table.columns[i].name == "resource_3d_id") model = i;
        }
        ASSERT_TRUE(name > 0 && model > 0);
        for (const auto& row : table.rows)
            if (row[name] && row[model]) modelsByName[*row[name]].insert(*row[model] + "_mdl");
    }
    std::map<std::string, std::string> english;  // the dictionary's English texts by key
    {
        std::ifstream in(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/resources/Default/I18n/common.txt");
        for (std::string line; std::getline(in, line);) {
            const size_t a = line.find('\t'), b = line.find('\t', a + 1);
            if (a != std::string::npos && b != std::string::npos) english[line.substr(0, a)] = line.substr(b + 1);
        }
    }
    Description title;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/TitleScreen.json", "prefabs",
                                    title, error))
        << error;
    const rapidjson::Value* download = nullptr;
    ForEachObject(*title.document, "", [&](const rapidjson::Value& o, const std::string&) {
        if (const rapidjson::Value* fields = ScreenLevel::FieldsOf(o, "Vantor.Menus.Title.DownloadView"))
            download = fields;
        return true;
    });
    ASSERT_NE(download, nullptr);
    const rapidjson::Value& pictures = (*download)["bgTextures"];
    ASSERT_EQ(pictures.Size(), 7u);
    for (rapidjson::SizeType tip = 0; tip < pictures.Size(); ++tip) {
        SCOPED_TRACE("tip " + std::to_string(tip));
        char key[40];
        std::snprintf(key, sizeof key, "ui_download_tips_name%02u", tip);
        ASSERT_EQ(english.count(key), 1u) << key;
        const std::set<std::string>& models = modelsByName[english[key]];
        ASSERT_FALSE(models.empty()) << english[key] << " is no character";
        const std::string asset = pictures[tip]["asset"].GetString();
        ASSERT_EQ(asset.rfind("picture:", 0), 0u) << asset;
        const Description* picture = set.Find(set.pictures, asset.substr(8));
        ASSERT_NE(picture, nullptr) << asset;
        bool figure = false;
        for (const rapidjson::Value& shape : picture->Root()["shapes"].GetArray())
            figure |= std::string(shape["shape"].GetString()) == "figure" &&
                      models.count(shape["model"].GetString()) == 1 &&
                      std::string(shape["framing"].GetString()) == "full";
        EXPECT_TRUE(figure) << asset << " is not " << english[key] << "'s figure";
    }
}

// The stage detail popup covers the stage select with its own panel, which hides the screen under it (at 0.94 the
// stage select's labels read through the popup's text), and keeps what it shows at least 12 units inside a 960-wide
// screen: its close button's right edge stood on the screen's edge.
TEST(ScreenLevels, TheStageDetailPopupHidesTheScreenUnderItAndStaysInsideA960WideScreen) {
    Description popup;
    std::string error;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/QuestStageDetail.json",
                                    "prefabs", popup, error))
        << error;
    int widgets = 0;
    bool panel = false;
    std::function<void(const rapidjson::Value&, float, const std::string&)> walk =
        [&](const rapidjson::Value& o, float parentX, const std::string& path) {
            const float x = parentX + (o.HasMember("position") ? o["position"][0].GetFloat() : 0.0f);
            const std::string at = path + "/" + o["name"].GetString();
            if (o.HasMember("components"))
                for (const rapidjson::Value& c : o["components"].GetArray()) {
                    if (!c.HasMember("fields")) continue;
                    const rapidjson::Value& f = c["fields"];
                    float width = -1;
                    if (f.HasMember("mWidth")) width = f["mWidth"].GetFloat();
                    if (f.HasMember("m_Size")) width = f["m_Size"][0].GetFloat();
                    if (width < 0) continue;
                    if (width >= 960) {
                        // The panel across the screen: opaque.
                        if (f.HasMember("mColor")) {
                            panel = true;
                            EXPECT_EQ(f["mColor"][3].GetFloat(), 1.0f) << at << " lets the screen under it through";
                        }
                        continue;
                    }
                    ++widgets;
                    EXPECT_LE(std::fabs(x) + width / 2, 480.0f - 12.0f) << at << " reaches the screen's edge at 960";
                }
            if (o.HasMember("children"))
                for (const rapidjson::Value& child : o["children"].GetArray()) walk(child, x, at);
        };
    walk(*popup.document, 0.0f, "");
    EXPECT_TRUE(panel);
    EXPECT_GT(widgets, 20);
}

// The intro, the world choice and the co-op waiting room stand before a backdrop drawn for them, across the widest
// screen, as the other screens do: they showed a plain colour (a camera's clear, a white picture tinted). Where the
// screen's own camera draws figures or the game's name (the intro's, the waiting room's), the backdrop is on a layer
// of its own that a camera drawing earlier shows, and the screen's camera clears depth only and leaves that layer out.
TEST(ScreenLevels, TheIntroWorldChoiceAndWaitingRoomStandBeforeABackdropOfTheirOwn) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    const struct {
        const char* level;
        const char* backdrop;  // under "UI Root"
        const char* camera;    // the screen's own camera over the backdrop, by its path from the level's top
    } cases[] = {{"Intro", "Backdrop/Picture", "Main Camera"},
                 {"WorldSelect", "WorldSelect/Background", nullptr},
                 {"CoQuestBattleCore", "WaitingRoomPanel/Backdrop/Picture", "WaitingRoom/Camera"}};
    auto cameraFields = [](const rapidjson::Value& o) -> const rapidjson::Value* {
        if (!o.HasMember("components")) return nullptr;
        for (const rapidjson::Value& c : o["components"].GetArray())
            if (c.HasMember("class") && std::string(c["class"].GetString()) == "Camera") return &c["fields"];
        return nullptr;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ScreenLevel level;
        ASSERT_TRUE(level.Read(c.level, error)) << error;
        const rapidjson::Value* backdrop = level.At(c.backdrop);
        ASSERT_NE(backdrop, nullptr);
        const rapidjson::Value* texture = ScreenLevel::FieldsOf(*backdrop, "UITexture");
        ASSERT_NE(texture, nullptr);
        EXPECT_GE((*texture)["mWidth"].GetInt(), 1136);
        EXPECT_GE((*texture)["mHeight"].GetInt(), 640);
        EXPECT_FALSE(texture->HasMember("mColor")) << "a tint would colour the picture";
        const std::string asset = (*texture)["mTexture"]["asset"].GetString();
        ASSERT_EQ(asset.rfind("picture:", 0), 0u) << asset;
        const Description* picture = set.Find(set.pictures, asset.substr(8));
        ASSERT_NE(picture, nullptr) << asset;
        EXPECT_NE(asset, "picture:SceneWhite");
        EXPECT_GE(picture->Root()["shapes"].Size(), 12u) << asset << " is next to plain";
        if (c.camera == nullptr) continue;
        const int layer = (*backdrop)["layer"].GetInt();
        EXPECT_NE(layer, 5) << "the backdrop on the UI's layer would cover the screen's figures";
        // The screen's camera, and the camera that shows the backdrop's layer.
        const std::string path = c.camera;
        const rapidjson::Value* own = level.Top(path.substr(0, path.find('/')).c_str());
        if (own != nullptr && path.find('/') != std::string::npos) {
            const rapidjson::Value* under = nullptr;
            for (const rapidjson::Value& child : (*own)["children"].GetArray())
                if (path.substr(path.find('/') + 1) == child["name"].GetString()) under = &child;
            own = under;
        }
        ASSERT_NE(own, nullptr) << c.camera;
        const rapidjson::Value* ownLens = cameraFields(*own);
        ASSERT_NE(ownLens, nullptr);
        EXPECT_EQ((*ownLens)["m_ClearFlags"].GetInt(), 3) << "the screen's camera clears the backdrop away";
        EXPECT_EQ((*ownLens)["m_CullingMask"]["m_Bits"].GetUint() & (1u << layer), 0u);
        const float ownDepth = ownLens->HasMember("m_Depth") ? (*ownLens)["m_Depth"].GetFloat() : 0.0f;
        bool shown = false;
        std::function<void(const rapidjson::Value&)> walk = [&](const rapidjson::Value& o) {
            if (const rapidjson::Value* lens = cameraFields(o))
                if (((*lens)["m_CullingMask"]["m_Bits"].GetUint() & (1u << layer)) != 0)
                    shown = shown || (*lens)["m_Depth"].GetFloat() < ownDepth;
            if (o.HasMember("children"))
                for (const rapidjson::Value& child : o["children"].GetArray()) walk(child);
        };
        for (const char* top : {"UI Root", "WaitingRoom"})
            if (const rapidjson::Value* o = level.Top(top)) walk(*o);
        EXPECT_TRUE(shown) << "no camera draws the backdrop's layer before the screen's";
    }
}

// The home page's mission button lights up while a mission reward waits: its light is a soft glow round the button,
// reaching out above and below it and clear of the buttons either side. It was a flat square box a little larger than
// the rounded button, a frame rather than a light.
TEST(ScreenLevels, TheMissionButtonsLightGlowsRoundIt) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    ScreenLevel level;
    ASSERT_TRUE(level.Read("MyPage", error)) << error;
    const rapidjson::Value* mission = level.At("Buttons/Mission");
    const rapidjson::Value* light = level.At("Buttons/Mission/Light");
    ASSERT_TRUE(mission && light);
    const rapidjson::Value* button = ScreenLevel::FieldsOf(*mission, "UISprite");
    const rapidjson::Value* glow = ScreenLevel::FieldsOf(*light, "UISprite");
    ASSERT_TRUE(button && glow);
    const std::string name = (*glow)["mSpriteName"].GetString();
    const Description* atlas = set.Find(set.atlases, "sample_ui");
    ASSERT_NE(atlas, nullptr);
    std::string shape;
    for (const rapidjson::Value& sprite : atlas->Root()["sprites"].GetArray())
        if (sprite.HasMember("shape") && name == sprite["name"].GetString()) shape = sprite["shape"].GetString();
    EXPECT_EQ(shape, "glow") << "the light shows \"" << name << "\"";
    EXPECT_GE((*glow)["mHeight"].GetFloat(), (*button)["mHeight"].GetFloat() + 24)
        << "the glow hides behind the button";
    // The next buttons' near edges.
    const float x = (*mission)["position"][0].GetFloat();
    float room = 1e9f;
    for (const rapidjson::Value& other : level.At("Buttons")->operator[]("children").GetArray()) {
        if (&other == mission || !other.HasMember("position")) continue;
        const rapidjson::Value* sprite = ScreenLevel::FieldsOf(other, "UISprite");
        if (sprite == nullptr || std::fabs(other["position"][1].GetFloat() - (*mission)["position"][1].GetFloat()) > 1)
            continue;
        room = std::min(room, std::fabs(other["position"][0].GetFloat() - x) - (*sprite)["mWidth"].GetFloat() / 2);
    }
    EXPECT_LT((*glow)["mWidth"].GetFloat() / 2, room) << "the glow reaches the next button";
}

// The character detail's model stands in the left door's panel as tall as the panel lets it: the view puts its feet
// at the model anchor, 10 units before the character camera, so the camera's field of view sizes it. At 30 degrees
// every character stood under a quarter of the screen's height in the panel's upper half; it reaches from just above
// the link row to under the menu header's bar (68 of the 640 units) whatever the character.
TEST(ScreenLevels, TheCharacterDetailsModelStandsTheHeightOfItsPanel) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    ScreenLevel level;
    ASSERT_TRUE(level.Read("CharacterDetail", error)) << error;
    const rapidjson::Value* camera = level.At("CharacterCamera");
    const rapidjson::Value* screen = level.At("CharacterDetail");
    const rapidjson::Value* anchor = level.At("CharacterDetail/ModelAnchor");
    const rapidjson::Value* slots = level.At("CharacterDetail/Status/SlotBg");
    ASSERT_TRUE(camera && screen && anchor && slots);
    const rapidjson::Value* lens = nullptr;
    for (const rapidjson::Value& c : (*camera)["components"].GetArray())
        if (c.HasMember("class") && std::string(c["class"].GetString()) == "Camera") lens = &c["fields"];
    ASSERT_NE(lens, nullptr);
    const float fov = (*lens)["field of view"].GetFloat() * 3.14159265f / 180.0f;
    const float unitsPerMetre = 640.0f / (2.0f * 10.0f * std::tan(fov / 2.0f));
    const float scale = (*screen)["scale"][1].GetFloat();
    const float feet = (*anchor)["position"][1].GetFloat() * scale;
    const float slotsTop =
        ((*slots)["position"][1].GetFloat() + (*ScreenLevel::FieldsOf(*slots, "UISprite"))["mHeight"].GetFloat() / 2) *
        scale;
    EXPECT_GE(feet, slotsTop) << "the feet stand in the link row";
    int characters = 0;
    for (const SampleFigure& figure : figures) {
        if (figure.kind != "character") continue;
        ++characters;
        const float tall = figure.height * unitsPerMetre;
        EXPECT_GE(tall, 0.4f * 640.0f) << figure.model << " stands " << tall << " of 640 units";
        EXPECT_LE(feet + tall, 320.0f - 68.0f) << figure.model << "'s head under the header's bar";
    }
    EXPECT_GT(characters, 10);
}

// A friend row's plate (the quest preparation's, the friend screen's, a request's, the league top's player panel) lies
// under the leader's thumbnail its holder builds, and the preparation's dimming mask over it: with the plate between
// (the holder's depth moves only the thumbnail's root, which draws nothing), the thumbnail read as faded under it.
TEST(ScreenLevels, TheFriendRowsThumbnailsDrawOverTheirPlates) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    const Description* thumbnail = set.Find(set.prefabs, "CharacterThumbnailLarge");  // the holders' size 1
    ASSERT_NE(thumbnail, nullptr);
    // The depths of the drawn widgets (sprites, textures, labels) of an object tree.
    auto depths = [](const rapidjson::Value& root) {
        std::vector<int> found;
        ForEachComponent(root, [&](const rapidjson::Value& c, const rapidjson::Value&, const std::string&) {
            const std::string script = c.HasMember("script") ? c["script"].GetString() : "";
            if ((script == "UISprite" || script == "UITexture" || script == "UILabel") &&
                c["fields"].HasMember("mDepth"))
                found.push_back(c["fields"]["mDepth"].GetInt());
        });
        return found;
    };
    const std::vector<int> drawn = depths(thumbnail->Root());
    ASSERT_FALSE(drawn.empty());
    const int lowest = *std::min_element(drawn.begin(), drawn.end());
    const int highest = *std::max_element(drawn.begin(), drawn.end());
    for (const char* name : {"FriendItem", "FriendListItem", "DemandListItem"}) {
        const Description* row = set.Find(set.prefabs, name);
        ASSERT_NE(row, nullptr) << name;
        const rapidjson::Value* plate = ScreenLevel::FieldsOf(row->Root(), "UISprite");
        ASSERT_NE(plate, nullptr) << name;
        EXPECT_LT((*plate)["mDepth"].GetInt(), lowest) << name;
        for (const rapidjson::Value& child : row->Root()["children"].GetArray())
            if (std::string(child["name"].GetString()) == "Mask") {
                EXPECT_GT((*ScreenLevel::FieldsOf(child, "UISprite"))["mDepth"].GetInt(), highest) << name;
            }
    }
    // The league top's player panel the same, over the screen's background.
    ScreenLevel league;
    ASSERT_TRUE(league.Read("TeamBattle", error)) << error;
    const rapidjson::Value* panel = league.At("TeamBattle/PlayerPanel");
    const rapidjson::Value* background = league.At("TeamBattle/Background");
    ASSERT_TRUE(panel && background);
    const int plate = (*ScreenLevel::FieldsOf(*panel, "UISprite"))["mDepth"].GetInt();
    EXPECT_LT(plate, lowest);
    EXPECT_LT((*ScreenLevel::FieldsOf(*background, "UITexture"))["mDepth"].GetInt(), plate);
}

// The mission banner slides at the height its clip keeps (the clip once held it at the screen's middle), with its
// bar above the title download view's tips, where the day's first banner shows, and under the screen's top.
TEST(ScreenLevels, TheMissionBannerSlidesAboveTheDownloadTips) {
    const DescriptionSet& set = SampleDescriptions();
    const Description* mission = set.Find(set.prefabs, "MissionBanner");
    const Description* title = set.Find(set.prefabs, "TitleScreen");
    ASSERT_TRUE(mission && title);
    auto child = [](const rapidjson::Value& o, const char* name) -> const rapidjson::Value* {
        if (!o.HasMember("children")) return nullptr;
        for (const rapidjson::Value& c : o["children"].GetArray())
            if (std::string(c["name"].GetString()) == name) return &c;
        return nullptr;
    };
    auto y = [](const rapidjson::Value& o) { return o.HasMember("position") ? o["position"][1].GetFloat() : 0.0f; };
    const rapidjson::Value* banner = child(mission->Root(), "Banner");
    const rapidjson::Value* bar = banner != nullptr ? child(*banner, "Bar") : nullptr;
    ASSERT_TRUE(banner && bar);
    EXPECT_FLOAT_EQ(y(*banner), SampleData::kMissionBannerY) << "it waits at the height it slides at";
    const float half = (*ScreenLevel::FieldsOf(*bar, "UISprite"))["mHeight"].GetFloat() / 2;
    const rapidjson::Value* view = child(title->Root(), "DownloadView");
    const rapidjson::Value* carousel = view != nullptr ? child(*view, "Carousel") : nullptr;
    ASSERT_TRUE(view && carousel);
    float tipsTop = -1000;
    for (const char* panel : {"Panel1", "Panel2"}) {
        const rapidjson::Value* p = child(*carousel, panel);
        ASSERT_NE(p, nullptr) << panel;
        for (const rapidjson::Value& c : (*p)["children"].GetArray())
            if (const rapidjson::Value* label = ScreenLevel::FieldsOf(c, "UILabel"))
                tipsTop =
                    std::max(tipsTop, y(*view) + y(*carousel) + y(*p) + y(c) + (*label)["mHeight"].GetFloat() / 2);
    }
    EXPECT_GE(SampleData::kMissionBannerY - half, tipsTop);
    EXPECT_LE(SampleData::kMissionBannerY + half, 320.0f);
}

// The present box's page arrows keep clear of the receive-all button on every tab (the right one touched it).
TEST(ScreenLevels, ThePresentBoxsPageArrowsKeepClearOfReceiveAll) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("PresentBox", error)) << error;
    const rapidjson::Value* receiveAll = level.At("PresentBox/ReceiveAll");
    ASSERT_NE(receiveAll, nullptr);
    auto x = [](const rapidjson::Value& o) { return o["position"][0].GetFloat(); };
    auto width = [](const rapidjson::Value& o) { return (*ScreenLevel::FieldsOf(o, "UISprite"))["mWidth"].GetFloat(); };
    const float receiveLeft = x(*receiveAll) - width(*receiveAll) / 2;
    for (int tab = 0; tab < 3; ++tab) {
        const std::string pager = "PresentBox/Container_" + std::to_string(tab) + "/Pager";
        const rapidjson::Value* at = level.At(pager);
        const rapidjson::Value* right = level.At(pager + "/Right");
        ASSERT_TRUE(at && right) << pager;
        EXPECT_GE(receiveLeft - (x(*at) + x(*right) + width(*right) / 2), 16.0f) << pager;
    }
}

TEST(ScreenLevels, TheLinkTabLiesWithinA960WideScreen) {
    const DescriptionSet& set = SampleDescriptions();
    const Description* tab = set.Find(set.prefabs, "CharacterLinkTab");
    ASSERT_NE(tab, nullptr);
    constexpr float kHalfScreen = 480, kEdge = 1.5f;
    int held = 0;
    std::function<void(const rapidjson::Value&, float)> walk = [&](const rapidjson::Value& object, float x) {
        if (object.HasMember("position")) x += object["position"][0].GetFloat();
        const std::string name = object.HasMember("name") ? object["name"].GetString() : "";
        for (const char* script : {"UISprite", "UILabel", "UIWidget"}) {
            const rapidjson::Value* fields = ScreenLevel::FieldsOf(object, script);
            if (fields == nullptr || !fields->HasMember("mWidth") || name == "CharacterLinkTab") continue;
            ASSERT_FALSE(fields->HasMember("mPivot")) << name << ": the widths are held about the middle";
            const float half = (*fields)["mWidth"].GetFloat() / 2;
            EXPECT_GE(x - half, -kHalfScreen + kEdge) << name;
            EXPECT_LE(x + half, kHalfScreen - kEdge) << name;
            if (std::string(script) == "UILabel" && name.find("Value") != std::string::npos) {
                EXPECT_GE(2 * half, 6 * 0.62f * (*fields)["mFontSize"].GetFloat()) << name;
            }
            ++held;
        }
        if (const rapidjson::Value* panel = ScreenLevel::FieldsOf(object, "UIPanel");
            panel && panel->HasMember("mClipRange")) {
            const float centre = x + (*panel)["mClipRange"][0].GetFloat(),
                        half = (*panel)["mClipRange"][2].GetFloat() / 2;
            EXPECT_GE(centre - half, -kHalfScreen) << name;
            EXPECT_LE(centre + half, kHalfScreen) << name;
            ++held;
        }
        if (object.HasMember("children"))
            for (const rapidjson::Value& child : object["children"].GetArray()) walk(child, x);
    };
    walk(tab->Root(), 0);
    EXPECT_GE(held, 25);
}

// The growth board's status panel names each stat as the board's nodes do (the dictionary's "common_" words) and
// keeps the name, the value before and the value after apart inside the window's sliced border, each value with
// room for five figures (a value grows to the left from its right edge): the values stood without their names.
TEST(ScreenLevels, TheGrowthBoardsStatusPanelNamesItsStatsAndHoldsItsValues) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("SoulTree", error)) << error;
    const rapidjson::Value* panel = level.At("SoulTree/Status/Panel");
    ASSERT_NE(panel, nullptr);
    const rapidjson::Value* window = ScreenLevel::FieldsOf(*panel, "UISprite");
    ASSERT_NE(window, nullptr);
    constexpr float kBorder = 8;  // the "window" sprite's slice
    const float inside = (*window)["mWidth"].GetFloat() / 2 - kBorder;
    const std::pair<const char*, const char*> stats[] = {{"Hp", "common_hp"},
                                                         {"Attack", "common_atk"},
                                                         {"Defense", "common_def"},
                                                         {"Critical", "common_crt"},
                                                         {"Sp", "common_sp"}};
    for (const auto& [stat, key] : stats) {
        SCOPED_TRACE(stat);
        float before = -inside;  // the right end of what stands to the left
        for (const std::string& part : std::vector<std::string>{"Name", "Value", "Diff"}) {
            const rapidjson::Value* object = level.At("SoulTree/Status/Panel/" + std::string(stat) + part);
            ASSERT_NE(object, nullptr) << part;
            const rapidjson::Value* label = ScreenLevel::FieldsOf(*object, "UILabel");
            ASSERT_NE(label, nullptr) << part;
            const float x = (*object)["position"][0].GetFloat(), width = (*label)["mWidth"].GetFloat();
            const int pivot = label->HasMember("mPivot") ? (*label)["mPivot"].GetInt() : 4;  // 3 left, 5 right
            const float left = pivot == 3 ? x : pivot == 5 ? x - width : x - width / 2;
            EXPECT_GE(left, before) << part << " runs into what stands to its left";
            EXPECT_LE(left + width, inside) << part << " runs into the window's edge";
            if (part != "Name") {
                EXPECT_EQ(pivot, 5) << part << ": a value ends where its column ends";
                EXPECT_GE(width, 5 * 0.62f * (*label)["mFontSize"].GetFloat()) << part;
            }
            before = left + width;
        }
        const rapidjson::Value* name = ScreenLevel::FieldsOf(
            *level.At("SoulTree/Status/Panel/" + std::string(stat) + "Name"), "Vantor.Common.UI.LabelLocalization");
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ((*name)["key"].GetString(), key);
    }
}

// The shop's character panel names its three maximum stats as the growth board does, each name before its value,
// the columns apart inside the window with room for a five-figure value: the values stood alone.
TEST(ScreenLevels, TheShopsCharacterPanelNamesItsStats) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("Shop", error)) << error;
    const rapidjson::Value* panel = level.At("Shop/CharacterInfo");
    ASSERT_NE(panel, nullptr);
    const rapidjson::Value* window = ScreenLevel::FieldsOf(*panel, "UISprite");
    ASSERT_NE(window, nullptr);
    const float inside = (*window)["mWidth"].GetFloat() / 2 - 8;  // the "window" sprite's slice
    float before = -inside;
    const std::pair<const char*, const char*> stats[] = {
        {"Hp", "common_hp"}, {"Atk", "common_atk"}, {"Def", "common_def"}};
    for (const auto& [stat, key] : stats) {
        SCOPED_TRACE(stat);
        for (const std::string& part : std::vector<std::string>{std::string(stat) + "Name", stat}) {
            const rapidjson::Value* object = level.At("Shop/CharacterInfo/" + part);
            ASSERT_NE(object, nullptr) << part;
            const rapidjson::Value* label = ScreenLevel::FieldsOf(*object, "UILabel");
            ASSERT_NE(label, nullptr) << part;
            const float x = (*object)["position"][0].GetFloat(), width = (*label)["mWidth"].GetFloat();
            const bool name = part != stat;
            ASSERT_EQ((*label)["mPivot"].GetInt(), name ? 3 : 5) << part;
            const float left = name ? x : x - width, right = name ? x + width : x;
            EXPECT_GE(left, before) << part << " runs into what stands to its left";
            EXPECT_LE(right, inside) << part;
            if (!name) {
                EXPECT_GE(width, 5 * 0.62f * (*label)["mFontSize"].GetFloat()) << part;
            } else {
                const rapidjson::Value* words = ScreenLevel::FieldsOf(*object, "Vantor.Common.UI.LabelLocalization");
                ASSERT_NE(words, nullptr);
                EXPECT_STREQ((*words)["key"].GetString(), key);
            }
            before = right;
        }
    }
}

// The sign-up's background is drawn at the shape of the widget it fills, so its moon stays round, and the moon
// stands inside the middle 960 columns a narrower screen shows, clear of the title: drawn at 2:1 and stretched over
// 1136 x 640 the moon was an upright oval that ran behind the title and to within a few columns of a 960 screen's
// edge.
TEST(ScreenLevels, TheSignupsMoonIsRoundAndInSightAt960) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    const Description* picture = set.Find(set.pictures, "SignupBackground");
    ASSERT_NE(picture, nullptr);
    ScreenLevel level;
    ASSERT_TRUE(level.Read("Signup", error)) << error;
    const rapidjson::Value* background = level.At("Signup/Background");
    const rapidjson::Value* title = level.At("Signup/Title");
    ASSERT_TRUE(background && title);
    const rapidjson::Value* widget = ScreenLevel::FieldsOf(*background, "UITexture");
    const rapidjson::Value* caption = ScreenLevel::FieldsOf(*title, "UILabel");
    ASSERT_TRUE(widget && caption);
    const float width = (*widget)["mWidth"].GetFloat(), height = (*widget)["mHeight"].GetFloat();
    const rapidjson::Value& size = picture->Root()["size"];
    EXPECT_NEAR(size[0].GetFloat() / size[1].GetFloat(), width / height, 0.01f);
    const float scale = width / size[0].GetFloat();
    const rapidjson::Value* moon = nullptr;
    for (const rapidjson::Value& shape : picture->Root()["shapes"].GetArray())
        if (std::string(shape["shape"].GetString()) == "circle") moon = &shape;
    ASSERT_NE(moon, nullptr);
    // In the level's units about the screen's middle, y up.
    const float left = (*moon)["position"][0].GetFloat() * scale - width / 2;
    const float right = left + (*moon)["size"][0].GetFloat() * scale;
    const float top = height / 2 - (*moon)["position"][1].GetFloat() * scale;
    const float bottom = top - (*moon)["size"][1].GetFloat() * scale;
    EXPECT_GE(left, -480);
    EXPECT_LE(right, 480);
    const float titleX = (*title)["position"][0].GetFloat(), titleY = (*title)["position"][1].GetFloat();
    const float titleHalfWidth = (*caption)["mWidth"].GetFloat() / 2,
                titleHalfHeight = (*caption)["mHeight"].GetFloat() / 2;
    const bool apart = left >= titleX + titleHalfWidth || right <= titleX - titleHalfWidth ||
                       bottom >= titleY + titleHalfHeight || top <= titleY - titleHalfHeight;
    EXPECT_TRUE(apart) << "the moon " << left << ".." << right << " x " << bottom << ".." << top;
}

// The team edit's tabs past the player's teams are locked, and the tab bar shows a locked tab's "Lock" (its buttons
// keep their colours): each tab holds one, hidden until then, whose plate covers the tab's caption whole in the tab's
// shape, with a padlock and the dictionary's "Lock" side by side on it. Without it a locked tab looked like any other.
TEST(ScreenLevels, TheTeamEditsLockedTabsReadAsLocked) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("TeamEdit", error)) << error;
    auto fields = [](const rapidjson::Value* o, const char* script) {
        return o != nullptr ? ScreenLevel::FieldsOf(*o, script) : nullptr;
    };
    auto x = [](const rapidjson::Value* o) { return o->HasMember("position") ? (*o)["position"][0].GetFloat() : 0.0f; };
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(tab);
        const std::string button = "Tabs/TabBtnContainer/TabBtn_" + std::to_string(tab);
        const rapidjson::Value* lock = level.At(button + "/Lock");
        ASSERT_NE(lock, nullptr);
        EXPECT_TRUE(lock->HasMember("active") && !(*lock)["active"].GetBool());
        const rapidjson::Value* tabSprite = fields(level.At(button), "UISprite");
        const rapidjson::Value* caption = fields(level.At(button + "/Label"), "UILabel");
        const rapidjson::Value* plate = fields(level.At(button + "/Lock/Plate"), "UISprite");
        const rapidjson::Value* iconObject = level.At(button + "/Lock/Icon");
        const rapidjson::Value* labelObject = level.At(button + "/Lock/Label");
        const rapidjson::Value* icon = fields(iconObject, "UISprite");
        const rapidjson::Value* label = fields(labelObject, "UILabel");
        ASSERT_TRUE(tabSprite && caption && plate && icon && label);
        EXPECT_EQ((*plate)["mWidth"], (*tabSprite)["mWidth"]);
        EXPECT_EQ((*plate)["mHeight"], (*tabSprite)["mHeight"]);
        EXPECT_GE((*plate)["mWidth"].GetInt(), (*caption)["mWidth"].GetInt());
        EXPECT_GT((*plate)["mDepth"].GetInt(), (*caption)["mDepth"].GetInt());
        EXPECT_GT((*icon)["mDepth"].GetInt(), (*plate)["mDepth"].GetInt());
        EXPECT_GT((*label)["mDepth"].GetInt(), (*plate)["mDepth"].GetInt());
        EXPECT_EQ(std::string((*icon)["mSpriteName"].GetString()), "ico_lock_s");
        const rapidjson::Value* key = fields(labelObject, "Vantor.Common.UI.LabelLocalization");
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(std::string((*key)["key"].GetString()), "label_lock");
        // Side by side within the plate.
        const float half = (*plate)["mWidth"].GetFloat() / 2;
        const float iconRight = x(iconObject) + (*icon)["mWidth"].GetFloat() / 2;
        const float labelLeft = x(labelObject) - (*label)["mWidth"].GetFloat() / 2;
        EXPECT_LE(iconRight, labelLeft);
        EXPECT_GE(x(iconObject) - (*icon)["mWidth"].GetFloat() / 2, -half);
        EXPECT_LE(x(labelObject) + (*label)["mWidth"].GetFloat() / 2, half);
    }
}

// The team edit's tutorial asks the player to drag the drawn character, the list's first, into the team's second
// slot, and its finger hint shows that drag: the screen moves the hint's hand from (120, -90) to (10, -90) of its
// object, so the object's turn and place put those two points on the list's first cell and the team's second slot.
// Unturned at the screen's middle, the hand slid sideways across the list's empty middle, pointing at nothing.
TEST(ScreenLevels, TheTeamEditsDragHintRunsFromTheListToTheTeam) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("TeamEdit", error)) << error;
    const rapidjson::Value* tutorial = level.At("Tutorial");
    const rapidjson::Value* hint = level.At("Tutorial/FingerDash");
    const rapidjson::Value* list = level.At("List");
    const rapidjson::Value* characters = level.At("List/CharactersGrid");
    const rapidjson::Value* team = level.At("TeamGrid");
    ASSERT_TRUE(tutorial && hint && list && characters && team);
    // A hint over the layout on purpose.
    EXPECT_TRUE(tutorial->HasMember("tag") && std::string((*tutorial)["tag"].GetString()) == "Overlay");
    auto at = [](const rapidjson::Value* o, int axis) {
        return o->HasMember("position") ? (*o)["position"][axis].GetFloat() : 0.0f;
    };
    const float turn = hint->HasMember("rotation") ? (*hint)["rotation"][2].GetFloat() * 3.14159265f / 180 : 0.0f;
    // A point of the hint's object on the screen (the tutorial layer sits at the root's origin, unturned).
    auto onScreen = [&](float x, float y) {
        return std::pair{at(tutorial, 0) + at(hint, 0) + x * std::cos(turn) - y * std::sin(turn),
                         at(tutorial, 1) + at(hint, 1) + x * std::sin(turn) + y * std::cos(turn)};
    };
    const rapidjson::Value* listGrid = ScreenLevel::FieldsOf(*characters, "UIGrid");
    const rapidjson::Value* teamGrid = ScreenLevel::FieldsOf(*team, "UIGrid");
    ASSERT_TRUE(listGrid && teamGrid);
    auto inCell = [](std::pair<float, float> p, float cx, float cy, const rapidjson::Value& grid) {
        return std::fabs(p.first - cx) <= grid["cellWidth"].GetFloat() / 2 &&
               std::fabs(p.second - cy) <= grid["cellHeight"].GetFloat() / 2;
    };
    const auto start = onScreen(120, -90), end = onScreen(10, -90);
    EXPECT_TRUE(inCell(start, at(list, 0) + at(characters, 0), at(list, 1) + at(characters, 1), *listGrid))
        << start.first << ", " << start.second;
    EXPECT_TRUE(inCell(end, at(team, 0) + (*teamGrid)["cellWidth"].GetFloat(), at(team, 1), *teamGrid))
        << end.first << ", " << end.second;
}

// The character book's rarity groups show their titles on a bar the list view names by the group's rarity
// ("index_other" for the two common ones, "index_rare", "index_superrare", "index_ultrarare"): each of those is a
// sliced sprite of the atlas the bar draws from, and the bar is drawn sliced. Named but missing from its atlas, the
// bar drew nothing and the titles stood bare over the screen's background.
TEST(ScreenLevels, TheBooksRarityTitlesStandOnTheirBars) {
    const DescriptionSet& set = SampleDescriptions();
    const PackedSampleArt art = PackSampleArt(set);
    const Description* list = set.Find(set.prefabs, "OtherMenuBookList");
    ASSERT_NE(list, nullptr);
    ScreenLevel none;
    const rapidjson::Value* base = none.At("TitleBase", &list->Root());
    ASSERT_NE(base, nullptr);
    const rapidjson::Value* sprite = ScreenLevel::FieldsOf(*base, "UISprite");
    ASSERT_NE(sprite, nullptr);
    const std::string atlasName = (*sprite)["mAtlas"]["ref"].GetString();
    ASSERT_EQ(art.atlases.count(atlasName), 1u) << atlasName;
    const PackedAtlas& ui = art.atlases.at(atlasName);
    // The prefab carries the atlas it draws from.
    bool carried = false;
    for (const rapidjson::Value& used : list->Root()["uses"].GetArray())
        carried = carried || atlasName == used.GetString();
    EXPECT_TRUE(carried) << atlasName;
    for (const char* name : {"index_other", "index_rare", "index_superrare", "index_ultrarare"}) {
        const PackedSprite* sprite = SpriteNamed(ui, name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_GT(sprite->borderLeft, 0) << name;
        EXPECT_GT(sprite->borderRight, 0) << name;
        // Opaque in its middle: a bar, not an outline.
        const uint8_t* middle = &ui.image.rgba[(size_t(sprite->y + sprite->height / 2) * size_t(ui.image.width) +
                                                size_t(sprite->x + sprite->width / 2)) *
                                               4];
        EXPECT_EQ(middle[3], 255) << name;
    }
    EXPECT_EQ(std::string((*sprite)["mSpriteName"].GetString()).rfind("index_", 0), 0u);
    EXPECT_TRUE(SpriteNamed(ui, (*sprite)["mSpriteName"].GetString()) != nullptr);
    EXPECT_TRUE(sprite->HasMember("mType") && (*sprite)["mType"].GetInt() == 1) << "the bar is drawn unsliced";
}

// The growth board's exp-orb popup names each value it shows: "Lv." before the current and the previewed level, the
// exp left to the next level and the exp the chosen orbs give each after a caption of the dictionary on its row, and
// the exp shown of the level's span beside the bar. They stood as bare numbers ("0/1000" over a lone "1000", a
// "0" over the close button), as the limit-break tab's statuses, level, exp and coins and the character detail's
// level and exp did.
TEST(ScreenLevels, TheLevelsAndExpStandBesideTheirCaptions) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    const Description* popup = set.Find(set.prefabs, "SoulTreeOrbSelectPopup");
    ASSERT_NE(popup, nullptr);
    std::ifstream labels(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/resources/Default/I18n/labels.txt");
    std::set<std::string> keys;
    for (std::string line; std::getline(labels, line);) keys.insert(line.substr(0, line.find('\t')));
    const struct {
        const char* value;
        const char* caption;
    } rows[] = {{"CurrentLevel", "CurrentLevelCaption"},
                {"AfterLevel", "AfterLevelCaption"},
                {"LeftExp", "LeftExpCaption"},
                {"TotalExp", "TotalExpCaption"}};
    std::vector<PrefabWidget> shown;
    for (const auto& row : rows) {
        PrefabWidget value, caption;
        ASSERT_TRUE(FindPrefabWidget(popup->Root(), std::string("MainPanel/") + row.value, "UILabel", value))
            << row.value;
        ASSERT_TRUE(FindPrefabWidget(popup->Root(), std::string("MainPanel/") + row.caption, "UILabel", caption))
            << row.value << " has no caption";
        EXPECT_NEAR(caption.Middle(), value.Middle(), 1.0f) << row.value;
        EXPECT_LE(caption.x1, value.x0) << row.value;
        EXPECT_LE(value.x0 - caption.x1, 12.0f) << row.value << " stands away from its caption";
        const rapidjson::Value* named = nullptr;
        for (const rapidjson::Value& c : (*caption.object)["components"].GetArray())
            if (c.HasMember("script") && std::string(c["script"].GetString()) == "Vantor.Common.UI.LabelLocalization")
                named = &c["fields"]["key"];
        if (named != nullptr)
            EXPECT_EQ(keys.count(named->GetString()), 1u) << named->GetString();
        else
            EXPECT_STREQ((*caption.fields)["mText"].GetString(), "Lv.") << row.caption;
        shown.push_back(value);
        shown.push_back(caption);
    }
    PrefabWidget progress, bar;
    ASSERT_TRUE(FindPrefabWidget(popup->Root(), "MainPanel/Gauge/Progress", "UILabel", progress));
    ASSERT_TRUE(FindPrefabWidget(popup->Root(), "MainPanel/Gauge/Current", "UISprite", bar));
    EXPECT_TRUE(Apart(progress, bar));
    shown.push_back(progress);
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) EXPECT_TRUE(Apart(shown[i], shown[j])) << i << " and " << j;

    // The limit-break tab's statuses, level, the exp its materials give and the coins they cost the same (the
    // statuses' names are the master dictionary's).
    std::ifstream master(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/master/m_dictionary.tsv");
    for (std::string line; std::getline(master, line);) keys.insert(line.substr(0, line.find('\t')));
    const Description* tab = set.Find(set.prefabs, "LimitBreakTab");
    ASSERT_NE(tab, nullptr);
    std::vector<PrefabWidget> tabShown;
    for (const char* name :
         {"Status/Hp", "Status/Atk", "Status/Def", "Status/Crt", "Status/Sp", "Level", "GainExp", "Coin"}) {
        PrefabWidget value, caption;
        ASSERT_TRUE(FindPrefabWidget(tab->Root(), std::string("Info/") + name, "UILabel", value)) << name;
        ASSERT_TRUE(FindPrefabWidget(tab->Root(), std::string("Info/") + name + "Caption", "UILabel", caption))
            << name << " has no caption";
        EXPECT_NEAR(caption.Middle(), value.Middle(), 1.0f) << name;
        EXPECT_LE(caption.x1, value.x0) << name;
        const rapidjson::Value* named = nullptr;
        for (const rapidjson::Value& c : (*caption.object)["components"].GetArray())
            if (c.HasMember("script") && std::string(c["script"].GetString()) == "Vantor.Common.UI.LabelLocalization")
                named = &c["fields"]["key"];
        if (named != nullptr)
            EXPECT_EQ(keys.count(named->GetString()), 1u) << named->GetString();
        else
            EXPECT_STREQ((*caption.fields)["mText"].GetString(), "Lv.") << name;
        tabShown.push_back(value);
        tabShown.push_back(caption);
    }
    for (size_t i = 0; i < tabShown.size(); ++i)
        for (size_t j = i + 1; j < tabShown.size(); ++j)
            EXPECT_TRUE(Apart(tabShown[i], tabShown[j])) << "limit break " << i << " and " << j;

    // The character detail's level ("11/60") and exp ("0/1000") the same, the exp clear of its bar.
    ScreenLevel detail;
    ASSERT_TRUE(detail.Read("CharacterDetail", error)) << error;
    const rapidjson::Value* status = detail.At("CharacterDetail/Status");
    ASSERT_NE(status, nullptr);
    PrefabWidget gauge;
    ASSERT_TRUE(FindPrefabWidget(*status, "ExpGauge/Bg", "UISprite", gauge));
    for (const char* name : {"Level", "Exp"}) {
        PrefabWidget value, caption;
        ASSERT_TRUE(FindPrefabWidget(*status, name, "UILabel", value)) << name;
        ASSERT_TRUE(FindPrefabWidget(*status, std::string(name) + "Caption", "UILabel", caption)) << name;
        EXPECT_NEAR(caption.Middle(), value.Middle(), 1.0f) << name;
        EXPECT_LE(caption.x1, value.x0) << name;
        EXPECT_TRUE(Apart(value, gauge)) << name;
    }
    // The right-hand buttons keep a margin from the 960-wide screen's edge (at 500 they stood 7 px from it).
    for (const char* name : {"Detail/TeamEdit", "Sell"}) {
        PrefabWidget button;
        ASSERT_TRUE(FindPrefabWidget(*detail.At("CharacterDetail"), name, "UISprite", button)) << name;
        EXPECT_LE(button.x1, 480.0f - 16) << name;
    }
}

// The gacha reveal's rarity letters (each rarity's picture, shown at its own size) lie on the band inside the
// narrowest screen, 960 wide, with a margin, clear of the drawn character's name: at 1280's place they touched the
// left edge at 960.
TEST(ScreenLevels, TheGachaRevealsRarityLettersLieInsideA960WideScreen) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    ScreenLevel level;
    ASSERT_TRUE(level.Read("CharaGachaAnimation", error)) << error;
    for (int rarity = 2; rarity <= 5; ++rarity) {
        const std::string cut = "Gacha/Rarity" + std::to_string(rarity) + "/cut04Obi";
        const rapidjson::Value* letters = level.At(cut + "/chara_moji");
        const rapidjson::Value* name = level.At(cut + "/Name");
        const Description* picture = set.Find(set.pictures, "GachaRarity" + std::to_string(rarity));
        ASSERT_TRUE(letters && name && picture) << cut;
        float width = 0;
        for (const rapidjson::Value& raw : picture->Root()["raw"].GetArray())
            if (std::string(raw["path"].GetString()).find("chara_moji") != std::string::npos)
                width = std::max(width, raw["size"][0].GetFloat());
        ASSERT_GT(width, 0) << cut;
        const float x = (*letters)["position"][0].GetFloat();
        EXPECT_GE(x - width / 2, -480 + 24) << cut;
        const float nameLeft =
            (*name)["position"][0].GetFloat() - (*ScreenLevel::FieldsOf(*name, "UILabel"))["mWidth"].GetFloat() / 2;
        EXPECT_LE(x + width / 2, nameLeft) << cut;
    }
}

// Texts over the screens' own pictures keep off the screen's edge and read on any picture: the home page's player
// name below the header's bar (it stood 6 units from the edge, white on the passing clouds), and the download tip's
// name as large faint lettering from the left edge across the tip's picture, where the view places it for the
// screen's aspect (-315 times the aspect: it was a small label alone in the far left margin).
TEST(ScreenLevels, TheHeadersNameAndTheTipsLetteringReadOverTheirPictures) {
    const DescriptionSet& set = SampleDescriptions();
    const Description* header = set.Find(set.prefabs, "MenuHeader");
    ASSERT_NE(header, nullptr);
    PrefabWidget left, name;
    ASSERT_TRUE(FindPrefabWidget(header->Root(), "Left", "UIWidget", left));
    ASSERT_TRUE(FindPrefabWidget(header->Root(), "Left/PlayerName/Value", "UILabel", name));
    EXPECT_GE(name.x0 - left.x0, 12.0f);
    EXPECT_TRUE(name.fields->HasMember("mEffectStyle") && (*name.fields)["mEffectStyle"].GetInt() != 0);

    const Description* title = set.Find(set.prefabs, "TitleScreen");
    ASSERT_NE(title, nullptr);
    for (const char* panel : {"Panel1", "Panel2"}) {
        const std::string at = std::string("DownloadView/Carousel/") + panel;
        PrefabWidget lettering, tipName;
        ASSERT_TRUE(FindPrefabWidget(title->Root(), at + "/NameBG", "UILabel", lettering)) << panel;
        ASSERT_TRUE(FindPrefabWidget(title->Root(), at + "/Name", "UILabel", tipName)) << panel;
        const rapidjson::Value& f = *lettering.fields;
        EXPECT_EQ(f["mPivot"].GetInt(), 3) << panel << ": it reads from the left edge";
        EXPECT_GE(f["mFontSize"].GetFloat(), 3 * (*tipName.fields)["mFontSize"].GetFloat()) << panel;
        EXPECT_TRUE(f.HasMember("mColor") && f["mColor"][3].GetFloat() <= 0.35f) << panel << ": faint";
        for (const float aspect : {1.5f, 1136.0f / 640}) {
            const float x = aspect * -315, halfScreen = 320 * aspect;
            EXPECT_GE(x, -halfScreen) << panel;
            // Five capitals at most ("SORA", "REN"), each about 0.75 of the size wide.
            EXPECT_LE(x + 5 * 0.75f * f["mFontSize"].GetFloat(), x + f["mWidth"].GetFloat()) << panel;
            EXPECT_LE(x + f["mWidth"].GetFloat(), aspect * 110 - (*tipName.fields)["mWidth"].GetFloat() / 2 + 1)
                << panel << ": it keeps clear of the tip's own name";
        }
    }
}

// The quest preparation's friend row shows its leader's level once, as the leader's thumbnail's "Lv." text: a level
// label of the row's own repeated it as a bare number beside the name ("32" and "Lv.32").
TEST(ScreenLevels, TheFriendRowShowsItsLeadersLevelOnce) {
    const DescriptionSet& set = SampleDescriptions();
    const Description* row = set.Find(set.prefabs, "FriendItem");
    ASSERT_NE(row, nullptr);
    const rapidjson::Value* view =
        ScreenLevel::FieldsOf(row->Root(), "Vantor.Menus.QuestStageSelect.Prepare.Friend.FriendItemView");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->HasMember("userLevelLabel"));
    PrefabWidget name, points;
    ASSERT_TRUE(FindPrefabWidget(row->Root(), "Name", "UILabel", name));
    ASSERT_TRUE(FindPrefabWidget(row->Root(), "Points", "UILabel", points));
    EXPECT_TRUE(Apart(name, points));
    int labels = 0;
    for (const rapidjson::Value& child : row->Root()["children"].GetArray())
        labels += ScreenLevel::FieldsOf(child, "UILabel") != nullptr;
    EXPECT_EQ(labels, 2) << "the name and the friend points";
}

// Every number the friend, team-edit and preparation screens show is said for what it is: the player's id and the
// friend count after their captions and each row's player level after "Lv." (the rows showed a bare "32" and the screen
// an uncaptioned id), as the power-up's link tab does its character's level, and a followable friend's points after the
// friend points' mark; the team edit's effect rows under their caption (three bare "-" for a team that earns no
// effect), inside a 960-wide screen and clear of the count and its buttons (a second bonus stood past the edge); the
// quest preparation's boost panel says when no boost runs and names the rate and the time left of one that does (an
// empty panel); a thumbnail's loupe is a lens and its link mark a chain, not plain blue plates.
TEST(ScreenLevels, TheFriendTeamAndPreparationScreensSayWhatTheirNumbersAre) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    const std::set<std::string> keys = CaptionKeys();
    auto expectCaptioned = [&](const rapidjson::Value& root, const std::string& value, const std::string& caption,
                               const char* text) {
        PrefabWidget v, c;
        ASSERT_TRUE(FindPrefabWidget(root, value, "UILabel", v)) << value;
        ASSERT_TRUE(FindPrefabWidget(root, caption, "UILabel", c)) << caption;
        EXPECT_NEAR(c.Middle(), v.Middle(), 1.0f) << value;
        EXPECT_LE(c.x1, v.x0) << value;
        EXPECT_LE(v.x0 - c.x1, 12.0f) << value << " stands away from its caption";
        const std::string key = CaptionKeyOf(*c.object);
        if (text != nullptr) {
            EXPECT_STREQ((*c.fields)["mText"].GetString(), text) << caption;
        } else {
            EXPECT_EQ(keys.count(key), 1u) << caption << ": " << key;
        }
    };
    ScreenLevel friends;
    ASSERT_TRUE(friends.Read("Friend", error)) << error;
    const rapidjson::Value* screen = friends.At("Friend");
    ASSERT_NE(screen, nullptr);
    expectCaptioned(*screen, "UserId", "UserIdCaption", nullptr);
    expectCaptioned(*screen, "Count", "CountCaption", nullptr);
    PrefabWidget count, sort;
    ASSERT_TRUE(FindPrefabWidget(*screen, "Count", "UILabel", count));
    ASSERT_TRUE(FindPrefabWidget(*screen, "Sort", "UISprite", sort));
    EXPECT_TRUE(Apart(count, sort));
    for (const char* row : {"FriendListItem", "DemandListItem", "SearchListItem"}) {
        const Description* prefab = set.Find(set.prefabs, row);
        ASSERT_NE(prefab, nullptr) << row;
        expectCaptioned(prefab->Root(), "Level", "LevelCaption", "Lv.");
    }
    const Description* link = set.Find(set.prefabs, "CharacterLinkTab");
    ASSERT_NE(link, nullptr);
    expectCaptioned(link->Root(), "Base/Level", "Base/LevelCaption", "Lv.");
    // The quest preparation's friend row: the friend points a follow brings ("+10") after the points' mark.
    const Description* follow = set.Find(set.prefabs, "FriendItem");
    ASSERT_NE(follow, nullptr);
    PrefabWidget points, mark;
    ASSERT_TRUE(FindPrefabWidget(follow->Root(), "Points", "UILabel", points));
    ASSERT_TRUE(FindPrefabWidget(follow->Root(), "PointsMark", "UISprite", mark));
    EXPECT_EQ(std::string((*mark.fields)["mSpriteName"].GetString()), "icon-friend");
    EXPECT_LE(mark.x1, points.x0);
    EXPECT_NEAR(mark.Middle(), points.Middle(), 1.0f);
    EXPECT_EQ((*points.fields)["mPivot"].GetInt(), 3) << "the points read from the mark";

    // The exp-orb popup's two counts of each orb ("x6" owned, "x0" to use) stand under their column captions.
    const Description* orbs = set.Find(set.prefabs, "SoulTreeOrbSelectPopup");
    ASSERT_NE(orbs, nullptr);
    PrefabWidget left;
    ASSERT_TRUE(FindPrefabWidget(orbs->Root(), "MainPanel/LeftExp", "UILabel", left));
    for (const auto& [column, name] : {std::pair{"Possession", "OwnedCaption"}, {"Selection", "UseCaption"}}) {
        PrefabWidget head, first;
        ASSERT_TRUE(FindPrefabWidget(orbs->Root(), std::string("MainPanel/") + name, "UILabel", head)) << name;
        ASSERT_TRUE(FindPrefabWidget(orbs->Root(), std::string("MainPanel/Orbs/Small/") + column, "UILabel", first));
        EXPECT_EQ(keys.count(CaptionKeyOf(*head.object)), 1u) << name;
        EXPECT_NEAR((head.x0 + head.x1) / 2, (first.x0 + first.x1) / 2, 1.0f) << name;
        EXPECT_GE(head.y0, first.y1) << name;
        EXPECT_TRUE(Apart(head, left)) << name;
    }

    ScreenLevel team;
    ASSERT_TRUE(team.Read("TeamEdit", error)) << error;
    const rapidjson::Value* effects = team.At("Effects");
    ASSERT_NE(effects, nullptr);
    PrefabWidget caption;
    ASSERT_TRUE(FindPrefabWidget(*effects, "Caption", "UILabel", caption));
    EXPECT_EQ(keys.count(CaptionKeyOf(*caption.object)), 1u);
    std::vector<PrefabWidget> others(3);
    ASSERT_TRUE(FindPrefabWidget(*team.At("Num"), "", "UILabel", others[0]));
    ASSERT_TRUE(FindPrefabWidget(*team.At("Extend"), "", "UISprite", others[1]));
    ASSERT_TRUE(FindPrefabWidget(*team.At("Sort"), "", "UISprite", others[2]));
    for (int row = 1; row <= 3; ++row) {
        const std::string at = "Effect" + std::to_string(row);
        PrefabWidget name;
        ASSERT_TRUE(FindPrefabWidget(*effects, at + "/Name", "UILabel", name)) << at;
        EXPECT_LT(name.y1, caption.y0 + 1) << at << " stands under the caption";
        std::vector<PrefabWidget> shown{name};
        for (const char* part : {"Param1/Name", "Param1/Value", "Param2/Name", "Param2/Value"}) {
            PrefabWidget w;
            ASSERT_TRUE(FindPrefabWidget(*effects, at + "/" + part, "UILabel", w)) << at << part;
            shown.push_back(w);
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_GE(shown[i].x0, -480.0f) << at << " " << i;
            EXPECT_LE(shown[i].x1, 480.0f) << at << " " << i;
            for (const PrefabWidget& other : others) EXPECT_TRUE(Apart(shown[i], other)) << at << " " << i;
            for (size_t j = i + 1; j < shown.size(); ++j) EXPECT_TRUE(Apart(shown[i], shown[j])) << at << i << j;
        }
    }

    ScreenLevel prepare;
    ASSERT_TRUE(prepare.Read("QuestSelectPrepare", error)) << error;
    const rapidjson::Value* boost = prepare.At("QuestSelectPrepare/TimeBuff");
    ASSERT_NE(boost, nullptr);
    PrefabWidget notSet;
    ASSERT_TRUE(FindPrefabWidget(*boost, "NotSet", "UILabel", notSet));
    EXPECT_EQ(keys.count(CaptionKeyOf(*notSet.object)), 1u);
    expectCaptioned(*boost, "Increase/Value", "Increase/Caption", nullptr);
    expectCaptioned(*boost, "Rest/Value", "Rest/Caption", nullptr);
    std::map<std::string, std::string> emblems;
    for (const Description& atlas : set.atlases)
        if (atlas.Root().HasMember("sprites"))
            for (const rapidjson::Value& sprite : atlas.Root()["sprites"].GetArray())
                if (sprite.HasMember("emblem")) emblems[sprite["name"].GetString()] = sprite["emblem"].GetString();
    for (const char* thumbnail : {"CharacterThumbnail", "CharacterThumbnailLarge", "CharacterThumbnailSmall"}) {
        const Description* prefab = set.Find(set.prefabs, thumbnail);
        ASSERT_NE(prefab, nullptr) << thumbnail;
        for (const auto& [badge, emblem] : {std::pair{"Loupe", "loupe"}, {"Link", "link"}}) {
            PrefabWidget w;
            ASSERT_TRUE(FindPrefabWidget(prefab->Root(), badge, "UISprite", w)) << thumbnail << badge;
            EXPECT_EQ(emblems[(*w.fields)["mSpriteName"].GetString()], emblem) << thumbnail << " " << badge;
        }
    }
}

// The league preparation's rival rows keep the points badge inside the row, clear of the name, the power and the
// battle button (it stood over the row's top edge, over the first row's name), and its team's three slots keep
// inside the left column, clear of the screen's edge at 960 wide (the first stood 10 units from it).
TEST(ScreenLevels, TheLeaguePreparationKeepsItsBadgeInItsRowAndItsTeamOffTheEdge) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    const Description* row = set.Find(set.prefabs, "EnemyListItem");
    ASSERT_NE(row, nullptr);
    PrefabWidget plate, badge;
    ASSERT_TRUE(FindPrefabWidget(row->Root(), "", "UISprite", plate));
    ASSERT_TRUE(FindPrefabWidget(row->Root(), "ScoreUp", "UISprite", badge));
    EXPECT_GE(badge.y0, plate.y0);
    EXPECT_LE(badge.y1, plate.y1);
    for (const auto& [path, script] : {std::pair{"Name", "UILabel"}, {"Power", "UILabel"}, {"Battle", "UISprite"}}) {
        PrefabWidget w;
        ASSERT_TRUE(FindPrefabWidget(row->Root(), path, script, w)) << path;
        EXPECT_TRUE(Apart(badge, w)) << path;
    }
    // The battle-point mark stands inside the battle button, clear of its caption picture's lettering.
    PrefabWidget button, caption, mark;
    ASSERT_TRUE(FindPrefabWidget(row->Root(), "Battle", "UISprite", button));
    ASSERT_TRUE(FindPrefabWidget(row->Root(), "Battle/Caption", "UITexture", caption));
    ASSERT_TRUE(FindPrefabWidget(row->Root(), "Battle/Bp", "UISprite", mark));
    EXPECT_TRUE(Apart(mark, caption));
    for (const PrefabWidget* w : {&mark, &caption}) {
        EXPECT_GE(w->x0, button.x0);
        EXPECT_LE(w->x1, button.x1);
        EXPECT_GE(w->y0, button.y0);
        EXPECT_LE(w->y1, button.y1);
    }

    ScreenLevel prepare;
    ASSERT_TRUE(prepare.Read("TeamBattlePrepare", error)) << error;
    const rapidjson::Value* team = prepare.At("TeamBattlePrepare/Team");
    const rapidjson::Value* grid = ScreenLevel::FieldsOf(*prepare.At("Grid", team), "UIGrid");
    const Description* slot = set.Find(set.prefabs, "CharacterThumbnail");
    ASSERT_TRUE(team && grid && slot);
    const float scale = team->HasMember("scale") ? (*team)["scale"][0].GetFloat() : 1.0f;
    const float size = (*ScreenLevel::FieldsOf(slot->Root(), "UIWidget"))["mWidth"].GetFloat();
    const float first =
        (*team)["position"][0].GetFloat() + scale * (*prepare.At("Grid", team))["position"][0].GetFloat();
    const float left = first - scale * size / 2,
                right = first + scale * (2 * (*grid)["cellWidth"].GetFloat() + size / 2);
    EXPECT_GE(left, -480.0f + 20) << "the first slot stands at the screen's edge";
    PrefabWidget tab;
    ASSERT_TRUE(FindPrefabWidget(*prepare.At("TeamBattlePrepare/Tabs/TabBtnContainer"), "TabBtn_0", "UISprite", tab));
    EXPECT_GE(left, tab.x0 - 12);
    PrefabWidget power;
    ASSERT_TRUE(FindPrefabWidget(*prepare.At("TeamBattlePrepare/Power"), "", "UISprite", power));
    EXPECT_LE(right, power.x1 + 12);
}

// The popups a home page shows (the account-link guidance at the tutorial's last step, the other menu's
// account-linking index, the coin popup and the message box after a purchase) are no larger than their contents need,
// so the team shows around them: at 620 or 600 units wide they covered the three stands at both screen sizes. The
// guidance stands at three quarters of its size and still holds its rows' toggles at the width the scene gives them
// (592), its texts large enough to read.
TEST(ScreenLevels, ThePopupsOverTheHomePageLeaveTheTeamInSight) {
    const DescriptionSet& set = SampleDescriptions();
    const struct {
        const char* prefab;
        const char* window;
        const char* script;
    } popups[] = {{"DataLinkingGuidancePopup", "Center/Frame", "UISprite"},
                  {"DataLinkingIndexPopup", "Center/Frame", "UISprite"},
                  {"CoinPopup", "Window", "UITexture"},
                  {"CommonPopup", "Container/Window", "UISprite"}};
    for (const auto& popup : popups) {
        const Description* prefab = set.Find(set.prefabs, popup.prefab);
        ASSERT_NE(prefab, nullptr) << popup.prefab;
        PrefabWidget window;
        ASSERT_TRUE(FindPrefabWidget(prefab->Root(), popup.window, popup.script, window)) << popup.prefab;
        EXPECT_LE(window.x1 - window.x0, 500.0f) << popup.prefab;
    }
    const Description* guidance = set.Find(set.prefabs, "DataLinkingGuidancePopup");
    PrefabWidget window, row;
    ASSERT_TRUE(FindPrefabWidget(guidance->Root(), "Center/Frame", "UISprite", window));
    ASSERT_TRUE(FindPrefabWidget(guidance->Root(), "Center/Frame/Facebook", "UISprite", row));
    const float scale = (row.x1 - row.x0) / (*row.fields)["mWidth"].GetFloat();
    EXPECT_LE(592 * scale, window.x1 - window.x0);
    for (const char* label : {"Title", "Facebook/Name", "VilkorId/Name", "Close/Label"}) {
        PrefabWidget text;
        ASSERT_TRUE(FindPrefabWidget(guidance->Root(), std::string("Center/Frame/") + label, "UILabel", text)) << label;
        EXPECT_GE(scale * (*text.fields)["mFontSize"].GetFloat(), 16.0f) << label << " reads at the popup's scale";
    }
    // The other menu's account-linking index stands over the home page too, its texts as readable.
    const Description* index = set.Find(set.prefabs, "DataLinkingIndexPopup");
    ASSERT_NE(index, nullptr);
    for (const char* label : {"Title", "GameService/Name", "Facebook/Name", "Facebook/Description", "Close/Label"}) {
        PrefabWidget text;
        ASSERT_TRUE(FindPrefabWidget(index->Root(), std::string("Center/Frame/") + label, "UILabel", text)) << label;
        EXPECT_GE(scale * (*text.fields)["mFontSize"].GetFloat(), 15.0f) << label << " reads at the popup's scale";
    }
}

// The growth board's status-up and orb popups and the receive confirmation take every press that misses their
// controls: each holds, active from the start, a collider across the widest screen (1136 x 640) on a widget drawn under
// its window. The popup container's back mask only dims the screen, and without such a collider a tap beside the
// window or on its plate reached the screen behind: on the board it selected another node under the open popup, or
// opened the orb popup over the status-up one; on the present box it received another present under the confirmation.
// Every popup screen opens over its container's back mask, which takes the presses that miss the popup across the
// whole screen (the menu header a popup shows is lifted above it): a mask that only dimmed let a tap beside a popup
// reach the screen behind it.
TEST(ScreenLevels, ThePopupContainersBackMaskTakesThePressesAcrossTheScreen) {
    const DescriptionSet& set = SampleDescriptions();
    const Description* container = set.Find(set.prefabs, "ScenePopupContainer");
    ASSERT_NE(container, nullptr);
    const rapidjson::Value* mask = nullptr;
    for (const rapidjson::Value& child : container->Root()["children"].GetArray())
        if (std::string(child["name"].GetString()) == "BackMask") mask = &child;
    ASSERT_NE(mask, nullptr);
    EXPECT_FALSE(mask->HasMember("active") && !(*mask)["active"].GetBool());
    bool blocks = false;
    for (const rapidjson::Value& c : (*mask)["components"].GetArray())
        if (c.HasMember("class") && std::string(c["class"].GetString()) == "BoxCollider")
            blocks = c["fields"]["m_Size"][0].GetFloat() >= 1136 && c["fields"]["m_Size"][1].GetFloat() >= 640;
    EXPECT_TRUE(blocks) << "no collider across the widest screen on the back mask";
}

TEST(ScreenLevels, PopupsOverTheBoardAndThePresentsTakeThePressesThatMissTheirControls) {
    const DescriptionSet& set = SampleDescriptions();
    const struct {
        const char* prefab;
        const char* window;
    } popups[] = {{"SoulTreeStatusUpPopup", "MainPanel"},
                  {"SoulTreeOrbSelectPopup", "MainPanel"},
                  {"ReceiveConfirmPopup", "Window"}};
    for (const auto& popup : popups) {
        const char* name = popup.prefab;
        const Description* prefab = set.Find(set.prefabs, name);
        ASSERT_NE(prefab, nullptr) << name;
        const rapidjson::Value& root = prefab->Root();
        float windowDepth = 0;
        bool window = false;
        std::vector<std::pair<std::string, float>> blockers;  // name, widget depth
        for (const rapidjson::Value& child : root["children"].GetArray()) {
            if (child.HasMember("active") && !child["active"].GetBool()) continue;
            if (!child.HasMember("components")) continue;
            float depth = 0, width = 0, height = 0, sizeX = 0, sizeY = 0;
            bool widget = false;
            for (const rapidjson::Value& c : child["components"].GetArray()) {
                if (!c.HasMember("fields")) continue;
                const rapidjson::Value& f = c["fields"];
                if (f.HasMember("m_Size")) {
                    sizeX = f["m_Size"][0].GetFloat();
                    sizeY = f["m_Size"][1].GetFloat();
                }
                if (f.HasMember("mWidth")) {
                    widget = true;
                    width = f["mWidth"].GetFloat();
                    height = f.HasMember("mHeight") ? f["mHeight"].GetFloat() : 0;
                    depth = f.HasMember("mDepth") ? f["mDepth"].GetFloat() : 0;
                }
            }
            if (std::string(child["name"].GetString()) == popup.window) {
                window = true;
                windowDepth = depth;
            } else if (widget && sizeX >= 1136 && sizeY >= 640 && width >= 1136 && height >= 640) {
                blockers.emplace_back(child["name"].GetString(), depth);
            }
        }
        ASSERT_TRUE(window) << name;
        ASSERT_EQ(blockers.size(), 1u) << name << " has no collider across the screen behind its window";
        EXPECT_LT(blockers[0].second, windowDepth)
            << name << ": " << blockers[0].first << " must lie under the window, below its controls";
    }
}

// The receive confirmation's items draw over its window: each grid the view fills (the several items' rows and the
// single item) lies in a panel of its own drawn after the popup's root panel, which holds the window's plate. The
// items' widgets (ReceiveItem's name and amount, the thumbnail's from depth 12) lie below the plate's depth, so in the
// root panel the single received item lay under the plate (0.95 opaque) and showed only faintly through it, the way
// the present list behind the popup does.
TEST(ScreenLevels, TheReceiveConfirmationsItemsDrawOverItsWindow) {
    const DescriptionSet& set = SampleDescriptions();
    const Description* popup = set.Find(set.prefabs, "ReceiveConfirmPopup");
    ASSERT_NE(popup, nullptr);
    auto panelDepth = [](const rapidjson::Value& o) -> std::optional<float> {
        if (o.HasMember("components"))
            for (const rapidjson::Value& c : o["components"].GetArray())
                if (c.HasMember("script") && std::string(c["script"].GetString()) == "UIPanel")
                    return c.HasMember("fields") && c["fields"].HasMember("mDepth") ? c["fields"]["mDepth"].GetFloat()
                                                                                    : 0.0f;
        return std::nullopt;
    };
    const rapidjson::Value& root = popup->Root();
    const std::optional<float> rootPanel = panelDepth(root);
    ASSERT_TRUE(rootPanel.has_value());
    for (const std::vector<std::string>& path :
         {std::vector<std::string>{"Window", "Scroll", "Grid"}, std::vector<std::string>{"Window", "GridSingle"}}) {
        const rapidjson::Value* at = &root;
        std::optional<float> nearest;  // the panel nearest the grid, below the root
        for (const std::string& name : path) {
            const rapidjson::Value* next = nullptr;
            for (const rapidjson::Value& child : (*at)["children"].GetArray())
                if (name == child["name"].GetString()) next = &child;
            ASSERT_NE(next, nullptr) << name;
            at = next;
            if (std::optional<float> depth = panelDepth(*at)) nearest = depth;
        }
        ASSERT_TRUE(nearest.has_value()) << path.back() << " lies in the root panel, under the window's plate";
        EXPECT_GT(*nearest, *rootPanel) << path.back();
    }
}

// The chat screen clips its message list from the room label's height (ChatScene), so the label keeps its box: one
// resizing to its text stood 22 high instead of its 30, and the list's clipping reached up over the label's lower
// part, where a line dragged up was drawn under its letters. Laid out, the clipping's top is the label's foot.
TEST(ScreenLevels, TheChatListsClippingEndsAtTheRoomLabelsFoot) {
    const DescriptionSet& set = SampleDescriptions();
    const Description* chat = set.Find(set.prefabs, "Chat");
    ASSERT_NE(chat, nullptr);
    PrefabWidget room, input;
    ASSERT_TRUE(FindPrefabWidget(chat->Root(), "RoomNumber", "UILabel", room));
    ASSERT_TRUE(FindPrefabWidget(chat->Root(), "Input", "UITexture", input));
    const int overflow = room.fields->HasMember("mOverflow") ? (*room.fields)["mOverflow"].GetInt() : 0;
    EXPECT_TRUE(overflow == 0 || overflow == 1) << "the room label's height follows its text";
    // ChatScene: the clipping is the markers' height less 55, the field's and the room label's heights, from the
    // list's place up.
    auto y = [&](const char* name) {
        const rapidjson::Value* o = NamedIn(chat->Root()["children"], name);
        return o != nullptr ? (*o)["position"][1].GetFloat() : 0.0f;
    };
    const float clip = y("Top") - y("Bottom") - 55 - (input.y1 - input.y0) - (room.y1 - room.y0);
    const rapidjson::Value* container = NamedIn(chat->Root()["children"], "Container");
    ASSERT_NE(container, nullptr);
    const float listFoot = (*container)["position"][1].GetFloat();
    EXPECT_EQ(listFoot + clip, room.y0);
}

}  // namespace
