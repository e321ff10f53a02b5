/*
 * Lets the operator set the rectangle of each of 24 exits, either by typing numbers or by clicking
 * two corners on the plant picture. An exit button selects the exit and starts the corner steps;
 * the event filter on the picture passes mouse releases to Image1MouseUp, which takes top-left,
 * then bottom-right. Clicked corners go straight into the working copy and from there into the
 * edits, while typed numbers enter it only through Salva. plant_ stays as loaded, and picture_ is
 * the copy that is drawn on and shown. The exit arrays use 1 to 24 and leave index 0 unused.
 */
#include "setup/Tcalimgplani.h"

#include "platform/CaptionedControl.h"
#include "platform/Messages.h"
#include "platform/ModalForm.h"
#include "platform/NumberText.h"
#include "storage/Folders.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

Tcalimgplani::Tcalimgplani(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("calimgplani"));
    setWindowTitle(QStringLiteral("Calibrazione punti Immagine Impianto"));
    auto* grid = new QGridLayout(this);
    // Twenty-four rows within a 768-pixel screen.
    grid->setVerticalSpacing(2);
    const QString titles[] = {QStringLiteral("x ini"), QStringLiteral("y ini"), QStringLiteral("x fine"),
                              QStringLiteral("y fine")};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(titles[c], this), 0, 1 + c);
    for (int k = 1; k <= 24; ++k) {
        const QString n = QString::number(k);
        // Button17 and Button18 are Salva and cancella, so the exit buttons skip these numbers:
        // exit 16 is Button16, exit 17 is Button19 and exit 24 is Button26.
        const int number = k <= 16 ? k : k + 2;
        ui_.ExitButton[k] = CaptionedControl<QPushButton>(this, QStringLiteral("Button%1").arg(number),
                                                          QStringLiteral("cal. Uscita ") + n);
        ui_.ExitButton[k]->setProperty("Tag", k);
        connect(ui_.ExitButton[k], &QPushButton::clicked, this, [this, k] { Button1Click(k); });
        ui_.xini[k] = NamedControl<QLineEdit>(this, QStringLiteral("xini") + n);
        ui_.yini[k] = NamedControl<QLineEdit>(this, QStringLiteral("yini") + n);
        ui_.xfin[k] = NamedControl<QLineEdit>(this, QStringLiteral("xfin") + n);
        ui_.yfin[k] = NamedControl<QLineEdit>(this, QStringLiteral("yfin") + n);
        grid->addWidget(ui_.ExitButton[k], k, 0);
        grid->addWidget(ui_.xini[k], k, 1);
        grid->addWidget(ui_.yini[k], k, 2);
        grid->addWidget(ui_.xfin[k], k, 3);
        grid->addWidget(ui_.yfin[k], k, 4);
    }
    ui_.Image1 = NamedControl<QLabel>(this, QStringLiteral("Image1"));
    ui_.Image1->setFixedSize(kImageWidth, kImageHeight);
    // The picture is stretched to the fixed label size, so a mouse position has to be scaled back
    // to picture pixels in Image1MouseUp.
    ui_.Image1->setScaledContents(true);
    ui_.Image1->installEventFilter(this);
    grid->addWidget(ui_.Image1, 0, 5, 25, 1);
    ui_.Button17 = CaptionedControl<QPushButton>(this, QStringLiteral("Button17"), QStringLiteral("&Salva"));
    ui_.Button18 = CaptionedControl<QPushButton>(this, QStringLiteral("Button18"), QStringLiteral("cancella"));
    connect(ui_.Button17, &QPushButton::clicked, this, &Tcalimgplani::Button17Click);
    connect(ui_.Button18, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(ui_.Button17, 25, 1, 1, 2);
    grid->addWidget(ui_.Button18, 25, 3, 1, 2);
}

QString Tcalimgplani::PictureFile() const
{
    return FileInFolder(programDir_, QStringLiteral("pianta.bmp"));
}

bool Tcalimgplani::LoadPlant()
{
    const QString file = PictureFile();
    QImage loaded;
    if (!QFile::exists(file) || !loaded.load(file)) {
        plant_ = QImage();
        return false;
    }
    // A bitmap may load with a colour table, and QPainter cannot paint on an indexed image; RGB32
    // makes it drawable.
    plant_ = loaded.convertToFormat(QImage::Format_RGB32);
    return true;
}

void Tcalimgplani::SetProgramDir(const QString& programDir)
{
    programDir_ = programDir;
    if (LoadPlant()) {
        picture_ = plant_;
        ShowPicture();
    }
}

bool Tcalimgplani::Execute()
{
    return ShowModal(*this) == QDialog::Accepted;
}

void Tcalimgplani::ShowExitCorners(const std::array<TExitCorners, 25>& corners)
{
    exitCorners_ = corners;
    ShowPlantPoints();
}

void Tcalimgplani::ShowPlantPoints()
{
    for (int k = 1; k <= 24; ++k) {
        ui_.xini[k]->setText(QString::number(exitCorners_[k].Left));
        ui_.yini[k]->setText(QString::number(exitCorners_[k].Top));
        ui_.xfin[k]->setText(QString::number(exitCorners_[k].Right));
        ui_.yfin[k]->setText(QString::number(exitCorners_[k].Bottom));
    }
}

void Tcalimgplani::ShowPicture()
{
    if (picture_.isNull())
        ui_.Image1->clear();
    else
        ui_.Image1->setPixmap(QPixmap::fromImage(picture_));
}

void Tcalimgplani::ReloadPlantPicture()
{
    if (plant_.isNull() && !LoadPlant())
        Messages().Error(QStringLiteral("Immagine dell'impianto non trovata o non leggibile: %1").arg(PictureFile()));
    // The two images share their pixels until DrawExit paints. QImage then detaches picture_, so
    // plant_ never gets an outline and this assignment wipes the earlier ones.
    picture_ = plant_;
    ShowPicture();
    setWindowTitle(QStringLiteral("qz7 image x=%1  y=%2").arg(ui_.Image1->width()).arg(ui_.Image1->height()));
}

void Tcalimgplani::DrawExit(int exit)
{
    if (picture_.isNull())
        return;
    if (picture_.format() != QImage::Format_RGB32)
        picture_ = picture_.convertToFormat(QImage::Format_RGB32);
    const TExitCorners& c = exitCorners_[size_t(exit)];
    {
        // The inner block ends the painter before ShowPicture reads the image.
        QPainter painter(&picture_);
        painter.setPen(QPen(Qt::red, 1));
        const QPoint outline[] = {
            {c.Left, c.Top}, {c.Right, c.Top}, {c.Right, c.Bottom}, {c.Left, c.Bottom}, {c.Left, c.Top}};
        painter.drawPolyline(outline, 5);
    }
    ShowPicture();
}

// Selecting an exit restarts at the top-left corner, even when another exit was half done; a
// corner already taken for that one stays in the working copy.
void Tcalimgplani::Button1Click(int exit)
{
    currentExit_ = exit;
    ui_.Image1->setToolTip(QStringLiteral("selezionare angolo alto a sinistra della uscita"));
    cornerStep_ = 1;
    ReloadPlantPicture();
    DrawExit(currentExit_);
}

void Tcalimgplani::Image1MouseUp(Qt::MouseButton button, int x, int y)
{
    // The picture drags with the left button, which sets no corner.
    if (button == Qt::LeftButton || currentExit_ == 0 || picture_.isNull())
        return;
    // Control pixels become picture pixels by the ratio of the widths: with a picture 866 wide in
    // the 433-pixel label, x = 100 gives 866 * 100 / 433 = 200. The product is taken in 64 bits so
    // that a large picture does not overflow it.
    const int px = int(qint64(picture_.width()) * x / ui_.Image1->width());
    const int py = int(qint64(picture_.height()) * y / ui_.Image1->height());
    TExitCorners& corners = exitCorners_[size_t(currentExit_)];
    if (cornerStep_ == 1) {
        corners.Left = px;
        corners.Top = py;
        cornerStep_ = 2;
        ui_.Image1->setToolTip(QStringLiteral("selezionare angolo basso a destra della uscita"));
    } else if (cornerStep_ == 2) {
        corners.Right = px;
        corners.Bottom = py;
        cornerStep_ = 0;
        ui_.Image1->setToolTip(QStringLiteral("fine calibrazione"));
        // The picture is restored first, so that the old outline goes and only the new rectangle
        // shows. currentExit_ is cleared last because DrawExit still needs it; with it at 0,
        // further clicks are ignored until an exit button is pressed.
        ReloadPlantPicture();
        DrawExit(currentExit_);
        currentExit_ = 0;
    }
    ShowPlantPoints();
}

bool Tcalimgplani::eventFilter(QObject* watched, QEvent* event)
{
    // The position is relative to the label, since the filter sees the event as sent to it;
    // returning true ends its handling here.
    if (watched == ui_.Image1 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        Image1MouseUp(mouse->button(), at.x(), at.y());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tcalimgplani::Button17Click()
{
    // Every edit is checked before any is taken, so a refused Salva changes nothing.
    std::array<TExitCorners, 25> taken = exitCorners_;
    const QString titles[4] = {QStringLiteral("x ini"), QStringLiteral("y ini"), QStringLiteral("x fine"),
                               QStringLiteral("y fine")};
    for (int k = 1; k <= 24; ++k) {
        QLineEdit* edits[4] = {ui_.xini[k], ui_.yini[k], ui_.xfin[k], ui_.yfin[k]};
        // titles, edits and values run in the same order, so one index c links the name, the text
        // and its target field.
        int* values[4] = {&taken[k].Left, &taken[k].Top, &taken[k].Right, &taken[k].Bottom};
        for (int c = 0; c < 4; ++c) {
            const std::optional<int> value = WholeNumber(edits[c]->text());
            if (!value) {
                Messages().Error(QStringLiteral("%1 della Uscita %2: '%3' non è un numero intero")
                                     .arg(titles[c])
                                     .arg(k)
                                     .arg(edits[c]->text()));
                edits[c]->setFocus();
                return;
            }
            *values[c] = *value;
        }
    }
    exitCorners_ = taken;
    accept();
}
