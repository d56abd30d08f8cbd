#include "dialogs/EarthDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "planets/EarthModel.h"

namespace {
constexpr int kSeaLevel = 1011, kSeaLevelSpin = 1010, kClouds = 1012, kIceCaps = 1013, kIceCapsSpin = 1014;
constexpr int kCoverage = 1015, kCoverageSpin = 1016, kFractal = 1057, kFractalSpin = 1058;
constexpr int kCloudFractal = 1059, kCloudFractalSpin = 1060, kClimate = 1017, kClimateSpin = 1018;
// The edit and spin ids of m_spins, in the order of SpinValues.
constexpr std::array<std::array<int, 2>, 6> kSpinIds = {{{kSeaLevel, kSeaLevelSpin},
                                                         {kIceCaps, kIceCapsSpin},
                                                         {kCoverage, kCoverageSpin},
                                                         {kFractal, kFractalSpin},
                                                         {kCloudFractal, kCloudFractalSpin},
                                                         {kClimate, kClimateSpin}}};
}  // namespace

CEarthDlg::CEarthDlg(QWidget* parent) : CPlanetDlg(parent, "Earth Properties", 46)
{
    QGridLayout& grid = Fields();
    AddSpinField(grid, 0, "Sea Level:", kSeaLevel, kSeaLevelSpin, m_spins[0]);
    AddSpinField(grid, 1, "Ice Caps:", kIceCaps, kIceCapsSpin, m_spins[1]);
    // The clouds' group has no caption: its check box stands in the frame's top edge.
    auto* clouds = new QGroupBox(this);
    auto* cloudGrid = new QGridLayout(clouds);
    AddCheck(*cloudGrid, 0, "Clouds", kClouds);
    AddSpinField(*cloudGrid, 1, "Coverage:", kCoverage, kCoverageSpin, m_spins[2]);
    AddSpinField(*cloudGrid, 2, "Fractal Dimension:", kCloudFractal, kCloudFractalSpin, m_spins[4]);
    grid.addWidget(clouds, 2, 0, 1, 3);
    auto* landscape = new QGroupBox(" Landscape ", this);
    auto* landGrid = new QGridLayout(landscape);
    AddSpinField(*landGrid, 0, "Fractal Dimension:", kFractal, kFractalSpin, m_spins[3]);
    AddSpinField(*landGrid, 1, "Climate:", kClimate, kClimateSpin, m_spins[5]);
    landGrid->addWidget(new QLabel("(0 is warmest)", landscape), 2, 0);
    grid.addWidget(landscape, 3, 0, 1, 3);
    // Sea level, ice caps and coverage reach the model unchecked.
    m_exchange.Float(kSeaLevel, m_fields.seaLevel)
        .Check(kClouds, m_fields.clouds)
        .Float(kIceCaps, m_fields.iceCaps)
        .Float(kCoverage, m_fields.coverage)
        .Real(kCloudFractal, m_fields.cloudFractalDimension, 0.0, 1.0)
        .Real(kFractal, m_fields.fractalDimension, 0.0, 1.0)
        .Real(kClimate, m_fields.climate, 0.0, 1.0);
}

std::array<double, 6> CEarthDlg::SpinValues() const
{
    return {m_fields.seaLevel, m_fields.iceCaps,        m_fields.coverage, m_fields.fractalDimension,
            m_fields.cloudFractalDimension, m_fields.climate};
}

void CEarthDlg::OnInitDialog()
{
    MakeModel<CEarthModel>();
    CPlanetDlg::OnInitDialog();
    const std::array<double, 6> values = SpinValues();
    for (std::size_t i = 0; i < m_spins.size(); ++i) {
        m_spins[i].Init(kSpinIds[i][0], kSpinIds[i][1], 0.0, 1.0);
        m_spins[i].SetRangePos(*this, values[i]);
    }
}

bool CEarthDlg::CopyToDialog(const CPlanetModel& model)
{
    return ShowFrom<CEarthModel>(model, m_fields);
}

bool CEarthDlg::CopyFromDialog(CPlanetModel& model)
{
    return CommitInto<CEarthModel>(model, m_fields);
}

void CEarthDlg::SyncControls()
{
    const std::array<double, 6> values = SpinValues();
    for (std::size_t i = 0; i < m_spins.size(); ++i)
        m_spins[i].SetPos(*this, values[i]);
}
