/*
 * Finds ways to drive a car between two poses on arcs of one curvature and straights, leaving the
 * choice among them to the caller. reedsSheppCurves moves the goal into the start's frame, in
 * units of the turning radius, and allWords tries the word formulas there through symmetric,
 * collecting signed lengths. Each word is then turned into gear, curvature and metres and replayed
 * with driveArc, and only those that land on the goal are returned. Angles are in radians, and in
 * these units the length of an arc equals its angle.
 */
#include "game/autopilot/reeds_shepp.h"

#include <cmath>

#include "game/autopilot/planner.h"

namespace game::autopilot {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;
// Rounding slack for the sign tests: an arc of exactly 0 may come out as -1e-16 and must still
// count as forwards.
constexpr double kTiny = 1e-9;

// Wraps an angle into -pi to pi, both ends included. fmod leaves it less than a full turn from 0,
// so one shift is enough: 3.5 becomes 3.5 - 6.283 = -2.783.
double mod2pi(double a) {
  double v = std::fmod(a, 2 * kPi);
  if (v < -kPi) {
    v += 2 * kPi;
  } else if (v > kPi) {
    v -= 2 * kPi;
  }
  return v;
}

void polar(double x, double y, double& r, double& theta) {
  r = std::sqrt(x * x + y * y);
  theta = std::atan2(y, x);
}

// Solves the first and last arcs of a four-arc word once its middle arcs u and v are known.
void tauOmega(double u, double v, double xi, double eta, double phi, double& tau, double& omega) {
  double delta = mod2pi(u - v);
  double a = std::sin(u) - std::sin(delta);
  double b = std::cos(u) - std::cos(delta) - 1;
  double t1 = std::atan2(eta * a - xi * b, xi * a + eta * b);
  double t2 = 2 * (std::cos(delta) - std::cos(v) - std::cos(u)) + 3;
  tau = t2 < 0 ? mod2pi(t1 + kPi) : mod2pi(t1);
  // Left arcs add to the heading and right arcs subtract, so the last arc is whatever makes the
  // sum come to phi.
  omega = mod2pi(tau - u + v - phi);
}

// The word formulas, each for a left turn first, forwards; the families below reflect and
// reverse them.
bool lpSpLp(double x, double y, double phi, double& t, double& u, double& v) {
  // With x = 4, y = 0 and phi = 0 this gives u = 4 and t = v = 0, a plain straight of four radii.
  polar(x - std::sin(phi), y - 1 + std::cos(phi), u, t);
  if (t >= -kTiny) {
    v = mod2pi(phi - t);
    return v >= -kTiny;
  }
  return false;
}

bool lpSpRp(double x, double y, double phi, double& t, double& u, double& v) {
  double t1 = 0, u1 = 0;
  polar(x + std::sin(phi), y - 1 - std::cos(phi), u1, t1);
  u1 = u1 * u1;
  // u1 now holds the squared distance; below 4 the root underneath would be of a negative number
  // and no such word exists.
  if (u1 >= 4) {
    u = std::sqrt(u1 - 4);
    double theta = std::atan2(2, u);
    t = mod2pi(t1 + theta);
    v = mod2pi(t - phi);
    return t >= -kTiny && v >= -kTiny;
  }
  return false;
}

bool lpRmL(double x, double y, double phi, double& t, double& u, double& v) {
  double xi = x - std::sin(phi), eta = y - 1 + std::cos(phi), u1 = 0, theta = 0;
  polar(xi, eta, u1, theta);
  // Keeps the asin argument at 1 or less. The sign of v is not tested, so the last arc may run in
  // either gear.
  if (u1 <= 4) {
    u = -2 * std::asin(0.25 * u1);
    t = mod2pi(theta + 0.5 * u + kPi);
    v = mod2pi(phi - t + u);
    return t >= -kTiny && u <= kTiny;
  }
  return false;
}

bool lpRupLumRm(double x, double y, double phi, double& t, double& u, double& v) {
  double xi = x + std::sin(phi), eta = y - 1 - std::cos(phi);
  double rho = 0.25 * (2 + std::sqrt(xi * xi + eta * eta));
  // acos needs rho at 1 or less, which means a distance of at most 2; rho is never under 0.5, so u
  // stays between 0 and pi/3.
  if (rho <= 1) {
    u = std::acos(rho);
    tauOmega(u, -u, xi, eta, phi, t, v);
    return t >= -kTiny && v <= kTiny;
  }
  return false;
}

bool lpRumLumRp(double x, double y, double phi, double& t, double& u, double& v) {
  double xi = x + std::sin(phi), eta = y - 1 - std::cos(phi);
  double rho = (20 - xi * xi - eta * eta) / 16;
  // Holds for squared distances from 4 to 20. At 12, rho is 0.5 and u is -pi/3, used for both
  // middle arcs.
  if (rho >= 0 && rho <= 1) {
    u = -std::acos(rho);
    if (u >= -kHalfPi) {
      tauOmega(u, u, xi, eta, phi, t, v);
      return t >= -kTiny && v >= -kTiny;
    }
  }
  return false;
}

bool lpRmSmLm(double x, double y, double phi, double& t, double& u, double& v) {
  double xi = x - std::sin(phi), eta = y - 1 + std::cos(phi), rho = 0, theta = 0;
  polar(xi, eta, rho, theta);
  if (rho >= 2) {
    double r = std::sqrt(rho * rho - 4);
    // The straight must run backwards, so r has to reach 2, that is rho * rho has to reach 8;
    // nearer goals fail the test on u below.
    u = 2 - r;
    t = mod2pi(theta + std::atan2(r, -2));
    v = mod2pi(phi - kHalfPi - t);
    return t >= -kTiny && u <= kTiny && v <= kTiny;
  }
  return false;
}

bool lpRmSmRm(double x, double y, double phi, double& t, double& u, double& v) {
  double xi = x + std::sin(phi), eta = y - 1 - std::cos(phi), rho = 0, theta = 0;
  // Passing (-eta, xi) turns the direction by a quarter turn, and atan2 already returns it
  // wrapped, so t needs no mod2pi.
  polar(-eta, xi, rho, theta);
  if (rho >= 2) {
    t = theta;
    u = 2 - rho;
    v = mod2pi(t + kHalfPi - phi);
    return t >= -kTiny && u <= kTiny && v <= kTiny;
  }
  return false;
}

bool lpRmSLmRp(double x, double y, double phi, double& t, double& u, double& v) {
  double xi = x + std::sin(phi), eta = y - 1 - std::cos(phi), rho = 0, theta = 0;
  polar(xi, eta, rho, theta);
  if (rho >= 2) {
    u = 4 - std::sqrt(rho * rho - 4);
    // True only from rho * rho = 20 upwards, where the straight is zero or runs backwards between
    // the two quarter turns.
    if (u <= kTiny) {
      t = mod2pi(std::atan2((4 - u) * xi - 2 * eta, -2 * xi + (u - 4) * eta));
      v = mod2pi(t - phi);
      return t >= -kTiny && v >= -kTiny;
    }
  }
  return false;
}

// A word: its letters ('L', 'R', 'S') and signed lengths in turning radii.
struct Word {
  const char* letters;
  // Signed by gear and padded with zeros; the end of letters, not a zero length, ends the word.
  double lengths[5];
};

using Formula = bool (*)(double, double, double, double&, double&, double&);

// The four symmetric uses of a formula: as it is, reversed in time (all lengths negated),
// mirrored (left and right swapped), and both.
template <class Emit>
void symmetric(Formula formula, double x, double y, double phi, const char* letters,
               const char* mirrored, Emit emit) {
  // Shared by the four attempts and possibly overwritten by a failed one, so they are read only
  // after a formula returns true.
  double t = 0, u = 0, v = 0;
  if (formula(x, y, phi, t, u, v)) {
    emit(letters, t, u, v, 1.0);
  }
  if (formula(-x, y, -phi, t, u, v)) {
    emit(letters, t, u, v, -1.0);
  }
  if (formula(x, -y, -phi, t, u, v)) {
    emit(mirrored, t, u, v, 1.0);
  }
  if (formula(-x, -y, phi, t, u, v)) {
    emit(mirrored, t, u, v, -1.0);
  }
}

std::vector<Word> allWords(double x, double y, double phi) {
  std::vector<Word> words;
  auto three = [&](const char* letters, double t, double u, double v, double sign) {
    words.push_back({letters, {sign * t, sign * u, sign * v, 0, 0}});
  };
  auto threeBackwards = [&](const char* letters, double t, double u, double v, double sign) {
    words.push_back({letters, {sign * v, sign * u, sign * t, 0, 0}});
  };
  // Curve, straight, curve.
  symmetric(lpSpLp, x, y, phi, "LSL", "RSR", three);
  symmetric(lpSpRp, x, y, phi, "LSR", "RSL", three);
  // Three curves, and the same read backwards.
  double xb = x * std::cos(phi) + y * std::sin(phi);
  // The goal as a word read from its last letter to its first has to see it, with phi unchanged:
  // for phi = 0, (4, 1) becomes (4, -1).
  double yb = x * std::sin(phi) - y * std::cos(phi);
  symmetric(lpRmL, x, y, phi, "LRL", "RLR", three);
  // LRL and RLR read the same both ways, so only the lengths swap ends.
  symmetric(lpRmL, xb, yb, phi, "LRL", "RLR", threeBackwards);
  // Four curves.
  symmetric(lpRupLumRm, x, y, phi, "LRLR", "RLRL",
            [&](const char* letters, double t, double u, double v, double sign) {
              words.push_back({letters, {sign * t, sign * u, -sign * u, sign * v, 0}});
            });
  symmetric(lpRumLumRp, x, y, phi, "LRLR", "RLRL",
            [&](const char* letters, double t, double u, double v, double sign) {
              words.push_back({letters, {sign * t, sign * u, sign * u, sign * v, 0}});
            });
  // Two curves, a straight and a curve, and the same read backwards.
  auto ccsc = [&](const char* letters, double t, double u, double v, double sign) {
    // The second arc is a fixed quarter turn driven against the first, so the formula solves just
    // the other three lengths.
    words.push_back({letters, {sign * t, -sign * kHalfPi, sign * u, sign * v, 0}});
  };
  auto cscc = [&](const char* letters, double t, double u, double v, double sign) {
    words.push_back({letters, {sign * v, sign * u, -sign * kHalfPi, sign * t, 0}});
  };
  symmetric(lpRmSmLm, x, y, phi, "LRSL", "RLSR", ccsc);
  symmetric(lpRmSmRm, x, y, phi, "LRSR", "RLSL", ccsc);
  symmetric(lpRmSmLm, xb, yb, phi, "LSRL", "RSLR", cscc);
  // The letters are reversed along with the lengths: LRSR turns into RSRL.
  symmetric(lpRmSmRm, xb, yb, phi, "RSRL", "LSLR", cscc);
  // Curve, curve, straight, curve, curve.
  symmetric(lpRmSLmRp, x, y, phi, "LRSLR", "RLSRL",
            [&](const char* letters, double t, double u, double v, double sign) {
              words.push_back(
                  {letters, {sign * t, -sign * kHalfPi, sign * u, -sign * kHalfPi, sign * v}});
            });
  return words;
}

}  // namespace

float curveLength(const Curve& curve) {
  float total = 0;
  for (const CurvePiece& piece : curve) {
    total += piece.length;
  }
  return total;
}

int curveGearChanges(const Curve& curve) {
  int changes = 0;
  // Starting at 1 lets an empty or single-piece curve give 0; gears 1, -1, -1, 1 give 2.
  for (std::size_t i = 1; i < curve.size(); ++i) {
    changes += curve[i].gear != curve[i - 1].gear ? 1 : 0;
  }
  return changes;
}

std::vector<Curve> reedsSheppCurves(const Pose& from, const Pose& to, float curvature) {
  constexpr double kEndTolerance = 0.01;
  constexpr double kHeadingTolerance = 0.5 * kPi / 180;
  constexpr double kShortest = 1e-4;
  double dx = to.x - from.x, dy = to.y - from.y;
  double c = std::cos(from.heading), s = std::sin(from.heading);
  // Rotates into the start's frame, x ahead and y to the left, then scales to radii: at curvature
  // 0.2 a goal 20 m ahead has x = 4. The curvature must be above zero, as lengths are divided by
  // it later.
  double x = (c * dx + s * dy) * curvature;
  double y = (-s * dx + c * dy) * curvature;
  double phi = mod2pi(to.heading - from.heading);
  std::vector<Curve> curves;
  for (const Word& word : allWords(x, y, phi)) {
    Curve curve;
    Pose at = from;
    for (int i = 0; word.letters[i] != '\0'; ++i) {
      double length = word.lengths[i];
      // Drops slivers that would add pointless pieces and gear changes. They are left out of the
      // replay too, so the end check covers the error this causes.
      if (std::fabs(length) < kShortest) {
        continue;
      }
      char letter = word.letters[i];
      float k = letter == 'L' ? curvature : letter == 'R' ? -curvature : 0;
      CurvePiece piece{length > 0 ? 1 : -1, k, static_cast<float>(std::fabs(length) / curvature)};
      at = driveArc(at, piece.gear, piece.curvature, piece.length);
      curve.push_back(piece);
    }
    // Wrapped, so headings of 359 and 1 degrees count as 2 degrees apart.
    double headingError = std::fabs(mod2pi(at.heading - to.heading));
    if (std::hypot(at.x - to.x, at.y - to.y) < kEndTolerance && headingError < kHeadingTolerance) {
      // Equal curves are not merged: a goal straight ahead comes back from LSL and RSR alike. A
      // curve whose pieces were all dropped is empty and passes when the poses nearly coincide.
      curves.push_back(std::move(curve));
    }
  }
  return curves;
}

}  // namespace game::autopilot
