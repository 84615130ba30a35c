// What the fuzz targets share: a check that stops the run with the input
// saved, and a scratch folder for the readers that take a path, gone when
// the run ends.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace corvalen::fuzz {

// The text with every byte outside printable ASCII written as \xNN.
inline std::string Shown(std::string_view text) {
  std::string out;
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out += ch;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", b);
      out += buf;
    }
  }
  return out;
}

[[noreturn]] inline void Fail(const char* what, const char* file, int line, const std::string& detail) {
  std::fprintf(stderr, "\n%s:%d: does not hold: %s\n  %s\n", file, line, what, detail.c_str());
  std::fflush(stderr);
  std::abort();  // libFuzzer keeps the input as a crash file
}

// The scratch folders of fuzz runs: "corvalen-fuzz-<pid>" in /dev/shm (or
// the temporary folder where there is none), or "corvalen-fuzz-<pid>-<n>"
// where a folder stood at that name already (another user's, left by a run
// that had the same process id, or of a run in another process namespace).
inline constexpr std::string_view kScratchPrefix = "corvalen-fuzz-";

inline std::filesystem::path ScratchBase() {
  std::error_code ec;
  const std::filesystem::path shm = "/dev/shm";
  return std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
}

// Removes the scratch folders in `base` of runs whose process is gone
// (their watcher below was killed too, or the machine stopped). A folder
// whose process lives, or is another user's, stays.
inline void RemoveScratchOfEndedRuns(const std::filesystem::path& base) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(kScratchPrefix)) continue;
    const std::string_view digits = std::string_view(name).substr(kScratchPrefix.size());
    const char* const last = digits.data() + digits.size();
    pid_t pid = 0;
    const auto [ptr, read] = std::from_chars(digits.data(), last, pid);
    if (read != std::errc() || pid <= 0 || pid == ::getpid()) continue;
    if (ptr != last) {
      unsigned n = 0;
      const auto [nEnd, nRead] = std::from_chars(ptr + 1, last, n);
      if (*ptr != '-' || nRead != std::errc() || nEnd != last) continue;
    }
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code removed;
    std::filesystem::remove_all(it->path(), removed);
  }
}

// A process that removes `folder` once this process has ended, however it
// ends: it waits on a pipe whose writing end only this process holds (the
// system closes it as the process ends, by exit, _exit, abort, a signal or
// a kill), then runs rm. It leaves the run's process group, and lets no
// signal to the group (a ^C) end it first. Between its fork and rm it makes
// only the calls that are safe in the child of a process with threads.
inline void RemoveWhenThisProcessEnds(const std::filesystem::path& folder) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  const std::string path = folder.string();
  const pid_t watcher = ::fork();
  if (watcher == 0) {
    ::setsid();
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    for (const int signal : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGPIPE}) ::sigaction(signal, &ignore, nullptr);
    // Nothing of the run stays open in it but the pipe's reading end.
    ::dup2(ends[0], 0);
    ::close_range(1, ~0U, 0);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null == 1) ::dup2(1, 2);
    char byte = 0;
    for (;;) {
      const ssize_t read = ::read(0, &byte, 1);
      if (read == 0 || (read < 0 && errno != EINTR)) break;
    }
    ::execl("/bin/rm", "rm", "-rf", "--", path.c_str(), static_cast<char*>(nullptr));
    ::_exit(0);
  }
  ::close(ends[0]);
  // The writing end stays open, unnamed, for as long as this process runs.
  if (watcher < 0) ::close(ends[1]);
}

// A folder of this process for files that the readers open, made afresh
// (never one that stood at its name before). It is gone
// when the run ends, however it ends: at a normal exit (a run of -runs=N,
// or -max_total_time) it is removed at once; libFuzzer ends a run that
// finds something (a crash, an abort, a timeout, a leak, running out of
// memory) by _exit or a signal, where nothing of this process runs after
// it, and a child of -fork or -jobs may be killed: there the watcher above
// removes it a moment after. Folders left by runs whose process is gone are
// removed as the folder is made.
inline const std::filesystem::path& ScratchFolder() {
  // Never destroyed: the exit handler below uses it after the destructors
  // of statics have run.
  static const std::filesystem::path* const folder = [] {
    const std::filesystem::path base = ScratchBase();
    RemoveScratchOfEndedRuns(base);
    const std::string name = std::string(kScratchPrefix) + std::to_string(::getpid());
    auto* made = new std::filesystem::path(base / name);
    for (int n = 1; ::mkdir(made->c_str(), 0777) != 0; ++n) {
      if (errno != EEXIST || n > 1000) Fail("scratch folder made", __FILE__, __LINE__, made->string());
      *made = base / (name + "-" + std::to_string(n));
    }
    RemoveWhenThisProcessEnds(*made);
    std::atexit([] {
      std::error_code e;
      std::filesystem::remove_all(ScratchFolder(), e);
    });
    return made;
  }();
  return *folder;
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) Fail("scratch file written", __FILE__, __LINE__, path.string());
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace corvalen::fuzz

#define FUZZ_CHECK(cond, detail)                                                    \
  do {                                                                              \
    if (!(cond)) ::corvalen::fuzz::Fail(#cond, __FILE__, __LINE__, (detail)); \
  } while (0)
