// An input file read, written back as a recording and read again: whatever a file holds, the
// reader does not crash, and what it accepts a recording writes so that it reads back the same
// (a replay is the same run). The events are then checked against the level controller's
// operations, as the executable checks them before a run.

#include <string>

#include "app/component_catalogue.h"
#include "app/input_replay.h"
#include "platform/input/input_script.h"
#include "platform/scene/component_registry.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const platform::ComponentRegistry* registry = [] {
    auto* made = new platform::ComponentRegistry();
    app::registerComponents(*made);
    return made;
  }();
  platform::InputScript script;
  std::string error;
  if (!platform::InputScript::parse(std::string(fuzz::textOf(data, size)), script, error)) {
    fuzz::checkOneLine(error);
    return 0;
  }
  std::string recorded = script.toText();
  platform::InputScript replayed;
  if (!platform::InputScript::parse(recorded, replayed, error)) {
    fuzz::broken("a recording of an accepted file reads back");
  }
  if (replayed.toText() != recorded) {
    fuzz::broken("a recording reads back as the same events");
  }
  app::InputReplay replay(std::move(replayed), *registry);
  if (!replay.check(error)) {
    fuzz::checkOneLine(error);
  }
  return 0;
}
