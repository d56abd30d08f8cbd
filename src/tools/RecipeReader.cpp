/*
 * Turns a recipe file into a list of options with their values and line numbers, checking form but
 * not what an option means. Read loads a bounded regular file and passes its text and folder to
 * Parse, which splits it into lines and has ParseLine take each one apart. The first bad line ends
 * the work, and its message gains the line number in LineError and the file's path in Read.
 */
#include "tools/RecipeReader.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The carriage return is among them, so lines ending in CR LF lose it when trimmed.
constexpr const char* kBlanks = " \t\r\f\v";

// The first line of the files the editor wrote before the nebula's and the
// gas's detail followed their size; such a file replays with the detail
// fixed to the picture, as it was drawn, unless it says otherwise.
constexpr std::string_view kFirstFormatHeader = "# made by Vastaria 1.50: ";
constexpr std::array<const char*, 2> kFirstFormatSettings = {"Nebula/ScaleDetail=0", "Gas/ScaleDetail=0"};

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The result is false in every case, so a caller can fail and set the message in one return.
bool LineError(int number, const std::string& why, std::string& error)
{
    error = "line " + std::to_string(number) + ": " + why;
    return false;
}

bool ParseLine(std::string_view line, int number, const std::string& folder, CRecipeLine& parsed,
               std::string& error)
{
    // The line arrives trimmed and comments are skipped earlier, so neither outer blanks nor long
    // comments count towards the limit.
    if (line.size() > CRecipeReader::kMaxLineLength)
        return LineError(number, "longer than " + std::to_string(CRecipeReader::kMaxLineLength) + " characters",
                         error);
    if (line.find('\0') != std::string_view::npos)
        return LineError(number, "holds a NUL byte", error);
    const std::size_t blank = line.find_first_of(kBlanks);
    parsed.number = number;
    parsed.option = std::string(line.substr(0, blank));
    parsed.value = blank == std::string_view::npos ? std::string() : std::string(Trimmed(line.substr(blank)));
    // A lone "-" is refused too, being shorter than two characters.
    if (parsed.option.size() < 2 || parsed.option[0] != '-')
        return LineError(number, "'" + std::string(line.substr(0, 40)) +
                                     "' is not an option (a line holds one option such as --place, and its value)",
                         error);
    if (parsed.option == "--recipe")
        return LineError(number, "a recipe cannot read another recipe", error);
    // In a recipe they would print instead of render, and write nothing.
    if (parsed.option == "--help" || parsed.option == "-h" || parsed.option == "--version")
        return LineError(number, parsed.option + " belongs on the command line, not in a recipe", error);
    // A pasted file is named before the last '@'.
    const bool paste = parsed.option == "--paste" || parsed.option == "--paste-transparent";
    // A paste value whose only '@' comes first names no file, and "-" for --input is no path; both
    // stay as written.
    const bool named = paste ? parsed.value.rfind('@') != 0 : parsed.option == "--input" && parsed.value != "-";
    // Relative names are taken from the recipe's folder, not the working directory: "sky.png" in
    // folder "art" becomes "art/sky.png", and in "/" it becomes "/sky.png" without a doubled
    // slash.
    if (named && !parsed.value.empty() && parsed.value[0] != '/' && !folder.empty())
        parsed.value = (folder.back() == '/' ? folder : folder + "/") + parsed.value;
    return true;
}

}  // namespace

// On failure lines still holds the options read before the bad line.
bool CRecipeReader::Parse(std::string_view text, const std::string& folder, std::vector<CRecipeLine>& lines,
                          std::string& error)
{
    lines.clear();
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // These go in ahead of the file's own options, so a --set in the file comes after them.
    if (text.starts_with(kFirstFormatHeader))
        for (const char* setting : kFirstFormatSettings)
            lines.push_back({.number = 1, .option = "--set", .value = setting});
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        // Counted before blank lines and comments are skipped, so messages match the line numbers
        // an editor shows.
        ++number;
        std::string_view line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        CRecipeLine parsed;
        if (!ParseLine(line, number, folder, parsed, error))
            return false;
        lines.push_back(std::move(parsed));
    }
    return true;
}

bool CRecipeReader::Read(const std::string& path, std::vector<CRecipeLine>& lines, std::string& error)
{
    // Only a regular file: a FIFO or a device would be waited on or read forever.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat found = {};
    if (fd < 0 || fstat(fd, &found) != 0 || !S_ISREG(found.st_mode)) {
        const bool opened = fd >= 0;
        const std::string why = opened ? "not a regular file" : std::strerror(errno);
        if (opened)
            close(fd);
        error = "cannot read recipe '" + path + "': " + why;
        return false;
    }
    // One byte more than allowed: a file of exactly kMaxFileBytes passes, and a longer one fills
    // the extra byte and is refused below, even if it grew after fstat.
    std::string text(kMaxFileBytes + 1, '\0');
    std::size_t size = 0;
    // A read may return less than was asked, so the loop goes on until end of file or a full
    // buffer, and repeats a read that a signal interrupted.
    for (ssize_t got; size < text.size() && (got = read(fd, text.data() + size, text.size() - size)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // The message is built before close, which may change errno.
            error = "cannot read recipe '" + path + "': " + std::strerror(errno);
            close(fd);
            return false;
        }
        size += std::size_t(got);
    }
    close(fd);
    if (size > kMaxFileBytes) {
        error = "recipe '" + path + "' is larger than 1 MiB";
        return false;
    }
    // Drops the unused zero bytes, which ParseLine would otherwise reject as NULs.
    text.resize(size);
    const std::size_t slash = path.rfind('/');
    // "art/a.txt" gives "art", "/a.txt" gives "/", and a bare "a.txt" gives an empty folder, which
    // leaves names relative to the working directory.
    const std::string folder = slash == std::string::npos ? std::string() : slash == 0 ? "/" : path.substr(0, slash);
    if (Parse(text, folder, lines, error))
        return true;
    error = "recipe '" + path + "' " + error;
    return false;
}
