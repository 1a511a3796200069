/*
 * Holds two things for print tests: a fixture that prepares one language's data folder, global
 * font and hidden print-data form, and a table of named sheet cases. Each case takes that form and
 * a SheetDesign, fills one sheet or listing, and returns its pages. The cases run against the same
 * form, so each case reads back only the sheet it has just filled.
 */
#pragma once
// Every sheet and listing of the print dialog as a table of fills, and the
// report sheets as the program's first print job leaves them in a language,
// for the tests that look at every printed page.

#include "reports/forms/HiddenPrintDataForm.h"

#include "app/LanguageDataFolder.h"
#include "common/Common.h"
#include "platform/ui/Application.h"
#include "reports/CostSheet.h"
#include "reports/CourseListings.h"
#include "reports/EditionSheet.h"
#include "reports/StandardSheets.h"
#include "reports/YarnSheet.h"

#include "SheetDesigns.h"

#include <functional>
#include <memory>
#include <vector>

namespace sheets {

using report::Output;
using report::Page;
using report::Sheet;

// The report sheets as the print dialog's first job leaves them in a language.
struct Language {
    // The folder member is built before this body runs, so the language data is in place before
    // the form exists. The global font is also set before the form is created.
    explicit Language(const char* name) : folder(name)
    {
        GlobalFont = std::make_unique<platform::Font>();
        GlobalFont->name = DefaultUiFontName(0);
        ApplyKoreanFace(*GlobalFont);
        form = platform::CreateForm<THiddenPrintDataForm>();
    }
    // The body frees the form first, and the folder member is destroyed after it.
    ~Language() { platform::Form::Free(form); }
    // Copying is deleted because form is a raw pointer freed in the destructor. A copy would free
    // it a second time.
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    testenv::LanguageDataFolder folder;
    THiddenPrintDataForm* form = nullptr;
};

struct SheetCase {
    const char* name;
    // Fills sheets on the form from the design, then returns the pages of one output and sheet.
    std::function<std::vector<Page>(THiddenPrintDataForm&, SheetDesign&)> pages;
};

inline const SheetCase kSheets[] = {
    {"Simple", [](THiddenPrintDataForm& f, SheetDesign& d) {
         report::FillSimple(f.Sheets, d.context, f.Strings);
         return f.Sheets.PagesOf(Output::Composite, Sheet::Simple);
     }},
    {"Simple Landscape", [](THiddenPrintDataForm& f, SheetDesign& d) {
         report::FillSimpleLandscape(f.Sheets, d.context);
         return f.Sheets.PagesOf(Output::Template, Sheet::SimpleLandscape);
     }},
    {"Simulation Data", [](THiddenPrintDataForm& f, SheetDesign& d) {
         report::FillStandardSimulation(f.Sheets, d.context, f.Strings);
         return f.Sheets.PagesOf(Output::Template, Sheet::StandardSimulation);
     }},
    {"Design Image of the design window", [](THiddenPrintDataForm& f, SheetDesign& d) {
         // The two Design Image cases differ only in this integer argument, 0 here and 2 in the
         // next case.
         report::FillStandardDesignImage(f.Sheets, d.context, f.Strings, 0, d.chartPrintSettings);
         return f.Sheets.PagesOf(Output::Template, Sheet::StandardDesignImage);
     }},
    {"Design Image of bar 2", [](THiddenPrintDataForm& f, SheetDesign& d) {
         report::FillStandardDesignImage(f.Sheets, d.context, f.Strings, 2, d.chartPrintSettings);
         return f.Sheets.PagesOf(Output::Template, Sheet::StandardDesignImage);
     }},
    {"Design Data", [](THiddenPrintDataForm& f, SheetDesign& d) {
         report::FillStandardDesign(f.Sheets, d.context, f.Strings);
         return f.Sheets.PagesOf(Output::Composite, Sheet::StandardDesign);
     }},
    {"Yarn Data", [](THiddenPrintDataForm& f, SheetDesign& d) {
         report::FillStandardYarn(f.Sheets, d.context, f.Strings);
         return f.Sheets.PagesOf(Output::Composite, Sheet::StandardYarn);
     }},
    {"Yarn Data of the customer edition", [](THiddenPrintDataForm& f, SheetDesign& d) {
         // Takes the plant name from the design rather than from the form's strings.
         report::FillStandardYarnZorvik(f.Sheets, d.context, d.plantName);
         return f.Sheets.PagesOf(Output::Template, Sheet::StandardYarnZorvik);
     }},
    {"Cost Data", [](THiddenPrintDataForm& f, SheetDesign& d) {
         // The date is fixed text, so the same design prints the same page on every run.
         report::FillTotalCost(f.Sheets, d.context, PrintCostTable, "2024.05.27");
         return f.Sheets.PagesOf(Output::Template, Sheet::TotalCost);
     }},
    {"Course Data", [](THiddenPrintDataForm&, SheetDesign& d) {
         // Course and mm/Rack listings ignore the form and build their pages from the design and
         // its context alone.
         return report::CourseListingPages(d.context.elTexts, d.design.BarCount(), d.context.layerMode, true);
     }},
    {"mm/Rack Data", [](THiddenPrintDataForm&, SheetDesign& d) {
         return report::MmRackListingPages(d.design, d.context.layerMode);
     }},
};

} // namespace sheets
