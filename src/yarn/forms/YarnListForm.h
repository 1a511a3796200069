#pragma once
// The yarn list: the yarns of the open design, one row each, lettered A, B,
// C... as the bars' threading names them. Its rules (cell texts, cycles,
// Enter, Add, Delete) are yarnlist's (yarn/YarnListModel.h); the window
// handles the mouse, the menus, the input edit, .yn files and the import of
// designed yarns. Every change goes straight into the design and is
// announced as a change of its yarns, which the windows that show yarns follow.

#include "common/StringTable.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"

#include <cstdint>
#include <string>

class KivLayer;
class Yarn;

class TYarnListForm : public platform::Form {
public:
    TYarnListForm();
    ~TYarnListForm() override;

    void FormCreate();
    void FormActivate();
    void FormPaint();
    void YarnListStringGridDrawCell(int col, int row, const TRect& rect);
    void YarnListStringGridMouseDown(platform::MouseButton button, int x, int y);
    void YarnListStringGridMouseMove(int x, int y);
    void YarnListStringGridClick();
    void edInputKeyDown(int& key);
    void edInputKeyPress(char& key);
    void MaterialItemClick(std::uint8_t code);
    void LustreItemClick(std::uint8_t code);
    void pmAddClick();
    void pmDeleteClick();
    void pmLoadClick();
    void pmLoadyanClick();
    void pmSaveClick();
    void sbYarnTableClick();
    // The summary of a yarn record file in lbSpec; a file that cannot be
    // read leaves the label as it was.
    void OpenDialogSelectionChange(const std::string& path);
    // The yarn table's file-picked callback: the designed yarn `fileName` of
    // the table's folder becomes the yarn of the click row, or a new one.
    void ImportYarnDesign(const std::string& fileName);

    // The grid cell of the last mouse press (0, 0 before any).
    int ClickCol = 0;
    int ClickRow = 0;

    platform::Edit edInput;
    platform::Button sbYarnTable;
    platform::Label lbSpec;
    platform::StringGrid YarnListStringGrid;
    platform::PopupMenu PopupMenuStringGridMaterial;
    platform::MenuItem pmymNONE, pmymPO, pmymNY, pmymSPANDEX, pmymCOTTON, pmymDirectInput;
    platform::PopupMenu PopupMenuStringGridOpticalProperty;
    platform::MenuItem pmypNONE, pmypSD, pmypFD, pmypCD, pmypSPK, pmypBRT, pmypPDD, pmypSDY, pmypAMT,
        pmypDirectInput;
    platform::PopupMenu PopupMenuStringGrid;
    platform::MenuItem pmAdd, pmDelete, pmSave, pmLoad, pmLoadyan;

    TStringTable Strings;

private:
    KivLayer& layer() const;
    Yarn* clickYarn() const;
    // The grid, the composition window and the design chart follow a change.
    void YarnsChanged();
    void UpdateRowCount();
    // A yarn read or imported aside replaces the target, or is appended
    // without one.
    void PutYarn(Yarn* target, Yarn&& yarn);
    void PickColour();
    void ShowTable();
    std::string text(int index) const;
};

// Chooses a colour for a yarn in the palette window (the colour dialog when
// there is none): the chosen one out, false on Cancel. With `offerColour`
// the yarn's colour is put into palette entry 1 first.
bool PickYarnColour(std::int32_t& colour, bool offerColour);

extern TYarnListForm* YarnListForm;
