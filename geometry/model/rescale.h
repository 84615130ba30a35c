// Rescaling the store between inches and millimetres.
#pragma once

#include <string>
#include <vector>

namespace corvalen::geometry {

enum class Unit { Inches, Millimeters };

// 25.4 towards millimetres, 1 / 25.4 (taken once, used as a multiplier)
// towards inches.
double RescaleFactor(Unit to);

// ConvertStuff's rewrite: every record that names a kind written again with
// its coordinate fields times `factor` as number texts, its number, kind word
// and tail kept, but the numbers after "#", "$", "^" and "&" in a tail also
// times `factor`. Lines that name no kind are dropped.
std::vector<std::string> RescaleRecords(const std::vector<std::string>& store, double factor);

}  // namespace corvalen::geometry
