/*
 * Checks that JSON from outside is read within limits on size and depth, and that text on its way
 * out is valid UTF-8. A read returns a value or a fault: the fault carries the field, the position
 * and the reason, and the value is then null. The later tests cover the replacement of malformed
 * bytes, first in written JSON, then in the UTF-8 helpers themselves and last in log lines.
 */
#include "engine/services/json_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/services/utf8.h"
#include "tests/support/headless_engine.h"

namespace {

using nlohmann::json;

// Small enough for short test texts to cross either limit.
constexpr engine::JsonLimits kLimits{.maxBytes = 1000, .maxDepth = 4};

std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonReaderTest, ReadsWhatIsWithinTheLimits) {
  // This text is exactly 4 levels deep, object, array, object, array, so it also shows that the
  // depth limit is inclusive.
  const auto read =
      engine::ReadBoundedJson(R"({"a": [1, -2, 3.5, "x", null, true, {"b": []}]})", kLimits);
  ASSERT_FALSE(read.fault) << read.fault->Describe();
  EXPECT_EQ(read.value, json::parse(R"({"a": [1, -2, 3.5, "x", null, true, {"b": []}]})"));
  EXPECT_EQ(engine::ReadBoundedJson("17", kLimits).value, 17);
  EXPECT_EQ(engine::ReadBoundedJson(R"({"k": 1, "k": 2})", kLimits).value["k"], 2)
      << "the last one wins";
}

TEST(JsonReaderTest, EveryFaultIsAValueNamingWhereItIs) {
  struct Case {
    std::string text;
    std::string field, position, reason;  // reason: the start of it
  };
  // Columns count from 1 and point at the last character read: in the first case 1e400 fills
  // columns 20 to 24. Faults of depth and size give no position. A depth fault names the first
  // container too deep: with a limit of 4, a[0][0][0] is the fifth level. Nested(400) is only 800
  // bytes, so depth stops it and not size, while the last text is well-formed but 1004 bytes long.
  const std::vector<Case> cases = {
      {R"({"a": {"b": [1, 2, 1e400]}})", "a.b[2]", "line 1, column 24",
       "the number 1e400 is out of range"},
      {"[-1e999]", "[0]", "line 1, column 7", "the number -1e999 is out of range"},
      {"{\n  \"a\": 1,\n  \"b\" 2\n}", "", "line 3, column 7",
       "syntax error while parsing object separator"},
      {"", "", "line 1, column 1", "syntax error while parsing value"},
      {R"({"a": [[[[1]]]]})", "a[0][0][0]", "", "nested deeper than 4 levels"},
      {Nested(400), "[0][0][0][0]", "", "nested deeper than 4 levels"},
      {"[\"" + std::string(1000, 'x') + "\"]", "", "", "the text is longer than 1000 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const auto read = engine::ReadBoundedJson(c.text, kLimits);
    ASSERT_TRUE(read.fault);
    EXPECT_TRUE(read.value.is_null());
    EXPECT_EQ(read.fault->field, c.field);
    EXPECT_EQ(read.fault->position, c.position);
    // Only the start is compared, which leaves the rest of a syntax error's wording free.
    EXPECT_EQ(read.fault->reason.substr(0, c.reason.size()), c.reason) << read.fault->reason;
  }
}

TEST(JsonReaderTest, AFaultQuotesBadTextAsValidUtf8) {
  const auto read = engine::ReadBoundedJson("{\"name\": \"caf\xe9\"}", kLimits);
  ASSERT_TRUE(read.fault);
  EXPECT_TRUE(engine::IsValidUtf8(read.fault->reason)) << read.fault->reason;
  // The byte 0xe9 in column 14 opens a three-byte sequence, and the quote in column 15 cannot
  // continue it, so the fault lies there.
  EXPECT_EQ(read.fault->Describe().substr(0, 19), "line 1, column 15: ");
}

TEST(JsonReaderTest, AFileLargerThanTheLimitIsRefusedUnread) {
  evac::test::TempDir dir;
  const auto file = dir.Path() / "big.json";
  // The temporary stream closes at the end of the statement, so all 5002 bytes are on disk before
  // the read.
  std::ofstream(file) << "[" << std::string(5000, ' ') << "]";
  EXPECT_EQ(engine::ReadBoundedJsonFile(file, kLimits).fault->reason,
            "the file is larger than 1000 bytes");
  EXPECT_EQ(engine::ReadBoundedJsonFile(dir.Path() / "none.json", kLimits).fault->reason,
            "the file cannot be opened");
  EXPECT_EQ(engine::ReadBoundedJsonFile(dir.Path(), kLimits).fault->reason,
            "the file cannot be read");
  // This device has no end and no useful size, so the reader has to stop by counting what it
  // reads.
  EXPECT_TRUE(engine::ReadBoundedJsonFile("/dev/zero", kLimits).fault)
      << "an endless file ends too";
}

TEST(JsonReaderTest, WritingReplacesWhatIsNotUtf8) {
  // The literal is split after \xff because the b would otherwise be taken as another hex digit.
  EXPECT_EQ(engine::WriteJson(json{{"path",
                                    "/tmp/a\xff"
                                    "b"}}),
            "{\"path\":\"/tmp/a\xEF\xBF\xBD"
            "b\"}");
  EXPECT_EQ(engine::WriteJson(nlohmann::ordered_json{{"z", 1}, {"a", "\xc3"}}),
            "{\"z\":1,\"a\":\"\xEF\xBF\xBD\"}");
}

TEST(Utf8Test, ReplacesEachByteThatStartsNoWellFormedSequence) {
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  // One replacement stands for one bad byte, not for one bad sequence: the two bytes of a cut-off
  // character give two. The last case passes its length, as a plain C string would end at the
  // embedded zero.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain ascii", "plain ascii"},
      {"Zé€😀", "Zé€😀"},
      {"a\xff"
       "b",
       "a" + r + "b"},
      {"\x80", r},                          // a stray continuation byte
      {"\xe2\x82", r + r},                  // cut short
      {"\xc0\xaf", r + r},                  // overlong '/'
      {"\xed\xa0\x80", r + r + r},          // a surrogate
      {"\xf4\x90\x80\x80", r + r + r + r},  // beyond U+10FFFF
      {std::string("nul\0in", 6), std::string("nul\0in", 6)},
  };
  for (const auto& [text, valid] : cases) {
    EXPECT_EQ(engine::ValidUtf8(text), valid) << text;
    EXPECT_EQ(engine::IsValidUtf8(text), text == valid) << text;
  }
}

TEST(LogTest, LinesAreValidUtf8WhateverTheyQuote) {
  engine::Log log;
  std::vector<std::string> sunk;
  log.AddSink([&](const engine::LogLine& line) { sunk.push_back(line.text); });
  log.Warning("cannot read /data/\xff\xfe/prefs.json");
  ASSERT_EQ(sunk.size(), 1u);
  EXPECT_EQ(sunk[0], "cannot read /data/\xEF\xBF\xBD\xEF\xBF\xBD/prefs.json");
  // The stored line and the one given to the sink carry the same repaired text.
  EXPECT_EQ(log.Lines().back().text, sunk[0]);
}

}  // namespace
