#pragma once
// The five colour books the program opens at start-up. Each keeps the path of
// its book file; the colour entries come with the colour windows.

#include <string>

class TColourBook {
public:
    explicit TColourBook(std::string fileName = {}) : fileName_(std::move(fileName)) {}
    virtual ~TColourBook() = default;
    const std::string& FileName() const { return fileName_; }
    int Count() const { return 0; }

private:
    std::string fileName_;
};

class TPrinterColor : public TColourBook {
public:
    TPrinterColor() = default;
};

class TStandardColor : public TColourBook {
public:
    using TColourBook::TColourBook;
};

class TTextileColor : public TColourBook {
public:
    using TColourBook::TColourBook;
};

class TPantone1000 : public TColourBook {
public:
    using TColourBook::TColourBook;
};

class TPantoneTextile : public TColourBook {
public:
    using TColourBook::TColourBook;
};

// The program-wide books, created by the main window at start-up.
extern TPrinterColor* PrinterColor;
extern TStandardColor* StandardColor;
extern TTextileColor* TextileColor;
extern TPantone1000* Pantone1000;
extern TPantoneTextile* PantoneTextile;
