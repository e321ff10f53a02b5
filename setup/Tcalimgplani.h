#pragma once
// Plant-map calibration: the rectangle of each exit 1..24 on the plant picture, in picture pixels.
#include <QDialog>
#include <QImage>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

struct TExitCorners {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

class Tcalimgplani : public QDialog {
    Q_OBJECT
public:
    static constexpr int kImageWidth = 433;
    static constexpr int kImageHeight = 601;

    explicit Tcalimgplani(QWidget* parent = nullptr);

    // The folder of pianta.bmp; the picture is loaded when the file is there, and kept as loaded.
    void SetProgramDir(const QString& programDir);

    // Shows the dialog as the last use left it. True on "Salva", which takes place only when every
    // edit holds a whole number: the 96 edits then become the working copy ExitCorners(). Otherwise an
    // error box names the first edit that does not and the dialog stays open.
    bool Execute();

    // corners become the working copy and are written into the 96 edits as decimal texts.
    void ShowExitCorners(const std::array<TExitCorners, 25>& corners);
    // The picture as loaded again over what was drawn, and the picture size in the caption. Without
    // a loaded picture pianta.bmp is loaded now; a missing or unreadable file is told in an error
    // box and leaves no picture.
    void ReloadPlantPicture();
    // An exit button: that exit is calibrated, its present rectangle drawn.
    void Button1Click(int exit);
    // A mouse button other than the left one released over the picture, at X, Y in control pixels.
    void Image1MouseUp(Qt::MouseButton button, int x, int y);
    void Button17Click();

    // The working copy of the rectangles, [1..24].
    const std::array<TExitCorners, 25>& ExitCorners() const { return exitCorners_; }
    int CurrentExit() const { return currentExit_; }  // 1..24, 0 none
    int CornerStep() const { return cornerStep_; }    // 1 top-left next, 2 bottom-right next, 0 none

    // The picture as loaded and drawn on, in picture pixels.
    const QImage& Picture() const { return picture_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Controls {
        QLabel* Image1 = nullptr;                   // the plant picture
        std::array<QPushButton*, 25> ExitButton{};  // [1..24]: Button1 .. Button16, Button19 .. Button26
        QPushButton* Button17 = nullptr;            // "Salva"
        QPushButton* Button18 = nullptr;            // "cancella"
        std::array<QLineEdit*, 25> xini{};
        std::array<QLineEdit*, 25> yini{};
        std::array<QLineEdit*, 25> xfin{};
        std::array<QLineEdit*, 25> yfin{};
    };
    Controls ui_;

    std::array<TExitCorners, 25> exitCorners_;  // [1..24]
    int currentExit_ = 0;
    int cornerStep_ = 0;

    // Writes the working copy into the 96 edits as decimal texts.
    void ShowPlantPoints();
    QString PictureFile() const;
    void DrawExit(int exit);
    void ShowPicture();

    // Loads pianta.bmp into plant_; false when it is missing or unreadable.
    bool LoadPlant();

    QString programDir_;
    QImage plant_;  // pianta.bmp as loaded, never drawn on
    QImage picture_;
};
