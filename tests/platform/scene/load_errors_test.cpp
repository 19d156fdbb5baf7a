// A file with a fault is rejected whole, with one line naming the file, the object and the field.

#include "scene_test_components.h"

namespace scene_test {
namespace {

// Feeds faulty scene texts to the loader and checks the log line each one leaves, and that nothing
// of the scene was built. Faults in a well-formed JSON text come from the table: sceneWith() puts
// the faulty object after two good ones, and withPrefabFolder() completes the expected line.
// Faults in the text itself, such as bad syntax, too deep nesting or huge numbers, and paths that
// are no ordinary file have tests of their own at the end. Those that load several times clear the
// log before each load, because they count its lines.
struct LoadErrorCase {
  const char* name;
  // Objects written after a well-formed one whose components would record any call.
  const char* objects;
  // "$PREFABS" stands for the prefab folder of the fixtures.
  const char* line;
};

// The text given goes after a comma, so it has to hold at least one object. Witness carries the
// Recorder whose calls are counted, and Panel is there for references and press targets to point
// at. Both are sound, so a loader that built objects as it read them would leave them behind.
std::string sceneWith(const char* objects) {
  return std::string(R"({"objects": [
      {"name": "Witness", "components": [{"type": "Recorder"}]},
      {"name": "Panel", "components": [{"type": "Peer"}, {"type": "Pressable"}]},
      )") +
         objects + "]}";
}

// Takes the line by value and changes that copy. The first marker found is replaced; a line
// without one comes back as it was.
std::string withPrefabFolder(std::string line) {
  const std::string marker = "$PREFABS";
  if (std::size_t at = line.find(marker); at != std::string::npos) {
    line.replace(at, marker.size(), (fixtures() / "prefabs").string());
  }
  return line;
}

// Expected lines are compared whole, so a change in wording has to be made here too. Objects are
// named by their path from the root, also for a fault inside a prefab file, where the file named
// is the prefab's. List positions count from 0: numbers[1] is the second element. The float limit
// is about 3.4e38, so 3.5e38 is just past it, and 2147483648 is one more than an int holds. In the
// last case JSON turns \n into a real line break, which the log has to show as two characters to
// stay on one line.
const LoadErrorCase kCases[] = {
    {"UnknownComponentType",
     R"({"name": "Canvas", "children": [{"name": "Controls", "components": [{"type": "Nope"}]}]})",
     R"(bad.json: Canvas/Controls: component "Nope": unknown component type)"},
    {"UnknownField", R"({"name": "Car", "components": [{"type": "Peer", "fields": {"Numbr": 1}}]})",
     R"(bad.json: Car: field "Numbr" of Peer: unknown field)"},
    {"WrongValueType",
     R"({"name": "Canvas", "children": [{"name": "Controls", "children": [{"name": "Accelerator",
         "components": [{"type": "FieldKinds", "fields": {"number": "fast"}}]}]}]})",
     R"(bad.json: Canvas/Controls/Accelerator: field "number" of FieldKinds: expected a number)"},
    {"WrongWholeNumber",
     R"({"name": "Car", "components": [{"type": "FieldKinds", "fields": {"whole": 2.5}}]})",
     R"(bad.json: Car: field "whole" of FieldKinds: expected a whole number)"},
    {"WrongListElement",
     R"({"name": "Car", "components": [{"type": "FieldKinds", "fields": {"numbers": [1, "x"]}}]})",
     R"(bad.json: Car: field "numbers[1]" of FieldKinds: expected a number)"},
    {"UnknownEnumerationValue",
     R"({"name": "Car", "components": [{"type": "FieldKinds", "fields": {"mode": "wheel"}}]})",
     R"(bad.json: Car: field "mode" of FieldKinds: expected one of "buttons", "steering", "tilt")"},
    {"ReferenceToAMissingObject",
     R"({"name": "Car", "components": [{"type": "FieldKinds", "fields": {"object": "Canvas/Missing"}}]})",
     R"(bad.json: Car: field "object" of FieldKinds: no object at "Canvas/Missing")"},
    {"ReferenceToAnObjectWithoutTheComponent",
     R"({"name": "Car", "components": [{"type": "FieldKinds", "fields": {"peer": "Witness"}}]})",
     R"(bad.json: Car: field "peer" of FieldKinds: object "Witness" has no Peer)"},
    {"ReferenceOfTheWrongType",
     R"({"name": "Car", "components": [{"type": "FieldKinds", "fields": {"peer": "Panel:Pressable"}}]})",
     R"(bad.json: Car: field "peer" of FieldKinds: "Panel:Pressable" is not a Peer)"},
    {"ReferenceThatIsNotAPath",
     R"({"name": "Car", "components": [{"type": "FieldKinds", "fields": {"object": 5}}]})",
     R"(bad.json: Car: field "object" of FieldKinds: expected a path or null)"},
    {"PrefabPathInASceneFile",
     R"({"name": "Car", "components": [{"type": "FieldKinds", "fields": {"object": "./Wheel"}}]})",
     R"(bad.json: Car: field "object" of FieldKinds: "./Wheel": paths starting with "./" belong in prefab files)"},
    {"UnknownPrefab", R"({"prefab": "Nope", "name": "Car"})",
     R"(bad.json: Car: field "prefab": unknown prefab "Nope" (no file $PREFABS/Nope.json))"},
    {"FaultInsideAPrefabFile", R"({"name": "Holder", "children": [{"prefab": "Broken"}]})",
     R"($PREFABS/Broken.json: Holder/Broken/Part: component "Nope": unknown component type)"},
    {"OverrideOfAMissingObject",
     R"({"prefab": "Car", "overrides": [{"path": "Body/Nope", "type": "Peer", "fields": {}}]})",
     R"(bad.json: Car: field "overrides[0]": prefab "Car" has no object "Body/Nope")"},
    {"OverrideOfAnUnknownField",
     R"({"prefab": "Car", "overrides": [{"path": "Body/Engine", "type": "Peer", "fields": {"Speed": 1}}]})",
     R"(bad.json: Car/Body/Engine: field "Speed" of Peer: unknown field)"},
    {"UnknownAsset",
     R"({"name": "Horn", "components": [{"type": "FieldKinds", "fields": {"sound": "trumpet"}}]})",
     R"(bad.json: Horn: field "sound" of FieldKinds: unknown TestSound asset "trumpet")"},
    {"UnknownOperation",
     R"({"name": "Button", "components": [{"type": "FieldKinds", "fields": {"onPress": [
         {"target": "Panel", "type": "Pressable", "operation": "Jump"}]}}]})",
     R"(bad.json: Button: field "onPress[0]" of FieldKinds: Pressable has no operation "Jump")"},
    {"CallArgumentOfTheWrongKind",
     R"({"name": "Button", "components": [{"type": "FieldKinds", "fields": {"onPress": [
         {"target": "Panel", "type": "Pressable", "operation": "SetFlag", "argument": 3}]}}]})",
     R"(bad.json: Button: field "onPress[0]" of FieldKinds: operation "SetFlag" takes true or false)"},
    {"LayerOutOfRange", R"({"name": "Car", "layer": 40})",
     R"(bad.json: Car: field "layer": expected a layer number 0..31)"},
    {"MisspelledObjectKey", R"({"name": "Car", "positon": [0, 0, 0]})",
     R"(bad.json: Car: field "positon": unknown key)"},
    // Numbers a double holds but a float does not would turn into infinity, then NaN.
    {"PositionBeyondAFloat", R"({"name": "Car", "position": [3.5e38, 0, 0]})",
     R"(bad.json: Car: field "position": expected [x, y, z])"},
    {"NumberFieldBeyondAFloat",
     R"({"name": "Car", "components": [{"type": "FieldKinds", "fields": {"number": -1e39}}]})",
     R"(bad.json: Car: field "number" of FieldKinds: expected a number)"},
    {"ListElementBeyondAFloat",
     R"({"name": "Car", "components": [{"type": "FieldKinds", "fields": {"numbers": [1, 4e38]}}]})",
     R"(bad.json: Car: field "numbers[1]" of FieldKinds: expected a number)"},
    {"WholeNumberBeyondAnInt",
     R"({"name": "Car", "components": [{"type": "FieldKinds", "fields": {"whole": 2147483648}}]})",
     R"(bad.json: Car: field "whole" of FieldKinds: expected a whole number)"},
    {"NewlineInAName", R"({"name": "Car\nerror: forged", "positon": [0, 0, 0]})",
     R"(bad.json: Car\nerror: forged: field "positon": unknown key)"},
};

class LoadErrorTest : public SceneTest, public ::testing::WithParamInterface<LoadErrorCase> {};

// Runs once for each row of kCases.
TEST_P(LoadErrorTest, TheFileIsRejectedWholeWithOneLine) {
  const LoadErrorCase& c = GetParam();
  EXPECT_FALSE(loader.loadText(engine, sceneWith(c.objects), "bad.json"));
  // Exactly one error is expected, so a fault that set off a second message would fail here. The
  // count below goes over the whole log and rules out lines of other kinds as well.
  EXPECT_EQ(errorLines(), std::vector<std::string>{withPrefabFolder(c.line)});
  EXPECT_EQ(Log::lines().size(), 1u);
  // Witness and Panel come before the fault and are sound, yet they must be missing too.
  EXPECT_EQ(engine.objectCount(), 0u);
  EXPECT_EQ(Recorder::awakes.get(), 0);
  // A component left registered without its object would show up only when a frame runs, so one is
  // run before the updates are counted.
  engine.runFrame();
  EXPECT_EQ(Recorder::updates.get(), 0);
}

// The name becomes the end of the test's name, as in
// EveryKind/LoadErrorTest.TheFileIsRejectedWholeWithOneLine/UnknownField. GoogleTest wants these
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryKind, LoadErrorTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, AFileThatDoesNotParseIsNamedWithLineAndColumn) {
  EXPECT_FALSE(
      loader.loadText(engine, "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", "bad.json"));
  ASSERT_EQ(errorLines().size(), 1u);
  // On the third line four spaces, the brace and the name with its comma fill columns 1 to 17, so
  // the brace that follows the stray comma is in column 18. What comes after that is the parser's
  // own wording and is not compared.
  EXPECT_TRUE(errorLines()[0].starts_with("bad.json: line 3, column 18: ")) << errorLines()[0];
}

// Faults the JSON reader itself finds: each is still one line and nothing is built.
TEST_F(SceneTest, HostileTextIsRejectedWithOneLine) {
  // 20000 objects inside one another, none of them closed. The depth has to be refused on the way
  // down: reading to the end would report a missing bracket instead, and a reader that calls
  // itself for each level could run out of stack.
  std::string deepChildren = R"({"objects": [)";
  for (int i = 0; i < 20000; ++i) {
    deepChildren += R"({"name": "A", "children": [)";
  }
  // 1e400 is too large even for a double, so the parser refuses it, unlike the 3.5e38 in the
  // table. An empty expected line means that the text is not compared, only its length.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
       "bad.json: line 1, column 45: number overflow parsing '1e400'"},
      {deepChildren, "bad.json: nested deeper than 64 levels"},
      {"{\"objects\": [{\"name\": \"" + std::string(1'000'000, 'x') + "\", \"tag\": 1}]}", ""},
  };
  for (const auto& [text, line] : cases) {
    Log::clear();
    EXPECT_FALSE(loader.loadText(engine, text, "bad.json"));
    ASSERT_EQ(Log::lines().size(), 1u) << line;
    if (!line.empty()) {
      EXPECT_EQ(Log::lines()[0].text, line);
    }
    // The faulty object has a name of a million letters, which must not be copied into the log in
    // full.
    EXPECT_LT(Log::lines()[0].text.size(), 1000u) << "a quoted name is cut short";
    EXPECT_EQ(engine.objectCount(), 0u);
  }
}

TEST_F(SceneTest, AFolderOrADeviceIsNoSceneFile) {
  // /dev/zero has no end, so a loader that read first and judged later would not come back. Both
  // paths have to be turned down for what they are.
  for (const char* file : {"/dev/zero", "/tmp"}) {
    Log::clear();
    EXPECT_FALSE(loader.loadFile(engine, file));
    ASSERT_EQ(Log::lines().size(), 1u) << file;
    // Only the start is compared, because what follows depends on the kind of thing found at the
    // path.
    EXPECT_TRUE(Log::lines()[0].text.starts_with(std::string(file) + ": is "))
        << Log::lines()[0].text;
  }
}

}  // namespace
}  // namespace scene_test
