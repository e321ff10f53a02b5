// The barcode poller made at start-up with the configuration's folders: the defaults are Windows
// drive letters, which name no folder here and are logged once.
#include "ConsoleFixture.h"

#include "link/tPolling.h"

namespace {

TEST_F(ConsoleFixture, BarcodeFoldersInWindowsFormAreLoggedOnceAndNotScanned)
{
    Start();  // no configuration file: corveniadir and trdir_vk are "F:\"
    ASSERT_TRUE(main->BarcodeThread());
    EXPECT_EQ(main->BarcodeThread()->SourceFolder(), QString());
    EXPECT_EQ(main->BarcodeThread()->ArchiveFolder(), QString());
    Ticks(30);
    const QStringList log = LogTexts();
    EXPECT_EQ(
        log.count(QStringLiteral("Barcode: cartella di scambio \"F:\\\" in forma Windows, considerata non impostata")),
        1);
    EXPECT_EQ(
        log.count(QStringLiteral("Barcode: cartella archivio \"F:\\\" in forma Windows, considerata non impostata")),
        1);
    // Logged where the poller is made, right after its own start-up line.
    const qsizetype created = log.indexOf(QStringLiteral("create Barcode Thread"));
    ASSERT_GE(created, 0);
    EXPECT_TRUE(log.value(created + 1).startsWith(QStringLiteral("Barcode: cartella di scambio")));
}

}  // namespace
