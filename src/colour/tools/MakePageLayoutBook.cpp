// Builds a page-layout colour book (*.pcl) from a tab-separated text export:
//   make-pcl-book INPUT.txt OUTPUT.pcl ["BOOK NAME"]
// One record a line (page, number, -, book order, PANTONE designation, colour
// name, ..., red, green, blue in fields 18 to 20). A developer's tool: no
// window reaches it.

#include "colour/PageLayoutLibrary.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s INPUT.txt OUTPUT.pcl [\"BOOK NAME\"]\n", argv[0]);
        return 2;
    }
    const std::string name = argc == 4 ? argv[3] : DefaultToolBookName();
    std::string error;
    if (!MakePclBook(argv[1], argv[2], name, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
