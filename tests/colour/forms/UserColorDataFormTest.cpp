// The user colour data window: its arrangements, code search and reshaping,
// the editors, OK and Delete with their checks, both uses; and the masked
// edit it searches with.

#include "PclBookSamples.h"
#include "colour/forms/DTPColorLibraryForm.h"
#include "colour/forms/UserColorDataForm.h"
#include "colour/ColorConvert.h"
#include "colour/ColourBooks.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaskEdit.h"
#include "support/RealModalLoop.h"
#include "support/ScratchDataFolder.h"

#include <gtest/gtest.h>

namespace {

// A book whose only code "12-03:04" (or "12-3:4" as it writes it) is the
// colour (10, 20, 30) at page 7, number 3.
class FakePrinterBook : public IColourCodeBook {
public:
    // Every code FindCode is asked for, in call order; it is mutable because FindCode is const.
    mutable std::vector<std::string> searched;
    std::optional<TBookCodeHit> FindCode(const std::string& code) const override
    {
        searched.push_back(code);
        // Only the padded text "12-03:04" is a hit, so the unpadded "12-3:4" that CodeOf gives
        // finds nothing unless the form pads it before searching.
        if (code != "12-03:04")
            return std::nullopt;
        TBookCodeHit hit;
        hit.Page = 7;
        hit.Number = 3;
        // RGBQUAD lists blue first, so this is red 10, green 20, blue 30, the exact value the
        // printer-entry test expects in f.Colour.
        hit.Colour = RGBQUAD{30, 20, 10, 0};
        // Hue page 12, saturation step 3 and lightness 4 are the three parts of code 12-3:4; the
        // tests read them back as PrinterHuePage, PrinterStep and PrinterNumber.
        hit.HuePage = 12;
        hit.LightNumber = 4;
        hit.SatStep = 3;
        return hit;
    }
    std::string CodeOf(std::uint16_t page, std::uint8_t number) const override
    {
        // Page 7, number 3 maps to the unpadded "12-3:4" and every other pair maps to "1-1:1", so
        // a search field showing "12-03:04" shows that the form reshaped this text.
        return page == 7 && number == 3 ? "12-3:4" : "1-1:1";
    }
};

// Two books, the second shown; notes what the data window asks of them.
class FakeBooks : public IPantoneBooks {
public:
    // Each call is logged as "select NAME INDEX", "switch NAME INDEX" or "find TEXT", in order, so
    // a test can compare the whole sequence at once.
    std::vector<std::string> asked;
    std::vector<std::string> BookNames() const override { return {"Alpha", "Beta"}; }
    // Index 1, "Beta", is the book the Pantone combo box starts on.
    int ShownBook() const override { return 1; }
    void SelectBook(const std::string& name, int index) override
    {
        asked.push_back("select " + name + " " + std::to_string(index));
    }
    void SwitchToBook(const std::string& name, int index) override
    {
        asked.push_back("switch " + name + " " + std::to_string(index));
    }
    bool FindBookColor(const std::string& text, TColorData& record) override
    {
        asked.push_back("find " + text);
        // Any text is found and gives blue 3, green 2, red 1, so f.Colour shows whether the form
        // took this record.
        record.Rgb = RGBQUAD{3, 2, 1, 0};
        return true;
    }
};

class Owner : public IUserColorDataOwner {
public:
    IPantoneBooks* books = nullptr;
    // With no books set, this falls back to the page-layout library window. The owner-books test
    // checks the global DTPColorLibraryForm is still null to show the fallback was never reached.
    IPantoneBooks* PantoneBooks() override { return books ? books : EnsureDTPColorLibraryForm(); }
    std::vector<int> actions;
    std::vector<std::string> taken;
    TUserColorEntry handOver;
    bool hasEntry = false;
    // Logs every action. Action 2 is the one showForm raises, and only then is handOver copied
    // into the form's Entry, and only if hasEntry is set.
    void DataFormAction(TUserColorDataForm& f) override
    {
        actions.push_back(f.Action);
        if (f.Action == 2 && hasEntry)
            f.Entry = handOver;
    }
    // Equal length first, then a case-insensitive compare of each character, so "RED" clashes with
    // a taken "Red".
    bool NameExists(const std::string& name) const override
    {
        for (const auto& t : taken)
            if (t.size() == name.size()
                && std::equal(t.begin(), t.end(), name.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                return true;
        return false;
    }
};

class DataWindowTest : public testenv::ScratchDataFolderTest {
protected:
    // The fake book is registered for ucbPrinter before any form exists, so a printer entry's code
    // lookups go to FakePrinterBook.
    DataWindowTest() { SetCodeBook(ucbPrinter, &printer); }
    ~DataWindowTest() override
    {
        // form stays null when make was never called.
        if (form)
            platform::Form::Free(form);
        SetCodeBook(ucbPrinter, nullptr);
        FreeDTPColorLibraryForm();
    }
    TUserColorDataForm& make(IUserColorDataOwner* o, IPantoneBooks* books = nullptr)
    {
        // The pointer is kept so the destructor frees the form.
        form = platform::CreateForm<TUserColorDataForm>(o, books);
        return *form;
    }

    FakePrinterBook printer;
    Owner owner;
    TUserColorDataForm* form = nullptr;
};

} // namespace

TEST_F(DataWindowTest, ArrangementsPerBook)
{
    TUserColorDataForm& f = make(&owner);
    f.showForm();
    // showForm raised exactly one owner action, 2; with hasEntry false the defaults stand.
    EXPECT_EQ(owner.actions, std::vector<int>{2});
    EXPECT_EQ(f.EditName.text(), "Undefined");
    EXPECT_EQ(f.cbColorBook.itemIndex(), 0);
    EXPECT_EQ(f.stHlsCmy.caption(), "HLS");
    EXPECT_TRUE(f.PanelHls.visible());
    EXPECT_EQ(f.clientHeight(), 312);
    EXPECT_EQ(f.UserShape.brush().Color, 0xFFFFFFu);

    struct Case {
        int book;
        int height;
        int buttonsTop;
        const char* label;
        bool pantoneList;
    };
    // Book 4 alone shows the Pantone list and the 233-pixel height. Books 1 and 3 shrink the
    // window to 200. Going back to book 0 restores 312, the HLS label and the HLS panel.
    for (const Case c : {Case{1, 200, 159, "No Change", false}, Case{4, 233, 191, "No Change", true},
                         Case{3, 200, 159, "No Change", false}, Case{0, 312, 271, "HLS", false}}) {
        f.cbColorBook.userSelect(c.book);
        EXPECT_EQ(f.clientHeight(), c.height) << c.book;
        EXPECT_EQ(f.ButtonPanel.top(), c.buttonsTop) << c.book;
        EXPECT_EQ(f.stHlsCmy.caption(), c.label) << c.book;
        EXPECT_EQ(f.PantonePanel.visible(), c.pantoneList) << c.book;
        EXPECT_EQ(f.PanelHls.visible(), c.book == 0) << c.book;
    }
    // The label switches from HLS to CMY, and the CMY panel replaces the HLS panel.
    f.stHlsCmyClick();
    EXPECT_EQ(f.stHlsCmy.caption(), "CMY");
    EXPECT_TRUE(f.PanelCmy.visible());
    EXPECT_FALSE(f.PanelHls.visible());
}

TEST_F(DataWindowTest, PrinterEntryShowsItsReshapedCodeAndTheBookColour)
{
    owner.hasEntry = true;
    owner.handOver.Name = "Brick";
    // Kind 16 with page 7, number 3 makes the form choose book 1 and look up the code through the
    // fake book's CodeOf and FindCode.
    owner.handOver.Kind = 16;
    owner.handOver.Page = 7;
    owner.handOver.Number = 3;
    owner.handOver.Color = RGBQUAD{1, 1, 1, 0};
    TUserColorDataForm& f = make(&owner);
    f.EditingEntry = true;
    f.showForm();
    EXPECT_EQ(f.cbColorBook.itemIndex(), 1);
    EXPECT_EQ(f.EditSearch.text(), "12-03:04");
    EXPECT_EQ(f.LabelSearch.caption(), "Found");
    // The book's exact colour, not one rounded through hue, lightness and
    // saturation (the HLS editor is the chosen one).
    EXPECT_EQ(f.Colour, (RGBQUAD{30, 20, 10, 0}));
    EXPECT_EQ(f.PrinterHuePage, 12);
    EXPECT_EQ(f.ResultEntry().Page, 7);
    EXPECT_EQ(f.ResultEntry().Number, 3);
    EXPECT_EQ(f.ResultEntry().Kind, 16);

    // A code no book holds: not found, white swatch, colour kept, OK refused.
    f.EditSearch.setText("99-99:99");
    EXPECT_EQ(f.LabelSearch.caption(), "Not Found");
    EXPECT_EQ(f.Colour, (RGBQUAD{30, 20, 10, 0}));
    platform::DialogResponder r;
    // One OK is queued for the message box that the refused OK raises.
    r.answerMessage(platform::ModalResult::Ok);
    // Argument 0 is OK; it is refused because the search failed, so the owner's actions stay {2}.
    f.sbOkDelClick(0);
    EXPECT_EQ(owner.actions, std::vector<int>{2});
    // Delete needs only the current entry.
    f.sbOkDelClick(1);
    EXPECT_EQ(owner.actions, (std::vector<int>{2, 1}));
    EXPECT_FALSE(f.visible());
}

TEST_F(DataWindowTest, PrinterCodesAndSearchFields)
{
    struct Case {
        int book;
        const char* code;
        const char* field;
    };
    // Printer codes pad each part to two digits. A DV textile code whose first part has three
    // digits gives an empty field.
    const Case cases[] = {
        {ucbPrinter, "3-5:7", "030507"},      {ucbPrinter, "12-3:4", "120304"},  {ucbPrinter, "12-13:14", "121314"},
        {ucbDVTextile, "19-4052", "194052"},  {ucbDVTextile, "190-4052", ""},   {ucbPTTextile, "11-0601", "110601"},
        {ucbPT1000, "1205", "1205"},          {ucbDVStandard, "A12", "A12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchFieldCode(c.book, c.code), c.field) << c.code;
    EXPECT_EQ(PantoneSearchCode("PANTONE 19-4052 TCX"), "194052");
    // Kind 5 maps to the normal book, 16 to the printer book and 22 to the Pantone book; kind 21
    // matches none and gives -1.
    EXPECT_EQ(BookIndexOfKind(5, 0), ucbNormal);
    EXPECT_EQ(BookIndexOfKind(16, 4), ucbPrinter);
    EXPECT_EQ(BookIndexOfKind(22, 0), ucbPantone);
    EXPECT_EQ(BookIndexOfKind(21, 0), -1);
}

TEST_F(DataWindowTest, NameChecks)
{
    owner.taken = {"Red"};
    TUserColorDataForm& f = make(&owner);
    f.showForm();
    platform::DialogResponder r;
    // Two OKs are queued, one for each refused name below.
    r.answerMessage(platform::ModalResult::Ok).answerMessage(platform::ModalResult::Ok);
    // "Undefined" is refused as a name, and "RED" is refused because it clashes with the taken
    // "Red".
    f.EditName.setText("Undefined");
    f.sbOkDelClick(0);
    f.EditName.setText("RED");
    f.sbOkDelClick(0);
    ASSERT_EQ(r.shown().size(), 2u);
    // After a refusal the name field is left empty and the owner sees no new action.
    EXPECT_EQ(f.EditName.text(), "");
    EXPECT_EQ(owner.actions, std::vector<int>{2});
    f.EditName.setText("Sky");
    f.sbOkDelClick(0);
    // An accepted name raises action 0.
    EXPECT_EQ(owner.actions, (std::vector<int>{2, 0}));
    EXPECT_EQ(f.ResultEntry().Name, "Sky");
}

TEST_F(DataWindowTest, EditorsClampAndFollowEachOther)
{
    TUserColorDataForm& f = make(&owner);
    f.showForm();
    // 400 is clamped into the hue range and shown as 359.
    f.spEditHue.setText("400");
    EXPECT_EQ(f.spEditHue.text(), "359");
    EXPECT_EQ(f.HLS.Hue(), 359);
    // Hue 0, lightness 50 %, saturation 100 %: pure red.
    f.spEditHue.setText("0");
    f.spEditLig.setText("50");
    f.spEditSat.setText("100");
    // Blue-first RGBQUAD {0, 0, 255} is red 255.
    EXPECT_EQ(f.Colour, (RGBQUAD{0, 0, 255, 0}));
    EXPECT_EQ(f.UserShape.brush().Color, 0x0000FFu);
    // The CMY editor: cyan 255 takes the red away.
    f.stHlsCmyClick();
    // Cyan 255 leaves red 0, as CMY is 255 minus each RGB part.
    f.spEditCyan.setText("255");
    EXPECT_EQ(f.Colour.rgbRed, 0);
    // An entry edited in the CMY editor still reports kind 16.
    EXPECT_EQ(f.EntryAsColorData().GetKind(), 16);
}

TEST_F(DataWindowTest, PantoneCodesSearchTheShownBookWithoutSwitchingIt)
{
    // Book a has 20 records and book b has 5. The library selects b, and its working copy must
    // still hold 5 records after the data window searches it, which shows the window neither
    // switched books nor rewrote the copy.
    platform::CreateFolders(folder.file("color/Pantone"));
    folder.write("color/Pantone/a.pcl", pclsamples::BookText(pclsamples::Book(20, true)));
    TPclBook b = pclsamples::Book(5, true);
    // Record 3 carries a code of the field's form, 12-3456.
    b.Records[3] = MakePclRecord("0\t3\t\t7\t12-3456 TCX\tSky", 4, "");
    b.Records[3].Color.Rgb = RGBQUAD{9, 8, 7, 0};
    folder.write("color/Pantone/b.pcl", pclsamples::BookText(b));
    TDTPColorLibraryForm* library = EnsureDTPColorLibraryForm();
    library->SelectLibrary(0, "b", 1);
    TUserColorDataForm& f = make(nullptr, library);
    // The data window shows the book the library holds and leaves it there.
    EXPECT_EQ(f.PantoneComboBx.items(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(f.PantoneComboBx.text(), "b");
    TPclBook copy;
    ASSERT_TRUE(ReadPclBook(library->WorkingCopyPath, copy));
    EXPECT_EQ(copy.Records.size(), 5u);

    f.cbColorBook.userSelect(ucbPantone);
    // With the Pantone book chosen, the search field takes the mask whose empty text is "  -    ".
    EXPECT_EQ(f.EditSearch.text(), "  -    ");
    // Typing six digits fills the mask to "12-3456", which matches record 3's code, so the form
    // takes its colour and book number 3.
    f.EditSearch.setText("123456");
    EXPECT_EQ(f.EditSearch.text(), "12-3456");
    EXPECT_EQ(f.LabelSearch.caption(), "Found");
    EXPECT_EQ(f.Colour, (RGBQUAD{9, 8, 7, 0}));
    EXPECT_EQ(f.BookNumber, 3);
    f.EditName.setText("Mine");
    EXPECT_EQ(f.ResultEntry().PantoneColorName, "12-3456 TCX");
    EXPECT_EQ(f.ResultEntry().BookName, "b");
    EXPECT_EQ(f.ResultEntry().Kind, 22);
    EXPECT_EQ(f.EntryAsColorData().PantoneColorName, "12-3456 TCX");
    ASSERT_TRUE(ReadPclBook(library->WorkingCopyPath, copy));
    EXPECT_EQ(copy.Records.size(), 5u);
}

TEST_F(DataWindowTest, AsksItsOwnerForThePantoneBooks)
{
    FakeBooks books;
    owner.books = &books;
    TUserColorDataForm& f = make(&owner);
    // The combo box is filled from the owner's books when the form is made, before showForm, and
    // starts on ShownBook.
    EXPECT_EQ(f.PantoneComboBx.items(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(f.PantoneComboBx.itemIndex(), 1);
    f.showForm();
    f.cbColorBook.userSelect(ucbPantone);
    f.PantoneComboBx.userSelect(0);
    f.EditSearch.setText("123456");
    // Picking item 0 switches the owner's book once, then the search asks for the masked text
    // "12-3456". No select call is made.
    EXPECT_EQ(books.asked, (std::vector<std::string>{"switch Alpha 0", "find 12-3456"}));
    EXPECT_EQ(f.Colour, (RGBQUAD{3, 2, 1, 0}));
    // No page-layout window was needed.
    EXPECT_EQ(DTPColorLibraryForm, nullptr);
}

TEST_F(DataWindowTest, ModalUseInTheRealLoop)
{
    // No owner is given, so the form works from the Entry set here.
    TUserColorDataForm& f = make(nullptr);
    f.EditingEntry = true;
    f.Entry.Name = "Old";
    f.Entry.Kind = 16;
    f.Entry.Color = RGBQUAD{40, 50, 60, 0};
    // The callback runs inside the real modal loop. The watchdog flag shows whether the loop ended
    // on its own rather than being stopped.
    const auto run = testenv::RunRealModalLoop(f, [](platform::Form& w) {
        auto& d = dynamic_cast<TUserColorDataForm&>(w);
        d.EditName.setText("New");
        d.sbOK.simulateClick(5, 5);
    });
    EXPECT_FALSE(run.endedByWatchdog);
    EXPECT_EQ(run.result, platform::ModalResult::Ok);
    EXPECT_FALSE(platform::Application::ModalWindowActive());
    const TColorData c = f.EntryAsColorData();
    EXPECT_EQ(c.ColorName, "New");
    EXPECT_EQ(c.GetKind(), 16);
}

TEST(MaskEditTest, MaskSemantics)
{
    platform::Form host;
    platform::MaskEdit e(&host);
    int changes = 0;
    e.onChange = [&] { ++changes; };
    struct Case {
        const char* mask;
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {"00-0000;1", "", "  -    "},        {"00-00:00;1", "", "  -  :  "},
        {"00-0000;1", "190601", "19-0601"}, {"00-00:00;1", "030507", "03-05:07"},
        {"00-0000;1", "19", "19-    "},
    };
    // Each case clears the mask, sets plain text, then applies the mask. Typed digits fill the
    // digit places from the left, missing places stay blank, and the mask's literal characters
    // stay in the text.
    for (const Case& c : cases) {
        e.setEditMask({});
        e.setText(c.typed);
        e.setEditMask(c.mask);
        EXPECT_EQ(e.text(), c.text) << c.mask << " " << c.typed;
    }
    EXPECT_EQ(platform::EmptyMaskText("00-0000;1"), "  -    ");
    // Without the mask the field is a plain edit again.
    e.setEditMask({});
    e.setText("PT-3");
    EXPECT_EQ(e.text(), "PT-3");
    EXPECT_GT(changes, 0);
}

TEST_F(DataWindowTest, ThePrinterColourSystemAnswersWithoutARegisteredBook)
{
    // With the fake book unregistered, the lookup must fall to the printer colour system held in
    // the global PrinterColor.
    SetCodeBook(ucbPrinter, nullptr);
    TPrinterColor system;
    TPrinterColor* saved = PrinterColor;
    // The global points at a local here. It is put back right after showForm, before any check, so
    // it never outlives this test.
    PrinterColor = &system;
    // Hue page 12, saturation step 3, lightness 4 (1-based) is code 12-3:4.
    TPrinterColor code;
    // SetCode takes 0-based parts: hue page 11, saturation step 3, lightness 2 give code 12-3:4.
    code.SetCode(11, 3, 2);
    owner.hasEntry = true;
    owner.handOver.Name = "Brick";
    owner.handOver.Kind = 16;
    owner.handOver.Page = code.GetPage();
    owner.handOver.Number = code.GetNumber();
    owner.handOver.Color = RGBQUAD{1, 1, 1, 0};
    TUserColorDataForm& f = make(&owner);
    f.EditingEntry = true;
    f.showForm();
    PrinterColor = saved;
    EXPECT_EQ(f.EditSearch.text(), "12-03:04");
    EXPECT_EQ(f.LabelSearch.caption(), "Found");
    EXPECT_EQ(f.PrinterHuePage, 12);
    // PrinterNumber holds the lightness 4 and PrinterStep the saturation step 3.
    EXPECT_EQ(f.PrinterNumber, 4);
    EXPECT_EQ(f.PrinterStep, 3);
    EXPECT_EQ(f.ResultEntry().Page, code.GetPage());
    // The colour comes from the code's hue, lightness and saturation, unlike the fake book, which
    // hands back an exact RGB.
    EXPECT_EQ(f.Colour, HLS2RGBQUAD(code.Hue, code.Lightness, code.Saturation));
}
