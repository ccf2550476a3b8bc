// The shipped game on every screen shape: cubes seen inside their tiles, the board between the top bands
// and the slots, and nothing of the interface over the board, the slots or each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "automation/ScriptRunner.hpp"
#include "common/SessionFixture.hpp"
#include "config/AssetLoader.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/RectTransform.hpp"
#include "engine/Scene.hpp"
#include "engine/Text.hpp"
#include "engine/Transform.hpp"
#include "engine/UiTextLayout.hpp"
#include "engine/sdl/Fonts.hpp"
#include "ui/UiFactory.hpp"
#include "views/ViewTemplates.hpp"

namespace {

// A rectangle in screen pixels, y growing upwards. It starts inside out, so the first Add sets all
// four edges: adding (3, 4) gives left = right = 3 and bottom = top = 4.
struct Box {
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    void Add(Float2 p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    // True just for a box whose edges are still inside out; a single point already counts as not
    // empty.
    bool Empty() const { return left > right; }
    // Each edge may stick out by slack pixels: with 0.5, a left edge at -0.4 still lies inside one
    // at 0. An empty box passes as inside any ordinary box, so callers must make sure there was
    // something to measure.
    bool Inside(const Box& o, float slack = 0.5f) const {
        return left >= o.left - slack && right <= o.right + slack && bottom >= o.bottom - slack &&
               top <= o.top + slack;
    }
    // The comparisons are strict, so boxes that only share an edge, such as 0 to 10 and 10 to 20,
    // do not overlap. An empty box overlaps nothing.
    bool Overlaps(const Box& o) const {
        return !Empty() && !o.Empty() && left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
}

struct Screen {
    int width, height;
};
// Four upright shapes, then two wide ones. EveryTextFitsItsBox picks entries 0, 2 and 5 by index,
// so reordering this list changes what it measures.
const Screen kScreens[] = {{540, 960}, {1080, 1920}, {1080, 2340}, {1536, 2048}, {1920, 1080}, {1366, 768}};

// One session and one runner serve a whole test; levels and screen sizes are switched on the
// running game rather than by starting it anew.
class ScreenLayoutTest : public testing_support::SessionFixture {
  protected:
    void SetUp() override {
        auto configs = AssetLoader::Load(HB_ASSETS_DIR);
        // Must be read before the configs are moved into Start.
        levelCount = int(configs->levelSet.LevelConfigs().size());
        Start(std::move(configs));
        runner = std::make_unique<ScriptRunner>(*session, out, err);
    }
    void TearDown() override {
        // The runner was built on the session, so it goes before the base fixture tears down.
        runner.reset();
        SessionFixture::TearDown();
    }
    // The ASSERT leaves only this helper: a failed script marks the test as failed, but the caller
    // carries on unless it checks.
    void Run(const std::string& script) {
        std::istringstream in(script);
        ASSERT_EQ(runner->Run(in, "layout.script"), 0) << err.str();
    }

    // Bounds an upright block on screen by projecting its eight corners, since under a tilted or
    // perspective view any of them may be outermost. Bottom and top are absolute world heights;
    // the y of centre and half is not used.
    Box Project(Float3 centre, Float3 half, float bottom, float top) const {
        const engine::Camera* camera = engine::Camera::Main();
        Box box;
        for (float dx : {-1.0f, 1.0f})
            for (float dz : {-1.0f, 1.0f})
                for (float y : {bottom, top}) {
                    const Float3 p(centre.x + dx * half.x, y, centre.z + dz * half.z);
                    const auto s = camera->WorldToScreenPoint(p);
                    box.Add({s.x, s.y});
                }
        return box;
    }
    // A cube standing in a cell of scale `s` at `centre`, and its tile's slab top.
    Box CubeOnScreen(Float3 centre, float s) const {
        // The cube is taken to stand half a cell below centre, which puts its top at -0.5 +
        // CubeSize cells from there. Its lower edge starts at the slab's top instead.
        const float h = CubeSize * s * 0.5f;
        return Project(centre, Float3(h, 0.0f, h), centre.y + TileSlabTop * s,
                       centre.y + (CubeSize - 0.5f) * s);
    }
    Box TileOnScreen(Float3 centre, float s) const {
        const float h = TileSlabSize * s * 0.5f;
        const float y = centre.y + TileSlabTop * s;
        // Equal bottom and top flatten the block to the slab's upper face.
        return Project(centre, Float3(h, 0.0f, h), y, y);
    }

    // Searches depth first, the root itself included, and returns the first match in child order,
    // or null.
    static engine::GameObject* FindUnder(engine::Transform* root, const std::string& name) {
        if (root->GetGameObject()->Name() == name) return root->GetGameObject();
        for (engine::Transform* child : root->Children())
            if (engine::GameObject* found = FindUnder(child, name)) return found;
        return nullptr;
    }
    // Looks only under PlayPanel, so an equal name elsewhere in the scene is not picked up; null
    // when the panel or the name is not found.
    engine::GameObject* Ui(const std::string& name) const {
        engine::GameObject* panel = session->engine().GetScene().Find("PlayPanel");
        return panel ? FindUnder(panel->GetTransform(), name) : nullptr;
    }
    // Gives an empty box for a null object or one without a RectTransform.
    static Box RectBox(engine::GameObject* object) {
        Box box;
        if (!object) return box;
        if (auto* rect = object->GetComponent<engine::RectTransform>())
            for (const engine::Float2& c : rect->GetWorldCorners())
                box.Add({c.x, c.y});
        return box;
    }

    int levelCount = 0;
    std::ostringstream out, err;
    // Created in SetUp once there is a session to drive. Declared after the streams it was given,
    // so it is destroyed before them.
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScreenLayoutTest, EveryLevelFitsEveryScreen) {
    for (const Screen& screen : kScreens) {
        headless->SetScreen(screen.width, screen.height);
        for (int level = 1; level <= levelCount; ++level) {
            // The waiting lets the new level and its moving pieces come to rest before anything is
            // measured.
            Run("debug LevelNo " + std::to_string(level) + "\nseconds 1\nsettle\n");
            SCOPED_TRACE(::testing::Message() << screen.width << "x" << screen.height << " level " << level);
            GameContext& game = contexts().game;
            const float s = game.tileScale().Value.x;
            const float w = float(screen.width), h = float(screen.height);

            Box board;
            std::vector<GameEntity*> entities;
            game.GetGroup(GameMatcher::Tile()).GetEntities(entities);
            int largest = 0;
            // Positions count from 0, so a furthest cell of 7 in either direction means a board 8
            // cells wide.
            for (GameEntity* e : entities)
                largest = std::max({largest, e->tile().Position.x + 1, e->tile().Position.y + 1});
            for (GameEntity* e : entities) {
                // Entities with a tile and a block colour are cubes lying on the board; the
                // board's box is made from the bare tiles.
                if (e->hasBlockColor()) continue;
                const Box tile = TileOnScreen(e->position().Value, s);
                board.Add({tile.left, tile.bottom});
                board.Add({tile.right, tile.top});
            }
            // Resting cubes stay inside their tile on every board up to 8 × 8.
            for (GameEntity* e : entities) {
                if (!e->hasBlockColor() || largest > 8) continue;
                const Box cube = CubeOnScreen(e->position().Value, s);
                // The tile is projected at the cube's own position, and no slack is allowed below,
                // not even the usual half pixel.
                const Box tile = TileOnScreen(e->position().Value, s);
                EXPECT_TRUE(cube.Inside(tile, 0.0f)) << "cube " << cube << " over tile " << tile;
            }

            // The offered blocks, all their cubes.
            Box slots;
            std::vector<GameEntity*> blocks;
            game.GetGroup(GameMatcher::BlockColor()).GetEntities(blocks);
            for (GameEntity* b : blocks) {
                // A coloured entity with a tile is already on the board, and one without a
                // position has no place to measure; what remains is on offer.
                if (b->hasTile() || !b->hasPosition()) continue;
                const float bs = b->hasScale() ? b->scale().Value.x : 1.0f;
                // The block's own cell at offset (0, 0) comes first, then the offsets of its
                // group: Positions of {(1, 0)} gives two cells.
                std::vector<Int2> cells{Int2(0)};
                if (b->hasBlockGroup())
                    cells.insert(cells.end(), b->blockGroup().Positions.begin(),
                                 b->blockGroup().Positions.end());
                for (Int2 c : cells) {
                    // Offsets are in cells and shrink with the block: at scale 0.5, cell (1, 0)
                    // lies 0.5 units along x.
                    const Float3 p = b->position().Value + Float3(float(c.x), 0.0f, float(c.y)) * bs;
                    // CubeOnScreen expects a centre half a cell above the base, so the position is
                    // raised by that much; the top then comes to p.y + CubeSize * bs.
                    const Box cube = CubeOnScreen(p + Float3(0.0f, 0.5f * bs, 0.0f), bs);
                    slots.Add({cube.left, cube.bottom});
                    slots.Add({cube.right, cube.top});
                }
            }

            const Box whole{0.0f, 0.0f, w, h};
            EXPECT_TRUE(board.Inside(whole)) << "board " << board;
            EXPECT_TRUE(slots.Inside(whole)) << "slots " << slots;
            EXPECT_FALSE(board.Overlaps(slots)) << "board " << board << " slots " << slots;

            // Every piece of the interface that shows during play keeps off the board, the slots and the
            // others, shown or not: each has its own place.
            const char* pieces[] = {"LevelText",  "CoinCounter", "ScorePanel", "TutorialCard",
                                    "ComboPanel", "colorinfo",   "hammer",     "brush",
                                    "switch",     "settings",    "restart"};
            std::vector<std::pair<std::string, Box>> boxes;
            for (const char* name : pieces) {
                engine::GameObject* object = Ui(name);
                // Pieces that do not hang under PlayPanel are looked up in the whole scene.
                if (!object) object = session->engine().GetScene().Find(name);
                // Stops the test here, because a missing piece would yield an empty box and pass
                // each check below.
                ASSERT_NE(object, nullptr) << name;
                Box box = RectBox(object);
                // The booster buttons' price tags hang below them.
                if (engine::GameObject* price = FindUnder(object->GetTransform(), "Price")) {
                    const Box tag = RectBox(price);
                    box.Add({tag.left, tag.bottom});
                    box.Add({tag.right, tag.top});
                }
                EXPECT_TRUE(box.Inside(whole)) << name << " " << box;
                EXPECT_FALSE(box.Overlaps(board)) << name << " " << box << " board " << board;
                EXPECT_FALSE(box.Overlaps(slots)) << name << " " << box << " slots " << slots;
                // Compares with earlier pieces only, and the piece is added after the loop, so it
                // never meets itself and each pair is checked once: 11 pieces make 55 pairs.
                for (const auto& [other, otherBox] : boxes)
                    EXPECT_FALSE(box.Overlaps(otherBox))
                        << name << " " << box << " " << other << " " << otherBox;
                boxes.emplace_back(name, box);
            }
            // The tutorial's closing words share the card's place, never the board's.
            const Box endText = RectBox(Ui("TutorialEndText"));
            EXPECT_FALSE(endText.Overlaps(board)) << "end text " << endText;
            EXPECT_FALSE(endText.Overlaps(slots)) << "end text " << endText;
        }
    }
}

// Lays out each visible text with both measurers and requires every resulting line to stay within
// the text's own rectangle, level by level.
TEST_F(ScreenLayoutTest, EveryTextFitsItsBox) {
    // Measured both as headless runs lay texts out and with the real faces a window draws, the bold one
    // (wider than the regular at the same size) included.
    engine::ApproxTextMeasurer approx;
    engine::sdl::FontLibrary fonts({"/usr/share/fonts/truetype/dejavu"});
    ASSERT_TRUE(fonts.Available());
    // Equal indices would mean that bold text is measured with the regular, narrower face, and the
    // check would say nothing about bold.
    ASSERT_NE(fonts.FontIndex(ui::kBoldFont), fonts.FontIndex("DejaVuSans"))
        << ui::kBoldFont << " is missing";
    const std::pair<const char*, const engine::TextMeasurer*> measurers[] = {{"rough", &approx},
                                                                             {"real", &fonts}};
    std::vector<engine::UiTextLine> lines;
    // The smallest upright screen, the narrowest shape and a wide one.
    for (const Screen& screen : {kScreens[0], kScreens[2], kScreens[5]}) {
        headless->SetScreen(screen.width, screen.height);
        for (int level = 1; level <= levelCount; ++level) {
            Run("debug LevelNo " + std::to_string(level) + "\nseconds 1\n");
            const auto& texts = session->engine().GetScene().List<engine::Text>();
            for (engine::Text* text : texts) {
                engine::GameObject* object = text->GetGameObject();
                auto* rect = object->GetComponent<engine::RectTransform>();
                // Hidden and empty texts draw nothing, and without a rectangle there is no box to
                // fit.
                if (!rect || !object->ActiveInHierarchy() || text->text.empty()) continue;
                Box box;
                for (const auto& c : rect->GetWorldCorners())
                    box.Add({c.x, c.y});
                for (const auto& [kind, measurer] : measurers) {
                    lines.clear();
                    engine::LayoutText(*text, *rect, *measurer, lines);
                    for (const auto& line : lines) {
                        Box drawn;
                        for (const auto& c : line.corners)
                            drawn.Add({c.x, c.y});
                        // One pixel of slack on each side, twice the default.
                        EXPECT_TRUE(drawn.Inside(box, 1.0f))
                            << object->Name() << " '" << text->text << "' " << drawn << " in " << box
                            << " at " << screen.width << "x" << screen.height << " level " << level << ", "
                            << kind << " measures";
                    }
                }
            }
        }
    }
}

}  // namespace
