#pragma once

// A page whose contents are made when it is first shown or first asked for:
// a window with many pages it does not show at the start (tabs, panes of a
// tool box) starts without making them. The page itself exists from the
// start, so its place, caption and object name are there for whoever looks.

#include <QWidget>

#include <functional>

class QPlainTextEdit;

namespace tavo {

class TLazyPage : public QWidget
{
    Q_OBJECT
public:
    // `build` fills the page (its layout and widgets); it runs once.
    explicit TLazyPage(std::function<void(QWidget* page)> build, QWidget* parent = nullptr);

    // Makes the contents now when they are not made yet.
    void Ensure();
    bool IsBuilt() const { return m_built; }
    // Runs `then` on the page once its contents are made: now when they
    // are, else right after the build (other parts adding to the page).
    void WhenBuilt(std::function<void(QWidget* page)> then);

signals:
    // Once: the page is to be filled now (the constructor's `build`).
    void building(QWidget* page);
    // Once: the contents are made (WhenBuilt's parts, in the order asked).
    void built(QWidget* page);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_built = false;
    bool m_building = false;
};

// A memo nobody sees still lays out every line added to it, one line at a
// time. From this call on, while the memo is hidden its lines are only
// stored; when it is shown, the lines added meanwhile are laid out at once,
// so it shows and scrolls as if they had been laid out one by one.
void LayOutMemoWhenShown(QPlainTextEdit* memo);

} // namespace tavo
