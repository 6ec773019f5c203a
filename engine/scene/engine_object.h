#pragma once
#include <memory>

#include "engine/scene/ref.h"

namespace engine {

// Base of everything a Ref can point to: it owns the token that its Refs watch.
class EngineObject {
 public:
  EngineObject() = default;
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;
  virtual ~EngineObject() = default;

  bool IsDestroyed() const { return destroyed_; }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }

 protected:
  void MarkDestroyed() {
    destroyed_ = true;
    token_->alive = false;
  }

 private:
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
  // The token's flag, kept here too: walks over the scene ask every object and component, and
  // the token lives in a block of its own elsewhere in memory.
  bool destroyed_ = false;
};

}  // namespace engine
