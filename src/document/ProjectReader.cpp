/*
 * Reads a recipe in one pass over its lines, then makes the checks that need the whole file.
 * Picture options are kept aside in CBaseLines while step options go to a CStepList. The base
 * picture is loaded or made last, once the steps are accepted, so a bad option is reported before
 * any input picture is opened.
 */
#include "document/ProjectReader.h"

#include "elements/Color.h"
#include "image/BitmapReadResult.h"
#include "tools/ColorArgument.h"
#include "tools/RecipeReader.h"
#include "tools/StepList.h"

namespace {

// What the lines say of the picture the steps start on.
struct CBaseLines {
    // The line fields stay 0 while their option has not been met, and refuse takes 0 as no line to
    // name.
    std::optional<std::string> input;
    int inputLine = 0;
    std::optional<std::pair<int, int>> size;
    int sizeLine = 0;
};

}  // namespace

bool CProjectReader::Read(const std::string& path, std::uint32_t defaultBackground, CProject& project,
                          std::string& error)
{
    std::vector<CRecipeLine> lines;
    if (!CRecipeReader::Read(path, lines, error))
        return false;
    // Returns false so that callers can refuse and leave in one statement.
    auto refuse = [&](int line, const std::string& why) {
        error = "recipe '" + path + "' " + (line > 0 ? "line " + std::to_string(line) + ": " : "") + why;
        return false;
    };
    CBaseLines base;
    CStepList list;
    project.background = defaultBackground;
    for (const CRecipeLine& line : lines) {
        std::string why;
        if (line.option == "--input") {
            if (line.value.empty() || line.value == "-")
                return refuse(line.number, "--input needs a picture file");
            // A repeated option replaces both value and line, so a later message blames the line
            // that counted.
            base.input = line.value;
            base.inputLine = line.number;
        } else if (line.option == "--size") {
            int width = 0, height = 0;
            if (!CStepList::ParseSize(line.value, width, height))
                return refuse(line.number, "malformed size '" + line.value + "' (expected WIDTHxHEIGHT)");
            base.size = {width, height};
            base.sizeLine = line.number;
        } else if (line.option == "--background") {
            if (!CColorArgument::ParseColor(line.value, project.background))
                return refuse(line.number, "malformed colour '" + line.value + "'");
        } else if (!CStepList::Takes(line.option)) {
            return refuse(line.number, line.option + " is not for the editor (it opens the picture and its steps)");
        } else if (!list.Take(line.option, line.value, why)) {
            return refuse(line.number, why);
        } else if (list.steps.size() > project.lines.size()) {
            // Reached only when the list has outgrown the lines noted so far; an option that adds
            // no step notes nothing.
            project.lines.push_back(line.number);
        }
    }
    std::string why;
    if (!list.Finish(why))
        return refuse(0, why);
    // Tested after the loop, so the order of the two options does not matter.
    if (base.input && base.size)
        return refuse(base.sizeLine, "--size and --input exclude each other");

    project.steps = list.RecipeSteps();
    project.state = list.state;
    // The settings after the last step hold from the first, under its own.
    if (!project.steps.empty() && !list.overrides.empty())
        project.steps.front().settings.insert(project.steps.front().settings.begin(), list.overrides.begin(),
                                              list.overrides.end());
    project.blank = !base.input;
    if (base.input) {
        BmpReadResult outcome;
        if (!project.base.LoadPicture(*base.input, project.background, &outcome))
            return refuse(base.inputLine, "cannot read '" + *base.input + "': " + CStepList::PictureReadFailure(outcome));
        return true;
    }
    // With neither --input nor --size the project starts on 640 x 480 pixels.
    const auto [width, height] = base.size.value_or(std::pair(640, 480));
    if (!project.base.Create(width, height))
        return refuse(base.sizeLine, "cannot make a picture of " + std::to_string(width) + "x" +
                                         std::to_string(height) + " pixels: too large");
    // The fill waits until here because --background may stand anywhere in the file, even after
    // --size.
    project.base.Fill(CColor(project.background, true).Packed());
    return true;
}
