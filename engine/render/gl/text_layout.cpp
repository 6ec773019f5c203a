/*
 * Turns UTF-8 text into positioned glyph quads inside a rectangle whose y runs up. LayoutText
 * decodes the text, splits it at newlines and has BreakParagraph wrap the pieces, measuring in the
 * font's bake pixels. It then scales the lines to the wanted size, aligns them and walks a pen
 * along each baseline. Asking the font for glyphs may bake them, so a layout can change the atlas.
 */
#include "engine/render/gl/text_layout.h"

#include <algorithm>

namespace engine {

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    char32_t code = length == 1   ? lead
                    : length == 2 ? (lead & 0x1F)
                    : length == 3 ? (lead & 0x0F)
                                  : (lead & 0x07);
    // Also refuses a sequence cut off by the end of the text, before its bytes are read.
    bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next >> 6) != 0x2) valid = false;
      // Each following byte adds six bits: C3 A9 gives 3, then 3 * 64 + 41 = 233, which is é.
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      // Skips a single byte, so decoding picks up at the next good character: C3 28 becomes the
      // replacement mark and then '('.
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(code);
    i += static_cast<size_t>(length);
  }
  return out;
}

namespace {

struct Line {
  std::u32string text;
  float width = 0.0f;  // bake pixels
};

// Kerning counts between neighbours and not after the last character, exactly as the pen moves in
// LayoutText; the two must agree or centred and right-aligned lines shift.
float Advance(SdfFont& font, const std::u32string& text) {
  float width = 0.0f;
  for (size_t i = 0; i < text.size(); ++i) {
    width += font.Get(text[i]).advance;
    if (i + 1 < text.size()) width += font.Kerning(text[i], text[i + 1]);
  }
  return width;
}

// Greedy breaking between words: a word goes to the next line when it would pass `maxWidth`.
void BreakParagraph(SdfFont& font, const std::u32string& paragraph, float maxWidth,
                    std::vector<Line>& lines) {
  Line line;
  size_t i = 0;
  // The <= lets an empty paragraph through once, with an empty word, so a blank line keeps its
  // place.
  while (i <= paragraph.size()) {
    size_t end = paragraph.find(U' ', i);
    if (end == std::u32string::npos) end = paragraph.size();
    const std::u32string word = paragraph.substr(i, end - i);
    const std::u32string joined = line.text.empty() ? word : line.text + U' ' + word;
    // The joined text is measured afresh, which also counts the space and the kerning around it.
    const float width = Advance(font, joined);
    // A word too wide for a line of its own is not split; it stands alone and runs over.
    if (!line.text.empty() && width > maxWidth) {
      lines.push_back(line);
      line = {word, Advance(font, word)};
    } else {
      line = {joined, width};
    }
    i = end + 1;
  }
  lines.push_back(line);
}

}  // namespace

TextBlock LayoutText(SdfFont& font, std::string_view utf8, const TextStyle& style,
                     const PixelRect& rect) {
  TextBlock block;
  const float lineHeight = font.Ascent() - font.Descent();
  if (style.fontSize <= 0.0f || lineHeight <= 0.0f) return block;
  // Screen pixels per bake pixel: a font size of 24 over a line height of 48 gives 0.5.
  const float scale = style.fontSize / lineHeight;
  block.pixelsPerBakePixel = scale;

  std::vector<Line> lines;
  const std::u32string text = DecodeUtf8(utf8);
  // Wrapping compares bake pixels, so the width is divided by the scale. A width of zero or less
  // turns wrapping off in practice.
  const float maxWidth = rect.width > 0.0f ? rect.width / scale : 1e30f;
  size_t start = 0;
  // Text ending in a newline gets one more, empty line, and empty text counts as one line.
  while (start <= text.size()) {
    size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    std::u32string paragraph = text.substr(start, end - start);
    std::erase(paragraph, U'\r');
    BreakParagraph(font, paragraph, maxWidth, lines);
    start = end + 1;
  }
  block.lineCount = static_cast<int>(lines.size());

  const float step = (lineHeight + font.LineGap()) * scale;
  // The gap lies between lines, so the last one is taken off: three lines of 48 with a gap of 9.6
  // at scale 0.5 make 3 * 28.8 - 4.8 = 81.6.
  const float blockHeight = static_cast<float>(lines.size()) * step - font.LineGap() * scale;
  float top = rect.y + rect.height;  // VerticalAlignment::Top
  if (style.vertical == VerticalAlignment::Middle)
    top = rect.y + 0.5f * (rect.height + blockHeight);
  // `top` is the block's upper edge. In a rectangle 100 high at y = 0, that block of 81.6 starts
  // at 90.8 for Middle, leaving 9.2 above and below, and at 81.6 for Bottom.
  if (style.vertical == VerticalAlignment::Bottom) top = rect.y + blockHeight;

  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    const float width = line.width * scale;
    float x = rect.x;
    if (style.horizontal == HorizontalAlignment::Center) x = rect.x + 0.5f * (rect.width - width);
    if (style.horizontal == HorizontalAlignment::Right) x = rect.x + rect.width - width;
    // y runs up, so later lines lie lower, and the baseline sits one ascent below the line's top.
    const float baseline = top - static_cast<float>(l) * step - font.Ascent() * scale;
    for (size_t i = 0; i < line.text.size(); ++i) {
      const SdfFont::Glyph& glyph = font.Get(line.text[i]);
      if (glyph.drawn) {
        block.glyphs.push_back({{x + glyph.min.x * scale, baseline + glyph.min.y * scale},
                                {x + glyph.max.x * scale, baseline + glyph.max.y * scale},
                                glyph.uvMin,
                                glyph.uvMax});
      }
      // The pen moves on for undrawn glyphs as well, which is how a space takes up room.
      x += glyph.advance * scale;
      if (i + 1 < line.text.size()) x += font.Kerning(line.text[i], line.text[i + 1]) * scale;
    }
  }
  return block;
}

}  // namespace engine
