#pragma once

// Draws the house advertisements of the advertising service: a full-screen panel over
// everything else, with a headline and a line of text, that takes every touch while it is up;
// its close control appears when the service says so and closes the advertisement.

#include <string>

#include "platform/core/object.h"
#include "platform/services/advertising.h"

namespace platform {

class SceneObject;

struct HouseAdContent {
  std::string headline;
  std::string body;
  std::string closeLabel = "X";
  std::string rewardedBody;
};

class HouseAdPanel final : public AdPresenter {
 public:
  // Above every canvas a game would make.
  static constexpr int kSortingOrder = 30000;

  explicit HouseAdPanel(HouseAdContent content);
  ~HouseAdPanel() override;

  void showAd(const PlacementContent& content) override;
  void showCloseControl() override;
  void hideAd() override;

  // The panel's root while an advertisement is shown, for tests and the input replay.
  SceneObject* root() const { return root_.get(); }
  SceneObject* closeControl() const { return close_.get(); }

 private:
  HouseAdContent content_;
  Ref<SceneObject> root_;
  Ref<SceneObject> close_;
};

}  // namespace platform
