#include "tools/Recipe.h"

#include <algorithm>
#include <new>
#include <zlib.h>

#include "dialogs/ParameterHelp.h"
#include "image/ImageBuffer.h"
#include "planets/LightSettings.h"
#include "planets/PlanetElement.h"

namespace {

constexpr std::size_t kDeflateChunk = std::size_t(1) << 20;

}  // namespace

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
    m_bPending = false;
    m_nWidth = image.Width();
    m_nHeight = image.Height();
    m_bBroken = !Deflate(image);
    if (m_bBroken)
        std::vector<std::uint8_t>().swap(m_base);
    return !m_bBroken;
}

// Streams the pixels through deflate into a buffer that grows a chunk at a
// time: a buffer of compressBound's size would be a second whole picture.
bool CRecipe::Deflate(const CImageBuffer& image)
{
    z_stream stream = {};
    if (deflateInit(&stream, 1) != Z_OK)
        return false;
    const std::size_t total = image.ByteCount();
    std::size_t fed = 0;
    int result = Z_OK;
    try {
        m_base.clear();
        while (result == Z_OK) {
            if (stream.avail_in == 0 && fed < total) {
                const std::size_t part = std::min<std::size_t>(total - fed, kDeflateChunk * 64);
                stream.next_in = const_cast<Bytef*>(image.Pixels() + fed);
                stream.avail_in = uInt(part);
                fed += part;
            }
            const std::size_t used = m_base.size();
            m_base.resize(used + kDeflateChunk);
            stream.next_out = m_base.data() + used;
            stream.avail_out = uInt(kDeflateChunk);
            result = deflate(&stream, fed == total ? Z_FINISH : Z_NO_FLUSH);
            m_base.resize(used + kDeflateChunk - stream.avail_out);
            if (result == Z_BUF_ERROR)
                result = Z_OK;  // no progress this round; more input or output comes next
        }
        m_base.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        result = Z_MEM_ERROR;
    }
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}

bool CRecipe::RestoreBase(CImageBuffer& image) const
{
    if (!m_bPictureBase || m_bPending || m_bBroken || !image.Create(m_nWidth, m_nHeight))
        return false;
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(m_base.data());
    stream.avail_in = uInt(m_base.size());
    const std::size_t total = image.ByteCount();
    std::size_t done = 0;
    Bytef beyond = 0;  // a stream that reaches it is longer than the picture
    int result = Z_OK;
    while (result == Z_OK) {
        const std::size_t out = std::min<std::size_t>(total - done, kDeflateChunk * 64);
        stream.next_out = out ? image.Pixels() + done : &beyond;
        stream.avail_out = out ? uInt(out) : 1;
        result = inflate(&stream, Z_NO_FLUSH);
        if (!out && stream.avail_out == 0)
            result = Z_DATA_ERROR;
        done += out ? out - stream.avail_out : 0;
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END && done == total;
}

void CRecipe::Add(CRecipeStep step)
{
    m_steps.push_back(std::move(step));
    m_bLastIsUndoable = true;
}

void CRecipe::Undone()
{
    if (m_bLastIsUndoable && !m_steps.empty()) {
        m_steps.pop_back();
        m_bLastIsUndoable = false;
        return;
    }
    StartFromPicture(m_nWidth, m_nHeight, m_background);
}

CRecipeSettings CRecipe::SettingsOf(int tool, const CDesignElement& element, const CLightSettings& light)
{
    CRecipeSettings settings;
    for (const CParameterFacts& facts : ElementParameters(tool, element))
        settings.emplace_back(facts.setting, facts.defaultText);
    if (dynamic_cast<const CPlanetElement*>(&element)) {
        settings.emplace_back("Options/LightOrient", std::to_string(light.m_nLightOrient));
        settings.emplace_back("Options/LightElevation", std::to_string(light.m_nLightElevation));
        settings.emplace_back("Options/LightInten", std::to_string(light.m_nLightInten));
        settings.emplace_back("Options/FOV", std::to_string(light.m_nFOV));
    }
    return settings;
}
