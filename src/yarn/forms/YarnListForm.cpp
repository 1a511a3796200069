/*
 * Runs the yarn list window, a grid with one row per yarn of the current design's layer plus spare
 * rows. Cells are edited through the edit box, colours are picked, material and lustre are cycled
 * by click or set by popup menu, and yarns are loaded, saved or imported from the yarn table.
 * Mouse clicks record ClickCol and ClickRow, which clickYarn and the menu commands read later;
 * grid row 1 is yarn index 0. Every change goes through YarnsChanged, which resizes and repaints
 * the grid and raises a design change. Loads and imports fill a side copy first, and PutYarn then
 * replaces the clicked yarn or appends a new one.
 */
#include "yarn/forms/YarnListForm.h"

#include "colour/forms/PaletteForm.h"
#include "common/Common.h"
#include "common/Helpers.h"
#include "common/forms/EntryGrids.h"
#include "common/forms/MainWindow.h"
#include "common/forms/ShowStatusCode.h"
#include "document/DesignDocument.h"
#include "document/YarnFile.h"
#include "pictures/DravinaBitmap.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "reports/YarnTexts.h"
#include "yarn/YanFile.h"
#include "yarn/YarnColorChange.h"
#include "yarn/YarnImport.h"
#include "yarn/YarnListModel.h"
#include "yarn/forms/YarnArrangeForm.h"
#include "yarn/forms/YarnDesignForm.h"
#include "yarn/forms/YarnDesignLink.h"
#include "yarn/forms/YarnTableForm.h"

#include <algorithm>
#include <memory>

TYarnListForm* YarnListForm = nullptr;

using namespace yarnlist;

namespace {

// One width per column, indexed by column number.
constexpr int kColumnWidths[kColumns] = {38, 120, 70, 60, 60, 65, 60, 90, 90, 95, 65, 60, 70, 95, 80};
constexpr const char* kYarnFilter = "Yarn Files(*.yn)|*.yn";
// The language entry of each column's header; -1 for none.
constexpr int kHeaders[kColumns] = {-1, 11, 12, 15, 1, 2, 3, 8, 9, 10, 4, 5, 13, 16, -1};
// The language entry of the question asked before an import closes the designer.
constexpr int kConfirmImport = 22;

// The open and save dialogs of yarn record files.
platform::FileDialogOptions YarnFileDialog()
{
    platform::FileDialogOptions options;
    options.initialDir = JoinPath(DataDir, "yarn");
    options.defaultExt = "yn";
    options.filter = kYarnFilter;
    return options;
}

} // namespace

// When the palette window exists, its picker is used. If offerColour is set, palette entry 1 is
// first loaded from the colour's three low bytes, lowest first: 0x336699 gives 0x99, 0x66, 0x33.
// Without the palette window, the platform colour dialog starts from the colour. Only the low 24
// bits are kept, and a cancel returns false with the colour untouched.
bool PickYarnColour(std::int32_t& colour, bool offerColour)
{
    if (PaletteForm) {
        const std::optional<TColor> chosen = PaletteForm->PickColor([&] {
            if (offerColour)
                PaletteForm->DIB256Palette.SetNormal(1, static_cast<std::uint8_t>(colour & 0xFF),
                                                     static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                                                     static_cast<std::uint8_t>((colour >> 16) & 0xFF));
        });
        if (!chosen)
            return false;
        colour = static_cast<std::int32_t>(*chosen & 0xFFFFFF);
        return true;
    }
    platform::Color chosen = static_cast<platform::Color>(colour) & 0xFFFFFF;
    if (!platform::Dialogs::ChooseColor(chosen))
        return false;
    colour = static_cast<std::int32_t>(chosen & 0xFFFFFF);
    return true;
}

TYarnListForm::TYarnListForm()
    : platform::Form(platform::FormKind::ToolWindow), edInput(this), sbYarnTable(this, "Yarn Table", platform::Button::Kind::Speed),
      lbSpec(this), YarnListStringGrid(this), PopupMenuStringGridMaterial(this),
      pmymNONE(&PopupMenuStringGridMaterial, " - ", true), pmymPO(&PopupMenuStringGridMaterial, "P", true),
      pmymNY(&PopupMenuStringGridMaterial, "N", true), pmymSPANDEX(&PopupMenuStringGridMaterial, "SPANDEX", true),
      pmymCOTTON(&PopupMenuStringGridMaterial, "COTTON", true), pmymDirectInput(&PopupMenuStringGridMaterial),
      PopupMenuStringGridOpticalProperty(this), pmypNONE(&PopupMenuStringGridOpticalProperty, " - ", true),
      pmypSD(&PopupMenuStringGridOpticalProperty, "SD", true), pmypFD(&PopupMenuStringGridOpticalProperty, "FD", true),
      pmypCD(&PopupMenuStringGridOpticalProperty, "CD", true),
      pmypSPK(&PopupMenuStringGridOpticalProperty, "SPK", true),
      pmypBRT(&PopupMenuStringGridOpticalProperty, "BRT", true),
      pmypPDD(&PopupMenuStringGridOpticalProperty, "PDD", true),
      pmypSDY(&PopupMenuStringGridOpticalProperty, "SDY", true),
      pmypAMT(&PopupMenuStringGridOpticalProperty, "AMT", true), pmypDirectInput(&PopupMenuStringGridOpticalProperty),
      PopupMenuStringGrid(this), pmAdd(&PopupMenuStringGrid), pmDelete(&PopupMenuStringGrid),
      pmSave(&PopupMenuStringGrid), pmLoad(&PopupMenuStringGrid), pmLoadyan(&PopupMenuStringGrid)
{
    name = "YarnListForm";
    setClientSize(1156, 342);
    setStayOnTop(true);
    edInput.name = "edInput";
    edInput.setBounds(1, 5, 216, 21);
    sbYarnTable.name = "sbYarnTable";
    sbYarnTable.setBounds(286, 4, 89, 25);
    lbSpec.name = "lbSpec";
    lbSpec.setAutoSize(false);
    lbSpec.setAlignment(platform::TextAlign::Right);
    lbSpec.setBounds(380, 9, 1037 - 380 + 100, 16);
    YarnListStringGrid.name = "YarnListStringGrid";
    YarnListStringGrid.setBounds(1, 34, 1153, 303);
    YarnListStringGrid.setFixedCols(1);
    YarnListStringGrid.setFixedRows(1);
    platform::GridOptions options;
    options.rangeSelect = true;
    options.drawFocusSelected = true;
    YarnListStringGrid.setOptions(options);
    YarnListStringGrid.setScrollBars(platform::StringGrid::ScrollBars::Vertical);
    YarnListStringGrid.setPopupMenu(&PopupMenuStringGrid);
    setPopupMenu(&PopupMenuStringGrid);

    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    onPaint = [this] { FormPaint(); };
    YarnListStringGrid.onDrawCell = [this](int col, int row, const TRect& rect, const platform::GridDrawState&) {
        YarnListStringGridDrawCell(col, row, rect);
    };
    YarnListStringGrid.onMouseDown = [this](platform::MouseButton b, platform::ShiftState, int x, int y) {
        YarnListStringGridMouseDown(b, x, y);
    };
    YarnListStringGrid.onMouseMove = [this](platform::ShiftState, int x, int y) { YarnListStringGridMouseMove(x, y); };
    YarnListStringGrid.onClick = [this] { YarnListStringGridClick(); };
    edInput.onKeyDown = [this](int& key, platform::ShiftState) { edInputKeyDown(key); };
    edInput.onKeyPress = [this](char& key) { edInputKeyPress(key); };
    sbYarnTable.onClick = [this] { sbYarnTableClick(); };
    // Each material item carries its code; the menu order differs from the code order, with " - "
    // taking code 2.
    const std::pair<platform::MenuItem*, std::uint8_t> materials[] = {
        {&pmymNONE, 2}, {&pmymPO, 0}, {&pmymNY, 1}, {&pmymSPANDEX, 3}, {&pmymCOTTON, 4}, {&pmymDirectInput, kOwnMaterial}};
    for (const auto& [item, code] : materials)
        item->onClick = [this, code = code] { MaterialItemClick(code); };
    // Lustre codes follow the same pattern, with " - " taking code 6.
    const std::pair<platform::MenuItem*, std::uint8_t> lustres[] = {
        {&pmypNONE, 6}, {&pmypSD, 0}, {&pmypFD, 1}, {&pmypCD, 2}, {&pmypSPK, 3},
        {&pmypBRT, 4}, {&pmypPDD, 5}, {&pmypSDY, 7}, {&pmypAMT, 8}, {&pmypDirectInput, kOwnLustre}};
    for (const auto& [item, code] : lustres)
        item->onClick = [this, code = code] { LustreItemClick(code); };
    pmAdd.onClick = [this] { pmAddClick(); };
    pmDelete.onClick = [this] { pmDeleteClick(); };
    pmSave.onClick = [this] { pmSaveClick(); };
    pmLoad.onClick = [this] { pmLoadClick(); };
    pmLoadyan.onClick = [this] { pmLoadyanClick(); };
}

TYarnListForm::~TYarnListForm()
{
    // Callbacks the table holds for this form are dropped, so a later pick does not reach a
    // destroyed form.
    if (YarnTableForm)
        YarnTableForm->ClearCallbacks(this);
    if (YarnListForm == this)
        YarnListForm = nullptr;
}

std::string TYarnListForm::text(int index) const { return StringTableText(Strings, index); }

void TYarnListForm::FormCreate()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    LoadLanguageTable(Strings, "YarnList");
    setCaption(text(0));
    pmAdd.setCaption(text(6));
    pmDelete.setCaption(text(7));
    pmSave.setCaption(text(17));
    pmLoad.setCaption(text(18));
    pmLoadyan.setCaption(text(21));
    YarnListStringGrid.setColCount(kColumns);
    // Twenty rows to start; UpdateRowCount resizes once a design is present.
    YarnListStringGrid.setRowCount(20);
    YarnListStringGrid.setDefaultRowHeight(25);
    for (int c = 0; c < kColumns; ++c)
        YarnListStringGrid.setColWidth(c, kColumnWidths[c]);
}

void TYarnListForm::FormActivate()
{
    pmymDirectInput.setCaption(text(20));
    pmypDirectInput.setCaption(text(20));
}

void TYarnListForm::UpdateRowCount()
{
    // Without a main window the list counts as having no yarns.
    const int yarns = MainWindow() ? static_cast<int>(layer().Yarns.size()) : 0;
    // Up to 20 yarns give 30 rows, and more give yarns + 10, so 25 yarns give 35 rows. At least 10
    // empty rows always follow the last yarn.
    const int rows = yarns <= 20 ? 30 : yarns + 10;
    // Setting the count repaints the grid: only a new count does.
    if (YarnListStringGrid.rowCount() != rows)
        YarnListStringGrid.setRowCount(rows);
}

void TYarnListForm::FormPaint()
{
    // The grid paints with the window. Invalidating it here would ask for the
    // next paint of the window from this one, and an idle list would repaint
    // for ever; a changed row count repaints the grid once.
    UpdateRowCount();
}

KivLayer& TYarnListForm::layer() const { return CurrentDesign().layer; }

Yarn* TYarnListForm::clickYarn() const
{
    // Header row 0 and rows past the last yarn give null; row 1 maps to index 0.
    const int index = ClickRow - 1;
    if (index < 0 || index >= static_cast<int>(layer().Yarns.size()))
        return nullptr;
    return layer().Yarns[static_cast<std::size_t>(index)].get();
}

void TYarnListForm::YarnsChanged()
{
    UpdateRowCount();
    YarnListStringGrid.invalidate();
    RaiseDesignChange(DesignChange::Yarns, DesignNotice::kEveryBar, this);
}

void TYarnListForm::PutYarn(Yarn* target, Yarn&& yarn)
{
    // An existing yarn is overwritten in place; with no target the yarn is appended.
    if (target)
        *target = std::move(yarn);
    else
        layer().Yarns.push_back(std::make_unique<Yarn>(std::move(yarn)));
    YarnsChanged();
}

void TYarnListForm::YarnListStringGridDrawCell(int col, int row, const TRect& rect)
{
    TCanvas* canvas = YarnListStringGrid.canvas();
    // Nothing is drawn before a canvas and a main window exist.
    if (!canvas || !MainWindow())
        return;
    canvas->Font.size = 10;
    std::string cell;
    if (row == 0) {
        // Column 0's header stays blank, and the preview column has a fixed caption.
        if (col >= 1 && col < kColumns)
            cell = col == kColPreview ? "Preview" : text(kHeaders[col]);
    } else {
        cell = CellText(layer(), col, row);
        const int index = row - 1;
        // Rows past the last yarn get only their cell text.
        if (index < static_cast<int>(layer().Yarns.size())) {
            const Yarn& yarn = *layer().Yarns[static_cast<std::size_t>(index)];
            if (col == kColColour) {
                // A grey frame with the yarn colour inset 3 pixels and its code in 6-point text.
                // The font goes back to 10 points for the centred text drawn last.
                canvas->Brush.Color = platform::colors::Gray;
                canvas->FillRect(rect);
                canvas->Brush.Color = static_cast<TColor>(yarn.Colour) & 0xFFFFFF;
                canvas->FillRect(TRect{rect.Left + 3, rect.Top + 3, rect.Right - 3, rect.Bottom - 3});
                canvas->Font.size = 6;
                canvas->Font.color = platform::colors::Black;
                canvas->Brush.Style = BrushStyle::Clear;
                canvas->TextOut(rect.Left + 3, rect.Top + 3, ColourCode(yarn.Colour));
                canvas->Brush.Style = BrushStyle::Solid;
                canvas->Font.size = 10;
            } else if (col == kColPreview && yarn.PictureWidth() > 0) {
                TDravinaBitmap picture;
                // The picture is rebuilt as a 24-bit bitmap with three bytes per pixel per row. It
                // is stretched into an 80 x 25 area at the cell's top-left corner, and if the
                // bitmap cannot be created the cell shows only its text.
                if (picture.Create(yarn.PictureWidth(), Yarn::kPictureRows, 24)) {
                    picture.PutRectRows(yarn.Picture.data(), yarn.PictureWidth() * 3,
                                        TRect{0, 0, yarn.PictureWidth(), Yarn::kPictureRows});
                    canvas->CopyRect(TRect{rect.Left, rect.Top, rect.Left + 80, rect.Top + 25}, picture.GetCanvas(),
                                     TRect{0, 0, yarn.PictureWidth(), Yarn::kPictureRows});
                }
            }
        }
    }
    DrawCentredCellText(YarnListStringGrid, row, rect, cell);
}

void TYarnListForm::YarnListStringGridMouseDown(platform::MouseButton button, int x, int y)
{
    int col = 0, row = 0;
    // A press outside any cell leaves ClickCol and ClickRow as they were.
    if (!YarnListStringGrid.mouseToCell(x, y, col, row))
        return;
    ClickCol = col;
    ClickRow = row;
    KivLayer& l = layer();
    bool changed = false;
    // A left press on the colour column goes to PickColour, even on the header row, where it finds
    // no yarn.
    if (col == kColColour && button == platform::MouseButton::Left) {
        PickColour();
        return;
    }
    // A left press cycles the value. Other buttons swap in the column's popup menu so the context
    // menu matches. Either way the grid is refreshed.
    if ((col == kColMaterial || col == kColLustre) && row != 0) {
        YarnListStringGrid.setRow(row);
        YarnListStringGrid.setCol(col);
        if (button == platform::MouseButton::Left)
            changed = col == kColMaterial ? CycleMaterial(l, row) : CycleLustre(l, row);
        else
            YarnListStringGrid.setPopupMenu(col == kColMaterial ? &PopupMenuStringGridMaterial
                                                                : &PopupMenuStringGridOpticalProperty);
    }
    (void)changed;
    YarnsChanged();
}

void TYarnListForm::PickColour()
{
    KivLayer& l = layer();
    const int yarns = static_cast<int>(l.Yarns.size());
    // The row just past the last yarn adds a new one; with 3 yarns, row 4 does. The dialog starts
    // at white, and a cancel adds nothing.
    if (ClickRow == yarns + 1) {
        std::int32_t colour = 0xFFFFFF;
        if (PickYarnColour(colour, false)) {
            l.Yarns.push_back(std::make_unique<Yarn>());
            l.Yarns.back()->Colour = colour;
        }
    } else if (Yarn* yarn = clickYarn()) {
        // A designed yarn holding a picture block opens the arrange window instead of the colour
        // dialog. Any arrange window still open is freed first.
        if (yarn->Designed && IsYarnPictureBlock(yarn->PictureSize())) {
            if (YarnArrangeForm)
                platform::Form::Free(YarnArrangeForm);
            YarnArrangeForm = nullptr;
            auto release = [](TYarnArrangeForm* w) { platform::Form::Free(w); };
            // The custom deleter frees the window through the platform on every exit, including
            // the early return below.
            std::unique_ptr<TYarnArrangeForm, decltype(release)> window(nullptr, release);
            try {
                window.reset(platform::CreateForm<TYarnArrangeForm>(this, yarn->PictureSize(), yarn->Picture.data()));
            } catch (const std::bad_alloc&) {
                // Failing to create the window shows an out-of-memory status and returns without
                // refreshing the list.
                ShowStatusCode(kStatusOutOfMemory);
                return;
            }
            // The global points at the window only while it is open.
            YarnArrangeForm = window.get();
            if (window->showModal() == platform::ModalResult::Ok) {
                // Only a confirmed arrange window changes the yarn's picture rows and colour.
                yarn->Picture = window->ResultRows();
                yarn->Colour = window->ResultColor;
            }
            window.reset();
            YarnArrangeForm = nullptr;
        } else {
            std::int32_t colour = yarn->Colour;
            if (PickYarnColour(colour, true))
                yarn->Colour = colour;
        }
    }
    YarnsChanged();
}

void TYarnListForm::YarnListStringGridMouseMove(int x, int y)
{
    int col = -1, row = -1;
    YarnListStringGrid.mouseToCell(x, y, col, row);
    // The hint shows only over the price column.
    YarnListStringGrid.setHint(col == kColPrice ? text(14) : std::string());
    YarnListStringGrid.setShowHint(col == kColPrice);
    // The popup follows the column under the mouse, so a right-click brings up that column's menu.
    YarnListStringGrid.setPopupMenu(col == kColLustre     ? &PopupMenuStringGridOpticalProperty
                                    : col == kColMaterial ? &PopupMenuStringGridMaterial
                                                          : &PopupMenuStringGrid);
}

void TYarnListForm::YarnListStringGridClick()
{
    // The edit follows the current cell: the name of a name cell, ready to
    // be changed; empty elsewhere.
    const int col = YarnListStringGrid.col(), row = YarnListStringGrid.row();
    edInput.setText(col == kColName && MainWindow() ? CellText(layer(), col, row) : std::string());
    edInput.setFocus();
}

void TYarnListForm::edInputKeyDown(int& key) { MoveCellByArrowKey(YarnListStringGrid, key); }

void TYarnListForm::edInputKeyPress(char& key)
{
    // Only Enter acts; other keys pass on unchanged.
    if (key != platform::keys::Enter)
        return;
    const platform::GridRect selection = YarnListStringGrid.selection();
    // The entry goes to the current column over the whole selected row range. An ignored entry
    // leaves the edit text and the grid as they were.
    if (Enter(layer(), YarnListStringGrid.col(), selection.Top, selection.Bottom, edInput.text())
        == EnterResult::Ignored)
        return;
    edInput.setText({});
    YarnsChanged();
    // After an entry, the cursor moves down one row but not past the last.
    if (YarnListStringGrid.row() < YarnListStringGrid.rowCount() - 1)
        YarnListStringGrid.setRow(YarnListStringGrid.row() + 1);
}

void TYarnListForm::MaterialItemClick(std::uint8_t code)
{
    // The grid's current row is used, which a press on a material or lustre cell sets.
    if (SetMaterial(layer(), YarnListStringGrid.row(), code))
        YarnsChanged();
}

void TYarnListForm::LustreItemClick(std::uint8_t code)
{
    if (SetLustre(layer(), YarnListStringGrid.row(), code))
        YarnsChanged();
}

void TYarnListForm::pmAddClick()
{
    // The new yarn goes in at the last clicked row.
    AddYarn(layer(), ClickRow);
    YarnsChanged();
}

void TYarnListForm::pmDeleteClick()
{
    const platform::GridRect selection = YarnListStringGrid.selection();
    // Every row in the selected range is deleted, and the list refreshes only when something
    // changed.
    if (DeleteRows(layer(), selection.Top, selection.Bottom))
        YarnsChanged();
}

void TYarnListForm::pmLoadClick()
{
    platform::FileDialogOptions options = YarnFileDialog();
    // The summary follows the file selected while the user browses.
    options.onSelectionChange = [this](const std::string& selected) { OpenDialogSelectionChange(selected); };
    if (!platform::Dialogs::OpenFile(options))
        return;
    const std::string path = options.fileName;
    if (!platform::FileExists(path)) {
        ShowStatusCode(kStatusCannotOpen);
        return;
    }
    // Read aside: the yarn changes only when the whole record was read.
    Yarn* target = clickYarn();
    // The load starts from a copy of the clicked yarn, or from a fresh Yarn for a row without one.
    Yarn loaded = target ? *target : Yarn();
    if (!LoadYarnFile(path, loaded)) {
        ShowStatusCode(kStatusReadError);
        return;
    }
    PutYarn(target, std::move(loaded));
}

void TYarnListForm::OpenDialogSelectionChange(const std::string& path)
{
    Yarn yarn;
    // Unreadable files leave the summary as it was.
    if (!platform::FileExists(path) || !LoadYarnFile(path, yarn))
        return;
    std::string spec = "NAME:" + yarn.Name + "   CODE:" + yarn.Code + "   MAKER:" + yarn.Maker + "   ";
    AppendMaterialText(spec, yarn.Material, yarn.MaterialName);
    // The count is cast to a 64-bit integer before the filament count, so a count of 75 with 36
    // filaments reads "75/36 ".
    spec += std::to_string(static_cast<std::int64_t>(yarn.Count)) + "/" + std::to_string(yarn.Filaments) + " ";
    AppendLustreText(spec, yarn.Lustre, yarn.LustreName);
    lbSpec.setCaption(spec);
}

void TYarnListForm::pmSaveClick()
{
    // Saving needs a clicked yarn; without one, a message is shown.
    const Yarn* yarn = clickYarn();
    if (!yarn) {
        platform::Dialogs::ShowMessage(text(19));
        return;
    }
    platform::FileDialogOptions options = YarnFileDialog();
    if (!platform::Dialogs::SaveFile(options))
        return;
    if (!SaveYarnFile(options.fileName, *yarn))
        ShowStatusCode(kStatusWriteError);
}

void TYarnListForm::pmLoadyanClick()
{
    // The menu only opens the table; it never hides it.
    if (YarnTableForm && !YarnTableForm->visible())
        sbYarnTableClick();
}

void TYarnListForm::sbYarnTableClick()
{
    if (!YarnTableForm)
        return;
    // The table's file pick is bound to this list's import, with no folder or hide callbacks and
    // the file buttons hidden. The button toggles the table's visibility.
    YarnTableForm->SetCallbacks(
        this, [this](const std::string& name) { ImportYarnDesign(name); }, {}, {});
    YarnTableForm->SetButtonsShown(false);
    if (YarnTableForm->visible())
        YarnTableForm->hideForm();
    else
        YarnTableForm->showForm();
}

void TYarnListForm::ImportYarnDesign(const std::string& fileName)
{
    IMainWindow* main = MainWindow();
    if (!main || !YarnTableForm)
        return;
    // The picked name is taken in the table's folder.
    const std::string path = JoinPath(YarnTableForm->Directory(), fileName);
    // The import closes the designer: a yarn made there is lost unless the
    // user agrees.
    if (YarnDesignerHoldsYarn()
        && platform::Dialogs::Message(platform::MessageKind::Confirmation, text(kConfirmImport),
                                      platform::Buttons::OkCancel)
               != platform::ModalResult::Ok)
        return;

    // The designer is closed and a hidden one composes the yarn for the list.
    main->setYarnMakerChecked(false);
    main->runYarnMaker();
    if (YarnDesignForm)
        YarnDesignForm->hideForm();
    TYarnData designed;
    std::unique_ptr<TDravinaBitmap> picture;
    const StatusCode status = ComposeDesignedYarnForList(path, designed, picture);
    // The designer is turned back on before the status is checked, so a failed composition still
    // restores it.
    main->setYarnMakerChecked(true);
    main->runYarnMaker();
    if (status != 0) {
        ShowStatusCode(status);
        return;
    }

    Yarn* target = clickYarn();
    Yarn filled = target ? *target : Yarn();
    // The clicked yarn changes only when filling succeeds; a failure is reported as lack of
    // memory.
    if (!FillYarnFromDesign(filled, designed, *picture, fileName)) {
        ShowStatusCode(kStatusOutOfMemory);
        return;
    }
    PutYarn(target, std::move(filled));
}
