#pragma once
// Another program's data dragged over a widget, as the toolkit delivers it:
// the enter and the move at one point, then a leave or a drop there.

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPoint>
#include <QWidget>

namespace testenv {

// Whether `target` takes `data` dragged over it at `at`; the drag then leaves.
inline bool DragOver(QWidget* target, const QMimeData& data, QPoint at)
{
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(target, &leave);
    return enter.isAccepted() && move.isAccepted();
}

// `data` dragged over `target` and dropped at `at`.
inline void Drop(QWidget* target, const QMimeData& data, QPoint at)
{
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
}

// A text dropped on a line edit near its start.
inline void DropText(QWidget* target, const QString& text)
{
    QMimeData data;
    data.setText(text);
    Drop(target, data, QPoint(2, 2));
}

} // namespace testenv
