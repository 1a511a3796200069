#pragma once
// The file-system roots a user has, in a drop-down list: the root folder, the
// home folder and the mounted volumes under the usual mount folders. Linked to
// a folder list, choosing a root moves the list there, and the list's moves
// select the root that holds its folder.

#include "platform/ui/StdControls.h"

#include <string>
#include <vector>

namespace platform {

class FolderList;

// "/", the home folder, then the mount points below /media, /mnt and
// /run/media in the mount table's order, without repeats, found without
// asking any mount anything.
std::vector<std::string> UserRoots();
// The longest of the roots that holds the path ("/" when none does).
std::string RootOfPath(const std::vector<std::string>& roots, const std::string& path);

class RootChooser : public ComboBox {
public:
    explicit RootChooser(Control* parent);

    const std::vector<std::string>& roots() const { return roots_; }
    // Replaces the offered roots (tests pin them; the default is UserRoots()).
    void setRoots(const std::vector<std::string>& roots);
    std::string root() const;
    // Selects the root that holds the path.
    void followPath(const std::string& path);
    void setFolderList(FolderList* list);

private:
    std::vector<std::string> roots_;
    FolderList* folderList_ = nullptr;
};

} // namespace platform
