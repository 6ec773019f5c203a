/*
 * Drives the analytics reporter inside a headless engine and checks where events end up: as lines
 * of analytics.jsonl in the data directory and as records in the engine's trace. Report only
 * queues an event, and SendBuffered or the engine's shutdown moves it on to both places. Start
 * must run before Reporter(), because the engine sits in an optional that is empty until then.
 * File contents are compared as whole text, so the order of the keys counts as much as their
 * values.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/services/analytics_reporter.h"
#include "tests/support/headless_engine.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class AnalyticsTest : public ::testing::Test {
 protected:
  // Called by each test rather than by a constructor, so that the test picks the data directory.
  // The sink keeps analytics records only, so the size of traced_ is the number of events sent.
  void Start(fs::path dataDir) {
    engine_.emplace(engine::EngineOptions{.dataDir = std::move(dataDir)});
    (*engine_)->GetTrace().AddSink([this](const nlohmann::ordered_json& record) {
      if (record["type"] == "analytics") traced_.push_back(record);
    });
  }
  engine::AnalyticsReporter& Reporter() {
    return (*engine_)->GetSystem<engine::AnalyticsReporter>();
  }

  // Declared before engine_ and so destroyed after it: the directory object outlives an engine
  // that still writes at shutdown.
  evac::test::TempDir dir_;
  std::optional<evac::test::HeadlessEngine> engine_;
  std::vector<nlohmann::ordered_json> traced_;
};

// The order of the entries matters: kStartLine spells out the same parameters in the same order.
const engine::AnalyticsParams kStart{{"level_number", 3},
                                     {"level_name", 3},
                                     {"level_count", 7},
                                     {"level_diff", "standart"},
                                     {"level_loop", 1}};
const char* const kStartLine =
    R"({"name":"level_start","params":{"level_number":3,"level_name":3,"level_count":7,)"
    R"("level_diff":"standart","level_loop":1}})";

TEST_F(AnalyticsTest, SentEventsKeepTheirParamOrderInTheFileAndReachTheTrace) {
  Start(dir_.Path());
  const fs::path file = dir_.Path() / "analytics.jsonl";
  Reporter().Report("level_start", kStart);
  EXPECT_FALSE(fs::exists(file)) << "buffered until sent";
  EXPECT_TRUE(traced_.empty());

  Reporter().SendBuffered();
  EXPECT_EQ(ReadFile(file), std::string(kStartLine) + "\n");
  ASSERT_EQ(traced_.size(), 1u);
  EXPECT_EQ(traced_[0]["name"], "level_start");
  EXPECT_EQ(traced_[0]["params"]["level_count"], 7);
  EXPECT_EQ(traced_[0]["params"]["level_diff"], "standart");
  EXPECT_EQ(traced_[0]["params"].dump(), nlohmann::ordered_json::parse(kStartLine)["params"].dump())
      << "the trace keeps the order too";

  engine::AnalyticsParams finish = kStart;
  // On this copy of kStart, "result" and "time" go to the end, while "level_count" changes from 7
  // to 8 and stays third.
  finish.Add("result", "win")
      .Add("time", 12)
      .Add("level_count", 8);  // a repeated key keeps its place
  Reporter().Report("level_finish", finish);
  Reporter().SendBuffered();
  Reporter().SendBuffered();  // nothing left: nothing written
  EXPECT_EQ(
      ReadFile(file),
      std::string(kStartLine) + "\n" +
          R"({"name":"level_finish","params":{"level_number":3,"level_name":3,"level_count":8,)"
          R"("level_diff":"standart","level_loop":1,"result":"win","time":12}})" +
          "\n");
  EXPECT_EQ(traced_.size(), 2u);
}

TEST_F(AnalyticsTest, WithoutADataDirectoryEventsGoToTheTraceOnly) {
  // An empty path means no data directory. Sending must still empty the buffer, or events would
  // pile up with no file to go to.
  Start({});
  Reporter().Report("level_start", kStart);
  Reporter().SendBuffered();
  EXPECT_EQ(traced_.size(), 1u);
  EXPECT_EQ(Reporter().BufferedCount(), 0u);
  EXPECT_TRUE(Reporter().File().empty());
}

TEST_F(AnalyticsTest, UnwritableFileKeepsTheEventsUntilASendSucceeds) {
  // The directory does not exist, so the first send cannot open its file. It logs one error, and
  // the event stays out of the trace too, so that the later retry does not record it twice.
  const fs::path missing = dir_.Path() / "not-yet";
  Start(missing);
  Reporter().Report("level_start", kStart);
  Reporter().SendBuffered();
  EXPECT_EQ(Reporter().BufferedCount(), 1u);
  EXPECT_EQ((*engine_)->GetLog().Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(traced_.empty()) << "not sent yet";

  fs::create_directories(missing);
  Reporter().SendBuffered();
  EXPECT_EQ(ReadFile(missing / "analytics.jsonl"), std::string(kStartLine) + "\n");
  EXPECT_EQ(traced_.size(), 1u);
}

TEST_F(AnalyticsTest, UnsentEventsAreSentAtShutdownAndBadTextIsNoFailure) {
  Start(dir_.Path());
  // The byte 0xff never occurs in UTF-8. Destroying the engine sends the event, with the byte
  // turned into U+FFFD, which is EF BF BD in the file.
  Reporter().Report("level_finish", engine::AnalyticsParams{{"result", "leave\xff"}});
  engine_.reset();
  const auto line = nlohmann::ordered_json::parse(ReadFile(dir_.Path() / "analytics.jsonl"));
  EXPECT_EQ(line["params"]["result"], "leave\xEF\xBF\xBD") << "replaced, not refused";
}

}  // namespace
