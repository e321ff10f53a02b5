// The main() of every test binary: a QApplication on the offscreen platform, then the tests.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The offscreen platform's screen is the operator PC's smallest, 1024 x 768.
QString UseOperatorScreen()
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return {};
    const QString path = QDir::temp().filePath(
        QStringLiteral("orvane-screen-%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(R"({"screens": [{"name": "operator", "x": 0, "y": 0, "width": 1024, "height": 768,)"
               R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString screen = UseOperatorScreen();
    // A report that a test prints without naming its own file goes nowhere, never to a real printer.
    if (qEnvironmentVariableIsEmpty("ORVANE_PRINT_PDF"))
        qputenv("ORVANE_PRINT_PDF", "/dev/null");
    QApplication app(argc, argv);
    if (!screen.isEmpty())
        QFile::remove(screen);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
