#pragma once
// The EL input window: a small tool window beside the lapping editor that
// composes EL terms. The designer types a unit's codes into Data and its count
// into Repeat, and Edit appends '(data) * repeat' to the EL memo of the layer
// page the editor shows. Clear empties the fields; Undo and Redo switch that
// memo between its text before and after the last Edit.
//
// It lives only while the editor's EL mode is on; the editor creates and
// destroys it and owns it. The rules (the Data check, the appended term, the
// undo pair) are the domain's (ELInput.h); the window keeps one undo pair per
// layer page, so an Undo after a page change never writes one layer's text
// into another.

#include "common/StringTable.h"
#include "lapping/ELInput.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"

#include <array>

class TEditorForm;
namespace platform { class Memo; }

class TInputMode3DataForm : public platform::Form {
public:
    explicit TInputMode3DataForm(TEditorForm* owner);
    ~TInputMode3DataForm() override;

    platform::Label DataLabel;
    platform::Edit RzEditData;
    platform::Label RepeatLabel;
    platform::Edit RzEditRepeat;
    platform::Button RzEditBtn;
    platform::Button RzClearBtn;
    platform::Button UndoBtn;
    platform::Button RedoBtn;

    TStringTable Strings; // section InputMode3

    bool CheckData() const;
    // The editor's EL memo of the layer page shown, or null.
    platform::Memo* ActiveLayerMemo() const;
    // The undo pair of the layer page shown, or null.
    ELUndoPair* ActiveUndoPair();

    void RzEditDataClick();
    void RzEditRepeatClick();
    void RzEditBtnClick();
    void RzClearBtnClick();
    void UndoBtnClick();
    void RedoBtnClick();

    std::array<ELUndoPair, 6> UndoPairs;

private:
    TEditorForm* editor_;
};

extern TInputMode3DataForm* InputMode3DataForm;
