#pragma once
// Reads a printed PDF back with poppler's tools: its text, its page count and its word boxes.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <vector>

namespace PdfText {

// While it lives, printed reports go to the PDF file given; the setting before it comes back after.
class PrintTo {
public:
    explicit PrintTo(const QString& pdf) : kept_(qgetenv("ORVANE_PRINT_PDF"))
    {
        qputenv("ORVANE_PRINT_PDF", QFile::encodeName(pdf));
    }
    ~PrintTo()
    {
        if (kept_.isEmpty())
            qunsetenv("ORVANE_PRINT_PDF");
        else
            qputenv("ORVANE_PRINT_PDF", kept_);
    }
    PrintTo(const PrintTo&) = delete;
    PrintTo& operator=(const PrintTo&) = delete;

private:
    QByteArray kept_;
};

inline QString Run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of the file, laid out as printed.
inline QString Layout(const QString& pdf)
{
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The non-empty lines of the text, with the blanks at their ends taken off and the runs of blanks
// inside made single, as the columns of the layout may widen them.
inline QStringList Lines(const QString& pdf)
{
    QStringList lines;
    for (QString l : Layout(pdf).split(QLatin1Char('\n'))) {
        l = l.simplified();
        if (!l.isEmpty())
            lines << l;
    }
    return lines;
}

// Whether one of the lines holds the text.
inline bool Has(const QStringList& lines, const QString& text)
{
    for (const QString& l : lines)
        if (l.contains(text))
            return true;
    return false;
}

inline int Pages(const QString& pdf)
{
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

struct Word {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

struct Page {
    double width = 0, height = 0;
};

// The words of every page with their boxes, in points from the top left corner.
inline std::vector<Word> Words(const QString& pdf, std::vector<Page>* pages = nullptr)
{
    std::vector<Word> words;
    QXmlStreamReader xml(Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            ++page;
            if (pages)
                pages->push_back(
                    {a.value(QLatin1String("width")).toDouble(), a.value(QLatin1String("height")).toDouble()});
        } else if (xml.name() == QLatin1String("word")) {
            Word w;
            w.page = page;
            w.xMin = a.value(QLatin1String("xMin")).toDouble();
            w.yMin = a.value(QLatin1String("yMin")).toDouble();
            w.xMax = a.value(QLatin1String("xMax")).toDouble();
            w.yMax = a.value(QLatin1String("yMax")).toDouble();
            w.text = xml.readElementText();
            words.push_back(w);
        }
    }
    return words;
}

// Words of the same page whose boxes share height but not their line: a text line drawn over
// another. Words of one line have the same top. Each overlap is described in the result.
inline QStringList OverlappingLines(const std::vector<Word>& words, double tolerance = 0.5)
{
    QStringList overlaps;
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t j = i + 1; j < words.size(); ++j) {
            const Word& a = words[i];
            const Word& b = words[j];
            if (a.page != b.page || qAbs(a.yMin - b.yMin) < 0.01)
                continue;
            const double shared = qMin(a.yMax, b.yMax) - qMax(a.yMin, b.yMin);
            if (shared > tolerance)
                overlaps << QStringLiteral("'%1' (%2..%3) and '%4' (%5..%6) on page %7")
                                .arg(a.text)
                                .arg(a.yMin)
                                .arg(a.yMax)
                                .arg(b.text)
                                .arg(b.yMin)
                                .arg(b.yMax)
                                .arg(a.page);
        }
    return overlaps;
}

// Words that stand, even in part, outside their page.
inline QStringList OffPage(const std::vector<Word>& words, const std::vector<Page>& pages)
{
    QStringList off;
    for (const Word& w : words) {
        const Page& p = pages.at(size_t(w.page - 1));
        if (w.xMin < 0 || w.yMin < 0 || w.xMax > p.width || w.yMax > p.height)
            off << w.text;
    }
    return off;
}

// Checks that no text line of the file is drawn over another and that every word stands inside its
// page; the words of every page, for further checks.
inline std::vector<Word> ExpectCleanWords(const QString& pdf)
{
    std::vector<Page> pages;
    std::vector<Word> words = Words(pdf, &pages);
    EXPECT_EQ(OverlappingLines(words), QStringList());
    EXPECT_EQ(OffPage(words, pages), QStringList());
    return words;
}

// Renders page 1 with pdftoppm and returns the PNG's path (empty when it failed).
inline QString RenderFirstPage(const QString& pdf, const QString& prefix)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return prefix + QStringLiteral(".png");
}

}  // namespace PdfText
