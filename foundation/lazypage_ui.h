#pragma once

// A page whose contents are made when it is first shown or first asked for:
// a window with many pages it does not show at the start (tabs, panes of a
// tool box) starts without making them. The page itself exists from the
// start, so its place, caption and object name are there for whoever looks.

#include <QWidget>

#include <functional>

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

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<void(QWidget* page)> m_build;
    bool m_built = false;
};

} // namespace tavo
