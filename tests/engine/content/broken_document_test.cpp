/*
 * Feeds the content loader one broken set of documents after another and checks that each fails
 * with a ContentError naming the file, the place in it and the reason. Each table entry lists the
 * files to write and the expected start of the message; a single parameterised test writes them,
 * opens the content and builds the template "T" twice. It also compares the engine's root assets
 * before and after, so a build that fails halfway must clean up. Small helpers produce the
 * documents that are too deep to write by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/content_error.h"
#include "engine/scene/scene.h"
#include "tests/engine/content/content_fixture.h"

namespace evac::test {
namespace {

struct BrokenCase {
  const char* name;
  // Pairs of a path inside the content folder and the text of that file. An empty list is a case
  // too: "T" then does not exist at all.
  std::vector<std::pair<std::string, std::string>> files;  // the template "T" and what it needs
  // Only a prefix is compared, so a case can leave out the parser's own wording at the end of a
  // syntax error.
  std::string message;                                     // the start of the expected message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// Joins the file helpers of ContentTest with the table's parameter, so both Write and GetParam are
// at hand in the test body.
class BrokenDocumentTest : public ContentTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenDocumentTest, NamesFileAndField) {
  for (const auto& [path, text] : GetParam().files) Write(path, text);
  auto& content = Open();
  // Counted after opening and before the build, so the later comparison sees only what the failed
  // build left.
  const size_t assetsBefore = engine_->Assets().Roots().size();
  try {
    content.TemplateRoot("T");
    FAIL() << "expected a ContentError";
  } catch (const engine::ContentError& error) {
    EXPECT_THAT(error.what(), testing::StartsWith(GetParam().message));
  }
  EXPECT_EQ(engine_->Assets().Roots().size(), assetsBefore)
      << "a failed build leaves nothing behind";
  // The second try must fail as well: a half-built template kept from the first one would be
  // returned here without an error.
  EXPECT_THROW(content.TemplateRoot("T"), engine::ContentError) << "and fails the same way again";
}

// A fragment without its outer braces, to be put after other keys. It gives the valid path
// "Bodies/Zombie", which the cases then misspell or use for the wrong component.
const std::string kBodies = R"("children": [{"name": "Bodies", "children": [{"name": "Zombie"}]}])";

// T with `depth` objects inside each other, each named "c" below the root.
std::string NestedChildren(int depth) {
  // The innermost object and the root are written outside the loop, so the loop starts at 2 and
  // adds depth - 2 levels. For a depth of 3 it runs once, giving the root, one "c" and another "c"
  // inside it.
  std::string inner = R"({"name": "c"})";
  for (int i = 2; i < depth; ++i) inner = R"({"name": "c", "children": [)" + inner + "]}";
  return R"({"children": [)" + inner + "]}";
}
std::string NestedPath(int depth) {
  // The error is placed on the parent of the first object that is too deep, so the path has depth
  // - 2 steps below the root. For a depth of 3 that is "T/c.children[0]"; for 33 it is "T", 31
  // times "/c", then the child.
  std::string path = "T";
  for (int i = 2; i < depth; ++i) path += "/c";
  return path + ".children[0]";
}

// T is an instance of U1, U1 of U2, ...: template roots that are instances, `count` deep.
std::vector<std::pair<std::string, std::string>> ChainOfTemplates(int count) {
  // With a count of 2 this gives three files: T refers to U1, U1 to U2, and U2 is a plain object.
  std::vector<std::pair<std::string, std::string>> files = {
      {"Templates/T.json", R"({"template": "U1"})"}};
  // Stops one short of the count, because the last template must refer to no other.
  for (int i = 1; i < count; ++i) {
    files.emplace_back("Templates/U" + std::to_string(i) + ".json",
                       R"({"template": "U)" + std::to_string(i + 1) + "\"}");
  }
  // The empty object ends the chain properly, so its length is the only thing wrong with it and no
  // missing template or cycle can be reported instead.
  files.emplace_back("Templates/U" + std::to_string(count) + ".json", "{}");
  return files;
}

// Errors found while reading the text give a bare path such as components[0].speed; those found
// while building start at the object, as in T.Mover.speed. So 1e400, which no double can hold,
// fails in the first stage, while -1e300 is a valid double and fails only when it has to fit a
// float. Columns point to the last character of the offending token: the 1e400 begins at column 44
// and is reported at 48. Each name becomes part of a test name, so it must be unique and have only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Documents, BrokenDocumentTest,
    ::testing::Values(
        BrokenCase{
            "UnknownComponent",
            {{"Templates/T.json", R"({"components": [{"type": "Mystery"}]})"}},
            "Templates/T.json: T.components[0].type: unknown component type \"Mystery\" (known: "
            "Member, Mover, Skins)"},
        BrokenCase{"MissingRequiredField",
                   {{"Templates/T.json", R"({"components": [{"type": "Member", "delay": 1}]})"}},
                   "Templates/T.json: T.Member.party: missing required field"},
        BrokenCase{
            "UnknownField",
            {{"Templates/T.json", R"({"components": [{"type": "Mover", "sped": 2}]})"}},
            "Templates/T.json: T.Mover.sped: unknown field of Mover (it has hand, kind, speed)"},
        BrokenCase{
            "WrongType",
            {{"Templates/T.json", R"({"components": [{"type": "Mover", "speed": "fast"}]})"}},
            "Templates/T.json: T.Mover.speed: expected a number, got a string"},
        BrokenCase{"WrongElementType",
                   {{"Templates/T.json",
                     R"({"components": [{"type": "Skins", "skin": ["Bodies/Zombie", 3]}], )" +
                         kBodies + "}"}},
                   "Templates/T.json: T.Skins.skin[1]: expected an object path, {\"template\": "
                   "\"Name\"} or null, "
                   "got an integer"},
        BrokenCase{
            "UnknownEnumValue",
            {{"Templates/T.json", R"({"components": [{"type": "Mover", "kind": "alien"}]})"}},
            "Templates/T.json: T.Mover.kind: expected a Kind (man, zombie), got \"alien\""},
        BrokenCase{"CustomLoaderRefuses",
                   {{"Templates/T.json",
                     R"({"components": [{"type": "Skins", "label": "far too long"}]})"}},
                   "Templates/T.json: T.Skins.label: a label has at most 8 characters"},
        BrokenCase{"ShortVector",
                   {{"Templates/T.json", R"({"transform": {"position": [1, 2]}})"}},
                   "Templates/T.json: T.transform.position: expected an array of 3 numbers, got an "
                   "array of 2"},
        BrokenCase{"UnknownObjectKey",
                   {{"Templates/T.json", R"({"children": [{"name": "Arm", "compnents": []}]})"}},
                   "Templates/T.json: T/Arm.compnents: unknown object key"},
        BrokenCase{
            "BrokenPath",
            {{"Templates/T.json",
              R"({"components": [{"type": "Skins", "skin": ["Bodies/Zombi"]}], )" + kBodies + "}"}},
            "Templates/T.json: T.Skins.skin[0]: no object at the path \"Bodies/Zombi\""},
        BrokenCase{"AmbiguousPath",
                   {{"Templates/T.json", R"({"components": [{"type": "Skins", "rider": "Seat"}],
                       "children": [{"name": "Seat"}, {"name": "Seat"}]})"}},
                   "Templates/T.json: T.Skins.rider: the path \"Seat\" is ambiguous"},
        BrokenCase{
            "PathToObjectWithoutTheComponent",
            {{"Templates/T.json",
              R"({"components": [{"type": "Skins", "riderMover": "Bodies"}], )" + kBodies + "}"}},
            "Templates/T.json: T.Skins.riderMover: the object at \"Bodies\" has no Mover"},
        BrokenCase{"MissingNestedTemplate",
                   {{"Templates/T.json", R"({"children": [{"template": "Nope"}]})"}},
                   "Templates/T.json: T/Nope.template: no template \"Nope\" (there is no "
                   "Templates/Nope.json)"},
        BrokenCase{"MissingReferencedTemplate",
                   {{"Templates/T.json",
                     R"({"components": [{"type": "Skins", "figure": {"template": "Nope"}}]})"}},
                   "Templates/T.json: T.Skins.figure: no template \"Nope\""},
        BrokenCase{
            "TemplateNameLeavesTheFolder",
            {{"Templates/T.json",
              R"({"components": [{"type": "Skins", "figure": {"template": "../project"}}]})"}},
            "Templates/T.json: T.Skins.figure: \"../project\" cannot name a template"},
        BrokenCase{
            "TemplatesContainEachOther",
            {{"Templates/T.json", R"({"children": [{"template": "U"}]})"},
             {"Templates/U.json",
              R"({"children": [{"name": "Deep", "children": [{"template": "T"}]}]})"}},
            "Templates/U.json: U/Deep/T.template: the templates contain each other: T -> U -> T"},
        BrokenCase{"OverrideOfAMissingComponent",
                   {{"Templates/T.json",
                     R"({"children": [{"template": "U", "components": [{"type": "Mover"}]}]})"},
                    {"Templates/U.json", R"({})"}},
                   "Templates/T.json: T/U.components[0]: the template \"U\" has no Mover on its "
                   "root to override"},
        BrokenCase{
            "SyntaxError",
            {{"Templates/T.json", "{\n  \"name\": \"T\",\n  \"layer\": 3\n  \"active\": true\n}"}},
            "Templates/T.json: line 4, column 10: syntax error while parsing object - unexpected "
            "string literal"},
        BrokenCase{"SyntaxErrorInNestedTemplate",
                   {{"Templates/T.json", R"({"children": [{"template": "U"}]})"},
                    {"Templates/U.json", "{\n  \"name\": \"U\",\n  \"components\": [,]\n}"}},
                   "Templates/U.json: line 3, column 18: syntax error while parsing value"},
        BrokenCase{"EmptyFile",
                   {{"Templates/T.json", ""}},
                   "Templates/T.json: line 1, column 1: syntax error"},
        BrokenCase{"MissingTemplate", {}, "Templates/T.json: no template \"T\""},
        BrokenCase{"NumberBeyondADouble",
                   {{"Templates/T.json", R"({"components": [{"type": "Mover", "speed": 1e400}]})"}},
                   "Templates/T.json: components[0].speed: the number 1e400 is out of range (line "
                   "1, column 48)"},
        BrokenCase{
            "NumberBeyondAFloat",
            {{"Templates/T.json", R"({"components": [{"type": "Mover", "speed": -1e300}]})"}},
            "Templates/T.json: T.Mover.speed: the number -1e+300 is out of range"},
        BrokenCase{"PositionBeyondTheWorld",
                   {{"Templates/T.json", R"({"transform": {"position": [0, 0, 1e9]}})"}},
                   "Templates/T.json: T.transform.position[2]: the coordinate 1000000000.0 lies "
                   "beyond the "
                   "world bound of 100000 units"},
        BrokenCase{"ObjectsNestTooDeep",
                   {{"Templates/T.json", NestedChildren(33)}},
                   "Templates/T.json: " + NestedPath(33) + ": objects nest deeper than 32 levels"},
        BrokenCase{
            "ArraysNestTooDeep",
            {{"Templates/T.json", R"({"components": [{"type": "Mover", "speed": )" +
                                      std::string(5000, '[') + std::string(5000, ']') + "}]}"}},
            "Templates/T.json: components[0].speed[0][0][0][0][0][0][0][0][0]...: nested deeper "
            "than 100 levels"},
        BrokenCase{"TemplatesNestTooDeep", ChainOfTemplates(40),
                   "Templates/U32.json: U33.template: templates nest deeper than 32 levels"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// Tools can use the file and the field on their own, so neither may hold parts of the other or of
// the reason.
TEST_F(ContentTest, ErrorKeepsFileAndFieldApart) {
  Write("Templates/T.json", R"({"components": [{"type": "Mover", "speed": true}]})");
  auto& content = Open();
  try {
    content.TemplateRoot("T");
    FAIL() << "expected a ContentError";
  } catch (const engine::ContentError& error) {
    EXPECT_EQ(error.File(), "Templates/T.json");
    EXPECT_EQ(error.Field(), "T.Mover.speed");
    // The full message is file, field and reason joined by a colon and a space. It is compared
    // whole here, while the table above checks only how a message begins.
    EXPECT_STREQ(error.what(), "Templates/T.json: T.Mover.speed: expected a number, got a boolean");
  }
}

}  // namespace
}  // namespace evac::test
