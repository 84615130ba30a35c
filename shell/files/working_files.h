// Working files that more than one part of the program names.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "file_lock.h"

namespace corvalen {

// The geometry workspace's working store: created when the workspace loads,
// deleted when it closes and at shut-down.
inline constexpr const char* kGeometryStore = "geometry.dat";

// The working store's lock, which the workspace holds while it is open (from
// its load, or its showing again, to its Exit or unload) and the shut-down
// takes before it deletes the store: while another copy of the program has
// the workspace of the folder open, the lock is not to be had (Locked) and
// that copy's store is left alone. A change of the store by another copy
// lasts moments: that is waited for. The lock guards the folder, where the
// store is made and removed: a lock held by a user who may not write the
// folder holds nothing back. The store is the program's own name, never a
// link: its lock lies beside that name, and follows no link there.
inline std::unique_ptr<FileLock> TakeStoreLock(const std::filesystem::path& store = kGeometryStore) {
  return std::make_unique<FileLock>(store, std::chrono::milliseconds(250), LockGuards::TheFolder,
                                    LockBeside::TheName);
}

}  // namespace corvalen
