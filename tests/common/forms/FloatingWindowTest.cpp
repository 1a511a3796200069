/*
 * Tests a borderless one-field floating window: its placement just above the cursor, its layout,
 * and how Enter, typing and Escape end or keep its modal run. The fixture's run helper sets the
 * field's text, then lets a DialogResponder call a scripted user while the window is modal, so
 * keystrokes arrive only inside showModal; Ask is driven the same way, with the responder scoped
 * to end before the checks.
 */
#include "common/forms/FloatingWindow.h"

#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>

using platform::DialogResponder;
using platform::Form;
using platform::ModalResult;

namespace {

class Floating : public ::testing::Test {
protected:
    Floating() { w.runCreate(); }

    // Runs the window modally; `user` types into it and returns what the user
    // did (None: the window decides by itself).
    ModalResult run(const std::string& value, const std::function<ModalResult(TFloatingWindow&)>& user)
    {
        w.edit.setText(value);
        // The responder must outlive showModal, because its answer runs inside the modal loop; a
        // None answer leaves the result to whatever keys the script typed.
        DialogResponder r;
        r.answerModal([&](Form&) { return user(w); });
        return w.showModal();
    }

    TFloatingWindow w;
};

TEST(FloatingPlacement, TheFieldLiesJustAboveTheCursor)
{
    // The origin is the cursor raised by the window height, 400 - 21 = 379, with no clamping to
    // the screen, so 10 - 21 gives -11.
    EXPECT_EQ(FloatingWindowOrigin({300, 400}, 21), (platform::Point{300, 379}));
    EXPECT_EQ(FloatingWindowOrigin({0, 10}, 21), (platform::Point{0, -11}));
}

TEST_F(Floating, OneFieldFillingABorderlessWindow)
{
    EXPECT_EQ(w.kind(), platform::FormKind::Borderless);
    EXPECT_EQ(w.clientWidth(), 105);
    EXPECT_EQ(w.clientHeight(), 21);
    EXPECT_EQ(w.edit.bounds(), (platform::Rect{0, 0, 105, 21}));
    EXPECT_EQ(w.edit.text(), "0");
    w.PlaceAt({300, 400});
    EXPECT_EQ(w.left(), 300);
    EXPECT_EQ(w.top(), 400 - w.height());
    EXPECT_EQ(w.width(), 105);
}

TEST_F(Floating, EnterWithoutTypingGivesTheCallersValue)
{
    EXPECT_EQ(run("4", [](TFloatingWindow& f) {
                  // Enter (13) alone ends the run with OK and leaves the caller's text as it was.
                  f.edit.typeKey(13);
                  return ModalResult::None;
              }),
              ModalResult::Ok);
    EXPECT_EQ(w.edit.text(), "4");
}

TEST_F(Floating, TypingReplacesThePreselectedText)
{
    EXPECT_EQ(run("4", [](TFloatingWindow& f) {
                  // The first key replaces the whole preselected "4", so the result is "12", not
                  // "412".
                  f.edit.typeKey('1');
                  f.edit.typeKey('2');
                  f.edit.typeKey(13);
                  return ModalResult::None;
              }),
              ModalResult::Ok);
    EXPECT_EQ(w.edit.text(), "12");
}

TEST_F(Floating, EscapeLeavesTheWindowOpenForTheValue)
{
    // After Escape the window still waits: the Enter that follows ends it
    // with OK and the value untouched.
    EXPECT_EQ(run("25", [](TFloatingWindow& f) {
                  f.edit.typeKey(27);
                  // Escape sets no result and clears nothing, so the run goes on.
                  EXPECT_EQ(f.modalResult(), ModalResult::None);
                  EXPECT_EQ(f.edit.text(), "25");
                  f.edit.typeKey(13);
                  return ModalResult::None;
              }),
              ModalResult::Ok);
    EXPECT_EQ(w.edit.text(), "25");
}

TEST_F(Floating, AskPlacesAtTheCursorAndGivesTheTextOnlyOnOk)
{
    std::optional<std::string> answer;
    {
        DialogResponder r;
        r.answerModal([&](Form&) {
            w.edit.typeKey('7');
            w.edit.typeKey(13);
            return ModalResult::None;
        });
        answer = w.Ask("3");
    }
    EXPECT_EQ(answer, "7");
    // Ask first moves the window to the origin computed from the current cursor position and its
    // own height.
    const platform::Point expected = FloatingWindowOrigin(platform::Application::CursorPos(), w.height());
    EXPECT_EQ(w.left(), expected.x);
    EXPECT_EQ(w.top(), expected.y);
    // Closed through the system after typing: the caller gets nothing, so
    // its value stays, whatever was typed.
    {
        DialogResponder r;
        r.answerModal([&](Form&) {
            w.edit.typeKey('9');
            // Returning Cancel stands for the system closing the window, and Ask then gives
            // nullopt.
            return ModalResult::Cancel;
        });
        answer = w.Ask("3");
    }
    EXPECT_EQ(answer, std::nullopt);
    EXPECT_EQ(w.edit.text(), "9");
}

} // namespace
