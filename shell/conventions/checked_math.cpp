/*
 * Each arithmetic step computes in double precision and passes its result through Checked, which
 * throws a CalcFault carrying Overflow for any infinity or NaN. Div and Sqrt throw their own
 * failure before computing. A caller catches the fault and builds the window's text with
 * NotValidMessage, which takes the failure's words from CalcFailureName. Shown and AllShown apply
 * the stricter ReadsBackAsNumber test to values about to be displayed.
 */
#include "shell/conventions/checked_math.h"

#include <cmath>

#include "shell/conventions/number_text.h"

namespace corvalen {

std::string_view CalcFailureName(CalcFailure failure) {
  switch (failure) {
    case CalcFailure::IllegalFunctionCall:
      return "ILLEGAL FUNCTION CALL";
    case CalcFailure::Overflow:
      return "OVERFLOW";
    case CalcFailure::DivisionByZero:
      break;
  }
  // DivisionByZero breaks out of the switch to this return, as does any value outside the three
  // enumerators.
  return "DIVISION BY ZERO";
}

std::string NotValidMessage(std::string_view solving, CalcFailure failure) {
  std::string text = "These Values Are Not Valid For Calculating\r";
  text += solving;
  text += "\rError: ";
  text += CalcFailureName(failure);
  return text;
}

double Checked(double result) {
  if (!std::isfinite(result)) throw CalcFault{CalcFailure::Overflow};
  return result;
}

double Add(double x, double y) { return Checked(x + y); }
double Sub(double x, double y) { return Checked(x - y); }
double Mul(double x, double y) { return Checked(x * y); }

double Div(double x, double y) {
  // The throw comes before the division, so no infinity or NaN is ever formed: Div(1, 0) throws
  // DivisionByZero, while Div(0, 0) throws Overflow.
  if (y == 0) throw CalcFault{x == 0 ? CalcFailure::Overflow : CalcFailure::DivisionByZero};
  return Checked(x / y);
}

double Sqrt(double x) {
  if (x < 0) throw CalcFault{CalcFailure::IllegalFunctionCall};
  return Checked(std::sqrt(x));
}

double Atan(double x) { return Checked(std::atan(x)); }

double Hypotenuse(double x, double y) {
  const double xx = x * x;
  const double yy = y * y;
  // The plain formula runs only when each square is normal (or comes from a zero) and their sum is
  // finite. Hypotenuse(1e200, 1) squares to infinity, so std::hypot returns about 1e200 instead.
  if ((x == 0 || std::isnormal(xx)) && (y == 0 || std::isnormal(yy)) && std::isfinite(xx + yy))
    return std::sqrt(xx + yy);
  return std::hypot(x, y);
}

double Shown(double result) {
  if (!ReadsBackAsNumber(result)) throw CalcFault{CalcFailure::Overflow};
  return result;
}

bool AllShown(std::initializer_list<double> values) {
  for (double v : values)
    if (!ReadsBackAsNumber(v)) return false;
  return true;
}

}  // namespace corvalen
