#pragma once
// A marker on the course that shows the player where the crowd is headed; it goes out of sight
// for the rest of the level as soon as a runner that may start parties (a running civilian)
// walks into it.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace evac {

class HelpView : public engine::Component {
 public:
  void OnTriggerBegin(engine::Ref<engine::Collider> other) override;
};

}  // namespace evac
