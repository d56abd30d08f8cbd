#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tools/RecipePlayer.h"
#include "tools/RecipeStep.h"

class CDesign;
class CEditHistory;
class CUndoableImage;
struct CProject;

// Makes a project's steps again on its base picture (CRecipePlayer, with
// the render progress and Escape of a placement), each step that changed
// pixels becoming a step of the design and of history, so that Undo walks
// them back one by one and each can be changed as the editor's own. Hidden
// steps join the design hidden, with the step of history of the drawn step
// after them (the last, for those after it). As vastaria-render, it plays over the built-in settings, not the
// user's; the settings store and the light settings are the editor's again
// afterwards.
class CProjectPlayer {
public:
    // name gives a placement's step name from its tool ("Nebula").
    explicit CProjectPlayer(std::function<std::string(int tool)> name) : m_name(std::move(name)) {}

    // picture holds the project's base on the way in; design is empty.
    // recorded gets the steps drawn, each with every setting the steps up to
    // it set, so that a step stands on its own (the design's steps, too).
    CRecipePlayer::Result Play(const CProject& project, CUndoableImage& picture, CEditHistory& history,
                               CDesign& design, std::vector<CRecipeStep>& recorded);
    // The project's line of the step that ended Play.
    int FailedLine() const { return m_nFailedLine; }

private:
    std::function<std::string(int)> m_name;
    int m_nFailedLine = 0;
};
