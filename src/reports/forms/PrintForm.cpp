/*
 * Runs the print dialog. The user picks a mode, a data sheet (rgData is enabled only for mode
 * index 2), a chain display and, for the design image, a bar option. report::Dispatch maps the
 * mode and data indexes to a row naming the sheet, its printer slot, its setup kind and its
 * preview and print outputs. Preview and OK confirm or warn about the sheet, then runJob has
 * HiddenPrintDataForm fill, output and clear inside report::RunJob. FormCreate restores the
 * choices from the Printer section of Environment.ini and FormDestroy writes them back. Setup
 * changes the chosen template's printer and, for template rows, the slot name shown in the label.
 */
#include "reports/forms/PrintForm.h"

#include "common/Common.h"
#include "common/Edition.h"
#include "common/Helpers.h"
#include "common/forms/MainWindow.h"
#include "common/forms/WindowTexts.h"
#include "document/DesignDocument.h"
#include "lapping/forms/DesignForm.h"
#include "pictures/Printer.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ReportPrinting.h"
#include "reports/CostSheet.h"
#include "reports/CourseListings.h"
#include "reports/ReportJob.h"
#include "reports/StandardSheets.h"
#include "reports/forms/HiddenPrintDataForm.h"

TPrintForm* PrintForm = nullptr;

namespace {

constexpr const char* kSection = "Printer";
// Index into the Print language table.
constexpr int kPdfFileText = 58; // Print: the PDF writer's name in the printer line

// The same settings file from which the report sheets read the plant name.
std::string SettingsPath() { return JoinPath(DataDir, "Environment.ini"); }

// The text of a Data item of the edition.
std::string DataItemText(const TStringTable& t, report::Sheet sheet)
{
    switch (sheet) {
    case report::Sheet::StandardSimulation: return StringTableText(t, 12);
    case report::Sheet::StandardDesign: return StringTableText(t, 34);
    case report::Sheet::StandardDesignImage: return StringTableText(t, 40);
    case report::Sheet::StandardYarn: return StringTableText(t, 35);
    case report::Sheet::StandardYarnZorvik: return StringTableText(t, 35) + " (Zorvik)";
    case report::Sheet::TotalCost: return StringTableText(t, 39);
    case report::Sheet::CourseData: return StringTableText(t, 49);
    case report::Sheet::MmRackData: return StringTableText(t, 50);
    default: return {};
    }
}

} // namespace

TPrintForm::TPrintForm()
    : platform::Form(platform::FormKind::Dialog), lbPrinter(this), rgMode(this), rgData(this), gbOption(this),
      rbOption1(&gbOption), rbOption2(&gbOption), rbOption3(&gbOption), rbOption4(&gbOption), rbOption5(&gbOption),
      rbOption6(&gbOption), rbOption7(&gbOption), rbOption8(&gbOption), rgChain(this), rbCoursePrint1(this),
      rbCoursePrint2(this), btSetup(this), btPreview(this), btOk(this), btCancel(this)
{
    name = "PrintForm";
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onDestroy = [this] { FormDestroy(); };
    setStayOnTop(true);
    setClientSize(507, 432);

    // The texts are loaded in the constructor because the captions below need them before the form
    // is created.
    LoadWindowTexts(*this, Strings, "Print", "Print");
    const auto text = [this](int n) { return StringTableText(Strings, n); };

    lbPrinter.setBounds(16, 20, 470, 17);
    platform::Font bold = lbPrinter.font();
    bold.bold = true;
    lbPrinter.setFont(bold);
    rgMode.setBounds(16, 45, 473, 80);
    rgData.setBounds(16, 134, 281, 186);
    gbOption.setBounds(304, 134, 185, 186);
    // Vertical positions inside gbOption for options 1 to 8.
    const int optionTops[] = {16, 35, 55, 77, 99, 120, 141, 162};
    for (int k = 1; k <= 8; ++k)
        Option(k).setBounds(8, optionTops[k - 1], 170, 17);
    rgChain.setBounds(16, 325, 473, 61);
    rbCoursePrint1.setBounds(312, 341, 170, 17);
    rbCoursePrint2.setBounds(312, 363, 170, 17);
    btSetup.setBounds(17, 395, 80, 25);
    btPreview.setBounds(97, 395, 80, 25);
    btOk.setBounds(329, 395, 80, 25);
    btCancel.setBounds(409, 395, 80, 25);

    rgMode.onClick = [this] { rgModeClick(); };
    rgData.onClick = [this] { rgDataClick(); };
    rbCoursePrint1.onClick = [this] { rbCoursePrint1Click(); };
    rbCoursePrint2.onClick = [this] { rbCoursePrint2Click(); };
    btSetup.onClick = [this] { btSetupClick(); };
    btPreview.onClick = [this] { btPreviewClick(); };
    btOk.onClick = [this] { btOkClick(); };
    btOk.setDefault(true);
    btCancel.onClick = [this] { btCancelClick(); };
    btCancel.setCancel(true);
    btCancel.setModalResult(platform::ModalResult::Cancel);

    rgMode.setCaption(text(30));
    rgMode.setItems({text(32), text(33), text(31)});
    rgMode.setItemIndex(0);
    rgData.setCaption(text(11));
    std::vector<std::string> items;
    // Built from report::DataItems with the same edition flag that Chosen passes to
    // report::Dispatch.
    for (report::Sheet s : report::DataItems(IsZorvik()))
        items.push_back(DataItemText(Strings, s));
    rgData.setItems(items);
    rgData.setItemIndex(0);
    rgChain.setCaption(text(36));
    rgChain.setItems({text(37), text(38)});
    rgChain.setItemIndex(0);
    gbOption.setCaption(text(41));
    rbOption1.setCaption(text(42));
    rbOption2.setCaption(text(43));
    // Without a main window, layerMode is 0 and the language layer texts are used.
    const std::int32_t layerMode = MainWindow() ? MainWindow()->layerMode() : 0;
    const int layerTexts[] = {44, 45, 46, 47, 48, 53}; // Layer6 is 53
    // Options 3 to 8 are single bars. With a layer mode set, option 3 reads "GB1" and option 8
    // reads "GB6"; otherwise they read texts 44 to 48 and 53.
    for (int k = 3; k <= 8; ++k)
        Option(k).setCaption(layerMode != 0 ? "GB" + std::to_string(k - 2) : text(layerTexts[k - 3]));
    rbOption1.setChecked(true);
    rbCoursePrint1.setCaption(text(51));
    rbCoursePrint2.setCaption(text(52));
    rbCoursePrint1.setChecked(true);
    btPreview.setCaption(text(16));
    setCaption(StringTableText(CommonStrings, 86));
    btSetup.setCaption(StringTableText(CommonStrings, 18));
    btOk.setCaption(StringTableText(CommonStrings, 7));
    btCancel.setCaption(StringTableText(CommonStrings, 8));
    centerOnScreen();
}

TPrintForm::~TPrintForm()
{
    if (PrintForm == this)
        PrintForm = nullptr;
}

// Out-of-range k is clamped: 0 gives rbOption1 and 9 gives rbOption8.
platform::RadioButton& TPrintForm::Option(int k)
{
    platform::RadioButton* options[] = {&rbOption1, &rbOption2, &rbOption3, &rbOption4,
                                        &rbOption5, &rbOption6, &rbOption7, &rbOption8};
    return *options[std::clamp(k, 1, 8) - 1];
}

int TPrintForm::barCount() const { return CurrentDesign().header.Bar; }

void TPrintForm::FormCreate()
{
    const platform::IniFile ini(SettingsPath());
    // a stored index beyond the items selects the last one, a negative one the first
    rgMode.setItemIndex(report::ClampItemIndex(ini.readInteger(kSection, "Style", 0), rgMode.count()));
    rgData.setItemIndex(report::ClampItemIndex(ini.readInteger(kSection, "Data", 0), rgData.count()));
    rgChain.setItemIndex(report::ClampItemIndex(ini.readInteger(kSection, "Chain", 0), rgChain.count()));
    ApplyFont();
    // A stored bar option counts only if the design has that bar. For example, a stored 5 with two
    // bars falls back to option 1.
    const int option = ini.readInteger(kSection, "Option", 1);
    if (option == 1 || option == 2 || (option >= 3 && option <= 8 && barCount() >= option - 2))
        Option(option).setChecked(true);
    else
        rbOption1.setChecked(true);
    setClientSize(507, 432);
}

void TPrintForm::FormShow()
{
    // Without a report printer, the label keeps its current caption.
    if (platform::ReportPrinterAvailable())
        UpdatePrinterLabel();
}

void TPrintForm::FormDestroy()
{
    platform::IniFile ini(SettingsPath());
    ini.writeInteger(kSection, "Style", rgMode.itemIndex());
    ini.writeInteger(kSection, "Data", rgData.itemIndex());
    ini.writeInteger(kSection, "Chain", rgChain.itemIndex());
    // Option is written only when some option is checked (CheckedOption returns 1 to 8), so an
    // empty choice keeps the last stored value.
    if (const int option = CheckedOption())
        ini.writeInteger(kSection, "Option", option);
}

void TPrintForm::ApplyFont()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    // The label was made bold in the constructor, and the language font is applied to its own copy
    // of that font.
    platform::Font label = lbPrinter.font();
    ApplyLanguageFont(label);
    lbPrinter.setFont(label);
}

// Returns the first checked option from 1 to 8, or 0 when none is checked. const_cast is there
// because Option is not const.
int TPrintForm::CheckedOption() const
{
    for (int k = 1; k <= 8; ++k)
        if (const_cast<TPrintForm*>(this)->Option(k).checked())
            return k;
    return 0;
}

// Maps the option to the bar passed as the fill's option. None or option 1 gives 0 (the design
// window), option 2 gives 1, and options 3 to 8 give bar k-2. For example, option 5 gives bar 3,
// or nullopt when the design has fewer than 3 bars.
std::optional<int> TPrintForm::designImageBar() const
{
    const int k = CheckedOption();
    if (k <= 1)
        return 0;
    if (k == 2)
        return 1; // all bars: the preview shows the first
    if (barCount() < k - 2)
        return std::nullopt;
    return k - 2;
}

// Empty when the mode and data pair has no dispatch row; every caller checks for that.
std::optional<report::DispatchRow> TPrintForm::Chosen() const
{
    return report::Dispatch(rgMode.itemIndex(), rgData.itemIndex(), IsZorvik());
}

void TPrintForm::applyOptionRule()
{
    // The options are live only for the design image sheet, and a bar option only for an existing
    // bar. With two bars, options 3 and 4 are enabled and 5 to 8 are not.
    const bool designImage =
        rgData.enabled() && Chosen() && Chosen()->sheet == report::Sheet::StandardDesignImage;
    gbOption.setEnabled(designImage);
    rbOption1.setEnabled(designImage);
    rbOption2.setEnabled(designImage);
    for (int k = 3; k <= 8; ++k)
        Option(k).setEnabled(designImage && barCount() >= k - 2);
}

void TPrintForm::rgModeClick()
{
    rgData.setEnabled(rgMode.itemIndex() == 2);
    applyOptionRule();
    UpdatePrinterLabel();
}

void TPrintForm::rgDataClick()
{
    applyOptionRule();
    UpdatePrinterLabel();
}

// Each click sets the other button to the opposite state, so exactly one of the pair stays
// checked.
void TPrintForm::rbCoursePrint1Click() { rbCoursePrint2.setChecked(!rbCoursePrint1.checked()); }
void TPrintForm::rbCoursePrint2Click() { rbCoursePrint1.setChecked(!rbCoursePrint2.checked()); }

void TPrintForm::UpdatePrinterLabel()
{
    const auto row = Chosen();
    // With no row, a negative slot or no report sheets, the label keeps its caption; the form is
    // still repainted.
    if (row && row->slot >= 0 && HiddenPrintDataForm) {
        // the PDF writer is named in the dialog's language; a print queue by its own name
        std::string name = HiddenPrintDataForm->PrinterNames[static_cast<std::size_t>(row->slot)];
        if (name == kPdfPrinterName && !StringTableText(Strings, kPdfFileText).empty())
            name = StringTableText(Strings, kPdfFileText);
        lbPrinter.setCaption(StringTableText(CommonStrings, 87) + " : " + name);
    }
    repaint();
}

void TPrintForm::btSetupClick()
{
    // Nothing happens without a row, the report sheets or a report printer.
    const auto row = Chosen();
    if (!row || !HiddenPrintDataForm || !platform::ReportPrinterAvailable())
        return;
    report::Template& t = HiddenPrintDataForm->Sheets.Of(row->sheet);
    PrinterSettings settings = t.printer;
    // A template with no printer of its own starts the setup dialog from the global Printer's
    // settings.
    if (settings.printerName.empty() && Printer())
        settings = Printer()->Settings();
    // The template changes only when the setup dialog is accepted.
    if (platform::Dialogs::PrinterSetup(settings))
        t.printer = settings;
    // The slot name is refreshed even after a cancelled setup; an empty printer name shows the
    // current report printer.
    if (row->setup == report::SetupKind::Template && row->slot >= 0) {
        const std::string name =
            t.printer.printerName.empty() ? platform::CurrentReportPrinterName() : t.printer.printerName;
        HiddenPrintDataForm->PrinterNames[static_cast<std::size_t>(row->slot)] = name;
    }
    UpdatePrinterLabel();
}

// Fill, preview or print, and clear run as one job in report::RunJob, and any failure is shown
// here. The return value says whether the fill succeeded, which the OK button's bar loop uses to
// stop.
bool TPrintForm::runJob(report::Sheet sheet, int option, bool preview, report::Output output)
{
    // Callers check HiddenPrintDataForm before calling.
    THiddenPrintDataForm* sheets = HiddenPrintDataForm;
    const int chain = rgChain.itemIndex();
    const report::JobOutcome outcome = report::RunJob({
        [&] { return sheets->Fill(sheet, chain, option); },
        [&] {
            if (preview)
                sheets->Preview(output, sheet);
            else
                sheets->Print(output, sheet);
        },
        [&] { sheets->ClearPrintObjects(); },
    });
    if (outcome.failure)
        platform::Dialogs::Message(platform::MessageKind::Error, *outcome.failure);
    return outcome.filled;
}

bool TPrintForm::confirmSheet(report::Sheet sheet)
{
    // Only the simple landscape sheet, and only for a design whose yarns it cannot all list, asks
    // first; Cancel returns false and the job does not start.
    if (sheet != report::Sheet::SimpleLandscape || !report::LandscapeOmitsYarns(CurrentDesign()))
        return true;
    const std::string text = StringTableText(Strings, 55).empty()
                                 ? "This sheet lists only the first yarn of each bar."
                                 : StringTableText(Strings, 55);
    return platform::Dialogs::Message(platform::MessageKind::Warning, text, platform::Buttons::OkCancel)
           == platform::ModalResult::Ok;
}

// These warnings only inform: the job still runs after them.
void TPrintForm::warnBeforeSheet(report::Sheet sheet)
{
    if (sheet != report::Sheet::TotalCost && sheet != report::Sheet::StandardYarnZorvik)
        return;
    const auto text = [this](int n) { return StringTableText(Strings, n); };
    const DesignDocument& design = CurrentDesign();
    if (sheet == report::Sheet::TotalCost) {
        // the sheet divides by these; a zero prints "-" in every figure it reaches
        const auto zero = report::ZeroCostDivisors(design);
        if (!zero.empty()) {
            // The zero divisors are joined with ", ", for example "A, B".
            std::string names;
            for (const auto& n : zero)
                names += (names.empty() ? "" : ", ") + n;
            platform::Dialogs::Message(platform::MessageKind::Warning, text(56) + " " + names);
        }
    }
    // The cost sheet and the edition sheet have different yarn row limits.
    const std::size_t room =
        sheet == report::Sheet::TotalCost ? report::kCostSheetYarnRows : report::kEditionSheetYarnRows;
    if (report::YarnsInUse(design) > room) {
        std::string warning = text(57);
        // Only the first "{n}" in the text is replaced by the row limit.
        if (const auto at = warning.find("{n}"); at != std::string::npos)
            warning.replace(at, 3, std::to_string(room));
        platform::Dialogs::Message(platform::MessageKind::Warning, warning);
    }
}

void TPrintForm::btPreviewClick()
{
    const auto row = Chosen();
    // A cancelled confirmation returns before the modal result is set, so the dialog stays open.
    if (row && !confirmSheet(row->sheet))
        return; // back to the dialog
    if (row && HiddenPrintDataForm) {
        int option = 0;
        bool run = true;
        if (row->sheet == report::Sheet::StandardDesignImage) {
            if (const auto n = designImageBar()) {
                option = *n;
            } else {
                // A bar option beyond the design's bars gives a message instead of a job.
                platform::Dialogs::ShowMessage(StringTableText(MessageStrings, 76));
                run = false;
            }
        }
        // Course data takes option 1 (number runs outlined) when the second course-print button is
        // checked.
        if (row->sheet == report::Sheet::CourseData)
            option = rbCoursePrint2.checked() ? 1 : 0;
        if (run) {
            warnBeforeSheet(row->sheet);
            // The dialog is disabled while the job runs and enabled again afterwards.
            setEnabled(false);
            runJob(row->sheet, option, true, row->preview);
            setEnabled(true);
        }
    }
    // Every path that gets past the confirmation ends with modal result Yes, whether or not a job
    // ran.
    setModalResult(platform::ModalResult::Yes);
}

void TPrintForm::btOkClick()
{
    const auto row = Chosen();
    // Each early return leaves the dialog open without a modal result.
    if (!row || !HiddenPrintDataForm || !confirmSheet(row->sheet))
        return;
    if (!platform::ReportPrinterAvailable()) {
        // say so and stay open, so the user can set a printer up or preview
        platform::Dialogs::Message(platform::MessageKind::Error, StringTableText(Strings, 54).empty()
                                                                   ? "No printer is available."
                                                                   : StringTableText(Strings, 54));
        return;
    }
    warnBeforeSheet(row->sheet);
    if (row->sheet == report::Sheet::StandardDesignImage) {
        // Option 2 prints every bar, from 1 up to the design's bar count.
        if (CheckedOption() == 2) {
            // The bars' jobs form one run: a PDF file is asked for once and
            // holds every bar; a print queue still takes a job per bar. A
            // refused production number ends the whole run, not one bar's job.
            PrintRun run(Printer());
            for (int bar = 1; bar <= barCount(); ++bar)
                if (!runJob(row->sheet, bar, false, row->print))
                    break;
            // A failed PrintRun finish is reported with the printer's last error.
            if (!run.Finish())
                platform::Dialogs::Message(platform::MessageKind::Error, Printer()->LastError());
        } else if (const auto n = designImageBar()) {
            runJob(row->sheet, *n, false, row->print);
        }
    } else if (row->print == report::Output::CourseDataChecked) {
        // the course data prints only what the EL view shows
        if (!DesignForm || DesignForm->Data.ELMode == 0) {
            platform::Dialogs::Message(platform::MessageKind::Information, report::kSetElModeText,
                                       platform::Buttons::Ok, report::kNoticeCaption);
            return;
        }
        // The checked course data output prints as report::Output::Composite.
        runJob(row->sheet, rbCoursePrint2.checked() ? 1 : 0, false, report::Output::Composite);
    } else {
        runJob(row->sheet, 0, false, row->print);
    }
    setModalResult(platform::ModalResult::Ok);
}

// Closing goes through the button's Cancel modal result and FormDestroy saves the choices; nothing
// is filled.
void TPrintForm::btCancelClick() { close(); }
