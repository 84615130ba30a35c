// Where a line of printed text too wide for the paper goes on over the next
// lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen {

// Breaks one line of text (UTF-8) into lines no wider than `width`, as
// `measure` gives the width of a text. Each line takes as much as fits: it
// ends after a path separator ("/" or "\"), or before a blank, which the
// break takes away with the blanks beside it; a part too wide with no such
// place is broken after its last character that fits. The lines after the
// first begin with the line's own leading blanks, where they leave room. Every
// line holds at least one character; a text that fits is its one line.
std::vector<std::string> LineBreaks(std::string_view text, double width,
                                    const std::function<double(std::string_view)>& measure);

}  // namespace corvalen
