// The bolt circle calculation: the checks of the form, the hole angles, the
// hole coordinates and the report, in plain C++.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/conventions/figure_geometry.h"

namespace corvalen {

// Where zero degrees lies and which way the angles run.
enum class BoltZero { Three, Twelve, Nine, Six };
enum class BoltDirection { CounterClockwise, Clockwise };

// 0, 90, 180, 270.
double ZeroAngle(BoltZero zero);

// The angle of hole k (1 to n) in degrees, counted counter-clockwise from
// the right-hand side of the figure; never reduced to 0 to 360.
double HoleAngle(BoltZero zero, BoltDirection direction, double start, double spacing, int k);

// The boxes of the window the checks name: Text1 to Text10; 0 for none.
struct BoltRefusal {
  std::string message;
  int focusBox = 0;
  bool operator==(const BoltRefusal&) const = default;
};

inline constexpr std::string_view kBoltNotCompleted = "The Form Has Not Been Completed!";
inline constexpr std::string_view kBoltDiameterMessage = "Diameter Must Be Greater Than Zero";
inline constexpr std::string_view kBoltHolesMessage = "Number Of Holes Must Be Greater Than Zero";
inline constexpr std::string_view kBoltWholeHolesMessage = "Number Of Holes Must Be A Whole Number";
inline constexpr std::string_view kBoltConflictMessage = "Conflict!\nCheck your X Y axis.";
inline constexpr std::string_view kBoltFillAxisMessage = "Fill in your X Y axis.";
inline constexpr std::string_view kBoltDirectionMessage = "Which direction?\n( + ) or ( - ).";
inline constexpr std::string_view kBoltErrorMessage =
    "An Unexpected Error Has Occured.\nTry Reducing the Number of Holes In The Circle.";

// The most holes a circle can have.
inline constexpr int kBoltMaxHoles = 32767;

// The checks of the texts as typed, in their order: the form complete, a
// diameter and a hole count other than "0", then the four axis labels.
// `texts` are Text1 to Text5, `labels` Text7 to Text10.
std::optional<BoltRefusal> CheckBoltForm(const std::array<std::string, 5>& texts, bool anglesOnly,
                                         const std::array<std::string, 4>& labels);

struct BoltInput {
  std::array<std::string, 5> texts;  // Text1 to Text5, degree texts already turned into decimal degrees
  std::array<std::string, 4> labels;  // Text7 to Text10
  bool anglesOnly = false;
  BoltZero zero = BoltZero::Three;
  BoltDirection direction = BoltDirection::CounterClockwise;
  int places = 4;  // decimal places of the report
};

struct BoltSolution {
  enum class Outcome { Solved, Refused, Failed };
  Outcome outcome = Outcome::Solved;
  BoltRefusal refusal;     // Refused: the message and the box to focus
  std::string failure;     // Failed: the message
  std::string report;  // the report: its lines, each ended by CR LF
  int holes = 0;
  double start = 0;    // S, decimal degrees
  double spacing = 0;  // 360 / n
};

// Checks the values the texts stand for and works out the report.
BoltSolution SolveBoltCircle(const BoltInput& input);

// A hole angle in degrees, minutes and seconds as the report writes it: the
// seconds with the report's decimal places after two blanks, an angle of
// whole degrees as its degrees alone.
std::string BoltAngleText(double angle, int places);

// --- The figure ------------------------------------------------------------------

inline constexpr double kBoltFigureCentre = 1806;
inline constexpr double kBoltFigureRadius = 1400;
inline constexpr double kBoltHoleRadius = 100;
inline constexpr double kBoltNumberRadius = 1175;
// Holes are numbered on the figure only up to this many holes.
inline constexpr int kBoltMostNumberedHoles = 40;

// The point at a screen angle (degrees) and a radius.
TwipPoint BoltFigurePoint(double angle, double radius);
// The centre of hole 1: at start angle 0 the fixed point of the zero position.
TwipPoint BoltFirstHole(BoltZero zero, BoltDirection direction, double start);
// The top-left corner of hole k's number.
TwipPoint BoltNumberCorner(double angle);

}  // namespace corvalen
