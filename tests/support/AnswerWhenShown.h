#pragma once
// Answers a dialog of the toolkit from inside its own modal loop, as a user
// would: a timer looks for the dialog until it is up, for two seconds at
// most, so that a dialog that never comes fails its test instead of leaving
// the loop waiting.

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

namespace testenv {

// Runs `answer` on the modal dialog of type D once it is up.
template <class D>
void AnswerWhenShown(std::function<void(D*)> answer)
{
    // The pending timer holds the poll; the poll holds itself only weakly, so
    // it is freed once it stops asking again.
    auto poll = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> self = poll;
    *poll = [answer, self, tries = 0]() mutable {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            answer(d);
            return;
        }
        if (++tries < 200)
            if (auto again = self.lock())
                QTimer::singleShot(10, [again] { (*again)(); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

} // namespace testenv
