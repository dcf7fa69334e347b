#pragma once

class QWidget;

// The most characters each text box of the editing windows takes, matching
// the database field behind it. A window is known by its objectName (its
// class name), a text box by its objectName; the members of a control array
// share one objectName and are numbered in creation order from 0.

namespace ModMaxLength {

// Applies the limits of form's window; a window not listed (or whose name
// differs in letter case) keeps its own limits.
void ImpostaMaxLength(QWidget* form);

void ImpostaDett(QWidget* form);
void ImpostaDocE(QWidget* form);
void ImpostaDocU(QWidget* form);
void ImpostaImpostaz(QWidget* form);
void ImpostaIntestazReport(QWidget* form);
void ImpostaAliq(QWidget* form);
void ImpostaAnag(QWidget* form);
void ImpostaArt(QWidget* form);
void ImpostaComuni(QWidget* form);
void ImpostaConto(QWidget* form);
void ImpostaDescrLib(QWidget* form);
void ImpostaPag(QWidget* form);
void ImpostaUte(QWidget* form);
void ImpostaNum(QWidget* form);

} // namespace ModMaxLength
