#pragma once

// A page whose contents are made when it is first shown or first asked for:
// a window with many pages it does not show at the start (tabs, panes of a
// tool box) starts without making them. The page itself exists from the
// start, so its place, caption and object name are there for whoever looks.

#include <QWidget>

#include <functional>
#include <vector>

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

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<void(QWidget* page)> m_build;
    std::vector<std::function<void(QWidget* page)>> m_whenBuilt; // until the build has run
    bool m_built = false;
    bool m_building = false;
};

} // namespace tavo
