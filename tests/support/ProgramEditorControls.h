/*
 * Looks up the edit fields, combo box and button of a program editor by object name, and opens
 * some of the editor's members to tests. Most finders build the name here from a grade, unpadded,
 * so grade 3 gives "NomeCal3". Exit and pack type names come from TNewProgram's own functions.
 */
#pragma once
// The program editor's controls by their object names, and its editing state.
#include "FormControl.h"
#include "programs/TNewProgram.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

inline QLineEdit* NameEdit(const QObject& editor)
{
    return Control<QLineEdit>(editor, QStringLiteral("NomeProgramma"));
}

inline QLineEdit* GradeNameEdit(const QObject& editor, int grade)
{
    return Control<QLineEdit>(editor, QStringLiteral("NomeCal%1").arg(grade));
}

inline QLineEdit* MinEdit(const QObject& editor, int grade)
{
    return Control<QLineEdit>(editor, QStringLiteral("PesoCalMin%1").arg(grade));
}

inline QLineEdit* MaxEdit(const QObject& editor, int grade)
{
    return Control<QLineEdit>(editor, QStringLiteral("PesoCalMax%1").arg(grade));
}

inline QLineEdit* ExitEdit(const QObject& editor, int grade, int slot)
{
    // Taking the name from the editor class keeps this finder in step with its naming; the names
    // spelled out in this header must be changed by hand.
    return Control<QLineEdit>(editor, TNewProgram::ExitCellName(grade, slot));
}

inline QLineEdit* PackWeightEdit(const QObject& editor, int grade)
{
    return Control<QLineEdit>(editor, QStringLiteral("Pconf%1").arg(grade));
}

inline QLineEdit* PackCountEdit(const QObject& editor, int grade)
{
    return Control<QLineEdit>(editor, QStringLiteral("Nconf%1").arg(grade));
}

inline QComboBox* PackTypeCombo(const QObject& editor, int grade)
{
    return Control<QComboBox>(editor, TNewProgram::PackComboName(grade));
}

inline QPushButton* SaveButton(const QObject& editor)
{
    return Control<QPushButton>(editor, QStringLiteral("Button1"));
}

// The accessors return references into the editor, so a test can plant a value as well as read it.
class TNewProgramTestAccess {
public:
    static int& WeightStep(TNewProgram& e) { return e.WeightStep; }
    static bool& LinkBands(TNewProgram& e) { return e.LinkBands; }
    static QString& LastEditName(TNewProgram& e) { return e.LastEditName; }
    static int& SelectedExit(TNewProgram& e) { return e.SelectedExit; }
};
