/*
 * Works out which files a project needs at a path and hands them over as CProjectFiles, without
 * writing them itself. Prepare compares the design with m_written, the record of the last write,
 * leaves out pictures that the record already holds, and collects the next record in m_pending.
 * Written then adopts m_pending or, after a failure, forgets everything, so it has to follow the
 * writing and come before the next Prepare. The recipe text is made afresh each time.
 */
#include "document/ProjectWriter.h"

#include <cstring>

#include "history/Design.h"
#include "image/ImageBuffer.h"
#include "tools/Recipe.h"
#include "tools/RecipeWriter.h"

namespace {

// Keeps the trailing slash so that a file name can be appended directly: "a/b" gives "a/", and a
// bare "b" gives an empty string.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// FNV-1a over the picture: two pastes that differ differ here.
std::uint64_t Digest(const CImageBuffer& picture)
{
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    // The sides go in first: one-coloured pictures of 2 x 6 and 6 x 2 pixels could otherwise give
    // the same digest.
    const int sides[] = {picture.Width(), picture.Height()};
    add(sides, sizeof sides);
    add(picture.Pixels(), picture.ByteCount());
    return hash;
}

std::shared_ptr<CImageBuffer> CopyOf(const CImageBuffer& picture)
{
    auto copy = std::make_shared<CImageBuffer>();
    if (!copy->Create(picture.Width(), picture.Height()))
        return nullptr;
    // Relies on two buffers of equal sides having the same byte count and row layout.
    std::memcpy(copy->Pixels(), picture.Pixels(), picture.ByteCount());
    return copy;
}

// The picture before the steps from first on: the picture now with their
// before pixels put back, newest first. Null when there is no memory for it.
std::shared_ptr<const CImageBuffer> BaseOf(const CDesign& design, std::size_t first, const CImageBuffer& picture,
                                           bool ownCopy)
{
    const std::vector<CDesignStepPtr>& steps = design.Steps();
    // With no steps from first on, the picture is its own base. The borrowed pointer has a deleter
    // that does nothing, because the caller owns the picture.
    if (first == steps.size())
        return ownCopy ? CopyOf(picture) : std::shared_ptr<const CImageBuffer>(&picture, [](const CImageBuffer*) {});
    std::shared_ptr<CImageBuffer> base = CopyOf(picture);
    // The test compares i before lowering it, so with five steps and first 2 it visits 4, 3 and 2.
    // A failed copy ends the loop at once and is returned as null.
    for (std::size_t i = steps.size(); base && i-- > first;)
        if (!steps[i]->PutBefore(*base))
            return nullptr;
    return base;
}

}  // namespace

CProjectSteps CProjectWriter::StepsOf(const CDesign& design)
{
    CProjectSteps project;
    const std::vector<CDesignStepPtr>& steps = design.Steps();
    // The last frozen step decides. With steps 0 and 2 of five frozen, first becomes 3: step 1 is
    // left out although it is not frozen, and steps 3 and 4 are returned.
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i]->frozen)
            project.first = i + 1;
    for (std::size_t i = project.first; i < steps.size(); ++i)
        project.steps.push_back(steps[i]->recipe);
    return project;
}

void CProjectWriter::Forget()
{
    m_written = CWritten();
    m_pending = CWritten();
}

bool CProjectWriter::Prepare(const CDesign& design, std::uint64_t baseId, const CImageBuffer& picture,
                             std::uint32_t background, const std::string& path, bool ownCopies,
                             CProjectFiles& files, std::string& reason)
{
    // File names made from path go into the recipe's text, which is read back line by line, so a
    // break would split a line.
    if (path.find_first_of("\r\n") != std::string::npos) {
        reason = "A project's name cannot hold a line break.";
        return false;
    }
    // What was written at another path says nothing of this one; an empty record makes the base
    // and each paste count as new.
    if (path != m_written.path) {
        m_written = CWritten();
        m_written.path = path;
    }
    m_pending = m_written;
    files = CProjectFiles();
    files.path = path;
    const std::string folder = FolderOf(path);
    CProjectSteps project = StepsOf(design);

    // The steps before first can no longer change: the picture under first
    // is the same while the design keeps its base.
    const std::pair base(baseId, project.first);
    // After a write with base 7 and first 0, further steps leave the pair at (7, 0) and the base
    // is skipped. Once step 0 is frozen the pair is (7, 1), and a new base is due.
    if (m_written.base != base) {
        std::shared_ptr<const CImageBuffer> picture0 = BaseOf(design, project.first, picture, ownCopies);
        if (!picture0) {
            reason = "There is not enough memory for the picture the project starts from.";
            return false;
        }
        std::string name = CRecipeWriter::BaseFileName(path);
        if (m_bVersionedBase) {
            // The numbers go in before the four characters of ".png": the pair (7, 1) gives
            // "NAME-base-7-1.png".
            name.insert(name.size() - 4, "-" + std::to_string(base.first) + "-" + std::to_string(base.second));
            if (!m_written.baseFile.empty())
                files.removeAfter.push_back(folder + m_written.baseFile);
        }
        files.pictures.emplace_back(folder + name, std::move(picture0));
        m_pending.base = base;
        m_pending.baseFile = name;
    }

    // Counts pastes, not steps, from 0, while the file names count from 1: the first paste is
    // compared with pastes[0] and named with number 1.
    std::size_t number = 0;
    for (const CRecipeStep& step : project.steps) {
        if (step.kind != CRecipeStep::Kind::kPaste)
            continue;
        const std::uint64_t digest = Digest(*step.picture);
        if (number < m_written.pastes.size() && m_written.pastes[number] == digest) {
            ++number;
            continue;
        }
        // A picture the recipe on the disk names changes: the recipe goes
        // first, so that it never stands over another picture.
        if (number < m_written.pastes.size())
            files.removeFirst = {path};
        m_pending.pastes.resize(number);
        m_pending.pastes.push_back(digest);
        files.pictures.emplace_back(folder + CRecipeWriter::PasteFileName(path, int(++number)), step.picture);
    }

    CRecipe recipe;
    recipe.StartFromPicture(picture.Width(), picture.Height(), background);
    // The steps may be moved out only now, after the loop above has read their pictures.
    for (CRecipeStep& step : project.steps)
        recipe.Add(std::move(step));
    // When the base was not listed again, m_pending still carries the name of the earlier file,
    // and the recipe goes on naming that one.
    files.text = CRecipeWriter::Text(recipe, m_pending.baseFile.empty() ? CRecipeWriter::BaseFileName(path)
                                                                        : m_pending.baseFile,
                                     path);
    return true;
}

void CProjectWriter::Written(bool written)
{
    // After a failed write some files may be new and others old, so nothing on the disk is relied
    // on and the next Prepare lists every picture again.
    if (written)
        m_written = std::move(m_pending);
    else
        Forget();
    m_pending = CWritten();
}
