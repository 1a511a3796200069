/*
 * Runs the production record window for the open design. The constructor lays out four panels of
 * fields and a remarks memo and puts default texts in the number fields. FormCreate sets the
 * language captions and collects once, so the record starts from those defaults. CollectData
 * copies window to record (Data, the design's metaData) and to the design header, checking every
 * number before it writes anything; ShowData copies the other way. ShowHeaderFields refreshes the
 * read-only measure fields from the main window's document on every show, collect and ShowData.
 * The logo button loads a picture into Data.Logo and says why a load was refused.
 */
#include "reports/forms/MetaDataForm.h"

#include "common/Common.h"
#include "common/Helpers.h"
#include "common/forms/MainWindow.h"
#include "common/forms/WindowTexts.h"
#include "document/DesignDocument.h"
#include "document/MainDataSection.h"
#include "platform/sys/BusyWait.h"
#include "platform/sys/Convert.h"
#include "platform/ui/Dialogs.h"
#include "reports/LogoPicture.h"
#include "reports/ProductionFigures.h"
#include "reports/ReportPage.h"
#include "reports/ReportTexts.h"
#include "platform/sys/UserText.h"

#include <initializer_list>
#include <string>
#include <optional>

TMetaDataForm* MetaDataForm = nullptr;

namespace {

// Indexes into Strings, with English fallbacks where they are used.
constexpr int kLogoFilter = 22; // MetaData: the picture filter of the logo dialog
constexpr int kLogoUnreadable = 24; // MetaData: a file that cannot be read as a picture

// Only moves the label: it keeps the width and height it already has.
void place(platform::Label& label, const std::string& caption, int left, int top)
{
    label.setCaption(caption);
    label.setBounds(left, top, label.width(), label.height());
}

} // namespace

// Labels and edits are children of their panel, so their bounds below are relative to that panel.
// Data binds to the metaData of the design that is current at construction.
TMetaDataForm::TMetaDataForm()
    : platform::Form(platform::FormKind::ToolWindow), pnFabric(this), pnMachine(this), pnMeasures(this),
      pnTest(this), lbName(&pnFabric), lbCode(&pnFabric), lbResponsible(&pnFabric), lbTime(&pnFabric),
      lbMachineName(&pnMachine), lbHours(&pnMachine), lbRPM(&pnMachine), lbEfficiency(&pnMachine),
      lbPercent(&pnMachine, "%"), lbCountOfW(&pnMachine), lbMWidth(&pnMeasures), lbMGauge(&pnMeasures),
      lbMCPC(&pnMeasures), lbSWidth(&pnMeasures), lbSGauge(&pnMeasures), lbSCPC(&pnMeasures), lbTestWeight(&pnTest),
      lbGram(&pnTest, "g"), lbTest(&pnTest), lbTestX(&pnTest, "X"), lbTestUnit(&pnTest, "cm*cm"),
      lbCutYard(&pnTest), lbLogoImage(&pnTest), edName(&pnFabric), edCode(&pnFabric), edResponsible(&pnFabric),
      edTime(&pnFabric), edMachineName(&pnMachine), edHours(&pnMachine), edRPM(&pnMachine),
      edEfficiency(&pnMachine), edCountOfW(&pnMachine), edMWidth(&pnMeasures), edMGauge(&pnMeasures),
      edMCPC(&pnMeasures), edSWidth(&pnMeasures), edSGauge(&pnMeasures), edSCPC(&pnMeasures),
      edTestWeight(&pnTest), edTestWidth(&pnTest), edTestHeight(&pnTest), edCutYard(&pnTest), imgLogoImage(&pnTest),
      btnLogoImage(&pnTest), gbDetail(this), mmDetail(&gbDetail), Data(CurrentDesign().metaData)
{
    name = "MetaDataForm";
    setClientSize(528, 590);
    setStayOnTop(true);

    for (platform::Panel* p : {&pnFabric, &pnMachine, &pnMeasures, &pnTest})
        p->setBevel(platform::Bevel::Raised);
    pnFabric.setBounds(4, 4, 520, 84);
    pnMachine.setBounds(4, 92, 520, 84);
    pnMeasures.setBounds(4, 180, 520, 84);
    pnTest.setBounds(4, 268, 520, 140);
    gbDetail.setBounds(4, 412, 520, 174);
    mmDetail.setBounds(8, 18, 504, 148);

    struct Field {
        platform::Edit& edit;
        const char* name;
        int left, top, width;
        const char* text;
    };
    // Each row gives an edit its name, its position inside its panel (height is always 24) and its
    // first text; the number fields start from working defaults such as 1770 RPM, 24 hours, 85
    // percent, two widths and a 10 by 10 test piece.
    const Field fields[] = {
        {edName, "edName", 130, 8, 130, ""},       {edCode, "edCode", 380, 8, 130, ""},
        {edResponsible, "edResponsible", 130, 46, 130, ""}, {edTime, "edTime", 380, 46, 130, ""},
        {edMachineName, "edMachineName", 130, 8, 130, ""},  {edHours, "edHours", 380, 8, 60, "24"},
        {edRPM, "edRPM", 130, 46, 60, "1770"},     {edEfficiency, "edEfficiency", 300, 46, 40, "85"},
        {edCountOfW, "edCountOfW", 460, 46, 50, "2"},
        {edMWidth, "edMWidth", 85, 8, 70, ""},     {edMGauge, "edMGauge", 275, 8, 60, ""},
        {edMCPC, "edMCPC", 452, 8, 60, ""},        {edSWidth, "edSWidth", 85, 46, 70, ""},
        {edSGauge, "edSGauge", 275, 46, 60, ""},   {edSCPC, "edSCPC", 452, 46, 60, ""},
        {edTestWeight, "edTestWeight", 130, 8, 80, "0.00"}, {edTestWidth, "edTestWidth", 130, 40, 50, "10"},
        {edTestHeight, "edTestHeight", 200, 40, 50, "10"},  {edCutYard, "edCutYard", 130, 72, 80, "100"},
    };
    for (const Field& f : fields) {
        f.edit.name = f.name;
        f.edit.setBounds(f.left, f.top, f.width, 24);
        f.edit.setText(f.text);
    }
    // the design header gives back no more of the fabric code
    edCode.setMaxBytes(static_cast<int>(kMainDataTextLimit));
    // These fields only display values, which ShowHeaderFields fills: the design name and the
    // design's and simulation's width, gauge and courses per cm.
    for (platform::Edit* e : {&edName, &edMWidth, &edMGauge, &edMCPC, &edSWidth, &edSGauge, &edSCPC}) {
        e->setEnabled(false);
        e->setColor(platform::colors::Silver);
    }
    imgLogoImage.name = "imgLogoImage";
    imgLogoImage.setBounds(340, 40, 161, 50);
    imgLogoImage.setStretch(true);
    btnLogoImage.name = "btnLogoImage";
    btnLogoImage.setBounds(340, 100, 161, 25);
    mmDetail.name = "mmDetail";

    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    btnLogoImage.onClick = [this] { btnLogoImageClick(); };
    // Enter in the test width field moves focus to the test height.
    edTestWidth.onKeyPress = [this](char& key) { edTestWidthKeyPress(key); };
}

TMetaDataForm::~TMetaDataForm()
{
    // The same guard as the other forms: only the registered instance clears the global.
    if (MetaDataForm == this)
        MetaDataForm = nullptr;
}

void TMetaDataForm::FormCreate()
{
    LoadWindowTexts(*this, Strings, "MetaData", "Production Data");
    const auto text = [this](int i) { return StringTableText(Strings, i); };
    // Each label gets a language text by index and a position inside its panel; unit labels such
    // as "%" and "g" keep fixed text.
    place(lbName, text(16), 8, 12);
    place(lbCode, text(17), 270, 12);
    place(lbResponsible, text(19), 8, 50);
    place(lbTime, text(2), 270, 50);
    place(lbMachineName, text(1), 8, 12);
    place(lbHours, text(10), 270, 12);
    place(lbRPM, text(3), 8, 50);
    place(lbEfficiency, text(11), 200, 50);
    place(lbPercent, "%", 344, 50);
    place(lbCountOfW, text(12), 370, 50);
    place(lbMWidth, text(4), 8, 12);
    place(lbMGauge, text(5), 165, 12);
    place(lbMCPC, text(6), 345, 12);
    place(lbSWidth, text(13), 8, 50);
    place(lbSGauge, text(14), 165, 50);
    place(lbSCPC, text(15), 345, 50);
    place(lbTestWeight, text(8), 8, 12);
    place(lbGram, "g", 214, 12);
    place(lbTest, text(7), 8, 44);
    place(lbTestX, "X", 186, 44);
    place(lbTestUnit, "cm*cm", 254, 44);
    place(lbCutYard, text(9), 8, 76);
    place(lbLogoImage, text(20), 340, 12);
    btnLogoImage.setCaption(text(21));
    gbDetail.setCaption(text(18));
    // The record starts with the window's first texts (RPM 1770, 24 hours...).
    CollectData();
}

void TMetaDataForm::FormShow() { ShowHeaderFields(); }

// Without a main window the fields keep whatever they show. Measures are shown to two decimals,
// except the design's gauge, which is shown as a whole number.
void TMetaDataForm::ShowHeaderFields()
{
    IMainWindow* main = MainWindow();
    if (!main)
        return;
    const DesignDocument& design = main->document();
    edName.setText(report::PrintDesignName(design.header.FilePath));
    edMWidth.setText(FormatFixed(2, design.header.Width));
    edMCPC.setText(FormatFixed(2, design.header.Cpc));
    edMGauge.setText(std::to_string(design.header.Gauge));
    edSWidth.setText(FormatFixed(2, design.simulation.Width));
    edSCPC.setText(FormatFixed(2, design.simulation.CoursesPerCm));
    edSGauge.setText(FormatFixed(2, design.simulation.WalesPerInch));
}

bool TMetaDataForm::CollectData()
{
    // The read-only fields are refreshed first, so the window shows the design that the collection
    // is about to write to.
    ShowHeaderFields();
    // Every number first: a field that holds none stops the collection
    // before anything is taken.
    struct Number {
        platform::Edit& edit;
        const platform::Label& label;
        bool whole;
        double value = 0;
    };
    // The order is fixed: numbers[0] to numbers[7] are read by position below. Width and height
    // both name lbTest in messages, since one label covers both fields.
    Number numbers[] = {
        {edRPM, lbRPM, true},          {edHours, lbHours, false},         {edEfficiency, lbEfficiency, true},
        {edCountOfW, lbCountOfW, true}, {edTestWidth, lbTest, false},     {edTestHeight, lbTest, false},
        {edTestWeight, lbTestWeight, false}, {edCutYard, lbCutYard, true},
    };
    for (Number& n : numbers) {
        try {
            // Whole fields go through StrToInt and the others through StrToFloat. For example,
            // "abc" in the RPM field throws, the message reads "<RPM caption>: <conversion
            // error>", and CollectData returns false with Data and the header untouched.
            n.value = n.whole ? platform::StrToInt(n.edit.text()) : platform::StrToFloat(n.edit.text());
        } catch (const platform::EConvertError& e) {
            // An empty caption falls back to the edit's own name, so the message always names some
            // field.
            const std::string field = n.label.caption().empty() ? n.edit.name : n.label.caption();
            // The window is shown and raised and the bad field focused before the message, so the
            // user lands on the field to correct.
            showForm();
            bringToFront();
            n.edit.setFocus();
            platform::Dialogs::Message(platform::MessageKind::Error, field + ": " + e.what());
            return false;
        }
    }
    IMainWindow* main = MainWindow();
    // Without a main window, the fabric code, courses per cm and first remark are not written, but
    // the rest of the record still is.
    MainData* header = main ? &main->document().header : nullptr;
    if (header)
        header->FabricCode = edCode.text();
    Data.MachineName = edMachineName.text();
    Data.ProductionDate = edTime.text();
    Data.Department = edResponsible.text();
    // Whole fields were parsed as int, so these casts give back exactly the typed value.
    Data.RPM = static_cast<std::int32_t>(numbers[0].value);
    if (header)
        Data.CoursesPerCm = header->Cpc;
    Data.Hours = numbers[1].value;
    Data.Efficiency = static_cast<std::int32_t>(numbers[2].value);
    Data.WidthCount = static_cast<std::int32_t>(numbers[3].value);
    // Computed only after RPM, courses per cm, hours, efficiency and width count are all set from
    // this collection.
    Data.DailyProduction = DailyProduction(Data.RPM, Data.CoursesPerCm, Data.Hours, Data.Efficiency, Data.WidthCount);
    Data.TestWidth = numbers[4].value;
    Data.TestHeight = numbers[5].value;
    Data.TestWeight = numbers[6].value;
    Data.CutYard = static_cast<std::int32_t>(numbers[7].value);

    // The memo's whole text, as the user sees it: shown again, it is the
    // same text, character for character.
    const std::string whole = mmDetail.text();
    // Remarks end up with exactly one entry, the memo's whole text; the header keeps only its
    // first line, cut to kMainDataTextLimit.
    Data.Remarks.clear();
    if (header)
        header->FirstRemark = FirstRemarkLine(whole, kMainDataTextLimit);
    Data.Remarks.push_back(whole);
    return true;
}

// Formats mirror what collection reads back: whole numbers in plain digits, hours and test size to
// two decimals, test weight to three.
void TMetaDataForm::ShowData()
{
    ShowHeaderFields();
    if (IMainWindow* main = MainWindow())
        edCode.setText(main->document().header.FabricCode);
    edMachineName.setText(Data.MachineName);
    edTime.setText(Data.ProductionDate);
    edResponsible.setText(Data.Department);
    edRPM.setText(std::to_string(Data.RPM));
    edEfficiency.setText(std::to_string(Data.Efficiency));
    edCountOfW.setText(std::to_string(Data.WidthCount));
    edCutYard.setText(std::to_string(Data.CutYard));
    edHours.setText(FormatFixed(2, Data.Hours));
    edTestWidth.setText(FormatFixed(2, Data.TestWidth));
    edTestHeight.setText(FormatFixed(2, Data.TestHeight));
    edTestWeight.setText(FormatFixed(3, Data.TestWeight));
    mmDetail.setText(RemarksText(Data));
    showLogo();
}

void TMetaDataForm::showLogo()
{
    // Without a logo object, a handle or a positive size, the image is cleared instead of showing
    // a stale picture.
    const ImageRecord* logo = Data.Logo ? Data.Logo->GetHandle() : nullptr;
    if (!logo || logo->width <= 0 || logo->height <= 0) {
        imgLogoImage.clearPicture();
        return;
    }
    imgLogoImage.setPicture(platform::ViewOf(*logo));
}

void TMetaDataForm::btnLogoImageClick()
{
    platform::FileDialogOptions options;
    options.filter = StringTableText(Strings, kLogoFilter);
    // An empty language text falls back to a built-in filter for bmp and jpeg files.
    if (options.filter.empty())
        options.filter = "Pictures (*.bmp *.jpg *.jpeg)|*.bmp;*.jpg;*.jpeg";
    // Cancelling the file dialog leaves everything unchanged.
    if (!platform::Dialogs::OpenFile(options))
        return;
    // A file that cannot be read, and one too large for the design file, is
    // refused with a word why, as the capture window refuses a picture; the
    // logo stays as it was.
    if (!Data.Logo)
        return;
    // The logo is redrawn before shown() is called, and every message below comes after it.
    platform::InputDroppedUntilShown beforeItShows;
    imagefile::Beyond beyond = imagefile::Beyond::None;
    // beyond is filled for the TooLarge case and names the limit in that warning.
    const LogoLoad load = LoadLogoPicture(options.fileName, *Data.Logo, &beyond);
    if (load == LogoLoad::Loaded)
        showLogo();
    beforeItShows.shown();
    switch (load) {
    case LogoLoad::Loaded: break;
    case LogoLoad::Unreadable: {
        std::string said = StringTableText(Strings, kLogoUnreadable);
        if (said.empty())
            said = "The picture cannot be read.";
        // The file name goes on its own line, passed through IsolateUserText.
        platform::Dialogs::Message(platform::MessageKind::Error, said + "\n" + platform::IsolateUserText(options.fileName));
        break;
    }
    // The user called the read off: the logo stays as it was, unsaid.
    case LogoLoad::Cancelled: break;
    case LogoLoad::TooLarge:
        platform::Dialogs::Message(platform::MessageKind::Warning,
                                   LogoTooLargeMessage(Strings, beyond) + "\n" + platform::IsolateUserText(options.fileName));
        break;
    }
}

void TMetaDataForm::edTestWidthKeyPress(char& key)
{
    // Other keys pass through to the field unchanged.
    if (key != platform::keys::Enter)
        return;
    // Clearing the key consumes Enter, so the field does not get it.
    key = 0;
    edTestHeight.setFocus();
}
