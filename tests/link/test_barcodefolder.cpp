// The barcode folder against files that are not ready, too large or in folders that do not exist
// here: nothing is taken half-way, nothing large is copied, and each cause is logged once.
#include "TempDir.h"
#include "link/cBarcodeFolder.h"
#include "link/tPolling.h"
#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

using Outcome = cBarcodeFolder::Outcome;

class BarcodeFolderTest : public ::testing::Test {
protected:
    TempDir source;
    TempDir archive;
    QStringList log;
    tPolling::LogHook Hook()
    {
        return [this](const QString& line) { log << line; };
    }
    bool Append(const char* name, const QByteArray& bytes)
    {
        QFile f(source.File(QLatin1String(name)));
        return f.open(QIODevice::Append) && f.write(bytes) == bytes.size();
    }
    static mode_t Mode(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
};

TEST_F(BarcodeFolderTest, AFileStillBeingWrittenIsTakenOnlyOnceItHasSettled)
{
    cBarcodeFolder folder(source.Path(), archive.Path(), 'p');
    QString code = QStringLiteral("none");
    ASSERT_TRUE(source.Write("lotto.p", "12"));
    EXPECT_EQ(folder.TakeOne(code), Outcome::Waiting);
    ASSERT_TRUE(Append("lotto.p", "34"));  // the barcode system goes on writing
    EXPECT_EQ(folder.TakeOne(code), Outcome::Waiting);
    EXPECT_FALSE(archive.Exists("lotto.p"));

    // Rewritten with the same size: the new time stamp holds it back once more.
    ASSERT_TRUE(source.Write("lotto.p", "5678"));
    const timespec later[2] = {{UTIME_OMIT, 0}, {2000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(source.File("lotto.p")).constData(), later, 0), 0);
    EXPECT_EQ(folder.TakeOne(code), Outcome::Waiting);
    EXPECT_EQ(code, QStringLiteral("none"));

    EXPECT_EQ(folder.TakeOne(code), Outcome::Taken);
    EXPECT_EQ(code, QStringLiteral("5678"));
    EXPECT_EQ(archive.Read("lotto.p"), QByteArray("5678"));
    EXPECT_FALSE(source.Exists("lotto.p"));
    EXPECT_EQ(folder.TakeOne(code), Outcome::NoFile);

    // A file that went and came back under the same name is new again.
    ASSERT_TRUE(source.Write("lotto.p", "9"));
    EXPECT_EQ(folder.TakeOne(code), Outcome::Waiting);
}

TEST_F(BarcodeFolderTest, FilesAboveSixtyFourKibStayWithOneLogLine)
{
    ASSERT_TRUE(source.Write("a.p", QByteArray(64 * 1024 + 1, '7')));
    ASSERT_TRUE(source.Write("b.p", QByteArray("B") + QByteArray(64 * 1024 - 1, ' ')));  // 64 KiB exactly
    tPolling poller(source.Path(), archive.Path(), tPolling::kScanInterval, Hook());
    for (int k = 0; k < 6; ++k)
        poller.Scan();
    ASSERT_EQ(poller.CountP(), 1);
    QString code;
    poller.GetCodeP(1, code);
    EXPECT_EQ(code, QStringLiteral("B"));
    EXPECT_TRUE(source.Exists("a.p"));
    EXPECT_FALSE(archive.Exists("a.p"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0], QStringLiteral("Barcode: file a.p di 65537 byte, oltre 64 KiB: lasciato nella cartella\r\n"));

    // Cut down to a code file, it is taken; grown again under a new name, it is logged again.
    ASSERT_TRUE(source.Write("a.p", "A1"));
    poller.Scan();
    poller.Scan();
    ASSERT_EQ(poller.CountP(), 2);
    ASSERT_TRUE(source.Write("c.p", QByteArray(100000, 'c')));
    poller.Scan();
    poller.Scan();
    poller.Scan();
    EXPECT_EQ(log.size(), 2);
    EXPECT_TRUE(log.back().contains(QStringLiteral("c.p di 100000 byte")));
}

TEST_F(BarcodeFolderTest, TheArchiveCopyKeepsTheFilesPermissions)
{
    for (const auto& [name, mode] : {std::pair{"a.p", 0640}, std::pair{"b.c", 0604}, std::pair{"c.p", 0600}}) {
        ASSERT_TRUE(source.Write(QLatin1String(name), QByteArray(name)));
        ASSERT_EQ(::chmod(QFile::encodeName(source.File(QLatin1String(name))).constData(), mode_t(mode)), 0);
    }
    const mode_t mask = ::umask(077);  // the copy's mode is not the process's default
    tPolling poller(source.Path(), archive.Path());
    for (int k = 0; k < 4; ++k)
        poller.Scan();
    ::umask(mask);
    ASSERT_EQ(poller.CountP(), 2);
    ASSERT_EQ(poller.CountC(), 1);
    EXPECT_EQ(Mode(archive.File("a.p")), 0640u);
    EXPECT_EQ(Mode(archive.File("b.c")), 0604u);
    EXPECT_EQ(Mode(archive.File("c.p")), 0600u);
}

TEST_F(BarcodeFolderTest, FoldersInWindowsFormAreNotSet)
{
    struct Case {
        const char* folder;
        bool windows;
    } const cases[] = {
        {"F:\\", true},     {"c:dati", true}, {"F:", true},     {" D:\\barcode", true},
        {"/srv/F:", false}, {"", false},      {"FF:\\", false}, {"\\\\server\\share", false},
        {"1:", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWindowsFolder(QString::fromLatin1(c.folder)), c.windows) << c.folder;

    // A folder literally named "F:\" in the working folder is never scanned.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(source.Path()));
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("F:\\")));
    ASSERT_TRUE(source.Write("F:\\/a.p", "123"));
    {
        tPolling poller(QStringLiteral("F:\\"), archive.Path(), tPolling::kScanInterval, Hook());
        EXPECT_EQ(poller.SourceFolder(), QString());
        for (int k = 0; k < 3; ++k)
            poller.Scan();
        EXPECT_EQ(poller.CountP(), 0);
    }
    QDir::setCurrent(previous);
    EXPECT_TRUE(source.Exists("F:\\/a.p"));
    EXPECT_EQ(log, QStringList{QStringLiteral("Barcode: cartella di scambio \"F:\\\" in forma Windows, considerata non "
                                              "impostata\r\n")});

    // An archive in that form: nothing is copied, so nothing is deleted.
    log.clear();
    ASSERT_TRUE(source.Write("b.p", "B"));
    tPolling poller(source.Path(), QStringLiteral("F:\\"), tPolling::kScanInterval, Hook());
    EXPECT_EQ(poller.ArchiveFolder(), QString());
    for (int k = 0; k < 3; ++k)
        poller.Scan();
    EXPECT_EQ(poller.CountP(), 0);
    EXPECT_TRUE(source.Exists("b.p"));
    EXPECT_EQ(log, QStringList{QStringLiteral("Barcode: cartella archivio \"F:\\\" in forma Windows, considerata non "
                                              "impostata\r\n")});
}

TEST_F(BarcodeFolderTest, TheLogHookRunsInTheOwnersThread)
{
    ASSERT_TRUE(source.Write("big.c", QByteArray(70000, 'x')));
    QThread* owner = QThread::currentThread();
    std::vector<QThread*> threads;
    tPolling poller(source.Path(), archive.Path(), 10ms, [&](const QString& line) {
        log << line;
        threads.push_back(QThread::currentThread());
    });
    poller.start();
    const auto until = std::chrono::steady_clock::now() + 30s;  // a bound only a stopped poller reaches
    while (log.isEmpty() && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(5ms);
    }
    poller.RequestEnd();
    ASSERT_TRUE(poller.wait(30000));
    QCoreApplication::processEvents();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(threads, std::vector<QThread*>{owner});
}

}  // namespace
