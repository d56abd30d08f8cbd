// The document's design: changing, deleting, hiding and showing the steps
// the picture is made of.
#include "document/VastariaDoc.h"

#include "shell/AppSettings.h"
#include "shell/EventLog.h"

// Changing, deleting, hiding and showing a step all end in RemakeStep, which finds the step by its
// id, has the design remake the picture and then records the result as one history entry. A
// replacement recipe means a change, nullopt a deletion. The signals go out last, once history,
// design and recipe have all taken the change.
bool CVastariaDoc::ChangeStep(std::uint64_t id, const CRecipeStep& changed)
{
    return RemakeStep(id, changed, "Change");
}

bool CVastariaDoc::CanChangeStep(std::uint64_t id) const
{
    const std::optional<std::size_t> index = m_design.IndexOf(id);
    return index && m_design.CanRemake(*index);
}

bool CVastariaDoc::DeleteStep(std::uint64_t id)
{
    return RemakeStep(id, std::nullopt, "Delete");
}

bool CVastariaDoc::SetStepHidden(std::uint64_t id, bool hidden)
{
    const std::optional<std::size_t> index = m_design.IndexOf(id);
    if (!index)
        return false;
    // A copy is altered, so the design's own step keeps its flag when the remake is refused,
    // cancelled or fails.
    CRecipeStep changed = m_design.Steps()[*index]->recipe;
    // A step already in the wanted state counts as success, without a remake or a history entry.
    if (changed.hidden == hidden)
        return true;
    changed.hidden = hidden;
    return RemakeStep(id, changed, hidden ? "Hide" : "Show");
}

bool CVastariaDoc::RemakeStep(std::uint64_t id, const std::optional<CRecipeStep>& changed, const char* verb)
{
    const std::optional<std::size_t> index = m_design.IndexOf(id);
    if (!index)
        return false;
    const std::string name = std::string(verb) + " " + m_design.Steps()[*index]->name;
    CDesignChange made;
    CRecipePlayer::Result player = CRecipePlayer::Result::kDone;
    // Raised just around the remake and lowered before the result is looked at, so the early
    // return below cannot leave the count raised.
    ++m_nChanging;
    const CDesign::Result result = m_design.Remake(*index, changed, m_picture, made, {}, &player);
    --m_nChanging;
    CEventLog::Write(name + (result == CDesign::Result::kDone        ? " done"
                             : result == CDesign::Result::kCancelled ? " cancelled"
                             : result == CDesign::Result::kFrozen    ? " refused"
                                                                     : " failed"));
    // Returning here leaves history, recipe and modified flag untouched; a cancelled remake shows
    // no message.
    if (result != CDesign::Result::kDone) {
        if (result == CDesign::Result::kFrozen)
            ShowMessage(kFrozenStepText);
        else if (result == CDesign::Result::kNoMemory || player == CRecipePlayer::Result::kNoLight)
            ShowMessage("There is not enough memory to change the step.");
        // A planet short of memory has said so itself.
        else if (result == CDesign::Result::kFailed && player != CRecipePlayer::Result::kNoPlanetMemory)
            ShowMessage("The step could not be changed.");
        return false;
    }
    // History and design share this one change; made is moved from and must not be read again.
    auto change = std::make_shared<const CDesignChange>(std::move(made));
    m_history.SetBudget(HistoryBudget());
    m_history.Push(CHistoryStep::Change(name, change));
    m_design.Apply(*change);
    // Follows the push, so that the bytes held are asked for with this change already in the
    // history.
    m_design.KeepWithin(m_history.Budget(), m_history.BytesHeld());
    // The recipe's steps are those since the last edit other than a placement.
    m_recipe.StartFromPicture(m_nWidth, m_nHeight, g_appSettings.bkgndColor);
    m_bModified = true;
    emit DesignChanged();
    emit HistoryChanged();
    emit StepsRemade(FromRows(change->Region()));
    emit StateChanged();
    return true;
}
