#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/ProjectFiles.h"
#include "tools/RecipeStep.h"

class CDesign;
class CImageBuffer;

// The steps the picture is made of, as a recipe says them: the design's
// steps from first on, hidden ones too. A step that let its pixels go ends
// those before it: the picture it left is where the steps start.
struct CProjectSteps {
    std::size_t first = 0;
    std::vector<CRecipeStep> steps;
};

// Writes a picture's design as a project, a recipe of the kind Export
// Recipe writes: the picture the steps start from beside it, each paste's
// picture as "NAME-paste-N.png", and the recipe last (CProjectFiles). A
// writer kept from one write to the next (the autosave's) writes a picture
// only when it is not the one it wrote there before.
class CProjectWriter {
public:
    // The base is "NAME-base.png"; a writer with versionedBase names each
    // base anew ("NAME-base-H-N.png"), so that the recipe on the disk never
    // names a base that was replaced under it, and removes the old one once
    // the new recipe stands.
    explicit CProjectWriter(bool versionedBase = false) : m_bVersionedBase(versionedBase) {}

    static CProjectSteps StepsOf(const CDesign& design);

    // What to write at path now, for Write or for a thread of its own:
    // baseId tells one base of the document's design from another (a New,
    // an Open, an edit the design could not record), so that the base is
    // written once for each. With ownCopies the
    // files hold copies of the pictures they write, else they may point into
    // picture, which must then stand until they are written. False with the
    // reason when there is no memory for them.
    bool Prepare(const CDesign& design, std::uint64_t baseId, const CImageBuffer& picture,
                 std::uint32_t background, const std::string& path, bool ownCopies, CProjectFiles& files,
                 std::string& reason);
    // The prepared files were written (or not): what they hold is known to
    // be there (or nothing is).
    void Written(bool written);
    // The next write writes every file.
    void Forget();

private:
    // What the files on the disk hold: the recipe's path, the design's base
    // and the index of its first step written for the base, the base's
    // file, and a digest of each paste's picture.
    struct CWritten {
        std::string path;
        std::optional<std::pair<std::uint64_t, std::size_t>> base;
        std::string baseFile;
        std::vector<std::uint64_t> pastes;
    };

    bool m_bVersionedBase;
    CWritten m_written;
    CWritten m_pending;
};
