#pragma once
// The frame the renderer draws into: a framebuffer of its own rather than the window's, so the
// last frame can still be read after it was shown (screenshots) and drawing works the same with
// no window at all. With multisampling it draws into a multisampled buffer and resolves it into
// a plain one when the frame is read; Present copies the frame to the window, resolving it on
// the way when the sizes match, so that a shown frame is not copied twice.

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
  // The frame is drawn.
  void End();
  // Copies the frame to the window's framebuffer, scaled to its size.
  void Present(int windowWidth, int windowHeight) const;
  // The frame, resolved.
  FrameImage Read() const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Samples() const { return samples_; }

 private:
  void Allocate();
  // Resolves the multisampled frame into the plain buffer, once a frame.
  void Resolve() const;

  int samples_;
  int width_ = 0;
  int height_ = 0;
  GlFramebuffer drawFramebuffer_;  // multisampled; empty without multisampling
  GlRenderbuffer drawColour_;
  GlRenderbuffer depth_;
  GlFramebuffer resolveFramebuffer_;
  GlRenderbuffer resolveColour_;
  mutable bool resolved_ = true;  // the plain buffer holds the last frame drawn
};

}  // namespace engine
