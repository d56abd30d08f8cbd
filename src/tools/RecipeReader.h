#pragma once

#include <string>
#include <string_view>
#include <vector>

// One option of a recipe file, with the line it came from.
struct CRecipeLine {
    int number = 0;
    std::string option;  // "--place"
    std::string value;   // the rest of the line, blanks inside kept; empty for none
};

// Recipe files: vastaria-render options one to a line. Blank lines and lines
// starting with '#' are skipped; blanks around a line are dropped; the
// option and its value are split at the first blank, so the value may hold
// blanks. A UTF-8 byte-order mark before the first line is skipped. A
// relative --input or pasted file is taken from folder (the recipe's own);
// "--input -" is standard input. No shell is involved and nothing else is expanded.
// A file the editor wrote in its first format (CRecipeWriter's header before
// "(recipe 2)") starts with the --set lines that keep its pictures as they
// were drawn.
class CRecipeReader {
public:
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;
    static constexpr std::size_t kMaxLineLength = 4096;

    // The options of text; false with "line N: why" in error for a line that
    // is not an option, is too long, holds a NUL byte, names a recipe or is
    // --help, -h or --version.
    static bool Parse(std::string_view text, const std::string& folder, std::vector<CRecipeLine>& lines,
                      std::string& error);
    // The options of the regular file at path (at most kMaxFileBytes); false
    // with a message that names the file.
    static bool Read(const std::string& path, std::vector<CRecipeLine>& lines, std::string& error);
};
