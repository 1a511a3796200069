// The main window's Upload command: the project description and two small
// pictures are written into a folder of their own under the data folder's
// `Upload` folder and posted in one multipart request.
//
// The texts of the description are computed in reports/ProjectExport; here the
// records are gathered from their windows, the XML is written element by
// element and the pictures are cut from the design chart and the simulation
// in whatever state those windows hold them.

#include "app/MainForm.h"

#include "colour/forms/DTPColorLibraryForm.h"
#include "common/Common.h"
#include "pictures/DravinaBitmap.h"
#include "common/Helpers.h"
#include "pictures/JpegCodec.h"
#include "document/KivLayer.h"
#include "lapping/forms/DesignForm.h"
#include "lapping/forms/GuideBarForm.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/UserText.h"
#include "platform/ui/Dialogs.h"
#include "platform/net/HttpClient.h"
#include "platform/net/XmlWriter.h"
#include "reports/ProjectExport.h"
#include "reports/forms/MetaDataForm.h"
#include "simulation/forms/SimulationForm.h"

#include <algorithm>

namespace {

constexpr std::int32_t kPictureWidth = 320;
constexpr std::int32_t kPictureHeight = 240;
// The host of the maker's server is a setting; this placeholder stands until
// an installation names the real one.
constexpr const char* kDefaultUploadHost = "upload.example.com";

std::string defaultUploadAddress()
{
    const platform::IniFile ini(JoinPath(DataDir, "Environment.ini"));
    return DefaultUploadAddress(ini.readString("Environment", "UploadHost", kDefaultUploadHost));
}

void showError(const std::string& text) { platform::Dialogs::Message(platform::MessageKind::Error, text); }

void leaf(platform::XmlWriter& xml, const char* name, const std::string& value)
{
    xml.startElement(name);
    xml.attribute("value", value);
    xml.endElement();
}

void writeFigures(platform::XmlWriter& xml, const char* name, const ProjectFigureValues& f)
{
    xml.startElement(name);
    leaf(xml, "wpi", f.Wpi);
    leaf(xml, "cpi", f.Cpi);
    leaf(xml, "width", f.Width);
    leaf(xml, "weight_per_width", f.WeightPerWidth);
    xml.endElement();
}

void writeLayer(platform::XmlWriter& xml, const ProjectLayerValues& layer)
{
    xml.startElement("layer");
    xml.attribute("name", layer.Name);
    // Each yarn of the bar is followed by the figures of its use.
    for (const ProjectYarnValues& y : layer.Yarns) {
        xml.startElement("yarn");
        leaf(xml, "idx", y.Idx);
        leaf(xml, "maker", y.Maker);
        leaf(xml, "spec", y.Spec);
        leaf(xml, "code", y.Code);
        leaf(xml, "rgb_color", y.RgbColor);
        leaf(xml, "lab_color", y.LabColor);
        leaf(xml, "pantone_color", y.PantoneColor);
        xml.endElement();
        leaf(xml, "ratio", y.Ratio);
        leaf(xml, "mmrack", y.MmRack);
        leaf(xml, "use", y.Use);
        leaf(xml, "beam", y.Beam);
        leaf(xml, "total", y.Total);
    }
    xml.startElement("chainlink");
    leaf(xml, "course", layer.Course);
    xml.endElement();
    leaf(xml, "array", layer.Array);
    leaf(xml, "inout", layer.InOut);
    xml.endElement();
}

// The bottom right 320 x 240 of the source (all of it when it is smaller, on
// white) as a JPEG file. An empty source gives a white picture.
bool saveCorner(TDravinaBitmap* source, const std::string& path)
{
    TDravinaBitmap picture;
    if (!picture.Create(kPictureWidth, kPictureHeight, 24))
        return false;
    picture.FillRect(clWhite, TRect{0, 0, kPictureWidth, kPictureHeight});
    if (source && source->GetHandle()) {
        const std::int32_t x = std::max(0, source->Width - kPictureWidth);
        const std::int32_t y = std::max(0, source->Height - kPictureHeight);
        picture.BlitFrom(source, x, y, SRCCOPY);
    }
    return jpeg::saveFile(path, *picture.GetHandle(), jpeg::kDefaultJpegQuality);
}

} // namespace

void TMain::Upload1Click()
{
    // A design never saved has no name to upload under.
    const std::string fileName = UploadFileNameOf(Design.FilePath);
    if (fileName.empty())
        return;
    const std::string name = UploadNameOf(fileName);
    if (!IsUsableUploadName(name)) {
        showError("The design name \"" + platform::IsolateUserText(name) + "\" cannot name the upload folder. Save the design under another name.");
        return;
    }
    if (platform::Dialogs::Message(platform::MessageKind::Plain, "Upload " + platform::IsolateUserText(name) + "?", platform::Buttons::YesNoCancel,
                                   "Upload Message") != platform::ModalResult::Yes)
        return;
    const std::optional<std::string> address =
        platform::Dialogs::InputQuery("UPLOAD", "Set new upload url", defaultUploadAddress());
    if (!address)
        return;
    if (!IsUploadAddress(*address)) {
        showError("\"" + platform::IsolateUserText(*address) + "\" is not an upload address. Give an http:// or https:// address with a host.");
        return;
    }
    platform::Dialogs::ShowMessage("Upload to " + platform::IsolateUserText(*address));

    // The data folder holds no `Upload` folder until the first upload makes it.
    const std::string uploadRoot = JoinPath(DataDir, "Upload");
    const std::string folder = JoinPath(uploadRoot, name);
    if (!platform::CreateFolder(uploadRoot) || !platform::CreateFolder(folder)) {
        showError("Cannot create the folder " + platform::IsolateUserText(folder) + ".");
        return;
    }

    // The yarn-use figures are otherwise rebuilt only for saving and printing.
    if (!UpdateProductionData())
        return;
    const std::string xmlPath = JoinPath(folder, name + ".xml");
    const std::string designPath = JoinPath(folder, name + "_design.jpg");
    const std::string simulationPath = JoinPath(folder, name + "_simulation.jpg");
    if (!WriteProjectXML(name, xmlPath) || !ExportUploadImages(name, designPath, simulationPath))
        return;

    std::vector<platform::HttpFilePart> parts = {
        {"project", name + ".xml", "text/xml", {}},
        {"design", name + "_design.jpg", "jpg", {}},
        {"simulation", name + "_simulation.jpg", "jpg", {}},
    };
    const std::string paths[] = {xmlPath, designPath, simulationPath};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!platform::ReadWholeFile(paths[i], parts[i].bytes)) {
            showError("Cannot read the file " + platform::IsolateUserText(paths[i]) + ".");
            return;
        }
    }

    const platform::HttpResult result = platform::PostMultipart(*address, parts);
    if (result.ok())
        platform::Dialogs::ShowMessage("Success!!");
    else if (result.connected)
        showError("Upload failed: the server answered with status " + std::to_string(result.status) + ".");
    else
        showError(result.error.empty() ? std::string("Upload failed: the server could not be reached.") : result.error);
}

bool TMain::WriteProjectXML(const std::string& name, const std::string& path)
{
    if (!CurrentLayer)
        return false;
    // Records of windows that do not exist count with their defaults.
    const GuideBarData noGuideBars;
    SimulationData noSimulation;
    ResetSimulationData(noSimulation);
    const MetaData noMeta;
    ProjectSources sources{Design, *CurrentLayer, GuideBar_F ? GuideBar_F->Data : noGuideBars,
                           SimulationForm ? SimulationForm->Data : noSimulation,
                           MetaDataForm ? MetaDataForm->Data : noMeta, {}};
    if (DTPColorLibraryForm) {
        sources.NearestColourName = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
            std::string colourName;
            if (!DTPColorLibraryForm || !DTPColorLibraryForm->FindNearestColor(r, g, b, colourName))
                colourName.clear();
            return colourName;
        };
    }
    const ProjectValues v = BuildProjectValues(name, sources);

    platform::XmlWriter xml;
    xml.startElement("project");
    xml.attribute("name", v.Name);
    xml.attribute("code", v.Code);
    xml.startElement("layers");
    for (const ProjectLayerValues& layer : v.Layers)
        writeLayer(xml, layer);
    xml.endElement();
    xml.startElement("production");
    writeFigures(xml, "row", v.Row);
    writeFigures(xml, "simulated", v.Simulated);
    leaf(xml, "quota_per_day", v.QuotaPerDay);
    leaf(xml, "machine_name", v.MachineName);
    leaf(xml, "note", v.Note);
    leaf(xml, "magnification_ratio", v.MagnificationRatio);
    xml.endElement();
    xml.endElement();
    if (!xml.saveTo(path)) {
        showError("Cannot create the file " + platform::IsolateUserText(path) + ".");
        return false;
    }
    return true;
}

bool TMain::ExportUploadImages(const std::string&, const std::string& designPath, const std::string& simulationPath)
{
    const std::pair<TDravinaBitmap*, const std::string*> pictures[] = {
        {DesignForm ? &DesignForm->ChartPicture : nullptr, &designPath},
        {SimulationForm ? &SimulationForm->Picture : nullptr, &simulationPath},
    };
    for (const auto& [source, path] : pictures) {
        if (!saveCorner(source, *path)) {
            showError("Cannot create the file " + platform::IsolateUserText(*path) + ".");
            return false;
        }
    }
    return true;
}
