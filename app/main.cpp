#include <QApplication>
#include <QFont>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lorvo"));
    QApplication::setOrganizationName(QStringLiteral("Lorvo"));
    // The windows were laid out for an 8-point sans serif; Liberation Sans
    // keeps the widths of the font they were designed with.
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lorvo"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
