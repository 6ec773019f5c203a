/*
 * Checks a captured frame, turns its rows over and has stb_image_write encode it.
 */
#include "engine/render/gl/png_writer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

void WritePng(const std::filesystem::path& file, const FrameImage& image) {
  // A 2 x 3 frame must hold exactly 24 bytes. A default FrameImage, which RenderTarget::Read
  // returns before there is a frame, is refused here.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    throw std::runtime_error("cannot write " + file.string() + ": the frame is empty");
  }
  // PNG rows run from the top; the captured rows run from the bottom.
  const size_t stride = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> topDown(image.rgba.size());
  for (int row = 0; row < image.height; ++row) {
    // In an image of 3 rows, row 0 lands in row 2 and row 1 stays.
    std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(row * stride), stride,
                topDown.begin() + static_cast<std::ptrdiff_t>((image.height - 1 - row) * stride));
  }
  if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, topDown.data(),
                      static_cast<int>(stride))) {
    throw std::runtime_error("cannot write the screenshot " + file.string());
  }
}

}  // namespace engine
