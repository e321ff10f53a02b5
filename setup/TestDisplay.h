#pragma once
// Shared helpers of the test displays: the look of their fields and the scaling of weights.
#include <QString>

class QLabel;

// A sunken static text on a coloured background in a pixel-sized font.
void StyleDisplay(QLabel* label, const char* colour, int pixelSize, bool bold = false);
// A weight text as the displays show it: through ScaleValue above multiplier 1, else as received.
QString ScaledWeight(const QString& text, int weightMultiplier);
// The text read as a whole number (leading blanks allowed, blanks only count as 0).
int NumberOrZero(const QString& text);
