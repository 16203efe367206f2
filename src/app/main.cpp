#include "app/CQuilletApp.h"

#include <QApplication>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("OrrinQuillet"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillet"));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillet"));
    // The arguments Qt left, as bytes: a file name need not be UTF-8.
    const std::vector<std::string> arrArgs(argv + 1, argv + argc);
    CQuilletApp theApp(std::move(arrArgs));
    if (!theApp.InitInstance())
        return 1;
    return theApp.Run();
}
