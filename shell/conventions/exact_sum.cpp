#include "shell/conventions/exact_sum.h"

#include <algorithm>
#include <cmath>

namespace corvalen {

ExactNumber SumOf(double a, double b) {
  const double sum = a + b;
  const double bShare = sum - a;
  return {sum, (a - (sum - bShare)) + (b - bShare)};
}

ExactSum& ExactSum::Add(double number) {
  // Each part in turn joins what is carried up: what their sum lost stays as
  // a part, the sum is carried on, and becomes the largest part.
  if (count_ == static_cast<int>(parts_.size())) {
    // Full: the two smallest parts become one, rounded far below the value.
    parts_[1] += parts_[0];
    std::copy(parts_.begin() + 1, parts_.end(), parts_.begin());
    --count_;
  }
  double carried = number;
  int kept = 0;
  for (int i = 0; i < count_; ++i) {
    const ExactNumber sum = SumOf(carried, parts_[i]);
    if (sum.rest != 0) parts_[kept++] = sum.rest;
    carried = sum.value;
  }
  if (carried != 0) parts_[kept++] = carried;
  count_ = kept;
  return *this;
}

ExactSum& ExactSum::AddProduct(const ExactSum& a, const ExactSum& b, bool takeAway) {
  for (int i = 0; i < a.count_; ++i)
    for (int j = 0; j < b.count_; ++j) {
      const double product = a.parts_[i] * b.parts_[j];
      const double lost = std::fma(a.parts_[i], b.parts_[j], -product);
      Add(takeAway ? -product : product);
      Add(takeAway ? -lost : lost);
    }
  return *this;
}

double ExactSum::Value() const {
  double value = 0;
  for (int i = 0; i < count_; ++i) value += parts_[i];
  return value;
}

}  // namespace corvalen
