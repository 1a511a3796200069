#pragma once
// The edition query. The customer edition is switched on by the edition
// library beside the executable (liblorvane_edition.so); without the library
// the standard edition runs.

#include <string>

// Asks the edition library once and remembers the answer.
bool IsZorvik();
// For tests: forget the answer, or fix it.
void ResetEditionQuery();
void SetEditionForTests(bool zorvik);
// "Lorvane CAD System 3.2.1", with " (Zorvik)" in the customer edition.
std::string FullTitle();
