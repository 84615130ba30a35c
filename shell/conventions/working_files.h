// Working files that more than one part of the program names.
#pragma once

namespace corvalen {

// The geometry workspace's working store: created when the workspace loads,
// deleted when it closes and at shut-down.
inline constexpr const char* kGeometryStore = "geometry.dat";

}  // namespace corvalen
