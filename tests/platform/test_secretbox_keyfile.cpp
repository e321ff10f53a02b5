// The key file of the sealed secrets: made atomically, used only when it is the user's own
// regular file with no access for others, and named in every refusal.
#include "platform/SecretBox.h"

#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file calls take a byte path. The array returned lives until the end of the full expression,
// so constData() on it holds for the call it is passed to.
QByteArray Path(const QString& name)
{
    return QFile::encodeName(name);
}

TEST(SecretBoxKeyFile, IsCreatedOwnerOnlyWithNoTemporaryLeft)
{
    TempDir dir;
    const QString key = dir.File(QStringLiteral("qz8l.key"));
    ::umask(0);  // the key's mode does not depend on the process's mask
    const auto sealed = SecretBox::Seal(QStringLiteral("pw"), key);
    ::umask(022);
    // Checked only after the mask is put back: a failed ASSERT leaves the test at once and would
    // otherwise keep the mask at 0 for the tests that follow.
    ASSERT_TRUE(sealed);
    struct stat st {};
    // lstat does not follow a link, so the type and mode are those of the name itself.
    ASSERT_EQ(::lstat(Path(key).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Hidden entries are listed too, so a temporary file whose name starts with a dot would also
    // be found.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("qz8l.key")});
    EXPECT_EQ(SecretBox::KeyFileProblem(key), QString());
    EXPECT_EQ(SecretBox::Open(*sealed, key), QStringLiteral("pw"));
}

TEST(SecretBoxKeyFile, AnUnusableKeyFileIsRefusedByNameAndLeftAsItIs)
{
    TempDir dir;
    const QString good = dir.File(QStringLiteral("good.key"));
    const auto sealed = SecretBox::Seal(QStringLiteral("pw"), good);
    ASSERT_TRUE(sealed);
    const QByteArray goodBytes = dir.Read(QStringLiteral("good.key"));

    // make builds the unusable file at the path given and tells whether that worked; problem is
    // the part of the message that names the fault. Apart from the link and the folder, each case
    // departs from a good key file in one respect.
    struct Case {
        const char* name;
        std::function<bool(const QString&)> make;
        const char* problem;
        bool needsRoot;
    } const cases[] = {
        {"link", [&](const QString& k) { return QFile::link(good, k); }, "è un collegamento", false},
        {"folder", [&](const QString& k) { return QDir().mkdir(k); }, "non è un file regolare", false},
        {"readable by others",
         [&](const QString& k) { return QFile::copy(good, k) && ::chmod(Path(k).constData(), 0644) == 0; },
         "permessi diversi da 0600", false},
        {"group writable",
         [&](const QString& k) { return QFile::copy(good, k) && ::chmod(Path(k).constData(), 0620) == 0; },
         "permessi diversi da 0600", false},
        {"short",
         [&](const QString& k) {
             // The bytes may still be in f's buffer when chmod runs; they reach the file when f is
             // destroyed on return, before the key is read. With mode 0600 only the size is wrong.
             QFile f(k);
             return f.open(QIODevice::WriteOnly) && f.write("short") == 5 && ::chmod(Path(k).constData(), 0600) == 0;
         },
         "è danneggiato", false},
        {"another owner",
         [&](const QString& k) {
             // The group id of -1 leaves the group as it is, so only the owner differs.
             return QFile::copy(good, k) && ::chmod(Path(k).constData(), 0600) == 0 &&
                    ::chown(Path(k).constData(), 4242, gid_t(-1)) == 0;
         },
         "non appartiene all'utente", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Giving a file to another user needs root. The skip comes before ++n and this case is the
        // last, so the numbers of the other files do not depend on who runs the test.
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        const QString key = dir.File(QStringLiteral("k%1.key").arg(++n));
        ASSERT_TRUE(c.make(key)) << c.name;
        const QString expected = QStringLiteral("il file chiave ") + key;
        QString problem;
        EXPECT_FALSE(SecretBox::Open(*sealed, key, &problem)) << c.name;
        EXPECT_TRUE(problem.startsWith(expected)) << c.name << ": " << problem.toStdString();
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problem))) << c.name << ": " << problem.toStdString();
        // KeyFileProblem() gives the very message that Open() gave for the same file.
        EXPECT_EQ(SecretBox::KeyFileProblem(key), problem) << c.name;
        // Emptied so that the text checked next can only come from Seal().
        problem.clear();
        EXPECT_FALSE(SecretBox::Seal(QStringLiteral("new"), key, &problem)) << c.name;
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problem))) << c.name;
    }
    // Nothing was replaced: the linked key is untouched, the short one still short.
    EXPECT_EQ(dir.Read(QStringLiteral("good.key")), goodBytes);
    // k1 is the link, the first case, and k5 the short file, the fifth. A Seal() that wrote a new
    // key in place of either would show here.
    EXPECT_TRUE(QFileInfo(dir.File(QStringLiteral("k1.key"))).isSymLink());
    EXPECT_EQ(dir.Read(QStringLiteral("k5.key")), QByteArray("short"));
}

TEST(SecretBoxKeyFile, ProblemsOfAMissingOrWrongKeyNameTheFile)
{
    TempDir dir;
    const QString key = dir.File(QStringLiteral("k.key"));
    const QString other = dir.File(QStringLiteral("other.key"));
    const auto sealed = SecretBox::Seal(QStringLiteral("pw"), key);
    ASSERT_TRUE(sealed);
    ASSERT_TRUE(SecretBox::Seal(QStringLiteral("x"), other));

    QString problem;
    // The other key file is itself in order, so the message speaks of a password that does not
    // open with it and not of a faulty file.
    EXPECT_FALSE(SecretBox::Open(*sealed, other, &problem));
    EXPECT_EQ(problem, QStringLiteral("la password non si apre con il file chiave ") + other);
    EXPECT_FALSE(SecretBox::Open(*sealed, dir.File(QStringLiteral("gone.key")), &problem));
    EXPECT_EQ(problem, QStringLiteral("il file chiave %1 non esiste").arg(dir.File(QStringLiteral("gone.key"))));
    // A success empties problem, which still holds the message of the refusal before it.
    EXPECT_TRUE(SecretBox::Open(*sealed, key, &problem));
    EXPECT_EQ(problem, QString());

    // A folder that does not exist: no key can be made there.
    const QString nowhere = dir.File(QStringLiteral("missing/k.key"));
    // Seal() makes the key file but not the folder it belongs in.
    EXPECT_FALSE(SecretBox::Seal(QStringLiteral("pw"), nowhere, &problem));
    EXPECT_EQ(problem, QStringLiteral("il file chiave %1 non si può creare").arg(nowhere));
}

}  // namespace
