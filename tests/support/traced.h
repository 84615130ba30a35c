// A child process that this one traces, call of the system by call: a test
// may kill it right after a call, or hold it there a while, as the system
// holds a process it does not run on a busy machine.
#pragma once

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <functional>

#include "tests/support/other_user.h"

namespace corvalen::test {

// What a tracer does with a traced process once one of its calls ended.
enum class AfterCall { GoOn, Kill };

// A call of the system that ended: its number, its arguments and what it
// returned (a negative error number where it failed).
struct EndedCall {
  long number = -1;
  std::array<std::uint64_t, 6> args{};
  long long returned = 0;
};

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
