// Arithmetic that stops at its first step whose result is no number within
// range, and the message that a calculator shows then.
//
// Every calculator shows its results only when each of them, and each step
// on the way, is a finite number: an overflow past the range of a double, a
// division by zero or the square root of a negative number ends the
// calculation with one message in the words of the oblique triangle's, and
// the window shows no result.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace corvalen {

// The failures, with their classic codes.
enum class CalcFailure {
  IllegalFunctionCall = 5,  // the square root of a negative number
  Overflow = 6,             // a result beyond the range of a double, or 0 / 0
  DivisionByZero = 11,      // a value other than 0 divided by 0
};

// "ILLEGAL FUNCTION CALL", "OVERFLOW", "DIVISION BY ZERO".
std::string_view CalcFailureName(CalcFailure failure);

// Three lines separated by a carriage return alone: "These Values Are Not
// Valid For Calculating", what was being solved ("Solutions To A Right
// Triangle.") and "Error: " with the failure's name.
std::string NotValidMessage(std::string_view solving, CalcFailure failure = CalcFailure::Overflow);

// A unit command whose converted value would pass the range of a number
// converts nothing and says so.
inline constexpr std::string_view kTooLargeToConvert = "The Value Is Too Large To Convert.";

// What a failed step throws.
struct CalcFault {
  CalcFailure failure;
};

// The steps: each returns its result or throws the fault that names why
// there is none.
double Checked(double result);  // an overflow when it is not finite
double Add(double x, double y);
double Sub(double x, double y);
double Mul(double x, double y);
double Div(double x, double y);
double Sqrt(double x);
double Atan(double x);

// sqrt(x * x + y * y) as the formula has it; where a square would pass the
// range of a number, or vanish below it, the same length without the
// squares. Infinity only where the length itself passes the range.
double Hypotenuse(double x, double y);

// A result the windows can show: a finite number whose text of 15
// significant digits reads back as a number (the few largest doubles round
// up past the range). Throws the overflow when it is not.
double Shown(double result);

// True when every value is one that Shown takes.
bool AllShown(std::initializer_list<double> values);

}  // namespace corvalen
