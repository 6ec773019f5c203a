// Laying out UI texts with the real UI font, and finding that font.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/render/gl/font_locator.h"
#include "engine/render/gl/text_layout.h"
#include "tests/support/headless_engine.h"

namespace {

using engine::HorizontalAlignment;
using engine::VerticalAlignment;

// Holds the first font that an empty search finds, so the layout tests measure real glyphs. Where
// there is none, the skip in SetUp keeps the test body from running, and font_ stays null.
class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const engine::FontLookup lookup = engine::LocateUiFont(engine::FontSearch{});
    if (lookup.candidates.empty()) GTEST_SKIP() << "no DejaVu Sans Bold here (fonts-dejavu-core)";
    font_ = std::make_unique<engine::SdfFont>(lookup.candidates.front());
  }

  // The box around the inked part of every glyph quad (quads carry the distance field's margin).
  static engine::PixelRect Bounds(const engine::TextBlock& block) {
    // kPadding counts pixels of the baked atlas, so it is scaled to the size at which this block
    // is laid out.
    const float margin = engine::SdfFont::kPadding * block.pixelsPerBakePixel;
    // The box starts inside out, so the first glyph sets both corners. A block without glyphs
    // would give a negative size, so check the glyph count before relying on the box.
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
    // The rectangle spans x 100 to 500 and y 200 to 500, far larger than the text, so each
    // alignment leaves the ink at a clearly different place.
    const auto block = engine::LayoutText(*font_, "LEVEL 3", {40.0f, c.h, c.v}, rect);
    ASSERT_EQ(block.glyphs.size(), 6u);  // the space has no quad
    const engine::PixelRect box = Bounds(block);
    EXPECT_GE(box.x, rect.x - 2);
    EXPECT_LE(box.x + box.width, rect.x + rect.width + 2);
    EXPECT_GE(box.y, rect.y - 2);
    EXPECT_LE(box.y + box.height, rect.y + rect.height + 2);
    // 40 * 0.72 is 28.8, so ink heights between 20.8 and 36.8 pixels pass.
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
      // y grows upwards, so the top edge is 200 + 300 = 500 and the ink must reach above 485.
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
  // At size 32 no two of these words fit side by side in 60 pixels, so each of the three takes its
  // own line.
  EXPECT_EQ(engine::LayoutText(*font_, "TAP TO START", style, {0, 0, 60, 200}).lineCount, 3);
  EXPECT_EQ(engine::LayoutText(*font_, "ONE\nTWO", style, {0, 0, 1000, 200}).lineCount, 2);
  // A word wider than the rectangle stays whole.
  const auto block = engine::LayoutText(*font_, "EVACUATION", style, {0, 0, 50, 200});
  EXPECT_EQ(block.lineCount, 1);
  EXPECT_EQ(block.glyphs.size(), 10u);
}

TEST_F(TextLayoutTest, DecodesUtf8AndReplacesWhatTheFontLacks) {
  EXPECT_EQ(engine::DecodeUtf8("Zé€"), U"Zé€");
  // The byte 0xff never occurs in UTF-8 and becomes one U+FFFD, after which decoding goes on with
  // the next byte. The literal is split because a hex escape takes in every hex digit that
  // follows, and 'b' is one.
  EXPECT_EQ(engine::DecodeUtf8("a\xff"
                               "b"),
            U"a\uFFFD"
            "b");
  // 0xe2 opens a three-byte sequence whose last byte is absent. Each of the two bytes present
  // gives its own U+FFFD, not one for the pair.
  EXPECT_EQ(engine::DecodeUtf8("\xe2\x82"), U"\uFFFD\uFFFD");  // cut short
  const auto block = engine::LayoutText(*font_, "\U0001F600",
                                        {32.0f, HorizontalAlignment::Left, VerticalAlignment::Top},
                                        {0, 0, 100, 100});
  EXPECT_EQ(block.glyphs.size(), 1u) << "drawn as '?'";
}

// The distance field: high on the ink, low away from it, with kPadding pixels of field around.
TEST_F(TextLayoutTest, GlyphFieldsAreHighOnTheInkAndLowAroundIt) {
  const engine::SdfFont::Glyph& o = font_->Get(U'O');
  ASSERT_TRUE(o.drawn);
  const float size = static_cast<float>(engine::SdfFont::kAtlasSize);
  // The uv corners are fractions of the atlas, and multiplying by its side turns them back into
  // pixel columns and rows.
  const int left = static_cast<int>(o.uvMin.x * size), right = static_cast<int>(o.uvMax.x * size);
  // Atlas rows run downwards while the glyph's y runs upwards, so uvMax.y marks the smaller row
  // and bottom - top comes out positive.
  const int top = static_cast<int>(o.uvMax.y * size), bottom = static_cast<int>(o.uvMin.y * size);
  EXPECT_EQ(right - left, static_cast<int>(o.max.x - o.min.x));
  EXPECT_EQ(bottom - top, static_cast<int>(o.max.y - o.min.y));
  const auto at = [&](int x, int y) {
    return font_->Atlas()[static_cast<size_t>(y) * engine::SdfFont::kAtlasSize + x];
  };
  const int middle = (top + bottom) / 2;
  int ink = 0;
  // The middle row crosses margin, stroke and hole, so only its highest value tells whether the
  // stroke was met.
  for (int x = left; x < right; ++x) ink = std::max(ink, static_cast<int>(at(x, middle)));
  EXPECT_GT(ink, 200) << "the ring's stroke";
  EXPECT_LT(at((left + right) / 2, middle), 128) << "the hole of the O is outside";
  EXPECT_LT(at(left, top), 20) << "the margin's corner is far outside";
  // The quad's width less the padding on both sides is the width of the ink. The advance must
  // exceed it, or two such letters in a row would touch.
  EXPECT_GT(o.advance, o.max.x - o.min.x - 2.0f * engine::SdfFont::kPadding);
}

// A damaged font file is refused with its name, or read glyph by glyph: never a crash.
TEST(SdfFontTest, DamagedFontFilesAreRefusedOrRead) {
  const engine::FontLookup lookup = engine::LocateUiFont(engine::FontSearch{});
  if (lookup.candidates.empty()) GTEST_SKIP() << "no DejaVu Sans Bold here (fonts-dejavu-core)";
  std::ifstream in(lookup.candidates.front(), std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string flipped = font;
  // The first 1000 bytes stay as they were, so the start of the file still reads as a font and the
  // damage is met further in.
  for (size_t i = 1000; i < flipped.size(); i += 97) flipped[i] = static_cast<char>(~flipped[i]);
  std::string tables = font;  // a table directory that points past the end of the file
  // A font file has a 12-byte header and then 16-byte table records, each with a big-endian offset
  // at its byte 8. Setting that byte to 0x7f in the first eight records, at 12, 28 and so on to
  // 124, moves those tables about two gigabytes in.
  for (size_t i = 12; i < 12 + 16 * 8 && i < tables.size(); i += 16) tables[i + 8] = '\x7f';
  evac::test::TempDir dir;
  for (const std::string& damaged :
       {font.substr(0, 100), font.substr(0, font.size() / 3), font.substr(0, 2 * font.size() / 3),
        flipped, tables, std::string()}) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the font is opened. Truncating drops what a longer variant left behind.
    std::ofstream(dir.Path() / "font.ttf", std::ios::binary | std::ios::trunc) << damaged;
    // Both outcomes pass: the font opens and its printable ASCII glyphs and a kerning pair can be
    // read, or a runtime_error names the file. An exception of another type fails the test.
    try {
      engine::SdfFont opened(dir.Path() / "font.ttf");
      for (char32_t c = 32; c < 127; ++c) opened.Get(c);
      opened.Kerning(U'A', U'V');
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("font.ttf"), std::string::npos) << e.what();
    }
  }
}

TEST(FontLocatorTest, NamedFontsComeFirstAndBadNamesAreReported) {
  evac::test::TempDir dir;
  const auto mine = dir.Path() / "mine.ttf";
  std::ofstream(mine) << "not really a font";
  engine::FontSearch search;
  // A root that does not exist keeps the machine's own fonts out, so the candidates can come from
  // the named files alone.
  search.roots = {dir.Path() / "nothing here"};

  search.setting = mine.string();
  // The file holds no font and is still listed: locating does not judge the contents, and opening
  // it at the end of this test is what throws.
  EXPECT_EQ(engine::LocateUiFont(search).candidates, std::vector<std::filesystem::path>{mine});
  search.environment = (dir.Path() / "gone.ttf").string();
  const engine::FontLookup lookup = engine::LocateUiFont(search);
  EXPECT_EQ(lookup.candidates, std::vector<std::filesystem::path>{mine});
  // The missing file named by the environment costs only a warning, because the setting still
  // supplies a candidate.
  EXPECT_TRUE(lookup.errors.empty());
  ASSERT_EQ(lookup.warnings.size(), 1u);
  EXPECT_NE(lookup.warnings[0].find("gone.ttf"), std::string::npos);

  // Resetting drops both names but also the roots, so the empty root has to be set again.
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
  // The roots keep their defaults here, so the system's font remains to be tried after the broken
  // file.
  search.setting = broken.string();
  engine::Log log;
  EXPECT_NE(engine::OpenUiFont(search, log), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  // This has to be an ASSERT: one recorded warning means that the log has a last line for back()
  // to return.
  ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_NE(log.Lines().back().text.find("UI font"), std::string::npos);
}

}  // namespace
