/*
 * Checks two device services through a headless engine, counting the records they leave in its
 * trace by type. Haptic pulses are counted at once, while the social SDK finishes initialising
 * only when a frame runs, so those tests call RunFrames between the request and the checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/services/haptics.h"
#include "engine/services/social_sdk.h"
#include "tests/support/headless_engine.h"

namespace {

class DeviceServicesTest : public ::testing::Test {
 protected:
  DeviceServicesTest() {
    engine_->GetTrace().AddSink([this](const nlohmann::ordered_json& r) { traced_.push_back(r); });
  }
  size_t Traced(const std::string& type) const {
    return std::count_if(traced_.begin(), traced_.end(),
                         [&](const nlohmann::ordered_json& r) { return r["type"] == type; });
  }
  evac::test::HeadlessEngine engine_;
  std::vector<nlohmann::ordered_json> traced_;
};

TEST_F(DeviceServicesTest, LightImpactIsRecordedInTheTrace) {
  auto& haptics = engine_->GetSystem<engine::Haptics>();
  haptics.LightImpact();
  haptics.LightImpact();
  EXPECT_EQ(haptics.PulseCount(), 2u);
  EXPECT_EQ(Traced("haptics"), 2u);
}

TEST_F(DeviceServicesTest, SocialSdkInitialisesOnTheNextFrame) {
  auto& sdk = engine_->GetSystem<engine::SocialSdk>();
  // Too early: the call is dropped with a warning and not kept for later, as the final count of 1
  // shows.
  sdk.ActivateApp();
  EXPECT_EQ(sdk.ActivationCount(), 0u) << "not before initialisation";
  EXPECT_EQ(engine_->GetLog().Count(engine::LogLevel::Warning), 1u);

  engine_.RunFrames(1);
  int completions = 0;
  sdk.Initialize([&] {
    ++completions;
    // The callback activates only if the SDK already reports itself initialised, so the activation
    // count of 1 proves that the state is set before the callback runs.
    if (sdk.IsInitialized()) sdk.ActivateApp();
  });
  EXPECT_FALSE(sdk.IsInitialized());
  engine_.RunFrames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(sdk.ActivationCount(), 1u);
  // Further frames must not run the callback again.
  engine_.RunFrames(3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Traced("social"), 3u);  // initialize, initialized, activate_app
}

TEST_F(DeviceServicesTest, FailedSocialSdkInitialisationStillCompletes) {
  auto& sdk = engine_->GetSystem<engine::SocialSdk>();
  // A failure still runs the callback, so a caller waiting on it can go on. IsInitialized tells
  // the two outcomes apart.
  sdk.SimulateInitFailure(true);
  bool completed = false;
  sdk.Initialize([&] { completed = true; });
  engine_.RunFrames(1);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(sdk.IsInitialized());
}

}  // namespace
