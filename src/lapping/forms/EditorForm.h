#pragma once
// The lapping text editor: the chain links of the bars as text, in three
// notations on three pages.
//
//   Mode 1  one line per course of the bar the page was filled from; "OK."
//           writes the lines back. Its popup cuts, copies and pastes, and
//           saves and loads layer files (.lay).
//   Mode 2  one text of pairs per bar, in a single-line edit and a memo for
//           each of six rows; Enter in either writes it to the row's bar.
//   Mode 3  the EL notation, one memo per layer page, with the course total
//           beside the design's course count; Apply writes the expansion to
//           the page's bar when the two agree. The EL input window helps to
//           type it while EL mode is on.
//
// The rules of the three notations live in the domain (LappingText, ELPage,
// TricotELData); the window reads and fills its controls and calls them.
//
// Mode 1 keeps the INDEX of the bar it was filled from, never a pointer: undo,
// redo, New, Open and a smaller bar count replace or drop the bars, so "OK."
// looks the bar up again and refuses when it is gone.
//
// The EL page's texts travel with the design in the design chart's record
// (DesignChartData): WriteELSection copies the pages into its slots before a
// save, ReadELSection fills the pages from them after an open. Slot j always
// holds bar index j, page k the bar of Mode 2 row k (PageBarIndex).

#include "common/StringTable.h"
#include "lapping/ArrayUnitRepeat.h"
#include "lapping/TricotELData.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdControls.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class DesignChartData;
class Kiv;

// The count message of the EL notation ("Too big number! reset to 2500",
// caption "Notice") as a message box; the editor installs it while it lives.
class MessageBoxRepeatNotice : public IRepeatNotice {
public:
    void ShowNotice(const std::string& text, const std::string& caption) override;
};

class TEditorForm : public platform::Form {
public:
    TEditorForm();
    ~TEditorForm() override;

    // One row of the Mode 2 page.
    struct HorzRow {
        explicit HorzRow(platform::Control* page);
        platform::Label lbL;
        platform::Edit edHorzData;
        platform::Memo memoHorzData;
    };
    // One layer page of the Mode 3 page.
    struct ELLayerPage {
        explicit ELLayerPage(platform::PageControl* pages);
        platform::TabSheet tsL;
        platform::Memo ELMemo;
        platform::Label lb3Total; // "Total"
        platform::Label lb3T;     // the notation's course total
        platform::Label lb3C;     // "Courses"
        platform::Label lb3TT;    // the design's course count
        platform::Button sbEL;    // Apply
        platform::CheckBox cbEL;  // the applied flag, never shown
        platform::Label lb3D;     // the decoded text, never shown
        platform::Button ELButton; // no action, never shown
    };

    // Controls.
    platform::PageControl pcEditor;
    platform::TabSheet tsVert;
    platform::TabSheet tsHorz;
    platform::TabSheet tsEL;
    // Mode 1.
    platform::Memo mmData;
    platform::Button sbOK;
    platform::StatusBar StatusBar;
    // Mode 2.
    std::array<std::unique_ptr<HorzRow>, 6> HorzRows;
    // Mode 3.
    platform::PageControl pcLayer;
    std::array<std::unique_ptr<ELLayerPage>, 6> LayerPages;
    platform::CheckBox cbELmode;
    platform::CheckBox CheckBox1; // raw data mode: never shown, never set
    std::array<std::unique_ptr<platform::Edit>, 5> ELDataEdits; // edELdata1 to 5, never shown
    // Popup menus.
    platform::PopupMenu pmMemo;
    platform::MenuItem pmCut;
    platform::MenuItem pmCopy;
    platform::MenuItem pmPaste;
    platform::MenuItem pmSeparator;
    platform::MenuItem pmSave;
    platform::MenuItem pmLoad;
    platform::PopupMenu pmELMemo;
    platform::MenuItem Repeat_course;
    platform::MenuItem Locate;

    // The controls of row or page k (1 to 6).
    platform::Label& lbL(int k) { return HorzRows.at(Slot(k))->lbL; }
    platform::Edit& edHorzData(int k) { return HorzRows.at(Slot(k))->edHorzData; }
    platform::Memo& memoHorzData(int k) { return HorzRows.at(Slot(k))->memoHorzData; }
    platform::TabSheet& tsL(int k) { return LayerPages.at(Slot(k))->tsL; }
    platform::Memo& ELMemo(int k) { return LayerPages.at(Slot(k))->ELMemo; }
    platform::Label& lb3T(int k) { return LayerPages.at(Slot(k))->lb3T; }
    platform::Label& lb3TT(int k) { return LayerPages.at(Slot(k))->lb3TT; }
    platform::Label& lb3D(int k) { return LayerPages.at(Slot(k))->lb3D; }
    platform::Button& sbEL(int k) { return LayerPages.at(Slot(k))->sbEL; }
    platform::CheckBox& cbEL(int k) { return LayerPages.at(Slot(k))->cbEL; }

    // State.
    TStringTable PathStrings; // section PathData
    TStringTable Strings;     // section Editor
    // The bar index the Mode 1 page was filled from; -1 before the first fill.
    std::int32_t CurrentKivIndex = -1;
    // The notation last read (null when the last reading failed), and the
    // memo the EL popup last opened over with a reading at hand.
    std::optional<TricotELData> ELData;
    // The page whose memo ELData was read from (0: none).
    int ELDataPage = 0;
    platform::Memo* PopupMemo = nullptr;
    // The section's slots as last written or read.
    std::array<std::string, 6> ELTexts;
    std::array<std::string, 6> ELDecoded;
    std::array<std::string, 6> ELTotals;

    // Filling and applying.
    void ShowLapping();
    // Fills the Mode 1 page (from the bar it was filled from) and the Mode 2
    // rows again from the lapping in force, after a change of the lapping
    // anywhere: no box keeps a text that would write old lapping back.
    void RefreshLapping();
    bool ApplyVertText();
    void ApplyHorzText(const platform::Edit& control, std::int32_t barIndex);
    void ApplyHorzMemoText(const platform::Memo& control, std::int32_t barIndex);

    // The EL page.
    void ClearEL();
    void tsELShow();
    void cbELmodeClick();
    void RecalcLayer(int k);
    void ELMemoChange(int k);
    void ELMemoMouseDown(int k);
    void sbELClick(int k);
    void cbELClick(int k);
    void pcLayerChange();
    void pmELMemoPopup();
    void Repeat_courseClick();
    void LocateClick();
    // The commands of the EL popup once the count or course is known.
    void WrapSelection(const std::string& countText);
    void SelectCourse(const std::string& courseText);
    // The pages to and from the design chart's record.
    void WriteELSection(DesignChartData& data);
    void ReadELSection(const DesignChartData& data);

    // Shows layer page k (1 to 6), as the bar buttons ask; 0 with none shown.
    void ShowPage(int k);
    int ActivePage() const { return pcLayer.activePageIndex() + 1; }

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormResize();
    void FormClose(platform::CloseAction& action);
    void FormDestroy();
    void sbOKClick();
    void pmCutClick();
    void pmCopyClick();
    void pmPasteClick();
    void pmSaveClick();
    void pmLoadClick();
    void ShowCaretLine();
    void edHorzDataKeyPress(int k, char& key);
    void memoHorzDataKeyPress(int k, char& key);
    void edELdataKeyPress(int k, char& key);

private:
    static std::size_t Slot(int k) { return static_cast<std::size_t>(k - 1); }
    bool GbNumbering() const;
    std::int32_t BarCount() const;
    std::int32_t CourseCount() const;
    // The bar of an index of the open design's layer, or null.
    Kiv* BarAt(std::int32_t index) const;
    // Page (row) k's bar index in the active numbering.
    std::int32_t PageBar(int k) const;
    // Records an undo snapshot of the open design's layer.
    void PushUndo();
    // A Mode 2 text (the single-line notation, or the memo's) to a bar, after
    // an undo snapshot; false when there is no such bar.
    bool WriteHorzText(const std::string& text, std::int32_t barIndex, bool memo);
    // After this window changed a bar's lapping: the other windows follow and
    // the boxes here are filled again from the lapping in force.
    void LappingChanged(std::int32_t bar);
    // Writes page k's decoded text to its bar when Apply's condition holds.
    bool ApplyELPage(int k);
    void CreateInputWindow();
    void DestroyInputWindow();

    MessageBoxRepeatNotice notice_;
};

extern TEditorForm* EditorForm;
