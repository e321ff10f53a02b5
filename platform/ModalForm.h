#pragma once
// Every modal showing of a form goes through here, so that tests can answer in its place.
#include <functional>

class QDialog;

// Shows the form modally and returns its result (QDialog::Accepted or QDialog::Rejected).
int ShowModal(QDialog& form);

// In place of the real showing: the handler gets the form, may fill or click it, and returns the
// result. An empty handler restores the real showing.
using ModalHandler = std::function<int(QDialog& form)>;
void SetModalHandler(ModalHandler handler);
