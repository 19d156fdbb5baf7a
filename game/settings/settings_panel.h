#pragma once

// The settings panel, reached from the main menu's gear and the pause panel: two sliders for
// the sound and the engine, a switch for vibration on crashes, the tilt's sensitivity and dead
// zone on sliders and a button that makes the hold of the device now level, a switch for the
// left-handed layout and one for starting levels with the overhead camera. Each control shows
// the stored setting when the panel opens and stores its change at once (player_settings.h);
// each slider's value text says what it is set to.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

#include "game/settings/player_settings.h"

namespace game {

class SettingsPanel final : public platform::Component {
 public:
  platform::Ref<platform::Slider> soundSlider;
  platform::Ref<platform::Slider> engineSlider;
  platform::Ref<platform::Slider> sensitivitySlider;
  platform::Ref<platform::Slider> deadZoneSlider;
  platform::Ref<platform::Text> soundText;
  platform::Ref<platform::Text> engineText;
  platform::Ref<platform::Text> sensitivityText;
  platform::Ref<platform::Text> deadZoneText;
  platform::Ref<platform::Text> neutralText;
  platform::Ref<platform::Toggle> vibrationToggle;
  platform::Ref<platform::Toggle> leftHandedToggle;
  platform::Ref<platform::Toggle> overheadCameraToggle;

  // Bound to the calibrate button.
  void CalibrateTilt();
  // Bound to the done button: the panel goes, whatever was under it stays.
  void Close();

  // What a value text shows for a stored value.
  static std::string describe(Setting setting, int value);

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<SettingsPanel>& type);

 protected:
  void awake() override;
  void onEnable() override;

 private:
  void wire(platform::Ref<platform::Slider>& slider, Setting setting);
  void wire(platform::Ref<platform::Toggle>& toggle, Setting setting);
  void showAll();
  void showValue(Setting setting);
  platform::Text* valueTextOf(Setting setting) const;
};

}  // namespace game
