#include "platform/ui/RootChooser.h"

#include "platform/sys/MountTable.h"
#include "platform/ui/FolderList.h"
#include "platform/ui/QtBridge.h"

#include <QComboBox>
#include <QDir>

#include <algorithm>

namespace platform {

std::vector<std::string> UserRoots()
{
    // By path alone: the mount table is read as text and no mount is asked
    // anything, since one that stopped answering would hold the window that
    // makes the box. A root that does not answer holds only the user who
    // chooses it.
    std::vector<std::string> roots{"/", qt::fromQ(QDir::cleanPath(QDir::homePath()))};
    for (const std::string& point : UserMountPoints())
        if (std::find(roots.begin(), roots.end(), point) == roots.end())
            roots.push_back(point);
    return roots;
}

std::string RootOfPath(const std::vector<std::string>& roots, const std::string& path)
{
    std::string best = "/";
    for (const std::string& r : roots) {
        const bool holds = r == "/" || path == r || (path.size() > r.size() && path.compare(0, r.size(), r) == 0 &&
                                                     path[r.size()] == '/');
        if (holds && r.size() > best.size())
            best = r;
    }
    return best;
}

RootChooser::RootChooser(Control* parent) : ComboBox(parent, Style::DropDownList)
{
    setRoots(UserRoots());
    onSelect = [this] {
        if (folderList_ && !root().empty())
            folderList_->setDirectory(root());
    };
}

void RootChooser::setRoots(const std::vector<std::string>& roots)
{
    const std::string current = root();
    roots_ = roots;
    setItems(roots_);
    followPath(current.empty() && folderList_ ? folderList_->directory() : current);
}

std::string RootChooser::root() const
{
    const int i = itemIndex();
    return i >= 0 && i < static_cast<int>(roots_.size()) ? roots_[static_cast<std::size_t>(i)] : std::string();
}

void RootChooser::followPath(const std::string& path)
{
    if (path.empty())
        return;
    const std::string r = RootOfPath(roots_, path);
    const auto it = std::find(roots_.begin(), roots_.end(), r);
    setItemIndex(it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin()));
}

void RootChooser::setFolderList(FolderList* list)
{
    folderList_ = list;
    if (!list)
        return;
    list->onDirectoryFollow = [this](const std::string& path) { followPath(path); };
    followPath(list->directory());
}

} // namespace platform
