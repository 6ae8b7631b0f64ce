#pragma once

// The main window's layout record: the widths of the project box panel, the
// index panel and the record panel, and the active pane of the navigation
// bar, remembered across runs in section [Layout] of the user's settings
// (with the contact grid's column widths in [Contacts]).

#include <QPointer>
#include <QString>

class QLabel;
class QSplitter;
class QToolBox;
class QWidget;

namespace tavo {

class TCustomIniFile;

// The least width of the project box panel after reading.
inline constexpr int kPanelProjectMinWidth = 200;
// The record panel's width while it is collapsed to a strip.
inline constexpr int kPanelRightCollapsed = 22;
// The record panel's width when none was remembered.
inline constexpr int kPanelRightDefault = 200;

// The widgets the layout reads and sets.
struct TFormLayoutWidgets
{
    QWidget* window = nullptr;
    QWidget* panelLeft = nullptr;      // the index panel (it may live in its own window)
    QSplitter* leftSplitter = nullptr; // the main window's splitter that holds it at 0
    QWidget* panelProject = nullptr;
    QWidget* panelRight = nullptr; // the record panel, in its own splitter
    QToolBox* navBar = nullptr;
    QLabel* labelMenu = nullptr;
    class TContactPanel* contacts = nullptr; // the contacts pane's panel
};

class TFormLayout
{
public:
    explicit TFormLayout(const TFormLayoutWidgets& widgets) : m_w(widgets) {}

    QString menuselected;
    int PanelProjectwidth = 0;
    int PanelLeftWidth = 0;
    int PanelRightWidth = 0;
    int PanelLeftIndex = 0;
    int PanelLeftMaxcount = 0;
    // The record panel's width before it was collapsed.
    int RememberedRightWidth = kPanelRightDefault;

    // True while the index panel is on the main window.
    bool SplitIndexIsOnMainscreen() const;
    // The widths and pane as the window shows them now.
    void snapshot();
    void PanelLeftwidthSet(int width);
    // The record panel's width (in its splitter).
    int PanelRightWidthNow() const;
    void PanelRightWidthSet(int width);
    int PanelProjectWidthNow() const;
    void PanelProjectWidthSet(int width);

    void IniReadVars(TCustomIniFile& ini);
    // The layout part of the all-settings export (its own key names).
    void ExportVars(TCustomIniFile& ini);
    void IniWriteVars(TCustomIniFile& ini);
    // The window placement and the layout; a file that cannot be read or
    // written is logged and changes nothing.
    void IniRead(const QString& fileName);
    void IniWrite(const QString& fileName);

private:
    int usableRightWidth() const;
    void writeContactColumns(TCustomIniFile& ini);

    TFormLayoutWidgets m_w;
};

} // namespace tavo
