#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits a tool's argument text into arguments as a shell splits words, without any of
// a shell's expansions: blanks separate; '...' keeps everything literally; "..." keeps
// everything but a backslash before '"' or '\'; outside quotes a backslash keeps the next
// character. Quotes next to other text join it ("a"'b'c is one argument), and "" is an
// empty argument. A quote left open runs to the end of the text.
std::vector<std::string> SplitArguments(std::string_view text);
