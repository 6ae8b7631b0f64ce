// The floor of the start-up benchmark: a bare Qt window with a filled grid,
// ended once its first exposure is handled (painted and on the screen), as
// tavo does under TAVO_QUIT_WHEN_SHOWN=1.

#include <QApplication>
#include <QMainWindow>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

class QuitWhenExposed : public QObject
{
public:
    explicit QuitWhenExposed(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched == m_window->windowHandle() &&
            m_window->windowHandle()->isExposed()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] {
                // the same line as the programs', so the benchmark can take
                // the moment of showing as well as the end
                std::fprintf(stderr, "barewindow: shown\n");
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto* grid = new QTableWidget(10, 5, &window);
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1.%2").arg(r).arg(c)));
    window.setCentralWidget(grid);
    QuitWhenExposed quit(&window);
    window.show();
    return QApplication::exec();
}
