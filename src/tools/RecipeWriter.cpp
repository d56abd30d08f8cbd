#include "tools/RecipeWriter.h"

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
    const std::size_t count = recipe.Steps().size();
    return "# made by Vastaria 1.50: " + std::to_string(count) + (count == 1 ? " placement" : " placements") +
           " on a " + std::to_string(recipe.Width()) + "x" + std::to_string(recipe.Height()) +
           (recipe.IsBlank() ? " blank picture" : " picture") +
           "\n# vastaria-render --recipe THIS_FILE -o OUT.png makes the picture again\n";
}

}  // namespace

std::string CRecipeWriter::Text(const CRecipe& recipe, const std::string& inputName)
{
    std::string text = Header(recipe);
    text += recipe.IsBlank() ? "--size " + std::to_string(recipe.Width()) + "x" + std::to_string(recipe.Height())
                             : "--input " + inputName;
    text += "\n--background " + ColorText(recipe.Background()) + "\n";
    std::map<std::string, std::string> current = BuiltinSettings();
    for (const CRecipeStep& step : recipe.Steps()) {
        for (const auto& [setting, value] : step.settings) {
            auto known = current.find(setting);
            if (known != current.end() && known->second == value)
                continue;
            current[setting] = value;
            text += "--set " + setting + "=" + value + "\n";
        }
        text += (step.continuesSequence ? "--state " : "--seed ") + std::to_string(step.start) + "\n";
        text += "--place " + std::string(ToolName(step.tool)) + "@" + RectText(step.rect) + "\n";
    }
    return text;
}

std::string CRecipeWriter::BaseFileName(const std::string& recipePath)
{
    const std::size_t slash = recipePath.rfind('/');
    std::string name = slash == std::string::npos ? recipePath : recipePath.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name + "-base.png";
}

bool CRecipeWriter::Export(const CRecipe& recipe, const CImageBuffer& picture, const std::string& path,
                           std::string& reason)
{
    if (recipe.IsBroken()) {
        reason = "There was not enough memory to keep the picture the recipe starts from.";
        return false;
    }
    const std::string inputName = BaseFileName(path);
    if (inputName.find_first_of("\r\n") != std::string::npos) {
        reason = "A recipe's name cannot hold a line break.";
        return false;
    }
    if (!recipe.IsBlank()) {
        const std::size_t slash = path.rfind('/');
        const std::string basePath = slash == std::string::npos ? inputName : path.substr(0, slash + 1) + inputName;
        CImageBuffer restored;
        const CImageBuffer* base = &picture;
        if (!recipe.BaseIsCurrentPicture()) {
            if (!recipe.RestoreBase(restored)) {
                reason = "There is not enough memory to unpack the picture the recipe starts from.";
                return false;
            }
            base = &restored;
        }
        if (!base->SavePng(basePath, &reason)) {
            reason = basePath + ": " + reason;
            return false;
        }
    }
    const std::string text = Text(recipe, inputName);
    return CAtomicFileWriter::SaveFile(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), &reason);
}
