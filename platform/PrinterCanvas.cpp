/*
 * Paints text and rules onto a QPrinter, which feeds a system printer or, when the environment
 * names one, a PDF file. Begin() starts a painter on the printer, the drawing methods use it while
 * it is active, and End() closes it and judges whether the job came out whole. Font and pen width
 * are kept in the canvas, so they can be set and text measured before Begin(). The two hooks live
 * in static storage shared by all canvases.
 */
#include "platform/PrinterCanvas.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QtGlobal>

namespace {

PrinterCanvas::AvailabilityHook& Availability()
{
    // Built on first use, so a hook can be set during static initialisation as well.
    static PrinterCanvas::AvailabilityHook hook;
    return hook;
}

PrinterCanvas::DialogHook& Dialog()
{
    static PrinterCanvas::DialogHook hook;
    return hook;
}

QString PdfFile()
{
    // Read afresh at each call, but only the constructor points the printer at the file, so the
    // variable has to be set before the canvas is built.
    return qEnvironmentVariable("ORVANE_PRINT_PDF");
}

// The resolution of the page in pixels per inch, as a common office printer has it.
constexpr int kResolution = 600;

// Qt's PDF writer does not report a failed write (a full disk): the file is whole when it ends with
// its cross-reference offset and "%%EOF", and that offset points at the cross-reference table.
bool PdfFileWhole(const QString& fileName)
{
    // A device or a pipe (/dev/null) cannot be read back.
    if (!QFileInfo(fileName).isFile())
        return true;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    // A file of 5000 bytes is read from 4936; one shorter than 64 is read whole, so the seek never
    // goes negative.
    const qint64 tailSize = qMin<qint64>(size, 64);
    if (!file.seek(size - tailSize))
        return false;
    const QByteArray tail = file.read(tailSize);
    // At most 15 digits, so the offset always fits a qint64.
    static const QRegularExpression end(QStringLiteral("startxref\\s+(\\d{1,15})\\s+%%EOF\\s*$"));
    const QRegularExpressionMatch m = end.match(QString::fromLatin1(tail));
    if (!m.hasMatch())
        return false;
    const qint64 xref = m.captured(1).toLongLong();
    // The offset is compared with the size first because QFile can seek past the end of a file.
    return xref < size && file.seek(xref) && file.read(4) == "xref";
}

}  // namespace

PrinterCanvas::PrinterCanvas() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    const QString pdf = PdfFile();
    if (!pdf.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(pdf);
        printer_->setPageSize(QPageSize(QPageSize::A4));
    }
    printer_->setResolution(kResolution);
    printer_->setFullPage(false);
}

PrinterCanvas::~PrinterCanvas()
{
    // A canvas dropped between Begin() and End() still closes its painter while the printer
    // exists.
    if (painter_ && painter_->isActive())
        painter_->end();
}

bool PrinterCanvas::PrinterInstalled()
{
    // The hook goes before the PDF variable, so it decides even when a file is named.
    if (Availability())
        return Availability()();
    if (!PdfFile().isEmpty())
        return true;
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool PrinterCanvas::ShowPrintDialog()
{
    if (Dialog())
        return Dialog()(*printer_);
    if (!PdfFile().isEmpty())
        return true;
    // The dialog writes the operator's choices into printer_, so the page size may change here; a
    // ReportLayout takes its margins when constructed and has to be built afterwards.
    QPrintDialog dialog(printer_.get());
    return dialog.exec() == QDialog::Accepted;
}

bool PrinterCanvas::Begin(const QString& jobTitle)
{
    error_.clear();
    printer_->setDocName(jobTitle);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        error_ = QStringLiteral("Errore della stampante: la stampa non è stata eseguita!");
        return false;
    }
    // A new painter starts with Qt's default pen and font, so the kept ones are applied again.
    SetPenWidth(penWidth_);
    painter_->setFont(font_);
    return true;
}

bool PrinterCanvas::End()
{
    bool whole = painter_ && painter_->isActive() && printer_->printerState() != QPrinter::Error;
    // end() stands first in the expression so that it runs even when the job has already failed.
    if (painter_ && painter_->isActive())
        whole = painter_->end() && whole;
    // Closing the job can itself fail, hence a second look at the state.
    whole = whole && printer_->printerState() != QPrinter::Error;
    if (whole && printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty())
        whole = PdfFileWhole(printer_->outputFileName());
    if (!whole)
        error_ = QStringLiteral("Errore della stampante: la stampa non è stata completata!");
    return whole;
}

void PrinterCanvas::NewPage()
{
    // The painter stays active across the break and keeps its pen and font.
    printer_->newPage();
}

void PrinterCanvas::SetFont(const QFont& font)
{
    QFont f = font;
    f.setFixedPitch(true);
    f.setStyleHint(QFont::TypeWriter);
    // QFontInfo describes the font Qt really matched, not the one asked for.
    if (!QFontInfo(f).fixedPitch()) {
        // The configured family is missing or proportional: the columns need a real fixed pitch.
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setFamilies({fixed.family()});
    }
    font_ = f;
    if (painter_ && painter_->isActive())
        painter_->setFont(font_);
}

void PrinterCanvas::SetSize(int points)
{
    // Qt refuses point sizes of zero or less.
    font_.setPointSize(qMax(1, points));
    if (painter_ && painter_->isActive())
        painter_->setFont(font_);
}

int PrinterCanvas::Size() const
{
    // Gives -1 when the font was set with a pixel size.
    return font_.pointSize();
}

void PrinterCanvas::SetPenWidth(int width)
{
    penWidth_ = width;
    if (painter_ && painter_->isActive())
        painter_->setPen(QPen(Qt::black, width));
}

void PrinterCanvas::TextOut(int x, int y, const QString& text)
{
    if (!painter_ || !painter_->isActive())
        return;
    // The canvas places text from its top; Qt draws from the baseline.
    const QFontMetrics metrics(font_, printer_.get());
    painter_->drawText(x, y + metrics.ascent(), text);
}

int PrinterCanvas::TextWidth(const QString& text) const
{
    // Measured against the printer, not the screen: at 600 pixels per inch a 12-point font is 100
    // pixels high in em size.
    return QFontMetrics(font_, printer_.get()).horizontalAdvance(text);
}

int PrinterCanvas::TextHeight(const QString& text) const
{
    // One line's height depends on the font alone, so line breaks in the text add nothing.
    Q_UNUSED(text);
    return QFontMetrics(font_, printer_.get()).height();
}

void PrinterCanvas::Line(int x1, int y1, int x2, int y2)
{
    if (painter_ && painter_->isActive())
        painter_->drawLine(x1, y1, x2, y2);
}

int PrinterCanvas::PageWidth() const
{
    // The printable area without margins; with full page off, its top left corner is the painter's
    // origin.
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).width();
}

int PrinterCanvas::PageHeight() const
{
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
}

void PrinterCanvas::SetAvailabilityHook(AvailabilityHook hook)
{
    Availability() = std::move(hook);
}

void PrinterCanvas::SetDialogHook(DialogHook hook)
{
    Dialog() = std::move(hook);
}
