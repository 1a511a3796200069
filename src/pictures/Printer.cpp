/*
 * Keeps the program-wide printer pointer, null until SetPrinter sets one.
 */
#include "pictures/Printer.h"

namespace {
IPrinter* g_printer = nullptr;
}

IPrinter* Printer()
{
    return g_printer;
}

void SetPrinter(IPrinter* printer)
{
    g_printer = printer;
}
