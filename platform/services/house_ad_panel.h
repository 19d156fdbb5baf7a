#pragma once

// Draws the house advertisements of the advertising service: an opaque full-screen panel over
// everything else, with a headline, a picture, a line of text and an action button that opens
// its link, taking every touch while it is up; its close control appears when the service says
// so and closes the advertisement.

#include <string>

#include "platform/core/object.h"
#include "platform/services/advertising.h"

namespace platform {

class Engine;
class SceneObject;
class Transform;

struct HouseAdContent {
  std::string headline;
  std::string body;
  std::string closeLabel = "X";
  std::string rewardedBody;
  std::string picture;  // a picture in the asset library; none leaves its place empty
  std::string actionLabel;
  std::string actionLink;  // opened by the action button, which also closes the advertisement
                           // once its close control is up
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
  SceneObject* actionControl() const { return action_.get(); }

 private:
  void addPicture(Engine& engine, Transform& parent);
  void addAction(Engine& engine, Transform& parent);

  HouseAdContent content_;
  Ref<SceneObject> root_;
  Ref<SceneObject> close_;
  Ref<SceneObject> action_;
};

}  // namespace platform
