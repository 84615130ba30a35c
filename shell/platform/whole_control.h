// Event filters and controls that are being destroyed.
#pragma once

#include <QObject>

namespace corvalen {

// True when `watched` is `control` and still whole. A control that is being
// destroyed still gets events after the part of its own class is gone (the
// focus it loses last of all, among others), and is then no longer one of
// its class: a filter acts on it only while this holds.
template <class Control>
bool IsWhole(const QObject* watched, const Control* control) {
  return watched == control && qobject_cast<const Control*>(watched) != nullptr;
}

}  // namespace corvalen
