// Laying out UI texts with the real UI font, and finding that font.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/gl/font_locator.h"
#include "engine/render/gl/text_layout.h"
#include "tests/support/headless_engine.h"

namespace {

using engine::HorizontalAlignment;
using engine::VerticalAlignment;

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const engine::FontLookup lookup = engine::LocateUiFont(engine::FontSearch{});
    if (lookup.candidates.empty()) GTEST_SKIP() << "no DejaVu Sans Bold here (fonts-dejavu-core)";
    font_ = std::make_unique<engine::SdfFont>(lookup.candidates.front());
  }

  // The box around the inked part of every glyph quad (quads carry the distance field's margin).
  static engine::PixelRect Bounds(const engine::TextBlock& block) {
    const float margin = engine::SdfFont::kPadding * block.pixelsPerBakePixel;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& g : block.glyphs) {
      lo = glm::min(lo, g.min + margin);
      hi = glm::max(hi, g.max - margin);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }

  std::unique_ptr<engine::SdfFont> font_;
};

TEST_F(TextLayoutTest, AlignsInsideTheRectangle) {
  const engine::PixelRect rect{100, 200, 400, 300};
  struct Case {
    HorizontalAlignment h;
    VerticalAlignment v;
  };
  for (const Case c : {Case{HorizontalAlignment::Left, VerticalAlignment::Top},
                       Case{HorizontalAlignment::Center, VerticalAlignment::Middle},
                       Case{HorizontalAlignment::Right, VerticalAlignment::Bottom}}) {
    const auto block = engine::LayoutText(*font_, "LEVEL 3", {40.0f, c.h, c.v}, rect);
    ASSERT_EQ(block.glyphs.size(), 6u);  // the space has no quad
    const engine::PixelRect box = Bounds(block);
    EXPECT_GE(box.x, rect.x - 2);
    EXPECT_LE(box.x + box.width, rect.x + rect.width + 2);
    EXPECT_GE(box.y, rect.y - 2);
    EXPECT_LE(box.y + box.height, rect.y + rect.height + 2);
    EXPECT_NEAR(box.height, 40.0f * 0.72f, 8.0f) << "capitals are about three quarters of the line";
    if (c.h == HorizontalAlignment::Left) {
      EXPECT_LT(box.x, rect.x + 10);
    }
    if (c.h == HorizontalAlignment::Center) {
      EXPECT_NEAR(box.Center().x, rect.Center().x, 3.0f);
    }
    if (c.h == HorizontalAlignment::Right) {
      EXPECT_GT(box.x + box.width, rect.x + rect.width - 10);
    }
    if (c.v == VerticalAlignment::Top) {
      EXPECT_GT(box.y + box.height, rect.y + rect.height - 15);
    }
    if (c.v == VerticalAlignment::Middle) {
      EXPECT_NEAR(box.Center().y, rect.Center().y, 8.0f);
    }
    if (c.v == VerticalAlignment::Bottom) {
      EXPECT_LT(box.y, rect.y + 15);
    }
  }
}

TEST_F(TextLayoutTest, BreaksLinesBetweenWordsAndAtLineBreaks) {
  const engine::TextStyle style{32.0f, HorizontalAlignment::Center, VerticalAlignment::Middle};
  EXPECT_EQ(engine::LayoutText(*font_, "TAP TO START", style, {0, 0, 1000, 100}).lineCount, 1);
  EXPECT_EQ(engine::LayoutText(*font_, "TAP TO START", style, {0, 0, 60, 200}).lineCount, 3);
  EXPECT_EQ(engine::LayoutText(*font_, "ONE\nTWO", style, {0, 0, 1000, 200}).lineCount, 2);
  // A word wider than the rectangle stays whole.
  const auto block = engine::LayoutText(*font_, "EVACUATION", style, {0, 0, 50, 200});
  EXPECT_EQ(block.lineCount, 1);
  EXPECT_EQ(block.glyphs.size(), 10u);
}

TEST_F(TextLayoutTest, DecodesUtf8AndReplacesWhatTheFontLacks) {
  EXPECT_EQ(engine::DecodeUtf8("Zé€"), U"Zé€");
  EXPECT_EQ(engine::DecodeUtf8("a\xff" "b"), U"a\uFFFD" "b");
  EXPECT_EQ(engine::DecodeUtf8("\xe2\x82"), U"\uFFFD\uFFFD");  // cut short
  const auto block = engine::LayoutText(*font_, "\U0001F600", {32.0f, HorizontalAlignment::Left, VerticalAlignment::Top},
                                        {0, 0, 100, 100});
  EXPECT_EQ(block.glyphs.size(), 1u) << "drawn as '?'";
}

TEST(FontLocatorTest, NamedFontsComeFirstAndBadNamesAreReported) {
  evac::test::TempDir dir;
  const auto mine = dir.Path() / "mine.ttf";
  std::ofstream(mine) << "not really a font";
  engine::FontSearch search;
  search.roots = {dir.Path() / "nothing here"};

  search.setting = mine.string();
  EXPECT_EQ(engine::LocateUiFont(search).candidates, std::vector<std::filesystem::path>{mine});
  search.environment = (dir.Path() / "gone.ttf").string();
  const engine::FontLookup lookup = engine::LocateUiFont(search);
  EXPECT_EQ(lookup.candidates, std::vector<std::filesystem::path>{mine});
  EXPECT_TRUE(lookup.errors.empty());
  ASSERT_EQ(lookup.warnings.size(), 1u);
  EXPECT_NE(lookup.warnings[0].find("gone.ttf"), std::string::npos);

  search = {};
  search.roots = {dir.Path() / "nothing here"};
  const engine::FontLookup none = engine::LocateUiFont(search);
  EXPECT_TRUE(none.candidates.empty());
  ASSERT_EQ(none.errors.size(), 1u);
  EXPECT_NE(none.errors[0].find("fonts-dejavu-core"), std::string::npos);
  EXPECT_THROW(engine::SdfFont{mine}, std::runtime_error);
}

// A named file that is no font gives way to the system's font, with a warning saying so.
TEST(FontLocatorTest, ANamedFileThatIsNoFontFallsBackToTheSystemFont) {
  if (engine::LocateUiFont(engine::FontSearch{}).candidates.empty()) {
    GTEST_SKIP() << "no DejaVu Sans Bold here (fonts-dejavu-core)";
  }
  evac::test::TempDir dir;
  const auto broken = dir.Path() / "broken.ttf";
  std::ofstream(broken) << "not really a font";
  engine::FontSearch search;
  search.setting = broken.string();
  engine::Log log;
  EXPECT_NE(engine::OpenUiFont(search, log), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_NE(log.Lines().back().text.find("UI font"), std::string::npos);
}

}  // namespace
