#pragma once
// The windows that rename, move or delete a folder refuse the folders the
// program keeps (HoldsAProgramFolder) with one message.

#include <string>

// True, once the user has been told why, when `folder` is the data folder,
// a folder the program keeps in it, the shipped folder or one that holds
// any of them; the caller then leaves it as it is.
bool RefusedAsAProgramFolder(const std::string& folder);
