// The Aiuto menu and the function keys: the About box's labels and the customer's logo, and what
// the help, the update check and the accessories page would open, seen through the shell seam.
#include "ConsoleFixture.h"
#include "FormControl.h"
#include "RecordingShell.h"
#include "TMainTestAccess.h"
#include "console/TAboutBox.h"
#include "console/TFrame1.h"
#include "platform/ModalForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

namespace {

// Runs each test in a temporary working directory of its own, apart from the program's folder: the
// logos and the help are looked up in the first, the settings in the second. The shell records
// what would be opened or started.
class HelpMenu : public ConsoleFixture {
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        // The working directory belongs to the whole process, so it is put back afterwards;
        // otherwise later tests would run in a folder that has been deleted.
        savedCwd = QDir::currentPath();
        QDir::setCurrent(work.Path());
    }
    void TearDown() override
    {
        QDir::setCurrent(savedCwd);
        // The environment outlasts a test too. Left set, the variable would replace the default
        // accessories address in the tests that follow.
        qunsetenv("ORVANE_ACCESSORIES_URL");
        ConsoleFixture::TearDown();
    }
    // The About box as the menu shows it; the labels as they were while it was shown.
    TAboutBox& ShowAbout()
    {
        int shown = 0;
        // The handler takes the place of the dialog's own event loop: it answers at once, so the
        // menu command returns and the test can go on.
        SetModalHandler([&shown](QDialog& form) {
            EXPECT_EQ(form.objectName(), QStringLiteral("AboutBox"));
            ++shown;
            return int(QDialog::Accepted);
        });
        main->Item(QStringLiteral("Informazioni1"))->trigger();
        EXPECT_EQ(shown, 1);
        // The box belongs to the main window's forms and outlives its showing, so its labels can
        // still be read.
        return *TMainTestAccess::Forms(*main).AboutBox;
    }
    static void Picture(const QString& path, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        // All pictures are the same plain green; only their size tells a test which one was
        // loaded.
        image.fill(Qt::green);
        ASSERT_TRUE(image.save(path, path.endsWith(QLatin1String("jpg")) ? "JPG" : "BMP"));
    }

    TempDir work;  // the working directory
    QString savedCwd;
    RecordingShell shell;
};

TEST_F(HelpMenu, TheAboutBoxShowsTheProgramsVersionBlock)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), "[custom]\r\ncopyrigth=Frutta Srl 2026\r\n"));
    Start();
    // A customer picture that is not the customer logo: the About box keeps its own.
    Picture(work.File(QStringLiteral("cliente.jpg")), 7, 3);
    TAboutBox& box = ShowAbout();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Informazioni Programma"));
    EXPECT_EQ(Control<QLabel>(box, "Version")->text(), QStringLiteral("Versione : " ORVANE_VERSION));
    EXPECT_EQ(Control<QLabel>(box, "ProductName")->text(), QStringLiteral("Nome Prodotto : Orvane"));
    EXPECT_EQ(Control<QLabel>(box, "Comments")->text(), QStringLiteral("Programma Gestione Calibratrice"));
    EXPECT_EQ(Control<QLabel>(box, "Copyright")->text(), QStringLiteral("Copyright (C) Orvane"));
    EXPECT_EQ(Control<QLabel>(box, "Label1")->text(), QStringLiteral("WINDOWS XP ready"));
    EXPECT_TRUE(Control<QLabel>(box, "ProgramIcon")->pixmap().isNull());
    EXPECT_EQ(Control<QLabel>(box, "firmware")->text(), QStringLiteral("n.d."));
    EXPECT_EQ(Control<QLabel>(box, "TypeHard")->text(), QStringLiteral("n.d."));
}

TEST_F(HelpMenu, ACustomerLogoReplacesThePictureAndTheCopyrightLine)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), "[custom]\r\ncopyrigth=Frutta Srl 2026\r\n"));
    Start();
    // The first file is written 5 x 4 and the second 7 x 3. In the first case the 7 x 3 picture
    // must win although it was written last; in the second only the 5 x 4 one exists.
    const struct {
        const char* files[2];
        QSize shown;
    } cases[] = {
        // cliente.bmp comes before Customer.bmp; the names compare without regard to case.
        {{"customer.bmp", "CLIENTE.BMP"}, {7, 3}},
        {{"Customer.JPG", nullptr}, {5, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files[0]);
        // Files of the previous case must go, or CLIENTE.BMP would still win in the second one.
        for (const QString& f : QDir(work.Path()).entryList(QDir::Files))
            QFile::remove(work.File(f));
        Picture(work.File(QString::fromLatin1(c.files[0])), 5, 4);
        if (c.files[1])
            Picture(work.File(QString::fromLatin1(c.files[1])), 7, 3);
        TAboutBox& box = ShowAbout();
        EXPECT_EQ(Control<QLabel>(box, "ProgramIcon")->pixmap().size(), c.shown);
        EXPECT_EQ(Control<QLabel>(box, "Copyright")->text(), QStringLiteral("Frutta Srl 2026"));
    }
}

TEST_F(HelpMenu, TheHelpAndTheAccessoriesPageOpenInTheDesktopsViewers)
{
    Start();
    // Messages from the start are dropped, so the check at the end speaks only of the menu
    // commands.
    messages.Clear();
    main->Item(QStringLiteral("Aiuto1"))->trigger();
    ASSERT_EQ(shell.urls.size(), 1u);
    // The help file is found relative to the working directory and handed over as a full file
    // address.
    EXPECT_EQ(shell.urls[0], QUrl::fromLocalFile(work.File(QStringLiteral("help/Qz8.hlp"))));

    main->Item(QStringLiteral("AccessoriOnLine1"))->trigger();
    ASSERT_EQ(shell.urls.size(), 2u);
    // Without the variable a default address is used, of which only the scheme is checked.
    EXPECT_EQ(shell.urls[1].scheme(), QStringLiteral("https"));
    // Set while the program is running: the variable is read at each use of the command, not once
    // at the start.
    qputenv("ORVANE_ACCESSORIES_URL", "https://accessori.example.org/qz8");
    main->Item(QStringLiteral("AccessoriOnLine1"))->trigger();
    ASSERT_EQ(shell.urls.size(), 3u);
    EXPECT_EQ(shell.urls[2], QUrl(QStringLiteral("https://accessori.example.org/qz8")));
    EXPECT_TRUE(shell.starts.empty());
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(HelpMenu, TheUpdateCheckHandsTheWholePathsToTheUpdaterThenEndsTheProgram)
{
    // The space in the folder's name is the point of the test: a path split at spaces would reach
    // the updater in pieces.
    const QString folder = dir.File(QStringLiteral("Programmi Orvane"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Set before Start so that the program works in this folder; the log and the run state are
    // looked for there below.
    qputenv("ORVANE_DIR", QFile::encodeName(folder));
    Start();
    main->show();
    main->Item(QStringLiteral("ControlloAggiornamenti1"))->trigger();

    ASSERT_EQ(shell.starts.size(), 1u);
    const QString exe = QCoreApplication::applicationFilePath();
    EXPECT_EQ(shell.starts[0].program, folder + QStringLiteral("/update.exe"));
    // A list of exactly one argument shows that the program's path arrives whole.
    EXPECT_EQ(shell.starts[0].arguments, QStringList{exe});
    EXPECT_EQ(shell.starts[0].folder, folder);
    QStringList log;
    QFile file(folder + QStringLiteral("/qz8_6l.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Takes the log lines about the update and keeps what follows the first " | ", three
    // characters long, so the text before it does not enter the comparison. Trimming removes a
    // carriage return at the end.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.contains("| update "))
            log << QString::fromUtf8(line.mid(line.indexOf(" | ") + 3)).trimmed();
    EXPECT_EQ(log, (QStringList{QStringLiteral("update parameter=\"%1\"").arg(exe),
                                QStringLiteral("update directory=\"%1\"").arg(folder)}));
    // Fine's path: the run state written and the window closed.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/qz7.tmp")));
    EXPECT_FALSE(main->isVisible());
}

TEST_F(HelpMenu, TheFunctionKeysReachTheirCommandsFromAControlWithTheFocus)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), "[custom]\r\nbarcode_thr=0\r\n"));
    Start();
    TMainTestAccess::SetCurrentProgramNumber(*main, 1);  // F6 edits the running program
    main->show();
    QTreeWidget* view = Control<QTreeWidget>(Control<TFrame1>(*main, "Frame11"), "barcodeView");
    // A focused list with a current item is the hard case, since Qt's item views have uses of
    // their own for some keys: F2 starts editing an item.
    view->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("CODE1")}));
    view->setCurrentItem(view->topLevelItem(0));
    view->setFocus();
    int forms = 0;
    // Each form is counted and refused at once, so that no command waits for an operator or has
    // its form accepted.
    SetModalHandler([&forms](QDialog&) {
        ++forms;
        return int(QDialog::Rejected);
    });
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F6, Qt::Key_F8, Qt::Key_F9}) {
        SCOPED_TRACE(key);
        // A command may answer with a message or with a form, so the two are counted together and
        // either one proves that the key arrived.
        const size_t before = messages.Entries().size() + size_t(forms);
        QTest::keyClick(view, key);
        EXPECT_GT(messages.Entries().size() + size_t(forms), before);
    }
    // The other keys do nothing here.
    const size_t before = messages.Entries().size() + size_t(forms);
    for (Qt::Key key : {Qt::Key_F1, Qt::Key_F4, Qt::Key_F5, Qt::Key_F7, Qt::Key_F10})
        QTest::keyClick(view, key);
    // Checked once after all five keys: a single message or form from any of them would raise the
    // sum.
    EXPECT_EQ(messages.Entries().size() + size_t(forms), before);
    main->hide();
}

}  // namespace
