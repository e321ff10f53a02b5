// The stores report why a file failed; the console shows that reason in an error box, once for
// each failed call, as the operator saw it when the stores showed it themselves.
#include "ConsoleFixture.h"

#include <QDir>

namespace {

using StoreErrors = ConsoleFixture;

TEST_F(StoreErrors, FileThatCannotBeReadAtStartUpIsNamedInAnErrorBox)
{
    struct Case {
        const char* file;
        int boxes;  // the lot archive is read twice: for its layout and for the lot list
    };
    const Case cases[] = {{"qz7.tmp", 1}, {"c31.cst", 1}, {"c31.cfg", 1}, {"qz8_l6.az", 1}, {"bolle.dat", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString name = QString::fromLatin1(c.file);
        // A folder where the file should be: it exists and cannot be opened.
        ASSERT_TRUE(QDir(dir.Path()).mkdir(name));
        Start();
        const QString reason = QStringLiteral("Impossibile aprire il file %1").arg(dir.File(name));
        const auto errors = messages.Texts(MessageKind::Error);
        EXPECT_EQ(std::count(errors.begin(), errors.end(), reason), c.boxes);
        if (name == QLatin1String("qz7.tmp")) {
            const auto notes = messages.Texts(MessageKind::Information);
            EXPECT_NE(std::find(notes.begin(), notes.end(), QStringLiteral("Bolla temporanea non presente!")),
                      notes.end());
        }

        forms.reset();
        main.reset();
        ASSERT_TRUE(QDir(dir.File(name)).removeRecursively());
        for (const QString& e : QDir(dir.Path()).entryList(QDir::Files | QDir::NoDotAndDotDot))
            QFile::remove(dir.File(e));
        main = std::make_unique<TMain>();
        forms = std::make_unique<AppForms>(*main);
        messages.Clear();
    }
}

}  // namespace
