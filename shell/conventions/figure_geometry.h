// Points and lines of a figure, in twips inside its picture box (x to the
// right, y downwards).
#pragma once

namespace corvalen {

struct TwipPoint {
  double x = 0;
  double y = 0;
  bool operator==(const TwipPoint&) const = default;
};

struct TwipSegment {
  TwipPoint from;
  TwipPoint to;
  bool operator==(const TwipSegment&) const = default;
};

}  // namespace corvalen
