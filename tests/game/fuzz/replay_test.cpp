// What the fuzzers once found, replayed through the same harnesses: tests/fixtures/fuzz/<harness>/
// holds one input a file, each of which crashed or broke a promise before it was mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "fuzz/fuzz_targets.h"

namespace {

namespace fs = std::filesystem;
using Harness = int (*)(const uint8_t*, size_t);

TEST(FuzzReplayTest, EveryInputFoundPassesItsHarness) {
  const std::map<std::string, Harness> harnesses = {
      {"stored_settings", &evac::fuzz::StoredSettings},
      {"saved_text", &evac::fuzz::SavedText},
      {"content_document", &evac::fuzz::ContentDocument},
      {"level_description", &evac::fuzz::LevelDescription},
      {"input_script", &evac::fuzz::InputScript},
  };
  size_t replayed = 0;
  for (const auto& folder :
       fs::directory_iterator(fs::path(EVAC_SOURCE_DIR) / "tests/fixtures/fuzz")) {
    const auto harness = harnesses.find(folder.path().filename().string());
    ASSERT_NE(harness, harnesses.end()) << "no harness is named " << folder.path().filename();
    for (const auto& file : fs::directory_iterator(folder.path())) {
      SCOPED_TRACE(file.path().string());
      std::ifstream in(file.path(), std::ios::binary);
      const std::string input((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      EXPECT_EQ(harness->second(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0u);
}

}  // namespace
