// The play panel's part of the UI builder: HUD, boosters, colour reference, combo and tutorial.
#include <string>
#include <vector>

#include "engine/Button.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Particles.hpp"
#include "engine/RectTransform.hpp"
#include "engine/Text.hpp"
#include "ui/BoosterButtonBehaviour.hpp"
#include "ui/ComboPanelBehaviour.hpp"
#include "ui/FingerBehaviour.hpp"
#include "ui/GameUi.hpp"
#include "ui/GameUiBuild.hpp"
#include "ui/KeyShortcutBehaviour.hpp"
#include "ui/LevelTextBehaviour.hpp"
#include "ui/PlayPanelBehaviour.hpp"
#include "ui/ScorePanelBehaviour.hpp"
#include "ui/TutorialHandBehaviour.hpp"
#include "ui/UiFactory.hpp"
#include "views/BoardFraming.hpp"

namespace ui {
namespace {

// Centres of the screen bands' contents, from the top or the bottom edge.
constexpr float CardCentre = (screen_bands::CardTop + screen_bands::CardBottom) * 0.5f;
// The card and banner centres are distances down from the top edge, so they are negated when
// placed against kTop. ControlsCentre is a distance up from the bottom edge and is used as it
// stands with kBottom.
constexpr float BannerCentre = (screen_bands::BannerTop + screen_bands::BannerBottom) * 0.5f;
constexpr float ControlsCentre = 185.0f;

// The emitter returned here is silent: it does not play on awake and its rate over time is zero.
// The caller has to give it a burst or a rate, and either start it or turn playOnAwake back on.
// `max` goes to the component's constructor, so it is fixed when the emitter is made.
engine::ParticleSystem* MakeParticles(const std::string& name, engine::RectTransform* parent, Float2 position,
                                      Color color, int max) {
    auto* rect = MakeRect(name, parent, Place::At(kCenter, position, {10.0f, 10.0f}));
    auto* particles = rect->GetGameObject()->AddComponent<engine::ParticleSystem>(max);
    particles->playOnAwake = false;
    particles->startColor = color;
    particles->startSpeed = {150.0f, 400.0f};
    particles->startSize = {10.0f, 24.0f};
    particles->startLifetime = {0.4f, 0.9f};
    particles->shapeAngle = 180.0f;
    particles->rateOverTime = 0.0f;
    return particles;
}

// Children are added from back to front (glow, icon, counter, price, reward, lock), so changing
// the order changes what covers what. `shine` is an optional output: pass null for a booster
// without a glow, otherwise it receives the glow object before the function returns.
BoosterButtonBehaviour* MakeBoosterButton(const std::string& name, BoosterType type,
                                          engine::RectTransform* parent, const Place& place,
                                          const std::string& icon, Color color, engine::GameObject** shine) {
    auto* button = MakeButton(name, parent, place, kPanel);
    auto* rect = RectOf(button->GetGameObject());
    auto* behaviour = button->GetGameObject()->AddComponent<BoosterButtonBehaviour>();
    behaviour->boosterType = type;
    behaviour->button = button;
    // The glow is 60 units larger than the button, which leaves 30 showing on each side: a 220
    // button gets a 280 glow. The corner radius grows by the same 30, so the two outlines stay
    // parallel round the corners.
    if (shine != nullptr) {
        auto* glow =
            Shaped(MakeImage("Shine", rect, Place::At(kCenter, {0.0f, 0.0f}, place.size + Float2(60.0f)),
                             Color(color.r, color.g, color.b, 0.45f)),
                   {kButtonSurface.radius + 30.0f, 0.0f, 0.0f});
        glow->GetGameObject()->SetActive(false);
        *shine = glow->GetGameObject();
    }
    // The icon takes 62% of the button, about 136 units on a 220 button, and sits 10 above the
    // centre.
    auto* iconImage =
        MakeImage("Icon", rect, Place::At(kCenter, {0.0f, 10.0f}, place.size * 0.62f), color, icon);
    // Only the icon dims: tinting the button's own image would paint over its panel colour.
    behaviour->graphics = {iconImage};
    // Only the icon turns, so the frame, the counter and the price stay upright.
    behaviour->rotateTransform = iconImage->GetTransform();
    button->OnClick().AddListener([behaviour] { behaviour->OnBoosterButtonClicked(); });
    // The switch button ends here with only its icon. Its counter, price, reward and lock fields
    // are never assigned by this function, so code shared between booster types must not count on
    // them.
    if (type == BoosterType::ChangeSlots) return behaviour;

    // A radius of 35 is half of the 70 side, which makes the counter badge a circle.
    auto* counter =
        Shaped(MakeImage("Counter", rect, Place::At(kTopRight, {-10.0f, -10.0f}, {70.0f, 70.0f}), kAccent),
               {35.0f, 0.3f, 0.0f});
    behaviour->counterParent = counter->GetGameObject();
    behaviour->countText = Bold(MakeText("Count", counter->GetRectTransform(), Place::Fill(), "1", 40));

    auto* price =
        Shaped(MakeImage("Price", rect, Place::At(kBottom, {0.0f, -10.0f}, {170.0f, 60.0f}), kPanelDark),
               kChipSurface);
    behaviour->priceParent = price->GetGameObject();
    MakeImage("CoinIcon", price->GetRectTransform(), Place::At({0.0f, 0.5f}, {28.0f, 0.0f}, {44.0f, 44.0f}),
              kGold, "ui_coin");
    behaviour->priceText = Bold(MakeText("PriceText", price->GetRectTransform(),
                                         Place::At(kCenter, {20.0f, 0.0f}, {120.0f, 60.0f}), "", 38));

    // The reward takes exactly the same rectangle as the price, so the two overlap whenever both
    // are active.
    auto* reward = MakeRect("Reward", rect, Place::At(kBottom, {0.0f, -10.0f}, {170.0f, 60.0f}));
    behaviour->rewardParent = reward->GetGameObject();

    // The lock is the last child and fills the button, so its shade lies over the icon, the
    // counter and the price. It uses the button's own corner radius so that no dark corners stick
    // out.
    auto* lock = Shaped(MakeImage("Lock", rect, Place::Fill(), Color(0.05f, 0.05f, 0.1f, 0.75f)),
                        {kButtonSurface.radius, 0.0f, 0.0f});
    behaviour->lockParent = lock->GetGameObject();
    MakeImage("LockIcon", lock->GetRectTransform(), Place::At(kCenter, {0.0f, 25.0f}, {80.0f, 80.0f}), kWhite,
              "ui_lock");
    behaviour->unlockLevelText = MakeText("LockText", lock->GetRectTransform(),
                                          Place::At(kBottom, {0.0f, 40.0f}, {200.0f, 50.0f}), "", 34);
    lock->GetGameObject()->SetActive(false);
    return behaviour;
}

// The colour-merge chart: one row per mixed colour.
void BuildColorInfo(PlayPanelBehaviour& play, engine::RectTransform* panel) {
    // The backdrop is made before the chart so that it lies behind it. It draws nothing at zero
    // alpha, but as a button covering the whole panel it turns a click on it into a request to
    // close the chart.
    auto* backdrop = MakeButton("colorinfoClose", panel, Place::Fill(), Color(0.0f, 0.0f, 0.0f, 0.0f));
    play.colorInfoPanelBG = backdrop->GetGameObject()->GetComponent<engine::Image>();
    // The listener outlives this call, so it holds its own copy of a pointer to the component.
    PlayPanelBehaviour* target = &play;
    backdrop->OnClick().AddListener([target] { target->ShowColorMergeInfoPanel(false); });

    auto* chart = Shaped(MakeImage("ColorInfoPanel", panel,
                                   Place::At(kCenter, {0.0f, 100.0f}, {900.0f, 860.0f}), kPanel),
                         kCardSurface)
                      ->GetRectTransform();
    // Zero scale keeps the chart out of sight while its object stays active. Activating the object
    // is therefore not enough to show it: the scale has to be raised too.
    chart->GetTransform()->SetLocalScale(Float3(0.0f));
    play.colorInfoPanel = chart;
    Headline(MakeText("Header", chart, Place::At(kTop, {0.0f, -80.0f}, {840.0f, 100.0f}), "COLOUR MIXING", 64,
                      kWhite));
    // Each row shows its colours as cubes with their marks, so the chart reads without telling colours apart:
    // the mixed ones small on the left, the result beside them.
    struct Row {
        const char* text;
        const char* icon;
        // Empty for a row that is a hint and not a mixture. Such a row gets no small cubes, and
        // its icon moves left into their place.
        std::vector<const char*> from;
    };
    const Row rows[] = {
        {"Pink + Yellow = Red", "ui_cube_red", {"ui_cube_pink", "ui_cube_yellow"}},
        {"Pink + Blue = Purple", "ui_cube_purple", {"ui_cube_pink", "ui_cube_blue"}},
        {"Yellow + Blue = Green", "ui_cube_green", {"ui_cube_yellow", "ui_cube_blue"}},
        {"All three = Black", "ui_cube_black", {"ui_cube_pink", "ui_cube_yellow", "ui_cube_blue"}},
        {"Three in a row explode!", "ui_tutorial_colorsum", {}},
    };
    // Rows go down in steps of 125, so the five of them sit at -220, -345, -470, -595 and -720.
    // The last icon ends at -768 inside a chart 860 high; a sixth row at -845 would run over the
    // bottom edge.
    float y = -220.0f;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.from.size(); ++i) {
            // The small cubes are lined up from the right, so the last one is at x = 190 whatever
            // their number. Two cubes sit at 130 and 190, three at 70, 130 and 190. The 60 step
            // leaves a gap of 4 between cubes 56 wide. The unsigned subtraction cannot wrap,
            // because i stays below the size.
            const float x = 190.0f - 60.0f * float(row.from.size() - 1 - i);
            MakeImage("Mixed", chart, Place::At(kTopLeft, {x, y}, {56.0f, 56.0f}), kWhite, row.from[i]);
        }
        // At x = 280 the result's left edge is at 232, clear of the last small cube, which ends at
        // 218.
        MakeImage("Swatch", chart,
                  Place::At(kTopLeft, {row.from.empty() ? 190.0f : 280.0f, y}, {96.0f, 96.0f}), kWhite,
                  row.icon);
        // The text box is 540 wide around x = 600, so it starts at 330, just past the result
        // icon's right edge at 328. Left alignment makes every row's text begin there, whatever
        // its length.
        MakeText("Row", chart, Place::At(kTopLeft, {600.0f, y}, {540.0f, 100.0f}), row.text, 44)->alignment =
            engine::TextAlignment::MiddleLeft;
        y -= 125.0f;
    }
}

// The card lives under TutorialPanel, while the arrow and the end text are children of the play
// panel itself. Hiding TutorialPanel therefore leaves those two as they are, and they must be
// shown and hidden separately.
void BuildTutorial(PlayPanelBehaviour& play, engine::RectTransform* panel) {
    auto* tutorial = MakeRect("TutorialPanel", panel, Place::Fill());
    play.tutorialPanel = tutorial->GetGameObject();
    auto* card = Shaped(MakeImage("TutorialCard", tutorial,
                                  Place::At(kTop, {0.0f, -CardCentre}, {940.0f, 236.0f}), kPanel),
                        kCardSurface)
                     ->GetRectTransform();
    play.tutorialPanelBG = card;
    // The icon gets no sprite and both texts start blank, because the card is reused for different
    // tutorial messages. The texts are shifted 110 to the right so that their boxes start 20 past
    // the icon.
    play.tutorialIcon =
        MakeImage("Icon", card, Place::At({0.0f, 0.5f}, {130.0f, 0.0f}, {180.0f, 180.0f}), kWhite);
    play.tutorialHeaderText =
        Bold(MakeText("Header", card, Place::At(kTop, {110.0f, -45.0f}, {680.0f, 70.0f}), "", 52, kGold));
    play.tutorialDescriptionText =
        MakeText("Description", card, Place::At(kTop, {110.0f, -155.0f}, {680.0f, 140.0f}), "", 40, kWhite);
    tutorial->GetGameObject()->SetActive(false);

    play.tutorialArrow = MakeImage("TutorialArrow", panel, Place::At(kCenter, {0.0f, 0.0f}, {90.0f, 110.0f}),
                                   kGold, "ui_arrow")
                             ->GetRectTransform();
    play.tutorialEndText = Headline(MakeText(
        "TutorialEndText", panel, Place::At(kTop, {0.0f, -CardCentre}, {960.0f, 200.0f}), "", 76, kGold));

    // The black cube's sprite and wording are handed over as data, to be put on the card when they
    // are needed.
    play.blackBlock = FindSprite("ui_black_block");
    play.blackBlockTutorialHeader = "Black cube";
    play.blackBlockTutorialDescription =
        "Pink, yellow and blue together make a black cube. It never clears on its own: smash it with the "
        "hammer.";
}

}  // namespace

// The play component is added first so that each later step can store its objects in it, but it is
// pushed to `widgets` last. Siblings are built from back to front: the HUD, the combo effects, the
// booster description, the controls, the tutorial, the colour chart and finally the finger.
void BuildPlayPanel(GameUi& ui, engine::RectTransform* root, std::vector<Widget*>& widgets) {
    auto* panel = MakeRect("PlayPanel", root, Place::Fill());
    ui.panels[std::size_t(PanelType::PlayPanel)] = panel->GetGameObject();
    auto* play = panel->GetGameObject()->AddComponent<PlayPanelBehaviour>();
    ui.playPanel = play;

    // Top: level, coins, score and the combo banner.
    auto* level = Headline(
        MakeText("LevelText", panel, Place::At(kTop, {0.0f, -90.0f}, {420.0f, 96.0f}), "Level 1", 64));
    ui.levelText = level->GetGameObject()->AddComponent<LevelTextBehaviour>();
    ui.levelText->text = level;
    // Slot 0 is the play panel's entry in ui.coinTexts. The call also receives `widgets`, so
    // anything it appends comes before the widgets pushed at the end of this function.
    BuildCoinCounter(ui, 0, panel, widgets);

    auto* scoreBar = Shaped(
        MakeImage("ScorePanel", panel, Place::At(kTop, {0.0f, -215.0f}, {760.0f, 72.0f}), kPanelDark), kPill);
    auto* scoreRect = scoreBar->GetRectTransform();
    auto* score = scoreBar->GetGameObject()->AddComponent<ScorePanelBehaviour>();
    score->fillImage = Shaped(MakeImage("ScoreFill", scoreRect, Place::Fill(), kGreen), kPill);
    // A filled image shows only a share of itself, so the rectangle can keep the bar's full width
    // while the amount changes. It starts at 0, in step with the "0/0" text.
    score->fillImage->SetType(engine::Image::Type::Filled);
    score->fillImage->SetFillMethod(engine::Image::FillMethod::Horizontal);
    score->fillImage->SetFillAmount(0.0f);
    score->scoreText = Headline(MakeText("ScoreText", scoreRect, Place::Fill(), "0/0", 44));
    // The bar is 760 wide, so its ends are 380 from the centre. Stopping at 370 keeps the spark 10
    // units inside each end. These limits, and the spark's starting position below, have to change
    // along with the bar's width.
    score->fillParticleStartPositionX = -370.0f;
    score->fillParticleEndPositionX = 370.0f;
    score->fillParticle = MakeParticles("ScoreSpark", scoreRect, {-370.0f, 0.0f}, kGold, 64);
    // This turns the silent emitter into a steady stream. At 60 particles a second living at most
    // 0.9 seconds, about 54 are alive at once, which fits under the limit of 64. It still has to
    // be started, as playOnAwake stays off.
    score->fillParticle->rateOverTime = 60.0f;
    score->fillParticle->looping = true;
    ui.scorePanel = score;
    play->scorePanel = scoreBar->GetGameObject();

    auto* combo = Shaped(
        MakeImage("ComboPanel", panel, Place::At(kTop, {0.0f, -BannerCentre}, {540.0f, 110.0f}), kPanelDark),
        kCardSurface);
    auto* comboRect = combo->GetRectTransform();
    ui.comboPanel = combo->GetGameObject()->AddComponent<ComboPanelBehaviour>();
    ui.comboPanel->scoreText = Headline(MakeText(
        "ComboText", comboRect, Place::At(kCenter, {0.0f, 12.0f}, {520.0f, 80.0f}), "COMBO!", 60, kGold));
    // The timer strip spans 6 to 22 units above the panel's lower edge, and the text box is raised
    // by 12 so that it begins just above it.
    ui.comboPanel->fillImage =
        Shaped(MakeImage("ComboFill", comboRect, Place::At(kBottom, {0.0f, 14.0f}, {480.0f, 16.0f}), kAccent),
               kPill);
    ui.comboPanel->fillImage->SetType(engine::Image::Type::Filled);
    play->comboPanelBehaviour = ui.comboPanel;

    // Combo effects: soft glows fading in from the left, right and bottom edges, below the top bar, each
    // with a burst of sparks.
    const float below = screen_bands::HudBottom;
    struct EdgeGlow {
        Place place;
        const char* sprite;
        // Degrees about the z axis. The pivot is the centre, so a half turn mirrors the left
        // edge's sprite for the right edge without moving its rectangle.
        float turn;
    };
    // The side glows stretch with the panel's height, so their size is an offset from it: -below
    // shortens them, and moving the centre down by half of that keeps the lower end on the bottom
    // edge. With 300 for `below` and a panel 1920 high, a glow is 1620 high and ends 300 under the
    // top. The bottom glow stretches in width instead and is 160 high.
    const EdgeGlow glows[3] = {
        {Place{{0.0f, 0.0f}, {0.0f, 1.0f}, {80.0f, -below / 2}, {160.0f, -below}, {0.5f, 0.5f}},
         "ui_edge_glow", 0.0f},
        {Place{{1.0f, 0.0f}, {1.0f, 1.0f}, {-80.0f, -below / 2}, {160.0f, -below}, {0.5f, 0.5f}},
         "ui_edge_glow", 180.0f},
        {Place{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 80.0f}, {0.0f, 160.0f}, {0.5f, 0.5f}}, "ui_edge_glow_up",
         0.0f}};
    for (int i = 0; i < 3; ++i) {
        auto* parent = MakeRect("ComboVisual" + std::to_string(i), panel, Place::Fill());
        ComboVisualSetup setup;
        setup.Parent = parent->GetGameObject();
        setup.Glow =
            MakeImage("Glow", parent, glows[i].place, Color(1.0f, 1.0f, 1.0f, 0.8f), glows[i].sprite);
        setup.Glow->GetTransform()->SetLocalEulerAngles(Float3(0.0f, 0.0f, glows[i].turn));
        auto* sparks = MakeParticles("Sparks", parent, {0.0f, 0.0f}, kWhite, 128);
        // The sparks play on awake, unlike the helper's default, so the burst needs no separate
        // play call once the inactive parent comes alive.
        sparks->playOnAwake = true;
        sparks->bursts = {{0.0f, 40}};
        sparks->colorOverLifetimeEnabled = true;
        // The colour stays white throughout; only the alpha changes, from 1 at birth to 0 at the
        // end of life, so sparks fade out and do not vanish abruptly.
        sparks->colorOverLifetime.SetKeys({{kWhite, 0.0f}, {kWhite, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
        setup.Particles = {sparks};
        parent->GetGameObject()->SetActive(false);
        // The setup is stored only after all its fields are filled, since later changes to the
        // local would not reach the stored one. Both lists grow together here, so the same index
        // means the same edge: 0 left, 1 right, 2 bottom.
        play->ComboVisualSetups.push_back(setup);
        play->comboParticles.push_back(sparks->GetGameObject());
    }
    // One burst of 120 fits under the limit of 256. Nothing is emitted until the system is played
    // explicitly.
    play->levelWinParticle = MakeParticles("LevelWinParticle", panel, {0.0f, 300.0f}, kGold, 256);
    play->levelWinParticle->bursts = {{0.0f, 120}};

    // Bottom: booster description layer behind the buttons, then the buttons.
    auto* layer = MakeRect("BoosterDescriptionLayer", panel, Place::Fill());
    // The armed booster's description takes the card's place; the shade stays under the controls, so the
    // board and the offered blocks stay in plain sight.
    play->gradientImage = MakeImage("Gradient", layer,
                                    Place{{0.0f, 0.0f},
                                          {1.0f, 0.0f},
                                          {0.0f, screen_bands::ControlsTop / 2},
                                          {0.0f, screen_bands::ControlsTop},
                                          {0.5f, 0.5f}},
                                    Color(0.05f, 0.05f, 0.12f, 0.6f), "ui_edge_glow_up");
    auto* description =
        Shaped(MakeImage("BoosterDescriptionPanel", layer,
                         Place::At(kTop, {0.0f, -CardCentre}, {760.0f, 220.0f}), kPanel, {}, true),
               kCardSurface)
            ->GetRectTransform();
    play->boosterDescriptionPanel = description;
    play->boosterDescriptionImage =
        MakeImage("Icon", description, Place::At({0.0f, 0.5f}, {75.0f, 0.0f}, {110.0f, 110.0f}), kWhite);
    play->boosterDescriptionText =
        MakeText("Description", description, Place::At(kCenter, {55.0f, 0.0f}, {520.0f, 190.0f}), "", 38);
    auto* close = MakeButton("boosterInfoClose", description,
                             Place::At(kTopRight, {-10.0f, -10.0f}, {70.0f, 70.0f}), kAccent, "X", 40);
    close->OnClick().AddListener([play] { play->CloseBoosterInfo(); });
    play->hammerBoosterIcon = FindSprite("ui_hammer");
    play->brushBoosterIcon = FindSprite("ui_brush");
    play->hammerBoosterDescription =
        "Hammer: tap a cube to smash it, or tap a wooden tile to break the wood.";
    play->brushBoosterDescription = "Brush: tap a tile to paint a rainbow cube that matches any colour.";
    // The panel and its layer are switched off separately, so both must be activated before a
    // description can be seen.
    description->GetGameObject()->SetActive(false);
    layer->GetGameObject()->SetActive(false);

    // The button shares the score bar's height on screen. On a canvas 1080 wide the bar ends at x
    // = 920 and the button starts at 945, so widening either one by much makes them collide.
    auto* colorRef =
        MakeButton("colorinfo", panel, Place::At(kTopRight, {-80.0f, -215.0f}, {110.0f, 110.0f}), kPanel);
    auto* colorRefRect = RectOf(colorRef->GetGameObject());
    play->colorRefImage = colorRefRect;
    play->colorRefButtonInfoImage =
        MakeImage("Icon", colorRefRect, Place::At(kCenter, {0.0f, 0.0f}, {96.0f, 96.0f}), kWhite,
                  "ui_palette")
            ->GetRectTransform();
    play->colorRefInfoImage = Shaped(MakeImage("colorinfoBadge", colorRefRect,
                                               Place::At(kTopRight, {-8.0f, -8.0f}, {40.0f, 40.0f}), kAccent),
                                     kPill)
                                  ->GetRectTransform();
    Bold(MakeText("Label", play->colorRefInfoImage, Place::Fill(), "!", 36));
    colorRef->OnClick().AddListener([play] { play->ShowColorMergeInfoPanel(true); });

    // The switch has no glow, hence the null, and its type also skips the counter, price and lock.
    // It is smaller than the two boosters beside it but shares their centre line.
    ui.blockSwitch = MakeBoosterButton("switch", BoosterType::ChangeSlots, panel,
                                       Place::At(kBottom, {0.0f, ControlsCentre}, {170.0f, 170.0f}),
                                       "ui_switch", kBlue, nullptr);
    play->blockSwitchButton = RectOf(ui.blockSwitch->GetGameObject());
    // The glow object is written straight into the play component's field during this call, so it
    // is available as soon as the button exists.
    ui.hammer = MakeBoosterButton("hammer", BoosterType::Hammer, panel,
                                  Place::At(kBottom, {-380.0f, ControlsCentre}, {220.0f, 220.0f}),
                                  "ui_hammer", kGold, &play->hammerShineParticle);
    play->hammerBoosterButton = RectOf(ui.hammer->GetGameObject());
    ui.brush = MakeBoosterButton("brush", BoosterType::ColorfulPaint, panel,
                                 Place::At(kBottom, {380.0f, ControlsCentre}, {220.0f, 220.0f}), "ui_brush",
                                 kAccent, &play->brushShineParticle);
    play->brushBoosterButton = RectOf(ui.brush->GetGameObject());
    // Keyboard and pad: Tab or X switches, H and B (or the shoulders) arm the hammer and the brush.
    using engine::Key;
    // This table copies the button pointers, so it has to come after all three boosters are built.
    const std::pair<BoosterButtonBehaviour*, std::vector<Key>> shortcuts[] = {
        {ui.blockSwitch, {Key::Tab, Key::X, Key::PadX}},
        {ui.hammer, {Key::H, Key::PadLeftShoulder}},
        {ui.brush, {Key::B, Key::PadRightShoulder}}};
    for (const auto& [booster, keys] : shortcuts) {
        auto* shortcut = booster->GetGameObject()->AddComponent<KeyShortcutBehaviour>();
        shortcut->keys = keys;
        // The shortcut refers to the same button that a tap presses, so keys and touch share one
        // button.
        shortcut->button = booster->button;
    }

    // The chart opens on the player's asking, so it lies over the tutorial card.
    BuildTutorial(*play, panel);
    BuildColorInfo(*play, panel);

    // The finger is the panel's last child, so it is drawn over the controls, the tutorial and the
    // open chart. Its uiRoot is the interface's root and not this panel.
    auto* finger = MakeRect("Finger", panel, Place::At(kCenter, {0.0f, 0.0f}, {120.0f, 120.0f}));
    ui.finger = finger->GetGameObject()->AddComponent<FingerBehaviour>();
    ui.finger->fingerParent = finger->GetGameObject();
    ui.finger->uiRoot = root;

    // The tutorial hand lives in the world, over the board.
    auto* handObject = engine::GameObject::Create("TutorialHand");
    // The hand is a child of an otherwise empty holder. Moving the holder carries the hand along
    // while its offset and tilt stay put. The holder has no parent, so hiding the play panel does
    // not hide it.
    auto* hand = engine::GameObject::Create("Hand", handObject->GetTransform());
    hand->GetTransform()->SetLocalPosition(Float3(0.25f, 0.6f, -0.35f));
    // A quarter turn about x lays the upright sprite flat in the horizontal plane.
    hand->GetTransform()->SetLocalEulerAngles(Float3(90.0f, 0.0f, 0.0f));
    hand->AddComponent<engine::SpriteRenderer>(FindSprite("ui_hand"))->sortingOrder = 100;
    ui.tutorialHand = handObject->AddComponent<TutorialHandBehaviour>();
    ui.tutorialHand->hand = hand;

    // The order matters, because widgets are created in list order. The play panel goes last,
    // after the combo panel, the score bar and the boosters that it holds references to. A new
    // widget that the play panel relies on belongs before it.
    widgets.push_back(ui.levelText);
    widgets.push_back(score);
    widgets.push_back(ui.comboPanel);
    widgets.push_back(ui.blockSwitch);
    widgets.push_back(ui.hammer);
    widgets.push_back(ui.brush);
    widgets.push_back(ui.finger);
    widgets.push_back(ui.tutorialHand);
    widgets.push_back(play);
}

}  // namespace ui
