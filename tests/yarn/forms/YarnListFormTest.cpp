// The yarn list window: presses, Enter, Delete with runs, .yn files, and
// the import of designed yarns through the stand-in main window.
#include "YarnFormsFixture.h"

#include "document/YarnFile.h"
#include "platform/ui/Dialogs.h"
#include "yarn/YarnImport.h"
#include "yarn/forms/YarnListForm.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using yarnforms::YarnFormsTest;

namespace {

class YarnListTest : public YarnFormsTest {
protected:
    YarnListTest()
    {
        YarnListForm = platform::CreateForm<TYarnListForm>();
        list = YarnListForm;
        list->showForm();
        list->FormPaint();
    }
    ~YarnListTest() override
    {
        platform::Form::Free(YarnListForm);
        YarnListForm = nullptr;
    }

    YarnList& yarns() { return main.design.layer.Yarns; }
    void press(int col, int row, platform::MouseButton button = platform::MouseButton::Left)
    {
        const TRect r = list->YarnListStringGrid.cellRect(col, row);
        ASSERT_GT(r.Width(), 0);
        list->YarnListStringGridMouseDown(button, r.Left + 3, r.Top + 3);
    }
    int yarnNotices() const
    {
        return static_cast<int>(std::count_if(main.notices.begin(), main.notices.end(), [&](const DesignNotice& n) {
            return n.change == DesignChange::Yarns && n.from == list;
        }));
    }

    TYarnListForm* list = nullptr;
};

} // namespace

TEST_F(YarnListTest, PressesAndEnterChangeTheDesignAndAnnounceIt)
{
    ASSERT_EQ(yarns().size(), 1u);
    EXPECT_EQ(list->YarnListStringGrid.rowCount(), 30);
    press(10, 1);
    EXPECT_EQ(yarns()[0]->Material, 1); // P -> N
    press(11, 2);                        // the first empty row appends
    EXPECT_EQ(yarns().size(), 2u);
    EXPECT_EQ(list->ClickRow, 2);
    EXPECT_EQ(yarnNotices(), 2);

    // Enter over rows 2 to 4 writes B and appends C and D.
    list->YarnListStringGrid.setSelection(platform::GridRect{4, 2, 4, 4});
    list->edInput.setText("70");
    list->edInput.typeKey(platform::keys::Enter);
    ASSERT_EQ(yarns().size(), 4u);
    EXPECT_EQ(yarns()[3]->Count, 70.0);
    EXPECT_EQ(list->edInput.text(), "");
    EXPECT_EQ(list->YarnListStringGrid.row(), 5); // one row on

    // The edit follows the current cell: a name cell offers the name.
    yarns()[0]->Name = "first";
    list->YarnListStringGrid.setCol(1);
    list->YarnListStringGrid.setRow(1);
    EXPECT_EQ(list->edInput.text(), "first");
    list->YarnListStringGrid.setCol(2);
    EXPECT_EQ(list->edInput.text(), "");
}

TEST_F(YarnListTest, DeleteKeepsRunsOnTheirYarns)
{
    for (int i = 0; i < 4; ++i)
        list->pmAddClick(); // ClickRow 0: appended
    Kiv& bar = *main.design.layer.Bars[0];
    bar.Threading = {WaleState{0, 1, 1, 0}, WaleState{2, 1, 1, 0}, WaleState{3, 1, 1, 0}, WaleState{4, 1, 1, 0}};
    list->YarnListStringGrid.setSelection(platform::GridRect{1, 3, 1, 3}); // C
    list->pmDeleteClick();
    ASSERT_EQ(yarns().size(), 4u);
    EXPECT_EQ(bar.Threading[1].YarnIndex, 0); // C's run carries A
    EXPECT_EQ(bar.Threading[2].YarnIndex, 2); // D's run follows D
    EXPECT_EQ(bar.Threading[3].YarnIndex, 3);
}

TEST_F(YarnListTest, YarnRecordFiles)
{
    platform::DialogResponder responder;
    // Save without a pressed yarn: the message, nothing else.
    responder.answerMessage(platform::ModalResult::Ok);
    list->pmSaveClick();
    ASSERT_EQ(responder.shown().size(), 1u);

    yarns()[0]->Name = "silk";
    yarns()[0]->Count = 75;
    press(1, 1);
    const std::string path = JoinPath(DataDir, "silk.yn");
    responder.answerSaveFile(path);
    list->pmSaveClick();
    ASSERT_TRUE(platform::FileExists(path));

    // Loaded onto the empty row: a new yarn; its summary shows.
    press(1, 2);
    responder.answerOpenFile(path);
    list->pmLoadClick();
    ASSERT_EQ(yarns().size(), 2u);
    EXPECT_EQ(yarns()[1]->Name, "silk");
    EXPECT_EQ(yarns()[1]->Count, 75.0);
    EXPECT_NE(list->lbSpec.caption().find("NAME:silk"), std::string::npos);

    // A damaged file changes no yarn, appends none and says so.
    const std::string bad = JoinPath(DataDir, "bad.yn");
    yarnforms::WriteBytes(bad, {4, 0, 0, 0, 200, 0});
    press(1, 3);
    responder.answerOpenFile(bad).answerMessage(platform::ModalResult::Ok);
    list->pmLoadClick();
    EXPECT_EQ(yarns().size(), 2u);
    press(1, 1);
    responder.answerOpenFile(bad).answerMessage(platform::ModalResult::Ok);
    list->pmLoadClick();
    EXPECT_EQ(yarns()[0]->Name, "silk");
    EXPECT_EQ(responder.shown().back().messageKind, platform::MessageKind::Error);

    // A save that cannot be written says so.
    responder.answerSaveFile(JoinPath(DataDir, "no/such/folder/x.yn")).answerMessage(platform::ModalResult::Ok);
    list->pmSaveClick();
    EXPECT_EQ(responder.shown().back().messageKind, platform::MessageKind::Error);
    EXPECT_EQ(responder.pending(), 0u);
}

TEST_F(YarnListTest, ImportTakesTheDesignedYarn)
{
    std::vector<bool> runs;
    main.onYarnMaker = [&](bool checked) { runs.push_back(checked); };
    list->sbYarnTableClick();
    EXPECT_TRUE(YarnTableForm->visible());
    EXPECT_EQ(YarnTableForm->Panel1.height(), 40);
    EXPECT_EQ(YarnTableForm->CallbackUser(), list);

    // No row pressed: appended.
    YarnTableForm->YarnTableGrid.setCol(1);
    YarnTableForm->YarnTableGrid.setRow(0);
    YarnTableForm->YarnTableGridDblClick(); // b.yan, dyed, 50 pixels
    EXPECT_EQ(runs, (std::vector<bool>{false, true})); // opened, then closed again
    EXPECT_TRUE(main.yarnMakerChecked);
    ASSERT_EQ(yarns().size(), 2u);
    const Yarn& b = *yarns()[1];
    EXPECT_EQ(b.Name, "b.yan");
    EXPECT_EQ(b.Designed, 1);
    EXPECT_EQ(b.Material, 2);
    EXPECT_EQ(b.PictureWidth(), 50);
    EXPECT_EQ(b.Colour, 0x404040);

    // Pressed on A: A is overwritten in place.
    press(2, 1);
    list->ImportYarnDesign("a.yan");
    ASSERT_EQ(yarns().size(), 2u);
    EXPECT_EQ(yarns()[0]->Name, "a.yan");
    EXPECT_EQ(yarns()[0]->Count, 150.0);
    EXPECT_EQ(yarns()[0]->Material, 0); // denier: P

    // A file that cannot be read changes no yarn.
    platform::DialogResponder responder;
    responder.answerMessage(platform::ModalResult::Ok);
    list->ImportYarnDesign("c.yan");
    EXPECT_EQ(yarns()[0]->Name, "a.yan");
    EXPECT_EQ(yarns().size(), 2u);
}

TEST_F(YarnListTest, AnIdleListPaintsNoMore)
{
    int drawn = 0;
    const auto draw = list->YarnListStringGrid.onDrawCell;
    list->YarnListStringGrid.onDrawCell = [&drawn, draw](int col, int row, const TRect& rect,
                                                         const platform::GridDrawState& state) {
        ++drawn;
        draw(col, row, rect, state);
    };
    platform::Application& app = *platform::Application::Instance();
    const auto idle = [&app](std::chrono::milliseconds span) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            app.processMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    // Shown, the window paints its grid...
    list->YarnListStringGrid.invalidate();
    idle(std::chrono::milliseconds(200));
    ASSERT_GT(drawn, 0);
    // ...and then, with nothing happening, a second of events draws no cell.
    drawn = 0;
    idle(std::chrono::seconds(1));
    EXPECT_EQ(drawn, 0);

    // A new yarn count still reaches the grid: 25 yarns need 35 rows.
    yarns().resize(1);
    for (int i = 1; i < 25; ++i)
        yarns().push_back(std::make_unique<Yarn>());
    list->invalidate();
    idle(std::chrono::milliseconds(200));
    EXPECT_EQ(list->YarnListStringGrid.rowCount(), 35);
}
