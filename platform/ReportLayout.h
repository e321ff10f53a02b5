#pragma once
// The page layout of the printed reports on the printer canvas: a left edge M and a print width W,
// a line position y that grows by the height of each text, rules, centred and right-aligned text.
// A text or rule that would pass the foot of the page goes on to a new page, from the top again.
#include "PrinterCanvas.h"

class ReportLayout {
public:
    // M = PW x marginNum div marginDen, W = PW x widthNum div widthDen, the first line at top.
    ReportLayout(PrinterCanvas& canvas, int marginNum, int marginDen, int widthNum, int widthDen, int top)
        : canvas_(canvas), top_(top), y(top)
    {
        const int pw = canvas.PageWidth();
        M = pw * marginNum / marginDen;
        W = pw * widthNum / widthDen;
    }

    int M = 0;
    int W = 0;

    int Y() const { return y; }
    // The column at p per cent of the print width.
    int X(int p) const { return M + W * p / 100; }
    int CentredX(const QString& t) const { return W / 2 + M - canvas_.TextWidth(t) / 2; }
    int RightX(const QString& t) const { return M + W - canvas_.TextWidth(t); }

    void Text(int x, const QString& t)
    {
        Fit(canvas_.TextHeight(t));
        canvas_.TextOut(x, y, t);
    }
    void Centred(const QString& t) { Text(CentredX(t), t); }
    void Right(const QString& t) { Text(RightX(t), t); }
    // y grows by the height of the text in the size now current.
    void Advance(const QString& t = QStringLiteral(" ")) { y += canvas_.TextHeight(t); }
    void Skip(int dy) { y += dy; }
    // A line across the print width; it does not move y.
    void Rule()
    {
        Fit(0);
        canvas_.Line(M + 1, y, M + W, y);
    }
    void RuleTo(int left, int right)
    {
        Fit(0);
        canvas_.Line(left, y, right, y);
    }

private:
    void Fit(int height)
    {
        if (y > top_ && y + height > canvas_.PageHeight()) {
            canvas_.NewPage();
            y = top_;
        }
    }

    PrinterCanvas& canvas_;
    int top_;
    int y;
};
