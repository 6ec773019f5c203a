#pragma once

namespace evac {

// Something that may start a waiting party: party triggers and help points react only when
// canTrigger holds.
class IPartyStarter {
 public:
  virtual ~IPartyStarter() = default;
  virtual bool canTrigger() const = 0;
  virtual void canTrigger(bool value) = 0;
};

}  // namespace evac
