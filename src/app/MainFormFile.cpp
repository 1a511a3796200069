// The main window's design-file commands: Open/Save, saving, opening and the
// preview for file lists.
//
// The design file's rules are the domain's (SaveDesign and OpenDesign in
// designfile/DesignFile.h): saving replaces the target only when every
// section was written, opening swaps a whole new design in only when all of
// the file was read. Here the main window asks its questions, shows the
// messages and refreshes the other windows; the Reopen list and the undo
// history change only after a save or an open went through.

#include "app/MainForm.h"

#include "common/Common.h"
#include "common/forms/ShowStatusCode.h"
#include "designfile/DesignFile.h"
#include "designfile/forms/FileManagerForm.h"
#include "document/UndoData.h"
#include "lapping/forms/DesignViewForm.h"
#include "lapping/forms/EditorForm.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "simulation/forms/SimulationForm.h"

namespace {

std::string MessageText(int index) { return StringTableText(MessageStrings, index); }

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
    if (!UpdateProductionData())
        return false;
    // The lapping editor's EL pages go with the design chart's record.
    if (EditorForm)
        EditorForm->WriteELSection(Document.chart);
    // Asked before the file is touched: a re-render that goes wrong must not
    // cost the last good save.
    if (platform::Dialogs::Message(platform::MessageKind::Warning, MessageText(80), platform::Buttons::OkCancel)
            == platform::ModalResult::Ok
        && SimulationForm)
        SimulationForm->Simulate();
    const StatusCode status = SaveDesign(path, Document, compressionMode);
    if (SimulationForm)
        SimulationForm->ShowPicture();
    if (status != 0) {
        // The design keeps its path, Reopen its list and undo its history.
        // A folder that takes no file and links that go in a circle or are
        // too many have messages of their own; the rest is the write error.
        if (status == kStatusFolderNotWritable || status == kStatusLinkLoop || status == kStatusTooManyLinks)
            ShowStatusCode(status);
        else
            platform::Dialogs::Message(platform::MessageKind::Error, MessageText(69));
        return false;
    }
    UpdateRecentFiles();
    UndoStore->Reset();
    return true;
}

bool TMain::OpenDesignFile(const std::string& path)
{
    const DesignReadOutcome outcome = OpenDesign(path, Document);
    if (outcome.result == DesignReadResult::VersionError) {
        platform::Dialogs::ShowMessage("version error");
        return false;
    }
    if (outcome.result != DesignReadResult::Ok) {
        platform::Dialogs::Message(platform::MessageKind::Error, MessageText(71));
        return false;
    }
    UndoStore->Reset();
    // The EL pages come from the design chart's record when the file holds
    // one (a file without keeps the pages); a layer stored as applied is
    // applied again.
    if (EditorForm && ContentsOfVersion(outcome.fileVersion).chart)
        EditorForm->ReadELSection(Document.chart);
    SelectFirstBar();
    RefreshAfterOpen();
    return true;
}

bool TMain::ReadDesignPreview(platform::BinaryStream& file, TDravinaBitmap* thumbnail, MainData& header)
{
    return ::ReadDesignPreview(file, thumbnail, header);
}
