// The PNG writer's stripes: pictures of one stripe, a stripe and a row
// either way, and many stripes, in both colour types, come back with every
// byte through our reader, libpng, zlib, netpbm and ImageMagick; a sink that
// fails at any point ends the write with its failure and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <png.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "ScratchDir.h"
#include "image/AlphaComposite.h"
#include "image/ByteSink.h"
#include "image/ImageBuffer.h"
#include "image/PngCodec.h"
#include "image/PngWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1000;
constexpr int kThreads = 4;
constexpr std::uint32_t kBackground = 0x00306090;  // COLORREF: red 0x90, green 0x60, blue 0x30
// The rows of a stripe at kWidth: its least bytes over a filtered RGB row.
constexpr int kStripeRows = int(CPngWriter::kMinStripeBytes / (kWidth * 3 + 1));

class MemorySink : public CByteSink {
public:
    explicit MemorySink(std::size_t failAt = SIZE_MAX) : m_failAt(failAt) {}
    bool Write(std::span<const std::uint8_t> bytes) override
    {
        if (m_failed || bytes.size() > m_failAt - this->bytes.size()) {
            m_failed = true;
            return false;
        }
        this->bytes.insert(this->bytes.end(), bytes.begin(), bytes.end());
        return true;
    }
    std::vector<std::uint8_t> bytes;

private:
    std::size_t m_failAt;
    bool m_failed = false;
};

// A picture with smooth gradients, hard edges and noise, so that every
// filter is chosen somewhere; given as blue, green, red when bgr, with
// alpha when alpha. The stored order is red, green, blue, alpha.
struct Picture {
    int width, height;
    bool alpha, bgr;
    std::vector<std::uint8_t> rgba;  // top-down, four bytes a pixel

    Picture(int width, int height, bool alpha, bool bgr)
        : width(width), height(height), alpha(alpha), bgr(bgr), rgba(std::size_t(width) * height * 4)
    {
        std::uint32_t seed = 12345;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                seed = seed * 1664525u + 1013904223u;
                std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
                const bool noisy = (x / 50 + y / 30) % 3 == 0;
                p[0] = std::uint8_t(noisy ? seed >> 24 : x + y);
                p[1] = std::uint8_t(noisy ? seed >> 16 : x * 3);
                p[2] = std::uint8_t(x < width / 2 ? y : 255 - y);
                p[3] = alpha ? std::uint8_t((x ^ y) & 0xFF) : 0xFF;
            }
    }
    CPngCodec::Rows Rows() const
    {
        CPngCodec::Rows rows;
        rows.width = width;
        rows.height = height;
        rows.alpha = alpha;
        rows.bgr = bgr;
        rows.row = [this](int y, std::uint8_t* scratch) {
            const std::uint8_t* in = &rgba[std::size_t(y) * width * 4];
            for (int x = 0; x < width; ++x, in += 4) {
                *scratch++ = in[bgr ? 2 : 0];
                *scratch++ = in[1];
                *scratch++ = in[bgr ? 0 : 2];
                if (alpha)
                    *scratch++ = in[3];
            }
            return scratch - std::size_t(width) * (alpha ? 4 : 3);
        };
        return rows;
    }
    // The picture as the editor shows it: blue, green, red rows top-down,
    // alpha laid over kBackground.
    std::vector<std::uint8_t> OverBackground() const
    {
        std::vector<std::uint8_t> out;
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            for (int c = 2; c >= 0; --c)
                out.push_back(std::uint8_t(CAlphaComposite::Over(rgba[i + std::size_t(c)], rgba[i + 3],
                                                                 (kBackground >> (8 * c)) & 0xFF)));
        return out;
    }
    // The stored samples, three or four a pixel.
    std::vector<std::uint8_t> Samples() const
    {
        std::vector<std::uint8_t> out;
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            out.insert(out.end(), rgba.begin() + std::ptrdiff_t(i), rgba.begin() + std::ptrdiff_t(i + (alpha ? 4 : 3)));
        return out;
    }
};

std::uint32_t Big32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The IDAT chunks' data laid end to end, each chunk's CRC checked; counts
// the IDAT chunks into idats.
std::vector<std::uint8_t> ZlibStream(const std::vector<std::uint8_t>& file, int& idats)
{
    std::vector<std::uint8_t> stream;
    idats = 0;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = Big32(&file[at]);
        EXPECT_LE(at + 12 + length, file.size());
        const std::uint8_t* type = &file[at + 4];
        EXPECT_EQ(crc32(0, type, 4 + length), Big32(type + 4 + length));
        if (std::memcmp(type, "IDAT", 4) == 0) {
            stream.insert(stream.end(), type + 4, type + 4 + length);
            ++idats;
        }
        at += 12 + length;
    }
    return stream;
}

// The samples libpng reads, three or four a pixel as stored.
std::vector<std::uint8_t> ReadWithLibpng(const std::vector<std::uint8_t>& file, bool alpha)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return {};
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<std::uint8_t> samples(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, samples.data(), 0, nullptr))
        samples.clear();
    return samples;
}

// The picture our reader makes of the file, as Picture::OverBackground.
std::vector<std::uint8_t> ReadBack(const std::vector<std::uint8_t>& file)
{
    CImageBuffer image;
    if (CPngCodec::Decode(file, kBackground, image) != BmpReadResult::kOk)
        return {};
    std::vector<std::uint8_t> bgr;
    for (int y = image.Height() - 1; y >= 0; --y)
        bgr.insert(bgr.end(), image.Row(y), image.Row(y) + std::size_t(image.Width()) * 3);
    return bgr;
}

std::vector<std::uint8_t> Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class PngWriterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scratch.Made()); }

    // What the command line prints on its standard output, or nothing when
    // it fails.
    std::vector<std::uint8_t> Run(const std::string& command)
    {
        const fs::path out = dir / "out";
        const std::string line = command + " > '" + out.string() + "' 2> '" + (dir / "err").string() + "'";
        return std::system(line.c_str()) == 0 ? Slurp(out) : std::vector<std::uint8_t>{};
    }

    CScratchDir m_scratch{"pngwriter"};
    const fs::path dir = m_scratch.Path();
};

TEST_F(PngWriterTest, EveryStripingComesBackWithEveryByte)
{
    struct Case {
        int height, stripes;
    };
    const Case cases[] = {{1, 1}, {kStripeRows - 1, 1}, {kStripeRows, 1}, {kStripeRows + 1, 2},
                          {kStripeRows * 5 + 3, 6}};
    for (const bool alpha : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (alpha ? "RGBA " : "RGB ") << c.height << " rows");
            const Picture picture(kWidth, c.height, alpha, !alpha);
            const CPngCodec::Rows rows = picture.Rows();
            CPngWriter writer(rows, kThreads);
            MemorySink sink;
            std::string reason;
            ASSERT_TRUE(writer.Write(sink, reason)) << reason;
            // A picture with alpha has more bytes a row, so its stripes hold fewer.
            if (!alpha) {
                EXPECT_EQ(writer.Stripes(), c.stripes);
            }

            int idats = 0;
            const std::vector<std::uint8_t> stream = ZlibStream(sink.bytes, idats);
            EXPECT_EQ(idats, writer.Stripes());
            const std::size_t rowBytes = std::size_t(kWidth) * (alpha ? 4 : 3) + 1;
            std::vector<std::uint8_t> raw(rowBytes * std::size_t(c.height) + 1);
            uLongf rawSize = uLongf(raw.size());
            EXPECT_EQ(uncompress(raw.data(), &rawSize, stream.data(), uLong(stream.size())), Z_OK);  // checks Adler-32
            EXPECT_EQ(rawSize, rowBytes * std::size_t(c.height));
            EXPECT_TRUE(ReadWithLibpng(sink.bytes, alpha) == picture.Samples());
            EXPECT_TRUE(ReadBack(sink.bytes) == picture.OverBackground());
        }
}

TEST_F(PngWriterTest, NetpbmAndImageMagickReadTheSamePixels)
{
    std::string magick = "/usr/bin/convert-im6.q16";
    if (::access(magick.c_str(), X_OK) != 0)
        magick = "convert";
    for (const bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "RGBA" : "RGB");
        const Picture picture(kWidth, kStripeRows * 3 + 7, alpha, false);
        const fs::path file = dir / "many.png";
        std::string reason;
        ASSERT_TRUE(CPngCodec::Save(picture.Rows(), file.string(), &reason)) << reason;
        const std::vector<std::uint8_t> samples = picture.Samples();

        const std::string quoted = "'" + file.string() + "'";

        // netpbm: a PAM whose header ends in ENDHDR, then the samples with
        // alpha, 255 where the file has none.
        const std::vector<std::uint8_t> pam = Run("pngtopam -alphapam " + quoted);
        const std::string endHeader = "ENDHDR\n";
        const auto body = std::search(pam.begin(), pam.end(), endHeader.begin(), endHeader.end());
        ASSERT_NE(body, pam.end()) << "pngtopam gave no picture";
        EXPECT_TRUE(std::vector<std::uint8_t>(body + std::ptrdiff_t(endHeader.size()), pam.end()) == picture.rgba);

        // ImageMagick: the bare samples.
        EXPECT_TRUE(Run(magick + " " + quoted + " -depth 8 " + (alpha ? "rgba:-" : "rgb:-")) == samples);
    }
}

TEST_F(PngWriterTest, ASinkThatFailsAnywhereEndsTheWriteWithItsFailure)
{
    const Picture picture(kWidth, kStripeRows * 8, false, true);
    const CPngCodec::Rows rows = picture.Rows();
    MemorySink whole;
    std::string reason;
    ASSERT_TRUE(CPngWriter(rows, kThreads).Write(whole, reason));
    const std::size_t size = whole.bytes.size();
    for (const std::size_t failAt : {std::size_t(0), std::size_t(20), std::size_t(40), size / 3, size - 13, size - 1}) {
        SCOPED_TRACE(failAt);
        MemorySink sink(failAt);
        reason = "unset";
        EXPECT_FALSE(CPngWriter(rows, kThreads).Write(sink, reason));
        EXPECT_EQ(reason, "");  // the sink says why
        EXPECT_LE(sink.bytes.size(), failAt);
    }
}

}  // namespace
