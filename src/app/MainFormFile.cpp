// The main window's design-file commands: Open/Save, saving, opening and the
// preview for file lists.
//
// Saving writes through a temporary file that replaces the target only when
// every section was written, and changes the design's path, the Reopen list
// and the undo history only after that. Opening reads the whole file into
// scratch records first; the open design is replaced only when all of it was
// read, so a corrupt or cut-short file leaves everything as it was.

#include "app/MainForm.h"

#include "common/forms/FileManagerForm.h"
#include "platform/ui/Application.h"

#include "common/Common.h"
#include "designfile/DesignFile.h"
#include "document/KivLayer.h"
#include "document/UndoData.h"
#include "lapping/forms/DesignForm.h"
#include "lapping/forms/DesignViewForm.h"
#include "lapping/forms/EditorForm.h"
#include "lapping/forms/GuideBarForm.h"
#include "lapping/forms/TreatmentForm.h"
#include "platform/sys/BinaryFile.h"
#include "platform/sys/SafeSave.h"
#include "platform/ui/Dialogs.h"
#include "reports/MetaDataSection.h"
#include "reports/forms/CostForm.h"
#include "reports/forms/MetaDataForm.h"
#include "simulation/SimulationPictureSection.h"
#include "simulation/forms/SimulationForm.h"

#include <memory>

namespace {

std::string MessageText(int index) { return StringTableText(MessageStrings, index); }

// The design chart window's own section, which it writes and reads itself
// (showing its own message on failure). Without the window, a stand-in
// record takes its place.
bool WriteChartSection(platform::BinaryStream& file, DesignChartData& standIn, bool& showedFailure)
{
    if (!DesignForm)
        return standIn.WriteSection(file);
    const bool ok = DesignForm->WriteSection(file);
    showedFailure = !ok;
    return ok;
}

} // namespace

std::string TMain::DefaultExtensionFor(const std::string& name, std::uint8_t fileType)
{
    if (name.find('.') != std::string::npos)
        return name;
    static const char* const extensions[] = {".trc", ".kiv", ".dfc", ".k3d"};
    if (fileType > 3)
        return {};
    return name + extensions[fileType];
}

bool TMain::RunOpenSave()
{
    if (DesignView_F && DesignView_F->visible())
        DesignView_F->hideForm();
    if (EditorForm && EditorForm->visible())
        EditorForm->hideForm();
    // The file manager ignores what its callbacks return; New and closing
    // need to know whether a save went through.
    bool saved = false;
    TFileManagerForm* manager = platform::CreateForm<TFileManagerForm>();
    manager->SetFilter("Tricot Files(*.trc)|*.trc");
    manager->OnOpenFile = [this](const std::string& path) { return OpenDesignFile(path); };
    manager->OnMakeFileName = [](const std::string& name, std::uint8_t fileType) {
        return DefaultExtensionFor(name, fileType);
    };
    manager->OnSaveFile = [this, &saved](const std::string& path, std::uint8_t blockMode) {
        const bool ok = SaveDesignFile(path, blockMode);
        saved = saved || ok;
        return ok;
    };
    manager->ReadPreview = &TMain::ReadDesignPreview;
    manager->showModal();
    platform::Form::Free(manager);
    return saved;
}

bool TMain::SaveDesignFile(const std::string& path, std::uint8_t compressionMode)
{
    UpdateProductionData();
    // Asked before the file is touched: a re-render that goes wrong must not
    // cost the last good save.
    if (platform::Dialogs::Message(platform::MessageKind::Warning, MessageText(80), platform::Buttons::OkCancel)
            == platform::ModalResult::Ok
        && SimulationForm)
        SimulationForm->Simulate();

    // Stand-ins for the records of windows that do not exist.
    DesignScratch standIns;
    if (Treatment_F)
        Treatment_F->Data.SetCourseCount(CurrentLayer->GetCourseCount());
    MainData header = Design;
    header.FilePath = path;
    bool chartShowedFailure = false;
    DesignRecords records{header,
                          MetaDataForm ? MetaDataForm->Data : standIns.metaData,
                          *CurrentLayer,
                          Treatment_F ? Treatment_F->Data : standIns.treatment,
                          GuideBar_F ? GuideBar_F->Data : standIns.guideBar,
                          SimulationForm ? SimulationForm->Data : standIns.simulation,
                          SimulationForm ? SimulationForm->Picture : standIns.picture,
                          Cost_F ? Cost_F->Data : standIns.cost,
                          {[&](platform::BinaryStream& file) {
                               return WriteChartSection(file, standIns.chart, chartShowedFailure);
                           },
                           {}}};
    bool saved = false;
    {
        platform::SafeSave save(path);
        saved = save.isOpen() && WriteDesignFile(records, save.file(), compressionMode) && save.commit();
    }
    if (SimulationForm)
        SimulationForm->ShowPicture();
    if (!saved) {
        // The design keeps its path, Reopen its list and undo its history.
        if (!chartShowedFailure)
            platform::Dialogs::Message(platform::MessageKind::Error, MessageText(69));
        return false;
    }
    Design.FilePath = path;
    UpdateRecentFiles();
    UndoStore->Reset();
    return true;
}

bool TMain::OpenDesignFile(const std::string& path)
{
    platform::BinaryFile file(path, platform::BinaryFile::Mode::Read);
    if (!file.isOpen()) {
        platform::Dialogs::Message(platform::MessageKind::Error, MessageText(71));
        return false;
    }

    // Scratch records. The simulation settings start from the current ones,
    // as the members an older section lacks keep their values.
    DesignScratch scratch;
    if (SimulationForm)
        scratch.simulation = SimulationForm->Data;
    MainData header;
    header.NeedleNumber = Design.NeedleNumber;
    auto layer = std::make_unique<KivLayer>();

    // The chart window reads its section straight into itself; its record is
    // kept aside first and put back when the file proves unreadable.
    const DesignChartData chartBefore = DesignForm ? DesignForm->Data : DesignChartData();
    bool chartTouched = false;
    bool chartShowedFailure = false;
    const auto readChart = [&](platform::BinaryStream& in) {
        if (!DesignForm)
            return scratch.chart.ReadSection(in);
        chartTouched = true;
        const bool ok = DesignForm->ReadSection(in);
        chartShowedFailure = !ok;
        return ok;
    };
    DesignRecords records{header,           scratch.metaData,   *layer,          scratch.treatment,
                          scratch.guideBar, scratch.simulation, scratch.picture, scratch.cost,
                          {{}, readChart}};
    const DesignReadOutcome outcome = ReadDesignFile(file, records);
    file.close();

    if (outcome.result != DesignReadResult::Ok) {
        if (chartTouched && DesignForm)
            DesignForm->Data = chartBefore;
        if (outcome.result == DesignReadResult::VersionError)
            platform::Dialogs::ShowMessage("version error");
        else if (!chartShowedFailure)
            platform::Dialogs::Message(platform::MessageKind::Error, MessageText(71));
        return false;
    }

    // The whole file was read: it becomes the design. The path is the one
    // opened, not the one stored in the file, which may name another copy.
    const DesignFileContents contents = ContentsOfVersion(outcome.fileVersion);
    Design = header;
    Design.FilePath = path;
    delete CurrentLayer;
    CurrentLayer = layer.release();
    if (MetaDataForm && contents.metaData)
        SwapMetaData(MetaDataForm->Data, scratch.metaData);
    if (Treatment_F)
        Treatment_F->Data = std::move(scratch.treatment);
    if (GuideBar_F && contents.guideBar)
        GuideBar_F->Data = scratch.guideBar;
    if (SimulationForm) {
        SimulationForm->Data = scratch.simulation;
        SimulationForm->Picture.Free();
        if (HasSimulationPicture(scratch.picture))
            SimulationForm->Picture.Assign(&scratch.picture);
    }
    if (Cost_F)
        Cost_F->Data = scratch.cost;
    UndoStore->Reset();
    sbL1Click();
    RefreshAfterOpen();
    if (SimulationForm)
        SimulationForm->ShowPicture();
    return true;
}

bool TMain::ReadDesignPreview(const std::string& path, TDravinaBitmap* thumbnail, MainData& header)
{
    platform::BinaryFile file(path, platform::BinaryFile::Mode::Read);
    return file.isOpen() && ::ReadDesignPreview(file, thumbnail, header);
}
