// The arrangement of a toolbar's buttons as the user leaves it, and its text
// in the user's settings: the buttons' keys in order, one blank between two
// entries, a separator written as "|". The geometry workspace's toolbar as
// created reads
//   Circle Line Point Connect CircTan PotInt ID | Zoom UnZoom Fit | Delete
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen {

// The entries of a toolbar from its left: each a button's key, or an empty
// text for a separator.
using ToolbarArrangement = std::vector<std::string>;

// The word of a separator in the text.
inline constexpr std::string_view kToolbarSeparatorWord = "|";

// A key a toolbar button may have: one or more ASCII letters, digits and
// underscores (so that it is one word of the text, and never the separator).
bool IsToolbarKey(std::string_view key);

// The most separators a toolbar of `buttons` buttons holds: one for each
// button. The separator may be added again and again, but a toolbar of
// thousands of them would take the window minutes to lay out.
constexpr size_t MostToolbarSeparators(size_t buttons) { return buttons; }

// True when `arrangement` is one that a toolbar of the buttons `keys` may
// have: every entry one of the keys or a separator, no key twice, and no
// more separators than MostToolbarSeparators allows. Buttons may be left off.
bool IsToolbarArrangement(const ToolbarArrangement& arrangement, const std::vector<std::string>& keys);

// The text of an arrangement (empty for a toolbar with no entries).
std::string ToolbarArrangementText(const ToolbarArrangement& arrangement);

// The arrangement that `text` holds for a toolbar of the buttons `keys`;
// none where the text is not one that ToolbarArrangementText writes for such
// an arrangement: an unknown key (keys are told apart by case), a key twice,
// too many separators, a blank at either end or two blanks together, or
// anything but keys, separators and single blanks.
std::optional<ToolbarArrangement> ReadToolbarArrangement(std::string_view text, const std::vector<std::string>& keys);

}  // namespace corvalen
