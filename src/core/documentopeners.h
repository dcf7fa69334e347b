#pragma once

#include "core/query.h"

#include <QString>

class QWidget;

// The documents' windows the main window opens, and what it does on a
// document for the others: links, lines, the register, printing.
namespace core {

class DocumentOpeners {
public:
    virtual ~DocumentOpeners() = default;

    // The window of an outgoing or incoming document, opened or brought
    // forward (anno is not used); id 0 prepares a new document.
    virtual void ApriDoc(const QString& tipo, const QString& conto, long anno, long id);
    virtual void ApriDocEntrata(const QString& tipo, const QString& conto, long anno, long id);
    // The attachments of incoming document id.
    virtual void AllegaFile(long id);
    // The document register opened or brought forward on query, with the
    // document filter's words above it.
    virtual void ApriGrigliaDoc(const BoundQuery& query);
    // The document filter put back to its defaults, applied or only kept.
    virtual void EliminaFiltroDoc(bool attiva);
    // A new document generated from the selected row of the register
    // registro.
    virtual void GeneraDoc(QWidget* registro);
    // A new line editor on the document window document (the window that
    // asks, or the one the user chose the command for).
    virtual void AggiungiDett(QWidget* document);
    // The line selected in the document window document, in its line editor
    // (the open one brought forward; one open line per document).
    virtual void ModificaDett(QWidget* document);
    // A new list of the documents that query selects, under titolo, not
    // modal; the document chosen in it opens.
    virtual void CaricaListaDoc(const BoundQuery& query, const QString& titolo);
    // Links and unlinks the document of type, account and id with another
    // one the user chooses.
    virtual void CollegaDoc(const QString& tipo, const QString& conto, long id);
    virtual void ScollegaDoc(const QString& tipo, const QString& conto, long id);
    // The print dialog preset on document id ("U" outgoing, "E" incoming).
    virtual void StampaDoc(long id, const QString& direzione);
};

// The loaded main window, or the stand-in (core/mainwindowapi.h).
DocumentOpeners& documentOpeners();

} // namespace core
