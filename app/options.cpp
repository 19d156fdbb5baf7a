/*
 * Turns the argument list into an Options value. One pass from left to right matches each argument
 * by its exact spelling, and an option that needs a value uses up the argument after it. The first
 * bad argument ends the pass: its message goes into the result's error while the options read
 * before it stay filled in, so a caller has to look at error before using them. Combinations that
 * clash are looked for once the pass is over.
 */
#include "app/options.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/render/render_scale.h"

namespace app {
namespace {

// strtod rather than from_chars: the browser build's C++ library has no floating-point
// from_chars. Blanks, signs and hexadecimal, which strtod would take, are refused as
// from_chars refuses them.
bool parseSeconds(const std::string& text, double& seconds) {
  // The first-character test also keeps out "inf" and "nan", which strtod reads as numbers, while
  // ".5" passes. Without the search for an x, "0x10" would come back as 16.
  if (text.empty() ||
      !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.') ||
      text.find_first_of("xX") != std::string::npos) {
    return false;
  }
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so a value left by an
  // earlier call would make a good number fail.
  errno = 0;
  seconds = std::strtod(text.c_str(), &end);
  // The end pointer has to reach the end of the text: "1.5s" stops at the s, and a lone "."
  // converts nothing. An overflow such as "1e999" shows in errno.
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(seconds) && seconds >= 0;
}

// Splits at the first x: in "1280x720" it is at index 4, so the width is read from characters 0 to
// 3 and the height from 5 to 7. In "1x2x3" the height stops at the second x, short of the end, and
// the text is refused. The size may be half written on failure, so it counts only when this
// returns true.
bool parseWindowSize(const std::string& text, WindowSize& size) {
  auto x = text.find('x');
  if (x == std::string::npos) {
    return false;
  }
  const char* begin = text.data();
  const char* middle = begin + x;
  const char* end = begin + text.size();
  auto width = std::from_chars(begin, middle, size.width);
  auto height = std::from_chars(middle + 1, end, size.height);
  // An empty side, as in "x720", gives an error code. A minus sign is accepted for an int, hence
  // the test that both numbers are above zero.
  return width.ec == std::errc() && width.ptr == middle && height.ec == std::errc() &&
         height.ptr == end && size.width > 0 && size.height > 0;
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& arguments) {
  ParseResult result;
  Options& options = result.options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Moves i onto the value, so the loop's own step then passes it: with "--level" at 0 and "3"
    // at 1, i becomes 1 here and 2 in the loop. The next argument is taken whatever it looks like,
    // so "--log --headless" makes "--headless" the log path.
    auto value = [&](std::string& into) {
      if (i + 1 >= arguments.size()) {
        result.error = argument + " needs a value";
        return false;
      }
      into = arguments[++i];
      return true;
    };
    std::string text;
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--version") {
      options.showVersion = true;
    } else if (argument == "--help" || argument == "-h") {
      options.showHelp = true;
    } else if (argument == "--no-analytics") {
      options.analytics = false;
    } else if (argument == "--until-end") {
      options.untilEnd = true;
    } else if (argument == "--autopilot") {
      options.autopilot = true;
    } else if (argument == "--level") {
      int level = 0;
      if (!value(text)) {
        return result;
      }
      auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), level);
      // Reading stops without an error at the first character that is not a digit, so "3a" is
      // caught by the pointer and not by the error code.
      if (error != std::errc() || next != text.data() + text.size()) {
        result.error = "--level needs a level number, not '" + text + "'";
        return result;
      }
      options.level = level;
    } else if (argument == "--seed") {
      std::uint32_t seed = 0;
      if (!value(text)) {
        return result;
      }
      // The unsigned 32-bit type sets the range: "-1" does not match and 4294967296 does not fit,
      // and both give an error code.
      auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
      if (text.empty() || error != std::errc() || next != text.data() + text.size()) {
        result.error = "--seed needs a whole number from 0 to 4294967295, not '" + text + "'";
        return result;
      }
      options.seed = seed;
    } else if (argument == "--inputs") {
      if (!value(options.inputsPath)) {
        return result;
      }
    } else if (argument == "--record") {
      if (!value(options.recordPath)) {
        return result;
      }
    } else if (argument == "--log") {
      if (!value(options.logPath)) {
        return result;
      }
    } else if (argument == "--set") {
      if (!value(text)) {
        return result;
      }
      // The first equals sign ends the key, so "a=b=c" gives the key "a" and the value "b=c". "a="
      // is a key with an empty value, while "=b" has no key and is refused.
      auto equals = text.find('=');
      if (equals == std::string::npos || equals == 0) {
        result.error = "--set needs KEY=VALUE, not '" + text + "'";
        return result;
      }
      options.presets.push_back({text.substr(0, equals), text.substr(equals + 1)});
    } else if (argument == "--fullscreen") {
      options.fullscreen = true;
    } else if (argument == "--scene") {
      if (!value(options.scene)) {
        return result;
      }
    } else if (argument == "--data-dir") {
      if (!value(options.dataDir)) {
        return result;
      }
    } else if (argument == "--report") {
      if (!value(text)) {
        return result;
      }
      // Read through text because the lambda fills a plain string and reportPath is an optional,
      // which stays unset unless the option was given.
      options.reportPath = text;
    } else if (argument == "--seconds") {
      double seconds = 0;
      if (!value(text)) {
        return result;
      }
      if (!parseSeconds(text, seconds)) {
        result.error = "--seconds needs a number of seconds, not '" + text + "'";
        return result;
      }
      options.seconds = seconds;
    } else if (argument == "--screenshot") {
      if (!value(options.screenshotPath)) {
        return result;
      }
    } else if (argument == "--at") {
      double seconds = 0;
      if (!value(text)) {
        return result;
      }
      if (!parseSeconds(text, seconds)) {
        result.error = "--at needs a number of seconds, not '" + text + "'";
        return result;
      }
      options.screenshotAt = seconds;
    } else if (argument == "--render-scale") {
      // parseSeconds serves here as a reader of any finite number that is not negative; the limits
      // are compared only after it has succeeded.
      double scale = 0;
      if (!value(text)) {
        return result;
      }
      // Compared as the scale keeps it: 0.4 as a double lies just under 0.4 as a float.
      if (!parseSeconds(text, scale) ||
          static_cast<float>(scale) < platform::RenderScale::kLowest ||
          static_cast<float>(scale) > platform::RenderScale::kHighest) {
        result.error = "--render-scale needs a share from 0.4 to 1, not '" + text + "'";
        return result;
      }
      options.renderScale = static_cast<float>(scale);
    } else if (argument == "--windowed") {
      WindowSize size;
      if (!value(text)) {
        return result;
      }
      if (!parseWindowSize(text, size)) {
        result.error = "--windowed needs a size like 1280x720, not '" + text + "'";
        return result;
      }
      options.windowed = size;
    } else {
      // Matching is on the whole argument, so the joined form "--level=3" ends up here too.
      result.error = "unknown argument '" + argument + "' (see --help)";
      return result;
    }
  }
  // Checked after the loop because the options may come in any order. The chain reports the first
  // clash it finds.
  if (options.fullscreen && options.windowed) {
    result.error = "--fullscreen and --windowed cannot be used together";
  } else if (options.level && !options.scene.empty()) {
    result.error = "--level starts the gameplay scene; leave out --scene";
  } else if (options.screenshotPath.empty() != !options.screenshotAt) {
    // The two sides say whether each half is absent, so they differ when just one was given. "--at
    // 0" counts as given, since the optional is tested for presence and not for its number.
    result.error = "--screenshot FILE and --at S go together";
  } else if (options.headless && !options.screenshotPath.empty()) {
    result.error = "--screenshot needs a window; leave out --headless";
  } else if (options.autopilot && !options.inputsPath.empty()) {
    result.error = "--autopilot drives by itself; leave out --inputs";
  }
  return result;
}

std::string helpText() {
  // The raw string is printed as laid out here, line breaks and indents included. Limits such as
  // 0.4-1 are typed in by hand, so a change to the render scale's bounds has to be repeated here
  // and in the parser's message.
  return R"(Usage: tight-spot [options]

A 3D car-parking game. With no options it opens a window and starts at the main menu.

  --headless           run without a window, sound or GPU, with a fixed frame time of 1/60 s
  --scene NAME         start in the scene NAME ("MainMenu - Baked", "Garage", "Scene01")
  --level N            start level N (1-45) as the menu's level button would; a level whose
                       previous level is not completed is refused
  --until-end          stop when the level is won or lost (after its end sequence has had
                       a few seconds to store the result)
  --seconds S          stop after S seconds since the scene started (real time; a paused
                       game still stops)
  --data-dir DIR       keep progress (progress.db) and analytics in DIR instead of
                       $XDG_DATA_HOME/tight-spot
  --report FILE        at exit, write a JSON summary of the run to FILE ("-" for standard output)
  --set KEY=VALUE      write a progress key before the first scene loads: an integer when
                       VALUE is a whole number, else a text (repeatable)
  --inputs FILE        play the timed input of FILE (calls of the level controller's
                       operations, touches, tilt, keys, button presses)
  --record FILE        write the input of this run to FILE in the same format, so that
                       --inputs FILE replays it
  --autopilot          the level drives itself: it plans a way into the parking spot and
                       drives it with the player's buttons (with --record, writes an input
                       file of the run)
  --seed N             draw every chance of the run (praise, promoted games, pictures) from
                       seed N (0-4294967295); by default the seed of the --inputs file, else
                       the clock's; recordings and reports carry the seed
  --log FILE           write every diagnostic line to FILE, prefixed by its level
  --no-analytics       send no analytics events
  --screenshot FILE --at S
                       save the frame drawn S seconds after the start as a PNG; with
                       neither --seconds nor --until-end the run ends once it is written
  --windowed WxH       open a window of W by H pixels
  --render-scale S     draw the 3D scene at S (0.4-1) of the window's resolution, the interface
                       at full resolution; by default the share follows the frame time (full
                       resolution in runs with --inputs or --screenshot)
  --fullscreen         open full screen
  --version            print the version and exit
  --help               print this text and exit
)";
}

}  // namespace app
