#pragma once
// The main window's parts as a test reaches them: each is a child of the
// window, the only one of its type, and is found among the children as the
// window built it.

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QtGlobal>

namespace vok::testing {

// The window's one part of the given type (a pane, the menu, a command, the
// robot link). A window without it is a broken window: the test ends there.
template <class Part> Part& PartOf(QObject& window) {
    auto* part = window.findChild<Part*>();
    if (!part)
        qFatal("the window has no %s", Part::staticMetaObject.className());
    return *part;
}

// The text of one of the status bar's panes, counted from the left (cursor
// cell, symbols, loop begins, loop ends).
inline QString StatusPaneText(QMainWindow& window, int pane) {
    const QList<QLabel*> panes =
        window.statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    if (pane < 0 || pane >= panes.size())
        qFatal("the status bar has no pane %d", pane);
    return panes.at(pane)->text();
}

} // namespace vok::testing
