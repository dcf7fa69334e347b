#pragma once

class QWidget;

// The most characters each text box of the editing windows takes, matching
// the database field behind it. A window is known by its kind
// (core/windowkinds.h), each of its text boxes by its objectName; the members
// of a control array share one objectName and are numbered in creation order
// from 0.

namespace ModMaxLength {

// Applies the limits of form's kind of window; a window of another kind, or
// of none, keeps its own limits.
void ImpostaMaxLength(QWidget* form);

void ImpostaDett(QWidget* form);
void ImpostaDocE(QWidget* form);
void ImpostaDocU(QWidget* form);
// The transport frame of the document window, which the window builds for a
// transport document only.
void ImpostaDocUTrasporto(QWidget* frame);
// The recipient's frame of the document window, built with the transport frame.
void ImpostaDocUDestinatario(QWidget* frame);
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
