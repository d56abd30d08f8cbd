#include "document/ProjectWriter.h"

#include <cstring>
#include <span>

#include "history/EditHistory.h"
#include "image/AtomicFileWriter.h"
#include "image/ImageBuffer.h"
#include "tools/Recipe.h"
#include "tools/RecipeWriter.h"

namespace {

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// FNV-1a over the picture and where it goes: two pastes that differ differ here.
std::uint64_t Digest(const CRecipeStep& step)
{
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    const int sides[] = {step.picture->Width(), step.picture->Height()};
    add(sides, sizeof sides);
    add(step.picture->Pixels(), step.picture->ByteCount());
    return hash;
}

bool Save(const CImageBuffer& image, const std::string& path, std::string& reason)
{
    if (image.SavePng(path, &reason))
        return true;
    reason = path + ": " + reason;
    return false;
}

}  // namespace

CProjectSteps CProjectWriter::StepsOf(const CEditHistory& history)
{
    CProjectSteps project;
    for (std::size_t i = 0; i < history.Position(); ++i) {
        std::optional<CRecipeStep> step = history.Step(i).RecipeStep();
        if (!step) {
            project.first = i + 1;
            project.steps.clear();
            continue;
        }
        project.steps.push_back(std::move(*step));
    }
    return project;
}

void CProjectWriter::Forget()
{
    m_strPath.clear();
    m_base.reset();
    m_pastes.clear();
}

bool CProjectWriter::Write(const CEditHistory& history, std::uint64_t historyId, const CImageBuffer& picture,
                           std::uint32_t background, const std::string& path, std::string& reason)
{
    const std::string baseName = CRecipeWriter::BaseFileName(path);
    if (path.find_first_of("\r\n") != std::string::npos) {
        reason = "A project's name cannot hold a line break.";
        return false;
    }
    if (path != m_strPath)
        Forget();
    m_strPath = path;
    CProjectSteps project = StepsOf(history);
    const std::pair base(historyId, history.DroppedCount() + project.first);
    if (m_base != base) {
        m_base.reset();  // whatever happens, the file there is no longer known
        if (!WriteBase(history, project.first, picture, FolderOf(path) + baseName, reason))
            return false;
        m_base = base;
    }
    if (!WritePastes(project.steps, path, reason))
        return false;

    CRecipe recipe;
    recipe.StartFromPicture(picture.Width(), picture.Height(), background);
    for (CRecipeStep& step : project.steps)
        recipe.Add(std::move(step));
    const std::string text = CRecipeWriter::Text(recipe, baseName, path);
    return CAtomicFileWriter::SaveFile(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), &reason);
}

// The picture before the steps from first on: the picture now with their
// before pixels put back, newest first.
bool CProjectWriter::WriteBase(const CEditHistory& history, std::size_t first, const CImageBuffer& picture,
                               const std::string& basePath, std::string& reason)
{
    if (first == history.Position())
        return Save(picture, basePath, reason);
    CImageBuffer base;
    if (!base.Create(picture.Width(), picture.Height())) {
        reason = "There is not enough memory for the picture the project starts from.";
        return false;
    }
    std::memcpy(base.Pixels(), picture.Pixels(), picture.ByteCount());
    for (std::size_t i = history.Position(); i-- > first;) {
        if (!history.Step(i).PutBefore(base)) {
            reason = "The picture the project starts from could not be unpacked.";
            return false;
        }
    }
    return Save(base, basePath, reason);
}

bool CProjectWriter::WritePastes(const std::vector<CRecipeStep>& steps, const std::string& path,
                                 std::string& reason)
{
    std::size_t number = 0;
    for (const CRecipeStep& step : steps) {
        if (step.kind != CRecipeStep::Kind::kPaste)
            continue;
        if (!step.picture) {
            reason = "A pasted picture was not kept.";
            return false;
        }
        const std::uint64_t digest = Digest(step);
        if (number < m_pastes.size() && m_pastes[number] == digest) {
            ++number;
            continue;
        }
        m_pastes.resize(number);  // from here on, what lies there is not known
        const std::string name = CRecipeWriter::PasteFileName(path, int(++number));
        if (!Save(*step.picture, FolderOf(path) + name, reason))
            return false;
        m_pastes.push_back(digest);
    }
    return true;
}
