// The steps of "&Place It" in the connect, circle tangent, extension and
// show/hide/delete modes. Until the first three are built, "&Place It" does
// nothing in those modes.
#include "geometry/workspace/form17.h"
#include "geometry/workspace/show_hide_lists.h"

namespace corvalen::geometry {

bool Form17::ConnectStep() { return false; }
bool Form17::CircleTangentStep() { return false; }
bool Form17::ExtendStep() { return false; }
bool Form17::ShowHideDeleteStep() { return lists_->ShowHideDelete(); }

}  // namespace corvalen::geometry
