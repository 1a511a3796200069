#pragma once
// The searches over user colour libraries behind the palette window's Search
// and Finder pages: by a colour's name and by the nearest colour, in one
// `.ucl` file or in a whole folder tree.
//
// The searches only read the libraries they look at; the user colour library
// window then opens the one library that holds the hit. A library that cannot
// be read counts as an empty one and the walk goes on.
//
// Folder walks take the entries of a folder sorted by name and descend into a
// subfolder the moment they meet it (depth first). They skip symbolic links
// and names beginning with "." and follow real folders only, so a link cannot
// make a walk go round in circles.

#include "colour/UserColorLibrary.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TUserColorHit {
    std::string Path; // the library holding the hit
    int Index = -1;   // 0-based entry of that library
    TUserColorEntry Entry;
};

// The `.ucl` files of a tree in walk order; `visit` (when set) is called for
// each file as the walk meets it and stops the walk by returning false.
std::vector<std::string> UserColorLibrariesInTree(const std::string& folder,
                                                  const std::function<bool(const std::string&)>& visit = {});

// The first entry whose name equals `name` (letters A to Z compared without
// regard to case): in the file `location` (which must end with exactly
// ".ucl"), or, with `subfolders`, in the first library of the tree at
// `location` that holds it; no later file is read.
bool FindUserColorByName(const std::string& name, const std::string& location, bool subfolders,
                         TUserColorHit& hit);

// The entry nearest to `color` (low byte blue, then green, then red) by the
// mean absolute channel difference, the first one met winning a tie: in the
// file `location`, or, with `subfolders`, over every library of the tree.
// False when no library there holds an entry.
bool FindNearestUserColor(std::uint32_t color, const std::string& location, bool subfolders, TUserColorHit& hit);
