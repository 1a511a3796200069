#pragma once
// A folder list: the folders from the file-system root down to the shown
// folder, one line each, followed by the shown folder's subfolders, indented
// by depth. Double-clicking a line opens that folder.
//
// The process's current folder stays where it is: the file manager joins
// every name with the shown folder itself, and a moving current folder would
// change where relative paths elsewhere in the program point.

#include "platform/sys/FileSystem.h"
#include "platform/ui/Control.h"

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class FolderList : public Control {
public:
    explicit FolderList(Control* parent);
    ~FolderList() override;

    // Shows a folder (a path with "/"); false, and nothing changes, when it
    // is not an existing folder. The change handler runs when the folder changed.
    bool setDirectory(const std::string& path);
    // The same for a folder remembered from an earlier run, which is first
    // asked on a thread of its own and waited for half a second at most (or
    // to the deadline of RememberedFolderLooks that asked it ahead): one on a
    // share that stopped answering, or that answered only after the
    // deadline, is not shown, and the window that remembers it comes up
    // without waiting on it. A folder that answered is shown with the
    // subfolders its look read: the windows' thread asks it nothing.
    bool setRememberedDirectory(const std::string& path);
    // The same, telling why a folder was not shown: it is no folder that can
    // be entered (gone, say), or it did not answer in time, as a share
    // asleep does not, which a window may keep remembering.
    enum class Remembered { Shown, NotAFolder, NoAnswer };
    Remembered showRememberedDirectory(const std::string& path);
    // Runs as a wait for a remembered folder begins, with the folder and the
    // moment the wait ends at the latest (tests follow start-up's waits).
    static std::function<void(const std::string& folder, std::chrono::steady_clock::time_point until)>
        onRememberedWait;
    const std::string& directory() const { return directory_; }
    // Reads the lines again (after folders were made, renamed or removed).
    void update();

    int count() const { return static_cast<int>(lines_.size()); }
    // The text of a line: "/" for the root, otherwise a bare folder name.
    std::string line(int index) const;
    // The full path of a line's folder, or empty for no line.
    std::string itemPath(int index) const;
    // The line of the shown folder.
    int directoryLine() const { return directoryLine_; }
    int itemIndex() const { return selected_; }
    void setItemIndex(int index);

    // The shown folder changed.
    std::function<void()> onChange;
    // Runs on a double click before the list opens the line's folder; the list
    // opens it only when it still exists and the handler did not move the list.
    std::function<void(int index)> onLineDblClick;
    // Follows every change of the shown folder (a root chooser uses it).
    std::function<void(const std::string&)> onDirectoryFollow;

    // As the user does it (tests).
    void userSelect(int index);
    void userDoubleClick(int index);

private:
    struct Line {
        std::string text;
        std::string path;
        int depth = 0;
    };
    // Shows a folder known to be one (a clean absolute path), with its
    // subfolders where they were read already, else read now.
    void show(const std::string& clean, const std::vector<FolderEntry>* subfolders);
    void rebuild(const std::vector<FolderEntry>* subfolders = nullptr);
    void lineDoubleClicked(int index);
    std::string directory_;
    std::vector<Line> lines_;
    int directoryLine_ = -1;
    int selected_ = -1;
    bool filling_ = false;
};

// Remembered folders looked at all at once, ahead of the windows that show
// them. While one lives, setRememberedDirectory of a folder it looks at
// takes that look's answer, waiting for it only until the deadline all its
// looks share, half a second after they began: windows that remember folders
// on a stopped share hold start-up for one wait together, not one each. An
// answer that came after the deadline is not taken, even by a window made
// later, so that what a window shows does not hang on how long start-up
// took to reach it.
// Made and ended on the windows' thread, one at a time.
class RememberedFolderLooks {
public:
    explicit RememberedFolderLooks(const std::vector<std::string>& folders);
    ~RememberedFolderLooks();
    RememberedFolderLooks(const RememberedFolderLooks&) = delete;
    RememberedFolderLooks& operator=(const RememberedFolderLooks&) = delete;

private:
    friend class FolderList;
    std::chrono::steady_clock::time_point deadline_;
    std::vector<std::pair<std::string, FolderLook>> looks_; // by clean absolute path
};

} // namespace platform
