// Sums without rounding: for work where one double can't hold what a result
// depends on, such as a point near the origin worked out from numbers far
// beyond it.
#pragma once

#include <array>

namespace corvalen {

// A number held as the sum of two doubles, the second what the first lost
// to rounding.
struct ExactNumber {
  double value = 0;
  double rest = 0;
};

// a + b exactly: the rounded sum and what rounding lost.
ExactNumber SumOf(double a, double b);

// A sum of numbers kept without rounding, as parts that don't overlap, the
// smallest first; products of two such sums are added without rounding too.
// Only its value rounds, once. It holds the parts of 40 numbers added
// (beyond that its smallest parts round).
class ExactSum {
 public:
  ExactSum& Add(double number);
  ExactSum& Add(const ExactNumber& number) { return Add(number.value).Add(number.rest); }
  // Adds the product of two sums, or takes it away.
  ExactSum& AddProduct(const ExactSum& a, const ExactSum& b, bool takeAway);
  double Value() const;

 private:
  std::array<double, 40> parts_{};
  int count_ = 0;
};

}  // namespace corvalen
