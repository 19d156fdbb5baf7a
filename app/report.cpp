#include "app/report.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace app {
namespace {

std::string jsonText(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

std::string toJson(const RunReport& report) {
  std::ostringstream json;
  json.precision(6);
  json << "{\"scene\": " << jsonText(report.scene) << ", \"seconds\": " << std::fixed
       << report.secondsPlayed << ", \"frames\": " << report.frames << "}";
  return json.str();
}

bool writeReport(const RunReport& report, const std::string& path) {
  std::string json = toJson(report) + "\n";
  if (path == "-") {
    std::cout << json << std::flush;
    return true;
  }
  std::ofstream file(path, std::ios::trunc);
  file << json;
  return static_cast<bool>(file.flush());
}

}  // namespace app
