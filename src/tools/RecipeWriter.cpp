/*
 * Turns a recipe into command lines and saves them with the pictures they name. Export settles the
 * file names, saves the base and the pastes' pictures, and writes the text from Text last. Text
 * and Export each walk the steps and number the pastes from 1, so both must count the same steps,
 * or a line would name another paste's picture. Lines name files without a folder; BesideRecipe
 * adds it only for saving.
 */
#include "tools/RecipeWriter.h"

#include <algorithm>
#include <map>
#include <span>

#include "tools/ParameterHelp.h"
#include "image/AtomicFileWriter.h"
#include "image/ImageBuffer.h"
#include "planets/LightSettings.h"
#include "tools/Recipe.h"
#include "tools/ToolSet.h"

namespace {

std::string RectText(const CPixelRect& rect)
{
    return std::to_string(rect.left) + ',' + std::to_string(rect.top) + ',' + std::to_string(rect.right) + ',' +
           std::to_string(rect.bottom);
}

// What the renderer uses for a setting no --set has named yet: the built-in
// defaults of every tool and of the sun.
std::map<std::string, std::string> BuiltinSettings()
{
    // Where two sources share a setting, the later assignment wins, so the light settings override
    // a tool's default of the same name. Text compares against these values, so one that differs
    // from the renderer's own would drop a --set line that is needed.
    std::map<std::string, std::string> values;
    for (int tool = 0; tool < kToolCount; ++tool)
        for (const CParameterFacts& facts : ToolParameters(tool))
            values[facts.setting] = facts.defaultText;
    for (const auto& [setting, text] : CLightSettings().SettingTexts())
        values[setting] = text;
    return values;
}

std::string Header(const CRecipe& recipe)
{
    // Hidden steps count too. With no steps all_of is true, so an empty recipe reads "0
    // placements"; a single cut reads "1 step".
    const std::size_t count = recipe.Steps().size();
    const bool placements = std::all_of(recipe.Steps().begin(), recipe.Steps().end(), [](const CRecipeStep& step) {
        return step.kind == CRecipeStep::Kind::kPlace;
    });
    // "(recipe 2)" tells these files from the first format's (CRecipeReader).
    return "# made by Vastaria 1.50 (recipe 2): " + std::to_string(count) + (placements ? " placement" : " step") +
           (count == 1 ? "" : "s") + " on a " + std::to_string(recipe.Width()) + "x" +
           std::to_string(recipe.Height()) + (recipe.IsBlank() ? " blank picture" : " picture") +
           "\n# vastaria-render --recipe THIS_FILE -o OUT.png makes the picture again\n";
}

// The lines of one step after its --set lines; pasteName names its picture.
std::string StepText(const CRecipeStep& step, const std::string& pasteName)
{
    // --hidden and --state go before the option that makes the step, as the settings do in Text.
    std::string text = step.hidden ? "--hidden\n" : "";
    if (step.state)
        text += "--state " + std::to_string(*step.state) + "\n";
    switch (step.kind) {
    // Only the left and top are written, because a paste's rectangle has its picture's size.
    case CRecipeStep::Kind::kPaste: {
        const std::string at = pasteName + "@" + std::to_string(step.rect.left) + "," + std::to_string(step.rect.top);
        if (!step.transparent)
            return text + "--paste " + at + "\n";
        // The tolerance is unpacked from the low byte up, in the order red, green, blue: 0x0A0B0C
        // is written as 12,11,10.
        return text + "--paste-transparent " + at + "," + ColorText(step.color) + "," +
               std::to_string(step.tolerance & 0xFF) + "," + std::to_string((step.tolerance >> 8) & 0xFF) + "," +
               std::to_string((step.tolerance >> 16) & 0xFF) + "\n";
    }
    case CRecipeStep::Kind::kCut:
    case CRecipeStep::Kind::kClear:
        return text + (step.kind == CRecipeStep::Kind::kCut ? "--cut " : "--clear ") + RectText(step.rect) + "," +
               ColorText(step.color) + "\n";
    case CRecipeStep::Kind::kPlace:
        break;
    }
    if (step.tool == kToolSelect)
        return text + "--select " + RectText(step.rect) + "\n";
    // Every tool but the star field is given its seed. A star field gets --state when it continues
    // the sequence from a known state; otherwise no line is written and it goes on from where the
    // step before left the generator.
    if (step.tool != kToolStarField)
        text += "--seed " + std::to_string(step.start) + "\n";
    else if (step.continuesSequence)
        text += "--state " + std::to_string(step.start) + "\n";
    return text + "--place " + std::string(ToolName(step.tool)) +
           (step.fillsSelection ? "" : "@" + RectText(step.rect)) + "\n";
}

// A file beside the recipe: "sky.vrecipe" and "base" give "sky-base.png".
std::string SideFileName(const std::string& recipePath, const std::string& suffix)
{
    const std::size_t slash = recipePath.rfind('/');
    std::string name = slash == std::string::npos ? recipePath : recipePath.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A dot in first place is part of the name, not the start of an extension: ".sky" gives
    // ".sky-base.png". Only the last extension goes, so "a.b.vrecipe" gives "a.b-base.png".
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name + "-" + suffix + ".png";
}

// The path of a file named name in the recipe's folder.
std::string BesideRecipe(const std::string& recipePath, const std::string& name)
{
    const std::size_t slash = recipePath.rfind('/');
    return slash == std::string::npos ? name : recipePath.substr(0, slash + 1) + name;
}

}  // namespace

std::string CRecipeWriter::Text(const CRecipe& recipe, const std::string& inputName, const std::string& recipePath)
{
    std::string text = Header(recipe);
    text += recipe.IsBlank() ? "--size " + std::to_string(recipe.Width()) + "x" + std::to_string(recipe.Height())
                             : "--input " + inputName;
    text += "\n--background " + ColorText(recipe.Background()) + "\n";
    // What the renderer would hold at this point of the file, kept up to date as lines are
    // written.
    std::map<std::string, std::string> current = BuiltinSettings();
    int pastes = 0;
    for (const CRecipeStep& step : recipe.Steps()) {
        for (const auto& [setting, value] : step.settings) {
            auto known = current.find(setting);
            // With a default of 0.5, steps that use 0.5, 0.7, 0.7 and 0.5 write nothing, 0.7,
            // nothing and 0.5: the last needs its line because 0.7 still holds. Values are
            // compared as text, and a setting missing from the map gets its line. Hidden steps
            // take part, since their settings hold for later steps.
            if (known != current.end() && known->second == value)
                continue;
            current[setting] = value;
            text += "--set " + setting + "=" + value + "\n";
        }
        const bool paste = step.kind == CRecipeStep::Kind::kPaste;
        text += StepText(step, paste ? PasteFileName(recipePath, ++pastes) : std::string());
    }
    return text;
}

std::string CRecipeWriter::BaseFileName(const std::string& recipePath)
{
    return SideFileName(recipePath, "base");
}

std::string CRecipeWriter::PasteFileName(const std::string& recipePath, int number)
{
    return SideFileName(recipePath, "paste-" + std::to_string(number));
}

bool CRecipeWriter::Export(const CRecipe& recipe, const CImageBuffer& picture, const std::string& path,
                           std::string& reason)
{
    // Checked before any file is written.
    if (recipe.IsBroken()) {
        reason = "There was not enough memory to keep the picture the recipe starts from.";
        return false;
    }
    const std::string inputName = BaseFileName(path);
    // The recipe has one option to a line, so a break in a name would split it. The pastes' names
    // share this stem, so the one check covers them, and it is made for a blank base too.
    if (inputName.find_first_of("\r\n") != std::string::npos) {
        reason = "A recipe's name cannot hold a line break.";
        return false;
    }
    // The pictures first: a recipe is never left naming one not written.
    auto save = [&reason](const CImageBuffer& image, const std::string& sidePath) {
        if (image.SavePng(sidePath, &reason))
            return true;
        reason = sidePath + ": " + reason;
        return false;
    };
    if (!recipe.IsBlank()) {
        // Declared out here because base may point to it until the save below. When the base is
        // the document's picture as it is now, nothing is unpacked.
        CImageBuffer restored;
        const CImageBuffer* base = &picture;
        if (!recipe.BaseIsCurrentPicture()) {
            if (!recipe.RestoreBase(restored)) {
                reason = "There is not enough memory to unpack the picture the recipe starts from.";
                return false;
            }
            base = &restored;
        }
        if (!save(*base, BesideRecipe(path, inputName)))
            return false;
    }
    int pastes = 0;
    for (const CRecipeStep& step : recipe.Steps()) {
        if (step.kind != CRecipeStep::Kind::kPaste)
            continue;
        const std::string name = PasteFileName(path, ++pastes);
        if (!step.picture || !save(*step.picture, BesideRecipe(path, name))) {
            // A failed save has already put its message in reason; only a paste without a picture
            // needs one here.
            reason = step.picture ? reason : name + ": the pasted picture was not kept";
            return false;
        }
    }
    const std::string text = Text(recipe, inputName, path);
    return CAtomicFileWriter::SaveFile(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), &reason);
}
