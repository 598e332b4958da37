#pragma once
// What the editor's panes (work area, palette, pages) ask of the main window
// that holds them. The main window implements it; tests use a recording one.
// What the chart's changes make the window show (counters, tool bar, menus,
// title) it hears from the editor context's observers, not from here.

class QWidget;

namespace vok {

enum class Page;

class IEditorHost {
public:
    virtual ~IEditorHost() = default;

    // The grid point under the mouse, in sheet units ("X:%3d Y:%3d" shows
    // its column and row).
    virtual void ShowCursorCell(int x, int y) = 0;
    // The pupil picked another tab.
    virtual void OnPageChanged(Page page) = 0;
    // The menu bar's edit and view menus; greyed while the robot settings or
    // the report page is shown.
    virtual void SetEditAndViewMenusEnabled(bool enabled) = 0;
    // A left press in the work area gives the main window the keyboard focus.
    virtual void FocusMainWindow() = 0;
    // The window that modal dialogs of the panes belong to.
    virtual QWidget* DialogParent() = 0;
};

} // namespace vok
