#pragma once
// The page layout of the printed reports on the printer canvas: a left edge M and a print width W,
// a line position y that grows by the height of each text, rules, centred and right-aligned text.
// A text or rule that would pass the foot of the page goes on to a new page, from the top again.
#include "platform/PrinterCanvas.h"

#include <QString>
#include <array>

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

    // A text wider than the room it has is printed smaller in place, from the same top.
    void Text(int x, const QString& t)
    {
        const int kept = canvas_.Size();
        while (canvas_.Size() > 1 && x + canvas_.TextWidth(t) > canvas_.PageWidth())
            canvas_.SetSize(canvas_.Size() - 1);
        Fit(canvas_.TextHeight(t));
        canvas_.TextOut(x, y, t);
        canvas_.SetSize(kept);
    }
    void Centred(const QString& t)
    {
        Narrowed(t, [this](const QString& s) { return CentredX(s); });
    }
    void Right(const QString& t)
    {
        Narrowed(t, [this](const QString& s) { return RightX(s); });
    }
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

    // The four company lines at headerSize from the column left, then the canvas back at bodySize.
    void CompanyHeader(int left, const std::array<QString, 5>& lines, int headerSize, int bodySize)  // [1..4]
    {
        canvas_.SetSize(headerSize);
        for (size_t i = 1; i <= 4; ++i) {
            Text(left, lines[i]);
            Advance(lines[i]);
        }
        canvas_.SetSize(bodySize);
    }
    // The date line at the right edge with its rule below.
    void DateLine(const QString& date)
    {
        Right(date);
        Advance(date);
        Rule();
        Skip(5);
    }

    // A section title centred at titleSize, then at bodySize a rule and a line's room below it.
    void SectionTitle(const QString& t, int titleSize, int bodySize)
    {
        canvas_.SetSize(titleSize);
        Centred(t);
        Advance(t);
        canvas_.SetSize(bodySize);
        Rule();
        Advance(t);
    }

    // The largest size from size down to 1 at which fits() holds, set on the canvas.
    template <typename Fits>
    int FitSize(int size, Fits fits)
    {
        for (; size > 1; --size) {
            canvas_.SetSize(size);
            if (fits())
                return size;
        }
        canvas_.SetSize(1);
        return 1;
    }

private:
    template <typename Place>
    void Narrowed(const QString& t, Place place)
    {
        const int kept = canvas_.Size();
        while (canvas_.Size() > 1 && place(t) < 0)
            canvas_.SetSize(canvas_.Size() - 1);
        Text(qMax(0, place(t)), t);
        canvas_.SetSize(kept);
    }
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
