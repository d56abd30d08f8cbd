// Recipe files as vastaria-render reads them: any bytes give either the
// options of well-formed lines or a refusal that names a line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/RecipeReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<CRecipeLine> lines;
    std::string error;
    if (!CRecipeReader::Parse(text, "/recipes", lines, error)) {
        if (error.rfind("line ", 0) != 0)
            std::abort();
        return 0;
    }
    // Numbers grow but may repeat: the header line of the editor's first
    // format stands for the settings it implies.
    int previous = 1;
    for (const CRecipeLine& line : lines) {
        if (line.number < previous || line.option.size() < 2 || line.option[0] != '-' ||
            line.option == "--recipe" || line.option == "--help" || line.option == "-h" ||
            line.option == "--version" || line.option.find_first_of(" \t\r\n") != std::string::npos ||
            line.value.find_first_of("\n\0", 0, 2) != std::string::npos ||
            line.option.size() + line.value.size() > CRecipeReader::kMaxLineLength)
            std::abort();
        if (!line.value.empty() && (line.value.front() == ' ' || line.value.back() == ' '))
            std::abort();
        if (line.option == "--input" && !line.value.empty() && line.value[0] != '/' && line.value != "-")
            std::abort();  // a relative name must have been taken from the recipe's folder
        previous = line.number;
    }
    return 0;
}
