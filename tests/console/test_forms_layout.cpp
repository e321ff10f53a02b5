// Every dialog at 1024 x 768: a window of the main window, opened centred on it, inside the screen,
// its controls inside it, side by side without overlapping, their texts whole, and its closing
// buttons in sight.
#include "ConsoleFixture.h"

#include "console/TAboutBox.h"
#include "console/Tupload_firmware.h"
#include "lots/TListaBolle.h"
#include "lots/TModDati.h"
#include "lots/TNewBolla.h"
#include "lots/TNewProduttore.h"
#include "lots/TOptionArchivio.h"
#include "programs/TListaProgrammi.h"
#include "programs/TNewProgram.h"
#include "setup/TCalibCorret.h"
#include "setup/TCalibrazione_Linee.h"
#include "setup/TConteggioTaz.h"
#include "setup/TContrCal.h"
#include "setup/TImpAzienda.h"
#include "setup/TImpCosti.h"
#include "setup/TInstallazione.h"
#include "setup/TParProg.h"
#include "setup/TTestCelle.h"
#include "setup/TTestEncoder.h"
#include "setup/TTestMagneti.h"
#include "setup/TTestMem.h"
#include "setup/TTestOscilloscopio.h"
#include "setup/TTestTazzeVuote.h"
#include "setup/TTrasfView.h"
#include "setup/Tcalimgplani.h"
#include "setup/Tpasswd.h"
#include "setup/Ttabtara.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include <vector>

namespace {

// The screen the forms must fit. The main window is given the same size at the origin, so a form
// centred on it is also centred on this screen.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// Room for a window manager's title bar and frame around a dialog.
constexpr int kFrameWidth = 8;
// With the frame this leaves a form 1024 - 16 = 1008 pixels of width and 768 - 38 = 730 of height:
// the frame counts on both sides, but vertically only at the bottom, under the title.
constexpr int kTitleHeight = 30;

// A dialog with the name used in failure traces and picture files. The pointer is borrowed from
// the application's forms, which keep the ownership.
struct Form {
    const char* name;
    QDialog* dialog;
};

// Gathers the dialogs and measures their controls in the dialog's own coordinates. The measuring
// tests show a form, let Qt process its events, read the geometry and hide the form again.
class FormsLayout : public ConsoleFixture {
protected:
    // The list is written by hand: a new dialog is covered by the tests that loop over it only
    // once it is added here. The tests call it after Start.
    std::vector<Form> Forms() const
    {
        AppForms& f = *forms;
        return {{"NewProgram", f.NewProgram.get()},
                {"ListaBolle", f.ListaBolle.get()},
                {"TestCelle", f.TestCelle.get()},
                {"TestMem", f.TestMem.get()},
                {"Installazione", f.Installazione.get()},
                {"Calibrazione_Linee", f.Calibrazione_Linee.get()},
                {"TestEncoder", f.TestEncoder.get()},
                {"TestMagneti", f.TestMagneti.get()},
                {"TestTazzeVuote", f.TestTazzeVuote.get()},
                {"TestOscilloscopio", f.TestOscilloscopio.get()},
                {"ImpAzienda", f.ImpAzienda.get()},
                {"ImpCosti", f.ImpCosti.get()},
                {"NewBolla", f.NewBolla.get()},
                {"AboutBox", f.AboutBox.get()},
                {"ModDati", f.ModDati.get()},
                {"ContrCal", f.ContrCal.get()},
                {"ParProg", f.ParProg.get()},
                {"passwd", f.passwd.get()},
                {"tabtara", f.tabtara.get()},
                {"TrasfView", f.TrasfView.get()},
                {"calimgplani", f.calimgplani.get()},
                {"OptionArchivio", f.OptionArchivio.get()},
                {"upload_firmware", f.upload_firmware.get()},
                {"ConteggioTaz", f.ConteggioTaz.get()},
                {"NewProduttore", f.NewProduttore.get()},
                {"ListaProgrammi", f.ListaProgrammi.get()},
                {"CalibCorret", f.CalibCorret.get()}};
    }

    void ShowMain()
    {
        main->setGeometry(0, 0, kScreenWidth, kScreenHeight);
        main->show();
        // Showing a window only queues part of the work; the pending events must run before
        // positions and sizes can be relied on.
        QApplication::processEvents();
    }

    // The controls an operator sees: named, visible, not a part of another control.
    static std::vector<QWidget*> Controls(QDialog* d)
    {
        std::vector<QWidget*> out;
        for (QWidget* w : d->findChildren<QWidget*>()) {
            auto* label = qobject_cast<QLabel*>(w);
            // A label with text counts even without an object name, since the operator reads it.
            // Other unnamed widgets are left out.
            const bool heading = label && !label->text().isEmpty();
            // isVisibleTo asks whether the control would show along with the dialog, so controls
            // hidden on purpose drop out. isWindow drops dialogs that are children of the form,
            // which have their own place on the screen.
            if ((w->objectName().isEmpty() && !heading) || !w->isVisibleTo(d) || w->isWindow())
                continue;
            bool inner = false;
            // The whole chain of parents is walked, because Qt names some inner parts itself, such
            // as the line edit in a spin box or the viewport of a scroll area. The test on the
            // object name alone would let them in.
            for (QWidget* p = w->parentWidget(); p && p != d; p = p->parentWidget())
                if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) ||
                    qobject_cast<QAbstractScrollArea*>(p))
                    inner = true;
            if (!inner)
                out.push_back(w);
        }
        return out;
    }

    static std::string Name(QWidget* w)
    {
        // An unnamed label is identified by its text in quotes, so a failure message still points
        // to one control.
        if (!w->objectName().isEmpty())
            return w->objectName().toStdString();
        auto* label = qobject_cast<QLabel*>(w);
        return "\"" + (label ? label->text().toStdString() : std::string()) + "\"";
    }

    // Controls may sit in different containers, where their own positions count from different
    // corners. Mapping to the dialog makes the rectangles comparable.
    static QRect In(QWidget* w, QWidget* d) { return QRect(w->mapTo(d, QPoint(0, 0)), w->size()); }

    // Whether a control draws anything of its own: containers and pictures may hold others.
    static bool Leaf(QWidget* w)
    {
        // A group box surrounds its controls, and would count as overlapping them.
        if (qobject_cast<QGroupBox*>(w))
            return false;
        // A label without text is a picture or background on which other controls may lie.
        if (auto* l = qobject_cast<QLabel*>(w))
            return !l->text().isEmpty();
        // Kinds not listed here, such as scroll areas, take no part in the overlap check, though
        // they must still lie inside the dialog.
        return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
               qobject_cast<QComboBox*>(w);
    }

    static QString Text(QWidget* w)
    {
        // Rich text is answered with an empty string, which skips the width check: measuring it as
        // plain text would count the markup as characters.
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->textFormat() == Qt::RichText ? QString() : l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return b->text();
        return {};
    }
};

// The line calibration's passes and weights beside the Kappa edits: as wide as the figures they show.
TEST_F(FormsLayout, LineCalibrationFiguresHaveTheirRoom)
{
    Start();
    ShowMain();
    QDialog* d = forms->Calibrazione_Linee.get();
    d->show();
    QApplication::processEvents();
    for (int line = 1; line <= 6; ++line) {
        for (const QString& name : {QStringLiteral("NPass%1").arg(line), QStringLiteral("Peso%1").arg(line)}) {
            SCOPED_TRACE(name.toStdString());
            auto* field = d->findChild<QLabel*>(name);
            ASSERT_NE(field, nullptr);
            // Five zeros stand for the widest figure expected. contentsRect leaves out the frame,
            // so the width measured is the one available to the digits.
            EXPECT_GE(field->contentsRect().width(), field->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
        }
        auto* kappa = d->findChild<QLineEdit*>(QStringLiteral("Kappa%1").arg(line));
        ASSERT_NE(kappa, nullptr);
        // An upper bound, unlike the checks above: an edit wider than ten digits plus 20 pixels
        // would take the room of the figures beside it.
        EXPECT_LE(kappa->width(), kappa->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 20);
    }
    d->hide();
    main->hide();
}

// The buttons that save or close a form answer a key: their accelerator (one per letter in a form),
// Return as the default button, or Escape where the button cancels.
TEST_F(FormsLayout, ClosingButtonsAnswerAKey)
{
    // Captions are compared whole and with their case, after the ampersand is removed: "&Salva"
    // matches "Salva", while a longer caption that begins with it does not.
    const QStringList saving = {QStringLiteral("Salva"), QStringLiteral("Save"), QStringLiteral("OK"),
                                QStringLiteral("Entra"), QStringLiteral("Aggiorna")};
    const QStringList cancelling = {QStringLiteral("Cancel"), QStringLiteral("cancella")};
    Start();
    int savingButtons = 0;
    for (const Form& f : Forms()) {
        SCOPED_TRACE(f.name);
        // Started afresh for each form, since the same letter may serve in two different forms.
        QStringList keys;
        for (QPushButton* b : f.dialog->findChildren<QPushButton*>()) {
            if (b->window() != f.dialog)
                continue;  // a file or font dialog of the form
            // mnemonic turns "&Salva" into "Alt+S" and gives an empty sequence for a caption
            // without an ampersand.
            const QString key = QKeySequence::mnemonic(b->text()).toString();
            if (!key.isEmpty()) {
                // When two buttons share an accelerator, Qt moves the focus between them instead
                // of pressing one, so neither answers its key.
                EXPECT_FALSE(keys.contains(key)) << b->objectName().toStdString() << " shares " << key.toStdString();
                keys << key;
            }
            const QString caption = QString(b->text()).remove(QLatin1Char('&'));
            if (saving.contains(caption)) {
                ++savingButtons;
                EXPECT_TRUE(b->isDefault() || !key.isEmpty()) << b->objectName().toStdString() << " has no key";
            } else if (cancelling.contains(caption)) {
                // Return presses the default button; on a cancelling button it would discard what
                // the operator has just typed.
                EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
            }
        }
    }
    EXPECT_GT(savingButtons, 0);  // the captions above match buttons of the forms
}

TEST_F(FormsLayout, EveryFormIsAWindowOfTheMainWindowOpenedCentredOnIt)
{
    Start();
    ShowMain();
    const QPoint centre = main->frameGeometry().center();
    for (const Form& f : Forms()) {
        SCOPED_TRACE(f.name);
        // A dialog with a parent is still a window of its own. The parent is what Qt uses to
        // centre it and to keep it above the main window.
        EXPECT_EQ(f.dialog->parentWidget(), main.get());
        EXPECT_TRUE(f.dialog->isWindow());
        f.dialog->show();
        QApplication::processEvents();
        const QRect r = f.dialog->geometry();
        // Two pixels allow for the rounding when an odd and an even size are centred on each
        // other.
        EXPECT_LE(std::abs(r.center().x() - centre.x()), 2) << r.x() << "," << r.y();
        // geometry leaves out the title bar while the main window's centre is taken with its
        // frame, so the vertical centres may differ by up to a title's height.
        EXPECT_LE(std::abs(r.center().y() - centre.y()), kTitleHeight) << r.x() << "," << r.y();
        f.dialog->hide();
    }
    main->hide();
}

TEST_F(FormsLayout, EveryFormAndItsControlsFitTheScreen)
{
    Start();
    ShowMain();
    // Unset or empty means that no pictures are written.
    const QByteArray shot = qgetenv("ORVANE_SCREENSHOT");
    for (const Form& f : Forms()) {
        SCOPED_TRACE(f.name);
        QDialog* d = f.dialog;
        d->show();
        QApplication::processEvents();
        // ORVANE_SCREENSHOT=file.png keeps a picture of each form beside it, to look at.
        if (!shot.isEmpty())
            d->grab().save(QString::fromLocal8Bit(shot) + QLatin1Char('.') + QLatin1String(f.name) +
                           QStringLiteral(".png"));
        EXPECT_LE(d->width() + 2 * kFrameWidth, kScreenWidth);
        EXPECT_LE(d->height() + kTitleHeight + kFrameWidth, kScreenHeight);
        const std::vector<QWidget*> controls = Controls(d);
        for (QWidget* w : controls) {
            const std::string name = Name(w);
            const QRect r = In(w, d);
            // The whole rectangle must lie inside, so a control cut by a single pixel at the edge
            // fails too.
            EXPECT_TRUE(d->rect().contains(r)) << name << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                               << r.height() << " outside " << d->width() << "x" << d->height();
            // A short edit shows the characters it takes (one less than its length).
            if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->maxLength() <= 12 && edit->isEnabled()) {
                // A length of 6 gives "00000". The lower bound of 1 keeps one digit for lengths of
                // 0 and 1, and the limit of 12 above passes over edits left at Qt's very long
                // default.
                const QString widest(std::max(1, edit->maxLength() - 1), QLatin1Char('0'));
                // The frame on each side and the edit's own margin of two pixels around its text.
                const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
                // With a frame of 2 pixels, an edit 60 wide has 60 - 4 - 4 = 52 pixels for its
                // digits.
                EXPECT_GE(edit->width() - 2 * frame - 4, edit->fontMetrics().horizontalAdvance(widest))
                    << name << " too narrow for " << widest.size() << " digits";
            }
            // A framed display field holds a figure of at least three digits.
            if (auto* field = qobject_cast<QLabel*>(w); field && field->frameShape() != QFrame::NoFrame &&
                                                        field->pixmap().isNull() && field->objectName() != "Image1") {
                // Labels showing a picture were excluded above, as they hold no figure. The frame
                // is not counted in the width.
                EXPECT_GE(field->contentsRect().width(), field->fontMetrics().horizontalAdvance(QStringLiteral("000")))
                    << name << " too narrow for a figure";
            }
            const QString text = Text(w);
            if (!text.isEmpty()) {
                // The ampersand marks the accelerator and is not drawn, so it must not add to the
                // measured width.
                const QString shown = QString(text).remove(QLatin1Char('&'));
                const int room = w->contentsRect().width();
                auto* label = qobject_cast<QLabel*>(w);
                // Three kinds of text need three measures. A wrapped label must be tall enough for
                // its lines at its present width; a button must come within 4 pixels of its size
                // hint, which includes its borders; any other text must fit on one line.
                if (label && label->wordWrap())
                    EXPECT_GE(w->height(), label->heightForWidth(w->width())) << name << " cuts its lines";
                else if (qobject_cast<QAbstractButton*>(w))
                    EXPECT_GE(w->width(), w->sizeHint().width() - 4) << name << " cuts \"" << text.toStdString() << '"';
                else
                    EXPECT_LE(w->fontMetrics().horizontalAdvance(shown), room)
                        << name << " cuts \"" << text.toStdString() << '"';
            }
        }
        // Controls side by side never cover one another.
        for (size_t i = 0; i < controls.size(); ++i) {
            if (!Leaf(controls[i]))
                continue;
            // Starting at i + 1 compares each pair once and no control with itself.
            for (size_t j = i + 1; j < controls.size(); ++j) {
                // A control placed on another as its child lies within it by design.
                if (!Leaf(controls[j]) || controls[i]->isAncestorOf(controls[j]) ||
                    controls[j]->isAncestorOf(controls[i]))
                    continue;
                const QRect a = In(controls[i], d), b = In(controls[j], d);
                // Controls that merely touch pass: one 10 pixels wide at x = 0 covers 0 to 9, and
                // its neighbour at 10 shares no pixel with it.
                EXPECT_FALSE(a.intersects(b)) << Name(controls[i]) << " overlaps " << Name(controls[j]);
            }
        }
        d->hide();
    }
    main->hide();
}

}  // namespace
