// Twips: 1/1440 inch, 15 to a pixel at 96 dots per inch.
#pragma once

#include <QRect>
#include <QWidget>
#include <cmath>

namespace corvalen {

inline constexpr double kTwipsPerPixel = 15.0;

inline int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline double PixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }

// Places a control by its left, top, width and height in twips.
inline void PlaceTwips(QWidget* w, double left, double top, double width, double height) {
  w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// The designed sizes of the windows are outer sizes, caption and border
// included; the frame belongs to the window manager, so the window itself
// takes the designed size less a nominal caption and border.
inline constexpr double kFrameWidthTwips = 90;    // both borders
inline constexpr double kFrameHeightTwips = 405;  // caption and both borders

inline QSize InnerSizeOfOuterTwips(double width, double height) {
  return {TwipsToPixels(width - kFrameWidthTwips), TwipsToPixels(height - kFrameHeightTwips)};
}

}  // namespace corvalen
