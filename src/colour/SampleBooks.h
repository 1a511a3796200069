#pragma once
// Sample colour books for trying the colour windows and for tests and
// benchmarks. They are no real colour standard: the colours are a spread over
// hue and lightness and the PANTONE-layout books carry invented codes and
// names marked "SAMPLE". Written through each book's own Save.
//
//   Standard.dvk  DV standard pages 1 to 168, seven entries a page
//   Textile.dvk   DV textile pages 1001 to 2238, seven entries a page
//   Thousand.ptc  PANTONE 1000 layout, pages 1 to 148, seven entries a page,
//                 every seventh entry named "SAMPLE n"
//   Textile.ptc   PANTONE textile layout, pages 1 to 200, seven entries a page
//
// `pagesPerBook` (0: all) cuts each book to its first pages, for small books.

#include <string>

bool WriteSampleBooks(const std::string& folder, int pagesPerBook = 0);

// Makes `folder` and every folder above it that is missing, then writes the
// books into it. False with `error` saying what could not be done, in the
// system's words where it gives a reason.
bool MakeSampleBooks(const std::string& folder, int pagesPerBook, std::string& error);
