/*
 * Ties the panel's sliders, switches and texts to the stored settings. awake() gives each slider
 * its range and connects listeners that write through PlayerSettings::set(); onEnable() fills the
 * controls from the store without notifying them, so showing a value does not store it again.
 * Value texts are read back from the store after a write, so they show what was really kept. A
 * control or text that is not assigned is skipped.
 */
#include "game/settings/settings_panel.h"

#include <cmath>
#include <cstdio>

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"

namespace game {
namespace {

// Arrow keys move the volumes by a tenth and the tilt sliders by the smallest step that shows.
constexpr int kVolumeKeyStep = 10;
// Ten percent is 0.1×, the single decimal describe() prints, so a step is visible in the text.
constexpr int kSensitivityKeyStep = 10;
// One hundredth of g, the last digit of the dead zone's text.
constexpr int kDeadZoneKeyStep = 1;

int keyStepOf(Setting setting) {
  switch (setting) {
    case Setting::tiltSensitivity:
      return kSensitivityKeyStep;
    case Setting::tiltDeadZone:
      return kDeadZoneKeyStep;
    default:
      return kVolumeKeyStep;
  }
}

std::string formatted(const char* format, float value) {
  // snprintf would cut the text at 31 characters and still terminate it; a text such as "Level:
  // +0.25 g" takes 14.
  char text[32];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  return text;
}

}  // namespace

void SettingsPanel::describeFields(platform::FieldVisitor& fields) {
  fields("soundSlider", soundSlider);
  fields("engineSlider", engineSlider);
  fields("sensitivitySlider", sensitivitySlider);
  fields("deadZoneSlider", deadZoneSlider);
  fields("soundText", soundText);
  fields("engineText", engineText);
  fields("sensitivityText", sensitivityText);
  fields("deadZoneText", deadZoneText);
  fields("neutralText", neutralText);
  fields("vibrationToggle", vibrationToggle);
  fields("leftHandedToggle", leftHandedToggle);
  fields("overheadCameraToggle", overheadCameraToggle);
}

void SettingsPanel::describeOperations(platform::ComponentTypeBuilder<SettingsPanel>& type) {
  type.operation("CalibrateTilt", &SettingsPanel::CalibrateTilt)
      .operation("Close", &SettingsPanel::Close);
}

// Takes the value in stored units: sensitivity 150 reads "1.5×", dead zone 5 reads "0.05 g" and
// neutral -250 reads "Level: -0.25 g". Zero gets a word of its own for the volumes, the dead zone
// and the neutral, and the remaining settings read as switches.
std::string SettingsPanel::describe(Setting setting, int value) {
  switch (setting) {
    case Setting::soundVolume:
    case Setting::engineVolume:
      return value == 0 ? "Off" : std::to_string(value) + "%";
    case Setting::tiltSensitivity:
      return formatted("%.1f\u00d7", static_cast<float>(value) / PlayerSettings::kPercent);
    case Setting::tiltDeadZone:
      return value == 0
                 ? "None"
                 : formatted("%.2f g", static_cast<float>(value) / PlayerSettings::kHundredthsOfG);
    case Setting::tiltNeutral:
      return value == 0 ? "Level: flat"
                        : formatted("Level: %+.2f g",
                                    static_cast<float>(value) / PlayerSettings::kThousandthsOfG);
    default:
      return value != 0 ? "On" : "Off";
  }
}

// Wiring belongs here and not in onEnable(): wiring again at a later opening would add a second
// listener to each control.
void SettingsPanel::awake() {
  wire(soundSlider, Setting::soundVolume);
  wire(engineSlider, Setting::engineVolume);
  wire(sensitivitySlider, Setting::tiltSensitivity);
  wire(deadZoneSlider, Setting::tiltDeadZone);
  wire(vibrationToggle, Setting::vibration);
  wire(leftHandedToggle, Setting::leftHanded);
  wire(overheadCameraToggle, Setting::defaultCamera);
}

void SettingsPanel::onEnable() {
  showAll();
}

void SettingsPanel::wire(platform::Ref<platform::Slider>& slider, Setting setting) {
  platform::Slider* control = slider.get();
  if (!control) {
    return;
  }
  const SettingRange& range = PlayerSettings::range(setting);
  control->setWholeNumbers(true);
  // The range is set before the listener is added, so if the slider adjusts its value to fit, that
  // adjustment is not stored as the player's choice.
  control->setRange(static_cast<float>(range.low), static_cast<float>(range.high));
  control->setKeyStep(static_cast<float>(keyStepOf(setting)));
  // The listener holds plain pointers to the panel and the slider, so both must be alive whenever
  // it runs.
  control->onValueChanged().addListener([this, control, setting] {
    // Rounds instead of cutting off: 69.99 is stored as 70, where a plain cast would give 69.
    PlayerSettings::set(setting, static_cast<int>(std::lround(control->value())));
    showValue(setting);
  });
}

// Switches have no value text, so the listener only stores 1 or 0 and does not need the panel.
void SettingsPanel::wire(platform::Ref<platform::Toggle>& toggle, Setting setting) {
  platform::Toggle* control = toggle.get();
  if (!control) {
    return;
  }
  control->onValueChanged().addListener(
      [control, setting] { PlayerSettings::set(setting, control->isOn() ? 1 : 0); });
}

void SettingsPanel::showAll() {
  for (auto [slider, setting] : {std::pair{soundSlider.get(), Setting::soundVolume},
                                 std::pair{engineSlider.get(), Setting::engineVolume},
                                 std::pair{sensitivitySlider.get(), Setting::tiltSensitivity},
                                 std::pair{deadZoneSlider.get(), Setting::tiltDeadZone}}) {
    if (slider) {
      slider->setValueWithoutNotify(static_cast<float>(PlayerSettings::get(setting)));
    }
    // Outside the test above, so the text is filled even when its slider is missing.
    showValue(setting);
  }
  for (auto [toggle, setting] : {std::pair{vibrationToggle.get(), Setting::vibration},
                                 std::pair{leftHandedToggle.get(), Setting::leftHanded},
                                 std::pair{overheadCameraToggle.get(), Setting::defaultCamera}}) {
    if (toggle) {
      toggle->setIsOnWithoutNotify(PlayerSettings::get(setting) != 0);
    }
  }
  // The neutral is set by a button and has no slider, so the loops above do not reach its text.
  showValue(Setting::tiltNeutral);
}

// Returns null for the switches and for an unassigned text; showValue() then does nothing.
platform::Text* SettingsPanel::valueTextOf(Setting setting) const {
  switch (setting) {
    case Setting::soundVolume:
      return soundText.get();
    case Setting::engineVolume:
      return engineText.get();
    case Setting::tiltSensitivity:
      return sensitivityText.get();
    case Setting::tiltDeadZone:
      return deadZoneText.get();
    case Setting::tiltNeutral:
      return neutralText.get();
    default:
      return nullptr;
  }
}

void SettingsPanel::showValue(Setting setting) {
  if (platform::Text* text = valueTextOf(setting)) {
    text->setText(describe(setting, PlayerSettings::get(setting)));
  }
}

void SettingsPanel::CalibrateTilt() {
  PlayerSettings::calibrateTilt();
  // The panel does not listen to Changed, so it has to refresh this text itself.
  showValue(Setting::tiltNeutral);
}

void SettingsPanel::Close() {
  // Only deactivates the object; the listeners stay connected, and onEnable() refreshes the values
  // at the next opening.
  sceneObject().setActive(false);
}

}  // namespace game
