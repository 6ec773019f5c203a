#pragma once
// The frame the renderer draws into: a framebuffer of its own rather than the window's, so the
// last frame can still be read after it was shown (screenshots) and drawing works the same with
// no window at all. With multisampling it draws into a multisampled buffer and resolves it into
// a plain one; Present copies the plain one to the window.

#include "engine/render/gl/gl_objects.h"
#include "engine/render/gl/png_writer.h"

namespace engine {

class RenderTarget {
 public:
  // `samples` 0 or 1: no multisampling. A count the driver refuses falls back to none.
  explicit RenderTarget(int samples) : samples_(samples > 1 ? samples : 0) {}

  // Makes the buffers `width` x `height` pixels (again only when the size changed) and binds the
  // one to draw into.
  void Begin(int width, int height);
  // Resolves the drawn frame into the plain buffer.
  void End();
  // Copies the resolved frame to the window's framebuffer, scaled to its size.
  void Present(int windowWidth, int windowHeight) const;
  // The resolved frame.
  FrameImage Read() const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Samples() const { return samples_; }

 private:
  void Allocate();

  int samples_;
  int width_ = 0;
  int height_ = 0;
  GlFramebuffer drawFramebuffer_;  // multisampled; empty without multisampling
  GlRenderbuffer drawColour_;
  GlRenderbuffer depth_;
  GlFramebuffer resolveFramebuffer_;
  GlRenderbuffer resolveColour_;
};

}  // namespace engine
