#include "dialogs/MoonDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "dialogs/ColorSwatch.h"
#include "planets/MoonModel.h"

namespace {
constexpr int kBumpMap = 1056, kFractal = 1057, kFractalSpin = 1058, kMaria = 1059, kMariaSpin = 1060;
constexpr int kMariaColor = 1019, kHighlandColor = 1020, kMariaSwatch = 1021, kHighlandSwatch = 1022;
}  // namespace

CMoonDlg::CMoonDlg(QWidget* parent) : CPlanetDlg(parent, "Moon Properties", 50)
{
    QGridLayout& grid = Fields();
    auto* bump = new QComboBox(this);
    bump->addItems({"Off", "Linear", "Periodic"});
    auto* label = new QLabel("Bump Map:", this);
    label->setBuddy(bump);
    grid.addWidget(label, 0, 0);
    grid.addWidget(bump, 0, 1, 1, 2);
    AddControl(kBumpMap, bump);
    connect(bump, &QComboBox::activated, this, [this] { PostPreviewMessage(this, WM_PREVIEW_NOW); });
    AddSpinField(grid, 1, "Fractal Dimension:", kFractal, kFractalSpin, m_fractalSpin);
    AddSpinField(grid, 2, "Amount of Maria:", kMaria, kMariaSpin, m_mariaSpin);
    m_pHighlandSwatch = AddColorButton(grid, 3, "&Highlands Color...", kHighlandColor, kHighlandSwatch,
                                       m_fields.highlandColor);
    m_pMariaSwatch = AddColorButton(grid, 4, "&Maria Color...", kMariaColor, kMariaSwatch, m_fields.mariaColor);
    m_exchange.Choice(kBumpMap, m_fields.bumpMode)
        .Real(kFractal, m_fields.fractalDimension, 0.0, 1.0)
        .Float(kMaria, m_fields.mariaAmount, 0.0, 1.0);
}

void CMoonDlg::OnInitDialog()
{
    MakeModel<CMoonModel>();
    CPlanetDlg::OnInitDialog();
    m_fractalSpin.Init(kFractal, kFractalSpin, 0.0, 1.0);
    m_fractalSpin.SetRangePos(*this, m_fields.fractalDimension);
    m_mariaSpin.Init(kMaria, kMariaSpin, 0.0, 1.0);
    m_mariaSpin.SetRangePos(*this, m_fields.mariaAmount);
    m_pMariaSwatch->SetColor(m_fields.mariaColor);
    m_pHighlandSwatch->SetColor(m_fields.highlandColor);
}

bool CMoonDlg::CopyToDialog(const CPlanetModel& model)
{
    return ShowFrom<CMoonModel>(model, m_fields);
}

bool CMoonDlg::CopyFromDialog(CPlanetModel& model)
{
    return CommitInto<CMoonModel>(model, m_fields);
}

void CMoonDlg::SyncControls()
{
    m_pMariaSwatch->SetColor(m_fields.mariaColor);
    m_pHighlandSwatch->SetColor(m_fields.highlandColor);
    m_fractalSpin.SetPos(*this, m_fields.fractalDimension);
    m_mariaSpin.SetPos(*this, m_fields.mariaAmount);
}
