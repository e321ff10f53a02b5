#pragma once
// The printer canvas of the reports: one page of text and rules in printer pixels.
// ORVANE_PRINT_PDF=<file> sends every job to that PDF file, with no print dialog.
#include <QFont>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;

class PrinterCanvas {
public:
    PrinterCanvas();
    ~PrinterCanvas();
    PrinterCanvas(const PrinterCanvas&) = delete;
    PrinterCanvas& operator=(const PrinterCanvas&) = delete;

    // True when a job can be printed: a PDF file is named, or the system has a printer installed.
    static bool PrinterInstalled();
    // The standard print dialog on this canvas's printer; false when the operator cancels it.
    // With ORVANE_PRINT_PDF set no dialog is shown and the answer is true.
    bool ShowPrintDialog();

    // Starts the document with its job title; false when the printer cannot be opened.
    bool Begin(const QString& jobTitle);
    // Ends the document and sends it to the printer; false when the printer failed on the way (a
    // PDF file that could not be written whole counts as failed).
    bool End();
    // Why the last Begin or End failed, for the operator; empty when they did not.
    const QString& Error() const { return error_; }
    // A new page; the next text starts again from the top.
    void NewPage();

    // The font of the canvas: a fixed-pitch one, with the family given when that is fixed pitch,
    // else the system's fixed-pitch family; black.
    void SetFont(const QFont& font);
    // The size of the canvas font in whole points.
    void SetSize(int points);
    int Size() const;
    void SetPenWidth(int width);

    // Text whose top left corner is at (x, y), in printer pixels.
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    void Line(int x1, int y1, int x2, int y2);

    int PageWidth() const;
    int PageHeight() const;
    QPrinter& Printer() { return *printer_; }

    // Tests: in place of the system's printers and of the print dialog (empty restores them).
    using AvailabilityHook = std::function<bool()>;
    using DialogHook = std::function<bool(QPrinter&)>;
    static void SetAvailabilityHook(AvailabilityHook hook);
    static void SetDialogHook(DialogHook hook);

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QFont font_;
    int penWidth_ = 1;
    QString error_;
};

// The sizes of the reports, from the print font's point size S0: body S1 = S0 x 14 div 10,
// company header S1 x 15 div 10, section titles S1 x 12 div 10.
struct ReportSizes {
    explicit ReportSizes(int s0) : S0(s0), S1(s0 * 14 / 10), H(S1 * 15 / 10), T(S1 * 12 / 10) {}
    int S0, S1, H, T;
};
