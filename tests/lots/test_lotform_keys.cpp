// Enter in an edit of the lot form does not close it as "Salva" does.
#include "FormControl.h"
#include "lots/TNewBolla.h"
#include "storage/SharedState.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The program-wide state the forms and the store under test work on.
TSharedState& TestState()
{
    static TSharedState state;
    return state;
}

TEST(LotFormKeys, EnterInAnEditKeepsTheFormOpenAndOnlySalvaClosesIt)
{
    // The state is reset and the grades set to zero before the form is built on it.
    TestState() = TSharedState{};
    TestState().Machine.TotalsInGrams = 1;
    for (int k = 1; k <= 15; ++k)
        TestState().Lot.GradeTotals[size_t(k)] = 0;
    TNewBolla form{TestState()};
    std::vector<std::string> closedBy;
    // exec() blocks until the form closes, so the key presses are queued here and run once its
    // event loop has started.
    QTimer::singleShot(0, &form, [&] {
        const std::vector<QWidget*> edits = {
            Control<QLineEdit>(form, "Numero"),    Control<QLineEdit>(form, "CodProd"),
            Control<QLineEdit>(form, "NomeProd"),  Control<QLineEdit>(form, "TotalePart"),
            Control<QLineEdit>(form, "TotC1"),     Control<QLineEdit>(form, "TotC15"),
            Control<QLineEdit>(form, "Pesato"),    Control<QLineEdit>(form, "NonPesato"),
            Control<QDateEdit>(form, "DataBolla"), Control<QPlainTextEdit>(form, "Note")};
        for (QWidget* w : edits) {
            w->setFocus();
            // The main Return key and the keypad's Enter have different key codes, so both are
            // tried.
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                QTest::keyClick(w, key);
                // Notes which edit closed the form and stops there, as further keys would go to a
                // hidden form.
                if (!form.isVisible()) {
                    closedBy.push_back(w->objectName().toStdString());
                    return;
                }
            }
        }
        QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    // Tells the two ways of closing apart, since an accept caused by Enter would give the same
    // result code. The message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(closedBy.empty()) << closedBy.front();
}

}  // namespace
