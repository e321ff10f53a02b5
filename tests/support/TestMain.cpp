// The main() of every test binary: a QApplication on the offscreen platform, then the tests.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A report that a test prints without naming its own file goes nowhere, never to a real printer.
    if (qEnvironmentVariableIsEmpty("ORVANE_PRINT_PDF"))
        qputenv("ORVANE_PRINT_PDF", "/dev/null");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
