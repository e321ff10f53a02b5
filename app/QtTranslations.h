#pragma once
// Qt's own Italian texts (standard buttons "Sì", "No", "Annulla", the file and print dialogs).
class QCoreApplication;
class QTranslator;

// Loads qtbase_it from Qt's translations folder and installs it; nullptr when it is not there
// (the package of Qt's translations missing), and Qt then keeps its English texts.
QTranslator* InstallQtTranslations(QCoreApplication& app);

// The program speaks Italian whatever the machine's locale: dates, month and day names and the
// pickers' calendars follow Italy's conventions.
void UseItalianLocale();
