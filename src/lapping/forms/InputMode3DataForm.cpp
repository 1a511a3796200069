/*
 * Builds the EL input tool window and connects its fields and buttons to the editor that owns it.
 * Edit first checks the Data text. It then records the active layer memo's text in that page's
 * undo pair and replaces the memo with the text plus the new term. Undo and Redo swap the memo's
 * text through the same pair. The memo and the pair are looked up from the editor's active layer
 * page on every click, so with no editor, or a page outside 0 to 5, Edit, Undo and Redo do
 * nothing.
 */
#include "lapping/forms/InputMode3DataForm.h"

#include "common/Common.h"
#include "lapping/forms/EditorForm.h"
#include "platform/ui/Memo.h"

// The window the editor has open, or null.
TInputMode3DataForm* InputMode3DataForm = nullptr;

namespace {

// Enter in a field moves on to the next control as Tab does: a field it
// reaches has its text selected, so that typing replaces it.
void TabOnEnter(platform::Edit& edit, platform::Control& next)
{
    // The handler holds `next` by reference, so the next control must outlive the field; here both
    // are members of the same form.
    edit.onKeyPress = [&next](char& key) {
        if (key != platform::keys::Enter)
            return;
        // Zeroing the key swallows Enter, so the field never takes it as typed input.
        key = 0;
        next.setFocus();
        if (auto* field = dynamic_cast<platform::Edit*>(&next))
            field->selectAll();
    };
}

} // namespace

TInputMode3DataForm::TInputMode3DataForm(TEditorForm* owner)
    : platform::Form(platform::FormKind::ToolWindow), DataLabel(this, "Data: "), RzEditData(this),
      RepeatLabel(this, "Repeat: "), RzEditRepeat(this), RzEditBtn(this, "Edit"), RzClearBtn(this, "Clear"),
      UndoBtn(this, "Undo"), RedoBtn(this, "Redo"), editor_(owner)
{
    name = "InputMode3DataForm";
    setClientSize(530, 68);
    DataLabel.name = "DataLabel";
    DataLabel.setBounds(8, 11, 40, 13);
    RzEditData.name = "RzEditData";
    RzEditData.setBounds(44, 7, 481, 21);
    RepeatLabel.name = "RepeatLabel";
    RepeatLabel.setBounds(8, 42, 50, 13);
    RzEditRepeat.name = "RzEditRepeat";
    RzEditRepeat.setBounds(60, 38, 50, 21);
    // The repeat count starts at one, the same value Clear restores.
    RzEditRepeat.setText(std::string(1, '1'));
    RzEditBtn.name = "RzEditBtn";
    RzEditBtn.setBounds(190, 36, 80, 25);
    RzClearBtn.name = "RzClearBtn";
    RzClearBtn.setBounds(275, 36, 80, 25);
    UndoBtn.name = "UndoBtn";
    UndoBtn.setBounds(360, 36, 80, 25);
    RedoBtn.name = "RedoBtn";
    RedoBtn.setBounds(445, 36, 80, 25);

    // Enter walks from Data to Repeat to the Edit button, so a term can be typed and added from
    // the keyboard alone.
    TabOnEnter(RzEditData, RzEditRepeat);
    TabOnEnter(RzEditRepeat, RzEditBtn);
    RzEditData.onClick = [this] { RzEditDataClick(); };
    RzEditRepeat.onClick = [this] { RzEditRepeatClick(); };
    RzEditBtn.onClick = [this] { RzEditBtnClick(); };
    RzClearBtn.onClick = [this] { RzClearBtnClick(); };
    UndoBtn.onClick = [this] { UndoBtnClick(); };
    RedoBtn.onClick = [this] { RedoBtnClick(); };

    LoadLanguageTable(Strings, "InputMode3");
    setCaption(StringTableText(Strings, 0, "Input Mode 3 Data"));
    DataLabel.setCaption(StringTableText(Strings, 1, "Data: "));
    RepeatLabel.setCaption(StringTableText(Strings, 2, "Repeat: "));
    RzEditBtn.setCaption(StringTableText(Strings, 3, "Edit"));
    RzClearBtn.setCaption(StringTableText(Strings, 4, "Clear"));
    UndoBtn.setCaption(StringTableText(Strings, 5, "Undo"));
    RedoBtn.setCaption(StringTableText(Strings, 6, "Redo"));
}

TInputMode3DataForm::~TInputMode3DataForm()
{
    // Clears the global only while it still points here, so destroying another instance leaves the
    // registered one in place.
    if (InputMode3DataForm == this)
        InputMode3DataForm = nullptr;
}

bool TInputMode3DataForm::CheckData() const
{
    return ::CheckData(RzEditData.text());
}

platform::Memo* TInputMode3DataForm::ActiveLayerMemo() const
{
    if (!editor_)
        return nullptr;
    // Layer pages 0 to 5 map to memos 1 to 6, so page 2 gives ELMemo(3); any other index,
    // including -1 for no page, yields null.
    const int page = editor_->pcLayer.activePageIndex();
    return page >= 0 && page < 6 ? &editor_->ELMemo(page + 1) : nullptr;
}

ELUndoPair* TInputMode3DataForm::ActiveUndoPair()
{
    const int page = editor_ ? editor_->pcLayer.activePageIndex() : -1;
    // Uses the same page index as ActiveLayerMemo, so the pair and the memo always belong to one
    // layer.
    return page >= 0 && page < 6 ? &UndoPairs[static_cast<std::size_t>(page)] : nullptr;
}

void TInputMode3DataForm::RzEditDataClick() { RzEditData.setFocus(); }
void TInputMode3DataForm::RzEditRepeatClick() { RzEditRepeat.setFocus(); }

void TInputMode3DataForm::RzEditBtnClick()
{
    // Only Data is checked; the count goes into the memo as typed.
    if (!CheckData())
        return;
    platform::Memo* memo = ActiveLayerMemo();
    ELUndoPair* pair = ActiveUndoPair();
    if (!memo || !pair)
        return;
    const std::string old = memo->text();
    // The text before the edit goes into the pair before the memo changes, so Undo can bring it
    // back.
    pair->Record(old);
    memo->setText(AppendELTerm(old, RzEditData.text(), RzEditRepeat.text()));
    RzClearBtn.setFocus();
}

void TInputMode3DataForm::RzClearBtnClick()
{
    RzEditData.setText({});
    RzEditRepeat.setText(std::string(1, '1'));
    RzEditData.setFocus();
}

void TInputMode3DataForm::UndoBtnClick()
{
    platform::Memo* memo = ActiveLayerMemo();
    ELUndoPair* pair = ActiveUndoPair();
    if (!memo || !pair)
        return;
    // The pair is given the memo's current text; when it returns no text there is nothing to undo
    // and the memo stays as it is.
    if (const std::optional<std::string> text = pair->Undo(memo->text()))
        memo->setText(*text);
}

void TInputMode3DataForm::RedoBtnClick()
{
    platform::Memo* memo = ActiveLayerMemo();
    ELUndoPair* pair = ActiveUndoPair();
    if (!memo || !pair)
        return;
    // Works like Undo through the same pair: when no text comes back there is nothing to redo.
    if (const std::optional<std::string> text = pair->Redo(memo->text()))
        memo->setText(*text);
}
