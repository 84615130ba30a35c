// A child process that this one traces, call of the system by call: a test
// may kill it right after a call, or hold it there a while, as the system
// holds a process it does not run on a busy machine.
#pragma once

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <functional>
#include <string>

#include "tests/support/other_user.h"

namespace corvalen::test {

// What a tracer does with a traced process once one of its calls ended.
enum class AfterCall { GoOn, Kill };

// A call of the system that ended: the process that made it, its number,
// its arguments and what it returned (a negative error number where it
// failed).
struct EndedCall {
  pid_t pid = -1;
  long number = -1;
  std::array<std::uint64_t, 6> args{};
  long long returned = 0;
};

// The name that argument `index` of `call` points to, as the traced process
// has it while it stands still after the call ("" where it can't be read).
inline std::string NameOfCall(const EndedCall& call, size_t index) {
  std::string name;
  char chunk[256];
  std::uint64_t at = call.args[index];
  while (name.size() < 4096) {
    // A page may end within the chunk, and the next be unmapped: read up to
    // its end first.
    const std::uint64_t toPageEnd = 4096 - at % 4096;
    struct iovec local {chunk, sizeof chunk};
    struct iovec remote {reinterpret_cast<void*>(at), std::min<std::uint64_t>(sizeof chunk, toPageEnd)};
    const ssize_t read = ::process_vm_readv(call.pid, &local, 1, &remote, 1, 0);
    if (read <= 0) return {};
    const auto* end = static_cast<const char*>(std::memchr(chunk, '\0', static_cast<size_t>(read)));
    name.append(chunk, end ? static_cast<size_t>(end - chunk) : static_cast<size_t>(read));
    if (end) return name;
    at += static_cast<std::uint64_t>(read);
  }
  return {};
}

// What RunTraced tells besides the child's exit status (0 to 255).
constexpr int kTracedKilled = -3;  // killed where `afterCall` said so
constexpr int kTraceFailed = -1;   // the trace failed, or the child ended otherwise
constexpr int kNoTrace = -2;       // this machine lets no process be traced

// Runs `body` as `uid` (with the umask `mask`) in a child process that this
// one traces, and calls `afterCall` as each call of the system in `body`
// ends (the child stands still meanwhile): the child's exit status when
// `body` returned, or one of the values above.
inline int RunTraced(const std::function<int()>& body, uid_t uid, mode_t mask,
                     const std::function<AfterCall(const EndedCall&)>& afterCall) {
  const pid_t pid = ::fork();
  if (pid < 0) return kTraceFailed;
  if (pid == 0) {
    ::umask(mask);
    if (!BecomeUser(uid) || ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(125);
    ::raise(SIGSTOP);
    ::_exit(body());
  }
  const auto fail = [pid] {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return kTraceFailed;
  };
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return fail();
  if (WIFEXITED(status) && WEXITSTATUS(status) == 125) return kNoTrace;
  if (!WIFSTOPPED(status) ||
      ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0)
    return fail();
  EndedCall call;
  call.pid = pid;
  int signal = 0;
  for (;;) {
    if (::ptrace(PTRACE_SYSCALL, pid, nullptr, signal) != 0) return fail();
    signal = 0;
    if (::waitpid(pid, &status, 0) != pid) return fail();
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (!WIFSTOPPED(status)) return kTraceFailed;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      signal = WSTOPSIG(status);
      continue;
    }
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0) return fail();
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
      call.number = static_cast<long>(info.entry.nr);
      for (size_t i = 0; i < call.args.size(); ++i) call.args[i] = info.entry.args[i];
    } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
      call.returned = info.exit.rval;
      if (afterCall(call) == AfterCall::Kill) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return kTracedKilled;
      }
    }
  }
}

}  // namespace corvalen::test
