#pragma once

// The side bar of category buttons at the left edge of the main window: a
// narrow column of the stream buttons' icons that opens over the index
// panel, with the buttons' captions, while the mouse is on it, and closes
// again when the mouse leaves. The menu modes show it beside or instead of
// the bar of stream buttons.

#include <QFrame>
#include <QList>
#include <QPointer>

class QAction;
class QToolButton;
class QVBoxLayout;

namespace tavo {

class TSideBar : public QFrame
{
    Q_OBJECT
public:
    // The bar lies over `host` at its left edge; the host keeps room for
    // the closed bar in its layout's left margin while the bar is shown.
    explicit TSideBar(QWidget* host);

    static constexpr int kCompactWidth = 44;
    // The width of the opened bar.
    static constexpr int kOpenedWidth = 230;

    // The buttons of the first category: one per action, in this order.
    // They are made when the bar is first shown or they are asked for.
    void SetButtons(const QList<QAction*>& actions);
    QList<QToolButton*> Buttons();

    bool IsOpen() const { return m_open; }
    void Open();
    void Close();
    // Shows or hides the bar and gives the host's layout its room.
    void SetShown(bool shown);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void place();
    void makeButtons();

    QWidget* m_host;
    QWidget* m_buttons = nullptr; // "CategoryButtons1"
    QVBoxLayout* m_column = nullptr;
    QList<QPointer<QAction>> m_actions; // of the buttons, until they are made
    bool m_buttonsMade = true;
    bool m_open = false;
    int m_hostMargin = -1;
};

} // namespace tavo
