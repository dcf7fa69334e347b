#pragma once

#include <QString>

class QWidget;

// Opening documents, web pages and mail messages with the desktop. Nothing
// here ever runs a program: a document is handed to the desktop's viewer for
// it, an address opens only as a web page or a new mail message, and every
// request goes through the ui seam (tests record it there).
namespace ModShell {

// The program's text for a failure code of the old shell (2 "File Non
// Trovato", 3, 5, 8, 11, 26 to 32, anything else up to 32 "Mi arrendo Errore
// sconosciuto"); an empty text for a code above 32 (success).
QString ShellErrorText(int code);

// Opens the document at path with the desktop. Returns an empty text when it
// opened, otherwise the failure's text: "File Non Trovato", "Path Non
// Trovata", "Accesso negato alla risorsa" (also for a file that would run
// rather than open) or "Nessuna associazione per l'estensione del file" when
// the desktop has nothing that opens it. owner is the asking window.
QString ShellOpen(QWidget* owner, const QString& path);

// Opens a web page (http or https; "http://" is put in front of an address
// without a scheme). A refused address or a page the desktop cannot open
// shows the plain box "Errore di apertura del link " + link, titled "Apri
// link". Never reports through the error tail.
void ApriLink(const QString& link);

} // namespace ModShell

namespace ModGenerale {

// Opens a document with the desktop's program for it; a failure is shown in
// the error box. When no program of the desktop opens that kind of file, an
// information box names the file and the folder it is in instead. A program,
// script or launcher is never run: it is refused with its own message.
void ApriFile(QWidget* form, const QString& path);

// Opens a web page; an empty address opens "about:blank".
void ApriWeb(const QString& address);

// Starts a new mail message to address in the user's mail program. The
// address is percent-encoded, so it can add no header or body of its own. A
// failure shows the same box as ApriLink, naming "mailto:" + address.
void InviaMail(const QString& address);

} // namespace ModGenerale
