// Every icon and sound the view templates name has its file among the shipped assets: a renamed sprite or
// clip would otherwise only show as a plain quad or silence, with one line on stderr.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ViewFixture.hpp"
#include "engine/Audio.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Particles.hpp"
#include "engine/Resources.hpp"
#include "views/ViewAssets.hpp"

namespace view_test {
namespace {

const std::filesystem::path& Assets() {
    static const std::filesystem::path folder =
        std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "assets";
    return folder;
}

// Collects what the templates' objects refer to, in every child, shown or hidden.
struct Names {
    std::vector<std::string> icons;
    std::vector<std::string> clips;

    void From(engine::GameObject& root) {
        std::vector<engine::SpriteRenderer*> sprites;
        root.GetComponentsInChildren(sprites, true);
        for (const auto* s : sprites)
            if (s->sprite) icons.push_back(s->sprite->texture.empty() ? s->sprite->name : s->sprite->texture);
        std::vector<engine::MeshRenderer*> meshes;
        root.GetComponentsInChildren(meshes, true);
        for (const auto* m : meshes)
            if (m->sharedMaterial && !m->sharedMaterial->texture.empty())
                icons.push_back(m->sharedMaterial->texture);
        std::vector<engine::ParticleRenderer*> particles;
        root.GetComponentsInChildren(particles, true);
        for (const auto* p : particles)
            if (p->sharedMaterial && !p->sharedMaterial->texture.empty())
                icons.push_back(p->sharedMaterial->texture);
        std::vector<engine::AudioSource*> sources;
        root.GetComponentsInChildren(sources, true);
        for (const auto* a : sources)
            if (a->clip) clips.push_back(a->clip->name);
    }
};

using AssetFiles = ViewFixture;

TEST_F(AssetFiles, EveryIconAndClipOfTheViewTemplatesHasAFile) {
    Names names;
    for (const char* name :
         {"Block", "Tile", "BlockExplodeSound", "BlockPlaceSound", "BlockSwitchSound", "ExplosionParticle",
          "ExplosionColorfulParticle", "SmokeParticle", "WoodPieceParticle"}) {
        engine::GameObject* object = engine->GetResources().Instantiate(name);
        ASSERT_NE(object, nullptr) << name;
        names.From(*object);
    }
    // The templates must name some of each, or this test would pass by looking at nothing.
    EXPECT_GE(names.icons.size(), 6u);
    EXPECT_EQ(names.clips.size(), 3u);
    for (const auto& icon : names.icons)
        EXPECT_TRUE(std::filesystem::is_regular_file(Assets() / "icons" / (icon + ".svg")))
            << "icons/" << icon << ".svg";
    for (const auto& clip : names.clips)
        EXPECT_TRUE(std::filesystem::is_regular_file(Assets() / "sounds" / (clip + ".wav")))
            << "sounds/" << clip << ".wav";
}

// Colour-blind players tell cubes apart by their marks: every cube colour has its own, and the landing
// preview of a block shows the same mark as the cube it will become (a refused spot its cross).
TEST_F(AssetFiles, EveryCubeColourAndItsLandingPreviewCarryTheSameOwnMark) {
    std::vector<std::string> marks;
    for (const std::string* cube :
         {&blockConfig.RainbowMaterial(), &blockConfig.BlackMaterial(), &blockConfig.PinkMaterial(),
          &blockConfig.YellowMaterial(), &blockConfig.BlueMaterial(), &blockConfig.RedMaterial(),
          &blockConfig.PurpleMaterial(), &blockConfig.GreenMaterial()}) {
        const engine::MaterialPtr material = engine->GetResources().FindMaterial(*cube);
        const engine::MaterialPtr ghost = engine->GetResources().FindMaterial(GhostMaterialName(*cube));
        ASSERT_TRUE(material && ghost) << *cube;
        EXPECT_FALSE(material->texture.empty()) << *cube;
        EXPECT_EQ(ghost->texture, material->texture) << *cube;
        EXPECT_LT(ghost->color.a, 1.0f) << *cube << "'s preview is see-through";
        EXPECT_EQ(std::count(marks.begin(), marks.end(), material->texture), 0) << *cube;
        marks.push_back(material->texture);
    }
    const engine::MaterialPtr refused = engine->GetResources().FindMaterial(RefusedGhostMaterial);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->texture.empty());
}

}  // namespace
}  // namespace view_test
