#pragma once
// Writes captured frames as PNG files.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// An RGBA picture, 8 bits a channel, rows from the bottom up as OpenGL reads them.
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  // The pixel at (x, y), origin at the bottom-left; {r, g, b, a}.
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Writes the image the right way up. Throws std::runtime_error naming the file when it cannot.
void WritePng(const std::filesystem::path& file, const FrameImage& image);

}  // namespace engine
