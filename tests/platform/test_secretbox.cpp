/*
 * Seals clear texts under a key file and opens them again. Seal() makes the key file when there is
 * none and reuses it afterwards, so a text opens only with the file it was sealed under. Whatever
 * cannot be opened gives an empty result rather than a wrong text.
 */
#include "platform/SecretBox.h"

#include "TempDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(SecretBox, SealsAndOpensUnderItsOwnKeyFile)
{
    TempDir dir;
    const QString key = dir.File(QStringLiteral("k.key"));
    // The accented letter takes the round trip beyond ASCII.
    const QString clear = QStringLiteral("s3gr\u00e8to!");
    const auto sealed = SecretBox::Seal(clear, key);
    ASSERT_TRUE(sealed);
    EXPECT_TRUE(SecretBox::IsSealed(*sealed));
    EXPECT_FALSE(sealed->contains(QStringLiteral("s3gr")));
    EXPECT_EQ(SecretBox::Open(*sealed, key), clear);

    struct stat st {};
    // The first Seal() has made the file: 32 bytes, with access for its owner only.
    ASSERT_EQ(::stat(QFile::encodeName(key).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);

    // A second seal reuses the key and gives another text (fresh nonce).
    const auto again = SecretBox::Seal(clear, key);
    ASSERT_TRUE(again);
    EXPECT_NE(*again, *sealed);
    EXPECT_EQ(SecretBox::Open(*again, key), clear);
}

TEST(SecretBox, RefusesWhatItCannotOpen)
{
    TempDir dir;
    const QString key = dir.File(QStringLiteral("k.key"));
    const QString other = dir.File(QStringLiteral("other.key"));
    const auto sealed = SecretBox::Seal(QStringLiteral("pw"), key);
    ASSERT_TRUE(sealed);
    // This makes a second valid key file, so the refusal below comes from the wrong key and not
    // from a missing file.
    ASSERT_TRUE(SecretBox::Seal(QStringLiteral("x"), other));

    EXPECT_FALSE(SecretBox::Open(*sealed, other));                                 // another key
    EXPECT_FALSE(SecretBox::Open(*sealed, dir.File(QStringLiteral("gone.key"))));  // no key file
    QString damaged = *sealed;
    // An A becomes B and anything else becomes A, so the character is sure to change.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_FALSE(SecretBox::Open(damaged, key));
    EXPECT_FALSE(SecretBox::Open(QStringLiteral("{sb1}"), key));
    EXPECT_FALSE(SecretBox::IsSealed(QStringLiteral("clear password")));
    EXPECT_FALSE(SecretBox::Open(QStringLiteral("clear password"), key));

    // A key file of the wrong size is neither used nor replaced.
    ASSERT_TRUE(dir.Write(QStringLiteral("short.key"), "short"));
    // Five bytes stand where 32 are needed. Seal() must fail here rather than make a new key over
    // the file, since texts sealed under a replaced key could no longer be opened.
    EXPECT_FALSE(SecretBox::Seal(QStringLiteral("pw"), dir.File(QStringLiteral("short.key"))));
    EXPECT_EQ(dir.Read(QStringLiteral("short.key")), QByteArray("short"));
}

}  // namespace
