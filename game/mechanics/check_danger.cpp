/*
 * Polls the detectors from one endless sequence that start() launches. After each wait
 * CheckContacts looks for a contact in the whole list, and just when it finds one does
 * reportMinimum take the smallest distance and log it. MinDistance therefore keeps its last value
 * while nothing is in contact.
 */
#include "game/mechanics/check_danger.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/mechanics/detector.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/quoted_text.h"
#include "platform/core/scene_object.h"

namespace game {
namespace {

std::string numberText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

void CheckDanger::describeFields(platform::FieldVisitor& fields) {
  fields("Detectors", Detectors);
}

void CheckDanger::start() {
  // A short list is reported but does not stop the checks, as reportMinimum limits itself to the
  // entries present.
  if (Detectors.size() < kMeasuredDetectors) {
    platform::Log::error("CheckDanger on " + platform::quotedForLine(sceneObject().name()) +
                         ": field \"Detectors\" needs at least 4 entries, has " +
                         std::to_string(Detectors.size()));
  }
  startSequence(CheckDangerNow());
}

platform::Sequence CheckDanger::CheckDangerNow() {
  for (;;) {
    co_await platform::WaitSeconds(kCheckSeconds);
    if (!CheckContacts()) {
      co_await platform::NextFrame();
      continue;
    }
    reportMinimum();
  }
}

bool CheckDanger::CheckContacts() {
  bool anyContact = false;
  for (const platform::Ref<Detector>& detector : Detectors) {
    // No early return: each detector in contact writes its own log line.
    if (detector && detector->InContact) {
      platform::Log::info("True");
      anyContact = true;
    }
  }
  return anyContact;
}

// A missing detector among the first four counts as one with nothing inside.
void CheckDanger::reportMinimum() {
  MinDistance = Detector::kNoDistance;
  // With distances 2.4, 0.8, 2000 and 2000 the minimum is 0.8, below 1, so the danger line
  // follows. Contact in a fifth detector alone leaves it at 2000.
  std::size_t measured = std::min(kMeasuredDetectors, Detectors.size());
  for (std::size_t i = 0; i < measured; ++i) {
    if (Detectors[i]) {
      MinDistance = std::min(MinDistance, Detectors[i]->ThisClosestDistance);
    }
  }
  platform::Log::info("MinDistance " + numberText(MinDistance));
  if (MinDistance < kDangerDistance && MinDistance != Detector::kNoDistance) {
    platform::Log::info("Danger with value " + numberText(MinDistance));
  }
}

}  // namespace game
