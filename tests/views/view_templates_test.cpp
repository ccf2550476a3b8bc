// Every template name the game asks for gives a pooled view of the right class, under "Views".

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/ViewFixture.hpp"
#include "engine/Scene.hpp"
#include "views/BlockBehaviour.hpp"
#include "views/ParticleBehaviour.hpp"
#include "views/SoundBehaviour.hpp"
#include "views/TileBehaviour.hpp"
#include "views/ToastTextBehaviour.hpp"

namespace view_test {
namespace {

// Each case ties an asset name to the extra components its view needs and to a check of the view's
// class. The parameterised test builds an entity from a case, adds the asset name, runs one frame
// and then looks at the view that came of it, so a new template needs just one more line in the
// list below.
struct TemplateCase {
    const char* name;
    // Null where the basics are enough, as for ToastText. The test checks it before the call,
    // since calling an empty std::function throws.
    std::function<void(GameEntity*)> prepare;  // what the creating code gives the entity besides the basics
    std::function<bool(GameEntity*)> isRightView;
};

template <class T>
std::function<bool(GameEntity*)> ViewIs() {
    // hasView() comes first, so view() is not read from an entity that has none. The cast gives
    // null for a view of an unrelated class, while a class derived from T would also pass.
    return [](GameEntity* e) { return e->hasView() && dynamic_cast<T*>(e->view().IView) != nullptr; };
}

void AsParticle(GameEntity* e) {
    e->AddParticle(false, false, 0, Color(1.0f, 1.0f, 1.0f, 1.0f));
}
void AsSound(GameEntity* e) {
    e->isSound(true);
}

class ViewTemplates : public ViewFixture, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(ViewTemplates, NameGivesItsViewUnderViews) {
    const TemplateCase& c = GetParam();
    EnsureSystems();
    GameEntity* e = game().CreateEntity();
    e->AddPosition(Float3(0.0f));
    e->AddRotation(Float3(90.0f, 0.0f, 0.0f));
    e->AddScale(Float3(1.0f));
    // The extra components go on before the asset name, so the entity is complete by the time its
    // view is asked for.
    if (c.prepare) c.prepare(e);
    e->AddAsset(c.name);
    Frame();
    // An ASSERT, because the lines below need the view's object; a failure ends this case and the
    // other names still run.
    ASSERT_TRUE(c.isRightView(e)) << c.name;
    engine::GameObject* object = ObjectOf(e);
    EXPECT_EQ(object->Name(), c.name);
    EXPECT_EQ(object->GetTransform()->Parent(), engine->GetScene().Find("Views")->GetTransform());
}

INSTANTIATE_TEST_SUITE_P(
    Game, ViewTemplates,
    ::testing::Values(TemplateCase{"Block", [](GameEntity* e) { e->AddBlockColor(Int3(1, 0, 0)); },
                                   ViewIs<BlockBehaviour>()},
                      TemplateCase{"Tile",
                                   [](GameEntity* e) {
                                       e->isEmpty(true);
                                       e->AddTile(Int2(0, 0));
                                   },
                                   ViewIs<TileBehaviour>()},
                      TemplateCase{"ToastText", nullptr, ViewIs<ToastTextBehaviour>()},
                      TemplateCase{"BlockExplodeSound", AsSound, ViewIs<SoundBehaviour>()},
                      TemplateCase{"BlockPlaceSound", AsSound, ViewIs<SoundBehaviour>()},
                      TemplateCase{"BlockSwitchSound", AsSound, ViewIs<SoundBehaviour>()},
                      TemplateCase{"ExplosionColorfulParticle", AsParticle, ViewIs<ParticleBehaviour>()},
                      TemplateCase{"ExplosionParticle", AsParticle, ViewIs<ParticleBehaviour>()},
                      TemplateCase{"SmokeParticle", AsParticle, ViewIs<ParticleBehaviour>()},
                      TemplateCase{"WoodPieceParticle", AsParticle, ViewIs<ParticleBehaviour>()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace view_test
