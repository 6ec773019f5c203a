#pragma once

namespace evac {

// Something that may end the level at the finish: the finish reacts only when canFinish holds.
class Finisher {
 public:
  virtual ~Finisher() = default;
  virtual bool canFinish() const = 0;
  virtual void canFinish(bool value) = 0;
};

}  // namespace evac
