#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/RecipeStep.h"

class CEditHistory;
class CImageBuffer;

// The steps the picture is made of, as a recipe says them: the history's
// done steps from first on. A step that a recipe cannot say (or, short of
// memory, not now) ends those before it: the picture it left is where the
// steps start.
struct CProjectSteps {
    std::size_t first = 0;
    std::vector<CRecipeStep> steps;
};

// Writes a picture's history as a project, a recipe of the kind Export
// Recipe writes: the picture the steps start from beside it as
// "NAME-base.png", each paste's picture as "NAME-paste-N.png", and the
// recipe last, each through the atomic writer. A writer kept from one write
// to the next (the autosave's) writes a picture only when it is not the one
// it wrote there before.
class CProjectWriter {
public:
    static CProjectSteps StepsOf(const CEditHistory& history);

    // historyId tells one history of the document from another (a New, an
    // Open), so that the base is written once for each. False with the
    // reason when a file could not be written; the recipe then stays as it
    // was.
    bool Write(const CEditHistory& history, std::uint64_t historyId, const CImageBuffer& picture,
               std::uint32_t background, const std::string& path, std::string& reason);
    // The next write writes every file.
    void Forget();

private:
    bool WriteBase(const CEditHistory& history, std::size_t first, const CImageBuffer& picture,
                   const std::string& basePath, std::string& reason);
    bool WritePastes(const std::vector<CRecipeStep>& steps, const std::string& path, std::string& reason);

    std::string m_strPath;
    // The history and the absolute index of its first step for the base
    // written, and a digest of each paste's picture written.
    std::optional<std::pair<std::uint64_t, std::size_t>> m_base;
    std::vector<std::uint64_t> m_pastes;
};
