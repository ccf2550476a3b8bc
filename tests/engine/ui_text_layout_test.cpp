/*
 * Checks how a text is split into lines and where those lines land on screen. A fixed-width
 * measurer replaces real fonts, so line breaks and corners can be worked out by hand. The fixture
 * puts one label of 100 x 100 units in the scene, and its helpers set the text, run the layout and
 * turn the resulting ranges back into strings. The last test hands the same measurer to the UI
 * system and reads the line through its draw list.
 */
#include <gtest/gtest.h>

#include "UiScene.hpp"
#include "engine/Text.hpp"
#include "engine/UiTextLayout.hpp"

using engine::Float2;
using engine::Text;
using engine::TextAlignment;
using engine::UiTextLine;
using testing_support::UiScene;

namespace {

// Every character is 10 units wide and lines are 20 apart, whatever the font size.
class FixedMeasurer final : public engine::TextMeasurer {
  public:
    // With 10 units for a character, ten of them just fill the 100-unit label. The size counts
    // bytes, so test strings stay in ASCII.
    float Width(std::string_view text, const std::string&, int) const override { return 10.0f * text.size(); }
    float LineHeight(const std::string&, int) const override { return 20.0f; }
};

class UiTextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // 100 x 100 units centred on the screen: x 490..590, y 910..1010.
        auto* object = engine::GameObject::Create("label", scene.canvasObject->GetTransform());
        rect = object->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({100, 100});
        text = object->AddComponent<Text>();
    }
    // Lines hold offsets into the label's text, not copies, so a result must be read with Strings
    // before the next call replaces that text.
    std::vector<UiTextLine> Layout(const std::string& s, TextAlignment alignment) {
        text->text = s;
        text->alignment = alignment;
        std::vector<UiTextLine> out;
        engine::LayoutText(*text, *rect, measurer, out);
        return out;
    }
    std::vector<std::string> Strings(const std::vector<UiTextLine>& lines) {
        std::vector<std::string> out;
        for (const auto& l : lines)
            out.push_back(text->text.substr(l.begin, l.length));
        return out;
    }

    UiScene scene;
    FixedMeasurer measurer;
    engine::RectTransform* rect = nullptr;
    Text* text = nullptr;
};

}  // namespace

TEST_F(UiTextLayoutTest, BreaksOnNewlinesAndWrapsBetweenWords) {
    EXPECT_EQ(Strings(Layout("COMBO X2!", TextAlignment::MiddleCenter)),
              (std::vector<std::string>{"COMBO X2!"}));
    // "one two three" would need 130 units and "three fours" 110, both over 100, so a break falls
    // before "three" and before "fours". The space at a break belongs to neither line.
    EXPECT_EQ(Strings(Layout("one two three fours", TextAlignment::UpperLeft)),
              (std::vector<std::string>{"one two", "three", "fours"}));
    EXPECT_EQ(Strings(Layout("a\n\nb", TextAlignment::UpperLeft)), (std::vector<std::string>{"a", "", "b"}));
    // A word longer than the box overflows on its own line instead of looping or splitting.
    EXPECT_EQ(Strings(Layout("abcdefghijklmno x", TextAlignment::UpperLeft)),
              (std::vector<std::string>{"abcdefghijklmno", "x"}));
    // An empty text gives no line at all, unlike the blank line between two newlines above.
    EXPECT_TRUE(Layout("", TextAlignment::UpperLeft).empty());
}

TEST_F(UiTextLayoutTest, AlignsTheBlockInsideTheRectangle) {
    auto upperLeft = Layout("ab\nabcd", TextAlignment::UpperLeft);
    ASSERT_EQ(upperLeft.size(), 2u);
    EXPECT_EQ(upperLeft[0].corners[1], Float2(490, 1010));  // top-left of the first line at the box's corner
    // Corner 0 is the bottom left: two lines of 20 below 1010 end at 970.
    EXPECT_EQ(upperLeft[1].corners[0], Float2(490, 970));

    auto centred = Layout("ab\nabcd", TextAlignment::MiddleCenter);
    EXPECT_EQ(centred[0].corners[1], Float2(530, 980));  // 20 wide, centred; block of 40 centred vertically
    // The second line is 40 wide, so it starts at 540 - 20 = 520, and the 40-high block ends at
    // 960 - 20 = 940.
    EXPECT_EQ(centred[1].corners[0], Float2(520, 940));

    auto lowerRight = Layout("ab", TextAlignment::LowerRight);
    EXPECT_EQ(lowerRight[0].corners[3], Float2(590, 910));
}

TEST_F(UiTextLayoutTest, FollowsCanvasScaleAndBuildsIntoTheDrawList) {
    text->fontSize = 40;
    auto lines = Layout("Level 3", TextAlignment::MiddleCenter);
    EXPECT_FLOAT_EQ(lines[0].pixelSize, 40);
    // The font size stays 40; the transform's scale alone doubles the pixel size.
    rect->GetTransform()->SetLocalScale({2, 2, 1});
    EXPECT_FLOAT_EQ(Layout("Level 3", TextAlignment::MiddleCenter)[0].pixelSize, 80);

    scene.ui->SetTextMeasurer(&measurer);
    engine::UiDrawList list;
    scene.ui->BuildDrawList(list);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].text, text);
    // An item refers to its lines by count, and the lines themselves sit in the list's shared
    // array.
    EXPECT_EQ(list.items[0].count, 1u);
    EXPECT_EQ(list.lines[0].length, 7u);
}
