// What an operation of the geometry model gives back: its value, or a
// refusal that the workspace shows to the user (a beep and a message box
// titled AppName with the refusal's text and icon). A refused operation has
// changed nothing: neither the store nor the tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "shell/conventions/checked_math.h"

namespace corvalen::geometry {

// The icon of a message box, by the platform's message-box value.
enum class MessageIcon { None = 0, Stop = 16, Question = 32, Exclamation = 48 };

struct Refusal {
  std::string message;  // lines separated by "\r\n" where the message has several
  MessageIcon icon = MessageIcon::Exclamation;
  // A state that stays until the user changes it (the workspace's store
  // lost, or a folder where none can be made): told once, and the refusals
  // after it for the same cause are a beep.
  bool lasting = false;
  bool operator==(const Refusal&) const = default;
};

// A construction whose figures pass the range of a number, or what the
// view holds (IsDrawingNumber), in the words of the calculators' overflow
// message.
inline Refusal OverflowRefusal(std::string_view solving = "Geometry Constructions.") {
  return Refusal{NotValidMessage(solving), MessageIcon::Exclamation};
}

// The value of a finished operation, or the refusal that stopped it.
template <class T = std::monostate>
class Outcome {
 public:
  Outcome() = default;                          // done, default value
  Outcome(T value) : value_(std::move(value)) {}  // NOLINT: done with a value
  Outcome(Refusal refusal) : refusal_(std::move(refusal)) {}  // NOLINT: refused

  bool ok() const { return !refusal_.has_value(); }
  explicit operator bool() const { return ok(); }
  const T& value() const { return value_; }
  T& value() { return value_; }
  // Valid only when !ok().
  const Refusal& refusal() const { return *refusal_; }

 private:
  T value_{};
  std::optional<Refusal> refusal_;
};

}  // namespace corvalen::geometry
