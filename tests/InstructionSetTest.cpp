// The hot loops' two compilations, for the x86-64 baseline and for
// x86-64-v2, draw the same bytes, and VASTARIA_CPU picks between them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "SunLightTest.h"
#include "TestHosts.h"
#include "elements/Placement.h"
#include "elements/Random.h"
#include "host/InstructionSet.h"
#include "image/UndoableImage.h"
#include "planets/PlanetElement.h"
#include "planets/PlanetModel.h"
#include "tools/ToolSet.h"

namespace {

// Sets VASTARIA_CPU (or unsets it, for nullopt) for one scope.
class ScopedCpu {
public:
    explicit ScopedCpu(std::optional<std::string> value)
    {
        if (const char* previous = std::getenv("VASTARIA_CPU"))
            m_previous = previous;
        value ? setenv("VASTARIA_CPU", value->c_str(), 1) : unsetenv("VASTARIA_CPU");
    }
    ~ScopedCpu() { m_previous ? setenv("VASTARIA_CPU", m_previous->c_str(), 1) : unsetenv("VASTARIA_CPU"); }

private:
    std::optional<std::string> m_previous;
};

class InstructionSetTest : public SunLightTest {
protected:
    void TearDown() override
    {
        CInstructionSet::Choose(m_chosen);
        SunLightTest::TearDown();
    }

    // The tool's element placed as a drag places it, with the hot loops
    // compiled for level.
    std::uint64_t Placed(CInstructionSet::Level level, int tool, double rotation, int bumpMode,
                         const CPixelRect& rect, std::int32_t seed)
    {
        CInstructionSet::Choose(level);
        SetRandomSeed(seed);  // the Earth draws its cloud distortion when it is made
        std::unique_ptr<CDesignElement> element = CreateToolElement(tool);
        if (auto* planet = dynamic_cast<CPlanetElement*>(element.get()))
            planet->Model().m_nBumpMode = bumpMode;
        else
            element->SetRotation(rotation);
        CUndoableImage picture;
        MakePattern(picture.Image(), 160, 120);
        EXPECT_EQ(PlaceDraggedElement(picture, *element, rect, seed).result, PlacementResult::kPlaced);
        return PictureHash(picture.Image());
    }

    const CInstructionSet::Level m_chosen = CInstructionSet::Chosen();
};

TEST_F(InstructionSetTest, BothCompilationsDrawTheSameBytes)
{
    if (CInstructionSet::Best() != CInstructionSet::kX86_64_V2)
        GTEST_SKIP() << "the processor runs the baseline compilation only";
    // Inside the picture, and across its corner, where rows are cut.
    const CPixelRect rects[] = {{10, 8, 150, 112}, {-30, 50, 90, 150}};
    // Elements turned three ways; planets, which do not turn, with three bump modes.
    const double rotations[] = {0.0, 30.0, 135.0};
    for (int tool = kToolStarField; tool < kToolCount; ++tool) {
        const bool planet = tool >= kToolVenus;
        for (int variant = 0; variant < 3; ++variant)
            for (const CPixelRect& rect : rects)
                for (std::int32_t seed : {1, 77, 40961}) {
                    const double rotation = planet ? 0.0 : rotations[variant];
                    const int bumpMode = planet ? variant : 0;
                    EXPECT_EQ(Placed(CInstructionSet::kBaseline, tool, rotation, bumpMode, rect, seed),
                              Placed(CInstructionSet::kX86_64_V2, tool, rotation, bumpMode, rect, seed))
                        << ToolName(tool) << " rotated " << rotation << " bump mode " << bumpMode << " at "
                        << rect.left << "," << rect.top << " seed " << seed;
                }
    }
}

TEST(InstructionSet, VastariaCpuAsksForTheBaselineOrTheProcessorsBest)
{
    const struct {
        std::optional<std::string> value;
        bool accepted;
        CInstructionSet::Level level;
    } cases[] = {
        {std::nullopt, true, CInstructionSet::Best()},
        {"", true, CInstructionSet::Best()},
        {"baseline", true, CInstructionSet::kBaseline},
        {"Baseline", false, CInstructionSet::Best()},
        {"x86-64-v4", false, CInstructionSet::Best()},
        {"baseline ", false, CInstructionSet::Best()},
    };
    for (const auto& c : cases) {
        ScopedCpu cpu(c.value);
        CInstructionSet::Level level = CInstructionSet::kX86_64_V2;
        std::string error;
        EXPECT_EQ(CInstructionSet::FromEnvironment(level, error), c.accepted) << c.value.value_or("(unset)");
        EXPECT_EQ(level, c.level) << c.value.value_or("(unset)");
        if (!c.accepted) {
            EXPECT_EQ(error, "VASTARIA_CPU must be \"baseline\" or empty, not \"" + *c.value + "\"");
        }
    }
}

}  // namespace
