// The yarn table window and the designer's file commands over it.
#include "YarnFormsFixture.h"

#include "platform/sys/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/sys/FileSystem.h"
#include "common/StatusCode.h"
#include "yarn/YanFile.h"
#include "yarn/forms/YarnFileCommands.h"
#include "common/Random.h"
#include "yarn/forms/YarnDesignForm.h"
#include "yarn/YarnFileSide.h"
#include "support/ScratchFolder.h"
#include "support/TestEnv.h"

#include <functional>

#include <gtest/gtest.h>

using yarnforms::YarnFormsTest;

namespace {

// Stands in for the yarn designer: a record, plain layers, and what it was asked.
class FakeDesigner : public IYarnFileDesigner {
public:
    FakeDesigner()
    {
        picture.Create(120, 100, 24);
        picture.FillRect(0x336699, TRect{0, 0, 120, 100});
        fancy.Create(120, 100, 24);
        fancy.FillRect(0xFFFFFF, TRect{0, 0, 120, 100});
        mask.Create(120, 100, 1);
        std::vector<std::uint8_t> bits(15 * 100, 0xFF);
        mask.PutRectRows(bits.data(), 15, TRect{0, 0, 120, 100});
        yarn.Name = "made";
        yarn.Count = 150;
        yarn.PlyCount = 1;
        yarn.Plies.resize(1);
        yarn.Length = 120;
        yarn.PictureWidth = 120;
        yarn.PictureHeight = 100;
    }
    bool ImageMade() const override { return made; }
    TYarnData& DesignedYarn() override { return yarn; }
    bool SaveLayers(YarnSaveLayers& layers) override
    {
        layers = YarnSaveLayers{&picture, &fancy, &mask, 120, 5.0, false, false, 20, 50};
        return made;
    }
    bool ShowLoadedYarn() override
    {
        ++shown;
        return showWorks;
    }

    bool made = true;
    bool showWorks = true;
    int shown = 0;
    TYarnData yarn;
    TDravinaBitmap picture, fancy, mask;
};

} // namespace

TEST_F(YarnFormsTest, TableListsReadableYarnsAndDescribesThem)
{
    TYarnTableForm& table = *YarnTableForm;
    table.showForm();
    EXPECT_EQ(table.Directory(), tricot);
    ASSERT_EQ(table.Model.Yarns().size(), 2u); // c.yan is cut short
    EXPECT_EQ(table.Model.FileCount(), 3);
    EXPECT_TRUE(table.sbRead.down());
    EXPECT_EQ(table.Panel1.height(), 40);
    EXPECT_EQ(table.YarnInforBar.panelText(0), StringTableText(table.Strings, 2));

    const TRect cell = table.YarnTableGrid.cellRect(1, 0);
    table.YarnTableGridMouseMove(cell.Left + 5, cell.Top + 5);
    EXPECT_EQ(table.YarnInforBar.panelText(1), "b.yan");
    EXPECT_EQ(table.YarnInforBar.panelText(6), "Dyed");
    const TRect third = table.YarnTableGrid.cellRect(2, 0);
    table.YarnTableGridMouseMove(third.Left + 5, third.Top + 5); // no yarn there
    EXPECT_EQ(table.YarnInforBar.panelText(1), "");

    // The first panel stands raised, also after the window was resized.
    EXPECT_EQ(table.YarnInforBar.panelBevel(0), platform::Bevel::Raised);
    EXPECT_EQ(table.YarnInforBar.panelBevel(1), platform::Bevel::Lowered);
    table.setBounds(10, 10, 700, 500);
    table.FormResize();
    EXPECT_EQ(table.YarnInforBar.panelBevel(0), platform::Bevel::Raised);
    EXPECT_EQ(table.YarnInforBar.panelText(0), StringTableText(table.Strings, 2));
}

TEST_F(YarnFormsTest, TableShowsAWideNameAsAHintAtOnce)
{
    const std::string wide = "a yarn with a name far wider than its cell.yan";
    yarnforms::WriteBytes(JoinPath(tricot, wide), yansamples::YanBytes(yansamples::YanSpec{}));
    TYarnTableForm& table = *YarnTableForm;
    table.showForm();
    table.UpdateFileList();
    ASSERT_EQ(table.Model.Yarns().size(), 3u);
    // Names sort " " before ".": the wide one is first, a.yan second.
    const TRect first = table.YarnTableGrid.cellRect(0, 0);
    table.YarnTableGridMouseMove(first.Left + 5, first.Top + 5);
    ASSERT_EQ(table.YarnInforBar.panelText(1), wide);
    EXPECT_EQ(platform::Control::ShownHint(), wide);
    const TRect second = table.YarnTableGrid.cellRect(1, 0);
    table.YarnTableGridMouseMove(second.Left + 5, second.Top + 5);
    ASSERT_EQ(table.YarnInforBar.panelText(1), "a.yan");
    EXPECT_EQ(platform::Control::ShownHint(), "");
}

TEST_F(YarnFormsTest, TableCallbacksBelongToTheirUser)
{
    TYarnTableForm& table = *YarnTableForm;
    std::vector<std::string> picked;
    int user = 0;
    table.sbSaveAsClick(); // nothing set: nothing happens
    table.SetCallbacks(&user, [&](const std::string& n) { picked.push_back(n); }, {}, {});
    table.YarnTableGrid.setCol(0);
    table.YarnTableGrid.setRow(0);
    table.YarnTableGridDblClick();
    table.sbSaveAsClick();
    EXPECT_EQ(picked, (std::vector<std::string>{"a.yan", "Noname.yan"}));

    int other = 0;
    table.ClearCallbacks(&other); // not the user that set them
    EXPECT_TRUE(table.HasFilePicked());
    table.ClearCallbacks(&user);
    table.YarnTableGridDblClick();
    EXPECT_EQ(picked.size(), 2u);

    // Commands that go away take their callbacks with them.
    FakeDesigner designer;
    {
        YarnFileCommands commands(designer, table);
        commands.ShowYarnTable();
        EXPECT_EQ(table.CallbackUser(), &commands);
        EXPECT_EQ(table.Panel1.height(), 70);
    }
    EXPECT_FALSE(table.HasFilePicked());
    table.YarnTableGridDblClick(); // calls no one
}

TEST_F(YarnFormsTest, TableNewFolderAndFolderPick)
{
    TYarnTableForm& table = *YarnTableForm;
    platform::DialogResponder responder;
    responder.answerInput(std::string("wool")).answerInput(std::string("x/y")).answerMessage(platform::ModalResult::Ok);
    table.sbNewFolder.setDown(true);
    table.sbNewFolderClick();
    EXPECT_TRUE(platform::FolderExists(JoinPath(tricot, "wool")));
    EXPECT_TRUE(table.sbRead.down());
    table.sbNewFolderClick(); // more than one folder level is refused
    EXPECT_FALSE(platform::FolderExists(JoinPath(tricot, "x")));
    ASSERT_EQ(responder.shown().size(), 3u); // the second name's error

    std::vector<std::string> folders;
    table.SetCallbacks(this, {}, [&](const std::string& p) { folders.push_back(p); }, {});
    for (int i = 0; i < table.DirectoryListBox.count(); ++i)
        if (table.DirectoryListBox.line(i) == "wool")
            table.DirectoryListBoxDblClick(i);
    table.DirectoryListBoxDblClick(table.DirectoryListBox.directoryLine());
    EXPECT_EQ(folders, (std::vector<std::string>{JoinPath(tricot, "wool"), tricot}));
}

TEST_F(YarnFormsTest, TableSettingsOfMainIni)
{
    const std::string ini = JoinPath(DataDir, "Main.ini");
    platform::Form::Free(YarnTableForm);
    {
        platform::IniFile settings(ini);
        settings.writeInteger("YarnTable", "FormLeft", -40);
        settings.writeString("YarnTable", "DirectoryName", JoinPath(DataDir, "gone"));
    }
    YarnTableForm = platform::CreateForm<TYarnTableForm>();
    EXPECT_EQ(YarnTableForm->Directory(), DataDir); // a missing folder falls back to the data folder
    platform::Form::Free(YarnTableForm);
    YarnTableForm = nullptr;
    const platform::IniFile written(ini);
    EXPECT_EQ(written.readInteger("YarnTable", "FormLeft", 0), 10); // negative written as 10
    EXPECT_EQ(written.readString("YarnTable", "DirectoryName", ""), DataDir);
    YarnTableForm = platform::CreateForm<TYarnTableForm>();
}

TEST_F(YarnFormsTest, FileCommandsSaveAsRenameAndLoad)
{
    TYarnTableForm& table = *YarnTableForm;
    FakeDesigner designer;
    YarnFileCommands commands(designer, table);
    commands.ShowYarnTable();
    platform::DialogResponder responder;

    // Save As onto an existing name warns and asks again; a bare name lands
    // in the table's folder.
    responder.answerInput(std::string("a.yan")).answerMessage(platform::ModalResult::Ok)
        .answerInput(std::string("fresh"));
    table.sbSaveAs.setDown(true);
    commands.DispatchYarnFile("Noname.yan");
    EXPECT_TRUE(platform::FileExists(JoinPath(tricot, "fresh.yan")));
    EXPECT_TRUE(table.sbRead.down());
    EXPECT_EQ(commands.FileAction, YarnFileCommands::Read);
    EXPECT_EQ(table.Model.Yarns().size(), 3u);

    // Rename onto an existing file is refused and replaces nothing.
    responder.answerInput(std::string("a.yan")).answerMessage(platform::ModalResult::Ok);
    table.sbRename.setDown(true);
    commands.DispatchYarnFile("fresh.yan");
    EXPECT_TRUE(platform::FileExists(JoinPath(tricot, "fresh.yan")));
    TYarnData a;
    EXPECT_EQ(LoadYarnFile(a, JoinPath(tricot, "a.yan")), 0u);
    EXPECT_EQ(a.Count, 150);

    // A failed load changes nothing of the designer's yarn.
    responder.answerMessage(platform::ModalResult::Ok);
    EXPECT_FALSE(commands.LoadYarn(JoinPath(tricot, "c.yan")));
    EXPECT_EQ(designer.yarn.Name, "made");
    EXPECT_EQ(designer.shown, 0);
    // A good load shows the yarn and hides the table.
    commands.DispatchYarnFile("b.yan");
    EXPECT_EQ(designer.yarn.Name, "b.yan");
    EXPECT_EQ(designer.shown, 1);
    EXPECT_EQ(commands.LoadedVersion, 411);
    EXPECT_FALSE(table.visible());

    // Save on a path that vanished says so.
    responder.answerMessage(platform::ModalResult::Ok);
    commands.SaveExisting(JoinPath(tricot, "gone.yan"));
    EXPECT_EQ(responder.shown().back().messageKind, platform::MessageKind::Error);
    EXPECT_EQ(responder.pending(), 0u);
}

TEST_F(YarnFormsTest, DesignerSavesAndReadsThroughTheTable)
{
    ProgramRandom::Seed(7);
    TYarnDesignForm* designer = platform::CreateForm<TYarnDesignForm>();
    designer->MakeButtonClick();
    ASSERT_EQ(designer->ImageMade, 1);
    TYarnTableForm& table = *YarnTableForm;
    designer->sbFileClick();
    EXPECT_TRUE(table.visible());
    EXPECT_EQ(table.Panel1.height(), 70);
    EXPECT_TRUE(table.sbSave.enabled());

    platform::DialogResponder responder;
    responder.answerInput(std::string("made"));
    table.sbSaveAs.setDown(true);
    table.sbSaveAsClick();
    ASSERT_TRUE(platform::FileExists(JoinPath(tricot, "made.yan")));
    EXPECT_TRUE(designer->Yarn.Picture.empty()); // a save keeps no block

    // Read it back: a.yan, b.yan, made.yan (c.yan is not readable).
    designer->Yarn.Name = "other";
    const int columns = table.YarnTableGrid.colCount();
    table.YarnTableGrid.setCol(2 % columns);
    table.YarnTableGrid.setRow(2 / columns);
    table.YarnTableGridDblClick();
    EXPECT_EQ(designer->Yarn.Name, "made.yan");
    EXPECT_EQ(designer->ImageMade, 1);
    EXPECT_FALSE(table.visible());

    platform::Form::Free(designer);
    EXPECT_FALSE(table.HasFilePicked()); // the designer took its callbacks along
}

// Once the designer's yarn changes after Make (the dyed mode switched, a
// new length), there is no yarn picture to save until the next Make: the
// open table's Save and Save As follow, a save mode left down goes back to
// Read, and a save asked for all the same says why and writes nothing. It
// never says that memory ran out.
TEST_F(YarnFormsTest, TheTablesSaveFollowsWhetherTheDesignerHoldsAYarnPicture)
{
    ASSERT_TRUE(LoadStatusTexts(testenv::SourceDataFolder(), "English"));
    struct Case {
        const char* name;
        std::function<void(TYarnDesignForm&)> change;
        bool makeAgain; // Make can run after the change
    };
    const Case cases[] = {
        {"Dyed Yarn clicked", [](TYarnDesignForm& d) { d.sbDyedYarn.click(); }, false},
        {"a new Length entered", [](TYarnDesignForm& d) { d.seLength.setText("2"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRandom::Seed(7);
        TYarnDesignForm* designer = platform::CreateForm<TYarnDesignForm>();
        designer->MakeButtonClick();
        ASSERT_EQ(designer->ImageMade, 1);
        TYarnTableForm& table = *YarnTableForm;
        designer->sbFileClick();
        ASSERT_TRUE(table.visible());
        ASSERT_TRUE(table.sbSave.enabled());
        ASSERT_TRUE(table.sbSaveAs.enabled());
        table.sbSave.setDown(true); // the user chose Save, then changed the yarn

        c.change(*designer);
        ASSERT_EQ(designer->ImageMade, 0);
        EXPECT_FALSE(table.sbSave.enabled()) << "Save stayed enabled without a yarn picture";
        EXPECT_FALSE(table.sbSaveAs.enabled()) << "Save As stayed enabled without a yarn picture";
        EXPECT_TRUE(table.sbRead.down()) << "the save mode stayed down without a yarn picture";

        platform::DialogResponder responder;
        responder.answerMessage(platform::ModalResult::Ok);
        const std::string path = JoinPath(tricot, "late.yan");
        EXPECT_FALSE(designer->FileCommands->SaveYarn(path));
        EXPECT_FALSE(platform::FileExists(path));
        ASSERT_EQ(responder.shown().size(), 1u);
        const std::string said = responder.shown()[0].text;
        EXPECT_EQ(said, StatusCodeText(kStatusNoYarnPicture));
        EXPECT_NE(said.find("0x40000111"), std::string::npos) << said;
        EXPECT_EQ(said.find("memory"), std::string::npos) << said;

        if (c.makeAgain) {
            designer->MakeButtonClick();
            ASSERT_EQ(designer->ImageMade, 1);
            EXPECT_TRUE(table.sbSave.enabled()) << "Save stayed disabled after Make";
            EXPECT_TRUE(table.sbSaveAs.enabled()) << "Save As stayed disabled after Make";
        }
        platform::Form::Free(designer);
    }
}

// The layers a save takes must fit the picture length; layers that do not
// are no picture to save, not a lack of memory.
TEST(YarnSavePicture, LayersThatDoNotFitThePictureLengthAreNoPictureToSave)
{
    TDravinaBitmap picture, fancy, mask, narrow;
    ASSERT_TRUE(picture.Create(120, 100, 24));
    ASSERT_TRUE(fancy.Create(120, 100, 24));
    ASSERT_TRUE(mask.Create(120, 100, 1));
    ASSERT_TRUE(narrow.Create(60, 100, 1));
    struct Case {
        const char* name;
        YarnSaveLayers layers;
    };
    const Case cases[] = {
        {"a mask narrower than the picture", {&picture, &fancy, &narrow, 120, 1.0, false, false, 20, 50}},
        {"no length", {&picture, &fancy, &mask, 0, 1.0, false, false, 20, 50}},
        {"no fancy layer", {&picture, nullptr, &mask, 120, 1.0, false, false, 20, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TYarnData yarn;
        yarn.Length = 120;
        EXPECT_EQ(PrepareYarnForSave(yarn, c.layers), kStatusNoYarnPicture);
        EXPECT_TRUE(yarn.Picture.empty());
    }
}

// Save mode: the yarn picked is replaced only when the user says so; No
// leaves its file as it was.
TEST_F(YarnFormsTest, SaveOverAPickedYarnAsksFirst)
{
    TYarnTableForm& table = *YarnTableForm;
    FakeDesigner designer;
    YarnFileCommands commands(designer, table);
    const std::string path = JoinPath(tricot, "a.yan");
    for (const auto answer : {platform::ModalResult::No, platform::ModalResult::Yes}) {
        SCOPED_TRACE(answer == platform::ModalResult::Yes ? "Yes" : "No");
        commands.ShowYarnTable();
        const std::string before = testenv::FileContents(path);
        platform::DialogResponder responder;
        responder.answerMessage(answer);
        table.sbSave.setDown(true);
        commands.DispatchYarnFile("a.yan");
        ASSERT_EQ(responder.shown().size(), 1u);
        EXPECT_EQ(responder.shown()[0].buttons, platform::Buttons::YesNo);
        EXPECT_NE(responder.shown()[0].text.find("a.yan"), std::string::npos);
        EXPECT_EQ(testenv::FileContents(path) == before, answer == platform::ModalResult::No);
        EXPECT_EQ(commands.FileAction, YarnFileCommands::Read);
    }
}

// Del Folder refuses the data folder and the folders the program keeps in
// it, saying why, whatever the user would answer; a folder of the user's is
// asked about as before.
TEST_F(YarnFormsTest, DelFolderRefusesTheProgramsOwnFolders)
{
    TYarnTableForm& table = *YarnTableForm;
    FakeDesigner designer;
    YarnFileCommands commands(designer, table);
    ASSERT_TRUE(platform::CreateFolders(JoinPath(DataDir, "yarn")));
    ASSERT_TRUE(platform::CreateFolder(JoinPath(tricot, "wool")));
    const struct {
        const char* name;
        std::string folder;
        bool refused;
    } cases[] = {
        {"the data folder", DataDir, true},
        {"its tricot folder", tricot, true},
        {"its yarn folder", JoinPath(DataDir, "yarn"), true},
        {"a folder of the user's", JoinPath(tricot, "wool"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::DialogResponder responder;
        responder.answerMessage(platform::ModalResult::Cancel);
        table.sbDelFolder.setDown(true);
        commands.DeleteYarnFolder(c.folder);
        ASSERT_EQ(responder.shown().size(), 1u);
        EXPECT_EQ(responder.shown()[0].messageKind,
                  c.refused ? platform::MessageKind::Error : platform::MessageKind::Warning);
        EXPECT_TRUE(platform::FolderExists(c.folder));
        EXPECT_TRUE(table.sbRead.down());
    }
}

TEST_F(YarnFormsTest, FileCommandsKeepATypedOverrideInsideTheDeleteQuestion)
{
    // A yarn file and a folder named with U+202E: the question names each
    // between U+2068 and U+2069, so the override cannot turn its words round.
    TYarnTableForm& table = *YarnTableForm;
    FakeDesigner designer;
    YarnFileCommands commands(designer, table);
    const std::string file = JoinPath(tricot, "\u202Enay.yan");
    const std::string folder = JoinPath(tricot, "\u202Eredlof");
    yarnforms::WriteBytes(file, yansamples::YanBytes(yansamples::YanSpec{}));
    ASSERT_TRUE(platform::CreateFolder(folder));
    platform::DialogResponder responder;
    responder.answerMessage(platform::ModalResult::Cancel).answerMessage(platform::ModalResult::Cancel);
    commands.DeleteYarn(file);
    table.sbDelFolder.setDown(true);
    commands.DeleteYarnFolder(folder);
    ASSERT_EQ(responder.shown().size(), 2u);
    for (const auto& [shown, path] : {std::pair{responder.shown()[0], file}, {responder.shown()[1], folder}}) {
        const std::string isolated = "\u200E\u2068" + path + "\u2069";
        ASSERT_GE(shown.text.size(), isolated.size());
        EXPECT_EQ(shown.text.substr(shown.text.size() - isolated.size()), isolated);
    }
    EXPECT_TRUE(platform::FileExists(file));
    EXPECT_TRUE(platform::FolderExists(folder));
}
