// Atlases: the name index as a cache (stale while its size matches, rebuilt on a miss, later duplicates
// win), exact and keyword searches, random names by prefix, the pixel size's range, replacement chains and
// their loops, the premultiplied test of the shader's name, refreshing the sprites of related atlases, and
// the upgrade of legacy records in pixels and in texture coordinates.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace atlastest {
using MorvaEngine::Rect;
using Str = System::String;

// A private stored field of a managed object, by name (what a loaded atlas holds).
template <class T>
T& StoredField(System::Object* obj, const char* name) {
    managed::Field* f = obj->GetClass()->FindField(name);
    EXPECT_NE(f, nullptr) << name;
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(obj) + f->GetOffset());
}

UISpriteData* Record(const char* name, int x = 0, int y = 0, int w = 8, int h = 8) {
    auto* sd = managed::New<UISpriteData>();
    sd->name = Str::New(name);
    sd->SetRect(x, y, w, h);
    return sd;
}

std::vector<std::string> Names(BetterList<Str*>* list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list->size; ++i) out.push_back(list->buffer->Get()[i]->ToUTF8());
    return out;
}

class AtlasTest : public liroTest::ToolkitTest {
  protected:
    UIAtlas* Atlas(std::initializer_list<UISpriteData*> records, const char* name = "Atlas") {
        auto* atlas = scene.Make(name)->AddComponent<UIAtlas>();
        auto* list = managed::New<UIAtlas::SpriteList>();
        for (UISpriteData* r : records) list->Add(r);
        atlas->set_spriteList(list);
        return atlas;
    }
    managed::Dictionary<Str*, int32_t>* Index(UIAtlas* atlas) {
        return StoredField<managed::Dictionary<Str*, int32_t>*>(atlas, "mSpriteIndices");
    }
};

TEST_F(AtlasTest, TheNameIndexIsACacheTrustedWhileItsSizeMatches) {
    UIAtlas* atlas = Atlas({Record("a", 1), Record("b", 2)});
    EXPECT_EQ(atlas->GetSprite(nullptr), nullptr);
    EXPECT_EQ(atlas->GetSprite(Str::Empty()), nullptr);
    EXPECT_EQ(Index(atlas)->Count(), 0);  // an empty name touches nothing
    EXPECT_EQ(atlas->GetSprite(Str::New("b"))->x, 2);
    EXPECT_EQ(Index(atlas)->Count(), 2);

    // The same length with other names: the stale index still answers "b" with the record now at 1.
    auto* same = managed::New<UIAtlas::SpriteList>();
    same->Add(Record("c", 3));
    same->Add(Record("d", 4));
    atlas->set_spriteList(same);
    EXPECT_EQ(atlas->GetSprite(Str::New("b"))->x, 4);
    // A miss scans, finds "c" and rebuilds; "b" is gone then.
    EXPECT_EQ(atlas->GetSprite(Str::New("c"))->x, 3);
    EXPECT_EQ(atlas->GetSprite(Str::New("b")), nullptr);

    // Another length rebuilds at once.
    auto* shorter = managed::New<UIAtlas::SpriteList>();
    shorter->Add(Record("e", 5));
    atlas->set_spriteList(shorter);
    EXPECT_EQ(atlas->GetSprite(Str::New("d")), nullptr);
    EXPECT_EQ(atlas->GetSprite(Str::New("e"))->x, 5);

    // An index past the list's end (the list shrank in place to the index's size) is rebuilt.
    UIAtlas* other = Atlas({Record("a", 1), Record("b", 2), Record("c", 3), Record("c", 4)});
    EXPECT_EQ(other->GetSprite(Str::New("c"))->x, 4);  // a later equal name wins
    other->get_spriteList()->RemoveAt(3);
    EXPECT_EQ(other->GetSprite(Str::New("c"))->x, 3);
}

TEST_F(AtlasTest, SearchesMatchOneNameExactlyOrEveryKeyword) {
    UIAtlas* atlas = Atlas({Record("btn"), Record("btn_ok"), Record("OK_Btn_big"), Record("cancel"), Record("")});
    struct Case {
        const char* match;
        std::vector<std::string> names;
    } cases[] = {
        {"BTN", {"btn"}},                                   // the exact pass wins over the keywords
        {"btn ok", {"btn_ok", "OK_Btn_big"}},               // every keyword, any case
        {"  ", {"btn", "btn_ok", "OK_Btn_big", "cancel"}},  // no keyword left: every name
        {"", {"btn", "btn_ok", "OK_Btn_big", "cancel"}},
        {"zzz", {}},
        {"big ok btn", {"OK_Btn_big"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Names(atlas->GetListOfSprites(Str::New(c.match))), c.names) << c.match;
    EXPECT_EQ(Names(atlas->GetListOfSprites()), (std::vector<std::string>{"btn", "btn_ok", "OK_Btn_big", "cancel"}));
}

TEST_F(AtlasTest, RandomNamesStartWithThePrefixUnlessItIsAName) {
    UIAtlas* atlas = Atlas({Record("spin"), Record("spin_1"), Record("spin_2"), Record("star")});
    EXPECT_EQ(atlas->GetRandomSprite(Str::New("spin"))->ToUTF8(), "spin");
    for (int i = 0; i < 20; ++i) {
        std::string name = atlas->GetRandomSprite(Str::New("spin_"))->ToUTF8();
        EXPECT_TRUE(name == "spin_1" || name == "spin_2") << name;
    }
    EXPECT_EQ(atlas->GetRandomSprite(Str::New("x")), nullptr);
}

TEST_F(AtlasTest, SortingFollowsTheCultureOrderAndLeavesTheIndexAlone) {
    UIAtlas* atlas = Atlas({Record("b"), Record("B"), Record("a10"), Record("a2"), Record("A1")});
    atlas->GetSprite(Str::New("b"));
    atlas->SortAlphabetically();
    std::vector<std::string> order;
    for (int32_t i = 0; i < atlas->get_spriteList()->Count(); ++i)
        order.push_back((*atlas->get_spriteList())[i]->name->ToUTF8());
    EXPECT_EQ(order, (std::vector<std::string>{"A1", "a10", "a2", "b", "B"}));
    // The index is stale until a miss or a size change: "b" is still looked up at 0.
    EXPECT_EQ(atlas->GetSprite(Str::New("b"))->name->ToUTF8(), "A1");
}

TEST_F(AtlasTest, ThePixelSizeIsClampedAndOnlyAChangeRefreshesTheSprites) {
    liroTest::TestUI ui = MakeUI();
    UIAtlas* atlas = Atlas({Record("a")});
    atlas->set_spriteMaterial(shaders.MaterialFor("Unlit/Transparent Colored"));
    auto* sprite = scene.Child(ui.root, "Sprite")->AddComponent<UISprite>();
    sprite->set_atlas(atlas);
    frames.Frame();
    ASSERT_TRUE(sprite->panel);
    struct Case {
        float value, stored;
        bool refreshed;
    } cases[] = {{10, 4, true}, {0, 0.25f, true}, {0.25f, 0.25f, false}, {-3, 0.25f, false}, {2, 2, true}};
    for (const Case& c : cases) {
        atlas->set_pixelSize(c.value);
        EXPECT_FLOAT_EQ(atlas->get_pixelSize(), c.stored) << c.value;
        // A refresh takes the sprite off its panel (it finds it again at its next update).
        EXPECT_EQ(!sprite->panel, c.refreshed) << c.value;
        frames.Frame();
        ASSERT_TRUE(sprite->panel);
    }
}

TEST_F(AtlasTest, ReplacementsNeverPointAtThemselvesOrAtEachOther) {
    UIAtlas* a = Atlas({Record("fromA")}, "A");
    UIAtlas* b = Atlas({Record("fromB")}, "B");
    a->set_replacement(a);
    EXPECT_EQ(a->get_replacement(), nullptr);
    a->set_replacement(b);
    EXPECT_EQ(a->GetSprite(Str::New("fromB"))->name->ToUTF8(), "fromB");
    EXPECT_EQ(a->GetSprite(Str::New("fromA")), nullptr);
    b->set_replacement(a);  // A's replacement is B: cleared first
    EXPECT_EQ(a->get_replacement(), nullptr);
    EXPECT_EQ(b->get_replacement(), a);
    EXPECT_TRUE(UIAtlas::CheckIfRelated(a, b));
    EXPECT_TRUE(UIAtlas::CheckIfRelated(b, a));
    EXPECT_FALSE(UIAtlas::CheckIfRelated(a, nullptr));
}

// Chains come with downloaded bundles: a stored loop of three atlases must neither hang nor overflow the
// stack. A walk ends at the first atlas met a second time.
TEST_F(AtlasTest, AReplacementLoopOfThreeEndsAtTheAtlasMetTwice) {
    UIAtlas* a = Atlas({Record("fromA", 1)}, "A");
    UIAtlas* b = Atlas({Record("fromB", 2)}, "B");
    UIAtlas* c = Atlas({Record("fromC", 3)}, "C");
    liroTest::TestUI ui = MakeUI();
    auto* sprite = scene.Child(ui.root, "Sprite")->AddComponent<UISprite>();
    sprite->set_atlas(c);
    a->set_replacement(b);
    b->set_replacement(c);
    c->set_replacement(a);  // closes the loop; its refresh walks the loop once
    EXPECT_EQ(c->get_replacement(), a);
    EXPECT_EQ(a->GetChainEnd(), a);
    EXPECT_EQ(b->GetChainEnd(), b);
    EXPECT_EQ(a->GetSprite(Str::New("fromA"))->x, 1);
    EXPECT_EQ(c->GetSprite(Str::New("fromC"))->x, 3);
    a->set_pixelSize(2);
    EXPECT_FLOAT_EQ(a->get_pixelSize(), 2);
    EXPECT_FLOAT_EQ(b->get_pixelSize(), 1);
    a->MarkAsChanged();
    EXPECT_FALSE(a->get_premultipliedAlpha());
    EXPECT_EQ(a->get_texture(), nullptr);
    EXPECT_EQ(Names(b->GetListOfSprites(Str::New("from"))), (std::vector<std::string>{"fromB"}));
    EXPECT_TRUE(UIAtlas::CheckIfRelated(a, c));
    // A chain that enters the loop ends where it meets it again.
    UIAtlas* x = Atlas({Record("fromX")}, "X");
    x->set_replacement(b);
    EXPECT_EQ(x->GetChainEnd(), b);
    EXPECT_EQ(x->GetSprite(Str::New("fromB"))->x, 2);
}

TEST_F(AtlasTest, PremultipliedAlphaComesFromTheShadersNameAndIsSettledPerMaterial) {
    std::string text = LiroShaderTextFor("Unlit/Transparent Colored");
    const std::string from = "\"Unlit/Transparent Colored\"";
    text.replace(text.find(from), from.size(), "\"Custom/premultiplied look\"");
    shaders.Add(text);
    struct Case {
        const char* shader;
        bool premultiplied;
    } cases[] = {{"Unlit/Premultiplied Colored", true},
                 {"Unlit/Transparent Colored", false},
                 {"Custom/premultiplied look", false}};
    for (const Case& c : cases) {
        UIAtlas* atlas = Atlas({Record("a")});
        atlas->set_spriteMaterial(shaders.MaterialFor(c.shader));
        EXPECT_FALSE(atlas->get_premultipliedAlpha()) << "a first material leaves the cache at false: " << c.shader;
        atlas->set_spriteMaterial(shaders.MaterialFor(c.shader));
        EXPECT_EQ(atlas->get_premultipliedAlpha(), c.premultiplied) << c.shader;
    }
}

TEST_F(AtlasTest, MarkAsChangedRefreshesOnlyTheSpritesOfRelatedAtlases) {
    liroTest::TestUI ui = MakeUI();
    UIAtlas* a = Atlas({Record("a")}, "A");
    UIAtlas* b = Atlas({Record("b")}, "B");
    UIAtlas* other = Atlas({Record("o")}, "Other");
    for (UIAtlas* atlas : {a, b, other}) atlas->set_spriteMaterial(shaders.MaterialFor("Unlit/Transparent Colored"));
    a->set_replacement(b);
    auto* sa = scene.Child(ui.root, "SA")->AddComponent<UISprite>();
    auto* sb = scene.Child(ui.root, "SB")->AddComponent<UISprite>();
    auto* so = scene.Child(ui.root, "SO")->AddComponent<UISprite>();
    sa->set_atlas(a);
    sb->set_atlas(b);
    so->set_atlas(other);
    EXPECT_EQ(sa->get_spriteName()->ToUTF8(), "b");  // A forwards to B
    frames.Frame();
    ASSERT_TRUE(sa->panel && sb->panel && so->panel);
    b->MarkAsChanged();
    EXPECT_FALSE(sa->panel);
    EXPECT_FALSE(sb->panel);
    EXPECT_TRUE(so->panel);
    EXPECT_EQ(sa->get_atlas(), a);  // the same atlas, set again
}

TEST_F(AtlasTest, LegacyRecordsUpgradeFromPixelsAndFromTextureCoordinates) {
    struct Case {
        UIAtlasCoordinates coordinates;
        Rect outer, inner;
        int textureSize;  // 0: no texture, 512 assumed
    } cases[] = {
        {UIAtlasCoordinates::Pixels, {10, 20, 30, 40}, {13, 24, 20, 30}, 256},
        // The same sprite in texture coordinates of a 256 x 256 texture (y up, so yMin is the bottom).
        {UIAtlasCoordinates::TexCoords, Rect::MinMaxRect(10 / 256.0f, 1 - 60 / 256.0f, 40 / 256.0f, 1 - 20 / 256.0f),
         Rect::MinMaxRect(13 / 256.0f, 1 - 54 / 256.0f, 33 / 256.0f, 1 - 24 / 256.0f), 256},
        {UIAtlasCoordinates::TexCoords, Rect::MinMaxRect(10 / 512.0f, 1 - 60 / 512.0f, 40 / 512.0f, 1 - 20 / 512.0f),
         Rect::MinMaxRect(13 / 512.0f, 1 - 54 / 512.0f, 33 / 512.0f, 1 - 24 / 512.0f), 0},
    };
    for (const Case& c : cases) {
        auto* atlas = scene.Make("Legacy")->AddComponent<UIAtlas>();
        auto* legacy = managed::New<UIAtlasSprite>();
        legacy->name = Str::New("old");
        legacy->outer = c.outer;
        legacy->inner = c.inner;
        legacy->paddingLeft = 0.1f;
        legacy->paddingBottom = 0.25f;
        StoredField<managed::Ptr<managed::List<UIAtlasSprite*>>>(atlas, "sprites")->Add(legacy);
        StoredField<UIAtlasCoordinates>(atlas, "mCoordinates") = c.coordinates;
        // Without a material nothing upgrades.
        EXPECT_EQ(atlas->GetSprite(Str::New("old")), nullptr);
        MorvaEngine::Texture2D* tex = nullptr;
        if (c.textureSize != 0) {
            tex = managed::New<MorvaEngine::Texture2D>(c.textureSize, c.textureSize);
            scene.TrackObject(tex);
        }
        atlas->set_spriteMaterial(shaders.MaterialFor("Unlit/Transparent Colored", tex));
        UISpriteData* sd = atlas->GetSprite(Str::New("old"));
        ASSERT_NE(sd, nullptr) << int(c.coordinates);
        const std::vector<int> got{sd->x,
                                   sd->y,
                                   sd->width,
                                   sd->height,
                                   sd->borderLeft,
                                   sd->borderRight,
                                   sd->borderTop,
                                   sd->borderBottom,
                                   sd->paddingLeft,
                                   sd->paddingBottom,
                                   sd->paddingRight,
                                   sd->paddingTop};
        // 10..40 across, 20..60 down; the inner rectangle 13..33 across, 24..54 down.
        EXPECT_EQ(got, (std::vector<int>{10, 20, 30, 40, 3, 7, 4, 6, 3, 10, 0, 0})) << int(c.coordinates);
        EXPECT_EQ(StoredField<managed::Ptr<managed::List<UIAtlasSprite*>>>(atlas, "sprites")->Count(), 0);
    }
}

}  // namespace atlastest
