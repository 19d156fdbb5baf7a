/*
 * Builds the advertisement panel as a tree of scene objects when one is shown and destroys that
 * tree when it is hidden. The close button is built inactive with the rest and only switched on by
 * `showCloseControl`. Neither button removes the panel itself: both call `Advertising::close`, and
 * the service answers through `hideAd` on its presenter, so the panel must be set as that
 * presenter for them to work.
 */
#include "platform/services/house_ad_panel.h"

#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/services/links.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace platform {
namespace {

constexpr const char* kRootName = "HouseAdvertisement";
constexpr const char* kCloseName = "HouseAdvertisementClose";
constexpr Vec2 kReferenceResolution{1280, 720};
// Laid out as a landscape screen; a screen held upright shows it in a box of this shape.
constexpr float kMinimumAspect = 4.0f / 3.0f;
// Opaque: nothing of the game shows through an advertisement.
constexpr Color kBackdropColour{0.05f, 0.07f, 0.12f, 1.0f};
constexpr Color kActionColour{0.24f, 0.66f, 0.29f, 1.0f};
constexpr Color kHeadlineColour{1.0f, 0.85f, 0.2f, 1.0f};
constexpr Color kBodyColour{0.9f, 0.92f, 0.95f, 1.0f};
constexpr Color kCloseColour{0.85f, 0.2f, 0.2f, 1.0f};
constexpr int kHeadlineFontSize = 52;
constexpr int kBodyFontSize = 32;
constexpr int kCloseFontSize = 40;
constexpr Vec2 kCloseSize{96, 96};
// Measured from the corner where the button has both its anchor and its pivot, so the negative
// values pull it 24 units inwards on each axis.
constexpr Vec2 kCloseInset{-24, -24};
constexpr const char* kActionName = "HouseAdvertisementAction";
constexpr int kActionFontSize = 36;
constexpr Vec2 kActionSize{420, 96};
constexpr Vec2 kActionPosition{0, 48};

// Makes the object fill its parent, reusing a RectTransform it already has. The size delta of zero
// matters to callers that then narrow the anchors: the rectangle keeps exactly to the anchored
// area.
RectTransform& stretch(SceneObject& object) {
  auto* rect = object.getComponent<RectTransform>();
  if (!rect) {
    rect = &object.addComponent<RectTransform>();
  }
  rect->setAnchorMin({0, 0});
  rect->setAnchorMax({1, 1});
  rect->setSizeDelta({0, 0});
  rect->setAnchoredPosition({0, 0});
  return *rect;
}

// The anchors are fractions of the parent, so {0, 0} to {1, 1} covers a whole button and smaller
// ranges give a band of the backdrop.
SceneObject& addText(Engine& engine, Transform& parent, const char* name, const std::string& words,
                     int fontSize, Color colour, Vec2 anchorMin, Vec2 anchorMax) {
  SceneObject& object = engine.createObject(name, &parent);
  RectTransform& rect = stretch(object);
  rect.setAnchorMin(anchorMin);
  rect.setAnchorMax(anchorMax);
  Text& text = object.addComponent<Text>();
  text.setText(words);
  text.setFontSize(fontSize);
  text.setBold(true);
  text.setColor(colour);
  text.setAlignment(TextAnchor::middleCenter);
  // Labels lie over their buttons, so they let touches through to the button's image.
  text.setRaycastTarget(false);
  return object;
}

}  // namespace

HouseAdPanel::HouseAdPanel(HouseAdContent content) : content_(std::move(content)) {}

HouseAdPanel::~HouseAdPanel() {
  // The panel may outlive the engine at shutdown, and then there is nothing left to destroy it
  // with.
  if (Engine::exists()) {
    hideAd();
  }
}

void HouseAdPanel::showAd(const PlacementContent& content) {
  // Removes a panel still up, so a second call replaces it rather than stacking another. It also
  // clears `action_`, which `addAction` leaves untouched when there is no button.
  hideAd();
  Engine& engine = Engine::current();
  SceneObject& root = engine.createObject(kRootName);
  // Without this, a scene loaded during the advertisement would take the panel away while the
  // service still counts it as showing.
  root.keepAcrossLoads();
  Canvas& canvas = root.addComponent<Canvas>();
  canvas.setScaleMode(CanvasScaleMode::scaleWithScreenSize);
  canvas.setReferenceResolution(kReferenceResolution);
  canvas.setMatchWidthOrHeight(1);
  canvas.setSortingOrder(kSortingOrder);
  canvas.setMinimumAspect(kMinimumAspect);

  // The backdrop receives touches, so nothing under the advertisement can be pressed.
  SceneObject& backdrop = engine.createObject("Backdrop", &root.transform());
  stretch(backdrop);
  backdrop.addComponent<Image>().setColor(kBackdropColour);

  // The backdrop is shared out in bands that do not overlap: body from 0.24 to 0.33 of the height,
  // picture from 0.35 to 0.76, headline from 0.78 to 0.95. Change one with its neighbours in mind.
  addText(engine, backdrop.transform(), "Headline", content_.headline, kHeadlineFontSize,
          kHeadlineColour, {0.1f, 0.78f}, {0.9f, 0.95f});
  addPicture(engine, backdrop.transform());
  // A rewarded video without its own text falls back to the ordinary body.
  const std::string& body = content.kind == AdKind::rewarded && !content_.rewardedBody.empty()
                                ? content_.rewardedBody
                                : content_.body;
  addText(engine, backdrop.transform(), "Body", body, kBodyFontSize, kBodyColour, {0.1f, 0.24f},
          {0.9f, 0.33f});
  addAction(engine, backdrop.transform());

  SceneObject& close = engine.createObject(kCloseName, &backdrop.transform());
  RectTransform& closeRect = close.addComponent<RectTransform>();
  closeRect.setAnchorMin({1, 1});
  closeRect.setAnchorMax({1, 1});
  closeRect.setPivot({1, 1});
  closeRect.setSizeDelta(kCloseSize);
  closeRect.setAnchoredPosition(kCloseInset);
  close.addComponent<Image>().setColor(kCloseColour);
  // Goes through the service rather than `hideAd`, so that the state is cleared and the result
  // reaches whoever asked for the advertisement.
  close.addComponent<Button>().onClick().addListener([] { Advertising::close(); });
  addText(engine, close.transform(), "Label", content_.closeLabel, kCloseFontSize, Color::white(),
          {0, 0}, {1, 1});
  // Stays hidden until the service calls `showCloseControl`; the panel keeps no time of its own.
  close.setActive(false);

  root_ = &root;
  close_ = &close;
}

void HouseAdPanel::addPicture(Engine& engine, Transform& parent) {
  auto picture = content_.picture.empty() ? nullptr : AssetLibrary::load<Sprite>(content_.picture);
  // The picture is optional: with no sprite, the other parts keep their places.
  if (!picture) {
    return;
  }
  SceneObject& object = engine.createObject("Picture", &parent);
  RectTransform& rect = stretch(object);
  rect.setAnchorMin({0.3f, 0.35f});
  rect.setAnchorMax({0.7f, 0.76f});
  Image& image = object.addComponent<Image>();
  image.setSprite(std::move(picture));
  image.setPreserveAspect(true);
  image.setRaycastTarget(false);
}

void HouseAdPanel::addAction(Engine& engine, Transform& parent) {
  // No label means no button, and `actionControl` then gives null.
  if (content_.actionLabel.empty()) {
    return;
  }
  SceneObject& action = engine.createObject(kActionName, &parent);
  RectTransform& rect = action.addComponent<RectTransform>();
  // Anchored to the middle of the bottom edge. On a canvas 720 units high the button spans 48 to
  // 144, which is up to 0.2 of the height and so below the body text at 0.24.
  rect.setAnchorMin({0.5f, 0});
  rect.setAnchorMax({0.5f, 0});
  rect.setPivot({0.5f, 0});
  rect.setSizeDelta(kActionSize);
  rect.setAnchoredPosition(kActionPosition);
  action.addComponent<Image>().setColor(kActionColour);
  // Copied so that the listener holds its own link and needs nothing from the panel.
  std::string link = content_.actionLink;
  action.addComponent<Button>().onClick().addListener([link] {
    if (!link.empty()) {
      Links::open(link);
    }
    // The service ignores this until the close control is up: with a delay of 3 seconds, a press
    // after 1 second opens the link and leaves the advertisement showing.
    Advertising::close();
  });
  addText(engine, action.transform(), "Label", content_.actionLabel, kActionFontSize,
          Color::white(), {0, 0}, {1, 1});
  action_ = &action;
}

void HouseAdPanel::showCloseControl() {
  // Null when no panel is up, and then there is nothing to reveal.
  if (close_) {
    close_->setActive(true);
  }
}

// Changes nothing when no panel is up, so `showAd`, the destructor and the service can each call
// it without checking first.
void HouseAdPanel::hideAd() {
  if (root_) {
    root_->engine().destroy(*root_);
  }
  root_ = nullptr;
  close_ = nullptr;
  action_ = nullptr;
}

}  // namespace platform
