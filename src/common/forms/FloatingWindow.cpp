#include "common/forms/FloatingWindow.h"

#include "platform/ui/Application.h"

TFloatingWindow* FloatingWindow = nullptr;

platform::Point FloatingWindowOrigin(platform::Point cursor, int windowHeight)
{
    return {cursor.x, cursor.y - windowHeight};
}

TFloatingWindow::TFloatingWindow() : platform::Form(platform::FormKind::Borderless), edit(this)
{
    name = "FloatingWindow";
    setClientSize(105, 21);
    // Above the windows kept on top as well (the viewer, the tool windows),
    // which would otherwise hide the field while it waits for the input.
    setStayOnTop(true);
    edit.name = "edit";
    edit.setBounds(0, 0, 105, 21);
    edit.setText("0");
    onActivate = [this] { FormActivate(); };
    // A frameless window is not activated by every window manager, so showing
    // it selects the text and takes the keyboard focus too.
    onShow = [this] {
        edit.setFocus();
        FormActivate();
    };
    edit.onKeyPress = [this](char& key) { editKeyPress(key); };
    // Enter is the only key that ends the input; Escape does nothing.
    escapeCancels = false;
}

TFloatingWindow::~TFloatingWindow() = default;

void TFloatingWindow::FormActivate() { edit.selectAll(); }

void TFloatingWindow::editKeyPress(char& key)
{
    if (key != 13)
        return;
    key = 0;
    setModalResult(platform::ModalResult::Ok);
}

void TFloatingWindow::PlaceAt(platform::Point cursor)
{
    const platform::Point origin = FloatingWindowOrigin(cursor, height());
    setBounds(origin.x, origin.y, width(), height());
}

std::optional<std::string> TFloatingWindow::Ask(const std::string& value)
{
    PlaceAt(platform::Application::CursorPos());
    edit.setText(value);
    if (showModal() != platform::ModalResult::Ok)
        return std::nullopt;
    return edit.text();
}
