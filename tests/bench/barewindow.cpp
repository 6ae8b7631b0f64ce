// The floor of the start-up benchmark: a bare Qt window with a filled grid,
// shown and ended at the first pass of the message loop, as tavo does under
// TAVO_QUIT_WHEN_SHOWN=1.

#include <QApplication>
#include <QMainWindow>
#include <QTableWidget>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto* grid = new QTableWidget(10, 5, &window);
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1.%2").arg(r).arg(c)));
    window.setCentralWidget(grid);
    window.show();
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}
