#include "simulation/forms/SimulationForm.h"

#include "common/Common.h"
#include "app/MainForm.h"
#include "common/Helpers.h"
#include "platform/sys/IniFile.h"

TSimulationForm* SimulationForm = nullptr;

TSimulationForm::TSimulationForm() : platform::Form(platform::FormKind::MdiChild)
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
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    Strings.Load(DataDir, LanguageName, "Simulation");
    const std::string caption = StringTableText(Strings, 0);
    setCaption(caption.empty() ? "Simulation" : caption);
    // A child window of the main frame is shown from its creation on, at its
    // arranged place.
    ArrangeWindow();
    showForm();
}

void TSimulationForm::Simulate() {}

bool TSimulationForm::CheckSettings() { return true; }

void TSimulationForm::Reset()
{
    Picture.Free();
    ResetSimulationData(Data);
    ShowPicture();
}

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
    if (!Main)
        return;
    const platform::IniFile ini(JoinPath(DataDir, "Main.ini"));
    const bool captureShown = ini.readBool("Capture", "Visible", true);
    const int width = (Main->clientWidth() - 211) / 2;
    const int height = Main->clientHeight() - 4;
    if (captureShown)
        setBounds(0, height / 2, width, height / 2);
    else
        setBounds(0, 0, width, height);
    view_.setBounds(0, 0, clientWidth(), clientHeight());
}

bool TSimulationForm::WritePicture(platform::BinaryStream& file, std::int32_t fileVersion, std::uint8_t blockMode)
{
    if (fileVersion <= 0)
        return true;
    const bool hasPicture = Picture.Width > 0 && Picture.Height > 0;
    if (!hasPicture)
        return file.writeU8(0);
    if (!file.writeU8(1) || !file.writeI32(Picture.Width) || !file.writeI32(Picture.Height))
        return false;
    if (fileVersion > 3)
        return file.writeU8(blockMode) && Picture.WriteBlock(file, blockMode);
    return Picture.WriteBlock(file, 0);
}

bool TSimulationForm::ReadPicture(platform::BinaryStream& file, std::int32_t fileVersion)
{
    if (fileVersion <= 0)
        return true;
    std::uint8_t present = 0;
    if (!file.readU8(present))
        return false;
    if (present == 0)
        return true;
    std::int32_t width = 0, height = 0;
    if (!file.readI32(width) || !file.readI32(height) || width <= 0 || height <= 0)
        return false;
    std::uint8_t mode = fileVersion < 3 ? 2 : 0;
    if (fileVersion >= 4 && !file.readU8(mode))
        return false;
    if (!Picture.Create(width, height, 24))
        return false;
    return Picture.ReadBlock(file, mode);
}
