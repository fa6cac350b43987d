// Program entry.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnika"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tarnika v. 2.0.2.0 | Nowy projekt"));
    window.showMaximized();
    return app.exec();
}
