// The check of a change to the geometry store that the store may refuse (a
// number that would pass what a drawing holds, a circle that would shrink
// to no size): the change is done, or refused with a message for the user
// and the store, its file and its tables, left as they were.
#pragma once

#include <string>

#include "fuzz_support.h"
#include "geometry/model/outcome.h"
#include "geometry/model/store.h"
#include "geometry/model/tables.h"

namespace corvalen::fuzz {

// Runs `change` on `store` and gives back its outcome; a refusal without a
// message, or one that left the store's file or tables changed, stops the
// run. `what` names the change and its input in the report.
template <class Change>
auto ChangeOrRefusal(const geometry::GeometryStore& store, Change change, const std::string& what) {
  const std::string bytes = ReadBytes(store.path());
  const geometry::Tables tables = store.tables();
  const auto outcome = change();
  if (!outcome.ok()) {
    const std::string& message = outcome.refusal().message;
    FUZZ_CHECK(!message.empty(), what + ": refused without a message");
    FUZZ_CHECK(ReadBytes(store.path()) == bytes, what + ": refused (" + Shown(message) + "), the store's file changed");
    FUZZ_CHECK(store.tables() == tables, what + ": refused (" + Shown(message) + "), the tables changed");
  }
  return outcome;
}

}  // namespace corvalen::fuzz
