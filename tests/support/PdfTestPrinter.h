#pragma once
// A printer that writes a PDF file into a scratch folder, installed as the
// program's printer for the life of the object; the one before comes back
// when it goes. Without a file name it asks for its file when a job begins,
// its save dialog opening in the scratch folder.

#include "pictures/Printer.h"
#include "platform/ui/Printing.h"
#include "support/TestEnv.h"

#include <string>

namespace testenv {

class PdfTestPrinter {
public:
    explicit PdfTestPrinter(const std::string& fileName = {})
        : path(fileName.empty() ? std::string() : folder.file(fileName)), printer(folder.path()),
          previous_(Printer())
    {
        PrinterSettings settings;
        settings.printerName = kPdfPrinterName;
        settings.outputFile = path;
        printer.SetSettings(settings);
        SetPrinter(&printer);
    }
    ~PdfTestPrinter() { SetPrinter(previous_); }
    PdfTestPrinter(const PdfTestPrinter&) = delete;
    PdfTestPrinter& operator=(const PdfTestPrinter&) = delete;

    ScratchFolder folder;
    std::string path;
    platform::ToolkitPrinter printer;

private:
    IPrinter* previous_;
};

} // namespace testenv
