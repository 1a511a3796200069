#pragma once
// The yarn designer's file side: the yarn table shown with its file buttons,
// and what a pick in it does (read, save, save as, rename, delete, delete a
// folder), with the dialogs they ask. The designer takes part through a
// narrow interface, so the commands work and are tested without it.
//
// A bare file name is taken in the table's folder. The commands set the
// table's three callbacks when they show it and clear them when they go.

#include "common/StatusCode.h"
#include "yarn/YarnData.h"
#include "yarn/YarnFileSide.h"

#include <cstdint>
#include <string>

class TYarnTableForm;

class IYarnFileDesigner {
public:
    virtual ~IYarnFileDesigner() = default;
    // A yarn picture exists (Make ran, or a yarn was loaded).
    virtual bool ImageMade() const = 0;
    // The designer's yarn record.
    virtual TYarnData& DesignedYarn() = 0;
    // The pictures and boxes a save takes; false when there is no picture
    // (none made since the yarn last changed).
    virtual bool SaveLayers(YarnSaveLayers& layers) = 0;
    // Shows a yarn just read: the record already holds it. False (a message
    // shown) when its pictures could not be made.
    virtual bool ShowLoadedYarn() = 0;
    // Before the table shows: no selection, the display composed, the move,
    // copy and off buttons disabled, the window controls released.
    virtual void PrepareForTable() {}
    // The designer's own file panel is hidden.
    virtual void HideFilePanel() {}
};

class YarnFileCommands {
public:
    enum Action : std::uint8_t { Read = 0, Save = 1, SaveAs = 2, Rename = 3, Delete = 4, DeleteFolder = 5 };

    YarnFileCommands(IYarnFileDesigner& designer, TYarnTableForm& table);
    ~YarnFileCommands();
    YarnFileCommands(const YarnFileCommands&) = delete;
    YarnFileCommands& operator=(const YarnFileCommands&) = delete;

    void ShowYarnTable();
    // The table's Save and Save As are enabled only while the designer
    // holds a yarn picture: called whenever that changes, with the table
    // shown or not. A save mode left down without a picture goes back to
    // Read.
    void FollowImageMade();
    void HideYarnTable();
    void DispatchYarnFile(const std::string& path);
    void DeleteYarnFolder(const std::string& path);
    void SaveYarnAs();
    void SaveExisting(const std::string& path);
    void RenameYarn(const std::string& path);
    void DeleteYarn(const std::string& path);
    // True when the yarn was read and shown; the designer is left as it was
    // otherwise.
    bool LoadYarn(const std::string& path);
    // True when written. A designer without a yarn picture refuses with
    // kStatusNoYarnPicture, and writes nothing; only a block that could not
    // be had says memory.
    bool SaveYarn(const std::string& path);

    std::uint8_t FileAction = Read;
    std::int32_t LoadedVersion = 0;

private:
    std::string inFolder(const std::string& name) const;
    void backToRead();

    IYarnFileDesigner& designer_;
    TYarnTableForm& table_;
};
