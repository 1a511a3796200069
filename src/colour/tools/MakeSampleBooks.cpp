// make-sample-books FOLDER [PAGES]: writes the four sample colour books
// (Standard.dvk, Textile.dvk, Thousand.ptc, Textile.ptc) into FOLDER, made
// when missing, to try the colour windows with: put them into the data
// folder's color folder. They are no real colour standard. PAGES cuts each
// book to its first pages.

#include "colour/SampleBooks.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FOLDER [PAGES]\n", argv[0]);
        return 2;
    }
    const int pages = argc == 3 ? std::atoi(argv[2]) : 0;
    std::string error;
    if (!MakeSampleBooks(argv[1], pages, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    return 0;
}
