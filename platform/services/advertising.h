#pragma once

// The advertising service: named placements that show full-screen advertisements. Ours serves
// house advertisements (the game's own), so it works offline and headless:
//   - an interstitial is a full-screen panel over the game whose close control appears after
//     `closeDelaySeconds`; it stays until closed;
//   - a rewarded video finishes by itself after `rewardedSeconds`, or is skipped when closed
//     early (its close control appears after the same delay).
// While an advertisement is shown it takes every touch. Times are real time, so an
// advertisement shown just before the game freezes still runs.
// Interstitials follow a frequency cap: after one was shown, the placement is not ready again
// for `interstitialCapSeconds`, so a player is not shown one after every level.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class ShowResult { failed, skipped, finished };
enum class AdKind { interstitial, rewarded };

struct PlacementContent {
  std::string placement;
  AdKind kind = AdKind::interstitial;
};

struct AdvertisingSettings {
  float interstitialCapSeconds = 90;
  float closeDelaySeconds = 3;
  float rewardedSeconds = 15;
  // Placements that serve rewarded videos; every other known placement is an interstitial.
  std::string rewardedPlacement = "rewardedVideo";
  std::string interstitialPlacement = "video";
};

// Draws the advertisement being shown; the service works without one (nothing is drawn).
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual void showAd(const PlacementContent& content) = 0;
  virtual void showCloseControl() = 0;
  virtual void hideAd() = 0;
};

class Advertising {
 public:
  static void configure(const AdvertisingSettings& settings);
  static const AdvertisingSettings& settings();
  // Forgets initialisation, the cap and any advertisement on show (a fresh run).
  static void reset();
  static void setPresenter(AdPresenter* presenter);

  static bool isSupported();
  static bool isInitialized();
  static void initialize(const std::string& gameId, bool testMode);
  static bool testMode();
  static bool isReady(std::string_view placement);
  // The content of a ready placement, or nothing.
  static std::optional<PlacementContent> placementContent(std::string_view placement);
  static void show(const PlacementContent& content,
                   std::function<void(ShowResult)> onFinish = nullptr);

  static bool isShowing();
  static bool closeControlShown();
  // The close control was pressed; ignored before it appears.
  static void close();
  // Advances the advertisement on show; the app calls it each frame with the real time.
  static void advance(double realTimeSeconds);
};

}  // namespace platform
