// vastaria-help-tables: keeps the help page's parameter tables equal to what
// the dialogs' field tables say. A developer's tool, not installed for users.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/ParameterHelp.h"
#include "image/AtomicFileWriter.h"

namespace {

constexpr int kSame = 0, kDiffers = 1, kUsage = 2, kFailed = 3;

bool ReadWhole(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return in.is_open();
}

int Write(const std::string& path, const std::string& text)
{
    CAtomicFileWriter writer(path);
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (writer.Save({bytes}))
        return kSame;
    std::fprintf(stderr, "vastaria-help-tables: cannot write '%s': %s\n", path.c_str(), writer.Error().c_str());
    return kFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 + int(check) || argv[argc - 1][0] == '-') {
        std::fputs("usage: vastaria-help-tables [--check] PAGE.htm\n"
                   "Rewrites each table between <!-- parameters:TOOL --> and <!-- /parameters --> in PAGE\n"
                   "from the dialogs' field tables; --check only says whether PAGE holds them.\n",
                   stderr);
        return kUsage;
    }
    const std::string path = argv[argc - 1];
    std::string page, regenerated, error;
    if (!ReadWhole(path, page)) {
        std::fprintf(stderr, "vastaria-help-tables: cannot read '%s'\n", path.c_str());
        return kFailed;
    }
    if (!RegenerateParameterTables(page, regenerated, error)) {
        std::fprintf(stderr, "vastaria-help-tables: %s: %s\n", path.c_str(), error.c_str());
        return kFailed;
    }
    if (!check)
        return regenerated == page ? kSame : Write(path, regenerated);
    if (regenerated == page)
        return kSame;
    std::fprintf(stderr,
                 "vastaria-help-tables: the parameter tables in '%s' differ from the dialogs' field tables;\n"
                 "regenerate them with: %s %s\n",
                 path.c_str(), argv[0], path.c_str());
    return kDiffers;
}
