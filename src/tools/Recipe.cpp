#include "tools/Recipe.h"

#include <algorithm>
#include <utility>
#include <new>
#include <system_error>
#include <thread>
#include <zlib.h>

#include "tools/ParameterHelp.h"
#include "image/ImageBuffer.h"
#include "image/ParallelRows.h"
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
    m_bPending = false;
    m_nWidth = image.Width();
    m_nHeight = image.Height();
    m_bBroken = !Deflate(image);
    if (m_bBroken)
        m_base.clear();
    return !m_bBroken;
}

namespace {

constexpr std::size_t kDeflateChunk = std::size_t(1) << 20;

// Streams bytes through deflate into out, which grows a chunk at a time: a
// buffer of compressBound's size would be a second whole picture.
bool DeflateBytes(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& out)
{
    z_stream stream = {};
    if (deflateInit(&stream, 1) != Z_OK)
        return false;
    std::size_t fed = 0;
    int result = Z_OK;
    try {
        while (result == Z_OK) {
            if (stream.avail_in == 0 && fed < size) {
                const std::size_t part = std::min<std::size_t>(size - fed, kDeflateChunk * 64);
                stream.next_in = const_cast<Bytef*>(bytes + fed);
                stream.avail_in = uInt(part);
                fed += part;
            }
            const std::size_t used = out.size();
            out.resize(used + kDeflateChunk);
            stream.next_out = out.data() + used;
            stream.avail_out = uInt(kDeflateChunk);
            result = deflate(&stream, fed == size ? Z_FINISH : Z_NO_FLUSH);
            out.resize(used + kDeflateChunk - stream.avail_out);
            if (result == Z_BUF_ERROR)
                result = Z_OK;  // no progress this round; more input or output comes next
        }
        out.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        result = Z_MEM_ERROR;
    }
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}

bool InflateBytes(const std::vector<std::uint8_t>& in, std::uint8_t* bytes, std::size_t size)
{
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = uInt(in.size());
    std::size_t done = 0;
    Bytef beyond = 0;  // a stream that reaches it is longer than its part of the picture
    int result = Z_OK;
    while (result == Z_OK) {
        const std::size_t out = std::min<std::size_t>(size - done, kDeflateChunk * 64);
        stream.next_out = out ? bytes + done : &beyond;
        stream.avail_out = out ? uInt(out) : 1;
        result = inflate(&stream, Z_NO_FLUSH);
        if (!out && stream.avail_out == 0)
            result = Z_DATA_ERROR;
        done += out ? out - stream.avail_out : 0;
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END && done == size;
}

// The picture's bytes in equal stripes, one stream each, so that all cores
// share the work; run(i, begin, size) for every stripe on its own thread.
template <class Run>
bool EachStripe(std::size_t total, std::size_t stripes, Run run)
{
    std::vector<char> done(stripes, 0);
    std::vector<std::thread> threads;
    auto work = [&](std::size_t i) {
        const std::size_t begin = total * i / stripes, end = total * (i + 1) / stripes;
        done[i] = run(i, begin, end - begin) ? 1 : 0;
    };
    try {
        for (std::size_t i = 1; i < stripes; ++i)
            threads.emplace_back(work, i);
    } catch (const std::system_error&) {
        // fewer threads: the rest run here
    }
    for (std::size_t i = threads.size() + 1; i < stripes; ++i)
        work(i);
    work(0);
    for (std::thread& thread : threads)
        thread.join();
    return std::all_of(done.begin(), done.end(), [](char d) { return d != 0; });
}

}  // namespace

bool CRecipe::Deflate(const CImageBuffer& image)
{
    const std::size_t total = image.ByteCount();
    const std::size_t stripes = std::clamp<std::size_t>(total / (kDeflateChunk * 4), 1,
                                                        std::size_t(CParallelRows::ThreadCount()));
    m_base.assign(stripes, {});
    return EachStripe(total, stripes, [&](std::size_t i, std::size_t begin, std::size_t size) {
        return DeflateBytes(image.Pixels() + begin, size, m_base[i]);
    });
}

bool CRecipe::RestoreBase(CImageBuffer& image) const
{
    if (!m_bPictureBase || m_bPending || m_bBroken || !image.Create(m_nWidth, m_nHeight))
        return false;
    return EachStripe(image.ByteCount(), m_base.size(), [&](std::size_t i, std::size_t begin, std::size_t size) {
        return InflateBytes(m_base[i], image.Pixels() + begin, size);
    });
}

std::size_t CRecipe::BaseBytes() const
{
    std::size_t bytes = 0;
    for (const auto& stripe : m_base)
        bytes += stripe.size();
    return bytes;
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
    if (dynamic_cast<const CPlanetElement*>(&element))
        for (auto& setting : light.SettingTexts())
            settings.push_back(std::move(setting));
    return settings;
}
