/*
 * Holds the frame off screen in renderbuffers: Begin, drawing and End fill it, then Present or
 * Read takes it out. With multisampling the drawing goes to drawFramebuffer_, and
 * resolveFramebuffer_ receives a plain copy only when one is needed; without it the drawing goes
 * straight to resolveFramebuffer_. resolved_ says whether the plain buffer holds the latest frame.
 */
#include "engine/render/gl/render_target.h"

#include <algorithm>

#include "engine/render/gl/gl_api.h"

namespace engine {

namespace {

// The status is that of the bound framebuffer, so this binds it, and leaves it bound.
bool Complete(GLuint framebuffer) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

GlRenderbuffer MakeRenderbuffer(int samples, GLenum format, int width, int height) {
  GlRenderbuffer buffer = GlRenderbuffer::Create();
  glBindRenderbuffer(GL_RENDERBUFFER, buffer.Id());
  if (samples > 0) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  }
  return buffer;
}

// Depth alone, as floats: nothing draws with a stencil, and a software driver clears and tests a
// plain depth buffer much faster than one whose stencil bits it has to keep.
constexpr GLenum kDepthFormat = GL_DEPTH_COMPONENT32F;

}  // namespace

void RenderTarget::Begin(int width, int height) {
  // An attachment of zero width or height would make the framebuffer incomplete, so 0 x 0 becomes
  // 1 x 1.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width != width_ || height != height_ || !resolveFramebuffer_) {
    width_ = width;
    height_ = height;
    Allocate();
  }
  glBindFramebuffer(GL_FRAMEBUFFER,
                    samples_ > 0 ? drawFramebuffer_.Id() : resolveFramebuffer_.Id());
  glViewport(0, 0, width_, height_);
}

void RenderTarget::Allocate() {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // The lowered count is stored, so later allocations start from it. With a limit of 4, a request
  // for 8 becomes 4; a request for 1 becomes 0, no multisampling.
  samples_ = std::min(samples_, static_cast<int>(maxSamples));
  if (samples_ < 2) samples_ = 0;

  // Assigning a new handle deletes the object it held, so a resize frees the old buffers as it
  // goes.
  resolveFramebuffer_ = GlFramebuffer::Create();
  resolveColour_ = MakeRenderbuffer(0, GL_RGBA8, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_.Id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            resolveColour_.Id());

  if (samples_ > 0) {
    drawFramebuffer_ = GlFramebuffer::Create();
    drawColour_ = MakeRenderbuffer(samples_, GL_RGBA8, width_, height_);
    depth_ = MakeRenderbuffer(samples_, kDepthFormat, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              drawColour_.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.Id());
    if (Complete(drawFramebuffer_.Id())) return;
    // Some drivers refuse multisampled buffers: draw without.
    drawFramebuffer_.Reset();
    drawColour_.Reset();
    samples_ = 0;
  }
  // Also replaces a multisampled depth buffer left by the failed attempt, since attachments with
  // differing sample counts do not make a complete framebuffer.
  depth_ = MakeRenderbuffer(0, kDepthFormat, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_.Id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.Id());
  if (!Complete(resolveFramebuffer_.Id())) throw GlError("the frame's framebuffer is not complete");
}

// Without multisampling the frame is already in the plain buffer; otherwise the copy there is now
// out of date.
void RenderTarget::End() { resolved_ = samples_ == 0; }

// Copies at most once per frame, however often the frame is read or shown. It changes the read and
// draw bindings, so callers bind what they need afterwards.
void RenderTarget::Resolve() const {
  if (resolved_) return;
  resolved_ = true;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_.Id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_.Id());
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void RenderTarget::Present(int windowWidth, int windowHeight) const {
  const bool sameSize = windowWidth == width_ && windowHeight == height_;
  // A multisampled frame resolves straight into a window of its size; a scaled copy needs the
  // plain buffer, since a multisampled one can only be copied at its own size.
  GLuint source = resolveFramebuffer_.Id();
  // This shortcut leaves resolved_ false, so a later Read still makes its own plain copy.
  if (!resolved_ && sameSize) {
    source = drawFramebuffer_.Id();
  } else {
    Resolve();
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  // Framebuffer 0 is the window's own.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const GLenum filter = sameSize ? GL_NEAREST : GL_LINEAR;
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                    filter);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

FrameImage RenderTarget::Read() const {
  FrameImage image;
  // Before the first Begin there is nothing to read, and the caller gets a 0 x 0 image with no
  // pixels.
  if (!resolveFramebuffer_) return image;
  Resolve();
  image.width = width_;
  image.height = height_;
  image.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_.Id());
  // Rows are packed without padding, as FrameImage::At reckons them.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The frame is shown opaque whatever blending left in its alpha.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace engine
