#pragma once

#include <string>
#include <vector>

// `text` in UTF-8, reading at most the first 32767 UTF-16 units (the longest command line
// Windows has). Text that is not valid UTF-16, such as an unpaired surrogate, gives "".
std::string utf8FromUtf16(const wchar_t* text);

// The arguments of `commandLine` after the program path, in UTF-8; an argument that cannot be
// converted is "" and keeps its place. None when the line cannot be split.
std::vector<std::string> commandLineArguments(const wchar_t* commandLine);
