#include "simulation/forms/SimulationForm.h"

#include "common/Common.h"
#include "common/forms/MainWindow.h"
#include "common/forms/WindowTexts.h"
#include "designfile/DesignDocument.h"
#include "common/Helpers.h"
#include "platform/sys/IniFile.h"
#include "simulation/SimulationPictureSection.h"

TSimulationForm* SimulationForm = nullptr;

TSimulationForm::TSimulationForm()
    : platform::Form(platform::FormKind::MdiChild), Data(CurrentDesign().simulation), Picture(CurrentDesign().picture)
{
    name = "SimulationForm";
    onCreate = [this] { FormCreate(); };
}

TSimulationForm::~TSimulationForm()
{
    if (SimulationForm == this)
        SimulationForm = nullptr;
}

void TSimulationForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "Simulation", "Simulation");
    // A child window of the main frame is shown from its creation on, at its
    // arranged place.
    ArrangeWindow();
    showForm();
}

void TSimulationForm::Simulate() {}

bool TSimulationForm::CheckSettings() { return true; }

void TSimulationForm::ShowSettings() {}

void TSimulationForm::ShowPicture()
{
    if (Picture.Width <= 0 || Picture.BitsPerPixel != 24) {
        view_.clearPicture();
        return;
    }
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(Picture.BytesPerRow()) * static_cast<std::size_t>(Picture.Height));
    Picture.GetRows(rows.data(), Picture.BytesPerRow(), false);
    view_.setPicture({Picture.Width, Picture.Height, 24, static_cast<int>(Picture.BytesPerRow()), rows.data(), nullptr});
}

void TSimulationForm::ArrangeWindow()
{
    const IMainWindow* main = MainWindow();
    if (!main)
        return;
    const platform::IniFile ini(JoinPath(DataDir, "Main.ini"));
    const bool captureShown = ini.readBool("Capture", "Visible", true);
    const int width = (main->clientWidth() - 211) / 2;
    const int height = main->clientHeight() - 4;
    if (captureShown)
        setBounds(0, height / 2, width, height / 2);
    else
        setBounds(0, 0, width, height);
    view_.setBounds(0, 0, clientWidth(), clientHeight());
}
