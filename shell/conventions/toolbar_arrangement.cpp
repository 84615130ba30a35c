/*
 * Checks, writes and reads the text of a toolbar arrangement. Reading splits the text at single
 * blanks into keys and separators, stopping once more entries appear than any toolbar of these
 * buttons can hold. It then passes the result through the same check that IsToolbarArrangement
 * gives callers.
 */
#include "toolbar_arrangement.h"

#include <algorithm>

namespace corvalen {

bool IsToolbarKey(std::string_view key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

bool IsToolbarArrangement(const ToolbarArrangement& arrangement, const std::vector<std::string>& keys) {
  size_t separators = 0;
  std::vector<bool> placed(keys.size(), false);
  for (const std::string& entry : arrangement) {
    if (entry.empty()) {
      if (++separators > MostToolbarSeparators(keys.size())) return false;
      continue;
    }
    const auto key = std::find(keys.begin(), keys.end(), entry);
    // An entry must also be a valid key word, so a key in `keys` that fails IsToolbarKey is
    // refused; with duplicate keys, find gives the first.
    if (key == keys.end() || !IsToolbarKey(entry)) return false;
    const auto at = static_cast<size_t>(key - keys.begin());
    if (placed[at]) return false;
    placed[at] = true;
  }
  return true;
}

std::string ToolbarArrangementText(const ToolbarArrangement& arrangement) {
  std::string text;
  for (size_t i = 0; i < arrangement.size(); ++i) {
    if (i > 0) text += ' ';
    text += arrangement[i].empty() ? std::string(kToolbarSeparatorWord) : arrangement[i];
  }
  return text;
}

std::optional<ToolbarArrangement> ReadToolbarArrangement(std::string_view text, const std::vector<std::string>& keys) {
  ToolbarArrangement arrangement;
  // An empty text gives an empty arrangement, not none.
  if (text.empty()) return arrangement;
  // Word by word, up to the first entry more than any toolbar of these
  // buttons holds.
  const size_t most = keys.size() + MostToolbarSeparators(keys.size());
  size_t from = 0;
  while (true) {
    // This check runs before each word is added, which bounds the work on a long text: with 3 keys
    // the limit is 6, and a seventh word gives none.
    if (arrangement.size() == most) return std::nullopt;
    const size_t blank = text.find(' ', from);
    // Two blanks together or a blank at either end yield an empty word, which fails IsToolbarKey.
    const std::string_view word = text.substr(from, blank == std::string_view::npos ? text.npos : blank - from);
    if (word == kToolbarSeparatorWord) {
      arrangement.emplace_back();
    } else if (IsToolbarKey(word)) {
      arrangement.emplace_back(word);
    } else {
      return std::nullopt;
    }
    if (blank == std::string_view::npos) break;
    from = blank + 1;
  }
  if (!IsToolbarArrangement(arrangement, keys)) return std::nullopt;
  return arrangement;
}

}  // namespace corvalen
