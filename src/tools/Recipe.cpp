/*
 * Tracks how a picture came about, as a base and the steps placed on it, and turns an element's
 * values into setting texts and back. A restart from a picture only marks the copy as pending;
 * BeforePlacement takes it, so it has to run before the pixels change and before Add.
 */
#include "tools/Recipe.h"

#include <algorithm>
#include <utility>

#include "host/OverlaySettingsStore.h"
#include "image/ImageBuffer.h"
#include "tools/ParameterHelp.h"
#include "tools/ToolSet.h"
#include "planets/LightSettings.h"
#include "planets/PlanetElement.h"

void CRecipe::StartBlank(int width, int height, std::uint32_t background)
{
    *this = CRecipe();
    m_nWidth = width;
    m_nHeight = height;
    m_background = background;
}

void CRecipe::StartFromPicture(int width, int height, std::uint32_t background)
{
    *this = CRecipe();
    m_nWidth = width;
    m_nHeight = height;
    m_background = background;
    m_bPictureBase = true;
    m_bPending = true;
}

bool CRecipe::BeforePlacement(const CImageBuffer& image)
{
    if (!m_bPending)
        return !m_bBroken;
    // Cleared even when the copy fails, so later calls report the failure without trying again on
    // a picture that has changed since.
    m_bPending = false;
    m_nWidth = image.Width();
    m_nHeight = image.Height();
    m_bBroken = !Deflate(image);
    if (m_bBroken)
        m_base.Clear();
    return !m_bBroken;
}

bool CRecipe::Deflate(const CImageBuffer& image)
{
    return m_base.Compress(image);
}

bool CRecipe::RestoreBase(CImageBuffer& image) const
{
    // A pending base has no copy yet, so there is nothing to expand until BeforePlacement has run.
    return m_bPictureBase && !m_bPending && !m_bBroken && m_base.Expand(image);
}

std::size_t CRecipe::BaseBytes() const
{
    return m_base.Bytes();
}

void CRecipe::Add(CRecipeStep step)
{
    m_steps.push_back(std::move(step));
}

void CRecipe::Undone()
{
    if (!m_steps.empty()) {
        m_steps.pop_back();
        return;
    }
    // The sizes and colour are passed by value, so they survive the reset of the members they come
    // from.
    StartFromPicture(m_nWidth, m_nHeight, m_background);
}

CRecipeSettings CRecipe::SettingsOf(int tool, const CDesignElement& element, const CLightSettings& light)
{
    CRecipeSettings settings;
    for (const CParameterFacts& facts : ElementParameters(tool, element))
        settings.emplace_back(facts.setting, facts.defaultText);
    if (dynamic_cast<const CPlanetElement*>(&element))
        for (auto& setting : light.SettingTexts())
            settings.push_back(std::move(setting));
    return settings;
}

std::unique_ptr<CDesignElement> CRecipe::ElementOf(const CRecipeStep& placement)
{
    std::unique_ptr<CDesignElement> element = CreateToolElement(placement.tool);
    if (!element)
        return element;
    CSettingsStore& installed = Profile();
    COverlaySettingsStore settings(installed);
    // The key splits at its first slash: "Gas/ScaleDetail" gives "Gas" and "ScaleDetail".
    for (const auto& [key, text] : placement.settings)
        settings.Override(key.substr(0, key.find('/')), key.substr(key.find('/') + 1), text);
    SetSettingsStore(&settings);
    element->LoadDefaults();
    // The layer is a local object, so the installed store must be back before it goes out of
    // scope.
    SetSettingsStore(&installed);
    return element;
}

CRecipeSettings CRecipe::ChangedSettings(const CRecipeStep& placement, const CDesignElement& element)
{
    CRecipeSettings settings = placement.settings;
    for (const CParameterFacts& facts : ElementParameters(placement.tool, element)) {
        // A known setting is overwritten where it stands, which keeps the order; an unknown one
        // goes to the end.
        auto same = std::find_if(settings.begin(), settings.end(),
                                 [&](const auto& kept) { return kept.first == facts.setting; });
        if (same == settings.end())
            settings.emplace_back(facts.setting, facts.defaultText);
        else
            same->second = facts.defaultText;
    }
    return settings;
}
