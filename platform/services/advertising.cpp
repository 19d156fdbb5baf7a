/*
 * Runs one advertisement at a time from a single static state. Readiness is checked first, `show`
 * then records the content and its start time and tells the presenter, and `advance` feeds in the
 * clock that reveals the close control and ends a rewarded video. Both ways an advertisement ends,
 * `close` and `advance`, go through `finish`, which clears the state and reports the result.
 */
#include "platform/services/advertising.h"

#include "platform/core/log.h"

namespace platform {
namespace {

struct AdvertisingState {
  AdvertisingSettings settings;
  AdPresenter* presenter = nullptr;
  bool initialized = false;
  bool testMode = false;
  // The time given to the last `advance` call. Every duration here is measured against it, so
  // nothing progresses between calls.
  double now = 0;
  std::optional<double> lastInterstitialAt;
  std::optional<PlacementContent> showing;
  double shownAt = 0;
  bool closeShown = false;
  std::function<void(ShowResult)> onFinish;
};

AdvertisingState& state() {
  static AdvertisingState instance;
  return instance;
}

bool knownPlacement(std::string_view placement) {
  const AdvertisingSettings& s = state().settings;
  return placement == s.interstitialPlacement || placement == s.rewardedPlacement;
}

// Clears `showing` before the handler runs, so a handler that asks `isReady` or calls `show` is
// not refused because of the advertisement just ended.
void finish(ShowResult result) {
  AdvertisingState& s = state();
  s.showing.reset();
  s.closeShown = false;
  if (s.presenter) {
    s.presenter->hideAd();
  }
  // The handler may show another advertisement; hand it over before calling.
  auto onFinish = std::move(s.onFinish);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly. This must
  // come before the call, or it would wipe a handler stored by a nested `show`.
  s.onFinish = nullptr;
  if (onFinish) {
    onFinish(result);
  }
}

}  // namespace

void Advertising::configure(const AdvertisingSettings& settings) {
  state().settings = settings;
}
const AdvertisingSettings& Advertising::settings() {
  return state().settings;
}

// Only the settings and the presenter survive; the clock returns to 0 until the next `advance`.
void Advertising::reset() {
  AdvertisingState& s = state();
  AdvertisingSettings settings = s.settings;
  AdPresenter* presenter = s.presenter;
  s = AdvertisingState{};
  s.settings = settings;
  s.presenter = presenter;
}

void Advertising::setPresenter(AdPresenter* presenter) {
  state().presenter = presenter;
}

bool Advertising::isSupported() {
  return true;
}
bool Advertising::isInitialized() {
  return state().initialized;
}
bool Advertising::testMode() {
  return state().testMode;
}

void Advertising::initialize(const std::string& gameId, bool testMode) {
  if (gameId.empty()) {
    Log::error("advertising: initialise called without a game identifier");
    return;
  }
  state().initialized = true;
  state().testMode = testMode;
}

bool Advertising::isReady(std::string_view placement) {
  const AdvertisingState& s = state();
  if (!s.initialized || s.showing || !knownPlacement(placement)) {
    return false;
  }
  // Only the interstitial placement is capped. With a cap of 90, one shown at 100 makes it ready
  // again from 190.
  if (placement == s.settings.interstitialPlacement && s.lastInterstitialAt) {
    return s.now - *s.lastInterstitialAt >= s.settings.interstitialCapSeconds;
  }
  return true;
}

std::optional<PlacementContent> Advertising::placementContent(std::string_view placement) {
  if (!isReady(placement)) {
    return std::nullopt;
  }
  AdKind kind = placement == settings().rewardedPlacement ? AdKind::rewarded : AdKind::interstitial;
  return PlacementContent{std::string(placement), kind};
}

void Advertising::show(const PlacementContent& content, std::function<void(ShowResult)> onFinish) {
  AdvertisingState& s = state();
  // Checked again because readiness may have changed since the content was obtained. A refusal
  // reports `failed` before `show` returns.
  if (!isReady(content.placement)) {
    if (onFinish) {
      onFinish(ShowResult::failed);
    }
    return;
  }
  s.showing = content;
  s.shownAt = s.now;
  s.closeShown = false;
  s.onFinish = std::move(onFinish);
  // The cap counts from the moment of showing, not of closing.
  if (content.kind == AdKind::interstitial) {
    s.lastInterstitialAt = s.now;
  }
  Log::info("advertising: showing " + content.placement);
  if (s.presenter) {
    s.presenter->showAd(content);
  }
}

bool Advertising::isShowing() {
  return state().showing.has_value();
}
bool Advertising::closeControlShown() {
  return state().closeShown;
}

void Advertising::close() {
  AdvertisingState& s = state();
  if (!s.showing || !s.closeShown) {
    return;
  }
  // A rewarded video watched to its end is finished by `advance`, so one closed by hand counts as
  // skipped.
  bool rewarded = s.showing->kind == AdKind::rewarded;
  finish(rewarded ? ShowResult::skipped : ShowResult::finished);
}

void Advertising::advance(double realTimeSeconds) {
  AdvertisingState& s = state();
  s.now = realTimeSeconds;
  if (!s.showing) {
    return;
  }
  double shownFor = s.now - s.shownAt;
  // `closeShown` limits the presenter to one call per advertisement. With the default settings, a
  // rewarded video shown at 10 gets its close control at 13 and finishes at 25.
  if (!s.closeShown && shownFor >= s.settings.closeDelaySeconds) {
    s.closeShown = true;
    if (s.presenter) {
      s.presenter->showCloseControl();
    }
  }
  // Kept last: the handler run by `finish` may already have started another advertisement, to
  // which `shownFor` does not apply.
  if (s.showing->kind == AdKind::rewarded && shownFor >= s.settings.rewardedSeconds) {
    finish(ShowResult::finished);
  }
}

}  // namespace platform
